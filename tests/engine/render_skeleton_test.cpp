// Skeletal animation: key sampling between keys, bones posed from their set-up pose,
// looping and clamping, tracks, the skeleton tint, and the errors for bad names and files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/animation_clip.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/skeleton_animation.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "render_test_support.h"

namespace engine {
namespace render_skeleton_test {

// A key is a time followed by its values, and a bone is named by its path below the root. Some
// entries are irregular on purpose: "nod" lists its keys out of order, "fade" gives no duration,
// "broken" mixes bad properties with a good scale, and "lost" names a bone the character does not
// have.
constexpr const char* kCharacter = R"({"animations":{
  "wave":{"duration":0.5,"tracks":{
    "body/arm_l":{"rotation":[[0,0],[0.5,30]],"position":[[0,0,0],[0.5,0.2,-0.4]]},
    "body":{"scale":[[0,1],[0.5,2,1]]}}},
  "fade":{"tracks":{"body":{"color":[[0,"#ffffff"],[1,1,1,1,0]]}}},
  "nod":{"duration":1,"tracks":{"head":{"rotation":[[1,-20],[0,0]]}}},
  "broken":{"tracks":{"body":{"rotation":[[0,"x"]],"scale":[[0,2]],"wobble":[[0,1]]}}},
  "lost":{"tracks":{"tail":{"rotation":[[0,0],[1,10]]}}}}})";

class Skeleton : public ::testing::Test {
 protected:
  // The process id and test name keep parallel runs apart. The asset directory is global state, so
  // the old one is saved here and put back in TearDown. The asset's own path holds the test name
  // too, so no two tests load the same path.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zentrovo_skeleton_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "anim");
    oldDir_ = Resources::AssetDir();
    Resources::SetAssetDir(dir_.string());
    asset_ = std::string("anim/") +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".anim.json";
    std::ofstream(dir_ / asset_) << kCharacter;
  }
  void TearDown() override {
    Resources::SetAssetDir(oldDir_);
    std::filesystem::remove_all(dir_);
  }

  // character/body/arm_l and character/head, with a disc on the body; awakened once set up.
  SkeletonAnimation* Character(const std::string& starting = "") {
    GameObject* root = scene_.CreateObject("character");
    root->SetActive(false);
    GameObject* body = scene_.CreateObject("body", root->transform());
    GameObject* arm = scene_.CreateObject("arm_l", body->transform());
    // The set-up pose is deliberately not neutral: an offset of 0.5, a turn of 10 and, below, a
    // green of 0.5. This lets the tests tell a key applied on top of the pose from one that
    // replaces it.
    arm->transform()->SetLocalPosition({0.5f, 0, 0});
    arm->transform()->SetLocalRotation(10);
    scene_.CreateObject("head", root->transform());
    bodyShape_ = body->AddComponent<ShapeRenderer>();
    bodyShape_->color = {1, 0.5f, 1, 1};
    arm_ = arm->transform();
    auto* skel = root->AddComponent<SkeletonAnimation>();
    skel->animationAsset = asset_;
    skel->startingAnimation = starting;
    // Activation comes last so that the component wakes with its asset, its starting animation and
    // the complete bone hierarchy in place.
    root->SetActive(true);
    return skel;
  }

  test::ErrorLog errors_;  // the "broken" animation reports itself at every load
  std::filesystem::path dir_;
  std::string oldDir_, asset_;
  Scene scene_;
  Transform* arm_ = nullptr;
  ShapeRenderer* bodyShape_ = nullptr;
};

TEST_F(Skeleton, KeysAreLinearBetweenAndHeldOutside) {
  AnimationSet set;
  // Parsing succeeds although "broken" has bad parts; those are reported and left out without
  // failing the set.
  ASSERT_TRUE(ParseAnimationSet(nlohmann::json::parse(kCharacter), "inline", set));
  const AnimationClip* wave = set.Find("wave");
  ASSERT_NE(wave, nullptr);
  EXPECT_FLOAT_EQ(wave->duration, 0.5f);
  EXPECT_FLOAT_EQ(set.Find("fade")->duration, 1) << "default: the last key";
  const BoneTrack* arm = wave->FindBone("body/arm_l");
  const BoneTrack* body = wave->FindBone("body");
  ASSERT_TRUE(arm && arm->rotation && arm->position && body && body->scale);
  const KeyTrack& rot = *arm->rotation;
  struct Case {
    float t, want;
  };
  // Between the keys (0, 0) and (0.5, 30) a time of 0.125 is a quarter of the way, giving 7.5.
  // Times before the first key or after the last take that key's value.
  for (Case c :
       {Case{-1, 0}, Case{0, 0}, Case{0.125f, 7.5f}, Case{0.25f, 15}, Case{0.5f, 30}, Case{3, 30}})
    EXPECT_NEAR(rot.Sample(c.t)[0], c.want, 1e-4) << "t = " << c.t;
  auto pos = arm->position->Sample(0.25f);
  EXPECT_NEAR(pos[0], 0.1f, 1e-5);
  EXPECT_NEAR(pos[1], -0.2f, 1e-5);
  auto scale = body->scale->Sample(0);
  EXPECT_FLOAT_EQ(scale[1], 1) << "one number scales both axes";
  auto fade = set.Find("fade")->bones[0].color->Sample(0.5f);
  EXPECT_NEAR(fade[3], 0.5f, 1e-5);
  EXPECT_NEAR(set.Find("nod")->bones[0].rotation->Sample(0.5f)[0], -10, 1e-4)
      << "keys are sorted by time";
}

TEST_F(Skeleton, BonesMoveFromTheirSetUpPoseAndLoopOrHold) {
  SkeletonAnimation* skel = Character("wave");
  EXPECT_EQ(skel->CurrentAnimation(), "wave");
  skel->Advance(0.25f);
  // Each kind of key combines with the set-up pose in its own way: rotation and position are
  // added, while scale multiplies. Halfway through "wave" that is 10 + 15 degrees, 0.5 + 0.1 in x
  // and a scale of 1.5.
  EXPECT_NEAR(arm_->localRotation(), 10 + 15, 1e-4);
  EXPECT_NEAR(arm_->localPosition().x, 0.5f + 0.1f, 1e-5);
  EXPECT_NEAR(arm_->localPosition().y, -0.2f, 1e-5);
  EXPECT_NEAR(arm_->parent()->localScale().x, 1.5f, 1e-5);
  skel->Advance(0.35f);  // 0.6 s: looped to 0.1
  EXPECT_NEAR(arm_->localRotation(), 10 + 6, 1e-3);
  EXPECT_FALSE(skel->IsComplete());

  skel->SetAnimation(0, "wave", false);
  // Without looping the time stops at the duration of 0.5, so the arm holds its last key: 10 + 30.
  skel->Advance(2);
  EXPECT_TRUE(skel->IsComplete());
  EXPECT_NEAR(arm_->localRotation(), 40, 1e-4);

  // An animation that does not key the arm puts it back.
  skel->SetAnimation(0, "nod", true);
  // No Advance comes before this check: SetAnimation poses the bones at once.
  EXPECT_NEAR(arm_->localRotation(), 10, 1e-4);
  EXPECT_NEAR(arm_->parent()->localScale().x, 1, 1e-5);
}

TEST_F(Skeleton, UpdateAdvancesByTheFrameTimeAndHigherTracksOverride) {
  SkeletonAnimation* skel = Character("wave");
  scene_.clock.deltaTime = 0.1f;
  scene_.RunStarts();
  scene_.RunUpdate();
  EXPECT_NEAR(skel->TrackTime(), 0.1f, 1e-6);
  EXPECT_NEAR(arm_->localRotation(), 10 + 6, 1e-3);
  skel->timeScale = 2;
  // Time scale multiplies the frame time: 0.1 + 2 * 0.1 = 0.3.
  scene_.RunUpdate();
  EXPECT_NEAR(skel->TrackTime(), 0.3f, 1e-6);

  skel->timeScale = 1;
  ASSERT_TRUE(skel->SetAnimation(1, "fade", false));
  skel->Advance(0.5f);  // track 1 at 0.5 s: half faded; track 0 (0.8 s, looped to 0.3) waves
  EXPECT_NEAR(bodyShape_->color.a, 0.5f, 1e-4);
  EXPECT_NEAR(bodyShape_->color.g, 0.5f, 1e-4) << "set-up colour times the key";
  // "fade" keys only the body's colour, so the arm still follows track 0: 0.3 of 0.5 s gives 18
  // degrees. A higher track overrides just what it keys.
  EXPECT_NEAR(arm_->localRotation(), 10 + 18, 1e-3);
  skel->ClearTrack(1);
  EXPECT_NEAR(bodyShape_->color.a, 1, 1e-5);
}

TEST_F(Skeleton, TintFadesTheWholeHierarchy) {
  SkeletonAnimation* skel = Character();
  skel->SetAlpha(0.25f);
  EXPECT_NEAR(bodyShape_->color.a, 0.25f, 1e-5);
  EXPECT_NEAR(bodyShape_->color.g, 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(skel->GetAlpha(), 0.25f);
  // The tint is applied to the set-up colour, not to the current one. Otherwise the earlier 0.25
  // would stay in the alpha and 1 could not bring it back.
  skel->SetAlpha(1);
  EXPECT_EQ(bodyShape_->color, (Color{1, 0.5f, 1, 1}));
  bodyShape_->color = {0, 0, 1, 1};  // nothing animates or tints it now: left alone
  skel->Advance(0.1f);
  EXPECT_EQ(bodyShape_->color, (Color{0, 0, 1, 1}));
}

TEST_F(Skeleton, UnknownNamesAndFilesAreErrorsThatChangeNothing) {
  test::ErrorLog& errors = errors_;
  SkeletonAnimation* skel = Character("wave");
  // Loading the file reported its bad parts, naming animation, bone and property.
  EXPECT_EQ(errors.Count("broken body rotation: malformed key list"), 1);
  EXPECT_EQ(errors.Count("broken body: unknown property \"wobble\""), 1);
  // Empties the log so that the counts below cover only what follows the load.
  errors.lines.clear();
  skel->Advance(0.25f);
  EXPECT_FALSE(skel->SetAnimation(0, "z-05-wn", true));
  EXPECT_EQ(errors.Count("\"z-05-wn\""), 1);
  EXPECT_EQ(skel->CurrentAnimation(), "wave");
  // The refused call left the track as it was, still at 0.25 s of "wave": 10 + 15.
  EXPECT_NEAR(arm_->localRotation(), 25, 1e-4);
  EXPECT_FALSE(skel->SetAnimation(-1, "wave", true));

  // A missing bone is logged but does not refuse the animation, unlike an unknown animation name
  // or a negative track, which return false.
  EXPECT_TRUE(skel->SetAnimation(0, "lost", true));
  EXPECT_EQ(errors.Count("missing bone \"tail\""), 1);

  EXPECT_TRUE(skel->SetAnimation(0, "broken", true));  // the good part of it still plays
  EXPECT_NEAR(arm_->parent()->localScale().x, 2, 1e-5);

  GameObject* other = scene_.CreateObject("prop");
  auto* none = other->AddComponent<SkeletonAnimation>();
  none->animationAsset = "anim/no_such.anim.json";
  // With no animations loaded every name is unknown, so the call fails and logs a second error
  // after the one for the file.
  EXPECT_FALSE(none->SetAnimation(0, "wave", true));
  EXPECT_EQ(errors.Count("no_such.anim"), 2);  // the file, then the name
}

}  // namespace render_skeleton_test
}  // namespace engine
