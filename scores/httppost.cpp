// HTTP/1.0 form poster; see httppost.h.
#include "scores/httppost.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/net.h"
#include "scores/highscore.h"

namespace {

ExchangeBounds g_bounds;

// The value of a "Content-Length" header line, or -1 when the line is another header or gives
// no number. Large values saturate; they are capped by the body bound anyway.
long long ContentLength(const std::string& line) {
  static const std::string kName = "content-length:";
  if (line.size() < kName.size()) return -1;
  for (size_t i = 0; i < kName.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(line[i])) != kName[i]) return -1;
  }
  size_t i = kName.size();
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i == line.size() || !std::isdigit(static_cast<unsigned char>(line[i]))) return -1;
  long long value = 0;
  for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i) {
    value = std::min<long long>(value * 10 + (line[i] - '0'), 1LL << 40);
  }
  return value;
}

}  // namespace

const ExchangeBounds& CurrentExchangeBounds() { return g_bounds; }
void SetExchangeBounds(const ExchangeBounds& bounds) { g_bounds = bounds; }

void THTTPPost::AddParam(const std::string& name, const std::string& value) {
  list.push_back(TParam{name, value});
}

platform::StreamPtr THTTPPost::Send(const std::string& host, const std::string& path, int port) {
  platform::StreamPtr socket =
      platform::ConnectTcp(host, port, {g_bounds.connectMs, g_bounds.readMs, g_bounds.exchangeMs});
  if (!socket) throw ScoreError{"Error: Can't connect to " + host};

  std::string body;
  for (const TParam& param : list) body += param.name + "=" + param.value + "&";
  // The CR LF after the body and the closing empty line (four bytes) are sent but not counted
  // by Content-length, as the score service expects.
  // clang-format off
  const std::string request = "POST " + path + " HTTP/1.0\r\n" +
                              "Accept: */*\r\n" +
                              "Host: " + host + "\r\n" +
                              "Content-type: application/x-www-form-urlencoded\r\n" +
                              "User-agent: qeltpost/1.0\r\n" +
                              "Content-length: " + std::to_string(body.size()) + "\r\n" +
                              "Pragma: no-cache\r\n" +
                              "Connection: keep-alive\r\n" +
                              "\r\n" + body + "\r\n" + "\r\n";
  // clang-format on
  socket->WriteString(request);
  socket->Flush();

  // Skip the status line and headers, up to the empty line or the end of the reply.
  platform::LimitedStream head(socket, kMaxReplyHeaderBytes);
  long long length = -1;
  bool headEnded = false;
  while (!head.Eof()) {
    const std::string line = head.ReadLine();
    if (line.empty()) {
      headEnded = true;
      break;
    }
    if (length < 0) length = ContentLength(line);
  }
  // Headers that never end within their bound leave no body to read.
  size_t bodyLimit = headEnded || head.Left() > 0 ? kMaxReplyBodyBytes : 0;
  if (length >= 0) bodyLimit = std::min(bodyLimit, static_cast<size_t>(length));
  return std::make_shared<platform::LimitedStream>(socket, bodyLimit);
}
