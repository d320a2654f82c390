#include "core/stroke_recorder.h"

#include "core/game_controller.h"
#include "engine/input/pointer.h"
#include "engine/render/screen.h"
#include "ui/ui_controller.h"

engine::Handle<StrokeRecorder> StrokeRecorder::instance;

void StrokeRecorder::Awake() {
  if (!instance) instance = this;
}

void StrokeRecorder::Update() {
  GameController* gc = GameController::instance.Get();
  UIController* ui = UIController::instance.Get();
  if (!gc || !ui) return;
  if (gc->loadedLevel.Get() != level_.Get()) {
    level_ = gc->loadedLevel;
    pressed_ = false;
    released_.reset();
  }
  const engine::PointerState& p = engine::Input::Pointer();
  // The release ends the drawing state, so it counts whatever the state is by now.
  if (p.up && pressed_) {
    pressed_ = false;
    if (static_cast<int>(drawing_.points.size()) <= Solution::MaxPoints &&
        drawing_.startFrame <= Solution::MaxStartFrame)
      released_ = drawing_;
    return;
  }
  // The same test as the game controller's: only a press while a level takes a drawing.
  if (ui->currentState != UIController::State::Play || !level_) return;
  const engine::Vec2 at = p.position;
  const long long frame = scene()->clock.frameCount;
  if (p.down) {
    pressed_ = true;
    drawing_ = {};
    drawing_.level = gc->loadedLevelNumber;
    drawing_.screenWidth = engine::Screen::width();
    drawing_.screenHeight = engine::Screen::height();
    drawing_.loadPhase = static_cast<int>(gc->loadedLevelFrame % Solution::FramePhases);
    drawing_.startFrame = static_cast<int>(frame - gc->loadedLevelFrame);
    drawing_.points = {at};
  } else if (p.held && pressed_) {
    // One past the bound is enough to know the stroke cannot be kept.
    if (static_cast<int>(drawing_.points.size()) <= Solution::MaxPoints)
      drawing_.points.push_back(at);
  }
}

std::optional<Solution> StrokeRecorder::LastStroke() const {
  GameController* gc = GameController::instance.Get();
  if (!gc || gc->loadedLevel.Get() != level_.Get()) return std::nullopt;
  return released_;
}

ZEN_REGISTER(StrokeRecorder, engine::Component) {}
