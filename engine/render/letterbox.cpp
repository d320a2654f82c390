/*
 * Fits a frame into a window by the smaller of the two scales and maps window points back through
 * the resulting box.
 */
#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

LetterboxRect FitLetterbox(int outW, int outH, int frameW, int frameH) {
  if (outW <= 0 || outH <= 0 || frameW <= 0 || frameH <= 0) return {};
  const double scale =
      std::min(static_cast<double>(outW) / frameW, static_cast<double>(outH) / frameH);
  LetterboxRect r;
  // A 1080 x 1920 frame in 1920 x 1080 scales by 0.5625 to 608 x 1080, at x = 656.
  r.width = std::max(1, static_cast<int>(std::lround(frameW * scale)));
  r.height = std::max(1, static_cast<int>(std::lround(frameH * scale)));
  r.x = (outW - r.width) / 2;
  r.y = (outH - r.height) / 2;
  return r;
}

Vec2 OutputToFrame(const LetterboxRect& box, int frameW, int frameH, Vec2 output) {
  // An empty box would divide by zero.
  if (box.width <= 0 || box.height <= 0) return output;
  return {(output.x - box.x) * static_cast<float>(frameW) / box.width,
          (output.y - box.y) * static_cast<float>(frameH) / box.height};
}

}  // namespace engine
