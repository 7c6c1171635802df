// Runs a piece of a test as on a nearly full disk: in a forked child whose files may grow to a
// given size only. SIGXFSZ is ignored there, so a write past the limit fails (EFBIG) the way a
// write to a full disk does, instead of killing the child.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace qxtest {

// The body's result (0 to 255) as the child's exit status; 255 when the body threw, -1 when the
// child could not be made or did not exit normally.
inline int WithFileSizeLimit(rlim_t bytes, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    int status = 255;
    try {
      status = body();
    } catch (...) {
    }
    _exit(status);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace qxtest
