#pragma once
// The length of a sound file read from its own headers, without decoding it or loading a
// media library: PCM WAV and Ogg Vorbis, the formats the game ships.
#include <optional>
#include <string>

namespace engine {

/// Seconds of sound in `file` as samples × (1 / rate), the figure the media library's
/// demuxers report for these formats. Nothing for any other kind of file, or for one whose
/// headers these readers do not follow all the way (the caller then asks the media library).
std::optional<double> ReadSoundLength(const std::string& file);

}  // namespace engine
