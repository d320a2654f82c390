/*
 * Moves a slash effect along with the pointer. Down places and shows it, Drag keeps it under the
 * finger, and Up schedules the hiding; Down and Drag first ask Accepts, while Up does not, so a
 * release hides the effect even after play has ended.
 */
#include "level_blocks/effect_true_fall.h"

#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/time/scheduler.h"
#include "engine/ui/handler_registry.h"
#include "ui/ui_controller.h"

bool Effect_TrueFall::Accepts() {
  UIController* ui = UIController::instance.Get();
  if (!ui || ui->currentState == UIController::State::None) return false;
  // Zero touches pass too; a second finger stops the effect from following.
  return engine::Input::touchCount() <= 1;
}

void Effect_TrueFall::MoveSlash() {
  engine::Camera* cam = engine::Camera::main();
  if (!slash || !cam) return;
  engine::Vec2 p = engine::Input::mousePosition();
  slash->transform()->SetPosition(cam->ScreenToWorldPoint({p.x, p.y, kDepth}));
}

void Effect_TrueFall::Down() {
  if (!Accepts()) return;
  // Placed before it is shown, so it does not appear at its old spot.
  MoveSlash();
  if (slash) slash->SetActive(true);
}

void Effect_TrueFall::Drag() {
  if (Accepts()) MoveSlash();
}

void Effect_TrueFall::Up() {
  // The callback holds its own handle, tested when the delay is over.
  engine::Handle<engine::GameObject> s = slash;
  engine::TaskUtil::Delay(
      this,
      [s] {
        if (s) s->SetActive(false);
      },
      kHideDelay);
}

ZEN_REGISTER(Effect_TrueFall, engine::Component) {
  type.Field("slash", &Effect_TrueFall::slash);
  engine::RegisterHandler<Effect_TrueFall>("Down", &Effect_TrueFall::Down);
  engine::RegisterHandler<Effect_TrueFall>("Drag", &Effect_TrueFall::Drag);
  engine::RegisterHandler<Effect_TrueFall>("EndDrag", &Effect_TrueFall::EndDrag);
  engine::RegisterHandler<Effect_TrueFall>("Up", &Effect_TrueFall::Up);
}
