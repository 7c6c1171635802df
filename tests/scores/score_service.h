// A score service for tests: a loopback HTTP server on its own thread that speaks the game's
// score exchange, and can misbehave on purpose.
//
// Normal mode records every request's bytes, answers a fetch (kx_action=1) with its table in the
// score-file line format (the set lines, then one line per accepted submission) and a submission
// (kx_action=2) with a "success" line. A submission is accepted when its kx_a field opens with the
// build's score key to "score:name"; accepted submissions are also appended to the submissions
// file, when one is set, as name TAB score TAB version TAB play time TAB level.
//
// Connections are served one at a time. Every wait polls the stop flag, so the destructor
// returns promptly whatever a client does.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace scores_test {

enum class ServiceMode {
  kNormal,       // answer and close
  kKeepAlive,    // answer with a Content-Length, then keep the connection open
  kNeverAnswer,  // read the request, then send nothing and keep the connection open
  kTrickle,      // headers, then one body byte every 50 ms for ever
  kErrorStatus,  // status 500 with an HTML body, then close
  kGarbage,      // 1 MiB of random bytes without any structure, then close
  kReset,        // close the connection at once with a reset, before reading anything
};

class TestScoreService {
 public:
  // Listens on 127.0.0.1:port (0 = any free port).
  explicit TestScoreService(ServiceMode mode = ServiceMode::kNormal, int port = 0);
  ~TestScoreService();
  TestScoreService(const TestScoreService&) = delete;
  TestScoreService& operator=(const TestScoreService&) = delete;

  bool Listening() const { return listener_ >= 0; }
  int Port() const { return port_; }

  void SetMode(ServiceMode mode) { mode_ = mode; }
  // Lines served on a fetch before the accepted submissions (each sent with CR LF).
  void SetTable(std::vector<std::string> lines);
  // Replaces the whole reply body of normal mode (fetches and submissions alike).
  void SetReplyBody(std::string body);
  void SetSubmissionsFile(std::string path);

  std::vector<std::string> Requests();     // raw bytes of each request, oldest first
  std::vector<std::string> Submissions();  // accepted submissions, TAB-separated

 private:
  void Run();
  void Serve(int fd);
  std::string ReadRequest(int fd);
  std::string ReplyTo(const std::string& request);
  void SendAll(int fd, const std::string& bytes);
  void HoldOpen(int fd);

  std::atomic<ServiceMode> mode_;
  std::atomic<bool> stop_{false};
  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> table_;
  bool replyOverride_ = false;
  std::string replyBody_;
  std::string submissionsFile_;
  std::vector<std::string> requests_;
  std::vector<std::string> submissions_;
  std::vector<std::string> submittedLines_;
  std::thread thread_;
};

}  // namespace scores_test
