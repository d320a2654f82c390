#pragma once
// Where a fixed-size frame goes in a window of another size: scaled to fit, centred, with
// bars on the two sides that are too long (a portrait game in a landscape window gets bars
// left and right, never a stretch).
#include "engine/math/vec.h"

namespace engine {

struct LetterboxRect {
  int x = 0, y = 0, width = 0, height = 0;
};

/// The largest rectangle of aspect frameW:frameH that fits in outW x outH, centred.
LetterboxRect FitLetterbox(int outW, int outH, int frameW, int frameH);

/// A point of the window's output (pixels) in frame pixels; points on a bar map outside
/// the frame.
Vec2 OutputToFrame(const LetterboxRect& box, int frameW, int frameH, Vec2 output);

}  // namespace engine
