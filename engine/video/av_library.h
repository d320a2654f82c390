#pragma once
// FFmpeg, loaded when something first needs it rather than with the program: its libraries
// and the codec libraries behind them are dozens of shared objects that a run without a
// video never uses. The functions keep their FFmpeg names as members.
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

namespace engine {

#define ZEN_AV_FUNCTIONS(X)                 \
  X(avutil, av_log_set_level)               \
  X(avutil, av_strerror)                    \
  X(avutil, av_dict_set)                    \
  X(avutil, av_dict_free)                   \
  X(avutil, av_frame_alloc)                 \
  X(avutil, av_frame_free)                  \
  X(avcodec, av_packet_alloc)               \
  X(avcodec, av_packet_free)                \
  X(avcodec, av_packet_unref)               \
  X(avcodec, avcodec_alloc_context3)        \
  X(avcodec, avcodec_free_context)          \
  X(avcodec, avcodec_parameters_to_context) \
  X(avcodec, avcodec_open2)                 \
  X(avcodec, avcodec_send_packet)           \
  X(avcodec, avcodec_receive_frame)         \
  X(avcodec, avcodec_flush_buffers)         \
  X(avformat, avformat_open_input)          \
  X(avformat, avformat_find_stream_info)    \
  X(avformat, avformat_close_input)         \
  X(avformat, av_find_best_stream)          \
  X(avformat, av_read_frame)                \
  X(avformat, av_seek_frame)                \
  X(avformat, av_guess_frame_rate)          \
  X(swscale, sws_getCachedContext)          \
  X(swscale, sws_freeContext)               \
  X(swscale, sws_scale)

struct AvLibrary {
#define ZEN_AV_MEMBER(lib, name) decltype(&::name) name = nullptr;
  ZEN_AV_FUNCTIONS(ZEN_AV_MEMBER)
#undef ZEN_AV_MEMBER

  /// The libraries of the FFmpeg version the program was built with, loaded on the first
  /// call; null with the reason in `error` when one of them or one of its functions is
  /// missing (a video then does not play, and nothing else is affected).
  static const AvLibrary* Get(std::string* error = nullptr);

  /// FFmpeg's text for an error code.
  std::string ErrorText(int code) const;
};

}  // namespace engine
