// The fatal-error road: RuntimeError closes the display, reports the message on standard error
// and in a modal error notice, runs the process-end hooks (the audio device closes in one) and
// ends the process with status 1. With an interceptor installed (tests) the interceptor runs
// instead and is expected to throw; should it return, the process aborts.
#include "game/core/fatal.h"

#include <cstdlib>

#include "platform/gfx.h"
#include "platform/system.h"

namespace {

std::function<void(const std::string&)>& Interceptor() {
  static std::function<void(const std::string&)> interceptor;
  return interceptor;
}

}  // namespace

void SetRuntimeErrorInterceptor(std::function<void(const std::string&)> interceptor) {
  Interceptor() = std::move(interceptor);
}

void RuntimeError(const std::string& message) {
  if (Interceptor()) {
    Interceptor()(message);
    std::abort();  // an interceptor must not return: nothing after RuntimeError may run
  }
  platform::EndGraphics();
  // Notify writes the text to standard error and, with a display server, shows the notice.
  platform::Notify(message, true);
  platform::EndProcess(1);
}
