/*
 * Destroys its object on an obstacle contact and holds its body once the current level's isPlay is
 * set.
 */
#include "levels/lv55_collider.h"

#include "core/tags.h"
#include "engine/scene/scene.h"
#include "level_blocks/current_level.h"

void Lv55Collider::Awake() { rig = gameObject()->GetComponent<engine::RigidBody2D>(); }

void Lv55Collider::FixedUpdate() {
  Level* level = CurrentLevel();
  // Tested in each physics step, so a copy created after the verdict is held too.
  if (level && level->isPlay && rig) rig->SetConstraints(true, true, true);
}

void Lv55Collider::OnContactEnter(const engine::Contact& contact) {
  if (TagIs(contact.other, tags::kObstacle)) scene()->Destroy(gameObject());
}

ZEN_REGISTER(Lv55Collider, engine::Component) { type.Field("rig", &Lv55Collider::rig); }
