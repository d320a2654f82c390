#pragma once
// Shared by the tween tests: frames of 1/60 s in the frame loop's order, and a coloured
// component standing in for sprites and images.
#include "engine/scene/colored.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/tween_system.h"

namespace engine {

class TweenTint : public Component, public Colored {
  ZEN_COMPONENT(TweenTint)
 public:
  Color color{1, 1, 1, 1};
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
};

struct TweenFrames {
  Scene scene;
  /// Runs `n` frames: clock, starts, updates, tweens, end-of-frame removal.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      scene.clock.frameCount++;
      scene.clock.deltaTime = 1.f / 60;
      scene.clock.time += 1.0 / 60;
      scene.RunStarts();
      scene.RunUpdate();
      TweenSystem::Of(scene).Tick(scene.clock.deltaTime);
      scene.FlushDestroyed();
    }
  }
  long long frame() const { return scene.clock.frameCount; }
  TweenSystem& tweens() { return TweenSystem::Of(scene); }
};

}  // namespace engine
