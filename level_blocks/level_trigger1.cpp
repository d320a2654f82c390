#include "level_blocks/level_trigger1.h"

#include "core/tags.h"
#include "engine/physics/collider.h"

void LevelTrigger1::OnTriggerEnter(engine::Collider2D* other) {
  if (other->gameObject()->tag == tags::kBox) pass = true;
}

ZEN_REGISTER(LevelTrigger1, engine::Component) { type.Field("pass", &LevelTrigger1::pass); }
