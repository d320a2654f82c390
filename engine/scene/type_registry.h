#pragma once
// The one declaration of each component type: its name, how to create it and its fields
// (name, type, member). The scene loader, Instantiate and the trace snapshot all use it.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/type_registry_fwd.h"

namespace engine {

struct FieldDesc {
  std::string name;
  std::string typeName;
  /// Reads the JSON value into the component; false with a reason on a wrong type.
  std::function<bool(Component&, const nlohmann::json&, const LoadContext&, std::string*)> read;
  std::function<nlohmann::json(const Component&)> write;
  std::function<void(const Component&, Component&, const RemapTable&)> copy;
  /// The valid values of a number or enum field (each item of a list), when limited.
  std::optional<std::pair<double, double>> range;
};

namespace field_checks {
/// False with a reason when `j` (a number, or a list of them) lies outside [lo, hi].
bool InRange(const nlohmann::json& j, double lo, double hi, std::string* err);
/// False with a reason when the text `j` is not a path inside the asset folder.
bool IsAssetPath(const nlohmann::json& j, std::string* err);
}  // namespace field_checks

class ComponentType {
 public:
  std::string name;
  const ComponentType* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;  ///< null for abstract types
  std::vector<FieldDesc> ownFields;

  /// Fields of the base types first, then this type's.
  std::vector<const FieldDesc*> AllFields() const;
  const FieldDesc* FindField(const std::string& field) const;
  bool IsA(const ComponentType& other) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& t) : type_(t) {}
  /// Declares a field; `member` may belong to a base class of T.
  template <class M, class C>
  requires std::is_base_of_v<C, T> TypeBuilder& Field(const std::string& name, M C::*member) {
    FieldDesc d;
    d.name = name;
    d.typeName = FieldCodec<M>::Name();
    d.read = [member](Component& c, const nlohmann::json& j, const LoadContext& ctx,
                      std::string* err) {
      return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx, err);
    };
    d.write = [member](const Component& c) {
      return FieldCodec<M>::Write(static_cast<const T&>(c).*member);
    };
    d.copy = [member](const Component& src, Component& dst, const RemapTable& remap) {
      FieldCodec<M>::Copy(static_cast<const T&>(src).*member, static_cast<T&>(dst).*member, remap);
    };
    type_.ownFields.push_back(std::move(d));
    return *this;
  }
  /// Limits the field declared last (a number, an enum or a list of numbers) to [lo, hi].
  TypeBuilder& Range(double lo, double hi) {
    FieldDesc& d = type_.ownFields.back();
    d.range = {lo, hi};
    d.read = [read = std::move(d.read), lo, hi](Component& c, const nlohmann::json& j,
                                                const LoadContext& ctx, std::string* err) {
      return read(c, j, ctx, err) && field_checks::InRange(j, lo, hi, err);
    };
    return *this;
  }
  /// The field declared last (a text) names a file inside the asset folder.
  TypeBuilder& AssetPath() {
    FieldDesc& d = type_.ownFields.back();
    d.read = [read = std::move(d.read)](Component& c, const nlohmann::json& j,
                                        const LoadContext& ctx, std::string* err) {
      return field_checks::IsAssetPath(j, err) && read(c, j, ctx, err);
    };
    return *this;
  }

 private:
  ComponentType& type_;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  const ComponentType* Find(const std::string& name) const;
  const std::map<std::string, std::unique_ptr<ComponentType>>& types() const { return types_; }

  template <class T, class Base>
  const ComponentType& Register(const std::string& name, void (*describe)(TypeBuilder<T>&)) {
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    if constexpr (!std::is_same_v<Base, Component>) t->base = &Base::StaticType();
    if constexpr (!std::is_abstract_v<T>) t->create = [] { return std::make_unique<T>(); };
    TypeBuilder<T> b(*t);
    describe(b);
    ComponentType& ref = *t;
    types_[name] = std::move(t);
    return ref;
  }

 private:
  std::map<std::string, std::unique_ptr<ComponentType>> types_;
};

/// Copies every declared field of `src` into `dst` (same type), remapping references.
void CopyFields(const Component& src, Component& dst, const RemapTable& remap);

}  // namespace engine

/// In the component's .cpp: registers type T (derived from BASE) and opens the body that
/// declares its fields with `type.Field("name", &T::member);`.
#define ZEN_REGISTER(T, BASE)                                                     \
  static void ZenDescribe_##T(::engine::TypeBuilder<T>& type);                    \
  const ::engine::ComponentType& T::StaticType() {                                \
    static const ::engine::ComponentType& t =                                     \
        ::engine::TypeRegistry::Get().Register<T, BASE>(#T, &ZenDescribe_##T);    \
    return t;                                                                     \
  }                                                                               \
  [[maybe_unused]] static const bool zenRegistered_##T = (T::StaticType(), true); \
  static void ZenDescribe_##T([[maybe_unused]] ::engine::TypeBuilder<T>& type)
