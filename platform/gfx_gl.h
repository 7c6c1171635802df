// The OpenGL drawing backend (OpenGL 2.1, fixed function, over an SDL window).
//
// It draws into an offscreen picture of the display's logical size (a framebuffer object) and
// at Flip shows it scaled and letterboxed in the window's drawable area. Consecutive primitives
// with the same texture, blend, viewport and line width go to the card in one draw call.
// Failure: Open returns false when no window, context or framebuffer object can be made.
#pragma once

#include <memory>

#include "platform/gfx_backend.h"

namespace platform {

std::shared_ptr<RenderBackend> MakeGlBackend();

}  // namespace platform
