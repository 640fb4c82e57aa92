/*
 * Decodes PNG bytes held in memory through cairo's stream reader. Reader is the closure that hands
 * cairo successive slices of the string, tracking its position in at.
 */
#include "host/render/png.h"

#include <algorithm>

namespace host {
namespace {

struct Reader {
  const std::string* bytes;
  size_t at;
  static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
    auto* self = static_cast<Reader*>(closure);
    // Compares the bytes remaining, so that a request past the end is a read error and truncated
    // data fails to decode.
    if (self->bytes->size() - self->at < length) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(self->bytes->data() + self->at, length, data);
    self->at += length;
    return CAIRO_STATUS_SUCCESS;
  }
};

}  // namespace

cairo_surface_t* DecodePng(const std::string& bytes) {
  Reader reader{&bytes, 0};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&Reader::Read, &reader);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

}  // namespace host
