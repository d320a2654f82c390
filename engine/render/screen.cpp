/*
 * Keeps one process-wide size; a call with a non-positive side is ignored, leaving both old
 * values.
 */
#include "engine/render/screen.h"

namespace engine {
namespace {
int gWidth = 1080;
int gHeight = 1920;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  gWidth = width;
  gHeight = height;
}

}  // namespace engine
