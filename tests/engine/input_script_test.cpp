// Scripted input: line validation, timing in frames, strokes one move per frame, and the
// pointer device that never presses and releases in the same frame.
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

namespace engine {
namespace input_script_test {

TEST(InputScript, RejectsBadLinesWithFileAndLineNumber) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"{\"t\":1,\"pointer\":\"down\",\"x\":1,\"y\":2}\nnot json",
       "s.jsonl line 2: not valid JSON"},
      {"{\"pointer\":\"down\",\"x\":1,\"y\":2}", "line 1: \"t\" must be a time >= 0"},
      {"{\"t\":0,\"pointer\":\"press\",\"x\":1,\"y\":2}", "\"pointer\" must be"},
      {"{\"t\":0,\"pointer\":\"down\",\"x\":1}", "needs x and y, or wx and wy"},
      {"{\"t\":0,\"stroke\":[]}", "at least one point"},
      {"{\"t\":0,\"stroke\":[[1,2]],\"duration\":-1}", "\"duration\""},
      {"{\"t\":0,\"jump\":true}", "unknown key \"jump\""},
      {"{\"t\":0,\"tap\":\"A\",\"quit\":true}", "one action"},
      {"{\"t\":0,\"reachability\":\"wifi\"}", "\"reachability\" must be"},
      // Values that would overflow a frame count, a float or the stack further on.
      {"{\"t\":0,\"stroke\":[[1,2]],\"duration\":3.6e7}", "\"duration\" must be a number from 0"},
      {"{\"t\":0,\"pointer\":\"down\",\"x\":1e39,\"y\":2}", "\"x\" must lie within"},
      {"{\"t\":0,\"pointer\":\"down\",\"wx\":0,\"wy\":-1e7}", "\"wy\" must lie within"},
      {"{\"t\":0,\"stroke\":[[0,0],[1e30,0]]}", "stroke points must lie within"},
      // Found by the fuzzer: a world point beside a screen x and a y that is not a number.
      {"{\"t\":0,\"pointer\":\"down\",\"x\":540,\"y\":\"move\",\"wx\":0.5,\"wy\":-1}",
       "\"y\" must be a number"},
      {"{\"t\":0,\"fingers\":4294967297}", "\"fingers\" must be a count"},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string err;
    EXPECT_FALSE(s.Parse(c.text, "s.jsonl", &err)) << c.text;
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.text << ": " << err;
  }
  {
    // A push object nested 100 000 deep is refused while parsing, before anything copies it.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
    deep += "1" + std::string(100000, '}');
    InputScript s;
    std::string err;
    EXPECT_FALSE(s.Parse("{\"t\":0,\"push\":" + deep + "}", "s.jsonl", &err));
    EXPECT_NE(err.find("s.jsonl line 1: nested deeper than 64 levels"), std::string::npos) << err;
  }
  InputScript ok;
  std::string err;
  EXPECT_TRUE(
      ok.Parse("{\"t\":0,\"tap\":\"GamePlay/Hint\"}\n\n{\"t\":1,\"ad\":\"close\"}\n"
               "{\"t\":1,\"push\":{\"title\":\"x\"}}\n{\"t\":2,\"fingers\":2}",
               "s", &err))
      << err;
}

struct ScriptRun {
  InputScript script;
  PointerDevice pointer;
  std::vector<PointerState> frames;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      double t = frames.size() / 60.0;
      script.Apply(t, 1.f / 60, pointer);
      frames.push_back(pointer.NextFrame());
    }
  }
};

TEST(InputScript, StrokePressesMovesOncePerFrameAndReleases) {
  ScriptRun r;
  r.script.SetWorldToScreen([](Vec2 w) { return Vec2{w.x * 100, -w.y * 100}; });
  std::string err;
  ASSERT_TRUE(
      r.script.Parse("{\"t\":0.5,\"stroke\":[[0,0],[1,0],[1,1]],\"duration\":0.1}", "s", &err));
  r.Frames(40);
  // t = 0.5 is frame index 30; 0.1 s is 6 moves, then the release.
  EXPECT_FALSE(r.frames[29].held);
  EXPECT_TRUE(r.frames[30].down);
  EXPECT_EQ(r.frames[30].position, (Vec2{0, 0}));
  for (int i = 31; i <= 36; ++i) EXPECT_TRUE(r.frames[i].held && !r.frames[i].down) << i;
  EXPECT_EQ(r.frames[33].position, (Vec2{100, 0})) << "halfway along the length";
  EXPECT_EQ(r.frames[36].position, (Vec2{100, -100}));
  EXPECT_TRUE(r.frames[37].up);
  EXPECT_FALSE(r.frames[38].held);
  EXPECT_TRUE(r.script.finished());
}

TEST(InputScript, APointerLineUsesItsWholePair) {
  // Found by the fuzzer: a lone x beside a world point once made the line read a missing y.
  ScriptRun r;
  r.script.SetWorldToScreen([](Vec2 w) { return Vec2{w.x * 100, -w.y * 100}; });
  std::string err;
  ASSERT_TRUE(
      r.script.Parse("{\"t\":0,\"pointer\":\"down\",\"x\":540,\"wx\":0.5,\"wy\":-1}\n"
                     "{\"t\":0.1,\"pointer\":\"up\",\"x\":7,\"y\":9,\"wy\":3}",
                     "s", &err))
      << err;
  r.Frames(10);
  EXPECT_TRUE(r.frames[0].down);
  EXPECT_EQ(r.frames[0].position, (Vec2{50, 100}));
  EXPECT_TRUE(r.frames[6].up);
  EXPECT_EQ(r.frames[6].position, (Vec2{7, 9}));
}

TEST(InputScript, HandlersAndNamedStrokes) {
  ScriptRun r;
  std::vector<std::string> taps;
  r.script.SetHandler("tap", [&](const nlohmann::json& l) { taps.push_back(l["tap"]); });
  r.script.SetNamedStroke([](const std::string& name) {
    return name == "hint" ? std::vector<Vec2>{{1, 1}, {2, 2}} : std::vector<Vec2>{};
  });
  std::string err;
  ASSERT_TRUE(r.script.Parse(
      "{\"t\":0,\"tap\":\"A/B\"}\n{\"t\":0,\"stroke\":\"hint\",\"duration\":0}", "s", &err));
  r.Frames(4);
  EXPECT_EQ(taps, std::vector<std::string>{"A/B"});
  EXPECT_TRUE(r.frames[0].down);
  EXPECT_EQ(r.frames[0].position, (Vec2{1, 1}));
  EXPECT_EQ(r.frames[1].position, (Vec2{2, 2}));
  EXPECT_TRUE(r.frames[2].up);
}

TEST(PointerDevice, PressAndReleaseInOneFrameSpanTwoFrames) {
  PointerDevice d;
  d.Push(PointerDevice::Kind::Press, {5, 5});
  d.Push(PointerDevice::Kind::Release, {6, 6});
  PointerState a = d.NextFrame();
  PointerState b = d.NextFrame();
  PointerState c = d.NextFrame();
  EXPECT_TRUE(a.down && a.held && !a.up);
  EXPECT_TRUE(b.up && !b.held);
  EXPECT_EQ(b.position, (Vec2{6, 6}));
  EXPECT_FALSE(c.down || c.up || c.held);
}

}  // namespace input_script_test
}  // namespace engine
