// HTTP/1.0 form poster: the exchange with the score service.
//
// A THTTPPost collects named form fields in order and Send()s them as one POST request over a new
// TCP connection, returning the reply body as a stream (the caller reads it line by line and
// closes it, which closes the connection). Names and values go out exactly as given, without
// percent-encoding, since the score service expects the raw Base64 characters.
//
// Failure: when the host does not resolve or the connection cannot be made within the bounds,
// Send throws ScoreError (scores/highscore.h) "Error: Can't connect to " + host. Once connected
// nothing is thrown: a reply that stalls, stops early or is cut off by the bounds below simply ends
// the body.
//
// Bounds (milliseconds, bytes), so a slow or hostile service never freezes the game for long or
// fills its memory: look-up plus connect, each wait for data, the whole exchange; the size of
// the status and header lines together and of the body. Where the reply gives a Content-Length
// the body ends there, even when the service keeps the connection open.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/stream.h"

struct TParam {
  std::string name;
  std::string value;
};

struct ExchangeBounds {
  int connectMs = 5000;    // name look-up and connect
  int readMs = 5000;       // each wait for more of the reply
  int exchangeMs = 10000;  // the whole exchange, from connecting to the end of the body
};
constexpr size_t kMaxReplyHeaderBytes = 16 * 1024;
constexpr size_t kMaxReplyBodyBytes = 256 * 1024;

// The bounds every Send uses; tests shorten them to stay fast.
const ExchangeBounds& CurrentExchangeBounds();
void SetExchangeBounds(const ExchangeBounds& bounds);

class THTTPPost {
 public:
  std::vector<TParam> list;  // form fields in the order they were added

  void AddParam(const std::string& name, const std::string& value);

  // Posts the fields to `path` on host:port and returns the stream at the start of the reply
  // body. The status line and headers are skipped unexamined.
  platform::StreamPtr Send(const std::string& host, const std::string& path, int port);
};
