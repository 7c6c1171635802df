// Score records, the local table and its file.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/datetime.h"
#include "tests/common/file_limit.h"
#include "tests/scores/test_support.h"

namespace scores_test {
namespace {

constexpr char kSep = '\x1F';
using Rows = std::vector<std::pair<std::string, int32_t>>;

// A file line with the score in plain decimal, as a hand-edited file may hold it.
std::string PlainLine(const std::string& name, const std::string& score) {
  return EncodeBase64(name) + kSep + score + kSep + "2026-01-02 03:04:05" + kSep + "1.0.2" + kSep +
         "0:1:2" + kSep + "3";
}

std::string PlainFile(const Rows& rows, const std::string& end = "\r\n") {
  std::string bytes;
  for (const auto& [name, score] : rows) bytes += PlainLine(name, std::to_string(score)) + end;
  return bytes;
}

Rows RowsOf(platform::TList<ScorePtr>& list) {
  Rows rows;
  for (const ScorePtr& record : list) rows.emplace_back(record->sig, record->score);
  return rows;
}

std::vector<std::string> FileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));  // unterminated: a fault the tests will see
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

Rows TenDown() {
  Rows rows;
  for (int score = 100; score >= 10; score -= 10) {
    // GCC 12 at -O2 reports a false overlap in std::string's inlined copy (its bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    rows.emplace_back("p" + std::to_string(score), score);
#pragma GCC diagnostic pop
  }
  return rows;
}

class LocalTableTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    file_ = Path("highscores");
    table_ = TScoreTable::Create("", file_, 80);
  }
  Rows Reload() {
    auto fresh = TScoreTable::Create("", file_, 80);
    return RowsOf(fresh->Load("", 0, 0));
  }
  std::string CantOpen() const { return "Error: Can't open stream - " + file_; }

  std::string file_;
  std::shared_ptr<TScoreTable> table_;
};

TEST_F(LocalTableTest, MissingFileThrowsAndTheFirstAddCreatesIt) {
  table_->list.AddLast(TScore::Create(PlainLine("kept", "5")));
  try {
    table_->Load("", 0, 0);
    FAIL() << "no error";
  } catch (const ScoreError& error) {
    EXPECT_EQ(error.text, CantOpen());
  }
  EXPECT_EQ(RowsOf(table_->list), (Rows{{"kept", 5}}));  // left as it was

  auto fresh = TScoreTable::Create("", file_, 80);
  ASSERT_NE(fresh->AddScore("Ann", 1200, "1.0.2", "0:3:15", "4"), nullptr);
  EXPECT_EQ(Reload(), (Rows{{"Ann", 1200}}));
}

TEST_F(LocalTableTest, WrittenLinesHaveTheFileLayout) {
  ASSERT_NE(table_->AddScore("Zoë+/=", -42, "1.0.2", "1:2:3", "7"), nullptr);
  ASSERT_NE(table_->AddScore("Bob", 300, "1.0.2", "0:0:9", "2"), nullptr);
  const std::string bytes = FileBytes(file_);
  ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  const std::vector<std::string> lines = FileLines(bytes);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].find('\n'), std::string::npos);

  std::vector<std::string> fields(1);
  for (char c : lines[1]) {
    if (c == kSep) {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  ASSERT_EQ(fields.size(), 6u);
  EXPECT_EQ(fields[0], EncodeBase64("Zoë+/="));
  ASSERT_EQ(fields[1][0], '\x1A');
  EXPECT_EQ(StringDeCrypt(fields[1].substr(1), BuildScoreKey()), "-42");
  EXPECT_TRUE(std::regex_match(fields[2], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
      << fields[2];
  EXPECT_EQ(fields[3], "1.0.2");
  EXPECT_EQ(fields[4], "1:2:3");
  EXPECT_EQ(fields[5], "7");
}

TEST_F(LocalTableTest, TheCutAtTenDropsTheNewEqualScore) {
  WriteBytes(file_, PlainFile(TenDown()));
  ASSERT_NE(table_->AddScore("late", 10, "1.0.2", "0:1:0", "1"), nullptr);
  EXPECT_EQ(table_->list.Count(), 11u);  // the eleventh stays in memory until the next Load
  EXPECT_EQ(Reload(), TenDown());

  ASSERT_NE(table_->AddScore("mid", 55, "1.0.2", "0:1:0", "1"), nullptr);
  Rows expected = TenDown();
  expected.insert(expected.begin() + 5, {"mid", 55});
  expected.pop_back();
  EXPECT_EQ(Reload(), expected);
}

TEST_F(LocalTableTest, EqualScoresKeepTheirOrderAndNewOnesGoLast) {
  WriteBytes(file_, PlainFile({{"a", 50}, {"b", 70}, {"c", 50}, {"d", 50}}));
  const Rows sorted = {{"b", 70}, {"a", 50}, {"c", 50}, {"d", 50}};
  EXPECT_EQ(RowsOf(table_->Load("", 0, 0)), sorted);
  EXPECT_EQ(table_->SaveFile(), 1);
  EXPECT_EQ(Reload(), sorted);
  ASSERT_NE(table_->AddScore("e", 50, "1.0.2", "0:0:1", "1"), nullptr);
  EXPECT_EQ(Reload(), (Rows{{"b", 70}, {"a", 50}, {"c", 50}, {"d", 50}, {"e", 50}}));
}

TEST_F(LocalTableTest, ReaderAcceptsLfEndingsBlankLinesAndLongFiles) {
  Rows twelve;
  // GCC 12 at -O2 reports a false overlap in std::string's inlined copy (its bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
  for (int i = 1; i <= 12; ++i) twelve.emplace_back("n" + std::to_string(i), 1000 - i);
#pragma GCC diagnostic pop
  WriteBytes(file_, PlainFile(twelve, "\n"));
  const Rows fromLf = Reload();
  WriteBytes(file_, "\r\n\n" + PlainFile(twelve, "\r\n\r\n") + "\n\r\n");
  EXPECT_EQ(Reload(), fromLf);
  EXPECT_EQ(fromLf, twelve);

  ASSERT_NE(table_->AddScore("low", 1, "1.0.2", "0:0:1", "1"), nullptr);
  EXPECT_EQ(FileLines(FileBytes(file_)).size(), 10u);
  EXPECT_EQ(Reload(), Rows(twelve.begin(), twelve.begin() + 10));
}

TEST_F(LocalTableTest, ScoreFieldsInTheClearAndDamagedOnes) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"1500", 1500},
      {"  +42x", 42},
      {"\t-7", -7},
      {"", 0},
      {"abc", 0},
      {"--5", 0},
      {"99999999999", INT32_MAX},
      {"-99999999999", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"\x1A", 0},  // the prefix with nothing behind it
  };
  for (const auto& [field, score] : cases) {
    EXPECT_EQ(TScore::Create(PlainLine("x", field))->score, score) << field;
  }
}

TEST_F(LocalTableTest, ShortLinesGiveEmptyFieldsAndExtraFieldsAreIgnored) {
  const ScorePtr oneField = TScore::Create(EncodeBase64("solo"));
  EXPECT_EQ(oneField->sig, "solo");
  EXPECT_EQ(oneField->score, 0);
  EXPECT_EQ(oneField->level, "");
  const ScorePtr longLine = TScore::Create(PlainLine("x", "9") + kSep + "extra" + kSep + "more");
  EXPECT_EQ(longLine->score, 9);
  EXPECT_EQ(longLine->level, "3");
}

TEST_F(LocalTableTest, AnotherKeyGivesWrongScoresNotErrors) {
  for (int32_t score : {7, 1500, 987654}) {
    ASSERT_NE(table_->AddScore("k", score, "v", "t", "1"), nullptr);
  }
  TScore::Key("OtherKy");
  Rows rows;
  EXPECT_NO_THROW(rows = Reload());
  TScore::Key(BuildScoreKey());
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& [name, score] : rows) {
    EXPECT_EQ(name, "k");
    EXPECT_TRUE(score != 7 && score != 1500 && score != 987654) << score;
  }
  EXPECT_EQ(Reload(), (Rows{{"k", 987654}, {"k", 1500}, {"k", 7}}));
}

TEST_F(LocalTableTest, ExtremeScoresSortWithoutOverflow) {
  for (int32_t score : {0, INT32_MIN, INT32_MAX, -5, INT32_MAX - 1, INT32_MIN + 1}) {
    ASSERT_NE(table_->AddScore("s", score, "v", "t", "1"), nullptr);
  }
  EXPECT_EQ(Reload(), (Rows{{"s", INT32_MAX},
                            {"s", INT32_MAX - 1},
                            {"s", 0},
                            {"s", -5},
                            {"s", INT32_MIN + 1},
                            {"s", INT32_MIN}}));
  TScore low, high;
  low.score = INT32_MIN;
  high.score = INT32_MAX;
  EXPECT_LT(high.Compare(low), 0);
  EXPECT_GT(low.Compare(high), 0);
  EXPECT_EQ(low.Compare(low), 0);
}

TEST_F(LocalTableTest, HugeFilesAreReadOnlyUpToTheBounds) {
  // Far more records than are taken, scores rising through the file: the table holds the first
  // kMaxLoadRecords, best first, and a save keeps the ten best of those.
  const size_t many = 10 * TScoreTable::kMaxLoadRecords;
  std::string bytes;
  for (size_t i = 0; i < many; ++i) {
    // GCC 12 at -O2 reports a false overlap in std::string's inlined copy (its bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    bytes += PlainLine("r" + std::to_string(i), std::to_string(i)) + "\r\n";
#pragma GCC diagnostic pop
  }
  WriteBytes(file_, bytes);
  const Rows taken = Reload();
  ASSERT_EQ(taken.size(), TScoreTable::kMaxLoadRecords);
  EXPECT_EQ(taken.front().second, static_cast<int32_t>(TScoreTable::kMaxLoadRecords) - 1);
  EXPECT_EQ(taken.back().second, 0);
  ASSERT_NE(table_->AddScore("new", 1, "1.0.2", "0:0:1", "1"), nullptr);
  EXPECT_EQ(Reload(), Rows(taken.begin(), taken.begin() + 10));

  // A gigabyte of zero bytes, each one ending an empty line, with a record after it: reading
  // stops at the byte bound long before the record.
  {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out.seekp((int64_t{1} << 30) - 1);
    out.put('\0');
    out << PlainLine("after", "1000") << "\r\n";
  }
  EXPECT_EQ(Reload(), Rows{});

  // One line of 8 MB before a record: only the line's head is kept, and the record after it
  // lies beyond the byte bound.
  WriteBytes(file_, std::string(8 << 20, 'A') + "\r\n" + PlainFile({{"after", 1000}}));
  auto fresh = TScoreTable::Create("", file_, 80);
  ASSERT_EQ(fresh->Load("", 0, 0).Count(), 1u);
  EXPECT_EQ(fresh->list.First()->sig.size(), TScoreTable::kMaxLineBytes / 4 * 3);
  EXPECT_EQ(fresh->list.First()->score, 0);
}

TEST_F(LocalTableTest, ALongLineIsCutAndItsTailNeverBecomesARecord) {
  // Unbounded, this line's tail would give a record scoring 999; cut, the line has no score.
  const std::string padding(TScoreTable::kMaxLineBytes + 100, '=');
  WriteBytes(file_, padding + PlainLine("tail", "999") + "\n" + PlainFile(TenDown()));
  const Rows rows = Reload();
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(Rows(rows.begin(), rows.begin() + 10), TenDown());
  EXPECT_EQ(rows.back().second, 0);
}

TEST_F(LocalTableTest, AFileThatCannotBeReadIsNeverOverwritten) {
  // Running as root, permissions do not stop reads; a folder in the file's place cannot be read
  // as a file by anyone.
  std::filesystem::create_directory(file_);
  WriteBytes(file_ + "/inside", "keep");
  EXPECT_THROW(table_->Load("", 0, 0), ScoreError);
  try {
    table_->AddScore("x", 1, "v", "t", "1");
    FAIL() << "no error";
  } catch (const ScoreError& error) {
    EXPECT_EQ(error.text, CantOpen());
  }
  EXPECT_EQ(FileBytes(file_ + "/inside"), "keep");
}

TEST_F(LocalTableTest, AFailedSaveReportsTheErrorAndKeepsTheOldFile) {
  WriteBytes(file_, PlainFile(TenDown()));
  const std::string before = FileBytes(file_);
  // The replacement cannot be created (a folder stands in its way, which stops root as well).
  std::filesystem::create_directory(file_ + ".tmp");
  try {
    table_->AddScore("x", 500, "v", "t", "1");
    FAIL() << "no error";
  } catch (const ScoreError& error) {
    EXPECT_EQ(error.text, CantOpen());
  }
  EXPECT_EQ(FileBytes(file_), before);

  // A path under a plain file: the folder itself is missing.
  auto nested = TScoreTable::Create("", Path("plain") + "/highscores", 80);
  WriteBytes(Path("plain"), "x");
  try {
    nested->AddScore("x", 500, "v", "t", "1");
    FAIL() << "no error";
  } catch (const ScoreError& error) {
    EXPECT_EQ(error.text, "Error: Can't open stream - " + Path("plain") + "/highscores");
  }
}

TEST_F(LocalTableTest, AFullDiskKeepsTheOldFile) {
  WriteBytes(file_, PlainFile(TenDown()));
  const std::string before = FileBytes(file_);
  // Files may grow to 64 bytes only, as on a disk that is nearly full.
  const int status = qxtest::WithFileSizeLimit(64, [&] {
    try {
      table_->AddScore("x", 500, "v", "t", "1");
    } catch (const ScoreError& error) {
      return error.text == CantOpen() ? 0 : 2;
    }
    return 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(FileBytes(file_), before);
  EXPECT_FALSE(std::filesystem::exists(file_ + ".tmp"));
}

TEST_F(LocalTableTest, OnlineTablesDoNotSaveToFiles) {
  auto online = TScoreTable::Create("127.0.0.1", "/quarrix/highscore.php", 80);
  try {
    online->SaveFile();
    FAIL() << "no error";
  } catch (const ScoreError& error) {
    EXPECT_EQ(error.text, "Error: Can only save to file when host not defined");
  }
}

TEST(DateTest, TextsHaveTheFixedShape) {
  const std::regex shape(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
  TScore record;
  record.Set("n", 1, "v", "t", "1");
  EXPECT_TRUE(std::regex_match(record.date, shape)) << record.date;
  EXPECT_TRUE(std::regex_match(CurrentDataNum(), std::regex(R"(\d{4}-\d\d-\d\d)")));

  struct Case {
    std::tm when;
    std::string text;
  };
  auto at = [](int year, int month, int day, int hour, int minute, int second) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
  };
  const std::vector<Case> cases = {
      {at(2007, 3, 5, 14, 7, 9), "2007-03-05 14:07:09"},
      {at(1999, 12, 31, 23, 59, 60), "1999-12-31 23:59:59"},  // a leap second keeps the width
      {at(2026, 1, 1, 0, 0, 0), "2026-01-01 00:00:00"},
      {at(123456, 13, 0, 25, -1, 99), "9999-12-01 23:00:59"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::FormatDateTime(c.when), c.text);
}

}  // namespace
}  // namespace scores_test
