// Date texts are typed by users: a text either converts to a date that
// prints back as a valid date, or is refused; numbers of days convert to a
// civil date and back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/runtime/convert.h"
#include "host/runtime/datetime.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= sizeof(int32_t)) {
    int32_t days;
    std::memcpy(&days, data, sizeof days);
    days %= 3000000;  // about eight thousand years either side
    const host::CivilDate civil = host::CivilFromDays(days);
    if (host::DaysFromCivil(civil.year, civil.month, civil.day) != days) __builtin_trap();
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  host::TDateTime date = 0;
  if (host::TryStrToDate(text, date)) {
    const std::string shown = host::DateToStr(date);
    host::TDateTime again = 0;
    if (!host::TryStrToDate(shown, again) || host::DateOf(again) != host::DateOf(date)) __builtin_trap();
  }
  try {
    (void)host::StrToDateTime(text);
  } catch (const host::Exception&) {
  }
  try {
    (void)host::FormatDateTime(text, 46000.5);
  } catch (const host::Exception&) {
  }
  return 0;
}
