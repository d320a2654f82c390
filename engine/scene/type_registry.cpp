#include "engine/scene/type_registry.h"

namespace engine {

std::vector<const FieldDesc*> ComponentType::AllFields() const {
  std::vector<const FieldDesc*> out;
  if (base) out = base->AllFields();
  for (auto& f : ownFields) out.push_back(&f);
  return out;
}

const FieldDesc* ComponentType::FindField(const std::string& field) const {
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
