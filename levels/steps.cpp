#include "levels/steps.h"

#include "audio/sound_manager.h"
#include "core/game_controller.h"
#include "core/tags.h"
#include "engine/log/log.h"
#include "engine/time/scheduler.h"
#include "level_blocks/move_towards.h"

namespace steps {

namespace {
constexpr float kStillAfter = 0.1f;  ///< seconds to a still stroke leaving the simulation
constexpr float kJudgeAfter = 1;     ///< seconds to a still stroke's verdict

void PlayClip(const engine::AudioClip& clip) {
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayAudioClip(clip);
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

}  // namespace steps
