// Easing curves: reference values, exact ends, the in/out mirror relations, names in scene
// data, and key-point curves.
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace engine {
namespace tween_ease_test {

// Reading a field needs a context for object references. Easing names and curve keys refer to no
// objects, so finding nothing is enough.
struct NoObjects : LoadContext {
  GameObject* FindObject(const std::string&) const override { return nullptr; }
};

// The values can be worked out by hand: InOutQuad at 0.3 is 2 * 0.3 * 0.3 = 0.18. InBack is
// negative at 0.3 and OutBack is above 1 at 0.5, so results are not limited to 0..1.
TEST(Ease, MatchesReferenceValues) {
  struct Case {
    EaseType type;
    float t, expected;
  } cases[] = {
      {EaseType::OutBack, 0.5f, 1.087698f},   {EaseType::OutBack, 0.25f, 0.817410f},
      {EaseType::InBack, 0.3f, -0.080200f},   {EaseType::InOutQuad, 0.3f, 0.18f},
      {EaseType::OutQuad, 0.5f, 0.75f},       {EaseType::Linear, 0.3f, 0.3f},
      {EaseType::OutBounce, 0.5f, 0.765625f}, {EaseType::InOutSine, 0.25f, 0.1464466f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.type, c.t), c.expected, 2e-6f) << EaseName(c.type) << " at " << c.t;
}

// Relies on the enum running from 0 without gaps and on InOutElastic being last. A curve declared
// after it would be left out of the loops below.
constexpr int kEaseCount = static_cast<int>(EaseType::InOutElastic) + 1;

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHasAName) {
  for (int i = 0; i < kEaseCount; ++i) {
    auto type = static_cast<EaseType>(i);
    EXPECT_EQ(Evaluate(type, 0), 0.f) << EaseName(type);
    EXPECT_EQ(Evaluate(type, 1), 1.f) << EaseName(type);
    EXPECT_EQ(Evaluate(type, 1.5f), 1.f) << "clamped: " << EaseName(type);
    EXPECT_EQ(EaseFromName(EaseName(type)), type) << EaseName(type);
    // Continuous near both ends: no jump at the clamped edges.
    EXPECT_NEAR(Evaluate(type, 1e-4f), 0, 2e-2f) << EaseName(type);
    // The tolerance is wide compared with the 1e-4 step because some curves are steep at an end.
    EXPECT_NEAR(Evaluate(type, 1 - 1e-4f), 1, 2e-2f) << EaseName(type);
  }
  EXPECT_FALSE(EaseFromName("outQuad").has_value()) << "names are exact";
}

TEST(Ease, OutMirrorsInAndInOutJoinsBothHalves) {
  // Families are declared In, Out, InOut in a row after Linear. Back and Elastic use a
  // wider curve for their in-out form, by convention.
  for (int in = static_cast<int>(EaseType::InQuad); in < kEaseCount; in += 3) {
    // The casts depend on the declaration order: in + 1 and in + 2 must belong to the same family
    // as in.
    auto In = static_cast<EaseType>(in), Out = static_cast<EaseType>(in + 1),
         InOut = static_cast<EaseType>(in + 2);
    for (float t = 0.05f; t < 1; t += 0.1f) {
      EXPECT_NEAR(Evaluate(Out, t), 1 - Evaluate(In, 1 - t), 1e-5f) << EaseName(Out) << " " << t;
      // The skip comes after the mirror check, so the Out forms of Back and Elastic are still
      // tested.
      if (In == EaseType::InBack || In == EaseType::InElastic) continue;
      // Each half is the In curve at double speed and half height. For Quad at 0.3 that is 0.6 *
      // 0.6 / 2 = 0.18, and at 0.7 it is 1 - 0.18 = 0.82.
      float half = t < 0.5f ? Evaluate(In, 2 * t) / 2 : 1 - Evaluate(In, 2 - 2 * t) / 2;
      EXPECT_NEAR(Evaluate(InOut, t), half, 1e-5f) << EaseName(InOut) << " " << t;
    }
  }
}

TEST(Ease, BackOvershootsByAboutTenPercent) {
  float peak = 0;
  // The peak lies inside the range, near t = 0.58, so the curve is sampled in fine steps.
  for (float t = 0; t <= 1; t += 0.001f) peak = std::max(peak, Evaluate(EaseType::OutBack, t));
  EXPECT_NEAR(peak, 1.1f, 0.002f);
}

TEST(Ease, NamesInSceneDataAreCheckedAtLoad) {
  NoObjects ctx;
  EaseType e = EaseType::Linear;
  std::string err;
  EXPECT_TRUE(FieldCodec<EaseType>::Read("InBack", e, ctx, &err));
  EXPECT_EQ(e, EaseType::InBack);
  EXPECT_FALSE(FieldCodec<EaseType>::Read("InBak", e, ctx, &err));
  EXPECT_EQ(err, "unknown ease \"InBak\"");
  // A number is refused even though the enum has integer values; only names are accepted.
  EXPECT_FALSE(FieldCodec<EaseType>::Read(3, e, ctx, &err));
  EXPECT_EQ(FieldCodec<EaseType>::Write(EaseType::OutQuad), "OutQuad");
}

TEST(EaseCurve, InterpolatesLinearlyBetweenKeysAndHoldsOutside) {
  Ease curve(EaseCurve({{0, 0}, {0.5f, 1.2f}, {1, 1}}));
  // 0.25 is halfway to the key at 0.5, giving half of 1.2. At 0.75 the result is midway between
  // 1.2 and 1.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.6f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 1.1f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 1);
  EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0) << "times are clamped to 0..1";
  // With a single key there is nothing to interpolate, so its value holds for later times.
  EXPECT_FLOAT_EQ(EaseCurve({{0.2f, 0.5f}}).Evaluate(0.9f), 0.5f);
}

TEST(EaseCurve, SceneDataNeedsSortedNumericKeys) {
  NoObjects ctx;
  EaseCurve c;
  std::string err;
  ASSERT_TRUE(
      FieldCodec<EaseCurve>::Read(nlohmann::json::parse("[[0,0],[0.7,1.1],[1,1]]"), c, ctx, &err));
  EXPECT_FLOAT_EQ(c.Evaluate(0.35f), 0.55f);
  EXPECT_EQ(FieldCodec<EaseCurve>::Write(c).size(), 3u);
  // In order: no keys, a key without a value, times that go backwards, an object in place of the
  // list, and a value that is not a number.
  const char* bad[] = {"[]", "[[0,0],[0.5]]", "[[0.5,0],[0.2,1]]", "{\"t\":1}", "[[0,\"a\"]]"};
  for (const char* text : bad) {
    EXPECT_FALSE(FieldCodec<EaseCurve>::Read(nlohmann::json::parse(text), c, ctx, &err)) << text;
    EXPECT_FALSE(err.empty()) << text;
  }
}

}  // namespace tween_ease_test
}  // namespace engine
