// Date-times as the reports see them: a double counting days since 30/12/1899
// (day 0), the fraction being the time of day. Day 0 also means "no date given".
#pragma once

#include <cstdint>

namespace host {

using TDateTime = double;

struct CivilDate {
  int year = 1899;
  int month = 12;
  int day = 30;
};

// Days since 30/12/1899 of a proleptic Gregorian date; no range check.
int32_t DaysFromCivil(int year, int month, int day);
CivilDate CivilFromDays(int32_t days);

TDateTime EncodeDate(int year, int month, int day);
// Encodes, or returns false when the date does not exist (31/02, month 13).
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
CivilDate DecodeDate(TDateTime value);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
TDateTime EncodeTime(int hour, int minute, int second, int msec);

TDateTime DateOf(TDateTime value);  // the date part
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
TDateTime Now();
TDateTime Date();  // today

// Firebird counts days from 17/11/1858.
constexpr int32_t kFirebirdDayOffset = 15018;

}  // namespace host
