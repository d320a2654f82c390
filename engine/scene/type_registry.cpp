/*
 * Answers run-time questions about component types and holds the value checks that field readers
 * apply to scene JSON. Each type points to its base, so field lookup and type tests walk up that
 * chain, while listing fields recurses to the root first. Copying a component goes through that
 * listing.
 */
#include "engine/scene/type_registry.h"

#include <cstdio>

#include "engine/scene/resources.h"

namespace engine {

namespace field_checks {
namespace {
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

// Lists recurse, so an error in a nested list gathers one "item N: " prefix per level.
bool InRange(const nlohmann::json& j, double lo, double hi, std::string* err) {
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) {
      std::string why;
      if (!InRange(j[i], lo, hi, &why)) {
        if (err) *err = "item " + std::to_string(i) + ": " + why;
        return false;
      }
    }
    return true;
  }
  if (!j.is_number()) return true;  // the field's own codec has judged the type
  double v = j.get<double>();
  if (v >= lo && v <= hi) return true;
  if (err)
    *err = "expected a value from " + Number(lo) + " to " + Number(hi) + ", found " + j.dump();
  return false;
}

bool IsAssetPath(const nlohmann::json& j, std::string* err) {
  // Runs before the field's codec, so text of the wrong type passes here and is left to that
  // codec.
  if (!j.is_string() || j.get_ref<const std::string&>().empty()) return true;
  return Resources::IsAssetPath(j.get<std::string>(), err);
}
}  // namespace field_checks

std::vector<const FieldDesc*> ComponentType::AllFields() const {
  std::vector<const FieldDesc*> out;
  if (base) out = base->AllFields();
  for (auto& f : ownFields) out.push_back(&f);
  return out;
}

const FieldDesc* ComponentType::FindField(const std::string& field) const {
  // Starts at this type, so a field redeclared here hides the base's field of that name.
  for (const ComponentType* t = this; t; t = t->base)
    for (auto& f : t->ownFields)
      if (f.name == field) return &f;
  return nullptr;
}

bool ComponentType::IsA(const ComponentType& other) const {
  for (const ComponentType* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

TypeRegistry& TypeRegistry::Get() {
  // Built on first use, so registrations made during static initialization find it ready whatever
  // the file order.
  static TypeRegistry r;
  return r;
}

const ComponentType* TypeRegistry::Find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

void CopyFields(const Component& src, Component& dst, const RemapTable& remap) {
  for (const FieldDesc* f : src.Type().AllFields()) f->copy(src, dst, remap);
}

}  // namespace engine
