/*
 * Dims itself on Awake, then lights up and latches pass when a box enters; while pass is set,
 * further boxes change nothing.
 */
#include "level_blocks/level_trigger1.h"

#include "core/tags.h"
#include "engine/physics/collider.h"
#include "level_blocks/checkpoint_look.h"

void LevelTrigger1::OnTriggerEnter(engine::Collider2D* other) {
  if (other->gameObject()->tag != tags::kBox) return;
  if (!pass) checkpoint_look::ShowPassed(*this);
  pass = true;
}

void LevelTrigger1::Awake() { checkpoint_look::ShowWaiting(*this); }

ZEN_REGISTER(LevelTrigger1, engine::Component) { type.Field("pass", &LevelTrigger1::pass); }
