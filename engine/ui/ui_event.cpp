/*
 * An event calls two kinds of targets: bindings, which name a handler on a game object and are
 * read, written and copied by the codec, and listeners added in code, which the codec leaves
 * alone. Invoke runs the bindings first, through the handler registry, then the listeners in the
 * order they were added. Reading checks every binding against the registry, so handlers must be
 * registered before the data is loaded.
 */
#include "engine/ui/ui_event.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/handler_registry.h"

namespace engine {

int UIEvent::AddListener(std::function<void()> listener) {
  listeners_.push_back({nextId_, std::move(listener), false, {}});
  return nextId_++;
}

int UIEvent::AddListener(Object* owner, std::function<void()> listener) {
  // The flag tells a listener whose owner is gone from one that was added without an owner.
  listeners_.push_back({nextId_, std::move(listener), true, Handle<Object>(owner)});
  return nextId_++;
}

void UIEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void UIEvent::RemoveAllListeners() { listeners_.clear(); }

void UIEvent::Invoke() const {
  // Copies: a handler may change this event (or destroy its owner) while it runs.
  std::vector<UIEventBinding> calls = bindings;
  std::vector<Listener> listeners = listeners_;
  for (const UIEventBinding& b : calls) {
    GameObject* target = b.target.Get();
    if (!target) {
      log::Error("UI event: the target of handler " + b.handler + " no longer exists");
      continue;
    }
    if (!HandlerRegistry::Get().Invoke(*target, b.handler))
      log::Error("UI event: object \"" + target->name + "\" has no handler " + b.handler);
  }
  // Since the list is a copy, a listener removed by an earlier handler still runs in this round,
  // and one added now waits for the next Invoke.
  for (const Listener& l : listeners) {
    if (l.owned && !l.owner) continue;
    if (l.run) l.run();
  }
}

bool FieldCodec<UIEvent>::Read(const nlohmann::json& j, UIEvent& v, const LoadContext& ctx,
                               std::string* err) {
  if (!j.is_array()) {
    if (err) *err = "expected a list of bindings";
    return false;
  }
  // Filled apart from v, so a bad binding leaves the event's old bindings in place.
  std::vector<UIEventBinding> out;
  for (size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& b = j[i];
    std::string at = "binding " + std::to_string(i) + ": ";
    // The size test rejects extra keys, so an unsupported key is an error instead of being
    // ignored.
    if (!b.is_object() || !b.contains("handler") || !b["handler"].is_string() ||
        !b.contains("target") || b.size() != 2) {
      if (err) *err = at + "expected {\"target\": \"#id\", \"handler\": \"Name\"}";
      return false;
    }
    std::string handler = b["handler"].get<std::string>();
    GameObject* target = nullptr;
    std::string why;
    bool resolved = codec_detail::ReadObjectRef(b["target"], ctx, target, &why);
    if (!resolved || !target) {
      if (err) *err = at + (resolved ? std::string("a binding needs a target") : why);
      return false;
    }
    if (!HandlerRegistry::Get().Has(handler)) {
      if (err) *err = at + "unknown handler " + handler;
      return false;
    }
    if (!HandlerRegistry::Get().FindReceiver(*target, handler)) {
      if (err)
        *err = at + "object " + b["target"].get<std::string>() + " has no handler " + handler;
      return false;
    }
    out.push_back({Handle<GameObject>(target), handler});
  }
  v.bindings = std::move(out);
  return true;
}

nlohmann::json FieldCodec<UIEvent>::Write(const UIEvent& v) {
  nlohmann::json a = nlohmann::json::array();
  for (const UIEventBinding& b : v.bindings)
    a.push_back({{"target", codec_detail::RefName(b.target.Get())}, {"handler", b.handler}});
  return a;
}

void FieldCodec<UIEvent>::Copy(const UIEvent& s, UIEvent& d, const RemapTable& remap) {
  // Only the bindings of d are replaced; its listeners stay, and those of s are not copied.
  d.bindings.clear();
  for (const UIEventBinding& b : s.bindings) {
    UIEventBinding c = b;
    FieldCodec<Handle<GameObject>>::Copy(b.target, c.target, remap);
    d.bindings.push_back(std::move(c));
  }
}

}  // namespace engine
