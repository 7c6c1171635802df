// Internal to platform/: the SDL window behind the display, shared by the drawing backend
// (which owns it) and the SDL input source (which reads its events and warps its pointer).
// The logical display is 1024 x 768 pixels; the window shows it scaled and letterboxed.
#pragma once

struct SDL_Window;

namespace platform::detail {

SDL_Window* DisplayWindow();  // nullptr while the display is closed
// Window coordinates (as SDL mouse events give them) to logical display pixels and back.
void WindowToDisplay(int wx, int wy, int& dx, int& dy);
void DisplayToWindow(int dx, int dy, int& wx, int& wy);
// Makes sure SDL's event and video subsystems are up (safe to call often).
bool EnsureSdlVideo();

}  // namespace platform::detail
