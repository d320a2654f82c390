#pragma once
// The component declaration macro without the registry itself (for low-level headers).
namespace engine {
class ComponentType;
}

#ifndef ZEN_COMPONENT
/// Inside a component class: declares its registered type.
#define ZEN_COMPONENT(T)                                                           \
 public:                                                                           \
  static const ::engine::ComponentType& StaticType();                              \
  const ::engine::ComponentType& Type() const override { return T::StaticType(); } \
                                                                                   \
 private:
#endif
