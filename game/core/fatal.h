// The fatal-error road of the game itself: RuntimeError closes the display, writes the text to
// standard error, shows it in a modal notice and ends the process. Nothing after it runs and
// nothing is saved. Tests install an interceptor that throws FatalError instead of ending.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void RuntimeError(const std::string& message);

// Called instead of the notice and process end; it must not return (throw FatalError).
void SetRuntimeErrorInterceptor(std::function<void(const std::string&)> interceptor);
