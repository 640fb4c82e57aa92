/*
 * Converts a Variant to plain values by switching on kind(), whose order follows the alternatives
 * of data_. AsDateTime and AsBool handle their own kind and hand every other kind to AsDouble or
 * AsInt64, so all conversions share one set of rules. The free VarTo* helpers wrap AsString and
 * AsDouble and give a fallback for null or unassigned values. Array access returns references to
 * function-local statics when there is no element.
 */
#include "host/runtime/variant.h"

#include "host/runtime/convert.h"
#include "host/runtime/format.h"

namespace host {

int64_t Variant::AsInt64() const {
  switch (kind()) {
    case Kind::Integer: return std::get<int64_t>(data_);
    // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    case Kind::Float: return static_cast<int64_t>(std::get<double>(data_));
    case Kind::Date: return static_cast<int64_t>(std::get<DateValue>(data_).value);
    case Kind::Boolean: return std::get<bool>(data_) ? 1 : 0;
    // Text goes through StrToInt64, so any error it raises reaches the caller.
    case Kind::Text: return StrToInt64(std::get<std::string>(data_));
    // Unassigned, Null and Array all land here and give 0.
    default: return 0;
  }
}

double Variant::AsDouble() const {
  switch (kind()) {
    case Kind::Integer: return static_cast<double>(std::get<int64_t>(data_));
    case Kind::Float: return std::get<double>(data_);
    case Kind::Date: return std::get<DateValue>(data_).value;
    case Kind::Boolean: return std::get<bool>(data_) ? 1 : 0;
    case Kind::Text: return StrToFloat(std::get<std::string>(data_));
    default: return 0;
  }
}

TDateTime Variant::AsDateTime() const {
  // Text is read as a date by StrToDateTime rather than as a number; every other kind takes the
  // AsDouble rules, so true gives 1 and null gives 0.
  if (kind() == Kind::Text) return StrToDateTime(std::get<std::string>(data_));
  return AsDouble();
}

std::string Variant::AsString() const {
  switch (kind()) {
    case Kind::Integer: return std::to_string(std::get<int64_t>(data_));
    case Kind::Float: return FloatToStr(std::get<double>(data_));
    case Kind::Date: return DateTimeToStr(std::get<DateValue>(data_).value);
    case Kind::Text: return std::get<std::string>(data_);
    case Kind::Boolean: return std::get<bool>(data_) ? "True" : "False";
    default: return "";
  }
}

bool Variant::AsBool() const {
  if (kind() == Kind::Boolean) return std::get<bool>(data_);
  // Non-Boolean kinds use the truncated integer, so the float 0.5 reads as false and the text "2"
  // as true.
  return AsInt64() != 0;
}

const std::vector<Variant>& Variant::Items() const {
  // A function-local static keeps the returned reference valid after the call, for every kind that
  // is not an array.
  static const std::vector<Variant> kNone;
  if (kind() != Kind::Array) return kNone;
  return std::get<std::vector<Variant>>(data_);
}

const Variant& Variant::operator[](size_t i) const {
  static const Variant kUnassigned;
  const auto& items = Items();
  // Out-of-range indexes, and every index on a non-array, return the shared unassigned value:
  // element 5 of a two-element array is unassigned.
  return i < items.size() ? items[i] : kUnassigned;
}

std::string VarToStr(const Variant& v) { return v.AsString(); }

std::string VarToStrDef(const Variant& v, const std::string& fallback) {
  // Only null and unassigned take the fallback; an empty text still returns "".
  return v.IsEmpty() ? fallback : v.AsString();
}

double VarToFloatDef(const Variant& v, double fallback) {
  if (v.IsEmpty()) return fallback;
  // Only EConvertError turns into the fallback; any other exception passes to the caller.
  try {
    return v.AsDouble();
  } catch (const EConvertError&) {
    return fallback;
  }
}

}  // namespace host
