// TCP client connections; see net.h.
//
// The socket stays non-blocking for its whole life and every wait goes through poll() with the
// smaller of the per-wait bound and what is left of the overall deadline.
#include "platform/net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

int MillisLeft(SteadyClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

// Waits until `fd` is ready for `events`; false when the wait ran out or failed.
bool WaitFor(int fd, short events, int waitMs, SteadyClock::time_point deadline) {
  for (;;) {
    const int ms = std::min(std::max(waitMs, 0), MillisLeft(deadline));
    pollfd p{fd, events, 0};
    const int r = poll(&p, 1, ms);
    if (r > 0) return true;  // ready, or an error/hang-up that the next call will report
    if (r == 0) return false;
    if (errno != EINTR) return false;
  }
}

// The first IPv4 address of `host`. The system's look-up cannot be cancelled, so it runs on a
// thread of its own; when it does not answer in time the thread is left to finish on its own.
bool LookUp(const std::string& host, int waitMs, in_addr& out) {
  if (host.empty() || host.find('\0') != std::string::npos) return false;
  if (inet_pton(AF_INET, host.c_str(), &out) == 1) return true;
  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool found = false;
    in_addr address{};
  };
  auto shared = std::make_shared<Shared>();
  std::thread([shared, host] {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    const bool ok = getaddrinfo(host.c_str(), nullptr, &hints, &result) == 0 && result != nullptr;
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (ok) {
      shared->address = reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr;
      shared->found = true;
    }
    if (result != nullptr) freeaddrinfo(result);
    shared->finished = true;
    shared->done.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(shared->mutex);
  shared->done.wait_for(lock, std::chrono::milliseconds(std::max(waitMs, 0)),
                        [&] { return shared->finished; });
  if (!shared->found) return false;
  out = shared->address;
  return true;
}

class SocketStream : public TStream {
 public:
  SocketStream(int fd, int readMs, SteadyClock::time_point deadline)
      : fd_(fd), readMs_(readMs), deadline_(deadline) {}
  ~SocketStream() override { Close(); }

  size_t Read(void* buffer, size_t count) override {
    if (count == 0 || !Fill()) return 0;
    const size_t n = std::min(count, end_ - start_);
    std::memcpy(buffer, buffer_ + start_, n);
    start_ += n;
    return n;
  }

  size_t Write(const void* buffer, size_t count) override {
    const char* bytes = static_cast<const char*>(buffer);
    size_t sent = 0;
    while (fd_ >= 0 && sent < count) {
      const ssize_t n = send(fd_, bytes + sent, count - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!WaitFor(fd_, POLLOUT, readMs_, deadline_)) break;
      } else {
        break;
      }
    }
    return sent;
  }

  bool Eof() override { return !Fill(); }

  void Close() override {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    start_ = end_ = 0;
  }

 private:
  // True when unread bytes are buffered, waiting within the bounds for more when none are.
  bool Fill() {
    if (start_ < end_) return true;
    start_ = end_ = 0;
    while (fd_ >= 0 && !ended_) {
      const ssize_t n = recv(fd_, buffer_, sizeof buffer_, 0);
      if (n > 0) {
        end_ = static_cast<size_t>(n);
        return true;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
          WaitFor(fd_, POLLIN, readMs_, deadline_)) {
        continue;
      }
      ended_ = true;  // closed by the peer, an error, or a wait that ran out
    }
    return false;
  }

  int fd_;
  int readMs_;
  SteadyClock::time_point deadline_;
  bool ended_ = false;
  char buffer_[4096];
  size_t start_ = 0;
  size_t end_ = 0;
};

}  // namespace

StreamPtr ConnectTcp(const std::string& host, int port, const NetBounds& bounds) {
  const auto start = SteadyClock::now();
  const auto deadline = start + std::chrono::milliseconds(std::max(bounds.totalMs, 0));
  const auto connectDeadline =
      std::min(deadline, start + std::chrono::milliseconds(std::max(bounds.connectMs, 0)));
  if (port < 1 || port > 65535) return nullptr;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (!LookUp(host, MillisLeft(connectDeadline), address.sin_addr)) return nullptr;

  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  int r = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  if (r != 0 && (errno == EINPROGRESS || errno == EINTR)) {
    int error = 0;
    socklen_t length = sizeof error;
    // A reset is only ever sent on a connection that was made: a service that accepts and at
    // once resets it was reached, and its reply reads as empty. Without this, whether it
    // counted as reached would depend on whether the reset came before this check.
    if (WaitFor(fd, POLLOUT, MillisLeft(connectDeadline), connectDeadline) &&
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
        (error == 0 || error == ECONNRESET)) {
      r = 0;
    }
  }
  if (r != 0) {
    close(fd);
    return nullptr;
  }
  return std::make_shared<SocketStream>(fd, bounds.readMs, deadline);
}

}  // namespace platform
