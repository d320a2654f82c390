#pragma once
// Sprite pictures of UI images: SVG rasterised at the drawn size, other formats as they are.
#include <memory>
#include <string>

#include "engine/math/vec.h"

namespace engine {

class Renderer;
class Texture;

namespace ui_sprite {

bool IsSvg(const std::string& path);
/// The picture for a rectangle of `pixelWidth` x `pixelHeight` screen pixels; null when it
/// cannot be read (the renderer reports that once).
std::shared_ptr<Texture> Load(Renderer& renderer, const std::string& path, int pixelWidth,
                              int pixelHeight);
/// The picture's own size in pixels; 0 when it cannot be read.
Vec2 NativeSize(Renderer& renderer, const std::string& path);

}  // namespace ui_sprite
}  // namespace engine
