#pragma once
// Helpers of the UI tests: a scene with a screen size, layouts built from JSON, pointer
// frames of 1/60 s, and a component that counts the handlers layouts bind to.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/input/pointer.h"
#include "engine/render/screen.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_system.h"

namespace engine::test {

class UiScene {
 public:
  UiScene(int width, int height) { Screen::SetSize(width, height); }
  ~UiScene() { Screen::SetSize(1080, 1920); }

  /// Builds the objects of a layout document; fails the test on a load error.
  GameObject* Load(const std::string& json) {
    std::string error;
    auto roots =
        SceneLoader::Build(scene, nlohmann::json::parse(json), "layout.json", nullptr, &error);
    EXPECT_FALSE(roots.empty()) << error;
    return roots.empty() ? nullptr : roots[0];
  }
  /// The object of that name anywhere in the scene.
  GameObject* Get(const std::string& name) {
    GameObject* o = scene.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  UISystem& ui() { return UISystem::Of(scene); }

  /// One frame of 1/60 s: the pointer (input phase), then starts and updates.
  void Frame(const PointerState& pointer = {}) {
    scene.clock.frameCount++;
    scene.clock.deltaTime = 1.f / 60;
    scene.clock.time += 1.0 / 60;
    ui().ProcessPointer(pointer);
    scene.RunStarts();
    scene.RunUpdate();
    scene.FlushDestroyed();
  }
  void Down(Vec2 p) { Frame({true, true, false, p, 1}); }
  void Hold(Vec2 p) { Frame({false, true, false, p, 1}); }
  void Up(Vec2 p) { Frame({false, false, true, p, 0}); }
  void Click(Vec2 p) {
    Down(p);
    Up(p);
  }
  Vec2 Centre(const std::string& name) {
    auto e = ui().ElementOf(*Get(name));
    EXPECT_TRUE(e.has_value()) << name << " is not drawn";
    return e ? e->ScreenCentre() : Vec2{};
  }

  Scene scene;
};

}  // namespace engine::test
