#pragma once
// The frame loop: owns the scene, the drawing device and the input sources, and runs each
// frame in the fixed order of docs/architecture.md.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/input/input_script.h"
#include "engine/input/pointer_device.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace engine {

struct RuntimeOptions {
  bool headless = true;
  int width = 1080;  ///< screen pixels
  int height = 1920;
  std::string title = "Zentrovo";
  std::string inputFile;
  std::string traceFile;
  double seconds = -1;    ///< stop after this much game time (< 0: no limit)
  long long frames = -1;  ///< stop after this many frames (< 0: no limit)
  /// Headless runs draw nothing unless a frame is asked for; true draws every frame.
  bool renderEveryFrame = false;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime();

  /// Opens the drawing device (window or offscreen), the audio device and the input
  /// script. False with a one-line reason.
  bool Init(std::string* error);

  Scene& scene() { return *scene_; }
  Renderer* renderer() { return renderer_.get(); }
  InputScript& script() { return script_; }
  PointerDevice& pointer() { return pointer_; }
  const RuntimeOptions& options() const { return options_; }
  int screenWidth() const;
  int screenHeight() const;

  /// Runs one frame.
  void RunFrame();
  /// Runs frames until quit, the time or frame limit, a failed input line, or the window
  /// closes.
  void Run();
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  /// Renders the next frame and writes it as a PNG (the "screenshot" input line).
  void RequestScreenshot(const std::string& path);
  /// Why the last screenshot written could not be ("" when it was).
  const std::string& screenshotError() const { return screenshotError_; }
  /// Draws the world and the UI now into the renderer's current target.
  void RenderNow();

  /// Extra fields of a snapshot record, supplied by the game.
  std::function<void(nlohmann::ordered_json& record)> snapshotFields;
  /// Called at the start of each frame, after the pointer state is set (UI pointer events).
  std::function<void(const PointerState&)> onPointer;
  /// A desktop key the game may act on ("Escape", "PageUp", "PageDown"), from the keyboard
  /// or a "key" input line.
  std::function<void(const std::string& key)> onKey;
  /// Mouse wheel notches (positive: turned away from the user), or a "wheel" input line.
  std::function<void(float notches)> onWheel;

  static Runtime* Current();

 private:
  void PollEvents();
  static const char* KeyName(int keycode);  ///< null for keys the game does not use
  void PressKey(const std::string& name);
  void Wheel(float notches);
  void FixedSteps(float dt);
  void WriteSnapshot(const std::string& label);

  RuntimeOptions options_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Renderer> renderer_;
  InputScript script_;
  PointerDevice pointer_;
  double accumulator_ = 0;
  bool quit_ = false;
  bool sdlVideo_ = false;
  bool audioOpen_ = false;
  std::vector<std::string> screenshots_;
  std::string screenshotError_;
  unsigned long long lastTicks_ = 0;
  Runtime* previous_ = nullptr;
};

}  // namespace engine
