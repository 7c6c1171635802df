/*
 * Keeps one game's statistics: a guarded score, the play time, and named counters and stopwatches
 * filed in per-level maps. The class-level fields are references into gSession, so the maps, game
 * count, high score and total play time outlast any one TGameStats. Every named operation goes
 * through LastMap, which uses the newest map. The score is stored XOR MemoryKey, with ChkSum of
 * that stored form kept in chk; every write must recompute chk, and GetScore sets noHScore on any
 * mismatch.
 */
#include "game/core/stats.h"

#include <cinttypes>
#include <cstdio>

#include "game/core/globals.h"
#include "game/core/programstate.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "scores/buildsettings.h"
#include "support/sformat/sformat.h"

// These bind to gSession's fields, so a write through TGameStats changes the session's own values.
std::vector<std::shared_ptr<TStatsMap>>& TGameStats::levels = gSession.statsLevels;
int& TGameStats::totalGames = gSession.totalGames;
int& TGameStats::highScore = gSession.highScore;
std::string& TGameStats::lastName = gSession.lastName;
int64_t& TGameStats::totalPlayTime = gSession.totalPlayTime;
std::shared_ptr<TGameStats>& STATS = gGame.stats;

namespace {

// Hides the score in memory so that a memory editor cannot find or change it unnoticed; spread
// from the build's memory key (a build setting that is never shown).
uint32_t MemoryKey() {
  // Computed once, because encoding and decoding must use the same key for the whole run or every
  // held score would decode wrong.
  static const uint32_t key = ScoreMemoryKey();
  return key;
}

int64_t Now() { return static_cast<int64_t>(platform::MilliSecs()); }

// Milliseconds from a stamp of the 32-bit clock to now. The clock wraps (and does not start at
// 0, so it may wrap at any time): the difference is taken modulo 2^32, which equals the plain
// difference whenever no wrap lies between.
int64_t Since(int64_t start, int64_t now) {
  // Example: start 4294967040 and now 256 give 256 - 4294967040 mod 2^32 = 512 ms. The signed cast
  // makes a stamp just after now come out negative, not nearly 2^32.
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(start));
}

TStatsMap& LastMap() {
  // After Reset there is no map, so this creates one; even the const Get may append a map.
  if (TGameStats::levels.empty()) TGameStats::NewLevel();
  return *TGameStats::levels.back();
}

}  // namespace

void DebugTimeStart(const char* name) {
  if (Debug && STATS) STATS->TimeStart(name);
}

void DebugTimeStop(const char* name) {
  if (Debug && STATS) STATS->TimeStop(name);
}

TTime& TTime::Start() {
  msStart = Now();
  return *this;
}

void TTime::Stop() {
  int64_t d = Since(msStart, Now());
  value += d;
  if (d > msMax) msMax = d;
}

TGameStats::TGameStats() {
  // 0 XOR key stores the key itself, which GetScore decodes back to 0.
  score = static_cast<int>(0u ^ MemoryKey());
  chk = ChkSum();
  ++totalGames;
  // levels is not cleared here, so earlier games' maps remain for Lines.
  levels.push_back(std::make_shared<TStatsMap>());
}

void TGameStats::NewLevel() { levels.push_back(std::make_shared<TStatsMap>()); }

void TGameStats::Reset() { levels.clear(); }

void TGameStats::Clear() {
  seed = platform::MilliSecs();
  platform::SeedRnd(seed);
}

void TGameStats::Add(const std::string& name, int64_t n) {
  auto [it, fresh] = LastMap().try_emplace(name, SLong{});
  if (auto* counter = std::get_if<SLong>(&it->second)) {
    if (fresh) {
      counter->Set(n);
    } else {
      // Adding as unsigned wraps on overflow (INT64_MAX + 1 gives INT64_MIN) instead of
      // overflowing a signed value.
      counter->value =
          static_cast<int64_t>(static_cast<uint64_t>(counter->value) + static_cast<uint64_t>(n));
    }
  }
}

void TGameStats::Set(const std::string& name, int64_t n) {
  auto [it, fresh] = LastMap().try_emplace(name, SLong{});
  if (auto* counter = std::get_if<SLong>(&it->second)) counter->Set(n);
}

int64_t TGameStats::Get(const std::string& name) const {
  const TStatsMap& map = LastMap();
  auto it = map.find(name);
  if (it == map.end()) return 0;
  const auto* counter = std::get_if<SLong>(&it->second);
  return counter ? counter->value : 0;
}

void TGameStats::TimeStart(const std::string& name) {
  auto [it, fresh] = LastMap().try_emplace(name, TTime{});
  // A second Start re-stamps msStart; the unfinished interval is dropped, not added.
  if (auto* watch = std::get_if<TTime>(&it->second)) watch->Start();
}

void TGameStats::TimeStop(const std::string& name) {
  TStatsMap& map = LastMap();
  auto it = map.find(name);
  TTime* watch = it == map.end() ? nullptr : std::get_if<TTime>(&it->second);
  if (!watch) {
#ifndef NDEBUG
    platform::Print("tried to stop a non-existent ttime");
#endif
    return;
  }
  watch->Stop();
}

int TGameStats::ChkSum() const {
  // Mixes the stored form with the key, so a stored score changed without recomputing chk will,
  // except by chance, no longer match.
  uint32_t h = static_cast<uint32_t>(score) * 0x9E3779B1u;
  h ^= h >> 15;
  h ^= MemoryKey() * 0x85EBCA77u;
  return static_cast<int>(h);
}

int TGameStats::GetScore() {
  // Nothing here clears the flag, so one mismatch marks the rest of the game.
  if (ChkSum() != chk) noHScore = 1;
  return static_cast<int>(static_cast<uint32_t>(score) ^ MemoryKey());
}

void TGameStats::AddScore(int points) {
  // Reads through GetScore first, so a changed value is flagged before it is built on; e.g. 50
  // points at multiplier 3 add 150, wrapping as unsigned.
  uint32_t next = static_cast<uint32_t>(GetScore()) +
                  static_cast<uint32_t>(points) * static_cast<uint32_t>(multiplier);
  score = static_cast<int>(next ^ MemoryKey());
  chk = ChkSum();
}

int64_t TGameStats::UpdateTime(int64_t start) {
  int64_t now = Now();
  // Callers pass the returned now back as the next start, so consecutive calls cover the time with
  // no gap or overlap.
  playTime += Since(start, now);
  int current = GetScore();
  if (current > highScore) highScore = current;
  return now;
}

std::string TGameStats::GetPlayTime() const {
  const int64_t t = playTime;
  // Example: 3723000 ms gives hours 1, minutes 2 and seconds 3, shown as 1:2:3.
  return SFormat("@:@:@",
                 {std::to_string(t / 3600000), std::to_string((t / 60000) % 60),
                  std::to_string((t / 1000) % 60)},
                 -1);
}

std::vector<std::string> TGameStats::Lines() const {
  std::vector<std::string> lines;
  for (const auto& map : levels) {
    char identity[32];
    // Each map is labelled with its address in hex, which tells maps apart within one run only.
    std::snprintf(identity, sizeof identity, "%" PRIXPTR, reinterpret_cast<uintptr_t>(map.get()));
    lines.emplace_back(identity);
    for (const auto& [name, entry] : *map) {
      if (const auto* counter = std::get_if<SLong>(&entry)) {
        lines.push_back(name + ": " + std::to_string(counter->value));
      } else {
        const TTime& watch = std::get<TTime>(entry);
        lines.push_back(name + ": " + std::to_string(watch.value) +
                        ", max: " + std::to_string(watch.msMax));
      }
    }
  }
  lines.push_back("player shots: " + std::to_string(playerShots));
  return lines;
}

void TGameStats::Dump() const {
  for (const std::string& line : Lines()) platform::Print(line);
}

void TGameStats::DumpToFile(const std::string& header, const std::string& file) const {
  const std::string path = file.empty() ? platform::AppTitle() + " stats.txt" : file;
  platform::StreamPtr out = platform::WriteStream(path);
  if (!out) return;
  out->WriteLine(header);
  for (const std::string& line : Lines()) out->WriteLine(line);
  out->Flush();
  out->Close();
}
