/*
 * Puts one object at another's position and gives the scene codec its JSON reading, writing and
 * copying for that pair. Each codec function passes the two handles to the handle codecs, so the
 * code here deals with the two keys and the error text.
 */
#include "level_blocks/move_obj_attribute.h"

#include "engine/scene/field_codec_ref.h"

void MoveObjAttribute::MoveToTarget() const {
  if (obj && target) obj->transform()->SetPosition(target->position());
}

namespace engine {

using ObjCodec = FieldCodec<Handle<GameObject>>;
using NodeCodec = FieldCodec<Handle<Transform>>;

bool FieldCodec<MoveObjAttribute>::Read(const nlohmann::json& j, MoveObjAttribute& v,
                                        const LoadContext& ctx, std::string* err) {
  if (!j.is_object()) return codec_detail::Fail(err, R"(expected {"obj": "#id", "target": "#id"})");
  // A key that is absent leaves its handle as it was, so an empty object reads successfully and
  // changes nothing.
  for (auto& [key, value] : j.items()) {
    std::string why;
    bool ok = false;
    if (key == "obj")
      ok = ObjCodec::Read(value, v.obj, ctx, &why);
    else if (key == "target")
      ok = NodeCodec::Read(value, v.target, ctx, &why);
    else
      why = "unknown key";
    // The first bad entry ends the read, with its key in front of the reason, as in "foo: unknown
    // key"; handles read before it keep their new values.
    if (!ok) {
      if (err) *err = key + ": " + why;
      return false;
    }
  }
  return true;
}

nlohmann::json FieldCodec<MoveObjAttribute>::Write(const MoveObjAttribute& v) {
  return {{"obj", ObjCodec::Write(v.obj)}, {"target", NodeCodec::Write(v.target)}};
}

void FieldCodec<MoveObjAttribute>::Copy(const MoveObjAttribute& s, MoveObjAttribute& d,
                                        const RemapTable& remap) {
  ObjCodec::Copy(s.obj, d.obj, remap);
  NodeCodec::Copy(s.target, d.target, remap);
}

}  // namespace engine
