#pragma once
// The level loop: loads and destroys level scenes by number, turns the pointer into stroke
// calls on the line while a level is played, and runs the win and lose sequences.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/canvas.h"

class ImageCapturing;
class Line;
class Level;

class GameController : public engine::Component {
  ZEN_COMPONENT(GameController)
 public:
  static engine::Handle<GameController> instance;
  static constexpr const char* LevelPath = "Levels/Level_";

  engine::Handle<Line> line;
  engine::Handle<Level> currentLevel;              ///< empty between levels
  engine::Handle<engine::GameObject> loadedLevel;  ///< root created by the last LoadLevel
  engine::Handle<engine::Transform> levelParent;
  engine::Handle<engine::GameObject> handTutorial;
  engine::Handle<engine::CanvasScaler> screenScaler;   ///< scaler of the screen canvas
  engine::Handle<engine::CanvasScaler> captureScaler;  ///< scaler of the screenshot canvas
  engine::Handle<ImageCapturing> imageCapturing;       ///< takes the shared screenshot
  int currentLevelID = 0;
  bool unlockAllLevel = false;
  bool playBefore = false;  ///< level 95 is loaded
  bool isMousePressed = false;
  /// Number of the level scene in play, 0 when none (for the trace).
  int loadedLevelNumber = 0;
  /// Frame number of the last LoadLevel (kept solutions replay relative to it).
  long long loadedLevelFrame = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void LoadLevel(int id);
  void DestroyLevel();
  void NextLevel();
  void ReloadLevel();
  void CheckWin();
  void CheckLose();
  void PlaySoundHint();
  /// Shares a screenshot of the whole screen (the win popup's share button).
  void CapturePose2WhenWin();
  /// The view's width / height rounded to two decimals, halves to even.
  float CurrentScreenAspect() const;
  /// Same rounding of any aspect.
  static float RoundAspect(double aspect);

 private:
  void FadeOutHintIndicator();
  /// The pose step and the popup step of the win (or lose) sequence.
  void ScheduleEndSteps(bool win);
};
