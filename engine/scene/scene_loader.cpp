/*
 * Turns a parsed scene document into live game objects in two passes. The first walks the JSON
 * recursively, creating deferred objects and components, expanding prefabs in place and recording
 * ids. The second reads the component fields, once the ids they may refer to are known.
 * Construction is finished only after both passes succeed, so no callback meets a half-read scene.
 * Problems found on the way are thrown as one exception type, on which the objects made so far are
 * removed and the message is handed to the caller.
 */
#include "engine/scene/scene_loader.h"

#include <map>
#include <set>
#include <stdexcept>

#include "engine/log/log.h"
#include "engine/scene/layers.h"
#include "engine/scene/resources.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

using nlohmann::json;

// The one exception type that Build catches and turns into a rollback and an error text.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Limits far above any hand-made scene: a file beyond them is broken or hostile, and would
// otherwise exhaust the stack or the memory.
constexpr int kMaxNesting = 32;           ///< children and prefab instances inside each other
constexpr size_t kMaxObjects = 20000;     ///< objects one load creates
constexpr size_t kMaxComponents = 60000;  ///< components one load creates

const std::set<std::string> kObjectKeys = {"id",         "name",     "tag",      "layer",
                                           "active",     "position", "rotation", "scale",
                                           "components", "children", "prefab",   "params"};

/// Replaces every string value "$name" by the parameter's value.
json Substitute(const json& j, const json& params) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // Only a whole string counts as a placeholder, and the parameter keeps its JSON type: with hp
    // = 5, "$hp" becomes the number 5, while "HP $hp" stays as it is. A lone "$" and names without
    // a parameter are kept too.
    if (s.size() > 1 && s[0] == '$') {
      auto it = params.find(s.substr(1));
      if (it != params.end()) return *it;
    }
    return j;
  }
  if (j.is_array()) {
    json out = json::array();
    for (auto& e : j) out.push_back(Substitute(e, params));
    return out;
  }
  if (j.is_object()) {
    json out = json::object();
    for (auto& [k, v] : j.items()) out[k] = Substitute(v, params);
    return out;
  }
  return j;
}

/// A prefab's root object with the parameters of an instance put in, made once per process
/// for each document and set of values (levels repeat them on every load). The entries
/// point into cached documents, so they are dropped whenever one of those is freed.
const json& Substituted(const json& root, const json& params) {
  static std::map<std::pair<const json*, std::string>, json> cache;
  static unsigned long long generation = 0;
  if (generation != Resources::Generation()) {
    cache.clear();
    generation = Resources::Generation();
  }
  // The address tells documents apart and the dumped text tells value sets apart. An address could
  // be reused after a document is freed, which is why the generation check has to come before the
  // lookup.
  auto key = std::make_pair(&root, params.dump());
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(std::move(key), Substitute(root, params)).first;
  // References to map elements survive later insertions, so nested prefabs may add entries while
  // an outer one is still being built from this result.
  return it->second;
}

// Holds the state of one load: ids by scoped name, created objects, and component entries whose
// fields are still unread. BuildObject fills these for each root, then ReadFields runs once over
// the collected entries.
class Builder : public LoadContext {
 public:
  Builder(Scene& scene, std::string file) : scene_(scene), file_(std::move(file)) {}

  GameObject* FindObject(const std::string& id) const override {
    // Looks in the scope of the entry being read first, then at the top level. In scope "boss/",
    // the id "gun" tries "boss/gun" and then "gun", so a prefab's own objects win over outer ones
    // of the same name.
    auto it = ids_.find(scope_ + id);
    if (it == ids_.end()) it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }

  GameObject* BuildObject(const json& o, Transform* parent, const std::string& scope, int depth) {
    // The depth is checked before anything is created. This also ends a prefab that contains
    // itself, since each prefab instance adds a level.
    if (depth > kMaxNesting)
      Fail(Label(o), "", "objects nested deeper than " + std::to_string(kMaxNesting) + " levels");
    if (!o.is_object()) Fail("?", "", "an object must be a JSON object");
    std::string label = Label(o);
    for (auto& [k, v] : o.items())
      if (!kObjectKeys.count(k)) Fail(label, "", "unknown key \"" + k + "\"");
    // Both name the object, so both are checked before either is used.
    for (const char* key : {"id", "name"})
      if (o.contains(key) && !o[key].is_string()) Fail(label, key, "expected a text");
    // Ids must be unique within one scope only, so two instances of a prefab can each hold an
    // object with the same id.
    if (o.contains("id") && ids_.count(scope + o["id"].get<std::string>()))
      Fail(label, "id", "duplicate id \"" + o["id"].get<std::string>() + "\"");
    GameObject* obj = nullptr;
    if (o.contains("prefab")) {
      // The prefab's root is built completely, with its own keys and components, and the code
      // below then applies this entry's keys to the same object. The instance's values therefore
      // replace the prefab's.
      obj = BuildPrefab(o, parent, scope, depth, label);
    } else {
      if (created_.size() >= kMaxObjects)
        Fail(label, "", "more than " + std::to_string(kMaxObjects) + " objects in one load");
      obj = scene_.CreateObjectDeferred(o.value("name", o.value("id", std::string("GameObject"))),
                                        parent);
      // Recorded right after creation, so that a failure in any later step can still find the
      // object and remove it.
      created_.emplace_back(obj);
    }
    // For a prefab instance this is a second name for the same object: its root may also be known
    // by its own id inside the inner scope.
    if (o.contains("id")) ids_[scope + o["id"].get<std::string>()] = obj;
    ApplyObjectKeys(o, obj, label);
    if (o.contains("components")) {
      if (!o["components"].is_array()) Fail(label, "components", "expected a list");
      // Entries of one list are all new components; only those a prefab made can be
      // overridden.
      size_t inherited = obj->components().size();
      for (auto& c : o["components"]) AddComponent(c, obj, inherited, scope, label);
    }
    if (o.contains("children")) {
      if (!o["children"].is_array()) Fail(label, "children", "expected a list");
      for (auto& ch : o["children"]) BuildObject(ch, obj->transform(), scope, depth + 1);
    }
    return obj;
  }

  // Runs after the whole tree exists, so a field may refer to an object that appears later in the
  // file. Entries are read in the order they were added: a prefab's own come before the instance's
  // overrides, and the last value read for a field stays.
  void ReadFields() {
    for (auto& p : pending_) {
      // References resolve in the scope where the entry was written. An override on a prefab
      // instance thus sees the ids of the outer file, not those inside the prefab.
      scope_ = p.scope;
      const ComponentType& type = p.component->Type();
      for (auto& [key, value] : p.fields->items()) {
        if (key == "type" || key == "enabled") continue;
        const FieldDesc* f = type.FindField(key);
        if (!f) Fail(p.label, type.name + "." + key, "unknown field");
        std::string why;
        if (!f->read(*p.component, value, *this, &why))
          Fail(p.label, type.name + "." + key, why + " (field type " + f->typeName + ")");
      }
    }
    scope_.clear();
  }

  [[noreturn]] void Fail(const std::string& object, const std::string& field,
                         const std::string& why) const {
    std::string msg = file_ + ": object \"" + object + "\"";
    if (!field.empty()) msg += ", field " + field;
    throw LoadError(msg + ": " + why);
  }

 private:
  struct PendingFields {
    Component* component;
    const json* fields;
    std::string label;
    std::string scope;
  };

  // Picks the best name for error messages: id, then name, then prefab path. It accepts malformed
  // input, because it is called before the entry has been checked.
  static std::string Label(const json& o) {
    if (!o.is_object()) return "?";
    if (o.contains("id") && o["id"].is_string()) return o["id"].get<std::string>();
    if (o.contains("name") && o["name"].is_string()) return o["name"].get<std::string>();
    if (o.contains("prefab") && o["prefab"].is_string()) return o["prefab"].get<std::string>();
    return "?";
  }

  GameObject* BuildPrefab(const json& o, Transform* parent, const std::string& scope, int depth,
                          const std::string& label) {
    if (!o["prefab"].is_string()) Fail(label, "prefab", "expected a resource path");
    std::string path = o["prefab"].get<std::string>();
    std::string why;
    const json* doc = Resources::LoadJson(path, &why);
    if (!doc) Fail(label, "prefab", why);
    // The document's "params" object both declares the parameters and gives their defaults. An
    // instance can replace a default but not add a name, so a misspelled parameter fails instead
    // of being ignored.
    json params = doc->value("params", json::object());
    if (o.contains("params")) {
      if (!o["params"].is_object()) Fail(label, "params", "expected an object");
      for (auto& [k, v] : o["params"].items()) {
        if (!params.contains(k)) Fail(label, "params." + k, "not a parameter of " + path);
        params[k] = v;
      }
    }
    const json* objects = doc->contains("objects") ? &(*doc)["objects"] : nullptr;
    if (!objects || !objects->is_array() || objects->size() != 1)
      Fail(label, "prefab", path + " must hold exactly one root object");
    const json* root = &(*objects)[0];
    // Substitution also reaches the "params" of prefabs nested inside this one, which lets an
    // outer parameter be passed on to an inner instance.
    if (!params.empty()) root = &Substituted(*root, params);
    ++prefabs_;
    // Gives the instance its own id scope. An instance "boss" at the top level yields "boss/";
    // without an id, the first prefab of the load yields "prefab1/". The counter keeps several
    // unnamed instances apart.
    std::string inner =
        scope +
        (o.contains("id") && o["id"].is_string() ? o["id"].get<std::string>()
                                                 : "prefab" + std::to_string(prefabs_)) +
        "/";
    return BuildObject(*root, parent, inner, depth + 1);
  }

  void ApplyObjectKeys(const json& o, GameObject* obj, const std::string& label) {
    if (o.contains("name")) {
      if (!o["name"].is_string()) Fail(label, "name", "expected a text");
      obj->name = o["name"].get<std::string>();
    }
    if (o.contains("tag")) {
      if (!o["tag"].is_string()) Fail(label, "tag", "expected a text");
      obj->tag = o["tag"].get<std::string>();
    }
    if (o.contains("layer")) {
      const json& l = o["layer"];
      // -1 stands for every unusable value, whether an unknown name, a number out of range or
      // another JSON type, so a single check below reports them all.
      long long layer = -1;
      if (l.is_string())
        layer = Layers::NameToLayer(l.get<std::string>());
      else if (l.is_number_integer() &&
               !codec_detail::ReadInteger(l, 0, Layers::kCount - 1, layer, nullptr))
        layer = -1;
      if (layer < 0 || layer >= Layers::kCount) Fail(label, "layer", "unknown layer " + l.dump());
      obj->layer = static_cast<int>(layer);
    }
    if (o.contains("active")) {
      if (!o["active"].is_boolean()) Fail(label, "active", "expected true or false");
      obj->SetActive(o["active"].get<bool>());
    }
    std::string why;
    Transform* t = obj->transform();
    if (o.contains("position")) {
      Vec3 p;
      if (!FieldCodec<Vec3>::Read(o["position"], p, *this, &why)) Fail(label, "position", why);
      t->SetLocalPosition(p);
    }
    if (o.contains("rotation")) {
      float r;
      if (!FieldCodec<float>::Read(o["rotation"], r, *this, &why)) Fail(label, "rotation", why);
      t->SetLocalRotation(r);
    }
    if (o.contains("scale")) {
      // Three forms are accepted: 2 gives (2, 2, 2), [2, 3] gives (2, 3, 1), and anything else
      // must be readable as a Vec3.
      Vec3 s{1, 1, 1};
      if (o["scale"].is_number()) {
        float k;
        if (!FieldCodec<float>::Read(o["scale"], k, *this, &why)) Fail(label, "scale", why);
        s = {k, k, k};
      } else if (o["scale"].is_array() && o["scale"].size() == 2) {
        Vec2 s2;
        if (!FieldCodec<Vec2>::Read(o["scale"], s2, *this, &why)) Fail(label, "scale", why);
        s = {s2.x, s2.y, 1};
      } else if (!FieldCodec<Vec3>::Read(o["scale"], s, *this, &why)) {
        Fail(label, "scale", why);
      }
      t->SetLocalScale(s);
    }
  }

  void AddComponent(const json& c, GameObject* obj, size_t inherited, const std::string& scope,
                    const std::string& label) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      Fail(label, "components", "each component needs a \"type\"");
    std::string typeName = c["type"].get<std::string>();
    const ComponentType* type = TypeRegistry::Get().Find(typeName);
    if (!type || !type->create) Fail(label, "", "unknown component \"" + typeName + "\"");
    // Override entries count towards the limit as well, although they create no component.
    if (++components_ > kMaxComponents)
      Fail(label, "components",
           "more than " + std::to_string(kMaxComponents) + " components in one load");
    // A prefab instance's entry of a type the prefab root already has overrides its fields.
    Component* target = nullptr;
    // Only the first `inherited` components are searched, so two entries of one type in the same
    // list give two components. If the prefab made several of that type, the last one is the
    // target.
    for (size_t i = 0; i < inherited; ++i)
      if (&obj->components()[i]->Type() == type) target = obj->components()[i].get();
    if (!target) target = obj->AddComponent(type->create());
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) Fail(label, typeName + ".enabled", "expected true or false");
      target->SetEnabled(c["enabled"].get<bool>());
    }
    // Keeps a pointer into the JSON rather than a copy, so the document must stay alive and
    // unchanged until ReadFields has run.
    pending_.push_back({target, &c, label, scope});
  }

  Scene& scene_;
  std::string file_;
  std::map<std::string, GameObject*> ids_;
  std::string scope_;
  std::vector<PendingFields> pending_;
  int prefabs_ = 0;  ///< prefabs built so far: names the scope of one without an id
  size_t components_ = 0;

 public:
  /// Every object created so far (removed again when the load fails).
  std::vector<Handle<GameObject>> created_;
};

}  // namespace

std::vector<GameObject*> SceneLoader::Build(Scene& scene, const json& doc, const std::string& label,
                                            Transform* parent, std::string* error) {
  std::vector<GameObject*> roots;
  Resources::LoadPass pass;
  Builder b(scene, label);
  try {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      throw LoadError(label + ": a scene file needs an \"objects\" list");
    for (auto& o : doc["objects"]) {
      roots.push_back(b.BuildObject(o, parent, "", 0));
    }
    b.ReadFields();
  } catch (const LoadError& e) {
    // Destroying an object takes its children with it, so handles further down the list may
    // already be empty and have to be checked one by one.
    for (auto& h : b.created_)
      if (GameObject* o = h.Get()) scene.DestroyImmediate(o);
    if (error) *error = e.what();
    return {};
  }
  // Left until every root is built and every field read, so an Awake in the first root can already
  // use objects of the last.
  for (GameObject* r : roots) scene.FinishConstruction(r);
  return roots;
}

std::vector<GameObject*> SceneLoader::Load(Scene& scene, const std::string& path,
                                           Transform* parent) {
  std::string why;
  const json* doc = Resources::LoadJson(path, &why);
  if (!doc) {
    log::Error("cannot load " + path + ": " + why);
    return {};
  }
  auto roots = Build(scene, *doc, path + ".json", parent, &why);
  // Build writes the text only when it fails. A document with an empty object list also gives no
  // roots, but is not reported as an error by Build.
  if (roots.empty() && !why.empty()) log::Error(why);
  return roots;
}

GameObject* SceneLoader::Instantiate(Scene& scene, const std::string& path, Transform* parent) {
  auto roots = Load(scene, path, parent);
  if (roots.empty()) return nullptr;
  if (roots.size() > 1) {
    log::Error(path + ".json: expected one root object, found " + std::to_string(roots.size()));
    // The roots have already been awakened by Load at this point, so they are removed at once
    // rather than left in the scene.
    for (GameObject* r : roots) scene.DestroyImmediate(r);
    return nullptr;
  }
  return roots[0];
}

}  // namespace engine
