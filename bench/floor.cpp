// The floor of bench/measure.py: the least a program can do to show a 1024 x 768 OpenGL window
// at 60 Hz (clear, swap, sleep to the next period), against which the game's figures are read.
// It is the one program outside platform/ that talks to SDL and OpenGL itself, on purpose: it
// must not share the game's drawing path. Shown frames are counted like the game's (see
// platform/framestats.h). Ends on the window's close or SIGTERM (SDL makes both a quit event).
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

#include "platform/framestats.h"

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "qx_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("Quarrix floor", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 1024, 768, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    std::fprintf(stderr, "qx_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  const Uint64 period = SDL_GetPerformanceFrequency() / 60;
  Uint64 next = SDL_GetPerformanceCounter() + period;
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) return 0;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    platform::CountShownFrame();
    // Software renderers do not wait for the vertical blank: sleep out the rest of the period,
    // starting afresh after a stall rather than rushing to catch up.
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < next) {
      SDL_Delay(static_cast<Uint32>((next - now) * 1000 / SDL_GetPerformanceFrequency()) + 1);
      next += period;
    } else {
      next = now + period;
    }
  }
}
