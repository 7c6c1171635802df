// Score records, tables, the local score file, Base64 and the scrambler; see highscore.h.
#include "scores/highscore.h"


#include <array>
#include <filesystem>
#include <limits>
#include <numeric>

#include "platform/datetime.h"
#include "score_settings.h"
#include "scores/httppost.h"

namespace {

constexpr char kFieldSeparator = '\x1F';
constexpr char kScorePrefix = '\x1A';
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kScrambleAddend = static_cast<uint8_t>(QX_SCRAMBLE_ADDEND);

// 6-bit value of each byte; bytes outside the alphabet (and "=") count as 0.
constexpr std::array<uint8_t, 256> kDecodeTable = [] {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
  return table;
}();

// Where each character of a text of length n ends up after StringShuffle: the shuffled text's
// character j is the source's character order[j].
//
// The shuffle moves the character at position i to the front for i = n-1 down to 0. Its first
// floor(i/2)+1 steps take every second character counting back from i and leave the others in
// order behind them; the remaining steps do the same to the moved block alone. Working it out
// this way costs O(n) instead of the O(n^2) of moving characters one by one, which matters for
// the long fields a damaged file or a hostile reply can hold.
std::vector<size_t> ShuffleOrder(std::vector<size_t> block, long last) {
  if (last < 0) return block;
  const long moved = last / 2 + 1;
  std::vector<size_t> front;
  std::vector<size_t> rest;
  front.reserve(static_cast<size_t>(moved));
  for (long k = moved - 1; k >= 0; --k) front.push_back(block[static_cast<size_t>(last - 2 * k)]);
  for (size_t i = 0; i < block.size(); ++i) {
    const long index = static_cast<long>(i);
    if (index > last || (last - index) % 2 != 0) rest.push_back(block[i]);
  }
  front = ShuffleOrder(std::move(front), last - moved);
  front.insert(front.end(), rest.begin(), rest.end());
  return front;
}

std::vector<size_t> ShuffleOrder(size_t n) {
  std::vector<size_t> identity(n);
  std::iota(identity.begin(), identity.end(), size_t{0});
  return ShuffleOrder(std::move(identity), static_cast<long>(n) - 1);
}

uint8_t KeyByte(const std::string& key, size_t i) {
  return key.empty() ? 0 : static_cast<uint8_t>(key[i % key.size()]);
}

// Leading white space, one sign, then decimal digits up to the first other character; no digits
// give 0. Values beyond 32 bits saturate.
int32_t ParseScore(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(value * 10 + (text[i] - '0'), kLimit);
  }
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(std::min<int64_t>(value, kLimit - 1));
}

// Bytes up to code 32 at either end are dropped; only A to Z are lowered.
bool IsSuccessLine(const std::string& line) {
  size_t first = 0;
  size_t last = line.size();
  while (first < last && static_cast<uint8_t>(line[first]) <= 32) ++first;
  while (last > first && static_cast<uint8_t>(line[last - 1]) <= 32) --last;
  static const std::string kWord = "success";
  if (last - first < kWord.size()) return false;
  for (size_t i = 0; i < kWord.size(); ++i) {
    char c = line[first + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kWord[i]) return false;
  }
  return true;
}

bool PathExists(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  // Anything but a clear "not there" (including a failure to look) counts as present, so a file
  // that merely cannot be read is never taken for an empty table and overwritten.
  return status.type() != std::filesystem::file_type::not_found;
}

}  // namespace

// --- Base64, shuffle and scrambler ------------------------------------------------------------

std::string EncodeBase64(const std::string& text) {
  std::string out;
  out.reserve((text.size() + 2) / 3 * 4);
  for (size_t i = 0; i < text.size(); i += 3) {
    const size_t left = text.size() - i;
    const uint32_t b0 = static_cast<uint8_t>(text[i]);
    const uint32_t b1 = left > 1 ? static_cast<uint8_t>(text[i + 1]) : 0;
    const uint32_t b2 = left > 2 ? static_cast<uint8_t>(text[i + 2]) : 0;
    const uint32_t group = b0 << 16 | b1 << 8 | b2;
    out += kAlphabet[group >> 18 & 63];
    out += kAlphabet[group >> 12 & 63];
    out += left > 1 ? kAlphabet[group >> 6 & 63] : '=';
    out += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return out;
}

std::string DecodeBase64(const std::string& text) {
  const size_t n = text.size();
  const size_t firstPad = text.find('=');
  size_t padding = 0;
  if (firstPad != std::string::npos && firstPad == n - 1) padding = 1;
  if (firstPad != std::string::npos && n >= 2 && firstPad == n - 2) padding = 2;
  const size_t outLength = n / 4 * 3 > padding ? n / 4 * 3 - padding : 0;
  // Whole groups only, up to and including the one that holds the first "=".
  size_t groups = n / 4;
  if (firstPad != std::string::npos) groups = std::min(groups, firstPad / 4 + 1);

  std::string out(outLength, '\0');
  for (size_t g = 0; g < groups; ++g) {
    uint32_t group = 0;
    for (size_t k = 0; k < 4; ++k) {
      group = group << 6 | kDecodeTable[static_cast<uint8_t>(text[g * 4 + k])];
    }
    const uint8_t bytes[3] = {static_cast<uint8_t>(group >> 16), static_cast<uint8_t>(group >> 8),
                              static_cast<uint8_t>(group)};
    for (size_t k = 0; k < 3 && g * 3 + k < outLength; ++k) {
      out[g * 3 + k] = static_cast<char>(bytes[k]);
    }
  }
  return out;
}

std::string StringShuffle(const std::string& text) {
  const std::vector<size_t> order = ShuffleOrder(text.size());
  std::string out(text.size(), '\0');
  for (size_t j = 0; j < order.size(); ++j) out[j] = text[order[j]];
  return out;
}

std::string StringUnShuffle(const std::string& text) {
  const std::vector<size_t> order = ShuffleOrder(text.size());
  std::string out(text.size(), '\0');
  for (size_t j = 0; j < order.size(); ++j) out[order[j]] = text[j];
  return out;
}

std::string StringCrypt(const std::string& text, const std::string& key) {
  std::string bytes = StringShuffle(text);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]) ^ KeyByte(key, i);
    bytes[i] = static_cast<char>(static_cast<uint8_t>(b + kScrambleAddend));
  }
  return EncodeBase64(bytes);
}

std::string StringDeCrypt(const std::string& text, const std::string& key) {
  std::string bytes = DecodeBase64(text);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(static_cast<uint8_t>(bytes[i]) - kScrambleAddend);
    bytes[i] = static_cast<char>(b ^ KeyByte(key, i));
  }
  return StringUnShuffle(bytes);
}

// --- Date and maps --------------------------------------------------------------------------

std::string CurrentDataNum() { return platform::LocalDateTime().substr(0, 10); }

platform::TStringMap<std::string> StringMap(const std::vector<std::string>& items) {
  platform::TStringMap<std::string> map;
  for (size_t i = 0; i + 1 < items.size(); i += 2) map[items[i]] = items[i + 1];
  return map;
}

// --- TScore -----------------------------------------------------------------------------------

std::string TScore::key_;

ScorePtr TScore::Create(const std::string& line) {
  auto record = std::make_shared<TScore>();
  record->Read(line);
  return record;
}

std::string TScore::Key(const std::string& k) {
  if (!k.empty()) key_ = StringCrypt(k, QX_MEMORY_KEY);
  return StringDeCrypt(key_, QX_MEMORY_KEY);
}

TScore& TScore::Set(const std::string& newSig, int32_t newScore, const std::string& newVersion,
                    const std::string& newLength, const std::string& newLevel) {
  sig = newSig;
  score = newScore;
  version = newVersion;
  length = newLength;
  level = newLevel;
  date = platform::LocalDateTime();
  return *this;
}

int TScore::WriteFile(platform::TStream& stream) const {
  const char sep = kFieldSeparator;
  stream.WriteLine(EncodeBase64(sig) + sep + kScorePrefix +
                   StringCrypt(std::to_string(score), Key("")) + sep + date + sep + version + sep +
                   length + sep + level);
  return 0;
}

int TScore::WriteWeb(THTTPPost& post) const {
  post.AddParam("kx_p", EncodeBase64(sig));
  post.AddParam("kx_a", StringCrypt(std::to_string(score) + ":" + sig, Key("")));
  post.AddParam("kx_v", version);
  post.AddParam("kx_t", length);
  post.AddParam("kx_lv", level);
  return 0;
}

TScore& TScore::Read(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c != kFieldSeparator) {
      fields.back() += c;
    } else if (fields.size() < 6) {
      fields.emplace_back();
    } else {
      break;  // fields after the sixth are ignored
    }
  }
  fields.resize(6);  // a short line leaves its missing fields empty
  std::string scoreText = fields[1];
  if (!scoreText.empty() && scoreText[0] == kScorePrefix) {
    scoreText = StringDeCrypt(scoreText.substr(1), Key(""));
  }
  score = ParseScore(scoreText);
  sig = DecodeBase64(fields[0]);
  date = fields[2];
  version = fields[3];
  length = fields[4];
  level = fields[5];
  return *this;
}

int TScore::Compare(const TScore& other) const {
  return (other.score > score) - (other.score < score);
}

std::string TScore::ToString() const {
  return sig + "\t" + std::to_string(score) + "\t" + version + "\t" + date + "\t" + length + "\t" +
         level;
}

// --- TScoreTable ------------------------------------------------------------------------------

std::shared_ptr<TScoreTable> TScoreTable::Create(const std::string& host, const std::string& path,
                                                 int32_t port) {
  auto table = std::make_shared<TScoreTable>();
  table->host = host;
  table->path = path;
  table->port = port;
  return table;
}

void TScoreTable::Clear() { list.Clear(); }

void TScoreTable::SetKey(const std::string& k) { TScore::Key(k); }

ScorePtr TScoreTable::AddScore(const std::string& sig, int32_t score, const std::string& version,
                               const std::string& length, const std::string& level) {
  auto record = std::make_shared<TScore>();
  record->Set(sig, score, version, length, level);
  return Add(record) ? record : nullptr;
}

bool TScoreTable::Add(const ScorePtr& record) {
  if (!record) return false;
  if (!host.empty()) {
    THTTPPost post;
    post.AddParam("kx_action", std::to_string(_ADDSCORE));
    record->WriteWeb(post);
    platform::StreamPtr reply = post.Send(host, path, port);
    bool succeeded = false;
    while (!reply->Eof()) {
      if (IsSuccessLine(reply->ReadLine())) succeeded = true;
    }
    reply->Close();
    return succeeded;
  }
  try {
    Load("", 0, 0);
  } catch (const ScoreError&) {
    if (PathExists(path)) throw;  // only a missing file counts as an empty table
  }
  list.AddLast(record);
  Sort();
  return SaveFile() != 0;
}

platform::TList<ScorePtr>& TScoreTable::Load(const std::string& version, int32_t from,
                                             int32_t count) {
  platform::StreamPtr source;
  if (host.empty()) {
    platform::StreamPtr file = platform::ReadStream(path);
    if (!file) throw ScoreError{"Error: Can't open stream - " + host + path};
    source = std::make_shared<platform::LimitedStream>(file, kMaxFileBytes);
  } else {
    THTTPPost post;
    post.AddParam("kx_action", std::to_string(_GETSCORE));
    post.AddParam("kx_v", version);
    post.AddParam("kx_f", std::to_string(from));
    post.AddParam("kx_l", std::to_string(count));
    source = post.Send(host, path, port);
  }
  list.Clear();
  while (!source->Eof() && list.Count() < kMaxLoadRecords) {
    const std::string line = source->ReadLine(kMaxLineBytes);
    if (line.empty()) continue;
    if (ScorePtr record = scoreCreate(line)) list.AddLast(record);
  }
  source->Close();
  Sort();
  return list;
}

int TScoreTable::SaveFile() {
  if (!host.empty()) throw ScoreError{"Error: Can only save to file when host not defined"};
  // A failed or interrupted save leaves the old file as it was.
  const bool saved = platform::ReplaceFile(path, [this](platform::TStream& stream) {
    int32_t written = 0;
    for (const ScorePtr& record : list) {
      if (written >= maxFileEntries) break;
      record->WriteFile(stream);
      ++written;
    }
  });
  if (!saved) throw ScoreError{"Error: Can't open stream - " + path};
  return 1;
}

void TScoreTable::Sort() {
  list.Sort([](const ScorePtr& a, const ScorePtr& b) { return a->Compare(*b); });
}
