// Scene files name the level classes and their fields: every script of levels 1 to 20 is
// a registered Level with the field names that scene files use, and a scene can set them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "levels/level_5.h"
#include "tests/support/game_fixture.h"

namespace levels_registry_test {

// Own fields are compared with vector equality, so count and order must match the table as well as
// the names. Fields inherited from Level do not belong here: Level_5 lists three names although a
// scene can also set distLimit on it.
TEST(LevelsRegistry, EveryScriptIsALevelWithItsOwnFields) {
  struct Entry {
    const char* name;
    std::vector<std::string> fields;
  };
  const Entry entries[] = {
      {"Level_1", {}},
      {"Level_2", {"isCollider"}},
      {"Level_3", {}},
      {"Level_4", {"nc", "isRun"}},
      {"Level_5", {"rigNc", "skel", "Pos"}},
      {"Level_6", {}},
      {"Level_7", {"nc", "isRun"}},
      {"Level_8", {"isRun"}},
      {"Level_9", {"nc", "isRun"}},
      {"Level_10", {"coll", "pos", "obj", "obj1", "nc", "nc1"}},
      {"Level_11", {"nc", "isRun"}},
      {"Level_12", {"rig", "obj"}},
      {"Level_13", {}},
      {"Level_14", {"rig1", "rig2"}},
      {"Level_15", {"rigNc", "skel", "Pos", "nc"}},
      {"Level_16", {"obj", "obj1", "isRun"}},
      {"Level_17", {}},
      {"Level_18", {"Pos"}},
      {"Level_19", {"rigNc", "skel", "obj", "obj1", "obj2"}},
      {"Level_20", {"nc", "rig", "isRun"}},
      {"HoanDoi", {"item1", "item2", "ParentItem", "ParentItem1", "v1", "v2", "v11", "v21"}},
  };
  const engine::ComponentType& level = Level::StaticType();
  for (const Entry& e : entries) {
    const engine::ComponentType* type = engine::TypeRegistry::Get().Find(e.name);
    // Fatal on purpose, because the checks below dereference the type. A missing name ends the
    // whole test, so later entries go unchecked.
    ASSERT_NE(type, nullptr) << e.name;
    EXPECT_TRUE(type->IsA(level)) << e.name;
    EXPECT_TRUE(type->create) << e.name;
    std::vector<std::string> own;
    for (auto& f : type->ownFields) own.push_back(f.name);
    EXPECT_EQ(own, e.fields) << e.name;
  }
  // Lv5Trigger stays out of the table because only its registration is checked here, not that it
  // is a Level or which fields it has.
  EXPECT_NE(engine::TypeRegistry::Get().Find("Lv5Trigger"), nullptr);
}

TEST(LevelsRegistry, ASceneSetsAScriptsReferencesAndBaseFields) {
  testing_support::GameFixture fx;
  // The root's references name children that appear later in the document, so the loader has to
  // resolve "#id" after the objects and their components exist. "#hero" is used twice and must
  // yield a different component for each field, chosen by the field's type.
  auto doc = nlohmann::json::parse(R"({"objects": [
    {"id": "root", "components": [{"type": "Level_5", "distLimit": 12, "isAction": true,
        "rigNc": "#hero", "skel": "#hero", "Pos": "#focus"}],
     "children": [
       {"id": "hero", "components": [{"type": "RigidBody2D", "bodyType": 1},
                                     {"type": "SkeletonAnimation"}]},
       {"id": "focus", "position": [0, -2]}]}]})");
  std::string error;
  auto roots = engine::SceneLoader::Build(fx.scene(), doc, "Levels/Level_5", nullptr, &error);
  ASSERT_EQ(roots.size(), 1u) << error;
  auto* level = roots[0]->GetComponent<Level_5>();
  ASSERT_NE(level, nullptr);
  // distLimit and isAction are declared by the base class, so these two lines cover inherited
  // fields and the three below cover the script's own references.
  EXPECT_EQ(level->distLimit, 12);
  EXPECT_TRUE(level->isAction);
  EXPECT_EQ(level->rigNc->gameObject()->name, "hero");
  EXPECT_EQ(level->skel->gameObject()->name, "hero");
  EXPECT_EQ(level->Pos->position().y, -2);
}

}  // namespace levels_registry_test
