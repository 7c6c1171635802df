// Game statistics: the level, the score behind its guard, the multiplier, the play time and the
// named 64-bit counters and stopwatches of one game.
//
// One instance lives in STATS; every new TGameStats appends a fresh map of named entries to the
// class-level `levels`, and every named operation works on the last map there, so old games'
// maps stay for the statistics file. Stopwatches read the platform millisecond clock (ms).
//
// The score is held XOR a memory key with a check value beside it; a held score changed other
// than through AddScore sets `noHScore` on the next read. The key never appears in any output.
// Failure: a stopwatch stopped that was never started changes nothing; a name used for the
// other kind of entry is left alone; an unwritable statistics file writes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/list.h"

class SLong {
 public:
  int64_t value = 0;
  SLong& Set(int64_t v) {
    value = v;
    return *this;
  }
  void Add(int64_t v) { value += v; }
};

class TTime {
 public:
  int64_t value = 0;    // total measured, ms
  int64_t msStart = 0;  // clock at the last Start, ms
  int64_t msMax = 0;    // longest single interval, ms
  TTime& Start();
  void Stop();
};

using TStatsEntry = std::variant<SLong, TTime>;
using TStatsMap = platform::TStringMap<TStatsEntry>;

class TGameStats {
 public:
  int level = 0;
  int seed = 1000;
  int score = 0;  // the guarded form; read through GetScore
  int multiplier = 1;
  int64_t spawnCounter = 0;
  int64_t playerShots = 0;
  int newCannonScore = 5000;
  int64_t playTime = 0;  // ms
  int longestHitStreak = 0;
  int hitStreak = 0;
  int interupted = 0;
  int chk = 0;
  int noHScore = 0;

  static std::vector<std::shared_ptr<TStatsMap>>& levels;
  static int& totalGames;
  static int& highScore;
  static std::string& lastName;
  static int64_t& totalPlayTime;

  TGameStats();

  static void NewLevel();
  static void Reset();
  void Clear();
  void Add(const std::string& name, int64_t n);
  void Set(const std::string& name, int64_t n);
  int64_t Get(const std::string& name) const;
  void TimeStart(const std::string& name);
  void TimeStop(const std::string& name);
  void AddScore(int points);
  int GetScore();
  int ChkSum() const;
  int64_t UpdateTime(int64_t start);  // returns the clock
  std::string GetPlayTime() const;    // "h:m:s" without padding
  // The statistics lines: per map, oldest first, its identity and its entries in name order;
  // then the player shots.
  std::vector<std::string> Lines() const;
  void Dump() const;
  // file empty: the window title followed by " stats.txt". Lines end with CR LF.
  void DumpToFile(const std::string& header, const std::string& file = "") const;
};

extern std::shared_ptr<TGameStats>& STATS;

// The stopwatches of the hot paths: STATS's named stopwatch, only while Debug is on.
void DebugTimeStart(const char* name);
void DebugTimeStop(const char* name);
