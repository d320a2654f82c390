#pragma once
// The component on the root of every level scene: its references and settings, the
// once-only flags of verdicts and poses, the ten hooks through which the line, the building
// blocks and the level scripts talk to each other, the tutorial hand and the hint display.
#include <functional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class LevelHint;
class LevelTrigger;
class LevelTrigger1;
class HintDot;
class LevelSound;

/// The game's parameterless callback.
using Callback = std::function<void()>;

class Level : public engine::Component {
  ZEN_COMPONENT(Level)
 public:
  float zoomFactor = 0.5f;
  engine::Handle<engine::Transform> offset;      ///< focus point framed by the result popups
  engine::Handle<engine::Transform> tick;        ///< tick mark shown on a win
  engine::Handle<engine::Transform> lineParent;  ///< parent of the drawn bodies
  engine::Handle<engine::GameObject> poseBefor;
  engine::Handle<engine::GameObject> poseWin;
  engine::Handle<engine::GameObject> poseLose;
  std::vector<engine::Handle<LevelHint>> listLevelHint;
  std::vector<engine::Handle<LevelTrigger>> listLevelTrigger;
  std::vector<engine::Handle<LevelTrigger1>> listLevelTrigger1;
  std::vector<engine::Handle<HintDot>> listHintDot;
  engine::Handle<engine::LineRenderer> polyGon;  ///< the drawn stroke, set at release
  engine::Handle<engine::RigidBody2D> body;      ///< the drawn body, set at release
  engine::Handle<engine::GameObject> Hints;      ///< container of the hint dots
  engine::AudioClip audioClipWin;
  engine::AudioClip audioClipLose;
  bool isWin = false;
  bool isWinTotal = false;
  bool isTriggerLose = false;
  bool isTriggerWin = false;
  bool isPlay = false;
  float dist = 0;         ///< world units of the current stroke
  float distLimit = 0;    ///< 25 when the scene leaves 0
  float timeDelay = 0;    ///< seconds from a base verdict to the controller's check
  float timeFreeAll = 0;  ///< seconds after release at which the body freezes; 3 when 0
  bool isCheckShow = false;
  bool isCheckLoseWin = false;
  bool isSoundWin = false;
  bool isSoundLose = false;
  bool isAction = false;
  engine::Handle<LevelSound> levelSound;
  bool isSoundFail = true;
  float scaleheight = 1;

  void Awake() override;

  // Hooks, in slot order.
  virtual void LevelAction() {}
  virtual void LevelActionUp() {}
  virtual void LevelActionTrigger() {}
  virtual void LevelActionCollider() {}
  virtual void CharCollider() {}
  virtual void LevelActionLose();
  virtual void LevelActionWin();
  virtual void ShowPoseWin();
  virtual void ShowPoseLose();
  virtual void OnUpdate() {}

  void Win(Callback callback);
  void Lose(Callback callback);
  void TickObj();
  void UseHint();
  void HideHint();
  void UseHintPinPull();
  void HideHintPinPull();
  bool PassAllHint() const;
  bool PassAllTrigger() const;
  bool PassAllTrigger1() const;
  bool PassAllTriggerWin() const { return PassAllTrigger(); }
  void ResetTriggerPass();
  /// World positions of the hint dots in list order, then the first again (n + 1 points).
  std::vector<engine::Vec3> HintDotArray() const;
  void ShowPoseAfterForCapture();
  void CheckTutorialLevel();
  void CheckTutorialLevel1();
  void HideTutorial();

 private:
  /// After a loss: the checkpoints the stroke never passed stand out.
  void ShowMissedCheckpoints();
  void PrepareTutorial();
  void RunTutorialHand(float seconds);
};
