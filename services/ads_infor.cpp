/*
 * Turns the remote list text into AdsInfor records, and single records into the JSON kept between
 * runs and back. Reading is strict: one bad entry refuses the whole list, and one member of the
 * wrong type refuses the stored record.
 */
#include "services/ads_infor.h"

#include <cerrno>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

// Keeps empty pieces: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece. A
// list that ends in ";" therefore has a last empty entry, which ParseCrossAdsList refuses.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? at : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

/// A whole decimal 32-bit integer, optionally signed; blanks around it are allowed.
std::optional<int> ParseInt32(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtoll reports overflow through errno and does not reset it on success, so an old error has
  // to be cleared first.
  errno = 0;
  long long v = std::strtoll(begin, &end, 10);
  if (end == begin || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

std::string AdsInfor::ToJson() const {
  nlohmann::ordered_json j;
  j["ID"] = ID;
  j["GameUrl"] = GameUrl;
  j["videoUrl"] = videoUrl;
  j["NameGame"] = NameGame;
  // The list comes from remote data: bytes that are not UTF-8 are stored as U+FFFD instead
  // of aborting the write.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<AdsInfor> AdsInfor::FromJson(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  AdsInfor a;
  // A member that is absent keeps its default; one of the wrong type spoils the record.
  auto text_of = [&j](const char* key, std::string& into) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) return false;
    into = j[key].get<std::string>();
    return true;
  };
  if (j.contains("ID")) {
    const auto& id = j["ID"];
    if (!id.is_number_integer() || id.get<long long>() < INT32_MIN ||
        id.get<long long>() > INT32_MAX)
      return std::nullopt;
    a.ID = id.get<int>();
  }
  if (!text_of("GameUrl", a.GameUrl) || !text_of("videoUrl", a.videoUrl) ||
      !text_of("NameGame", a.NameGame))
    return std::nullopt;
  return a;
}

bool ParseCrossAdsList(const std::string& value, std::vector<AdsInfor>& out, std::string* why) {
  // Entries gather here first, so a failure at the third entry leaves `out` untouched.
  std::vector<AdsInfor> parsed;
  for (const std::string& entry : Split(value, ';')) {
    // A minus sign is a separator too: "-5-v-g-n" starts with an empty field and is refused for
    // its id.
    std::vector<std::string> fields = Split(entry, '-');
    if (fields.size() < 4) {
      if (why) *why = "entry \"" + entry + "\" has fewer than four fields";
      return false;
    }
    std::optional<int> id = ParseInt32(fields[0]);
    if (!id) {
      if (why) *why = "entry \"" + entry + "\" has no integer id";
      return false;
    }
    // The constructor takes the video address before the game address, as the list does; the
    // stored record has them the other way round.
    parsed.emplace_back(*id, fields[1], fields[2], fields[3]);
  }
  out.insert(out.end(), parsed.begin(), parsed.end());
  return true;
}
