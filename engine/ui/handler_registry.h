#pragma once
// Named parameterless handlers of component types: the targets that bindable events in scene
// data call, e.g. RegisterHandler<ListLevel>("OnOpen", &ListLevel::OnOpen).
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class GameObject;

class HandlerRegistry {
 public:
  struct Entry {
    std::function<bool(const Component&)> accepts;  ///< the component is of the registering type
    std::function<void(Component&)> run;
  };

  static HandlerRegistry& Get();
  void Add(const std::string& name, Entry entry);
  bool Has(const std::string& name) const;
  /// The first component of `target`, in component order, that has handler `name`.
  Component* FindReceiver(const GameObject& target, const std::string& name) const;
  /// Runs handler `name` on its receiver in `target`; false when there is none.
  bool Invoke(const GameObject& target, const std::string& name) const;

 private:
  const Entry* Match(const Component& c, const std::string& name) const;
  std::map<std::string, std::vector<Entry>> entries_;
};

/// Makes the public parameterless method `method` of component type T callable by name.
template <class T>
void RegisterHandler(const std::string& name, void (T::*method)()) {
  static_assert(std::is_base_of_v<Component, T>, "handlers belong to component types");
  HandlerRegistry::Get().Add(
      name, {[](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
             [method](Component& c) {
               if (auto* t = dynamic_cast<T*>(&c)) (t->*method)();
             }});
}

}  // namespace engine
