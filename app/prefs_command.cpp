/*
 * Carries out the list, get and set forms on the preference store in the data folder. A new value
 * is checked first, then the store is opened, the action runs and the store is closed; status 2
 * means a refused value or a store failure, 1 a key not found. prefsArgs must already hold the
 * words its form needs: one for list, two for get, three for set.
 */
#include "app/prefs_command.h"

#include <cctype>
#include <filesystem>
#include <iostream>

#include "app/prefs_keys.h"
#include "engine/prefs/player_prefs.h"

namespace app {

// Strings are quoted, so the number 5 and the text "5" look different.
static std::string Show(const engine::PrefValue& v) {
  if (std::holds_alternative<int>(v)) return std::to_string(std::get<int>(v));
  return "\"" + std::get<std::string>(v) + "\"";
}

bool IsSecretPref(std::string_view key) {
  std::string lower(key);
  // tolower is undefined for a negative char, hence the cast; lower case lets "AuthToken" match.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"token", "secret", "password", "credential"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

/// A listing shows a secret's first four characters only, and of a short one nothing.
static std::string ShowMasked(const engine::PrefValue& v) {
  // Nine characters show four, eight show just the ellipsis; an int is masked by its digits.
  std::string text =
      std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : std::get<std::string>(v);
  return "\"" + (text.size() > 8 ? text.substr(0, 4) : "") + "\u2026\"";
}

int RunPrefsCommand(const ProgramOptions& o) {
  const auto& a = o.prefsArgs;
  // A refused value leaves the store, and the data folder, untouched.
  std::variant<int, std::string> value;
  if (a[0] == "set") {
    if (o.force) {
      value = RawPref(a[2]);
    } else {
      CheckedPref checked = CheckPref(a[1], a[2]);
      if (!checked.ok) {
        std::cerr << "zentrovo: " << checked.why << "\n";
        return 2;
      }
      value = checked.value;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(o.dataDir, ec);
  // A store that opens without being persistent is refused too: a value set there would be lost at
  // exit.
  if (!engine::PlayerPrefs::Open(o.dataDir + "/prefs.db") || !engine::PlayerPrefs::persistent()) {
    std::cerr << "zentrovo: cannot open the preference store in " << o.dataDir << "\n";
    engine::PlayerPrefs::Close();
    return 2;
  }
  int status = 0;
  if (a[0] == "list") {
    for (auto& [key, stored] : engine::PlayerPrefs::Keys())
      std::cout << key << " = " << (IsSecretPref(key) ? ShowMasked(stored) : Show(stored)) << "\n";
  } else if (a[0] == "get") {
    bool found = false;
    for (auto& [key, stored] : engine::PlayerPrefs::Keys())
      if (key == a[1]) {
        std::cout << Show(stored) << "\n";
        found = true;
      }
    if (!found) {
      std::cerr << "zentrovo: no key " << a[1] << "\n";
      status = 1;
    }
  } else {
    // The type held by `value` decides the stored type.
    bool ok = std::holds_alternative<int>(value)
                  ? engine::PlayerPrefs::SetInt(a[1], std::get<int>(value))
                  : engine::PlayerPrefs::SetString(a[1], std::get<std::string>(value));
    if (!ok) {
      std::cerr << "zentrovo: cannot write " << a[1] << "\n";
      status = 2;
    }
  }
  engine::PlayerPrefs::Close();
  return status;
}

}  // namespace app
