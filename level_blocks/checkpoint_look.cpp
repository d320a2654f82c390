#include "level_blocks/checkpoint_look.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"

namespace checkpoint_look {
namespace {

const engine::Color kWaiting{0.82f, 0.82f, 0.82f, 0.85f};
const engine::Color kLit{1, 1, 1, 1};
const engine::Color kMissed{1, 0.35f, 0.35f, 1};
constexpr float kPop = 1.4f;  ///< scale at the top of the pop, times the normal scale

engine::SpriteRenderer* Sprite(engine::Component& c) {
  return c.gameObject()->GetComponent<engine::SpriteRenderer>();
}

/// Up to `kPop` times the scale it had at creation and back, `times` times.
void Pop(engine::Component& c, int times) {
  engine::Transform* t = c.transform();
  const engine::Vec3 rest = t->localScale();
  engine::Handle<engine::Transform> target(t);
  engine::DoScale(t, rest * kPop, 0.12f).OnComplete([target, rest, times] {
    if (!target) return;
    auto back = engine::DoScale(target.Get(), rest, 0.18f);
    if (times > 1) back.SetLoops(2 * (times - 1) + 1, engine::LoopType::Yoyo);
  });
}

}  // namespace

void ShowWaiting(engine::Component& checkpoint) {
  if (auto* s = Sprite(checkpoint)) s->SetColor(kWaiting);
}

void ShowPassed(engine::Component& checkpoint) {
  if (auto* s = Sprite(checkpoint)) s->SetColor(kLit);
  Pop(checkpoint, 1);
}

void ShowMissed(engine::Component& checkpoint) {
  if (auto* s = Sprite(checkpoint)) s->SetColor(kMissed);
  Pop(checkpoint, 3);
}

}  // namespace checkpoint_look
