#include "engine/video/av_library.h"

#include "engine/platform/shared_library.h"

namespace engine {
namespace {

// The major version of each library is the one its headers describe: only that one has the
// layouts the program was compiled against.
#define ZEN_AV_SONAME(lib, major) "lib" #lib ".so." AV_STRINGIFY(major)

struct Loaded {
  AvLibrary api;
  std::string error;  // empty when api is complete
};

Loaded LoadAll() {
  Loaded l;
  struct Lib {
    const char* soname;
    void* handle;
  };
  // Each library before the ones that depend on it.
  Lib avutil{ZEN_AV_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR), nullptr};
  Lib swscale{ZEN_AV_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR), nullptr};
  Lib avcodec{ZEN_AV_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR), nullptr};
  Lib avformat{ZEN_AV_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR), nullptr};
  for (Lib* lib : {&avutil, &swscale, &avcodec, &avformat}) {
    lib->handle = shared_library::Open(lib->soname, &l.error);
    if (!lib->handle) return l;
  }
#define ZEN_AV_RESOLVE(lib, name) \
  if (!shared_library::Resolve(lib.handle, lib.soname, #name, l.api.name, &l.error)) return l;
  ZEN_AV_FUNCTIONS(ZEN_AV_RESOLVE)
#undef ZEN_AV_RESOLVE
  // Our own error lines say what failed; the library's console chatter would only repeat it.
  l.api.av_log_set_level(AV_LOG_FATAL);
  return l;
}

}  // namespace

const AvLibrary* AvLibrary::Get(std::string* error) {
  static const Loaded loaded = LoadAll();
  if (!loaded.error.empty()) {
    if (error) *error = loaded.error;
    return nullptr;
  }
  return &loaded.api;
}

std::string AvLibrary::ErrorText(int code) const {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

}  // namespace engine
