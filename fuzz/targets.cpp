/*
 * Each target hands arbitrary bytes to a loader, parser or store of the program and returns 0
 * whatever they hold. Scene and MainScene run what they build for a few frames, InputScript plays
 * the parsed script, and Store opens the bytes as a preference file twice. A crash is the usual
 * finding; CrossAds also traps when a record does not survive being written and read back. ByName
 * maps a target's text name to its function.
 */
#include "fuzz/targets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/config.h"
#include "app/game_session.h"
#include "engine/input/input_script.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/file_read.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/time/scheduler.h"
#include "services/ads_infor.h"

namespace fuzz {
namespace {

std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

/// Error lines are the expected answer to most inputs; they stay off the terminal.
void Quiet() {
  static bool once = (engine::log::SetStderrEnabled(false), true);
  (void)once;
}

// The scene is local, so each input starts with a fresh one; a build that gives no roots runs no
// frame.
void BuildAndRun(const nlohmann::json& doc, const char* label) {
  engine::Scene scene;
  std::string error;
  auto roots = engine::SceneLoader::Build(scene, doc, label, nullptr, &error);
  // A loaded scene also lives: starts, fixed steps with contacts, frames with delays.
  for (int frame = 0; frame < 3 && !roots.empty(); ++frame) {
    scene.RunStarts();
    scene.RunFixedUpdate();
    engine::PhysicsWorld::Of(scene).Step(0.02f);
    scene.RunUpdate();
    engine::Scheduler::Of(scene).Tick(1.f / 60);
    scene.RunLateUpdate();
    engine::Scheduler::Of(scene).EndOfFrame();
    scene.FlushDestroyed();
  }
}

}  // namespace

int Scene(const uint8_t* data, size_t size) {
  Quiet();
  nlohmann::json doc;
  if (!engine::platform::ParseJsonCapped(Text(data, size), true, engine::platform::kMaxJsonDepth,
                                         &doc, nullptr))
    return 0;
  BuildAndRun(doc, "Levels/Level_fuzz.json");
  return 0;
}

int MainScene(const uint8_t* data, size_t size) {
  Quiet();
  nlohmann::json doc;
  if (!engine::platform::ParseJsonCapped(Text(data, size), true, engine::platform::kMaxJsonDepth,
                                         &doc, nullptr))
    return 0;
  app::ProgramOptions options;
  options.unlockAll = true;
  // The options step gets the document as parsed, so it meets missing or mistyped fields just as
  // the loader does.
  BuildAndRun(app::MainSceneWithOptions(doc, options), "Main.json");
  return 0;
}

int Config(const uint8_t* data, size_t size) {
  app::Config config;
  std::string error;
  app::ParseConfig(Text(data, size), "fuzz.json", config, &error);
  return 0;
}

int InputScript(const uint8_t* data, size_t size) {
  Quiet();
  engine::InputScript script;
  std::string error;
  if (!script.Parse(Text(data, size), "fuzz.jsonl", &error)) return 0;
  // Any stroke name resolves to the same two points, so scripts with named strokes play without
  // the game's data.
  script.SetNamedStroke([](const std::string&) {
    return std::vector<engine::Vec2>{{0, 0}, {1, 1}};
  });
  script.SetHandler("snapshot", [](const nlohmann::json&) {});
  engine::PointerDevice pointer;
  // Long enough for the lines of a short script, bounded for every other.
  for (int frame = 0; frame < 600 && !script.finished(); ++frame) {
    // Time comes from the frame index, not a running sum; 600 frames cover at most 10 s.
    script.Apply(frame / 60.0, 1.f / 60, pointer);
    pointer.NextFrame();
  }
  return 0;
}

int CrossAds(const uint8_t* data, size_t size) {
  std::string text = Text(data, size);
  std::vector<AdsInfor> list;
  ParseCrossAdsList(text, list, nullptr);
  // The same text is also tried as a single record, so both parsers feed the checks below.
  if (auto stored = AdsInfor::FromJson(text)) list.push_back(*stored);
  auto utf8 = [](const std::string& s) {
    // dump throws on a string that is not valid UTF-8, which makes it the test.
    try {
      (void)nlohmann::json(s).dump();
      return true;
    } catch (const nlohmann::json::exception&) {
      return false;
    }
  };
  for (const AdsInfor& a : list) {
    // Every record can be stored and read back; one of UTF-8 texts comes back unchanged.
    std::optional<AdsInfor> back = AdsInfor::FromJson(a.ToJson());
    if (!back) __builtin_trap();
    bool exact = utf8(a.GameUrl) && utf8(a.videoUrl) && utf8(a.NameGame);
    // Texts with invalid bytes are exempt from the comparison, but must still read back.
    if (exact && !(*back == a)) __builtin_trap();
  }
  return 0;
}

int Store(const uint8_t* data, size_t size) {
  Quiet();
  // The store's folder goes when the process ends, so fuzz runs and corpus replays leave
  // nothing behind.
  struct Folder {
    // The process id keeps parallel runs out of each other's folder.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("zentrovo_fuzz_store_" + std::to_string(::getpid())))
                           .string();
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  const std::string& dir = folder.path;
  std::error_code ec;
  // Files left by the previous input go first, so the store starts from this input's bytes alone.
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e, ec);
  std::string file = dir + "/prefs.db";
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the store opens the file.
  std::ofstream(file, std::ios::binary) << Text(data, size);
  {
    // The inner scope destroys this store before the second one opens the same file.
    engine::PreferenceStore store(file);
    store.Keys();
    store.GetInt("LastLevelKey", 1);
    store.SetInts({{"LastLevelKey", 3}, {"CurrentLevelKey", 3}});
    store.SetString("adsInfor0", "x");
  }
  engine::PreferenceStore again(file);
  again.GetInt("LastLevelKey", 1);
  return 0;
}

// Null for an unknown name, so check the result before calling it.
Target ByName(const std::string& name) {
  if (name == "scene") return &Scene;
  if (name == "main_scene") return &MainScene;
  if (name == "config") return &Config;
  if (name == "input_script") return &InputScript;
  if (name == "store") return &Store;
  if (name == "cross_ads") return &CrossAds;
  return nullptr;
}

}  // namespace fuzz
