#pragma once
// Whether GL on this display would run on the CPU. Without a GPU, Mesa's GL rasterisers are
// slower than SDL's own software renderer and hold far more memory (their shader compiler),
// so the window then draws with the software renderer.
#include <SDL2/SDL.h>

namespace engine {

/// True when the window's display cannot render with a GPU: an X server without direct
/// rendering (neither DRI3 nor DRI2, as Xvfb or a remote display), or a Wayland session on a
/// machine without a render node. Asked before any GL library is loaded.
bool DisplayRendersInSoftware(SDL_Window* window);

/// True when an accelerated SDL renderer draws through a software GL rasteriser (llvmpipe,
/// softpipe, or a driver that calls itself a software renderer).
bool RendererOnSoftwareGl(SDL_Renderer* renderer);

}  // namespace engine
