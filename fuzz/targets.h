#pragma once
// What each fuzzer feeds its input to: the same code paths a file from outside takes in the
// game. libFuzzer calls one per run (fuzz_main.cpp); the corpus test replays every stored
// input through them in the normal and the sanitizer builds.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// A level or prefab file: loaded into a scene, run for a few physics steps and frames.
int Scene(const uint8_t* data, size_t size);
/// The main scene file, with the command line's start options applied first.
int MainScene(const uint8_t* data, size_t size);
/// The --config file.
int Config(const uint8_t* data, size_t size);
/// The --input script, applied frame by frame to a pointer.
int InputScript(const uint8_t* data, size_t size);
/// The "ad_inhouse" list of the remote configuration, and a stored cross-promotion record;
/// every record read must be stored and read back unchanged.
int CrossAds(const uint8_t* data, size_t size);
/// The bytes of a preference store file: opened, read, written and reopened.
int Store(const uint8_t* data, size_t size);

using Target = int (*)(const uint8_t*, size_t);
/// The target of a corpus folder name ("scene", "main_scene", ...), or null.
Target ByName(const std::string& name);

}  // namespace fuzz
