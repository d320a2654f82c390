#include "app/prefs_command.h"

#include <filesystem>
#include <iostream>

#include "app/prefs_keys.h"
#include "engine/prefs/player_prefs.h"

namespace app {

static std::string Show(const engine::PrefValue& v) {
  if (std::holds_alternative<int>(v)) return std::to_string(std::get<int>(v));
  return "\"" + std::get<std::string>(v) + "\"";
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
  if (!engine::PlayerPrefs::Open(o.dataDir + "/prefs.db") || !engine::PlayerPrefs::persistent()) {
    std::cerr << "zentrovo: cannot open the preference store in " << o.dataDir << "\n";
    engine::PlayerPrefs::Close();
    return 2;
  }
  int status = 0;
  if (a[0] == "list") {
    for (auto& [key, stored] : engine::PlayerPrefs::Keys())
      std::cout << key << " = " << Show(stored) << "\n";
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
