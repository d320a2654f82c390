/*
 * Pulls frames out of a media file through FFmpeg and puts them on one timeline that keeps growing
 * across loops. Open sets up demuxer, codec, packet and frame; DecodeNext feeds packets until the
 * codec yields a frame and sets its time; ConvertTo turns that frame into pixels and must run
 * before the next DecodeNext replaces it. Failures while opening, seeking or decoding go through
 * Fail, which closes the decoder, so a caller tells an error from a plain end by isOpen().
 */
#include "engine/video/video_decoder.h"

#include "engine/log/log.h"
#include "engine/video/av_library.h"

namespace engine {

VideoDecoder::VideoDecoder() = default;

VideoDecoder::~VideoDecoder() { Close(); }

// Works at any stage of a half-finished Open, because FFmpeg's free calls accept null. Those given
// a pointer's address also clear it; sws_ has to be cleared by hand.
void VideoDecoder::Close() {
  if (av_) {  // nothing of FFmpeg's was made before it was loaded
    av_->av_frame_free(&frame_);
    av_->av_packet_free(&pkt_);
    av_->sws_freeContext(sws_);
    sws_ = nullptr;
    av_->avcodec_free_context(&dec_);
    av_->avformat_close_input(&fmt_);
  }
  stream_ = -1;
  width_ = height_ = 0;
  draining_ = haveFrame_ = false;
  firstPts_ = -1;
  lastPts_ = loopOffset_ = time_ = 0;
  framesThisPass_ = loops_ = 0;
}

bool VideoDecoder::Fail(const std::string& why) {
  log::Error("Video file not playable: " + path_ + " (" + why + ")");
  Close();
  return false;
}

bool VideoDecoder::Open(const std::string& path) {
  Close();
  path_ = path;
  // Local files only: the address may come from remote data, and FFmpeg would otherwise
  // follow any of its protocols (network, pipes, concatenations) from it or from inside the
  // file.
  if (path.empty()) return Fail("no file");
  std::string why;
  av_ = AvLibrary::Get(&why);
  if (!av_) return Fail(why);
  AVDictionary* options = nullptr;
  av_->av_dict_set(&options, "protocol_whitelist", "file", 0);
  // The explicit prefix keeps a path with a colon in it from being read as a protocol name.
  std::string file = "file:" + path;
  int r = av_->avformat_open_input(&fmt_, file.c_str(), nullptr, &options);
  // Entries the open call did not use remain in the dictionary, so it is freed on either outcome.
  av_->av_dict_free(&options);
  if (r < 0) return Fail(av_->ErrorText(r));
  if ((r = av_->avformat_find_stream_info(fmt_, nullptr)) < 0) return Fail(av_->ErrorText(r));
  const AVCodec* codec = nullptr;
  stream_ = av_->av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (stream_ < 0 || !codec) return Fail("no video stream");
  AVStream* st = fmt_->streams[stream_];
  dec_ = av_->avcodec_alloc_context3(codec);
  if (!dec_) return Fail("out of memory");
  if ((r = av_->avcodec_parameters_to_context(dec_, st->codecpar)) < 0)
    return Fail(av_->ErrorText(r));
  if ((r = av_->avcodec_open2(dec_, codec, nullptr)) < 0) return Fail(av_->ErrorText(r));
  if (dec_->width <= 0 || dec_->height <= 0) return Fail("no frame size");
  width_ = dec_->width;
  height_ = dec_->height;
  timeBase_ = av_q2d(st->time_base);
  AVRational rate = av_->av_guess_frame_rate(fmt_, st, nullptr);
  // A rate of 25/1 inverts to 0.04 s; an unknown rate counts as 30 frames per second.
  frameDuration_ = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30;
  pkt_ = av_->av_packet_alloc();
  frame_ = av_->av_frame_alloc();
  if (!pkt_ || !frame_) return Fail("out of memory");
  return true;
}

bool VideoDecoder::SeekToStart() {
  const AVStream* st = fmt_->streams[stream_];
  int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  int r = av_->av_seek_frame(fmt_, stream_, start, AVSEEK_FLAG_BACKWARD);
  if (r < 0) return Fail("cannot seek to the start: " + av_->ErrorText(r));
  // A drained codec takes no more packets until it is flushed. firstPts_ is kept, so later passes
  // measure from the same origin.
  av_->avcodec_flush_buffers(dec_);
  draining_ = false;
  framesThisPass_ = 0;
  return true;
}

void VideoDecoder::Rewind() {
  if (!fmt_ || !SeekToStart()) return;
  haveFrame_ = false;
  lastPts_ = loopOffset_ = time_ = 0;
  loops_ = 0;
}

bool VideoDecoder::DecodeNext() {
  if (!fmt_) return false;
  // avcodec_receive_frame releases the old picture even when it returns no new one.
  haveFrame_ = false;
  for (;;) {
    int r = av_->avcodec_receive_frame(dec_, frame_);
    if (r == 0) {
      int64_t ts = frame_->best_effort_timestamp;
      double pts;
      if (ts != AV_NOPTS_VALUE) {
        // With a time base of 1/1000, first ticks of 1000 and then 1040 give 0 and 0.04.
        if (firstPts_ < 0) firstPts_ = static_cast<double>(ts) * timeBase_;
        pts = static_cast<double>(ts) * timeBase_ - firstPts_;
      } else {
        pts = framesThisPass_ == 0 ? 0 : lastPts_ + frameDuration_;
      }
      lastPts_ = pts;
      ++framesThisPass_;
      haveFrame_ = true;
      time_ = loopOffset_ + pts;
      return true;
    }
    if (r == AVERROR_EOF) {
      if (!looping) return false;
      // A pass without a single frame would loop for ever.
      if (framesThisPass_ == 0) return Fail("no frame decodes");
      // The last frame keeps its own duration: after a pass whose last frame is at 9.96, with 0.04
      // per frame, the next starts at 10.
      loopOffset_ += lastPts_ + frameDuration_;
      ++loops_;
      if (!SeekToStart()) return false;
      continue;
    }
    if (r != AVERROR(EAGAIN)) return Fail(av_->ErrorText(r));
    // After the null packet only frames or the end may follow; a request for more input would
    // repeat for ever.
    if (draining_) return Fail("decoder stalled at the end");

    r = av_->av_read_frame(fmt_, pkt_);
    if (r == AVERROR_EOF) {
      av_->avcodec_send_packet(dec_, nullptr);  // flush the frames held back for reordering
      draining_ = true;
      continue;
    }
    if (r < 0) return Fail(av_->ErrorText(r));
    if (pkt_->stream_index == stream_) {
      r = av_->avcodec_send_packet(dec_, pkt_);
      // A damaged packet loses its frame; the stream goes on.
      if (r < 0 && r != AVERROR_INVALIDDATA) {
        av_->av_packet_unref(pkt_);
        return Fail(av_->ErrorText(r));
      }
    }
    av_->av_packet_unref(pkt_);
  }
}

bool VideoDecoder::ConvertTo(std::vector<uint8_t>& rgba) {
  if (!haveFrame_) return false;
  // The context is reused while size and format stay the same; a frame of another size is scaled
  // to the size found by Open.
  sws_ = av_->sws_getCachedContext(sws_, frame_->width, frame_->height,
                                   static_cast<AVPixelFormat>(frame_->format), width_, height_,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!sws_) return false;
  rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
  int stride[4] = {width_ * 4, 0, 0, 0};
  av_->sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst, stride);
  return true;
}

}  // namespace engine
