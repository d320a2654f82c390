/*
 * Carries a level from its verdict to the visible result. A verdict hook latches the outcome and,
 * after a delay, asks the game controller to check it; the pose methods then swap the scene's
 * figures, hide the hints and play the sound. Flags on the level make verdict and pose happen
 * once, whichever side comes first. The hint dots serve both as the hint display and as the path
 * of the tutorial hand. Delayed work holds handles and tests them again when it runs, since
 * objects may be gone by then.
 */
#include "core/level.h"

#include "audio/sound_manager.h"
#include "core/game_controller.h"
#include "engine/log/log.h"
#include "engine/math/random.h"
#include "engine/render/screen.h"
#include "engine/scene/colored.h"
#include "engine/scene/game_object.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"
#include "level_blocks/checkpoint_look.h"
#include "level_blocks/hint_dot.h"
#include "level_blocks/level_hint.h"
#include "level_blocks/level_sound.h"
#include "level_blocks/level_trigger.h"
#include "level_blocks/level_trigger1.h"
#include "settings/section_settings.h"
#include "ui/ui_controller.h"

using engine::TaskUtil;

void Level::Awake() {
  levelSound = gameObject()->GetComponentInChildren<LevelSound>();
  if (distLimit == 0) distLimit = 25;
  if (timeFreeAll == 0) timeFreeAll = 3;
  // Screen aspect relative to 0.5625, that is 9:16. A 1080 x 1920 screen gives 1, and a taller
  // 1080 x 2400 screen gives 0.45 / 0.5625 = 0.8. The cast keeps the division from being done in
  // integers.
  scaleheight = static_cast<float>(engine::Screen::width()) / engine::Screen::height() / 0.5625f;
  if (scaleheight < 1 && lineParent) {
    engine::Vec3 s = lineParent->localScale();
    // On narrower screens the parent of the drawn bodies grows by 1 / scaleheight, 1.25 times at
    // 0.8. Its y scale is derived from this object's own scale, not from the parent's previous
    // one.
    float rootY = transform()->localScale().y;
    lineParent->SetLocalScale({s.x / scaleheight, rootY / scaleheight, 0});
  }
  audioClipWin = {};
  SoundManager* sm = SoundManager::instance.Get();
  bool first = engine::Random::Value() > 0.5f;
  // One of two fail clips is picked at random and replaces whatever clip was set before; without a
  // sound manager that earlier clip stays.
  if (sm) audioClipLose = first ? sm->failLv1 : sm->failLv2;
}

void Level::LevelActionLose() {
  // isPlay is shared with LevelActionWin, so the first verdict of either kind stands and later
  // ones are ignored.
  if (isPlay) return;
  TaskUtil::Delay(
      this,
      [] {
        // The controller is looked up when the delay ends, not when the verdict falls, so a
        // missing one just skips the check.
        if (auto* gc = GameController::instance.Get()) gc->CheckLose();
      },
      timeDelay);
  isPlay = true;
  isTriggerLose = true;
}

void Level::LevelActionWin() {
  if (isPlay) return;
  TaskUtil::Delay(
      this,
      [] {
        if (auto* gc = GameController::instance.Get()) gc->CheckWin();
      },
      timeDelay);
  isPlay = true;
  isTriggerWin = true;
}

static void PlayLevelClip(const engine::AudioClip& clip) {
  if (auto* sm = SoundManager::instance.Get()) sm->PlayAudioClip(clip);
}

void Level::ShowPoseWin() {
  // isCheckShow is shared with ShowPoseLose: once one pose is up, the other can no longer replace
  // it.
  if (isCheckShow) return;
  if (!isSoundWin) {
    PlayLevelClip(audioClipWin);
    isSoundWin = true;
  }
  HideHint();
  if (poseBefor) poseBefor->SetActive(false);
  if (poseWin) poseWin->SetActive(true);
  isCheckShow = true;
}

void Level::ShowPoseLose() {
  if (isCheckShow) return;
  if (!isSoundLose) {
    PlayLevelClip(audioClipLose);
    isSoundLose = true;
  }
  HideHint();
  if (poseBefor) poseBefor->SetActive(false);
  if (poseLose) poseLose->SetActive(true);
  isCheckShow = true;
  ShowMissedCheckpoints();
}

void Level::ShowMissedCheckpoints() {
  for (auto& t : listLevelTrigger)
    if (t && !t->pass) checkpoint_look::ShowMissed(*t);
  for (auto& t : listLevelTrigger1)
    if (t && !t->pass) checkpoint_look::ShowMissed(*t);
}

// The callback comes about two seconds after the call: one second until the win sound, then one
// more. An empty callback is allowed.
void Level::Win(Callback callback) {
  engine::Handle<Level> self(this);
  TaskUtil::Delay(
      this,
      [self, callback] {
        // The level may have been destroyed during the first second; the handle then tests false
        // and the callback is dropped too.
        if (!self) return;
        if (self->levelSound) self->levelSound->PlayWinSound();
        TaskUtil::Delay(
            self.Get(),
            [callback] {
              if (callback) callback();
            },
            1);
      },
      1);
}

void Level::Lose(Callback callback) {
  TaskUtil::Delay(
      this,
      [callback] {
        if (callback) callback();
      },
      1);
}

// The sound plays even when no tick mark is set. The mark scales up for 0.5 s, stays for 1 s and
// fades for 0.5 s, about two seconds in all.
void Level::TickObj() {
  if (auto* sm = SoundManager::instance.Get()) sm->PlayAudioClip(sm->tickWin);
  if (!tick) return;
  engine::Handle<Level> self(this);
  // The mark gets its own handle because it can disappear separately from the level while the
  // steps wait.
  engine::Handle<engine::Transform> mark = tick;
  engine::DoScale(tick.Get(), {1, 1, 1}, 0.5f).OnComplete([self, mark] {
    if (!self) return;
    TaskUtil::Delay(
        self.Get(),
        [mark] {
          if (!mark) return;
          // The tick carries an image, a sprite, or both: fade whichever it has.
          for (auto& c : mark->gameObject()->components())
            if (auto* colored = dynamic_cast<engine::Colored*>(c.get()))
              engine::DoFade(colored, 0, 0.5f);
        },
        1);
  });
}

void Level::UseHint() {
  if (Hints) Hints->SetActive(true);
  for (auto& d : listHintDot)
    if (d) d->UseHint();
}

void Level::HideHint() {
  if (Hints) Hints->SetActive(false);
  for (auto& d : listHintDot)
    if (d) d->HideHint();
}

// Shows the container alone and leaves the state of the dots as it is, unlike UseHint.
void Level::UseHintPinPull() {
  if (Hints) Hints->SetActive(true);
}

void Level::HideHintPinPull() {
  if (Hints) Hints->SetActive(false);
}

template <class List>
static bool AllPassed(const List& list) {
  // Null entries are skipped and an empty list counts as passed, so a level without triggers can
  // still be won.
  for (auto& t : list)
    if (t && !t->pass) return false;
  return true;
}

bool Level::PassAllHint() const { return AllPassed(listLevelHint); }
bool Level::PassAllTrigger() const { return AllPassed(listLevelTrigger); }
bool Level::PassAllTrigger1() const { return AllPassed(listLevelTrigger1); }

// Resets the entries of listLevelTrigger; those of listLevelTrigger1 keep their state.
void Level::ResetTriggerPass() {
  for (auto& t : listLevelTrigger)
    if (t) t->ResetPass();
}

std::vector<engine::Vec3> Level::HintDotArray() const {
  std::vector<engine::Vec3> path;
  for (auto& d : listHintDot)
    if (d) path.push_back(d->transform()->position());
  // Closing the loop lets the tutorial hand restart without a jump. An empty path stays empty,
  // which RunTutorialHand relies on to give up.
  if (!path.empty()) path.push_back(path.front());
  return path;
}

void Level::ShowPoseAfterForCapture() {
  // Sets local z to 0 through the whole active tree. The lambda needs a named std::function
  // because it calls itself.
  std::function<void(engine::GameObject*)> flatten = [&](engine::GameObject* o) {
    // An inactive object ends the descent, so its children keep their depth.
    if (!o->activeSelf()) return;
    engine::Vec3 p = o->transform()->localPosition();
    o->transform()->SetLocalPosition({p.x, p.y, 0});
    for (auto& ch : o->children()) flatten(ch.get());
  };
  flatten(gameObject());
  // The walk above skips poseLose while it is inactive, so its direct children are flattened here
  // in any case. Deeper descendants are not touched by this loop.
  if (poseLose)
    for (auto& ch : poseLose->children()) {
      engine::Vec3 p = ch->transform()->localPosition();
      ch->transform()->SetLocalPosition({p.x, p.y, 0});
    }
}

static engine::GameObject* TutorialHand() {
  GameController* gc = GameController::instance.Get();
  return gc ? gc->handTutorial.Get() : nullptr;
}

void Level::PrepareTutorial() {
  // Earlier tweens on the hand are stopped first, so that a new path does not compete with an old
  // one.
  if (engine::GameObject* hand = TutorialHand()) engine::KillTweens(hand);
  if (Hints) Hints->SetActive(true);
  if (auto* ui = UIController::instance.Get(); ui && ui->hintObj) ui->hintObj->SetActive(false);
}

void Level::RunTutorialHand(float seconds) {
  engine::log::Info("hand");
  engine::GameObject* hand = TutorialHand();
  std::vector<engine::Vec3> path = HintDotArray();
  if (!hand || path.empty()) return;
  hand->SetActive(true);
  hand->transform()->SetPosition(path[0]);
  engine::DoPath(hand->transform(), path, seconds)
      .SetEase(engine::EaseType::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
}

void Level::CheckTutorialLevel() {
  PrepareTutorial();
  // The preparation has already run, so the hints are on even when the hand is not started.
  // CheckTutorialLevel1 tests first and then leaves everything unchanged.
  if (SectionSettings::IsShowTutorial()) return;
  RunTutorialHand(2.5f);
}

void Level::CheckTutorialLevel1() {
  if (SectionSettings::IsShowTutorial1()) return;
  PrepareTutorial();
  RunTutorialHand(6);
}

// Can be called repeatedly: with the hand already hidden it has nothing further to change.
// Line::MouseUp may call it twice in a row.
void Level::HideTutorial() {
  engine::log::Info("handHident");
  engine::GameObject* hand = TutorialHand();
  if (!hand) return;
  engine::KillTweens(hand);
  hand->SetActive(false);
}

// The names are plain strings, so the compiler does not notice when one no longer matches its
// renamed member.
ZEN_REGISTER(Level, engine::Component) {
  type.Field("zoomFactor", &Level::zoomFactor);
  type.Field("offset", &Level::offset);
  type.Field("tick", &Level::tick);
  type.Field("lineParent", &Level::lineParent);
  type.Field("poseBefor", &Level::poseBefor);
  type.Field("poseWin", &Level::poseWin);
  type.Field("poseLose", &Level::poseLose);
  type.Field("listLevelHint", &Level::listLevelHint);
  type.Field("listLevelTrigger", &Level::listLevelTrigger);
  type.Field("listLevelTrigger1", &Level::listLevelTrigger1);
  type.Field("listHintDot", &Level::listHintDot);
  type.Field("polyGon", &Level::polyGon);
  type.Field("body", &Level::body);
  type.Field("Hints", &Level::Hints);
  type.Field("audioClipWin", &Level::audioClipWin);
  type.Field("audioClipLose", &Level::audioClipLose);
  type.Field("isWin", &Level::isWin);
  type.Field("isWinTotal", &Level::isWinTotal);
  type.Field("isTriggerLose", &Level::isTriggerLose);
  type.Field("isTriggerWin", &Level::isTriggerWin);
  type.Field("isPlay", &Level::isPlay);
  type.Field("dist", &Level::dist);
  type.Field("distLimit", &Level::distLimit);
  type.Field("timeDelay", &Level::timeDelay);
  type.Field("timeFreeAll", &Level::timeFreeAll);
  type.Field("isCheckShow", &Level::isCheckShow);
  type.Field("isCheckLoseWin", &Level::isCheckLoseWin);
  type.Field("isSoundWin", &Level::isSoundWin);
  type.Field("isSoundLose", &Level::isSoundLose);
  type.Field("isAction", &Level::isAction);
  type.Field("levelSound", &Level::levelSound);
  type.Field("isSoundFail", &Level::isSoundFail);
  type.Field("scaleheight", &Level::scaleheight);
}
