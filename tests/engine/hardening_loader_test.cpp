// Hostile scene files: every one is a single error line naming the file, the object and
// the field, nothing is created, and no library ever sees the bad value.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "tests/engine/scene_files_fixture.h"

namespace engine {
namespace hardening_loader_test {

class HostileScene : public SceneFilesTest {
 protected:
  /// Loads "Level" and expects the one error line with `expected` and nothing built.
  void ExpectRefused(const std::string& expected, const std::string& what) {
    errors_.clear();
    size_t before = scene_.roots().size();
    auto roots = SceneLoader::Load(scene_, "Level");
    EXPECT_TRUE(roots.empty()) << what;
    EXPECT_EQ(scene_.roots().size(), before) << what;
    ASSERT_EQ(errors_.size(), 1u) << what;
    EXPECT_NE(errors_[0].find(expected), std::string::npos) << what << "\n  said: " << errors_[0];
  }
};

std::string OneObject(const std::string& keys) {
  return R"({"objects":[{"id":"a",)" + keys + "}]}";
}
std::string WithComponent(const std::string& component) {
  return OneObject(R"("components":[)" + component + "]");
}

TEST_F(HostileScene, BadValuesAreOneLineNamingObjectAndField) {
  struct Case {
    std::string doc, expected;
  } cases[] = {
      // Numbers beyond float range, or far outside any scene, on a physics body.
      {OneObject(R"("position":[1e39,0],"components":[{"type":"RigidBody2D"}])"),
       "object \"a\", field position: expected a number between -1e6 and 1e6"},
      {OneObject(R"("rotation":1e39,"components":[{"type":"RigidBody2D"}])"), "field rotation"},
      {OneObject(R"("scale":1e39)"), "field scale"},
      {WithComponent(R"({"type":"RigidBody2D","linearDamping":1e39})"),
       "field RigidBody2D.linearDamping: expected a number between"},
      {WithComponent(R"({"type":"RigidBody2D","angularDamping":-1e300})"),
       "field RigidBody2D.angularDamping"},
      {WithComponent(R"({"type":"BoxCollider2D","size":[1e7,1]})"), "field BoxCollider2D.size"},
      // Names and ids that are not texts.
      {R"({"objects":[{"id":"root","children":[{"name":5}]}]})",
       "object \"?\", field name: expected a text"},
      {R"({"objects":[{"id":7}]})", "field id: expected a text"},
      {R"({"objects":[{"name":["x"],"id":"b"}]})", "object \"b\", field name: expected a text"},
      {R"({"objects":[{"id":"a","components":[5]}]})", "each component needs a \"type\""},
      // Integers out of their type's range, enums outside their values.
      {WithComponent(R"({"type":"ParticleSystem","seed":1e18})"),
       "field ParticleSystem.seed: expected an integer from"},
      {WithComponent(R"({"type":"ParticleSystem","seed":1e30})"), "ParticleSystem.seed"},
      {WithComponent(R"({"type":"ParticleSystem","seed":18446744073709551615})"),
       "ParticleSystem.seed"},
      {WithComponent(R"({"type":"ParticleSystem","emissionRate":1e39})"),
       "ParticleSystem.emissionRate"},
      {WithComponent(R"({"type":"ParticleSystem","maxParticles":2000000000})"),
       "field ParticleSystem.maxParticles: expected a value from 0 to 10000"},
      {WithComponent(R"({"type":"RigidBody2D","bodyType":7})"),
       "field RigidBody2D.bodyType: expected a value from 0 to 2"},
      {WithComponent(R"({"type":"RigidBody2D","bodyType":-5})"), "RigidBody2D.bodyType"},
      {WithComponent(R"({"type":"RigidBody2D","bodyType":4294967296})"), "RigidBody2D.bodyType"},
      {OneObject(R"("layer":4294967296)"), "field layer: unknown layer 4294967296"},
      {OneObject(R"("layer":-1)"), "field layer: unknown layer"},
      // The same id twice in one scope.
      {R"({"objects":[{"id":"a"},{"id":"a"}]})", "field id: duplicate id \"a\""},
      // Files outside the asset folder, by any path.
      {WithComponent(R"({"type":"SpriteRenderer","sprite":"/etc/hostname.svg"})"),
       "field SpriteRenderer.sprite: \"/etc/hostname.svg\" is not a path inside the asset folder"},
      {WithComponent(R"({"type":"SpriteRenderer","sprite":"../../../../x.svg"})"),
       "not a path inside the asset folder"},
      {WithComponent(R"({"type":"AudioSource","clip":"../../../../etc/passwd"})"),
       "field AudioSource.clip"},
      {WithComponent(R"({"type":"UIText","font":"/usr/share/fonts/x.ttf"})"), "field UIText.font"},
      {WithComponent(R"({"type":"TextRenderer","font":"fonts/../../x.ttf"})"),
       "field TextRenderer.font"},
  };
  for (const Case& c : cases) {
    Write("Level", c.doc);
    ExpectRefused(c.expected, c.doc);
  }
}

TEST_F(HostileScene, NestingAndSizeLimitsAreClearErrors) {
  // Children nested far deeper than the stack could take.
  std::string deep = R"({"id":"leaf"})";
  for (int i = 0; i < 20000; ++i) deep = R"({"children":[)" + deep + "]}";
  Write("Level", R"({"objects":[)" + deep + "]}");
  ExpectRefused("nested deeper than 64 levels", "20000 nested children");

  // Each file shallow, but prefabs inside prefabs 40 deep.
  Write("Prefabs/Chain0", R"({"objects":[{"id":"x"}]})");
  for (int i = 1; i <= 40; ++i)
    Write("Prefabs/Chain" + std::to_string(i),
          R"({"objects":[{"id":"x","children":[{"prefab":"Prefabs/Chain)" + std::to_string(i - 1) +
              R"("}]}]})");
  Write("Level", R"({"objects":[{"prefab":"Prefabs/Chain40"}]})");
  ExpectRefused("objects nested deeper than 32 levels", "a chain of 40 prefabs");

  // A prefab fan-out: 8 levels of 16 copies would be 4 G objects.
  Write("Prefabs/P0", R"({"objects":[{"id":"x"}]})");
  for (int level = 1; level <= 8; ++level) {
    std::string children;
    for (int i = 0; i < 16; ++i)
      children += std::string(i ? "," : "") + R"({"prefab":"Prefabs/P)" +
                  std::to_string(level - 1) + R"(","id":"c)" + std::to_string(i) + "\"}";
    Write("Prefabs/P" + std::to_string(level),
          R"({"objects":[{"id":"x","children":[)" + children + "]}]}");
  }
  Write("Level", R"({"objects":[{"prefab":"Prefabs/P8"}]})");
  ExpectRefused("more than 20000 objects in one load", "prefab fan-out");

  // A resource that is a directory, not a file.
  std::filesystem::remove(dir_ / "Level.json");
  std::filesystem::create_directories(dir_ / "Level.json");
  Resources::ClearCache();
  ExpectRefused("unreadable resource Level.json (is a directory)", "a directory");
}

TEST_F(HostileScene, ValuesAtTheLimitsStillLoad) {
  Write("Level", R"({"objects":[{"id":"a","position":[1e6,-1e6],"layer":31,
    "components":[{"type":"RigidBody2D","bodyType":2,"linearDamping":0},
                  {"type":"ParticleSystem","maxParticles":10000,"seed":2147483647},
                  {"type":"SpriteRenderer","sprite":"art/ok.svg"}]}]})");
  auto roots = SceneLoader::Load(scene_, "Level");
  ASSERT_EQ(roots.size(), 1u) << (errors_.empty() ? "" : errors_[0]);
  EXPECT_EQ(roots[0]->layer, 31);
  scene_.DestroyImmediate(roots[0]);
}

TEST(FieldDeclarations, EveryEnumFieldDeclaresItsValues) {
  // An enum read from scene data without a range becomes any integer the file holds.
  for (const auto& [name, type] : TypeRegistry::Get().types())
    for (const FieldDesc& f : type->ownFields)
      if (f.typeName == "enum") {
        EXPECT_TRUE(f.range.has_value()) << name << "." << f.name;
      }
}

}  // namespace hardening_loader_test
}  // namespace engine
