// Frame statistics for the measuring script: see framestats.h.
#include "platform/framestats.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace platform {

namespace {

constexpr size_t kStatsBytes = 16;

// The mapped counters, or nullptr when not asked for (or not available).
volatile uint64_t* MapStats() {
  const char* path = std::getenv("QUARRIX_FRAME_STATS");
  if (path == nullptr || *path == '\0') return nullptr;
  int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  void* at = MAP_FAILED;
  if (ftruncate(fd, kStatsBytes) == 0) {
    at = mmap(nullptr, kStatsBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  close(fd);
  return at == MAP_FAILED ? nullptr : static_cast<volatile uint64_t*>(at);
}

}  // namespace

void CountShownFrame() {
  static volatile uint64_t* const stats = MapStats();
  if (stats == nullptr) return;
  if (stats[0] == 0) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    stats[1] = static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
  }
  stats[0] = stats[0] + 1;
}

}  // namespace platform
