// Process-level services: the modal notice, heap statistics, the working directory, standard
// output and the hooks that run before the process ends.
//
// The notice always goes to standard error; with a display server it is also shown as a modal
// message box (a failure to show the box is silent: the text is on standard error already).
// EndProcess runs the hooks and then ends the process without running static destructors,
// so nothing is torn down under threads that may still run (the audio mixer's).
#include "platform/system.h"

#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// From the AddressSanitizer runtime (its header is not shipped with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace platform {

namespace {

struct SystemState {
  std::mutex mutex;
  std::function<void(const std::string&, bool)> noticeHandler;
  std::vector<std::function<void()>> endHooks;
};

SystemState& State() {
  static SystemState state;
  return state;
}

bool DisplayServerAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

void DefaultNotice(const std::string& text, bool serious) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  if (!DisplayServerAvailable()) return;
  Uint32 flags = serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  SDL_ShowSimpleMessageBox(flags, program_invocation_short_name, text.c_str(), nullptr);
}

}  // namespace

void Notify(const std::string& text, bool serious) {
  std::function<void(const std::string&, bool)> handler;
  {
    std::lock_guard lock(State().mutex);
    handler = State().noticeHandler;
  }
  if (handler) {
    handler(text, serious);
  } else {
    DefaultNotice(text, serious);
  }
}

void SetNoticeHandler(std::function<void(const std::string&, bool)> handler) {
  std::lock_guard lock(State().mutex);
  State().noticeHandler = std::move(handler);
}

int64_t AllocatedMemory() {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's allocator replaces the C library's, whose statistics then stay empty.
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

bool ChangeToExecutableFolder() {
  std::vector<char> path(4096);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) < path.size()) {
      std::string exe(path.data(), static_cast<size_t>(n));
      size_t slash = exe.rfind('/');
      if (slash == std::string::npos) return false;
      std::string folder = slash == 0 ? "/" : exe.substr(0, slash);
      return chdir(folder.c_str()) == 0;
    }
    path.resize(path.size() * 2);  // the link may have been cut short
  }
}

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void AtProcessEnd(std::function<void()> hook) {
  std::lock_guard lock(State().mutex);
  State().endHooks.push_back(std::move(hook));
}

void RunProcessEndHooks() {
  // Each hook is taken off before it runs, so a hook that itself ends the process (or fails
  // fatally) never runs twice.
  for (;;) {
    std::function<void()> hook;
    {
      std::lock_guard lock(State().mutex);
      if (State().endHooks.empty()) return;
      hook = std::move(State().endHooks.back());
      State().endHooks.pop_back();
    }
    if (hook) hook();
  }
}

void EndProcess(int status) {
  RunProcessEndHooks();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace platform
