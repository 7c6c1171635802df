// The test score service; see score_service.h.
#include "tests/scores/score_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <fstream>
#include <map>

#include "platform/datetime.h"
#include "score_settings.h"
#include "scores/highscore.h"

namespace scores_test {
namespace {

// Every wait polls for at most this long before checking stop_ again, which bounds how long the
// destructor waits.
constexpr int kPollMs = 20;
constexpr size_t kMaxRequestBytes = 1 << 20;

std::string ScoreKey() { return StringDeCrypt(QX_KEY_SEALED, StringUnShuffle(QX_KEY_SHUFFLED)); }

// Splits on '&' and then on the first '='. A pair without '=' is dropped, a repeated name keeps
// its last value, and nothing is percent-decoded: "a=1&b&a=x=y" gives only a = "x=y". An empty
// body gives an empty map.
std::map<std::string, std::string> FormFields(const std::string& body) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const size_t equals = pair.find('=');
    if (equals != std::string::npos) fields[pair.substr(0, equals)] = pair.substr(equals + 1);
    start = end + 1;
  }
  return fields;
}

size_t ContentLength(const std::string& head) {
  std::string lower;
  for (char c : head) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The search runs over a lowercased copy, so the header name matches in any case. The leading CR
  // LF means only a header that follows another line is found; callers pass the head with its last
  // CR LF kept.
  const size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  // 17 is the length of "\r\ncontent-length:".
  size_t i = at + 17;
  while (i < head.size() && head[i] == ' ') ++i;
  size_t value = 0;
  // With no digits, or with a number too large for size_t, from_chars leaves value at 0. Larger
  // values are capped at kMaxRequestBytes.
  std::from_chars(head.data() + i, head.data() + head.size(), value);
  return std::min(value, kMaxRequestBytes);
}

}  // namespace

// On any failure listener_ ends as -1 and no thread starts, so Listening() reports false.
// getsockname reads back the real port when 0 was asked for.
TestScoreService::TestScoreService(ServiceMode mode, int port) : mode_(mode) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return;
  const int yes = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t length = sizeof address;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(listener_);
    listener_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  // The thread starts last, once listener_ and port_ hold their final values.
  thread_ = std::thread([this] { Run(); });
}

TestScoreService::~TestScoreService() {
  // stop_ is set before the join, and every loop on the service thread checks it. The listener is
  // closed only after the join, so Run never polls a closed descriptor.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

// The setters take mutex_ because ReplyTo reads these fields on the service thread.
void TestScoreService::SetTable(std::vector<std::string> lines) {
  std::lock_guard<std::mutex> lock(mutex_);
  table_ = std::move(lines);
}

void TestScoreService::SetReplyBody(std::string body) {
  std::lock_guard<std::mutex> lock(mutex_);
  replyOverride_ = true;
  replyBody_ = std::move(body);
}

void TestScoreService::SetSubmissionsFile(std::string path) {
  std::lock_guard<std::mutex> lock(mutex_);
  submissionsFile_ = std::move(path);
}

// The vector is returned by value, so the caller holds no lock while it reads.
std::vector<std::string> TestScoreService::Requests() {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<std::string> TestScoreService::Submissions() {
  std::lock_guard<std::mutex> lock(mutex_);
  return submissions_;
}

// Connections are handled in turn: a second client waits in the listen backlog until Serve returns
// for the first.
void TestScoreService::Run() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, kPollMs) <= 0) continue;
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Serve(fd);
    close(fd);
  }
}

void TestScoreService::Serve(int fd) {
  // The mode is read once, so a SetMode during a connection cannot mix two behaviours on it.
  const ServiceMode mode = mode_;
  if (mode == ServiceMode::kReset) {
    // Linger on with a zero timeout makes the close in Run reset the connection instead of closing
    // it in order.
    const linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    return;
  }
  // The request is recorded before any reply, so Requests() lists every connection except those in
  // reset mode.
  const std::string request = ReadRequest(fd);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
  }
  switch (mode) {
    case ServiceMode::kNormal:
      // HTTP/1.0 with no Content-Length: the client finds the body's end when the connection
      // closes.
      SendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + ReplyTo(request));
      break;
    case ServiceMode::kKeepAlive: {
      const std::string body = ReplyTo(request);
      SendAll(fd, "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\n\r\n" + body);
      HoldOpen(fd);
      break;
    }
    case ServiceMode::kNeverAnswer:
      HoldOpen(fd);
      break;
    case ServiceMode::kTrickle:
      SendAll(fd, "HTTP/1.0 200 OK\r\n\r\n");
      while (!stop_) {
        // MSG_NOSIGNAL keeps a closed client from raising SIGPIPE. With MSG_DONTWAIT, a full send
        // buffer also ends the trickle.
        if (send(fd, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      break;
    case ServiceMode::kErrorStatus:
      SendAll(fd,
              "HTTP/1.0 500 Internal Server Error\r\nContent-Type: text/html\r\n\r\n"
              "<html><body>Internal Server Error</body></html>\r\n");
      break;
    case ServiceMode::kGarbage: {
      std::string noise(1 << 20, '\0');
      // The xorshift state starts from a fixed seed, so every connection gets the same bytes, each
      // one the top byte of the state.
      uint64_t state = 0x9E3779B97F4A7C15ULL;
      for (char& c : noise) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        c = static_cast<char>(state >> 56);
      }
      SendAll(fd, noise);
      break;
    }
    case ServiceMode::kReset:
      break;
  }
}

// The request's bytes: the head, Content-length bytes of body and the few bytes the client sends
// after the body (waited for briefly, since they arrive with the rest).
std::string TestScoreService::ReadRequest(int fd) {
  std::string bytes;
  size_t wanted = 0;
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    const size_t headEnd = bytes.find("\r\n\r\n");
    if (headEnd != std::string::npos && wanted == 0) {
      // Example: a head that ends at offset 100 with Content-Length 30 gives wanted = 100 + 4 + 30
      // + 4 = 138.
      wanted = headEnd + 4 + ContentLength(bytes.substr(0, headEnd + 2)) + 4;
      // Once the head is in, the rest has at most 300 ms to arrive. Without a complete head the
      // overall wait is 5 s.
      giveUp = std::min(giveUp, std::chrono::steady_clock::now() + std::chrono::milliseconds(300));
    }
    if ((wanted != 0 && bytes.size() >= wanted) || bytes.size() >= kMaxRequestBytes) break;
    if (stop_ || std::chrono::steady_clock::now() >= giveUp) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kPollMs) <= 0) continue;
    char buffer[4096];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    // Zero means the client closed, and a negative value means an error. Either way, what has been
    // read so far is returned.
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

std::string TestScoreService::ReplyTo(const std::string& request) {
  const size_t headEnd = request.find("\r\n\r\n");
  std::string body;
  if (headEnd != std::string::npos) {
    // If fewer body bytes arrived than declared, substr returns only those.
    body = request.substr(headEnd + 4, ContentLength(request.substr(0, headEnd + 2)));
  }
  auto fields = FormFields(body);
  std::lock_guard<std::mutex> lock(mutex_);
  if (replyOverride_) return replyBody_;
  // operator[] gives an empty value for a missing field, so a request with no kx_action gets
  // "unknown request".
  if (fields["kx_action"] == "1") {
    std::string reply;
    for (const std::string& line : table_) reply += line + "\r\n";
    for (const std::string& line : submittedLines_) reply += line + "\r\n";
    return reply;
  }
  if (fields["kx_action"] != "2") return "unknown request\r\n";

  const std::string key = ScoreKey();
  const std::string name = DecodeBase64(fields["kx_p"]);
  const std::string sealed = StringDeCrypt(fields["kx_a"], key);
  const size_t colon = sealed.find(':');
  int32_t score = 0;
  const char* first = sealed.data();
  // Without a colon the range is empty, so from_chars fails. Example: "1200:Ann" with kx_p
  // decoding to "Ann" is accepted with score 1200. "12x:Ann" stops parsing at 'x' and fails.
  // "99999999999:A" is out of range and fails.
  const char* last = sealed.data() + (colon == std::string::npos ? 0 : colon);
  const auto parsed = std::from_chars(first, last, score);
  if (colon == std::string::npos || parsed.ec != std::errc() || parsed.ptr != last ||
      sealed.substr(colon + 1) != name) {
    return "failure\r\n";
  }
  const std::string submission = name + "\t" + std::to_string(score) + "\t" + fields["kx_v"] +
                                 "\t" + fields["kx_t"] + "\t" + fields["kx_lv"];
  submissions_.push_back(submission);
  if (!submissionsFile_.empty()) {
    // The stream is a temporary that closes at the end of the statement, so each accepted line
    // reaches the file as soon as it is accepted.
    std::ofstream(submissionsFile_, std::ios::app) << submission << "\n";
  }
  // The service keeps its table in the score file's line format.
  const char sep = '\x1F';
  // The \x1A prefix goes before the scrambled score field, as in the lines the local table writes.
  // A later fetch serves this line after the set table.
  submittedLines_.push_back(EncodeBase64(name) + sep + '\x1A' +
                            StringCrypt(std::to_string(score), key) + sep +
                            platform::LocalDateTime() + sep + fields["kx_v"] + sep +
                            fields["kx_t"] + sep + fields["kx_lv"]);
  return "success\r\n";
}

void TestScoreService::SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size() && !stop_) {
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, kPollMs) <= 0) continue;
    const ssize_t n =
        send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    // A blocked or interrupted send is retried after the next poll. Any other error, or a
    // zero-byte send, gives up silently.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

void TestScoreService::HoldOpen(int fd) {
  // Incoming bytes are read and discarded until the client closes or stop_ is set.
  while (!stop_) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kPollMs) <= 0) continue;
    char buffer[256];
    if (recv(fd, buffer, sizeof buffer, 0) <= 0) return;  // the client has gone
  }
}

}  // namespace scores_test
