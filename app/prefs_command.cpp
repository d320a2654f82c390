#include "app/prefs_command.h"

#include <filesystem>
#include <iostream>

#include "engine/prefs/player_prefs.h"

namespace app {

static std::string Show(const engine::PrefValue& v) {
  if (std::holds_alternative<int>(v)) return std::to_string(std::get<int>(v));
  return "\"" + std::get<std::string>(v) + "\"";
}

int RunPrefsCommand(const ProgramOptions& o) {
  std::error_code ec;
  std::filesystem::create_directories(o.dataDir, ec);
  if (!engine::PlayerPrefs::Open(o.dataDir + "/prefs.db") || !engine::PlayerPrefs::persistent()) {
    std::cerr << "zentrovo: cannot open the preference store in " << o.dataDir << "\n";
    engine::PlayerPrefs::Close();
    return 2;
  }
  const auto& a = o.prefsArgs;
  int status = 0;
  if (a[0] == "list") {
    for (auto& [key, value] : engine::PlayerPrefs::Keys())
      std::cout << key << " = " << Show(value) << "\n";
  } else if (a[0] == "get") {
    bool found = false;
    for (auto& [key, value] : engine::PlayerPrefs::Keys())
      if (key == a[1]) {
        std::cout << Show(value) << "\n";
        found = true;
      }
    if (!found) {
      std::cerr << "zentrovo: no key " << a[1] << "\n";
      status = 1;
    }
  } else {
    // A value that is a whole decimal number is stored as an integer, anything else as text.
    const std::string& v = a[2];
    size_t used = 0;
    bool isInt = false;
    int n = 0;
    try {
      n = std::stoi(v, &used);
      isInt = used == v.size();
    } catch (...) {
    }
    bool ok =
        isInt ? engine::PlayerPrefs::SetInt(a[1], n) : engine::PlayerPrefs::SetString(a[1], v);
    if (!ok) {
      std::cerr << "zentrovo: cannot write " << a[1] << "\n";
      status = 2;
    }
  }
  engine::PlayerPrefs::Close();
  return status;
}

}  // namespace app
