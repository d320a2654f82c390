#include "ui/result_popup.h"

#include "core/game_controller.h"
#include "core/level.h"
#include "engine/math/random.h"
#include "engine/scene/game_object.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"

void ResultPopup::BeginOpen() {
  if (levelPlay) {
    engine::Vec3 s = levelPlay->localScale();
    v = {s.x, s.y};
  }
  gameObject()->SetActive(true);
}

void ResultPopup::DisplayButtons() {
  for (auto& b : listButton)
    if (b) engine::TweenAnimation::Restart(b.Get(), "Display");
}

void ResultPopup::HoldNextButton() {
  if (!buttonNext) return;
  buttonNext->SetEnabled(false);
  engine::Handle<engine::UIButton> next = buttonNext;
  engine::TaskUtil::Delay(this, [next] {
    if (next) next->SetEnabled(true);
  }, 1);
}

void ResultPopup::PickTitle(int count) {
  if (!tittleText || tittleRandoms.empty()) return;
  int n = std::min(count, static_cast<int>(tittleRandoms.size()));
  tittleText->text = tittleRandoms[engine::Random::Range(0, n)];
}

float ResultPopup::ShowLevelInBoard() {
  float s = 0.9f * v.x;
  GameController* gc = GameController::instance.Get();
  Level* level = gc ? gc->currentLevel.Get() : nullptr;
  engine::Vec3 p = level && level->offset ? level->offset->position() : engine::Vec3{};
  engine::Vec3 b = boardShowLevel ? boardShowLevel->position() : engine::Vec3{};
  if (container) {
    engine::Handle<engine::CanvasGroup> g = container;
    engine::DoFloat(container.Get(), [g] { return g ? g->alpha : 0.f; },
                    [g](float a) {
                      if (g) g->alpha = a;
                    },
                    1, 0.5f);
  }
  if (levelPlay) {
    engine::DoMove(levelPlay.Get(), b - p * s, 0.5f);
    engine::DoScale(levelPlay.Get(), {s, s, s}, 0.5f);
  }
  return s;
}

void ResultPopup::ResetOnClose() {
  if (container) container->alpha = 0;
  for (auto& b : listButton)
    if (b) b->transform()->SetLocalScale({0, 0, 0});
  if (levelPlay) {
    levelPlay->SetLocalScale({v.x, v.y, 0});
    levelPlay->SetLocalPosition({0, 0, 0});
  }
}
