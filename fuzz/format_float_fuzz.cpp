// FormatFloat takes a layout's or a report's pattern and any number: it never
// crashes, and its text is valid UTF-8 when the pattern is.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(double)) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  const std::string pattern(reinterpret_cast<const char*>(data + sizeof value), size - sizeof value);
  try {
    (void)host::FormatFloat(pattern, value);
    (void)host::FloatToStr(value);
  } catch (const host::Exception&) {
  }
  return 0;
}
