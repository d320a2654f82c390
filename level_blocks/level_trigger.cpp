/*
 * Starts in the waiting look and latches pass on the first stroke or box to enter. Later entries,
 * or one after TriggerPass, do not pop it again.
 */
#include "level_blocks/level_trigger.h"

#include "core/tags.h"
#include "engine/physics/collider.h"
#include "level_blocks/checkpoint_look.h"

void LevelTrigger::OnTriggerEnter(engine::Collider2D* other) {
  const std::string& tag = other->gameObject()->tag;
  if (tag != tags::kStroke && tag != tags::kBox) return;
  if (!pass) checkpoint_look::ShowPassed(*this);
  pass = true;
}

void LevelTrigger::Awake() { checkpoint_look::ShowWaiting(*this); }

ZEN_REGISTER(LevelTrigger, engine::Component) { type.Field("pass", &LevelTrigger::pass); }
