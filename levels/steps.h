#pragma once
// The step vocabulary of the level scripts, so that a script reads like the description
// of its level: `After(this, 0.8f, [this] { isRun = true; FreezeCheck(*this); });`.
//
// Object-like arguments (X, R, S) are handles to a scene object or to any component on it
// (scene node, rigid body, skeletal animation). A step on an empty reference does nothing,
// which is also how a level skips its optional references.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/level.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/skeleton_animation.h"
#include "engine/scene/game_object.h"
#include "level_blocks/move_towards.h"

namespace steps {

/// The object of a handle to an object or to a component, or null.
template <class T>
engine::GameObject* ObjectOf(const engine::Handle<T>& x) {
  if constexpr (std::is_same_v<T, engine::GameObject>)
    return x.Get();
  else
    return x ? x->gameObject() : nullptr;
}

/// The rigid body R names: R itself, or the body on R's object.
template <class T>
engine::RigidBody2D* BodyOf(const engine::Handle<T>& r) {
  if constexpr (std::is_same_v<T, engine::RigidBody2D>) {
    return r.Get();
  } else {
    engine::GameObject* o = ObjectOf(r);
    return o ? o->GetComponent<engine::RigidBody2D>() : nullptr;
  }
}

/// after t s: `step`. The level owns it, so it is dropped with the level object and may
/// use the level's members.
void After(Level* level, float seconds, std::function<void()> step);

/// CheckWin, CheckLose: straight to the game controller; isPlay and the trigger flags stay.
void CheckWin();
void CheckLose();

/// Neither base verdict has been given (the "unless isTriggerWin or isTriggerLose" test).
bool Undecided(const Level& level);

/// freeze body: the drawn body keeps its position and rotation.
void FreezeBody(Level& level);
/// freeze check: freeze body when the stroke has passed every LevelTrigger.
void FreezeCheck(Level& level);

void SetBodyType(engine::RigidBody2D* body, engine::BodyType type);
/// dynamic R
template <class T>
void Dynamic(const engine::Handle<T>& r) {
  SetBodyType(BodyOf(r), engine::BodyType::Dynamic);
}
/// kinematic R
template <class T>
void Kinematic(const engine::Handle<T>& r) {
  SetBodyType(BodyOf(r), engine::BodyType::Kinematic);
}
/// Release: every body of the list dynamic.
void Release(const std::vector<engine::Handle<engine::RigidBody2D>>& bodies);

void SetActive(engine::GameObject* object, bool active);
/// hide X
template <class T>
void Hide(const engine::Handle<T>& x) {
  SetActive(ObjectOf(x), false);
}
/// show X
template <class T>
void Show(const engine::Handle<T>& x) {
  SetActive(ObjectOf(x), true);
}
/// hide every object of the list
void HideAll(const std::vector<engine::Handle<engine::GameObject>>& objects);
/// show every object of the list
void ShowAll(const std::vector<engine::Handle<engine::GameObject>>& objects);

void MoveObject(engine::GameObject* x, const engine::GameObject* y);
/// move X to Y: X's world position becomes Y's, all three coordinates.
template <class T, class U>
void MoveTo(const engine::Handle<T>& x, const engine::Handle<U>& y) {
  MoveObject(ObjectOf(x), ObjectOf(y));
}

void MoveObjectToward(engine::GameObject* x, const engine::GameObject* y, float maxStep);
/// move X toward Y: at most `maxStep` world units in x, y, never past Y; z set to 0.
template <class T, class U>
void MoveToward(const engine::Handle<T>& x, const engine::Handle<U>& y, float maxStep) {
  MoveObjectToward(ObjectOf(x), ObjectOf(y), maxStep);
}

void SetTag(engine::GameObject* x, const char* tag);
/// tag X t
template <class T>
void Tag(const engine::Handle<T>& x, const char* tag) {
  SetTag(ObjectOf(x), tag);
}

/// win clip, lose clip: the level's clip once (isSoundWin / isSoundLose latch).
void WinClip(Level& level);
void LoseClip(Level& level);

/// animate S name: track 0, looping.
void Animate(const engine::Handle<engine::SkeletonAnimation>& skel, const std::string& name);

/// log "Action"
void LogAction();

/// latched pose win / lose: the pose once per latch (most scripts latch on isRun).
void LatchedPoseWin(Level& level, bool& latch);
void LatchedPoseLose(Level& level, bool& latch);

/// Delayed pose: the pose `seconds` after the verdict, ahead of the controller's pose.
inline constexpr float kPoseDelay = 0.15f;
void DelayedPoseWin(Level& level, float seconds = kPoseDelay);
void DelayedPoseLose(Level& level, float seconds = kPoseDelay);

/// Walker, one call per frame (or physics step): `node` moves `dx` along world x while
/// `isRun` is set and the level is undecided (isPlay clear). Not scaled by the frame time.
void Walk(const Level& level, bool isRun, const engine::Handle<engine::Transform>& node, float dx);
/// Turning walker: the same guard, adding `degrees` to the z of `node`'s local rotation.
void Turn(const Level& level, bool isRun, const engine::Handle<engine::Transform>& node,
          float degrees);

// --- Moves through the physics ---------------------------------------------------------

void PhysicsMoveBody(engine::RigidBody2D* body, engine::Vec2 position);
/// physics-move R to P: R is to reach P during the next physics step, travelling there
/// through the simulation (a dynamic body is still stopped by what is in the way) instead of
/// jumping. A body whose object is inactive takes no move, so none is left over for later.
/// Several calls before the same step: the last one counts.
template <class T>
void PhysicsMove(const engine::Handle<T>& r, engine::Vec2 position) {
  PhysicsMoveBody(BodyOf(r), position);
}
/// physics-move R to its position plus `delta` (the body's position now, not its target).
template <class T>
void PhysicsMoveBy(const engine::Handle<T>& r, engine::Vec2 delta) {
  if (engine::RigidBody2D* body = BodyOf(r)) PhysicsMoveBody(body, body->position() + delta);
}
/// physics-move R toward `target` by at most `maxStep` units in x and y, never past it.
template <class T, class U>
void PhysicsMoveToward(const engine::Handle<T>& r, const engine::Handle<U>& target, float maxStep) {
  engine::RigidBody2D* body = BodyOf(r);
  const engine::GameObject* to = ObjectOf(target);
  if (body && to)
    PhysicsMoveBody(body, MoveTowards(body->position(), to->transform()->position().xy(), maxStep));
}

/// Still stroke, at LevelAction: the stroke is tagged "box", frozen after timeFreeAll s,
/// out of the simulation after 0.1 s, and 1 s later judged as Line judges it (every
/// LevelTrigger passed and dist within distLimit: LevelActionWin, else LevelActionLose).
void StillStroke(Level& level);

// ---- Steps of levels 41 to 60 ----

/// Spawner, one call per frame while it is on: `t` gathers the frame time; once it reaches
/// `period`, a copy of the template `ob` appears at `parent`'s world position with the
/// level object's rotation, under `lineParent` (so it goes with the level), and `t` restarts.
/// The copy is shown even when the template waits hidden in the scene.
void Spawner(Level& level, float& t, float period, const engine::Handle<engine::GameObject>& ob,
             const engine::Handle<engine::GameObject>& parent);
/// Seconds between two copies of a spawner that pours a steady stream.
inline constexpr float kStreamPeriod = 0.02f;

/// The rigid body on the object of `self` keeps its position and rotation.
void FreezeOwnBody(engine::Component& self);

}  // namespace steps
