#include "engine/audio/audio_clip.h"

#include <SDL2/SDL_mixer.h>

#include <filesystem>
#include <unordered_map>

#include "engine/audio/audio_device.h"
#include "engine/audio/sound_length.h"
#include "engine/log/log.h"
#include "engine/scene/resources.h"
#include "engine/video/av_library.h"

namespace engine {

struct AudioClip::Data {
  std::string path;      // as given
  std::string fullPath;  // resolved against the asset root
  double length = 0;
  Mix_Chunk* chunk = nullptr;
  int chunkDevice = 0;  // AudioDevice::Generation() the chunk was decoded for; 0 = none tried
  ~Data() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

namespace {

std::string& Root() {
  static std::string root = Resources::AssetDir();
  return root;
}

/// Loaded clips by resolved path; entries expire with the last clip that uses them.
std::unordered_map<std::string, std::weak_ptr<AudioClip::Data>>& Cache() {
  static std::unordered_map<std::string, std::weak_ptr<AudioClip::Data>> cache;
  return cache;
}

/// Seconds of the file's first audio stream, read from its headers (no device needed): the
/// game's own formats by our readers, anything else by FFmpeg, loaded for it.
bool ProbeLength(const std::string& file, double& seconds, std::string& error) {
  if (std::optional<double> read = ReadSoundLength(file)) {
    seconds = *read;
    return true;
  }
  const AvLibrary* av = AvLibrary::Get(&error);
  if (!av) return false;
  AVFormatContext* fmt = nullptr;
  int r = av->avformat_open_input(&fmt, file.c_str(), nullptr, nullptr);
  if (r < 0) {
    error = av->ErrorText(r);
    return false;
  }
  int stream = av->av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream >= 0 && fmt->streams[stream]->duration == AV_NOPTS_VALUE)
    av->avformat_find_stream_info(fmt, nullptr);  // headers without a length: scan the stream
  bool ok = false;
  if (stream < 0) {
    error = "no audio stream";
  } else if (const AVStream* s = fmt->streams[stream]; s->duration != AV_NOPTS_VALUE) {
    seconds = static_cast<double>(s->duration) * av_q2d(s->time_base);
    ok = true;
  } else if (fmt->duration != AV_NOPTS_VALUE) {
    seconds = static_cast<double>(fmt->duration) / AV_TIME_BASE;
    ok = true;
  } else {
    error = "unknown length";
  }
  av->avformat_close_input(&fmt);
  return ok;
}

/// Lengths probed so far, by resolved path, for the whole process: clips come and go with
/// every level and session, but a file's length only changes with the file.
struct ProbedLength {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
  double seconds = 0;
};

bool CachedLength(const std::string& file, double& seconds, std::string& error) {
  static std::unordered_map<std::string, ProbedLength> lengths;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  const auto modified = std::filesystem::last_write_time(file, ec);
  if (ec) return ProbeLength(file, seconds, error);
  if (auto it = lengths.find(file);
      it != lengths.end() && it->second.size == size && it->second.modified == modified) {
    seconds = it->second.seconds;
    return true;
  }
  if (!ProbeLength(file, seconds, error)) return false;
  lengths[file] = {size, modified, seconds};
  return true;
}

}  // namespace

void AudioClip::SetAssetRoot(const std::string& dir) { Root() = dir; }
const std::string& AudioClip::AssetRoot() { return Root(); }

AudioClip AudioClip::Load(const std::string& path) {
  AudioClip clip;
  if (path.empty()) return clip;
  std::filesystem::path p(path);
  std::string full = p.is_absolute() ? path : (std::filesystem::path(Root()) / p).string();

  auto& cache = Cache();
  if (auto it = cache.find(full); it != cache.end()) {
    if (auto shared = it->second.lock()) {
      clip.data_ = std::move(shared);
      return clip;
    }
  }
  std::string error;
  double seconds = 0;
  if (!std::filesystem::is_regular_file(full)) {
    log::Error("Sound file not found: " + path);
    return clip;
  }
  if (!CachedLength(full, seconds, error)) {
    log::Error("Sound file unreadable: " + path + " (" + error + ")");
    return clip;
  }
  auto data = std::make_shared<Data>();
  data->path = path;
  data->fullPath = full;
  data->length = seconds;
  cache[full] = data;
  clip.data_ = std::move(data);
  return clip;
}

const std::string& AudioClip::path() const {
  static const std::string none;
  return data_ ? data_->path : none;
}

const std::string& AudioClip::file() const {
  static const std::string none;
  return data_ ? data_->fullPath : none;
}

std::string AudioClip::name() const {
  return data_ ? std::filesystem::path(data_->path).stem().string() : std::string();
}

double AudioClip::length() const { return data_ ? data_->length : 0; }

Mix_Chunk* AudioClip::Chunk() const {
  if (!data_ || !AudioDevice::IsOpen()) return nullptr;
  // A chunk is in the sample format of the device it was decoded for.
  int device = AudioDevice::Generation();
  if (data_->chunkDevice != device) {
    if (data_->chunk) Mix_FreeChunk(data_->chunk);
    data_->chunk = Mix_LoadWAV(data_->fullPath.c_str());
    data_->chunkDevice = device;
    if (!data_->chunk)
      log::Error("Sound file not playable: " + data_->path + " (" + Mix_GetError() + ")");
  }
  return data_->chunk;
}

bool FieldCodec<AudioClip>::Read(const nlohmann::json& j, AudioClip& v, const LoadContext&,
                                 std::string* err) {
  if (j.is_null()) {
    v = AudioClip();
    return true;
  }
  if (!j.is_string()) return codec_detail::Fail(err, "expected a sound file path");
  // Scene data names sounds inside the asset folder only.
  if (!j.get_ref<const std::string&>().empty() &&
      !Resources::IsAssetPath(j.get<std::string>(), err))
    return false;
  v = AudioClip::Load(j.get<std::string>());
  return true;
}

nlohmann::json FieldCodec<AudioClip>::Write(const AudioClip& v) {
  if (v.empty()) return nullptr;
  return v.path();
}

}  // namespace engine
