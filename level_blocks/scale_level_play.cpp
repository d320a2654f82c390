/*
 * Scales its own transform down once, at creation, on narrow screens.
 */
#include "level_blocks/scale_level_play.h"

#include "engine/render/screen.h"
#include "engine/scene/transform.h"

void ScaleLevelPlay::Awake() {
  // A 1080 by 2400 screen gives 0.45 / 0.5625 = 0.8, so the content shrinks to 80 %.
  scaleheight = static_cast<float>(engine::Screen::width()) / engine::Screen::height() / 0.5625f;
  if (scaleheight < 1) transform()->SetLocalScale(transform()->localScale() * scaleheight);
}

ZEN_REGISTER(ScaleLevelPlay, engine::Component) {
  type.Field("scaleheight", &ScaleLevelPlay::scaleheight);
}
