// Scene graph semantics the game relies on: callbacks order, destroy at the end of the
// frame, handles that read empty, instantiate with remapped references, re-parenting.
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "engine/scene/type_registry.h"

namespace engine {

// Writes each callback it receives to events as "name:callback", so that a test can compare the
// order as a list. The registered fields also serve the copy tests: a plain value, handles to an
// object and to a component, and a list of handles.
class Probe : public Component {
  ZEN_COMPONENT(Probe)
 public:
  int value = 0;
  Handle<GameObject> target;
  Handle<Probe> peer;
  std::vector<Handle<GameObject>> list;
  // Not owned and not registered. The vector must outlive the scene, since tearing the scene down
  // can still call OnDestroy.
  std::vector<std::string>* events = nullptr;

  void Awake() override { Log("awake"); }
  void OnEnable() override { Log("enable"); }
  void Start() override { Log("start"); }
  void Update() override { Log("update"); }
  void OnDisable() override { Log("disable"); }
  void OnDestroy() override { Log("destroy"); }

 private:
  void Log(const char* what) {
    if (events) events->push_back(gameObject()->name + ":" + what);
  }
};

ZEN_REGISTER(Probe, Component) {
  type.Field("value", &Probe::value);
  type.Field("target", &Probe::target);
  type.Field("peer", &Probe::peer);
  type.Field("list", &Probe::list);
}

// Checks at Awake that its reference into the same copied hierarchy already resolves.
class Linker : public Component {
  ZEN_COMPONENT(Linker)
 public:
  Handle<Probe> other;
  bool resolvedAtAwake = false;
  // The handle is tested before it is followed, so an unresolved reference gives false. The 5
  // shows that the fields of the other component were already copied as well.
  void Awake() override { resolvedAtAwake = other && other->value == 5; }
};
ZEN_REGISTER(Linker, Component) { type.Field("other", &Linker::other); }

namespace scene_test {

TEST(Scene, AwakeRunsAfterTheWholeCopiedHierarchyExists) {
  Scene scene;
  GameObject* prefab = scene.CreateObject("prefab");
  // Keeps Awake from running on the prefab. The copy is inactive too, so its Awake comes with the
  // SetActive(true) below.
  prefab->SetActive(false);
  auto* l = prefab->AddComponent<Linker>();
  GameObject* child = scene.CreateObject("child", prefab->transform());
  auto* p = child->AddComponent<Probe>();
  p->value = 5;
  l->other = p;
  GameObject* copy = scene.Instantiate(prefab);
  copy->SetActive(true);
  EXPECT_TRUE(copy->GetComponent<Linker>()->resolvedAtAwake);
  // Resolving is not enough: a handle still pointing at the prefab's own probe would also have
  // read 5 at Awake.
  EXPECT_NE(copy->GetComponent<Linker>()->other.Get(), p);
}

Probe* AddProbe(GameObject* o) {
  auto* p = o->AddComponent<Probe>();
  return p;
}

TEST(Scene, CallbacksRunInOrderAndOnlyOnActiveObjects) {
  std::vector<std::string> ev;  // outlives the scene: OnDestroy writes to it at teardown
  Scene scene;
  GameObject* a = scene.CreateObject("a");
  // The object is put to sleep before the probe is added; on an active object awake and enable
  // would have run before events was set, and the list would miss them.
  a->SetActive(false);
  auto* p = AddProbe(a);
  p->events = &ev;
  scene.RunStarts();
  scene.RunUpdate();
  EXPECT_TRUE(ev.empty()) << "an inactive object gets no callbacks";
  a->SetActive(true);
  scene.RunStarts();
  scene.RunUpdate();
  a->SetActive(false);
  EXPECT_EQ(ev,
            (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:disable"}));
}

TEST(Scene, DestroyRemovesAtEndOfFrameAndHandlesReadEmpty) {
  std::vector<std::string> ev;  // outlives the scene: OnDestroy writes to it at teardown
  Scene scene;
  GameObject* root = scene.CreateObject("root");
  GameObject* child = scene.CreateObject("child", root->transform());
  auto* p = AddProbe(child);
  // Set after the probe was added to an active object, so awake and enable have already passed
  // unrecorded. No start pass runs either, which leaves just disable and destroy in the list.
  p->events = &ev;
  Handle<GameObject> hRoot(root), hChild(child);
  Handle<Probe> hProbe(p);
  // Marks the root; the objects and their handles stay usable until FlushDestroyed, which takes
  // the child along with its parent.
  scene.Destroy(root);
  EXPECT_TRUE(hChild) << "still there until the end of the frame";
  EXPECT_TRUE(root->isDestroying());
  scene.FlushDestroyed();
  EXPECT_FALSE(hRoot);
  EXPECT_FALSE(hChild);
  EXPECT_FALSE(hProbe);
  EXPECT_EQ(ev, (std::vector<std::string>{"child:disable", "child:destroy"}));
}

TEST(Scene, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  Scene scene;
  GameObject* outside = scene.CreateObject("outside");
  GameObject* prefab = scene.CreateObject("prefab");
  GameObject* inner = scene.CreateObject("inner", prefab->transform());
  inner->tag = "nc";
  inner->transform()->SetLocalPosition({1, 2, 0});
  auto* a = AddProbe(prefab);
  auto* b = AddProbe(inner);
  a->value = 7;
  a->target = inner;
  a->peer = b;
  // One handle into the copied hierarchy and one out of it, so the same list shows both rules:
  // inner ones move to the copy, outer ones stay.
  a->list = {Handle<GameObject>(inner), Handle<GameObject>(outside)};
  b->target = outside;

  GameObject* parent = scene.CreateObject("parent");
  parent->transform()->SetLocalPosition({10, 0, 0});
  GameObject* copy = scene.Instantiate(prefab, parent->transform());
  auto* ca = copy->GetComponent<Probe>();
  ASSERT_NE(ca, nullptr);
  GameObject* cinner = copy->FindChild("inner");
  ASSERT_NE(cinner, nullptr);
  EXPECT_NE(cinner, inner);
  EXPECT_EQ(ca->value, 7);
  EXPECT_EQ(ca->target.Get(), cinner) << "reference inside the copy is remapped";
  EXPECT_EQ(ca->peer.Get(), cinner->GetComponent<Probe>());
  EXPECT_EQ(ca->list[0].Get(), cinner);
  EXPECT_EQ(ca->list[1].Get(), outside) << "reference outside stays";
  EXPECT_EQ(cinner->GetComponent<Probe>()->target.Get(), outside);
  EXPECT_EQ(cinner->tag, "nc");
  EXPECT_EQ(copy->transform()->position(), (Vec3{10, 0, 0})) << "local values kept by default";
  // The copy sits at its parent's (10, 0, 0) and the inner object keeps its local (1, 2, 0), which
  // adds up to (11, 2, 0).
  EXPECT_EQ(cinner->transform()->position(), (Vec3{11, 2, 0}));

  // With true the copy stays at the world position of its source, (1, 2, 0), so its local position
  // must make up for the parent's offset of 10.
  GameObject* copy2 = scene.Instantiate(inner, parent->transform(), true);
  EXPECT_EQ(copy2->transform()->position(), (Vec3{1, 2, 0})) << "world position kept";
}

TEST(Transform, ReparentKeepsWorldOrLocalValues) {
  Scene scene;
  GameObject* p = scene.CreateObject("p");
  p->transform()->SetLocalPosition({5, 5, 0});
  p->transform()->SetLocalRotation(90);
  p->transform()->SetLocalScale({2, 2, 1});
  GameObject* c = scene.CreateObject("c");
  c->transform()->SetLocalPosition({1, 0, 0});
  // To stay at world (1, 0) the child needs the local position (-2.5, 2): scaled by 2 and turned
  // by 90 degrees that is (-4, -5), and (5, 5) is added. Its local scale becomes 0.5, which the
  // parent's 2 brings back to 1.
  c->transform()->SetParent(p->transform(), true);
  Vec3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 1, 1e-5);
  EXPECT_NEAR(w.y, 0, 1e-5);
  EXPECT_NEAR(c->transform()->lossyScale().x, 1, 1e-5);
  // Detaching with the world values kept restores rotation 0 and scale 1. With false the child
  // would keep its local -90 degrees, and the rotation check at the end would read 0 instead of
  // 90.
  c->transform()->SetParent(nullptr, true);
  c->transform()->SetLocalPosition({1, 0, 0});
  c->transform()->SetParent(p->transform(), false);
  w = c->transform()->position();
  EXPECT_NEAR(w.x, 5, 1e-5);  // (1,0) rotated 90° and scaled 2 → (0,2), plus (5,5)
  EXPECT_NEAR(w.y, 7, 1e-5);
  EXPECT_NEAR(c->transform()->rotation(), 90, 1e-5);
}

TEST(Scene, FindAndGetComponentsInChildren) {
  Scene scene;
  GameObject* root = scene.CreateObject("root");
  GameObject* a = scene.CreateObject("a", root->transform());
  GameObject* b = scene.CreateObject("b", root->transform());
  AddProbe(a)->value = 1;
  AddProbe(b)->value = 2;
  a->SetActive(false);
  // The inactive a comes first among the children and is passed over. The searches below find it
  // only when inactive objects are asked for with true.
  EXPECT_EQ(root->GetComponentInChildren<Probe>()->value, 2) << "first active one";
  EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
  b->tag = "box";
  EXPECT_EQ(scene.FindWithTag("box"), b);
  EXPECT_EQ(scene.FindWithTag("Box"), nullptr) << "tags are case-sensitive";
  EXPECT_EQ(scene.FindObjectsOfType<Probe>(true).size(), 2u);
}

TEST(Scene, ClearKeepsPersistentObjects) {
  Scene scene;
  GameObject* keep = scene.CreateObject("manager");
  keep->persistent = true;
  scene.CreateObject("level");
  scene.Clear();
  ASSERT_EQ(scene.roots().size(), 1u);
  EXPECT_EQ(scene.roots()[0].get(), keep);
}

TEST(Scene, DestroyImmediateComponent) {
  Scene scene;
  GameObject* o = scene.CreateObject("o");
  Handle<Probe> h(AddProbe(o));
  // Takes effect within the call: the handle and the lookup are empty with no FlushDestroyed in
  // between.
  scene.DestroyImmediate(h.Get());
  EXPECT_FALSE(h);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
}

// The start pass and the hierarchy walk are skipped while nothing changed; each way of making
// a waiting component startable must still start it at the next pass. The component was
// awakened under an active shelf that was then put away.
struct WakeCase {
  const char* name;
  bool disabled;  ///< the component waits disabled too
  // A plain function pointer, so the lambdas in the list capture nothing and get what they need
  // through these four parameters.
  void (*wake)(GameObject* waiting, GameObject* shelf, GameObject* activeRoot, Probe* probe);
};

// GoogleTest finds this by the namespace of WakeCase and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }

class SceneStartWaits : public ::testing::TestWithParam<WakeCase> {};

TEST_P(SceneStartWaits, UntilOneChangeMakesItStartable) {
  std::vector<std::string> ev;
  Scene scene;
  GameObject* activeRoot = scene.CreateObject("root");
  GameObject* shelf = scene.CreateObject("shelf");
  GameObject* waiting = scene.CreateObject("w", shelf->transform());
  Probe* p = AddProbe(waiting);
  p->events = &ev;
  // Comes while the shelf is still active, so awake has already run and only the start is
  // outstanding. The shelf is put away before the first start pass for the same reason.
  if (GetParam().disabled) p->SetEnabled(false);
  shelf->SetActive(false);
  // Several passes with nothing to start, so that the scene has settled into skipping them before
  // the change arrives.
  for (int frame = 0; frame < 3; ++frame) scene.RunStarts();
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "w:start"), 0);
  GetParam().wake(waiting, shelf, activeRoot, p);
  // Checks the case itself: a change that did not make the probe startable would say nothing about
  // the pass that follows.
  ASSERT_TRUE(p->isActiveAndEnabled());
  scene.RunStarts();
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "w:start"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Scene, SceneStartWaits,
    ::testing::Values(WakeCase{"ShelfActivated", false,
                               [](GameObject*, GameObject* shelf, GameObject*, Probe*) {
                                 shelf->SetActive(true);
                               }},
                      WakeCase{"MovedUnderAnActiveParent", false,
                               [](GameObject* w, GameObject*, GameObject* root, Probe*) {
                                 w->transform()->SetParent(root->transform(), false);
                               }},
                      WakeCase{"MovedToTheTop", false,
                               [](GameObject* w, GameObject*, GameObject*, Probe*) {
                                 w->transform()->SetParent(nullptr, false);
                               }},
                      WakeCase{"EnabledAfterTheShelfCameBack", true,
                               [](GameObject*, GameObject* shelf, GameObject*, Probe* p) {
                                 shelf->SetActive(true);
                                 // The shelf is back but the component is still disabled. These
                                 // passes let the scene settle again, so the start below can come
                                 // only from SetEnabled.
                                 for (int i = 0; i < 2; ++i) p->scene()->RunStarts();
                                 p->SetEnabled(true);
                               }}),
    [](const ::testing::TestParamInfo<WakeCase>& i) { return std::string(i.param.name); });

// Wakes another object from its Start: a waiter already passed over in that pass starts in the
// next one rather than never.
class Waker : public Component {
  ZEN_COMPONENT(Waker)
 public:
  GameObject* wake = nullptr;
  void Start() override { wake->SetActive(true); }
};
ZEN_REGISTER(Waker, Component) {}

TEST(Scene, AWaiterWokenByALaterStartStartsInTheNextPass) {
  std::vector<std::string> ev;
  Scene scene;
  // Created before the waker so that its turn in the start pass comes first; the other way round
  // it could start in the same pass.
  GameObject* sleeper = scene.CreateObject("s");
  sleeper->SetActive(false);
  AddProbe(sleeper)->events = &ev;
  GameObject* w = scene.CreateObject("waker");
  w->AddComponent<Waker>()->wake = sleeper;
  scene.RunStarts();
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "s:start"), 0) << "its turn had passed";
  scene.RunStarts();
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "s:start"), 1);
}

TEST(GameObject, ActiveInHierarchyFollowsEveryAncestorAndMove) {
  Scene scene;
  GameObject* a = scene.CreateObject("a");
  GameObject* b = scene.CreateObject("b", a->transform());
  GameObject* c = scene.CreateObject("c", b->transform());
  GameObject* other = scene.CreateObject("other");
  EXPECT_TRUE(c->activeInHierarchy());
  a->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_FALSE(b->activeInHierarchy());
  // Moves c from under the inactive a to an active parent, so its state must change although no
  // SetActive was called on it.
  c->transform()->SetParent(other->transform(), false);
  EXPECT_TRUE(c->activeInHierarchy());
  other->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  c->transform()->SetParent(nullptr, false);
  EXPECT_TRUE(c->activeInHierarchy());
  // b itself was never switched off, so it comes back with its parent alone.
  a->SetActive(true);
  EXPECT_TRUE(b->activeInHierarchy());
}

}  // namespace scene_test
}  // namespace engine
