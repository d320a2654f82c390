#pragma once
// A sound asset: a WAV or OGG file under the asset folder, loaded once and shared by every
// field that names it. Its length is read from the file's headers, so headless runs keep
// the same play state as windowed ones without decoding a sample.
#include <memory>
#include <string>

#include "engine/scene/field_codec.h"

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  /// The empty clip: plays nothing.
  AudioClip() = default;

  /// Loads `path` (relative to the asset folder, e.g. "sounds/tick.wav", or absolute).
  /// A missing or unreadable file writes an error line and gives the empty clip.
  static AudioClip Load(const std::string& path);

  /// Folder that relative clip paths start from (default: the project's assets/).
  static void SetAssetRoot(const std::string& dir);
  static const std::string& AssetRoot();

  bool empty() const { return !data_; }
  explicit operator bool() const { return data_ != nullptr; }
  bool operator==(const AudioClip& o) const { return data_ == o.data_; }

  /// The path as given to Load ("" for the empty clip).
  const std::string& path() const;
  /// The file it was loaded from, resolved against the asset folder.
  const std::string& file() const;
  /// File name without folder and extension, e.g. "tick".
  std::string name() const;
  /// Seconds of sound, from the file itself (0 for the empty clip).
  double length() const;

  /// Samples decoded for the open mixer device, at the first call for that device; null
  /// without a device or when the mixer cannot decode the file (the clip then plays silently).
  Mix_Chunk* Chunk() const;

  struct Data;  // shared by every copy; defined in audio_clip.cpp

 private:
  std::shared_ptr<Data> data_;
};

/// Scene data gives a clip as its path text; null or "" is the empty clip.
template <>
struct FieldCodec<AudioClip> {
  static const char* Name() { return "sound"; }
  static bool Read(const nlohmann::json& j, AudioClip& v, const LoadContext&, std::string* err);
  static nlohmann::json Write(const AudioClip& v);
  static void Copy(const AudioClip& s, AudioClip& d, const RemapTable&) { d = s; }
};

}  // namespace engine
