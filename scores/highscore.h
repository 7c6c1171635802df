// High scores: score records, ordered tables, the local score file, and the text encodings they
// use (Base64, the fixed shuffle and the keyed scrambler).
//
// A TScoreTable with an empty host is the local table bound to a file; with a host it is the
// online table kept by the score service (the exchange itself is scores/httppost.h).
//
// The local file: one record per line (CR LF), six fields separated by byte 0x1F: the name in
// Base64, byte 0x1A and the scrambled decimal score (or the score in plain decimal), date,
// version, play time, level. Best first, at most `maxFileEntries` lines. Saving writes a
// temporary file beside it and renames it over the old one, so a failed save never loses the
// scores already stored.
//
// Failure: every failure the player should hear about is thrown as ScoreError, whose text begins
// "Error: ". Damaged input (bad lines, bad Base64, a wrong key, hostile replies) never throws:
// it gives wrong or empty values. Texts are 8-bit: each char is one byte.
//
// Single-threaded: every file and network operation blocks the caller until done.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/list.h"
#include "platform/stream.h"

// Thrown by the score subsystem; `text` always begins "Error: " and is meant for the player.
struct ScoreError {
  std::string text;
};

class THTTPPost;

// Base64 of RFC 4648 (standard alphabet, "=" padding, no line breaks). Decoding never fails:
// characters outside the alphabet count as 0, and damaged text of any length decodes to some
// bytes without reading or writing out of bounds.
std::string EncodeBase64(const std::string& text);
std::string DecodeBase64(const std::string& text);

// A fixed permutation that depends only on the length, and its inverse.
std::string StringShuffle(const std::string& text);
std::string StringUnShuffle(const std::string& text);

// Keyed scrambler: shuffle, XOR with the repeated key, add the build's addend (mod 256), Base64.
// StringDeCrypt(StringCrypt(t, k), k) == t. An empty key leaves out the XOR step.
std::string StringCrypt(const std::string& text, const std::string& key);
std::string StringDeCrypt(const std::string& text, const std::string& key);

// Today's local date, "YYYY-MM-DD".
std::string CurrentDataNum();

// A map of items[0] -> items[1], items[2] -> items[3], ...; an unpaired last item is ignored.
platform::TStringMap<std::string> StringMap(const std::vector<std::string>& items);

class TScore;
using ScorePtr = std::shared_ptr<TScore>;

class TScore {
 public:
  std::string sig;  // player name
  int32_t score = 0;
  std::string date;     // "YYYY-MM-DD HH:MM:SS", local time
  std::string version;  // game version text
  std::string length;   // play time text
  std::string level;    // level reached, decimal text

  // A new record read from one score-file line.
  static ScorePtr Create(const std::string& line);
  // Sets the score key when `k` is not empty; returns the current key ("" before any is set).
  // The key is kept in memory only in scrambled form.
  static std::string Key(const std::string& k);

  // Stores the values and stamps `date` with the current local date and time.
  TScore& Set(const std::string& sig, int32_t score, const std::string& version,
              const std::string& length, const std::string& level);
  int WriteFile(platform::TStream& stream) const;  // one score-file line; returns 0
  int WriteWeb(THTTPPost& post) const;             // the submission's fields; returns 0
  TScore& Read(const std::string& line);           // parses one score-file line
  // Negative when this record belongs before `other` (higher score first); 0 for equal scores.
  int Compare(const TScore& other) const;
  std::string ToString() const;  // fields joined by TAB

 private:
  static std::string key_;  // the score key scrambled with the memory key
};

class TScoreTable {
 public:
  static constexpr int _GETSCORE = 1;
  static constexpr int _ADDSCORE = 2;
  // Bounds on what one Load takes, so that a huge or hostile file or reply can neither stall the
  // game nor fill its memory; the game's own files (ten short lines) stay far below them. At
  // most kMaxLoadRecords records are taken; of a longer line only its first kMaxLineBytes bytes
  // are kept; the local file is read up to kMaxFileBytes (the online reply has its own bound,
  // httppost.h). Whatever lies beyond is ignored, and the table is ordered from what was taken.
  static constexpr size_t kMaxLoadRecords = 1000;
  static constexpr size_t kMaxLineBytes = 4096;
  static constexpr size_t kMaxFileBytes = 256 * 1024;

  platform::TList<ScorePtr> list;  // best first after every Load and Add
  std::function<ScorePtr(const std::string&)> scoreCreate = TScore::Create;
  std::string host;  // "" = local table
  std::string path;  // file name, or the request path on the score service
  int32_t port = 80;
  int32_t maxFileEntries = 10;

  static std::shared_ptr<TScoreTable> Create(const std::string& host, const std::string& path,
                                             int32_t port);

  void Clear();
  void SetKey(const std::string& k);
  // Makes a record stamped now and Adds it; the record when Add succeeded, else null.
  ScorePtr AddScore(const std::string& sig, int32_t score, const std::string& version,
                    const std::string& length, const std::string& level);
  // Local: re-reads the file, inserts the record in order and saves; true when saved. A file that
  // exists but cannot be read is left alone and its load error is thrown. Online: submits the
  // record; true when the service answered "success". The online list is not touched.
  bool Add(const ScorePtr& record);
  // Local: reads the file (the arguments are unused); a missing or unreadable file throws and
  // leaves the list as it was. Online: fetches the table (the arguments are sent as fields).
  // Either way within the bounds above.
  platform::TList<ScorePtr>& Load(const std::string& version, int32_t from, int32_t count);
  // Rewrites the local file with the first `maxFileEntries` records; returns 1. Throws when the
  // file cannot be written (the old file then stays as it was) or when the table is online.
  int SaveFile();

 private:
  void Sort();
};
