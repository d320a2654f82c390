/*
 * Drives a private scene through hand-stepped frames, so that a test controls time and pointer
 * exactly. The constructor resets process-wide state (prefs, screen size, log output) and creates
 * the controllers; a level is then built between BeginLevel and EndLevel, and Frame advances
 * everything. Log lines reach logs_ through a listener for as long as the fixture lives. Prefs,
 * pointer state and log output are shared by the whole process, so two fixtures alive at once
 * would disturb each other.
 */
#include "tests/support/game_fixture.h"

#include <algorithm>

#include "core/tags.h"
#include "engine/audio/audio_system.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/line_renderer.h"
#include "engine/render/screen.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween_system.h"
#include "settings/section_settings.h"

namespace testing_support {

GameFixture::GameFixture(float frameSeconds) : frameSeconds_(frameSeconds) {
  // A fresh store in memory; not a first launch, so the UI controller loads no level.
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::SetInt(SectionSettings::FirstOpenKey, 0);
  engine::Screen::SetSize(1080, 1920);
  engine::log::SetStderrEnabled(false);
  // The listener holds `this`, so it must be removed before logs_ is destroyed. Each line is
  // copied because the string_view is only lent for the call.
  logListener_ = engine::log::AddListener(
      [this](engine::log::Level, std::string_view line) { logs_.emplace_back(line); });

  engine::GameObject* cam = scene_.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetLocalPosition({0, 0, -10});
  camera_ = cam->AddComponent<engine::Camera>();
  controller_ = scene_.CreateObject("GameController")->AddComponent<GameController>();
  controller_->levelParent = scene_.CreateObject("Levels")->transform();
  ui_ = scene_.CreateObject("UIController")->AddComponent<UIController>();
  ui_->currentState = UIController::State::Play;
}

// This body runs before the members are destroyed, so lines logged while scene_ is torn down no
// longer reach logs_. Clearing the pointer state keeps a press from leaking into the next test.
GameFixture::~GameFixture() {
  engine::Input::SetFrameState({});
  engine::log::RemoveListener(logListener_);
  engine::log::SetStderrEnabled(true);
  engine::PlayerPrefs::Close();
}

// Between BeginLevel and EndLevel objects are created deferred, so a level's `setup` can set
// fields before FinishConstruction runs. A null parent is passed on as a null transform.
engine::GameObject* GameFixture::Object(const std::string& name, engine::GameObject* parent) {
  engine::Transform* p = parent ? parent->transform() : nullptr;
  return building_ ? scene_.CreateObjectDeferred(name, p) : scene_.CreateObject(name, p);
}

engine::GameObject* GameFixture::BeginLevel() {
  building_ = true;
  return scene_.CreateObjectDeferred("Level", controller_->levelParent.Get());
}

// building_ is cleared first, so objects that creation callbacks make through Object are created
// at once. The controller gets the level only after construction, so those callbacks still see its
// earlier loadedLevel and currentLevel.
void GameFixture::EndLevel(engine::GameObject* root, Level* level) {
  building_ = false;
  scene_.FinishConstruction(root);
  controller_->loadedLevel = root;
  controller_->currentLevel = level;
}

engine::GameObject* GameFixture::StaticBox(const std::string& name, engine::Vec2 position,
                                           engine::Vec2 size, bool trigger,
                                           engine::GameObject* parent) {
  engine::GameObject* o = Object(name, parent);
  o->transform()->SetPosition({position, 0});
  auto* box = o->AddComponent<engine::BoxCollider2D>();
  box->size = size;
  box->isTrigger = trigger;
  return o;
}

engine::RigidBody2D* GameFixture::DynamicBox(const std::string& name, engine::Vec2 position,
                                             engine::Vec2 size, const std::string& tag,
                                             engine::GameObject* parent) {
  engine::GameObject* o = Object(name, parent);
  o->tag = tag;
  o->transform()->SetPosition({position, 0});
  o->AddComponent<engine::BoxCollider2D>()->size = size;
  return o->AddComponent<engine::RigidBody2D>();
}

// The level's fields are set directly, without going through the controller or any pointer input.
engine::RigidBody2D* GameFixture::Stroke(Level& level, engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject* parent =
      level.lineParent ? level.lineParent->gameObject() : level.gameObject();
  engine::RigidBody2D* body = DynamicBox("Stroke", position, size, tags::kStroke, parent);
  body->continuousCollision = true;
  level.polyGon = body->gameObject()->AddComponent<engine::LineRenderer>();
  level.body = body;
  return body;
}

engine::Vec2 GameFixture::ScreenOf(engine::Vec2 world) const {
  return camera_->WorldToScreenPoint({world, 0}).xy();
}

void GameFixture::Frame() {
  // The phases of Runtime::RunFrame, without drawing.
  engine::Clock& c = scene_.clock;
  // The first frame leaves the time as it is, so n frames on a new fixture advance it by n - 1
  // frame times.
  if (c.frameCount > 0) c.time += frameSeconds_;
  c.frameCount++;
  c.deltaTime = c.unscaledDeltaTime = frameSeconds_;
  engine::Input::SetFrameState(pointer);
  accumulator_ += frameSeconds_;
  // Runs as many fixed steps as the saved-up time holds, possibly none. With a frame of 2.5 steps,
  // the first frame runs two and keeps half a step, and the next runs three. The 1e-9 stops
  // rounding from delaying a step that is due.
  while (accumulator_ + 1e-9 >= engine::Clock::kFixedDeltaTime) {
    c.inFixedStep = true;
    // Starts run before each fixed update, so that components added in an earlier step are started
    // first; the call after the loop covers frames without a fixed step and objects the last step
    // created.
    scene_.RunStarts();
    scene_.RunFixedUpdate();
    engine::PhysicsWorld::Of(scene_).Step(engine::Clock::kFixedDeltaTime);
    c.fixedTime += engine::Clock::kFixedDeltaTime;
    c.inFixedStep = false;
    accumulator_ -= engine::Clock::kFixedDeltaTime;
  }
  scene_.RunStarts();
  scene_.RunUpdate();
  engine::Scheduler::Of(scene_).Tick(c.deltaTime);
  engine::TweenSystem::Of(scene_).Tick(c.deltaTime);
  scene_.RunLateUpdate();
  engine::AudioSystem::Of(scene_).Update(c.deltaTime);
  engine::Scheduler::Of(scene_).EndOfFrame();
  // Flushing comes after all other phases, so objects destroyed during the frame are dealt with
  // together at its end.
  scene_.FlushDestroyed();
  // Only the edges are cleared; the other pointer fields carry over until the test changes them.
  pointer.down = pointer.up = false;
}

void GameFixture::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

// Needs a frame time above zero, or the loop never ends. With frames of 0.25 s, Seconds(0.5) runs
// three frames on a new fixture, as the first adds no time, and two later on. The 1e-9 avoids an
// extra frame when the sum falls just short through rounding.
void GameFixture::Seconds(double seconds) {
  double until = time() + seconds;
  while (time() + 1e-9 < until) Frame();
}

// Counts lines equal to `line` as a whole; a line that merely contains it does not count.
int GameFixture::LogCount(const std::string& line) const {
  return static_cast<int>(std::count(logs_.begin(), logs_.end(), line));
}

}  // namespace testing_support
