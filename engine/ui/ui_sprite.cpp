/*
 * Picks the loading route by file ending: SVG is rasterised at the requested size, while other
 * pictures ignore that size.
 */
#include "engine/ui/ui_sprite.h"

#include <algorithm>
#include <cctype>

#include "engine/render/renderer.h"

namespace engine::ui_sprite {

bool IsSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  // Lower-cased so that "ICON.SVG" matches too; tolower needs the unsigned value.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

std::shared_ptr<Texture> Load(Renderer& renderer, const std::string& path, int pixelWidth,
                              int pixelHeight) {
  // An element thinner than half a pixel rounds to 0, so each side is raised to at least 1.
  if (IsSvg(path)) return renderer.LoadSvg(path, std::max(1, pixelWidth), std::max(1, pixelHeight));
  return renderer.LoadImage(path);
}

Vec2 NativeSize(Renderer& renderer, const std::string& path) {
  if (IsSvg(path)) return renderer.SvgSize(path);
  std::shared_ptr<Texture> t = renderer.LoadImage(path);
  if (!t) return {};
  return {static_cast<float>(t->width()), static_cast<float>(t->height())};
}

}  // namespace engine::ui_sprite
