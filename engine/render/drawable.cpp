/*
 * Builds the local-to-pixel matrix, object transform first and camera second, and registers the
 * tint and sorting fields that drawables share.
 */
#include "engine/render/drawable.h"

#include "engine/scene/type_registry.h"

namespace engine {

Affine Drawable::LocalToScreen(const DrawContext& ctx) const {
  return ctx.worldToScreen * transform()->LocalToWorld();
}

ZEN_REGISTER(Drawable, Component) {
  type.Field("color", &Drawable::color);
  type.Field("sortingLayer", &Drawable::sortingLayer);
  type.Field("sortingOrder", &Drawable::sortingOrder);
}

}  // namespace engine
