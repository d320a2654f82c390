// Scene files name the scripts of levels 61 to 78 and their fields: each is a registered
// Level with exactly the field names the scenes use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/level.h"
#include "engine/scene/type_registry.h"

namespace levels_61_78_registry_test {

TEST(Levels61To78Registry, EveryScriptIsALevelWithItsOwnFields) {
  struct Entry {
    const char* name;
    std::vector<std::string> fields;
  };
  const Entry entries[] = {
      {"Level_61", {"rbs", "isRun"}},        {"Level_62", {"rbs", "isRun", "offWins"}},
      {"Level_63", {"colliders", "rb"}},     {"Level_73", {"ob", "ob1", "isRun", "isK"}},
      {"Level_75", {"rb", "force"}},         {"Level_76", {"rbs", "offLoses", "isRun"}},
      {"Level_77", {"rbs", "run", "isRun"}}, {"Level_78", {"rbs", "isRun"}},
  };
  for (const Entry& e : entries) {
    const engine::ComponentType* type = engine::TypeRegistry::Get().Find(e.name);
    ASSERT_NE(type, nullptr) << e.name;
    EXPECT_TRUE(type->IsA(Level::StaticType())) << e.name;
    std::vector<std::string> own;
    for (auto& f : type->ownFields) own.push_back(f.name);
    EXPECT_EQ(own, e.fields) << e.name;
  }
  EXPECT_NE(engine::TypeRegistry::Get().Find("Level69Drain"), nullptr);
}

}  // namespace levels_61_78_registry_test
