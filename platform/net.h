// TCP client connections as streams.
//
// ConnectTcp looks up the first IPv4 address of a host, connects to it and returns a TStream over
// the connection. Every wait is bounded, so a silent or stalled peer can never freeze the caller:
//   - looking up the name and connecting together take at most `connectMs`;
//   - each read waits at most `readMs` for the next data;
//   - nothing waits past `totalMs` after ConnectTcp was called (the whole exchange).
// A wait that runs out ends the stream like the peer closing it (Eof, reads give 0 bytes, writes
// fail). Writes never raise SIGPIPE: a peer that resets the connection only makes them fail.
// Failure to resolve or connect returns nullptr. Close (or dropping the stream) closes the socket.
#pragma once

#include <string>

#include "platform/stream.h"

namespace platform {

struct NetBounds {
  int connectMs;  // name look-up plus connect
  int readMs;     // each wait for incoming data (and for room to send)
  int totalMs;    // everything from the call of ConnectTcp on
};

StreamPtr ConnectTcp(const std::string& host, int port, const NetBounds& bounds);

}  // namespace platform
