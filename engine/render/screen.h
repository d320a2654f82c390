#pragma once
// The size of the screen the game draws to, in pixels. The renderer sets it when it is
// created and at every frame it renders; headless runs start at 1080 x 1920.

namespace engine {

struct Screen {
  static int width();
  static int height();
  static void SetSize(int width, int height);
};

}  // namespace engine
