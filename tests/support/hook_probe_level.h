#pragma once
// A level for tests that records each call of its hooks by name and does nothing else, so a
// test sees exactly which hooks a building block or a script reached, and how often.
#include <string>
#include <vector>

#include "core/level.h"
#include "engine/scene/type_registry.h"

class HookProbeLevel : public Level {
  ZEN_COMPONENT(HookProbeLevel)
 public:
  std::vector<std::string> calls;

  void LevelAction() override { calls.push_back("LevelAction"); }
  void LevelActionUp() override { calls.push_back("LevelActionUp"); }
  void LevelActionTrigger() override { calls.push_back("LevelActionTrigger"); }
  void LevelActionCollider() override { calls.push_back("LevelActionCollider"); }
  void CharCollider() override { calls.push_back("CharCollider"); }
  void LevelActionLose() override { calls.push_back("LevelActionLose"); }
  void LevelActionWin() override { calls.push_back("LevelActionWin"); }
};
