#pragma once
// How each field type is read from scene data, written to a snapshot and copied by
// Instantiate. A new field type adds a FieldCodec specialisation next to its own header.
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/object.h"

namespace engine {

class GameObject;
class Component;

/// Resolves "#id" references while a scene file is read.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// The object with this id in the file being loaded, or null.
  virtual GameObject* FindObject(const std::string& id) const = 0;
};

/// Original → copy, for every object and component of a copied hierarchy.
using RemapTable = std::unordered_map<const Object*, Object*>;

template <class M, class Enable = void>
struct FieldCodec;  // no codec: the field type is not declarable

namespace codec_detail {
inline bool Fail(std::string* err, const char* why) {
  if (err) *err = why;
  return false;
}
/// Largest magnitude of a decimal number in scene data: far beyond any scene, and small
/// enough that physics and rendering never overflow a float with it.
constexpr double kMaxSceneNumber = 1e6;
/// A finite number within ±kMaxSceneNumber.
bool ReadNumber(const nlohmann::json& j, double& out, std::string* err);
/// An integral number within [lo, hi].
bool ReadInteger(const nlohmann::json& j, long long lo, long long hi, long long& out,
                 std::string* err);
bool ReadFloats(const nlohmann::json& j, float* out, int n, std::string* err);
/// "#id" → object; null JSON → null. False with a reason for anything else.
bool ReadObjectRef(const nlohmann::json& j, const LoadContext& ctx, GameObject*& out,
                   std::string* err);
/// Name of a referenced object for snapshots ("" when empty).
std::string RefName(const GameObject* o);
}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
  static const char* Name() { return "bool"; }
  static bool Read(const nlohmann::json& j, bool& v, const LoadContext&, std::string* err) {
    if (!j.is_boolean()) return codec_detail::Fail(err, "expected true or false");
    v = j.get<bool>();
    return true;
  }
  static nlohmann::json Write(const bool& v) { return v; }
  static void Copy(const bool& s, bool& d, const RemapTable&) { d = s; }
};

template <class N>
struct FieldCodec<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
  static const char* Name() { return std::is_integral_v<N> ? "int" : "float"; }
  static bool Read(const nlohmann::json& j, N& v, const LoadContext&, std::string* err) {
    if constexpr (std::is_integral_v<N>) {
      static_assert(sizeof(N) <= sizeof(long long) && !std::is_same_v<N, unsigned long long> &&
                    !std::is_same_v<N, unsigned long>);
      long long i;
      if (!codec_detail::ReadInteger(j, std::numeric_limits<N>::min(),
                                     std::numeric_limits<N>::max(), i, err))
        return false;
      v = static_cast<N>(i);
    } else {
      double d;
      if (!codec_detail::ReadNumber(j, d, err)) return false;
      v = static_cast<N>(d);
    }
    return true;
  }
  static nlohmann::json Write(const N& v) { return v; }
  static void Copy(const N& s, N& d, const RemapTable&) { d = s; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* Name() { return "enum"; }
  // The declaring type gives the valid values with TypeBuilder::Range.
  static bool Read(const nlohmann::json& j, E& v, const LoadContext&, std::string* err) {
    long long i;
    if (!j.is_number_integer()) return codec_detail::Fail(err, "expected an integer");
    if (!codec_detail::ReadInteger(j, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max(), i, err))
      return false;
    v = static_cast<E>(i);
    return true;
  }
  static nlohmann::json Write(const E& v) { return static_cast<int>(v); }
  static void Copy(const E& s, E& d, const RemapTable&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static const char* Name() { return "text"; }
  static bool Read(const nlohmann::json& j, std::string& v, const LoadContext&, std::string* err) {
    if (!j.is_string()) return codec_detail::Fail(err, "expected a text");
    v = j.get<std::string>();
    return true;
  }
  static nlohmann::json Write(const std::string& v) { return v; }
  static void Copy(const std::string& s, std::string& d, const RemapTable&) { d = s; }
};

template <>
struct FieldCodec<Vec2> {
  static const char* Name() { return "vec2"; }
  static bool Read(const nlohmann::json& j, Vec2& v, const LoadContext&, std::string* err) {
    return codec_detail::ReadFloats(j, &v.x, 2, err);
  }
  static nlohmann::json Write(const Vec2& v) { return {v.x, v.y}; }
  static void Copy(const Vec2& s, Vec2& d, const RemapTable&) { d = s; }
};

template <>
struct FieldCodec<Vec3> {
  static const char* Name() { return "vec3"; }
  static bool Read(const nlohmann::json& j, Vec3& v, const LoadContext&, std::string* err) {
    if (j.is_array() && j.size() == 2) {
      v.z = 0;
      return codec_detail::ReadFloats(j, &v.x, 2, err);
    }
    return codec_detail::ReadFloats(j, &v.x, 3, err);
  }
  static nlohmann::json Write(const Vec3& v) { return {v.x, v.y, v.z}; }
  static void Copy(const Vec3& s, Vec3& d, const RemapTable&) { d = s; }
};

template <>
struct FieldCodec<Color> {
  static const char* Name() { return "color"; }
  static bool Read(const nlohmann::json& j, Color& v, const LoadContext&, std::string* err);
  static nlohmann::json Write(const Color& v) { return {v.r, v.g, v.b, v.a}; }
  static void Copy(const Color& s, Color& d, const RemapTable&) { d = s; }
};

template <>
struct FieldCodec<Rect> {
  static const char* Name() { return "rect"; }
  static bool Read(const nlohmann::json& j, Rect& v, const LoadContext&, std::string* err) {
    return codec_detail::ReadFloats(j, &v.x, 4, err);
  }
  static nlohmann::json Write(const Rect& v) { return {v.x, v.y, v.width, v.height}; }
  static void Copy(const Rect& s, Rect& d, const RemapTable&) { d = s; }
};

/// Reference to an object or a component: "#id" in scene data (for a component type, the
/// first component of that type on the object with that id).
template <class T>
struct FieldCodec<Handle<T>> {
  static const char* Name() { return "reference"; }
  static bool Read(const nlohmann::json& j, Handle<T>& v, const LoadContext& ctx, std::string* err);
  static nlohmann::json Write(const Handle<T>& v);
  static void Copy(const Handle<T>& s, Handle<T>& d, const RemapTable& remap) {
    T* target = s.Get();
    if (target) {
      auto it = remap.find(static_cast<const Object*>(target));
      if (it != remap.end()) {
        d = Handle<T>(static_cast<T*>(it->second));
        return;
      }
    }
    d = s;
  }
};

template <class E>
struct FieldCodec<std::vector<E>> {
  static std::string NameStr() { return std::string("list of ") + FieldCodec<E>::Name(); }
  static const char* Name() {
    static const std::string n = NameStr();
    return n.c_str();
  }
  static bool Read(const nlohmann::json& j, std::vector<E>& v, const LoadContext& ctx,
                   std::string* err) {
    if (!j.is_array()) return codec_detail::Fail(err, "expected a list");
    std::vector<E> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string e;
      if (!FieldCodec<E>::Read(j[i], out[i], ctx, &e)) {
        if (err) *err = "item " + std::to_string(i) + ": " + e;
        return false;
      }
    }
    v = std::move(out);
    return true;
  }
  static nlohmann::json Write(const std::vector<E>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(FieldCodec<E>::Write(e));
    return a;
  }
  static void Copy(const std::vector<E>& s, std::vector<E>& d, const RemapTable& remap) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldCodec<E>::Copy(s[i], d[i], remap);
  }
};

}  // namespace engine

#include "engine/scene/field_codec_ref.h"
