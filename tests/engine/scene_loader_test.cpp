// The scene loader: objects, fields, references, prefabs with parameters, and the one
// error line that names the file, the object and the field.
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/type_registry.h"
#include "tests/engine/scene_files_fixture.h"

namespace engine {

// Carries one field for each kind of value the documents below set: numbers, a flag, text, a
// vector, a colour, handles to an object and to a component, and a list of handles.
class LoaderProbe : public Component {
  ZEN_COMPONENT(LoaderProbe)
 public:
  float speed = 4;
  int count = 0;
  bool flag = false;
  std::string label;
  Vec3 where;
  Color tint;
  Handle<GameObject> target;
  Handle<LoaderProbe> peer;
  std::vector<Handle<GameObject>> items;
  // Not registered as a field, so its value comes from Awake and not from a document.
  bool targetSeenAtAwake = false;
  void Awake() override { targetSeenAtAwake = static_cast<bool>(target); }
};
ZEN_REGISTER(LoaderProbe, Component) {
  type.Field("speed", &LoaderProbe::speed);
  type.Field("count", &LoaderProbe::count);
  type.Field("flag", &LoaderProbe::flag);
  type.Field("label", &LoaderProbe::label);
  type.Field("where", &LoaderProbe::where);
  type.Field("tint", &LoaderProbe::tint);
  type.Field("target", &LoaderProbe::target);
  type.Field("peer", &LoaderProbe::peer);
  type.Field("items", &LoaderProbe::items);
}

namespace scene_loader_test {

class SceneLoaderTest : public SceneFilesTest {};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsAndReferences) {
  // The root refers to "#ball" before the child with that id appears in the text, so references
  // can be resolved only once the whole document is known.
  Write("Level", R"({"objects":[{"id":"root","name":"Level_9","tag":"lvl","layer":"UI",
    "position":[1,2],"rotation":30,"scale":2,
    "components":[{"type":"LoaderProbe","speed":2.5,"count":3,"flag":true,"label":"hi",
      "where":[1,2,3],"tint":"#ff000080","target":"#ball","peer":"#ball","items":["#ball",null]}],
    "children":[{"id":"ball","active":false,"components":[{"type":"LoaderProbe"}]}]}]})");
  GameObject* root = SceneLoader::Instantiate(scene_, "Level", nullptr);
  ASSERT_NE(root, nullptr) << (errors_.empty() ? "" : errors_[0]);
  auto* p = root->GetComponent<LoaderProbe>();
  EXPECT_EQ(root->name, "Level_9");
  EXPECT_EQ(root->tag, "lvl");
  EXPECT_EQ(root->layer, 5);
  // Two numbers for a position leave z at 0, while the single number for the scale goes to all
  // three axes.
  EXPECT_EQ(root->transform()->localPosition(), (Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(root->transform()->localRotation(), 30);
  EXPECT_EQ(root->transform()->localScale(), (Vec3{2, 2, 2}));
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->count, 3);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->where, (Vec3{1, 2, 3}));
  // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, hence 128 / 255.
  EXPECT_NEAR(p->tint.a, 128 / 255.f, 1e-6);
  GameObject* ball = root->FindChild("ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_FALSE(ball->activeSelf());
  EXPECT_EQ(p->target.Get(), ball);
  // "#ball" names an object, but peer is a handle to a component, so the loader looks up the
  // LoaderProbe on that object. The same text in target gives the object itself.
  EXPECT_EQ(p->peer.Get(), ball->GetComponent<LoaderProbe>());
  ASSERT_EQ(p->items.size(), 2u);
  // A null in the list keeps its place as an empty handle, which is why the size is still 2.
  EXPECT_FALSE(p->items[1]);
  EXPECT_TRUE(p->targetSeenAtAwake) << "fields are set before the first Awake";
}

TEST_F(SceneLoaderTest, PrefabWithParametersAndOverrides) {
  // "$tag" and "$r" stand for whole values and keep their type: speed takes the number 0.5, not
  // text. The params block at the top lists the defaults used when an instance gives none.
  Write("Prefabs/Ball", R"({"params":{"r":0.5,"tag":"ball"},
    "objects":[{"id":"ball","tag":"$tag","components":[{"type":"LoaderProbe","speed":"$r"}],
      "children":[{"id":"eye","components":[{"type":"LoaderProbe","target":"#ball"}]}]}]})");
  // b1 replaces the parameter r, its position and one component field, and b2 takes the prefab as
  // it is. "#b1/eye" goes through the id of the instance to an id inside the prefab.
  Write("Level", R"({"objects":[{"id":"root","children":[
      {"prefab":"Prefabs/Ball","id":"b1","params":{"r":2},"position":[3,0],
       "components":[{"type":"LoaderProbe","count":9}]},
      {"prefab":"Prefabs/Ball","id":"b2"}],
    "components":[{"type":"LoaderProbe","target":"#b1/eye","peer":"#b2"}]}]})");
  GameObject* root = SceneLoader::Instantiate(scene_, "Level", nullptr);
  ASSERT_NE(root, nullptr) << (errors_.empty() ? "" : errors_[0]);
  ASSERT_EQ(root->children().size(), 2u);
  GameObject* b1 = root->children()[0].get();
  GameObject* b2 = root->children()[1].get();
  EXPECT_FLOAT_EQ(b1->GetComponent<LoaderProbe>()->speed, 2);
  // The LoaderProbe entry on the instance is merged into the prefab's component of that type:
  // count becomes 9 while speed keeps the 2 that came through the parameter.
  EXPECT_EQ(b1->GetComponent<LoaderProbe>()->count, 9) << "instance override";
  EXPECT_FLOAT_EQ(b2->GetComponent<LoaderProbe>()->speed, 0.5f) << "parameter default";
  EXPECT_EQ(b1->tag, "ball");
  EXPECT_EQ(b1->transform()->localPosition(), (Vec3{3, 0, 0}));
  auto* rootProbe = root->GetComponent<LoaderProbe>();
  EXPECT_EQ(rootProbe->target.Get(), b1->FindChild("eye"));
  EXPECT_EQ(rootProbe->peer.Get(), b2->GetComponent<LoaderProbe>());
  // Inside each copy, "#ball" means that copy's own root.
  EXPECT_EQ(b2->FindChild("eye")->GetComponent<LoaderProbe>()->target.Get(), b2);
}

// Each case is a document with one mistake and a part of the message it must give. They cover
// components, fields, references, layers, object keys, prefabs, the top-level list and the JSON
// syntax itself.
TEST_F(SceneLoaderTest, ErrorsNameFileObjectAndFieldAndCreateNothing) {
  struct Case {
    const char* doc;
    const char* expected;
  } cases[] = {
      {R"({"objects":[{"id":"a","components":[{"type":"Nope"}]}]})",
       "Level.json: object \"a\": unknown component \"Nope\""},
      {R"({"objects":[{"id":"a","components":[{"type":"LoaderProbe","sped":1}]}]})",
       "object \"a\", field LoaderProbe.sped: unknown field"},
      {R"({"objects":[{"id":"a","components":[{"type":"LoaderProbe","speed":"fast"}]}]})",
       "field LoaderProbe.speed: expected a number"},
      {R"({"objects":[{"id":"a","components":[{"type":"LoaderProbe","count":1.5}]}]})",
       "field LoaderProbe.count: expected an integer"},
      {R"({"objects":[{"id":"a","components":[{"type":"LoaderProbe","target":"#ghost"}]}]})",
       "field LoaderProbe.target: dangling reference #ghost"},
      {R"({"objects":[{"id":"a","layer":"Nowhere"}]})", "object \"a\", field layer: unknown layer"},
      {R"({"objects":[{"id":"a","colour":1}]})", "object \"a\": unknown key \"colour\""},
      {R"({"objects":[{"id":"ok"},{"id":"a","prefab":"Prefabs/Missing"}]})",
       "missing resource Prefabs/Missing.json"},
      {R"({"things":[]})", "needs an \"objects\" list"},
      {R"({"objects":[{"id":"a", )", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // The fixture collects lines for the whole test, so without this the count below would include
    // those of earlier cases.
    errors_.clear();
    Write("Level", c.doc);
    // Compared after the load because some documents start out well: in the missing prefab case
    // the object "ok" comes first, and it must not stay in the scene when the next one fails.
    size_t before = scene_.roots().size();
    auto roots = SceneLoader::Load(scene_, "Level");
    EXPECT_TRUE(roots.empty()) << c.doc;
    EXPECT_EQ(scene_.roots().size(), before) << "nothing is left behind: " << c.doc;
    // One mistake gives exactly one line, so a failure may not be reported again by an outer step.
    ASSERT_EQ(errors_.size(), 1u) << c.doc;
    EXPECT_NE(errors_[0].find(c.expected), std::string::npos) << errors_[0];
  }
}

// Both loads return null with one error each, but for different reasons: the first path is
// acceptable and has no file, the second leaves the asset folder and is refused for its form.
TEST_F(SceneLoaderTest, MissingFileAndEscapingPathAreErrorsNotCrashes) {
  EXPECT_EQ(SceneLoader::Instantiate(scene_, "Levels/Level_999", nullptr), nullptr);
  EXPECT_EQ(SceneLoader::Instantiate(scene_, "../etc/passwd", nullptr), nullptr);
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_NE(errors_[0].find("missing resource Levels/Level_999.json"), std::string::npos);
  EXPECT_NE(errors_[1].find("invalid resource path"), std::string::npos);
}

}  // namespace scene_loader_test
}  // namespace engine
