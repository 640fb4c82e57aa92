// Where a text of a band goes on paper: the one set of rules both PDF writers
// follow, so that they print the same letters in the same places.
//
//  - A wrapped text shows only its whole lines that fit the band's visible
//    height; it is cut after the last of them, so that what is hidden is not
//    in the file either (copy, search).
//  - A one-line text wider than its box shrinks its letter to fit, down to
//    kSmallestTextScale of its size, keeping its baseline; if it is still too
//    wide, the letters that do not fit whole are dropped. Newlines are spaces.
//  - Otherwise a one-line text is aligned within its box.
//  - Only a text whose ink crosses its box needs a clip.
// Work is in points, relative to the text box's top-left corner.
#pragma once

#include "host/render/canvas.h"
#include "host/render/text_shaper.h"

namespace host {

struct FittedText {
  ShapedText shaped;       // the layout to draw, its top-left at (dx, dy)
  double dx = 0, dy = 0;   // points from the box's corner
  double width = 0;        // the box's width, points
  double clip_height = 0;  // the box's height that shows, points
  bool needs_clip = false; // the ink crosses the box's edges
};

// False when nothing of the text shows. visible_height: the band's, in mm.
bool FitText(TextShaper& shaper, const TextDraw& draw, double visible_height, FittedText& fitted);

}  // namespace host
