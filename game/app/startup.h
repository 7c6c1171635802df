// Start-up: everything the loops need, made once in a fixed order while the brand banner fades
// in, holds and fades out; then the state loop runs until the program ends.
//
// Failure: a missing image or sound, or a sound system that cannot start, ends the program
// through RuntimeError; a missing settings file or local score file is silent.
#pragma once

#include <functional>

// Runs the start-up sequence and returns when the banner has faded out, with STATS made.
// `afterRegistration` runs right after the embedded files are registered (tests use it to take
// one away).
void StartUp(const std::function<void()>& afterRegistration = {});
