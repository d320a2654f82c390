#pragma once
// A plain record that puts one object onto another's place, as level components list them
// in scene data: {"obj": "#id", "target": "#id"}.
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

struct MoveObjAttribute {
  engine::Handle<engine::GameObject> obj;    ///< the object to move
  engine::Handle<engine::Transform> target;  ///< where to put it

  /// Sets the world position of `obj` to that of `target`, all three coordinates.
  void MoveToTarget() const;
};

namespace engine {
template <>
struct FieldCodec<MoveObjAttribute> {
  static const char* Name() { return "MoveObjAttribute"; }
  static bool Read(const nlohmann::json& j, MoveObjAttribute& v, const LoadContext& ctx,
                   std::string* err);
  static nlohmann::json Write(const MoveObjAttribute& v);
  static void Copy(const MoveObjAttribute& s, MoveObjAttribute& d, const RemapTable& remap);
};
}  // namespace engine
