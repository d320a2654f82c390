// The reporters and checkpoints of level scenes, through real physics events: every
// component against every event kind and tag, a falling stroke passing checkpoints, and the
// Trigger's presence flag around the level's verdict.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "level_blocks/char_move.h"
#include "level_blocks/collider.h"
#include "level_blocks/collision_obj.h"
#include "level_blocks/level_trigger.h"
#include "level_blocks/level_trigger1.h"
#include "level_blocks/level_trigger_lose.h"
#include "level_blocks/level_trigger_win.h"
#include "level_blocks/trigger.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hook_probe_level.h"

namespace blocks_events_test {

using engine::GameObject;
using testing_support::GameFixture;

enum class Event { Enter, Contact, Leave };
const char* Name(Event e) {
  return e == Event::Enter ? "enters" : e == Event::Contact ? "contact" : "leaves";
}

/// A component under test and, for checkpoints and Trigger, the flag it keeps.
struct Subject {
  const char* name;
  std::function<void(GameObject&)> add;
  std::function<bool*(GameObject&)> flag;  ///< null for reporters
};

template <class C>
Subject Reporter(const char* name) {
  return {name, [](GameObject& o) { o.AddComponent<C>(); }, nullptr};
}

template <class C, bool C::*Flag>
Subject Flagged(const char* name) {
  return {name, [](GameObject& o) { o.AddComponent<C>(); },
          [](GameObject& o) { return &(o.GetComponent<C>()->*Flag); }};
}

/// What the component did during one event: its flag's change and the hooks it called.
std::vector<std::string> Observe(Event event, const Subject& subject, const std::string& tag) {
  GameFixture fx;
  auto& level = fx.BuildLevel<HookProbeLevel>();
  GameObject* own = fx.StaticBox("subject", {0, 0}, {1, 1}, event != Event::Contact);
  subject.add(*own);
  bool* flag = subject.flag ? subject.flag(*own) : nullptr;
  bool before = flag && *flag;
  // Inside the area, or overlapping the solid's top edge.
  engine::Vec2 at = event == Event::Contact ? engine::Vec2{0, 0.7f} : engine::Vec2{0, 0};
  engine::RigidBody2D* other = fx.DynamicBox("other", at, {0.5f, 0.5f}, tag);
  other->gravityScale = 0;
  fx.Frames(3);
  if (event == Event::Leave) {
    // Only what the exit does counts: every flag is set, then the body leaves.
    level.calls.clear();
    if (flag) *flag = before = true;
    other->transform()->SetPosition({0, 10, 0});
    fx.Frames(3);
  }
  std::vector<std::string> seen = level.calls;
  if (flag && *flag != before) seen.insert(seen.begin(), *flag ? "set" : "cleared");
  return seen;
}

TEST(BlocksEvents, EveryComponentReactsOnlyToItsEventsAndTags) {
  const std::vector<Subject> subjects = {
      Flagged<LevelTrigger, &LevelTrigger::pass>("LevelTrigger"),
      Flagged<LevelTrigger1, &LevelTrigger1::pass>("LevelTrigger1"),
      Reporter<LevelTriggerWin>("LevelTriggerWin"),
      Reporter<LevelTriggerLose>("LevelTriggerLose"),
      Reporter<Collider>("Collider"),
      Reporter<CollisionObj>("CollisionObj"),
      Reporter<CharMove>("CharMove"),
      Flagged<Trigger, &Trigger::isTrigger>("Trigger"),
  };
  struct Row {
    std::string component;
    Event event;
    std::vector<std::string> tags;
    std::string effect;  ///< "set" / "cleared" for the flag, else the hook called
  };
  const std::vector<Row> table = {
      {"LevelTrigger", Event::Enter, {"zindle", "box"}, "set"},
      {"LevelTrigger1", Event::Enter, {"box"}, "set"},
      {"LevelTriggerWin", Event::Enter, {"nc"}, "LevelActionWin"},
      {"LevelTriggerLose", Event::Enter, {"nc"}, "LevelActionLose"},
      {"LevelTriggerLose", Event::Contact, {"nc"}, "LevelActionLose"},
      {"Collider", Event::Contact, {"box"}, "LevelActionCollider"},
      {"Collider", Event::Enter, {"zindle"}, "LevelActionTrigger"},
      {"CollisionObj", Event::Contact, {"nc"}, "LevelActionCollider"},
      {"CollisionObj", Event::Enter, {"nc"}, "LevelActionTrigger"},
      {"CharMove", Event::Contact, {"box", "zindle"}, "CharCollider"},
      {"Trigger", Event::Enter, {"box"}, "set"},
      {"Trigger", Event::Leave, {"box"}, "cleared"},
  };
  auto expected = [&](const std::string& component, Event event, const std::string& tag) {
    for (const Row& r : table)
      if (r.component == component && r.event == event &&
          std::find(r.tags.begin(), r.tags.end(), tag) != r.tags.end())
        return std::vector<std::string>{r.effect};
    return std::vector<std::string>{};
  };
  for (const Subject& s : subjects)
    for (Event e : {Event::Enter, Event::Contact, Event::Leave})
      for (const char* tag : {"zindle", "box", "nc", "ob", "Nc"})
        EXPECT_EQ(Observe(e, s, tag), expected(s.name, e, tag))
            << s.name << " / " << Name(e) << " / \"" << tag << "\"";
}

/// A stroke body dropped through a checkpoint area, with the tag it carries.
struct Drop {
  const char* tag;
  bool trigger1;  ///< the checkpoint is a LevelTrigger1 (else a LevelTrigger)
  bool passed;
};

TEST(BlocksEvents, FallingStrokeMarksCheckpointsItPassesAndLeaves) {
  const Drop drops[] = {
      {"zindle", false, true},  // a drawn stroke
      {"zindle", true, false},  // LevelTrigger1 ignores a drawn stroke
      {"box", true, true},      // an action level's stroke
  };
  for (const Drop& d : drops) {
    GameFixture fx;
    GameObject* area = nullptr;
    auto& level = fx.BuildLevel<HookProbeLevel>([&](HookProbeLevel& l, GameObject& root) {
      area = fx.StaticBox("checkpoint", {0, 0}, {2, 0.5f}, true, &root);
      if (d.trigger1)
        l.listLevelTrigger1.push_back(area->AddComponent<LevelTrigger1>());
      else
        l.listLevelTrigger.push_back(area->AddComponent<LevelTrigger>());
    });
    engine::RigidBody2D* stroke = fx.Stroke(level, {0, 2}, {1, 0.1f});
    stroke->gameObject()->tag = d.tag;
    fx.Seconds(1.2);
    EXPECT_LT(stroke->position().y, -1) << d.tag << ": the stroke fell through and left";
    bool passed = d.trigger1 ? area->GetComponent<LevelTrigger1>()->pass
                             : area->GetComponent<LevelTrigger>()->pass;
    EXPECT_EQ(passed, d.passed) << d.tag << (d.trigger1 ? " / LevelTrigger1" : " / LevelTrigger");
    EXPECT_EQ(d.trigger1 ? level.PassAllTrigger1() : level.PassAllTrigger(), d.passed);
  }
}

TEST(BlocksEvents, TriggerIgnoresEntriesAfterTheVerdictButAlwaysSeesExits) {
  GameFixture fx;
  auto& level = fx.BuildLevel<HookProbeLevel>();
  auto* trigger = fx.StaticBox("area", {0, 0}, {2, 2}, true)->AddComponent<Trigger>();
  auto box = [&](engine::Vec2 at) {
    engine::RigidBody2D* b = fx.DynamicBox("box", at, {0.4f, 0.4f}, "box");
    b->gravityScale = 0;
    return b;
  };
  engine::RigidBody2D* first = box({0, 0});
  fx.Frames(3);
  ASSERT_TRUE(trigger->isTrigger);
  level.isPlay = true;
  first->transform()->SetPosition({0, 10, 0});
  fx.Frames(3);
  EXPECT_FALSE(trigger->isTrigger) << "leaving clears it after the verdict too";
  box({0.5f, 0});
  fx.Frames(3);
  EXPECT_FALSE(trigger->isTrigger) << "an entry after the verdict does not count";
}

}  // namespace blocks_events_test
