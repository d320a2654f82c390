#pragma once
// Decodes the video stream of a file (mp4, webm...) frame by frame into RGBA pixels, and
// starts again from the first frame at the end when looping.
#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwsContext;

namespace engine {

struct AvLibrary;

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  /// Opens `path`; false with an error line when it holds no decodable video stream.
  bool Open(const std::string& path);
  void Close();
  bool isOpen() const { return fmt_ != nullptr; }
  const std::string& path() const { return path_; }

  /// Decodes the next frame (see time()). At the end of the stream it starts again from the
  /// first frame when `looping`, else returns false; false with an error line when the
  /// data does not decode.
  bool DecodeNext();
  /// Back to the first frame (the next DecodeNext gives it) and time 0.
  void Rewind();
  /// Writes the last decoded frame as RGBA bytes, width() * 4 per row; false when there is none.
  bool ConvertTo(std::vector<uint8_t>& rgba);

  bool looping = true;

  int width() const { return width_; }    ///< pixels
  int height() const { return height_; }  ///< pixels
  /// Seconds per frame, from the stream's frame rate.
  double frameDuration() const { return frameDuration_; }
  /// Presentation time of the last decoded frame: seconds since the first frame of the first
  /// pass, counting every loop before it.
  double time() const { return time_; }
  /// Passes completed by looping since Open or Rewind.
  int loops() const { return loops_; }

 private:
  bool Fail(const std::string& why);
  bool SeekToStart();

  std::string path_;
  const AvLibrary* av_ = nullptr;  // FFmpeg, once a file was opened
  AVFormatContext* fmt_ = nullptr;
  AVCodecContext* dec_ = nullptr;
  AVPacket* pkt_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwsContext* sws_ = nullptr;
  int stream_ = -1;
  int width_ = 0, height_ = 0;
  double timeBase_ = 0;       // seconds per stream tick
  double frameDuration_ = 0;  // seconds
  bool draining_ = false;     // end of file reached, decoder flushing its last frames
  bool haveFrame_ = false;    // frame_ holds a decoded frame
  double firstPts_ = -1;      // pts of the first frame of a pass (seconds), -1 before it
  double lastPts_ = 0;        // pts of the last frame, relative to firstPts_
  double loopOffset_ = 0;     // length of the passes before this one
  int framesThisPass_ = 0;
  int loops_ = 0;
  double time_ = 0;
};

}  // namespace engine
