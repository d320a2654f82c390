/*
 * Times the target's arrival after the win verdict. Update counts the seconds and OnTriggerEnter
 * records the arrival; whichever of isReached and isMissed is set first shuts out the other, so a
 * late arrival changes nothing.
 */
#include "level_blocks/goal_catch.h"

#include "audio/sound_manager.h"
#include "engine/physics/collider.h"
#include "engine/time/clock.h"
#include "engine/tween/tweens.h"
#include "level_blocks/current_level.h"

void GoalCatch::Update() {
  Level* level = CurrentLevel();
  // Time runs only between the win verdict and the moment isCheckLoseWin is set.
  if (isReached || isMissed || !level || !level->isTriggerWin || level->isCheckLoseWin) return;
  waited += engine::Time::deltaTime();
  if (waited < seconds) return;
  isMissed = true;
  // A non-null level was obtained through the controller, so the instance exists here.
  GameController::instance->CheckLose();
}

void GoalCatch::OnTriggerEnter(engine::Collider2D* other) {
  // An arrival before the verdict counts as well.
  if (isReached || isMissed || !target || other->gameObject() != target.Get()) return;
  isReached = true;
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayAudioClip(sound);
  if (engine::Transform* t = look.Get()) {
    const engine::Vec3 rest = t->localScale();
    engine::Handle<engine::Transform> h(t);
    engine::DoScale(t, {rest.x * 1.15f, rest.y * 0.85f, rest.z}, 0.1f).OnComplete([h, rest] {
      if (h) engine::DoScale(h.Get(), rest, 0.25f);
    });
  }
}

ZEN_REGISTER(GoalCatch, engine::Component) {
  type.Field("target", &GoalCatch::target);
  type.Field("look", &GoalCatch::look);
  type.Field("sound", &GoalCatch::sound);
  type.Field("seconds", &GoalCatch::seconds);
  type.Field("isReached", &GoalCatch::isReached);
  type.Field("isMissed", &GoalCatch::isMissed);
  type.Field("waited", &GoalCatch::waited);
}
