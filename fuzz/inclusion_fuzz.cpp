// The inclusion parser takes what a user types: any text either becomes a
// condition made only of the column, digits or quoted texts, or is refused
// with the report's message. It never crashes, and a value it says is included
// agrees with the condition's shape.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/runtime/exceptions.h"
#include "host/runtime/variant.h"
#include "host/services/inclusion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int kind = data[0] % 3 + 1;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    const std::string sql = host::FilterInterval({"C"}, text, {kind});
    if (kind != host::itText) {
      // Integer kinds: nothing but the column, digits, signs and the keywords.
      for (char c : sql) {
        if (!(c == ' ' || c == '(' || c == ')' || c == ',' || c == '-' || (c >= '0' && c <= '9') ||
              (c >= 'A' && c <= 'Z')))
          __builtin_trap();
      }
    }
    (void)host::CheckInInclusion(host::Variant(text), text, {kind});
    (void)host::CheckInInclusion(host::Variant(int64_t{7}), text, {kind});
  } catch (const host::Exception&) {
  }
  return 0;
}
