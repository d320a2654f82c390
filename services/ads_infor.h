#pragma once
// One promoted game of the in-house cross-promotion, the list it arrives in, and its stored
// record.
#include <optional>
#include <string>
#include <vector>

struct AdsInfor {
  AdsInfor() = default;
  AdsInfor(int i, std::string vurl, std::string gurl, std::string nm)
      : ID(i), GameUrl(std::move(gurl)), videoUrl(std::move(vurl)), NameGame(std::move(nm)) {}

  int ID = 0;            ///< names the video file
  std::string GameUrl;   ///< opened on a click: the game's store page
  std::string videoUrl;  ///< where the video is downloaded from
  std::string NameGame;  ///< shown under the video

  /// The stored form: {"ID":..,"GameUrl":"..","videoUrl":"..","NameGame":".."}, no blanks.
  std::string ToJson() const;
  /// Reads the stored form; empty when the text is not such an object.
  static std::optional<AdsInfor> FromJson(const std::string& text);

  bool operator==(const AdsInfor&) const = default;
};

/// Parses the list value "ID-videoUrl-GameUrl-NameGame;..." in order. Every "-" ends a field
/// and fields after the fourth are ignored. False, with the reason, when an entry has fewer
/// than four fields or its first field is not a 32-bit integer: the whole list is unreadable.
bool ParseCrossAdsList(const std::string& value, std::vector<AdsInfor>& out, std::string* why);
