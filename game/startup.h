// Start-up: everything the loops need, made once in a fixed order while the brand banner fades
// in, holds and fades out; then the state loop runs until the program ends.
//
// Failure: a missing image or sound, or a sound system that cannot start, ends the program
// through RuntimeError; a missing settings file or local score file is silent.
#pragma once

#include <functional>

// Opens the display with the driver (0 = OpenGL) and full-screen mode; leaves additive blending
// set and the glow-line pack initialised. Returns 0.
int SetGfxDriver(int driver, int fullScreen);
// Reopens the display windowed (0) or full screen (1) at 1024 x 768, 60 Hz; any other mode
// opens nothing. Leaves additive blending set. Returns 0.
int SetFullScreen(int mode);

// Runs the start-up sequence and returns when the banner has faded out, with STATS made.
// `afterRegistration` runs right after the embedded files are registered (tests use it to take
// one away).
void StartUp(const std::function<void()>& afterRegistration = {});
