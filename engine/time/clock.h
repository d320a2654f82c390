#pragma once
// The frame clock of a scene: scaled game time, frame time and the fixed physics step.

namespace engine {

struct Clock {
  static constexpr float kFixedDeltaTime = 0.02f;  ///< seconds of game time per physics step

  double time = 0;      ///< game time at the start of this frame, seconds
  float deltaTime = 0;  ///< scaled game time of this frame, seconds
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  long long frameCount = 0;  ///< frames started so far (the first frame is 1)
  double fixedTime = 0;      ///< game time of the physics step in progress
  bool inFixedStep = false;  ///< true while per-step callbacks and physics run
  int targetFrameRate = 60;
};

/// Static reads of the current scene's clock, for game code.
struct Time {
  static float deltaTime();
  static double time();
  static long long frameCount();
  static float fixedDeltaTime() { return Clock::kFixedDeltaTime; }
  /// The frame time, or the fixed step while a physics step runs.
  static float stepDeltaTime();
};

}  // namespace engine
