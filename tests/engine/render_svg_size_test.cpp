// The size of an SVG read from its root element is the size rasterising gives: for every
// picture of the game and for the ways a document can state it; what the attributes do not
// settle is left to the rasteriser.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/svg_size.h"
#include "engine/scene/resources.h"

namespace engine {
namespace render_svg_size_test {

/// The size SDL_image rasterises the document to at its own scale; {-1, -1} when it fails.
Vec2 RasterisedSize(const std::string& text) {
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* s = rw ? IMG_LoadSVG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s) return {-1, -1};
  Vec2 size{static_cast<float>(s->w), static_cast<float>(s->h)};
  SDL_FreeSurface(s);
  return size;
}

std::string Svg(const std::string& attributes) {
  return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
         "><rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" stroke-width=\"90\" fill=\"red\"/></svg>";
}

TEST(SvgSize, EveryPictureOfTheGameReadsAsItRasterises) {
  int pictures = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Resources::AssetDir())) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    SCOPED_TRACE(entry.path().string());
    Vec2 read;
    ASSERT_TRUE(svg::ReadSize(text.str(), &read));
    Vec2 raster = RasterisedSize(text.str());
    EXPECT_EQ(read.x, raster.x);
    EXPECT_EQ(read.y, raster.y);
    ++pictures;
  }
  EXPECT_GT(pictures, 0);
}

TEST(SvgSize, AttributesAgreeWithTheRasteriserOrAreLeftToIt) {
  struct Case {
    const char* attributes;
    bool read;  ///< the attributes settle the size
  };
  const Case cases[] = {
      {R"(width="96" height="64")", true},
      {R"(width="10.5" height="7.2")", true},  // rounded up
      {R"(width="10.5px" height="7.2px" viewBox="0 0 20 20")", true},
      {R"(viewBox="0 0 33.3 12.1")", true},
      {R"(viewBox="0,0,40,30")", true},
      {R"(width="40" viewBox="0 0 20 10")", true},  // the height from the viewBox
      {R"(height="30" viewBox="0 0 20 10")", true},
      {R"(width="1e1" height="5")", true},
      {R"(width='12' height='8')", true},
      {R"(width="2in" height="1in")", false},
      {R"(width="50%" height="50%" viewBox="0 0 20 10")", false},
      {R"(width=" 12 " height="8")", false},
      {R"(width="12")", false},  // the height from the drawing's bounds
      {R"(fill="red")", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    std::string text = Svg(c.attributes);
    Vec2 read;
    ASSERT_EQ(svg::ReadSize(text, &read), c.read);
    if (!c.read) continue;
    Vec2 raster = RasterisedSize(text);
    EXPECT_EQ(read.x, raster.x);
    EXPECT_EQ(read.y, raster.y);
  }
  Vec2 unused;
  EXPECT_FALSE(svg::ReadSize("not a picture", &unused));
  EXPECT_FALSE(svg::ReadSize("<svgx width=\"3\" height=\"3\">", &unused));
  EXPECT_FALSE(svg::ReadSize("<svg width=\"3\" height=\"3\"", &unused));
}

}  // namespace render_svg_size_test
}  // namespace engine
