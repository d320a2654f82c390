#pragma once
// Bindable events: a list of (target object, handler name) bindings from scene data, e.g.
// "onClick": [{"target": "#listLevel", "handler": "OnOpen"}], plus listeners added by code.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"

namespace engine {

class GameObject;

struct UIEventBinding {
  Handle<GameObject> target;
  std::string handler;  ///< a name registered with RegisterHandler
};

class UIEvent {
 public:
  std::vector<UIEventBinding> bindings;

  /// Adds a listener; returns an id for RemoveListener.
  int AddListener(std::function<void()> listener);
  /// A listener that is skipped once `owner` has been destroyed.
  int AddListener(Object* owner, std::function<void()> listener);
  void RemoveListener(int id);
  void RemoveAllListeners();
  bool empty() const { return bindings.empty() && listeners_.empty(); }

  /// Runs the bindings in order, then the listeners in order. A binding whose target is gone
  /// or has no such handler is an error line; the others still run.
  void Invoke() const;

 private:
  struct Listener {
    int id = 0;
    std::function<void()> run;
    bool owned = false;
    Handle<Object> owner;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

/// A list of {"target": "#id", "handler": "Name"}; the handler must exist on the target.
template <>
struct FieldCodec<UIEvent> {
  static const char* Name() { return "event"; }
  static bool Read(const nlohmann::json& j, UIEvent& v, const LoadContext& ctx, std::string* err);
  static nlohmann::json Write(const UIEvent& v);
  /// Bindings only (targets inside the copied hierarchy remapped); listeners stay behind.
  static void Copy(const UIEvent& s, UIEvent& d, const RemapTable& remap);
};

}  // namespace engine
