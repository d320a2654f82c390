#include "levels/steps.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_manager.h"
#include "core/game_controller.h"
#include "core/tags.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/time/clock.h"
#include "engine/time/scheduler.h"
#include "level_blocks/move_towards.h"

namespace steps {

namespace {
constexpr float kStillAfter = 0.1f;  ///< seconds to a still stroke leaving the simulation
constexpr float kJudgeAfter = 1;     ///< seconds to a still stroke's verdict

void PlayClip(const engine::AudioClip& clip) {
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayAudioClip(clip);
}

/// Something a walker cannot shove aside: a static collider, a kinematic body or a frozen one.
bool Immovable(const engine::Collider2D& c) {
  const engine::RigidBody2D* rb = c.attachedRigidbody();
  return !rb || rb->bodyType != engine::BodyType::Dynamic || rb->freezePositionX;
}

/// How far along x the walker may go of `dx` before its body meets an immovable solid: `dx`
/// itself on a free way, up to contact in front of a solid, 0 when it already touches one.
/// The walker is moved by its transform, so the physics would push it back out of an overlap,
/// often upward and over the obstacle. Only the part above its feet is tested (from 30 % of
/// its height), so the ground, a bridge and gentle slopes stay walkable.
float FreeWalk(engine::RigidBody2D& walker, float dx) {
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(*walker.scene());
  engine::Vec2 lo, hi;
  if (dx == 0 || !world.SolidBounds(walker, lo, hi)) return dx;
  const float centre = (lo.x + hi.x) / 2;
  const float front = dx > 0 ? hi.x : lo.x;
  float room = std::abs(dx);
  for (float k : {0.3f, 0.55f, 0.8f, 0.98f}) {
    const float y = lo.y + (hi.y - lo.y) * k;
    for (const engine::RaycastHit2D& hit : world.LineCastAll({centre, y}, {front + dx, y}, ~0u)) {
      const engine::Collider2D* c = hit.collider;
      if (c->isTrigger || c->attachedRigidbody() == &walker || !Immovable(*c)) continue;
      room = std::min(room, std::max(0.f, (hit.point.x - front) * (dx > 0 ? 1 : -1)));
    }
  }
  return dx > 0 ? room : -room;
}
}  // namespace

void After(Level* level, float seconds, std::function<void()> step) {
  engine::TaskUtil::Delay(level, std::move(step), seconds);
}

void CheckWin() {
  if (GameController* gc = GameController::instance.Get()) gc->CheckWin();
}

void CheckLose() {
  if (GameController* gc = GameController::instance.Get()) gc->CheckLose();
}

bool Undecided(const Level& level) { return !level.isTriggerWin && !level.isTriggerLose; }

void FreezeBody(Level& level) {
  if (level.body) level.body->SetConstraints(true, true, true);
}

void FreezeCheck(Level& level) {
  if (level.PassAllTrigger()) FreezeBody(level);
}

void SetBodyType(engine::RigidBody2D* body, engine::BodyType type) {
  if (body) body->SetBodyType(type);
}

void Release(const std::vector<engine::Handle<engine::RigidBody2D>>& bodies) {
  for (auto& b : bodies) Dynamic(b);
}

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void HideAll(const std::vector<engine::Handle<engine::GameObject>>& objects) {
  for (auto& o : objects) Hide(o);
}

void ShowAll(const std::vector<engine::Handle<engine::GameObject>>& objects) {
  for (auto& o : objects) Show(o);
}

void MoveObject(engine::GameObject* x, const engine::GameObject* y) {
  if (x && y) x->transform()->SetPosition(y->transform()->position());
}

void MoveObjectToward(engine::GameObject* x, const engine::GameObject* y, float maxStep) {
  if (!x || !y) return;
  engine::Transform* t = x->transform();
  t->SetPosition({MoveTowards(t->position().xy(), y->transform()->position().xy(), maxStep), 0});
}

void SetTag(engine::GameObject* x, const char* tag) {
  if (x) x->tag = tag;
}

void WinClip(Level& level) {
  if (level.isSoundWin) return;
  PlayClip(level.audioClipWin);
  level.isSoundWin = true;
}

void LoseClip(Level& level) {
  if (level.isSoundLose) return;
  PlayClip(level.audioClipLose);
  level.isSoundLose = true;
}

void Animate(const engine::Handle<engine::SkeletonAnimation>& skel, const std::string& name) {
  if (skel) skel->SetAnimation(0, name, true);
}

void LogAction() { engine::log::Info("Action"); }

void LatchedPoseWin(Level& level, bool& latch) {
  if (latch) return;
  level.ShowPoseWin();
  latch = true;
}

void LatchedPoseLose(Level& level, bool& latch) {
  if (latch) return;
  level.ShowPoseLose();
  latch = true;
}

void DelayedPoseWin(Level& level, float seconds) {
  After(&level, seconds, [&level] { level.ShowPoseWin(); });
}

void DelayedPoseLose(Level& level, float seconds) {
  After(&level, seconds, [&level] { level.ShowPoseLose(); });
}

void Walk(const Level& level, bool isRun, const engine::Handle<engine::Transform>& node, float dx) {
  if (!isRun || level.isPlay || !node) return;
  if (auto* walker = node->gameObject()->GetComponent<engine::RigidBody2D>())
    dx = FreeWalk(*walker, dx);
  if (dx == 0) return;
  engine::Vec3 p = node->position();
  node->SetPosition({p.x + dx, p.y, p.z});
}

void Turn(const Level& level, bool isRun, const engine::Handle<engine::Transform>& node,
          float degrees) {
  if (!isRun || level.isPlay || !node) return;
  node->SetLocalRotation(node->localRotation() + degrees);
}

void PhysicsMoveBody(engine::RigidBody2D* body, engine::Vec2 position) {
  if (body && body->isActiveAndEnabled()) body->MovePosition(position);
}

void StillStroke(Level& level) {
  Tag(level.polyGon, tags::kBox);
  After(&level, level.timeFreeAll, [&level] { FreezeBody(level); });
  After(&level, kStillAfter, [&level] {
    if (level.body) level.body->SetSimulated(false);
  });
  After(&level, kJudgeAfter, [&level] {
    if (level.PassAllTrigger() && level.dist <= level.distLimit)
      level.LevelActionWin();
    else
      level.LevelActionLose();
  });
}

// ---- Steps of levels 41 to 60 ----

void Spawner(Level& level, float& t, float period, const engine::Handle<engine::GameObject>& ob,
             const engine::Handle<engine::GameObject>& parent) {
  t += engine::Time::deltaTime();
  if (t < period) return;
  t = 0;
  if (!ob || !parent) return;
  engine::Transform* under = level.lineParent ? level.lineParent.Get() : level.transform();
  engine::GameObject* copy = level.scene()->Instantiate(ob.Get(), under, false);
  copy->transform()->SetPosition(parent->transform()->position());
  copy->transform()->SetRotation(level.transform()->rotation());
  copy->SetActive(true);
}

void FreezeOwnBody(engine::Component& self) {
  if (auto* rb = self.gameObject()->GetComponent<engine::RigidBody2D>())
    rb->SetConstraints(true, true, true);
}

}  // namespace steps
