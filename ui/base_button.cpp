/*
 * Plays a button's press animation and delays its action until the end, about 0.1 s after the
 * press. The isAnimRun flag spans the whole sequence.
 */
#include "ui/base_button.h"

#include "audio/sound_manager.h"
#include "engine/scene/game_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/handler_registry.h"

void BaseButton::ButtonClick() {
  if (isAnimRun) return;
  if (isSound)
    if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayAudioClip(sm->mainButton);
  isAnimRun = true;
  engine::Transform* t = transform();
  // Read only while no bump runs; otherwise a second press would take the enlarged scale as the
  // resting one.
  engine::Vec3 s = t->localScale();
  engine::Vec3 bumped{s.x * percentScale / 100, s.y * percentScale / 100, 0};
  // The button may be destroyed before the sequence completes.
  engine::Handle<BaseButton> self(this);
  engine::Sequence::Create(gameObject())
      .Append(engine::DoScale(t, bumped, kHalfBump))
      .Append(engine::DoScale(t, s, kHalfBump))
      .OnComplete([self] {
        if (!self) return;
        // Cleared before the action, which may itself lead to another press.
        self->isAnimRun = false;
        self->completedAnimCallback.Invoke();
      });
}

ZEN_REGISTER(BaseButton, engine::Component) {
  type.Field("completedAnimCallback", &BaseButton::completedAnimCallback);
  type.Field("percentScale", &BaseButton::percentScale);
  type.Field("isAnimRun", &BaseButton::isAnimRun);
  type.Field("isSound", &BaseButton::isSound);
  engine::RegisterHandler<BaseButton>("ButtonClick", &BaseButton::ButtonClick);
}
