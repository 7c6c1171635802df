// The test score service as a program, for end-to-end runs of the game:
//
//   qx_score_service [--port N] [--mode normal|keep-alive|never-answer|trickle|error|garbage|reset]
//                    [--table FILE] [--submissions FILE]
//
// Listens on 127.0.0.1 (port 0 or none = any free port), prints "port N" on standard output once
// it listens, and serves until SIGINT or SIGTERM. --table gives score-file lines served on a
// fetch; accepted submissions are appended to --submissions as name TAB score TAB version TAB
// play time TAB level. Exit status 2 on bad arguments or when it cannot listen.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/scores/score_service.h"

using scores_test::ServiceMode;

int main(int argc, char** argv) {
  static const std::map<std::string, ServiceMode> kModes = {
      {"normal", ServiceMode::kNormal},
      {"keep-alive", ServiceMode::kKeepAlive},
      {"never-answer", ServiceMode::kNeverAnswer},
      {"trickle", ServiceMode::kTrickle},
      {"error", ServiceMode::kErrorStatus},
      {"garbage", ServiceMode::kGarbage},
      {"reset", ServiceMode::kReset}};
  int port = 0;
  ServiceMode mode = ServiceMode::kNormal;
  std::string tableFile;
  std::string submissionsFile;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "missing value after %s\n", option.c_str());
      return 2;
    }
    const std::string value = argv[++i];
    if (option == "--port") {
      try {
        port = std::stoi(value);
      } catch (...) {
        port = -1;
      }
      if (port < 0 || port > 65535) {
        std::fprintf(stderr, "bad port\n");
        return 2;
      }
    } else if (option == "--mode" && kModes.count(value)) {
      mode = kModes.at(value);
    } else if (option == "--table") {
      tableFile = value;
    } else if (option == "--submissions") {
      submissionsFile = value;
    } else {
      std::fprintf(stderr, "unknown option %s %s\n", option.c_str(), value.c_str());
      return 2;
    }
  }

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the service thread starts

  scores_test::TestScoreService service(mode, port);
  if (!service.Listening()) {
    std::fprintf(stderr, "cannot listen on port %d\n", port);
    return 2;
  }
  if (!tableFile.empty()) {
    std::vector<std::string> lines;
    std::ifstream in(tableFile, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    service.SetTable(lines);
  }
  service.SetSubmissionsFile(submissionsFile);
  std::printf("port %d\n", service.Port());
  std::fflush(stdout);

  int received = 0;
  sigwait(&signals, &received);
  return 0;
}
