#include "level_blocks/level_trigger.h"

#include "core/tags.h"
#include "engine/physics/collider.h"

void LevelTrigger::OnTriggerEnter(engine::Collider2D* other) {
  const std::string& tag = other->gameObject()->tag;
  if (tag == tags::kStroke || tag == tags::kBox) pass = true;
}

ZEN_REGISTER(LevelTrigger, engine::Component) { type.Field("pass", &LevelTrigger::pass); }
