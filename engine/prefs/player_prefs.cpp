/*
 * Gives game code static access to one shared PreferenceStore. Reads and writes take a copy of the
 * store pointer through Use and then run outside the pointer's mutex, so a slow write does not
 * hold up other callers here; the store has its own lock. Open and Close swap in another store
 * through Replace.
 */
#include "engine/prefs/player_prefs.h"

#include <memory>
#include <mutex>

namespace engine {
namespace {

struct Current {
  std::mutex mutex;
  std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>();
};

Current& Get() {
  // Built on the first call, so preferences already work before Open, on a memory store.
  static Current c;
  return c;
}

// A copy of the pointer keeps the store alive through a call that races with Open or Close.
std::shared_ptr<PreferenceStore> Use() {
  std::lock_guard lock(Get().mutex);
  return Get().store;
}

void Replace(std::shared_ptr<PreferenceStore> store) {
  std::lock_guard lock(Get().mutex);
  // When no running call still holds the old store, this assignment destroys it and closes its
  // database under the lock.
  Get().store = std::move(store);
}

}  // namespace

bool PlayerPrefs::Open(const std::string& path) {
  auto store = std::make_shared<PreferenceStore>(path);
  // Asked before the move below, which leaves `store` null.
  bool persistent = store->persistent();
  Replace(std::move(store));
  return persistent;
}

void PlayerPrefs::Close() { Replace(std::make_shared<PreferenceStore>()); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return Use()->GetInt(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Use()->GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Use()->HasKey(key); }
bool PlayerPrefs::SetInt(std::string_view key, int value) { return Use()->SetInt(key, value); }
bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  return Use()->SetString(key, value);
}
bool PlayerPrefs::SetInts(const std::vector<std::pair<std::string, int>>& values) {
  return Use()->SetInts(values);
}
bool PlayerPrefs::DeleteKey(std::string_view key) { return Use()->DeleteKey(key); }
bool PlayerPrefs::DeleteAll() { return Use()->DeleteAll(); }
std::vector<PrefEntry> PlayerPrefs::Keys() { return Use()->Keys(); }
bool PlayerPrefs::Save() { return Use()->Save(); }

bool PlayerPrefs::persistent() { return Use()->persistent(); }

}  // namespace engine
