/*
 * A process-wide table maps each handler name to the entries registered under it, and finding and
 * running a handler both go through Match.
 */
#include "engine/ui/handler_registry.h"

#include "engine/scene/game_object.h"

namespace engine {

HandlerRegistry& HandlerRegistry::Get() {
  static HandlerRegistry registry;
  return registry;
}

void HandlerRegistry::Add(const std::string& name, Entry entry) {
  entries_[name].push_back(std::move(entry));
}

bool HandlerRegistry::Has(const std::string& name) const { return entries_.count(name) > 0; }

const HandlerRegistry::Entry* HandlerRegistry::Match(const Component& c,
                                                     const std::string& name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  // Entries are tried in the order they were added, so with a base and a derived type under one
  // name the earlier registration wins.
  for (const Entry& e : it->second)
    if (e.accepts(c)) return &e;
  return nullptr;
}

Component* HandlerRegistry::FindReceiver(const GameObject& target, const std::string& name) const {
  for (auto& c : target.components())
    if (Match(*c, name)) return c.get();
  return nullptr;
}

bool HandlerRegistry::Invoke(const GameObject& target, const std::string& name) const {
  Component* receiver = FindReceiver(target, name);
  // Past this check Match cannot return null: FindReceiver chose the component by the same test.
  if (!receiver) return false;
  // Copied: the handler may add components or handlers while it runs.
  auto run = Match(*receiver, name)->run;
  run(*receiver);
  return true;
}

}  // namespace engine
