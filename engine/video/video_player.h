#pragma once
// A component that plays a video file in game time and keeps the frame due now as RGBA
// pixels, for the UI to copy into a streaming texture (Renderer::CreateStreamingTexture,
// Texture::Update) whenever frameVersion() changes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/video/video_decoder.h"

namespace engine {

class VideoPlayer : public Component {
  ZEN_COMPONENT(VideoPlayer)

 public:
  std::string url;           ///< file path, or a "file://" URL
  bool isLooping = false;    ///< start again at the end
  bool playOnAwake = false;  ///< Play when the player becomes enabled

  /// Starts the video at `url` from its first frame, which is shown at once. Continues when
  /// that video is already playing. A file that does not decode writes an error line and
  /// leaves the frame blank (size 0).
  void Play();
  /// Stops; the last frame stays, and the next Play starts from the beginning.
  void Stop();
  bool isPlaying() const { return playing_; }

  /// The frame on show: RGBA bytes, frameWidth() * 4 per row; empty before the first frame.
  const std::vector<uint8_t>& frame() const { return rgba_; }
  int frameWidth() const { return rgba_.empty() ? 0 : decoder_.width(); }    ///< pixels
  int frameHeight() const { return rgba_.empty() ? 0 : decoder_.height(); }  ///< pixels
  /// Counts the frames shown so far: a change means new pixels.
  long long frameVersion() const { return version_; }
  /// Seconds of game time played since Play.
  double playTime() const { return clock_; }
  /// Passes of the video completed by looping since Play.
  int loops() const { return decoder_.loops(); }

  void OnEnable() override;
  void Update() override;

 private:
  std::string FilePath() const;
  /// Shows every frame whose time has come; the last one shown stays.
  void Advance();

  VideoDecoder decoder_;
  std::string playingUrl_;
  std::vector<uint8_t> rgba_;
  bool playing_ = false;
  bool pending_ = false;  // the decoder holds the next frame, not shown yet
  double clock_ = 0;      // game time since Play, seconds
  double shownTime_ = 0;  // video time of the frame on show
  long long version_ = 0;
};

}  // namespace engine
