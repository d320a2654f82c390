/*
 * Turns the text of a preference edit into a typed value, or into a sentence saying why it was
 * refused. CheckPref tries the numbered record keys first and then the rule table, while RawPref
 * converts without looking at the key. Both rely on WholeNumber for the digits and narrow to int
 * only after a range check.
 */
#include "app/prefs_keys.h"

#include <climits>
#include <cstdlib>
#include <string_view>

#include "settings/section_settings.h"

namespace app {
namespace {

// Kind only picks the wording of a refusal; the test itself uses min and max.
enum class Kind { Level, Count, Switch };

struct Rule {
  const char* key;
  Kind kind;
  // Both ends are allowed values.
  int min, max;
};

constexpr Rule kRules[] = {
    {SectionSettings::LastLevelKey, Kind::Level, 1, SectionSettings::TotalLevel},
    {SectionSettings::CurrentLevelkey, Kind::Level, 1, SectionSettings::TotalLevel},
    // The level number minus 1 at which the rate prompt was last offered.
    {SectionSettings::RateLevelKey, Kind::Count, 0, SectionSettings::TotalLevel - 1},
    {SectionSettings::CrossTotalKey, Kind::Count, 0, INT_MAX},
    {SectionSettings::WinAll, Kind::Switch, 0, 1},
    {SectionSettings::FirstOpenKey, Kind::Switch, 0, 1},
    {SectionSettings::SoundKey, Kind::Switch, 0, 1},
    {SectionSettings::MusicKey, Kind::Switch, 0, 1},
    {SectionSettings::TutorialKey1, Kind::Switch, 0, 1},
    {SectionSettings::TutorialKey, Kind::Switch, 0, 1},
    {SectionSettings::HasRateKey, Kind::Switch, 0, 1},
};

bool WholeNumber(const std::string& text, long long* n) {
  // The cap of 12 characters keeps strtoll far from overflow and still admits "-2147483648", which
  // has 11. A lone "-", a leading "+" and spaces are refused, and *n is written only on success.
  if (text.empty() || text.size() > 12) return false;
  size_t start = text[0] == '-' ? 1 : 0;
  if (start == text.size()) return false;
  for (size_t i = start; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  *n = std::strtoll(text.c_str(), nullptr, 10);
  return true;
}

/// "adsInfor" followed by a record number.
bool IsCrossRecordKey(std::string_view key) {
  std::string_view prefix = SectionSettings::AdsInforPrefix;
  // The bare prefix is not a record key: at least one digit must follow it.
  if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return false;
  for (char c : key.substr(prefix.size()))
    if (c < '0' || c > '9') return false;
  return true;
}

std::string KnownKeys() {
  std::string list;
  for (const Rule& r : kRules) list += std::string(r.key) + ", ";
  return list + SectionSettings::AdsInforPrefix + "N";
}

}  // namespace

std::variant<int, std::string> RawPref(const std::string& value) {
  long long n = 0;
  // "2147483648" is a whole number but exceeds int, so it stays text.
  if (WholeNumber(value, &n) && n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
  return value;
}

CheckedPref CheckPref(const std::string& key, const std::string& value) {
  CheckedPref out;
  // Record values are kept as text unchecked, so even "12" is stored as a string here.
  if (IsCrossRecordKey(key)) {
    out.ok = true;
    out.value = value;
    return out;
  }
  for (const Rule& r : kRules) {
    if (key != r.key) continue;
    long long n = 0;
    bool number = WholeNumber(value, &n);
    // The number test must come first: text that fails to parse leaves n at 0, which would pass as
    // "off" for a switch.
    if (!number || n < r.min || n > r.max) {
      switch (r.kind) {
        case Kind::Level:
          out.why = key + " takes a level from " + std::to_string(r.min) + " to " +
                    std::to_string(r.max) + ", not " + value;
          break;
        case Kind::Count:
          // INT_MAX stands for no upper limit, so the message says "up" instead of printing it.
          out.why = key + " takes a whole number from " + std::to_string(r.min) +
                    (r.max == INT_MAX ? " up" : " to " + std::to_string(r.max)) + ", not " + value;
          break;
        case Kind::Switch:
          out.why = key + " is a switch: 1 (on) or 0 (off), not " + value;
          break;
      }
      return out;
    }
    out.ok = true;
    out.value = static_cast<int>(n);
    return out;
  }
  out.why =
      "unknown key " + key + " (the game's keys: " + KnownKeys() + "; --force stores it anyway)";
  return out;
}

}  // namespace app
