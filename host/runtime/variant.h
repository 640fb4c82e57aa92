// A value of any of the kinds a report passes to SQL or gets back from a look-up:
// unassigned (no row), null, integer, float, date-time, text, Boolean or an array.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "host/runtime/datetime.h"

namespace host {

struct NullValue {
  bool operator==(const NullValue&) const = default;
};

// A date-time carried as a value of its own kind, so that SQL binding and
// ValorParaSQL know it is a date and not a float.
struct DateValue {
  TDateTime value = 0;
  bool operator==(const DateValue&) const = default;
};

class Variant {
 public:
  enum class Kind { Unassigned, Null, Integer, Float, Date, Text, Boolean, Array };

  Variant() = default;
  Variant(NullValue) : data_(NullValue{}) {}
  Variant(int v) : data_(static_cast<int64_t>(v)) {}
  Variant(int64_t v) : data_(v) {}
  Variant(uint8_t v) : data_(static_cast<int64_t>(v)) {}
  Variant(double v) : data_(v) {}
  Variant(DateValue v) : data_(v) {}
  Variant(bool v) : data_(v) {}
  Variant(const char* v) : data_(std::string(v)) {}
  Variant(std::string v) : data_(std::move(v)) {}
  Variant(std::vector<Variant> v) : data_(std::move(v)) {}

  static Variant Null() { return Variant(NullValue{}); }
  static Variant FromDate(TDateTime d) { return Variant(DateValue{d}); }
  static Variant Array(std::initializer_list<Variant> items) { return Variant(std::vector<Variant>(items)); }

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool IsUnassigned() const { return kind() == Kind::Unassigned; }
  bool IsNull() const { return kind() == Kind::Null; }
  bool IsEmpty() const { return IsUnassigned() || IsNull(); }
  bool IsArray() const { return kind() == Kind::Array; }

  int64_t AsInt64() const;        // lenient: null and unassigned give 0; text is parsed strictly
  double AsDouble() const;        // lenient as AsInt64
  TDateTime AsDateTime() const;   // dates and numbers; text "dd/mm/yyyy"
  std::string AsString() const;   // the runtime's text form; null and unassigned give ""
  bool AsBool() const;
  const std::vector<Variant>& Items() const;  // the elements of an array (empty for other kinds)
  const Variant& operator[](size_t i) const;  // element i of an array; unassigned when out of range

  bool operator==(const Variant&) const = default;

 private:
  std::variant<std::monostate, NullValue, int64_t, double, DateValue, std::string, bool, std::vector<Variant>> data_;
};

// The runtime's Variant conversions as the reports write them.
std::string VarToStr(const Variant& v);
std::string VarToStrDef(const Variant& v, const std::string& fallback);
double VarToFloatDef(const Variant& v, double fallback);

}  // namespace host
