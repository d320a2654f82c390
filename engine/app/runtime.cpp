/*
 * Runs a game session frame by frame, in a window or headless. Init creates the renderer and ties
 * script lines to handlers, and Run repeats RunFrame until a quit, a failed script or a limit. In
 * each frame, window events and script lines feed the same PointerDevice, whose state is published
 * before physics and the scene callbacks run, so those read one pointer whatever its source.
 * Headless frames have a fixed length, while window frames follow the real clock within bounds.
 */
#include "engine/app/runtime.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/net/reachability.h"
#include "engine/net/web_requests.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/url_opener.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween_system.h"

namespace engine {
namespace {
Runtime* gCurrent = nullptr;
constexpr float kHeadlessFrame = 1.f / 60.f;
constexpr float kMaxFrame = 0.1f;
constexpr int kMaxStepsPerFrame = 8;
}  // namespace

Runtime* Runtime::Current() { return gCurrent; }

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)), scene_(std::make_unique<Scene>()), previous_(gCurrent) {
  // Runtimes can nest: the newest is current and remembers the one before it. previous_ is a plain
  // pointer, so they have to end in reverse order.
  gCurrent = this;
}

Runtime::~Runtime() {
  // The scene goes first, so its objects are torn down while the renderer, the audio device and
  // Current() are still there.
  scene_.reset();
  renderer_.reset();
  if (audioOpen_) AudioDevice::Close();
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (gCurrent == this) gCurrent = previous_;
}

bool Runtime::Init(std::string* error) {
  if (options_.headless) {
    renderer_ = Renderer::CreateHeadless(options_.width, options_.height);
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      if (error)
        *error = std::string("no display for a window (") + SDL_GetError() + "); use --headless";
      return false;
    }
    // Set before the checks below, so the destructor shuts SDL down even when Init fails from here
    // on.
    sdlVideo_ = true;
    // Without a display SDL falls back to a driver that draws nowhere; a window run would
    // then go on invisibly. A driver named in SDL_VIDEODRIVER is the user's own choice.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!chosen || !*chosen) &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
      if (error)
        *error = std::string("no display for a window (SDL's video driver \"") + driver +
                 "\" cannot show one); use --headless";
      return false;
    }
    renderer_ = Renderer::CreateWindowed(options_.width, options_.height, options_.title, error);
    // No sound device is not an error: the game plays silently with the same state.
    std::string why;
    audioOpen_ = AudioDevice::Open({}, &why);
    if (!audioOpen_) log::Info("no audio device (" + why + "); playing silently");
  }
  platform::SetMode(options_.headless ? platform::Mode::Headless : platform::Mode::Desktop);
  if (!renderer_) {
    // Keeps a more exact reason if creating the window already wrote one.
    if (error && error->empty()) *error = "cannot create the renderer";
    return false;
  }
  if (!options_.traceFile.empty() && !trace::Open(options_.traceFile, error)) return false;
  if (!options_.inputFile.empty() && !script_.Load(options_.inputFile, error)) return false;
  script_.SetHandler("reachability", ApplyReachabilityLine);
  script_.SetHandler("quit", [this](const nlohmann::json&) { quit_ = true; });
  script_.SetHandler("key", [this](const nlohmann::json& l) {
    if (l["key"].is_string()) PressKey(l["key"].get<std::string>());
  });
  script_.SetHandler("wheel", [this](const nlohmann::json& l) {
    if (l["wheel"].is_number()) Wheel(l["wheel"].get<float>());
  });
  script_.SetHandler("snapshot", [this](const nlohmann::json& l) {
    WriteSnapshot(l["snapshot"].get<std::string>());
  });
  script_.SetHandler("screenshot", [this](const nlohmann::json& l) {
    RequestScreenshot(l["screenshot"].get<std::string>());
  });
  // Taken last, so the time spent loading does not count towards the first window frame.
  lastTicks_ = SDL_GetTicks64();
  return true;
}

// Until Init has made the renderer, the requested size is the answer.
int Runtime::screenWidth() const { return renderer_ ? renderer_->width() : options_.width; }
int Runtime::screenHeight() const { return renderer_ ? renderer_->height() : options_.height; }

void Runtime::RequestScreenshot(const std::string& path) { screenshots_.push_back(path); }

void Runtime::WriteSnapshot(const std::string& label) {
  trace::Record r;
  r["snapshot"] = label;
  if (snapshotFields) snapshotFields(r);
  trace::Write(std::move(r));
}

void Runtime::PollEvents() {
  if (!sdlVideo_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: {
        if (e.type == SDL_MOUSEMOTION ? e.motion.which == SDL_TOUCH_MOUSEID
                                      : e.button.which == SDL_TOUCH_MOUSEID)
          break;  // touches arrive as finger events
        if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
        int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
        int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
        Vec2 p = renderer_->WindowToFrame({static_cast<float>(x), static_cast<float>(y)});
        auto kind = e.type == SDL_MOUSEBUTTONDOWN ? PointerDevice::Kind::Press
                    : e.type == SDL_MOUSEBUTTONUP ? PointerDevice::Kind::Release
                                                  : PointerDevice::Kind::Move;
        // Hovering with no button down is not pointer input.
        if (kind == PointerDevice::Kind::Move && !pointer_.held()) break;
        pointer_.SetTouchCount(1);
        pointer_.Push(kind, p);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        int fingers = SDL_GetNumTouchFingers(e.tfinger.touchId);
        pointer_.SetTouchCount(std::max(1, fingers));
        // Only the first finger drives the pointer.
        SDL_Finger* first = SDL_GetTouchFinger(e.tfinger.touchId, 0);
        // A lift skips this test, because the finger may already have left SDL's list and index 0
        // would then be another finger or null.
        if (e.type != SDL_FINGERUP && first && first->id != e.tfinger.fingerId) break;
        int ww = 1, wh = 1;
        SDL_GetWindowSize(renderer_->window(), &ww, &wh);
        // SDL gives finger positions as fractions of the window: x 0.5 in a window 800 wide is
        // 400.
        Vec2 p = renderer_->WindowToFrame({e.tfinger.x * ww, e.tfinger.y * wh});
        auto kind = e.type == SDL_FINGERDOWN ? PointerDevice::Kind::Press
                    : e.type == SDL_FINGERUP ? PointerDevice::Kind::Release
                                             : PointerDevice::Kind::Move;
        // With two fingers down, lifting one leaves a count of 1 and the stroke goes on; the
        // pointer is released only when no finger remains.
        if (kind == PointerDevice::Kind::Release && fingers > 0) break;
        pointer_.Push(kind, p);
        break;
      }
      case SDL_KEYDOWN:
        // A key held down acts once.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) {
          renderer_->ToggleFullscreen();
        } else if (const char* name = KeyName(e.key.keysym.sym)) {
          PressKey(name);
        }
        break;
      case SDL_WINDOWEVENT:
        // Uncovered, resized or shown again: what the window shows may be gone.
        renderer_->Invalidate();
        break;
      case SDL_MOUSEWHEEL:
        // Positive y is a turn away from the user: the content moves down, as on a touch pad.
        if (e.wheel.y != 0)
          Wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        break;
      default:
        break;
    }
  }
}

const char* Runtime::KeyName(int keycode) {
  switch (keycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "Escape";
    case SDLK_PAGEUP:
      return "PageUp";
    case SDLK_PAGEDOWN:
      return "PageDown";
    default:
      return nullptr;
  }
}

void Runtime::PressKey(const std::string& name) {
  if (onKey) onKey(name);
}

void Runtime::Wheel(float notches) {
  if (onWheel) onWheel(notches);
}

void Runtime::FixedSteps(float dt) {
  Clock& c = scene_->clock;
  accumulator_ += dt;
  int steps = 0;
  // At 50 steps a second against 60 frames, the first frame adds 0.0167 s and runs no step, then
  // the next five run one each. The sixth lands right on the step length, where the small
  // tolerance keeps rounding from delaying the step by a frame.
  while (accumulator_ + 1e-9 >= Clock::kFixedDeltaTime && steps < kMaxStepsPerFrame) {
    c.inFixedStep = true;
    scene_->RunStarts();
    scene_->RunFixedUpdate();
    PhysicsWorld::Of(*scene_).Step(Clock::kFixedDeltaTime);
    c.fixedTime += Clock::kFixedDeltaTime;
    c.inFixedStep = false;
    accumulator_ -= Clock::kFixedDeltaTime;
    ++steps;
  }
  // A frame adds at most 0.1 s, or 5 steps, at normal time scale, so the cap matters when time is
  // sped up: at scale 2 a 0.1 s frame asks for 10 steps, gets 8 and loses the rest.
  if (steps == kMaxStepsPerFrame) accumulator_ = 0;  // drop a backlog instead of spiralling
}

void Runtime::RenderNow() {
  if (renderer_) RenderSystem::Of(*scene_).Render(*renderer_);
}

void Runtime::RunFrame() {
  Clock& c = scene_->clock;
  float dt = kHeadlessFrame;
  if (!options_.headless) {
    unsigned long long now = SDL_GetTicks64();
    // After a stall of 3 seconds the game moves on by only 0.1 s.
    dt = std::min(kMaxFrame, std::max(0.001f, (now - lastTicks_) / 1000.f));
    lastTicks_ = now;
  }
  // The first frame runs at time 0, though its deltaTime is already a full frame.
  if (c.frameCount > 0) c.time += dt * c.timeScale;
  c.frameCount++;
  c.unscaledDeltaTime = dt;
  c.deltaTime = dt * c.timeScale;
  trace::SetClock(c.frameCount, c.time);

  // Input, and the answers of web requests.
  PollEvents();
  WebRequests::Pump();
  // Must come before NextFrame, so that a scripted press counts in this frame. A line injected
  // later in the frame, as StrokeReplay does from Update, waits for the next frame's call.
  script_.Apply(c.time, dt, pointer_);
  PointerState ps = pointer_.NextFrame();
  Input::SetFrameState(ps);
  if (onPointer) onPointer(ps);

  // Physics steps, then the frame's callbacks, delays and routines, tweens, late callbacks.
  FixedSteps(c.deltaTime);
  // Needed again here, since a frame may run no physics step at all.
  scene_->RunStarts();
  scene_->RunUpdate();
  Scheduler::Of(*scene_).Tick(c.deltaTime);
  TweenSystem::Of(*scene_).Tick(c.deltaTime);
  scene_->RunLateUpdate();
  AudioSystem::Of(*scene_).Update(c.deltaTime);

  // Drawing: every frame in a window, on request headless.
  bool draw = !options_.headless || options_.renderEveryFrame || !screenshots_.empty();
  if (draw) {
    renderer_->BeginFrame();
    RenderNow();
    for (auto& path : screenshots_) {
      // Cleared for each path, so after several screenshots the error tells about the last one.
      screenshotError_.clear();
      if (!renderer_->SavePng(path, &screenshotError_)) {
        if (screenshotError_.empty()) screenshotError_ = "cannot write " + path;
        log::Error("screenshot: " + screenshotError_);
      }
    }
    // A failed screenshot is logged and dropped, not tried again.
    screenshots_.clear();
    renderer_->Present();  // also headless: it ages the texture caches
  }
  Scheduler::Of(*scene_).EndOfFrame();
  scene_->FlushDestroyed();

  if (!options_.headless && c.targetFrameRate > 0) {
    // lastTicks_ still holds this frame's start. At 60 frames a second the budget is 16 whole
    // milliseconds, so a frame that took 5 sleeps for 11.
    unsigned long long spent = SDL_GetTicks64() - lastTicks_;
    unsigned long long budget = 1000ull / c.targetFrameRate;
    if (spent < budget) SDL_Delay(static_cast<Uint32>(budget - spent));
  }
}

void Runtime::Run() {
  while (!quit_ && !script_.failed()) {
    if (options_.frames >= 0 && scene_->clock.frameCount >= options_.frames) break;
    // Stops before a frame that would pass the limit. The first frame is exempt, so a limit of 0
    // seconds still runs one frame, while a limit of 0 frames runs none.
    if (options_.seconds >= 0 && scene_->clock.frameCount > 0 &&
        scene_->clock.time + kHeadlessFrame > options_.seconds + 1e-9)
      break;
    RunFrame();
  }
}

}  // namespace engine
