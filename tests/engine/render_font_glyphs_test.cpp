// The bundled fonts are cut down to the characters the game shows: every character of every
// text in the game's files, and the Latin letters and punctuation that names and texts from
// the services use, must have a glyph in each of them.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/scene/resources.h"

namespace engine {
namespace render_font_glyphs_test {

/// The code points of UTF-8 text (the files are valid UTF-8: the loader reads them so).
void AddCodePoints(const std::string& s, std::set<char32_t>& out) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xe0 ? 1 : c < 0xf0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    if (cp >= 0x20) out.insert(cp);
    i += extra + 1;
  }
}

void AddStrings(const nlohmann::json& j, std::set<char32_t>& out) {
  if (j.is_string()) AddCodePoints(j.get<std::string>(), out);
  if (j.is_array() || j.is_object())
    for (const auto& e : j) AddStrings(e, out);
}

TEST(FontGlyphs, EveryCharacterTheGameShowsIsInEachBundledFont) {
  std::set<char32_t> needed;
  for (char32_t c = 0x20; c <= 0x7e; ++c) needed.insert(c);
  for (char32_t c = 0xa0; c <= 0x17f; ++c) needed.insert(c);
  for (char32_t c : {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201c', U'\u201d', U'\u2022',
                     U'\u2026', U'\u20ac', U'\u2122'})
    needed.insert(c);
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Resources::AssetDir())) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    AddStrings(nlohmann::json::parse(in, nullptr, true, true), needed);
    ++files;
  }
  ASSERT_GT(files, 0);
  EXPECT_TRUE(needed.count(U'\u00d7'));  // the close mark of the rewarded video

  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  for (const char* face : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}) {
    SCOPED_TRACE(face);
    TTF_Font* font = TTF_OpenFont(Resources::FullPath(face).c_str(), 32);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    std::string missing;
    for (char32_t c : needed)
      if (!TTF_GlyphIsProvided32(font, c)) missing += " U+" + std::to_string(c);
    EXPECT_EQ(missing, "");
    TTF_CloseFont(font);
  }
  TTF_Quit();
}

}  // namespace render_font_glyphs_test
}  // namespace engine
