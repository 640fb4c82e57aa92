/*
 * Converts between civil dates and TDateTime serials and splits a serial's fraction into a time of
 * day. Dates go through the 1970-based day count of DaysFromEpoch and CivilFromDays, shifted by
 * kUnixEpochSerial. Times are fractions of 86,400,000 milliseconds, and Now reads the local clock
 * to whole seconds.
 */
#include "host/runtime/datetime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace host {

namespace {
// Days from 01/01/1970 of a civil date (Howard Hinnant's algorithm).
int64_t DaysFromEpoch(int64_t y, unsigned m, unsigned d) {
  // Counting years from March puts the leap day at the end of the year. era splits the date into
  // 400-year cycles of 146097 days, rounding down for negative years. Example: 30/12/1899 gives
  // -25569, so DaysFromCivil returns 0 for it.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
constexpr int64_t kUnixEpochSerial = 25569;  // 01/01/1970 as days since 30/12/1899
}  // namespace

int32_t DaysFromCivil(int year, int month, int day) {
  return static_cast<int32_t>(DaysFromEpoch(year, month, day) + kUnixEpochSerial);
}

CivilDate CivilFromDays(int32_t serial) {
  // Inverse of DaysFromCivil: serial 0 decodes to 30/12/1899 and 25569 to 01/01/1970.
  int64_t z = static_cast<int64_t>(serial) - kUnixEpochSerial + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return CivilDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[(month - 1) % 12];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  // month is range-checked before DaysInMonth is reached, because its table index needs 1..12; the
  // || stops at the first failing test.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return false;
  out = DaysFromCivil(year, month, day);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) { return DaysFromCivil(year, month, day); }

CivilDate DecodeDate(TDateTime value) {
  // floor moves a negative serial to the earlier day: -0.5 gives day -1, 29/12/1899.
  return CivilFromDays(static_cast<int32_t>(std::floor(value)));
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  // Example: 12:00:00.000 gives 43200000 / 86400000 = 0.5.
  return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / 86400000.0;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
  double frac = std::fabs(value - std::floor(value));
  auto ms = static_cast<int64_t>(std::llround(frac * 86400000.0));
  // Rounding to the millisecond can reach a whole day, for example 23:59:59.9996. That case is
  // clamped to 23:59:59.999 instead of becoming hour 24.
  if (ms >= 86400000) ms = 86399999;
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

TDateTime DateOf(TDateTime value) { return std::floor(value); }

TDateTime Now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  // localtime_r is the POSIX thread-safe form, filling local without shared static state.
  localtime_r(&t, &local);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
}

TDateTime Date() { return std::floor(Now()); }

}  // namespace host
