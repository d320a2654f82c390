// Preset animations: authored in scene data, replayed by id from their recorded start.
#include "engine/tween/tween_animation.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/tween_test_support.h"

namespace engine {
namespace tween_animation_test {

// The preset is built with autoPlay off, so it moves only when a test asks for it by id. The
// returned component lets a test set more fields, such as relative or delay, before the first
// Step.
TweenAnimation* AddPreset(GameObject* o, const std::string& id, TweenAnimation::Kind kind, Vec3 end,
                          float duration) {
  auto* a = o->AddComponent<TweenAnimation>();
  a->id = id;
  a->kind = kind;
  a->endValue = end;
  a->duration = duration;
  a->autoPlay = false;
  return a;
}

// Both presets animate the same scale, and 0.25 s is 15 frames, so each Step(15) runs one preset
// exactly to its end.
TEST(TweenAnimation, RestartByIdPlaysFromTheRecordedStart) {
  // A settings button: "Out" shows it, "In" hides it.
  TweenFrames f;
  GameObject* button = f.scene.CreateObject("button");
  button->transform()->SetLocalScale({0, 0, 0});
  AddPreset(button, "Out", TweenAnimation::Kind::Scale, {1, 1, 1}, 0.25f);
  AddPreset(button, "In", TweenAnimation::Kind::Scale, {0, 0, 0}, 0.25f);
  f.Step();
  EXPECT_EQ(button->transform()->localScale(), (Vec3{0, 0, 0})) << "not played by itself";

  EXPECT_EQ(TweenAnimation::Restart(button, "Out"), 1);
  f.Step(15);
  EXPECT_EQ(button->transform()->localScale(), (Vec3{1, 1, 1}));
  TweenAnimation::Restart(button, "In");
  f.Step(15);
  EXPECT_EQ(button->transform()->localScale(), (Vec3{0, 0, 0}));

  TweenAnimation::Restart(button, "Out");
  // 8 of 15 frames leaves "Out" partly done, so the Restart below has a run to interrupt.
  f.Step(8);
  EXPECT_GT(button->transform()->localScale().x, 0.5f);
  // The scale is checked with no Step in between, so Restart itself has to write the recorded
  // start. A start taken anew here would be the half-grown scale.
  TweenAnimation::Restart(button, "Out");
  EXPECT_EQ(button->transform()->localScale(), (Vec3{0, 0, 0})) << "back to the start at once";
  f.Step(15);
  EXPECT_EQ(button->transform()->localScale(), (Vec3{1, 1, 1}));
  // The result counts the presets that matched, so an id the object lacks gives 0.
  EXPECT_EQ(TweenAnimation::Restart(button, "Display"), 0);
}

// The delay is 15 frames and the motion 30, so a full play takes 45.
TEST(TweenAnimation, PlayLeavesARunningPresetAloneAndRewindPutsTheStartBack) {
  TweenFrames f;
  GameObject* o = f.scene.CreateObject("o");
  TweenAnimation* a = AddPreset(o, "Display", TweenAnimation::Kind::LocalMove, {0, 1, 0}, 0.5f);
  a->relative = true;
  a->delay = 0.25f;
  f.Step();
  TweenAnimation::Play(o, "Display");
  f.Step(10);
  // The start is recorded when the delay ends, so this position counts: {2, 0, 0} plus the
  // relative {0, 1, 0} ends at {2, 1, 0}.
  o->transform()->SetLocalPosition({2, 0, 0});  // moved during the delay
  f.Step(20);
  // 30 of the 45 frames have passed. Had this call begun the preset again, the 30 frames that
  // follow would stop halfway through the motion.
  TweenAnimation::Play(o, "Display");
  EXPECT_TRUE(a->IsPlaying());
  f.Step(30);
  EXPECT_EQ(o->transform()->localPosition(), (Vec3{2, 1, 0})) << "offset from the start";
  TweenAnimation::Rewind(o, "Display");
  EXPECT_EQ(o->transform()->localPosition(), (Vec3{2, 0, 0}));
  a->Play();
  // After a rewind the delay runs again too, hence 45 frames and not 30.
  f.Step(45);
  EXPECT_EQ(o->transform()->localPosition(), (Vec3{2, 1, 0}));
}

// Gathers logged errors and the error text of a failed load in one list, so tests can check either
// kind through errors_.
class TweenAnimationData : public ::testing::Test {
 protected:
  void SetUp() override {
    logId_ = log::AddListener([this](log::Level l, std::string_view m) {
      if (l == log::Level::Error) errors_.emplace_back(m);
    });
    log::SetStderrEnabled(false);
  }
  void TearDown() override {
    // The listener holds this fixture's address, so it must go before the fixture does.
    log::RemoveListener(logId_);
    log::SetStderrEnabled(true);
  }
  // Puts the preset after a TweenTint on one "panel" object, which gives a Fade its target. On
  // failure the load error is added to errors_ and the roots come back for the caller to check.
  std::vector<GameObject*> Build(const std::string& presetJson) {
    auto doc = nlohmann::json::parse(R"({"objects": [{"id": "panel", "components": [
        {"type": "TweenTint"}, )" + presetJson +
                                     "]}]}");
    std::string error;
    auto roots = SceneLoader::Build(f_.scene, doc, "Layout", nullptr, &error);
    if (!error.empty()) errors_.push_back(error);
    return roots;
  }
  TweenFrames f_;
  std::vector<std::string> errors_;
  int logId_ = 0;
};

TEST_F(TweenAnimationData, AutoPlayedFadeTargetsTheFirstColouredComponent) {
  auto roots = Build(R"({"type": "TweenAnimation", "id": "Display", "kind": "Fade",
      "endFloat": 0.25, "duration": 0.5, "delay": 0.25, "ease": "InQuad", "loops": 3,
      "loopType": "Yoyo"})");
  ASSERT_EQ(roots.size(), 1u);
  auto* tint = roots[0]->GetComponent<TweenTint>();
  f_.Step(15);
  EXPECT_EQ(tint->color.a, 1) << "waits for its delay";
  // The end of the first run falls on frame 46: one frame to start, 15 of delay and 30 of motion.
  f_.Step(31);
  EXPECT_NEAR(tint->color.a, 0.25f, 1e-4f) << "end of the first run";
  // 60 frames cover the second run, back to 1, and the third, out to 0.25 again.
  f_.Step(60);
  EXPECT_EQ(tint->color.a, 0.25f) << "the third run ends on the end value";
  EXPECT_TRUE(errors_.empty());
}

TEST_F(TweenAnimationData, UnknownNamesFailTheLoad) {
  struct Case {
    const char* preset;
    const char* reason;
  } cases[] = {
      {R"({"type": "TweenAnimation", "ease": "OutQuadratic"})", "unknown ease \"OutQuadratic\""},
      {R"({"type": "TweenAnimation", "kind": "Spin"})", "expected one of Move, LocalMove"},
      {R"({"type": "TweenAnimation", "loopType": 1})", "expected one of Restart, Yoyo"},
  };
  for (const Case& c : cases) {
    // The list grows over the whole test, and errors_[0] must belong to the current case.
    errors_.clear();
    EXPECT_TRUE(Build(c.preset).empty()) << c.preset;
    ASSERT_FALSE(errors_.empty()) << c.preset;
    EXPECT_NE(errors_[0].find(c.reason), std::string::npos) << errors_[0];
  }
}

// The button has no Colored component, so the fade has nothing to write to. One Step is enough to
// report it, once, and the preset does not play.
TEST_F(TweenAnimationData, PresetWithoutColouredComponentReportsIt) {
  GameObject* o = f_.scene.CreateObject("button");
  auto* a = o->AddComponent<TweenAnimation>();
  a->id = "In";
  a->kind = TweenAnimation::Kind::Fade;
  f_.Step();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "TweenAnimation \"In\" on button: no coloured component to animate");
  EXPECT_FALSE(a->IsPlaying());
}

}  // namespace tween_animation_test
}  // namespace engine
