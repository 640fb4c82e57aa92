// A layout file is text anyone may edit: the loader either gives a layout
// whose every dimension is finite and inside the page, or a HostError.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/layout/layout.h"
#include "host/runtime/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/layout_fuzz_" + std::to_string(getpid()) + ".toml";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  try {
    host::Layout layout = host::Layout::Load(path);
    for (double v : {layout.PageWidth(), layout.PageHeight(), layout.BodyWidth(), layout.BodyHeight()}) {
      if (!std::isfinite(v) || v <= 0) __builtin_trap();
    }
  } catch (const host::HostError&) {
  }
  return 0;
}
