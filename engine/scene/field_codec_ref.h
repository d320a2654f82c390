/*
 * Resolves a reference in two steps: the "#id" gives an object, then a component handle takes that
 * object's first live component of type T.
 */
#pragma once
// Reference codecs need the full GameObject type.
#include "engine/scene/game_object.h"

namespace engine {

template <class T>
bool FieldCodec<Handle<T>>::Read(const nlohmann::json& j, Handle<T>& v, const LoadContext& ctx,
                                 std::string* err) {
  GameObject* o = nullptr;
  if (!codec_detail::ReadObjectRef(j, ctx, o, err)) return false;
  if (!o) {
    v.Reset();
    return true;
  }
  if constexpr (std::is_same_v<T, GameObject>) {
    v = Handle<T>(o);
  } else {
    T* c = o->GetComponent<T>();
    if (!c) {
      // Only a "#id" string yields a non-null object, so reading the JSON as a string cannot throw
      // here.
      if (err) *err = "object " + j.get<std::string>() + " has no component of the field's type";
      return false;
    }
    v = Handle<T>(c);
  }
  return true;
}

template <class T>
nlohmann::json FieldCodec<Handle<T>>::Write(const Handle<T>& v) {
  T* t = v.Get();
  if (!t) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>)
    return codec_detail::RefName(t);
  else
    return codec_detail::RefName(t->gameObject());
}

}  // namespace engine
