/*
 * Detects GL that would be rasterised on the CPU, in two independent ways.
 * DisplayRendersInSoftware judges from the window system without touching GL: it asks an X server
 * for its extensions, or looks for a render node under Wayland. RendererOnSoftwareGl judges
 * afterwards, from the name that the live GL driver reports. Both answer false when they cannot
 * tell, which leaves the accelerated path in place.
 */
#include "engine/render/software_gl.h"

#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace engine {
namespace {

// X11 is loaded by SDL's video driver; its functions are looked up there, so the game links
// no X library of its own.
bool X11HasDirectRendering(Display* display) {
  // RTLD_NOLOAD yields a handle only if the library is already in the process, but still counts a
  // reference, which the dlclose below gives back.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return true;  // cannot tell: leave the choice to the GL driver
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
  bool direct = true;
  if (query) {
    int opcode = 0, event = 0, error = 0;
    direct = query(display, "DRI3", &opcode, &event, &error) ||
             query(display, "DRI2", &opcode, &event, &error);
  }
  dlclose(x11);
  return direct;
}

bool HasRenderNode() {
  std::error_code ec;
  // With the error code given, a missing directory yields an empty range instead of an exception,
  // so the answer is then false.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

}  // namespace

bool DisplayRendersInSoftware(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info)) return false;
  switch (info.subsystem) {
#if defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWM_X11:
      return info.info.x11.display && !X11HasDirectRendering(info.info.x11.display);
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
    case SDL_SYSWM_WAYLAND:
      return !HasRenderNode();
#endif
    default:
      return false;
  }
}

bool RendererOnSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  // The prefix matches both "opengl" and "opengles2"; other backends have no GL string to ask for.
  if (std::string(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  // glGetString answers for the current context, so the renderer must exist and its context be
  // current here.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
  if (!text) return false;
  std::string name = reinterpret_cast<const char*>(text);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* software : {"llvmpipe", "softpipe", "software"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

}  // namespace engine
