// Pictures of a report as cairo image surfaces, for the PDF writers.
#pragma once

#include <cairo.h>

#include <string>

namespace host {

// Decodes PNG bytes with cairo's reader. Null when they are not a picture it
// reads: a damaged picture leaves its box empty. The caller destroys it.
cairo_surface_t* DecodePng(const std::string& bytes);

}  // namespace host
