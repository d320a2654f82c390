#include "engine/video/video_player.h"

#include "engine/time/clock.h"

namespace engine {

ZEN_REGISTER(VideoPlayer, Component) {
  type.Field("url", &VideoPlayer::url)
      .Field("isLooping", &VideoPlayer::isLooping)
      .Field("playOnAwake", &VideoPlayer::playOnAwake);
}

namespace {
// Frame times and the game clock are sums of rounded steps; a frame due "now" must not
// wait a frame for a rounding error.
constexpr double kTimeSlack = 1e-6;
}  // namespace

std::string VideoPlayer::FilePath() const {
  constexpr std::string_view kScheme = "file://";
  if (url.starts_with(kScheme)) return url.substr(kScheme.size());
  return url;
}

void VideoPlayer::Play() {
  if (playing_ && url == playingUrl_) return;
  playing_ = false;
  pending_ = false;
  clock_ = 0;
  shownTime_ = 0;
  if (decoder_.isOpen() && decoder_.path() == FilePath()) {
    decoder_.Rewind();
  } else if (!decoder_.Open(FilePath())) {
    rgba_.clear();
    ++version_;
    return;
  }
  decoder_.looping = isLooping;
  pending_ = decoder_.DecodeNext();
  if (!pending_) {  // nothing decodes: the error line is written, the frame stays blank
    rgba_.clear();
    ++version_;
    return;
  }
  playingUrl_ = url;
  playing_ = true;
  Advance();
}

void VideoPlayer::Stop() {
  playing_ = false;
  pending_ = false;
  clock_ = 0;
}

void VideoPlayer::OnEnable() {
  if (playOnAwake) Play();
}

void VideoPlayer::Update() {
  if (!playing_) return;
  if (url != playingUrl_) {  // a new address replaces the video only through Play
    Stop();
    return;
  }
  decoder_.looping = isLooping;
  clock_ += Time::deltaTime();
  Advance();
}

void VideoPlayer::Advance() {
  while (pending_ && decoder_.time() <= clock_ + kTimeSlack) {
    if (decoder_.ConvertTo(rgba_)) ++version_;
    shownTime_ = decoder_.time();
    pending_ = decoder_.DecodeNext();
    if (!decoder_.isOpen()) {  // the data stopped decoding (error line written)
      playing_ = false;
      return;
    }
  }
  // Without a next frame the video ends once the last one has had its time on screen.
  if (!pending_ && clock_ + kTimeSlack >= shownTime_ + decoder_.frameDuration()) playing_ = false;
}

}  // namespace engine
