/*
 * Reads an SVG's size by scanning the text of its root start tag, without an XML parser. ReadSize
 * cuts the tag out of the document, Attribute finds values in it, and Length and ViewBox turn them
 * into numbers. Whatever these helpers do not understand makes ReadSize return false and leave the
 * output untouched, so a caller can fall back to another way of measuring.
 */
#include "engine/render/svg_size.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine::svg {
namespace {

/// A number as the whole of `text`, optionally followed by "px".
std::optional<float> Length(std::string_view text) {
  // "24px" and "24" both give 24. "50%" or "2em" leaves characters after the number and is
  // refused, as is a leading space, which from_chars does not skip.
  if (text.ends_with("px")) text.remove_suffix(2);
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

/// The four numbers of a viewBox, separated by spaces or commas.
bool ViewBox(std::string_view text, float out[4]) {
  size_t i = 0;
  for (int n = 0; n < 4; ++n) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == '\t')) ++i;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), out[n]);
    if (ec != std::errc()) return false;
    i = static_cast<size_t>(end - text.data());
  }
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  // Anything but white space after the fourth number, such as a fifth one, makes the viewBox
  // invalid.
  return i == text.size();
}

/// The value of attribute `name` in the start tag `tag`; nullopt when it is not there.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    size_t nameStart = i;
    while (i < tag.size() && tag[i] != '=' && !std::isspace(static_cast<unsigned char>(tag[i])))
      ++i;
    std::string_view attr = tag.substr(nameStart, i - nameStart);
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') {
      // Without this step a lone quote or similar could leave the index where it was and the loop
      // would not end.
      if (i == nameStart) ++i;  // a stray character
      continue;
    }
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    // A value without quotes ends the search, since its end cannot be told reliably.
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
    char quote = tag[i++];
    size_t close = tag.find(quote, i);
    if (close == std::string_view::npos) return std::nullopt;
    if (attr == name) return tag.substr(i, close - i);
    // Continues after the closing quote, so text inside one attribute's value is not mistaken for
    // another attribute's name.
    i = close + 1;
  }
  return std::nullopt;
}

}  // namespace

bool ReadSize(std::string_view document, Vec2* size) {
  size_t start = document.find("<svg");
  if (start == std::string_view::npos) return false;
  size_t end = document.find('>', start);
  if (end == std::string_view::npos) return false;
  std::string_view tag = document.substr(start + 4, end - start - 4);
  // The name must end here, so a longer element name that merely begins with "svg" is refused.
  if (!tag.empty() && !std::isspace(static_cast<unsigned char>(tag[0]))) return false;
  float box[4] = {0, 0, 0, 0};
  auto viewBox = Attribute(tag, "viewBox");
  bool hasBox = viewBox && ViewBox(*viewBox, box);
  // A malformed viewBox refuses the document even when width and height are both given.
  if (viewBox && !hasBox) return false;
  auto side = [&](std::string_view name, float fallback) -> std::optional<float> {
    auto value = Attribute(tag, name);
    // Falls back only when the attribute is absent; one that is present but unreadable fails. With
    // viewBox "0 0 24 16" and width "48", the size is 48 by 16.
    if (!value) return hasBox ? std::optional<float>(fallback) : std::nullopt;
    return Length(*value);
  };
  std::optional<float> w = side("width", box[2]), h = side("height", box[3]);
  if (!w || !h || *w <= 0 || *h <= 0) return false;
  *size = {std::ceil(*w), std::ceil(*h)};
  return true;
}

}  // namespace engine::svg
