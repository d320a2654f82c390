/*
 * Owns the object tree and drives component lifecycles. New components enter a flat list that the
 * frame loops walk and a waiting list that RunStarts empties, while activation calls Awake and
 * OnEnable. Deferred objects and copies are built with callbacks held back until
 * FinishConstruction. Destroy only queues its target; FlushDestroyed later deletes it, running
 * callbacks before memory is freed. Because callbacks can change the tree, the passes work on
 * snapshots of weak handles or on indices.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/scene/type_registry.h"

namespace engine {
namespace {
Scene* gCurrent = nullptr;

template <class F>
void PreOrder(GameObject* o, F&& fn) {
  fn(o);
  for (size_t i = 0; i < o->children().size(); ++i) PreOrder(o->children()[i].get(), fn);
}
}  // namespace

// The newest scene becomes current and remembers the one before: after creating A and then B,
// Current() is B, and destroying B makes A current again.
Scene::Scene() : previous_(gCurrent) { gCurrent = this; }

Scene::~Scene() {
  // Objects go first, with their callbacks, while the systems they talk to still exist.
  while (!roots_.empty()) DeleteObject(roots_.back().get());
  pendingDestroy_.clear();
  systemOrder_.clear();
  systems_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

Scene* Scene::Current() { return gCurrent; }

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
  auto o = std::make_unique<GameObject>(name);
  o->scene_ = this;
  GameObject* raw = o.get();
  AttachTo(std::move(o), parent ? parent->gameObject() : nullptr);
  return raw;
}

GameObject* Scene::CreateObjectDeferred(const std::string& name, Transform* parent) {
  auto o = std::make_unique<GameObject>(name);
  o->scene_ = this;
  // Components added from here on are registered but not awakened until FinishConstruction clears
  // the flag.
  o->constructing_ = true;
  GameObject* raw = o.get();
  AttachTo(std::move(o), parent ? parent->gameObject() : nullptr);
  return raw;
}

void Scene::SetConstructing(GameObject* root, bool constructing) {
  PreOrder(root, [&](GameObject* o) { o->constructing_ = constructing; });
}

void Scene::FinishConstruction(GameObject* root) {
  if (!root) return;
  // Cleared before activation, since an Awake that adds components or switches objects in this
  // tree gets their callbacks only when the flag is off.
  SetConstructing(root, false);
  if (root->activeInHierarchy()) ActivateTree(root);
}

void Scene::Register(Component* c) {
  c->order_ = nextOrder_++;
  // The slot is the component's index in the flat list, which lets Unregister find it without a
  // search. It must be renumbered whenever the list is compacted.
  c->slot_ = components_.size();
  components_.push_back(c);
  pendingStart_.emplace_back(c);
  GameObject::TouchActivation();
}

void Scene::Unregister(Component* c) {
  if (c->slot_ < components_.size() && components_[c->slot_] == c) {
    // Leaves a hole instead of erasing, because a frame loop may be walking the list and the other
    // components' slots must stay correct. FlushDestroyed closes the holes.
    components_[c->slot_] = nullptr;
    ++removedComponents_;
  }
}

std::unique_ptr<GameObject> Scene::Detach(GameObject* o) {
  auto& list = o->parent_ ? o->parent_->children_ : roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == o) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      list.erase(it);
      o->parent_ = nullptr;
      GameObject::TouchActivation();
      return owned;
    }
  return nullptr;
}

// Takes an object that is already detached. A negative index, or one past the end, appends; a
// parent inside the object's own subtree is replaced by none, which makes the object a root.
void Scene::AttachTo(std::unique_ptr<GameObject> o, GameObject* parent, int index) {
  if (!o) return;
  GameObject* raw = o.get();
  // Refuse cycles: an object cannot go below itself.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == raw) parent = nullptr;
  raw->parent_ = parent;
  GameObject::TouchActivation();
  auto& list = parent ? parent->children_ : roots_;
  if (index < 0 || index > static_cast<int>(list.size()))
    list.push_back(std::move(o));
  else
    list.insert(list.begin() + index, std::move(o));
  raw->TouchTransforms();
}

void Scene::ActivateTree(GameObject* root) {
  // Awake then OnEnable, object by object in hierarchy order, skipping inactive subtrees.
  std::vector<Handle<GameObject>> order;
  // Checks only each object's own flag, so callers must make sure that the ancestors of the root
  // are active. Handles are collected first because an Awake may create, move or destroy objects
  // while the loop below runs.
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    if (!o->activeSelf_) return;
    order.emplace_back(o);
    for (auto& ch : o->children_) collect(ch.get());
  };
  collect(root);
  for (auto& h : order) {
    GameObject* o = h.Get();
    if (!o || !o->activeInHierarchy() || o->destroying_) continue;
    std::vector<Handle<Component>> comps;
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& ch : comps) {
      Component* c = ch.Get();
      if (!c || c->destroyed_ || !o->activeInHierarchy()) continue;
      if (!c->awoken_) {
        // Set before the call, so that a nested activation started from Awake does not awaken the
        // component twice.
        c->awoken_ = true;
        GameObject::TouchActivation();
        c->Awake();
      }
      // Awake may have destroyed the component, so the pointer is fetched again.
      c = ch.Get();
      if (c && c->enabled_ && !c->enableCalled_ && !c->destroyed_ && o->activeInHierarchy()) {
        c->enableCalled_ = true;
        c->OnEnable();
      }
    }
  }
}

void Scene::DeactivateTree(GameObject* root) {
  std::vector<Handle<Component>> comps;
  // The root is taken whatever its own flag says, since SetActive has already cleared it. Children
  // switched off themselves are skipped: they were inactive before.
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& ch : o->children_)
      if (ch->activeSelf_) collect(ch.get());
  };
  collect(root);
  for (auto& h : comps) {
    Component* c = h.Get();
    if (c && c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
  }
  for (auto* s : systemOrder_) s->OnTreeDeactivated(root);
}

GameObject* Scene::CopyTree(const GameObject* original, RemapTable& remap,
                            std::vector<std::pair<const Component*, Component*>>& pairs) {
  // Builds the copy of one object and recurses, recording each original and its copy in the remap
  // table. Field values are not copied here; the component pairs are kept for Instantiate to do
  // that later.
  auto copy = std::make_unique<GameObject>(original->name);
  GameObject* raw = copy.get();
  raw->scene_ = this;
  raw->constructing_ = true;
  raw->tag = original->tag;
  raw->layer = original->layer;
  raw->activeSelf_ = original->activeSelf_;
  GameObject::TouchActivation();
  Transform* st = original->transform();
  raw->transform_->localPosition_ = st->localPosition_;
  raw->transform_->localRotation_ = st->localRotation_;
  raw->transform_->localScale_ = st->localScale_;
  remap[original] = raw;
  remap[st] = raw->transform_;
  for (auto& c : original->components_) {
    // The new object's constructor already made its Transform, so only the local values were
    // copied above.
    if (c.get() == st || c->destroyed_) continue;
    const ComponentType& type = c->Type();
    // A type that cannot be created is left out of the copy; references to such a component keep
    // pointing at the original.
    if (!type.create) continue;
    std::unique_ptr<Component> nc = type.create();
    nc->enabled_ = c->enabled_;
    Component* ncRaw = nc.get();
    raw->Attach(std::move(nc));
    remap[c.get()] = ncRaw;
    pairs.emplace_back(c.get(), ncRaw);
  }
  // The copy is held by its parent list only once attached; keep it alive meanwhile.
  for (auto& ch : original->children_) {
    if (ch->destroying_) continue;
    GameObject* cc = CopyTree(ch.get(), remap, pairs);
    // The recursive call left the child's copy among the roots, so it is moved from there to its
    // parent.
    AttachTo(Detach(cc), raw);
  }
  roots_.push_back(std::move(copy));
  return raw;
}

GameObject* Scene::Instantiate(const GameObject* original, Transform* parent,
                               bool worldPositionStays) {
  if (!original) return nullptr;
  RemapTable remap;
  std::vector<std::pair<const Component*, Component*>> pairs;
  GameObject* copy = CopyTree(original, remap, pairs);
  // Runs once the whole tree exists, so a reference to an object copied later is still found in
  // the table. References to targets outside the tree stay as they are.
  for (auto& [src, dst] : pairs) CopyFields(*src, *dst, remap);
  AttachTo(Detach(copy), parent ? parent->gameObject() : nullptr);
  // Local values were copied, so a new parent shifts the copy. Without rotation or scaling, an
  // original at x 5 under a parent at x 2 has local x 3 and lands at 13 under a parent at x 10;
  // this puts it back at 5. Done before activation, so Awake sees the final place.
  if (worldPositionStays) {
    copy->transform()->SetPosition(original->transform()->position());
    copy->transform()->SetRotation(original->transform()->rotation());
  }
  FinishConstruction(copy);
  return copy;
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  PreOrder(object, [](GameObject* o) { o->destroying_ = true; });
  pendingDestroy_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || dynamic_cast<Transform*>(component)) return;
  pendingComponentDestroy_.emplace_back(component);
}

void Scene::DestroyComponentNow(Component* c) {
  Handle<Component> h(c);
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  // OnDisable may have deleted the component, hence the handle. One that was never awakened gets
  // no OnDestroy, and the flag is set first so that a nested call does not repeat it.
  if (h && c->awoken_ && !c->destroyed_) {
    c->destroyed_ = true;
    c->OnDestroy();
  }
  if (!h) return;
  c->destroyed_ = true;
  Unregister(c);
}

void Scene::DestroyImmediate(Component* component) {
  if (!component || dynamic_cast<Transform*>(component) || component->destroyed_) return;
  GameObject* o = component->gameObject();
  DestroyComponentNow(component);
  auto& list = o->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == component) {
      list.erase(it);
      break;
    }
}

void Scene::DestroyImmediate(GameObject* object) {
  if (object) DeleteObject(object);
}

// Works in stages: component callbacks for the whole tree, then the systems' notifications, then
// the release of memory. Callbacks can therefore still reach other objects of the tree.
void Scene::DeleteObject(GameObject* o) {
  Handle<GameObject> keep(o);
  PreOrder(o, [](GameObject* x) { x->destroying_ = true; });
  std::vector<Handle<Component>> comps;
  std::vector<Handle<GameObject>> objects;
  PreOrder(o, [&](GameObject* x) {
    objects.emplace_back(x);
    for (auto& c : x->components_) comps.emplace_back(c.get());
  });
  for (auto& h : comps)
    if (Component* c = h.Get()) DestroyComponentNow(c);
  for (auto& h : objects)
    if (GameObject* x = h.Get())
      for (auto* s : systemOrder_) s->OnObjectDestroyed(x);
  // A callback may already have deleted this object.
  if (!keep) return;
  std::unique_ptr<GameObject> owned = Detach(o);
  owned.reset();
}

void Scene::FlushDestroyed() {
  while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
    // Each round works on lists moved aside, because callbacks may queue more destruction; the
    // outer loop repeats until nothing is left.
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& h : comps)
      if (Component* c = h.Get()) DestroyImmediate(c);
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& h : objs)
      if (GameObject* o = h.Get()) DeleteObject(o);
  }
  // Compacts only when more than half of the list is holes: 65 holes in 129 slots qualify, 65 in
  // 130 do not. This shifts indices, so it must not happen inside a frame loop.
  if (removedComponents_ > 64 && removedComponents_ * 2 > components_.size()) {
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    removedComponents_ = 0;
  }
}

void Scene::Clear() {
  std::vector<Handle<GameObject>> doomed;
  for (auto& r : roots_)
    if (!r->persistent) doomed.emplace_back(r.get());
  for (auto& h : doomed)
    if (GameObject* o = h.Get()) DeleteObject(o);
}

void Scene::RunStarts() {
  // Nothing waiting can have become startable while no activation changed since the last
  // pass; a change made by a Start during a pass is seen by the next one.
  const uint64_t epoch = GameObject::activationEpoch();
  if (epoch == startsCheckedAt_) return;
  // Components added by a Start are started in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].Get();
    if (!c || c->started_) continue;
    // Stays in the waiting list, so it can start in a later pass once it is awake, active and
    // enabled.
    if (!c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  std::erase_if(pendingStart_, [](const Handle<Component>& h) {
    Component* c = h.Get();
    return !c || c->started_;
  });
  startsCheckedAt_ = epoch;
}

void Scene::RunFixedUpdate() {
  // Components added during the loop wait for the next call, because the count is taken
  // beforehand.
  size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
  }
}

void Scene::RunUpdate() {
  size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void Scene::RunLateUpdate() {
  size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
}

// Unlike the update loops, this also visits components whose Start has not run yet.
void Scene::ForEachActiveComponent(const std::function<void(Component&)>& fn) {
  size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->isActiveAndEnabled()) fn(*c);
  }
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  GameObject* found = nullptr;
  std::function<void(GameObject*)> visit = [&](GameObject* o) {
    if (found || !o->activeSelf()) return;
    if (o->tag == tag) {
      found = o;
      return;
    }
    for (auto& ch : o->children()) visit(ch.get());
  };
  for (auto& r : roots_) visit(r.get());
  return found;
}

// Searches each root and its whole subtree before the next root, and unlike FindWithTag also
// returns inactive objects.
GameObject* Scene::Find(const std::string& name) const {
  for (auto& r : roots_) {
    if (r->name == name) return r.get();
    if (auto* f = r->FindChild(name)) return f;
  }
  return nullptr;
}

}  // namespace engine
