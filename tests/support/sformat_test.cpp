// Picture formatting: field detection, the three alignments, decimal and zero fields, the three
// overflow modes, and the score-page row.
#include "support/sformat/sformat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  std::string picture;
  std::vector<std::string> values;
  int mode;
  std::string expected;
};

TEST(SFormat, FillsFields) {
  const Case cases[] = {
      // Right-aligned, zero and decimal fields.
      {"@>>>", {"7"}, 0, "   7"},
      {"@00", {"5"}, 0, " 05"},
      {"@00", {}, 0, " 00"},  // a missing value is "": blanks turn into zeros
      {"@>.00", {"3.14159"}, 0, " 3.14"},
      {"@>.00", {"7"}, 0, " 7.00"},
      {"@>.00", {"12345.678"}, 0, "12345.67"},
      {"@>.00", {"12345.678"}, 1, "12345"},
      {"@>.00", {"12345.678"}, -1, "#####"},
      {"@>>", {"12345"}, 1, "345"},
      {"@>>>>", {"-42"}, -1, "  -42"},
      {"@>>>.00", {"1.2.345"}, 0, " 1.2.34"},  // split at the last "."
      // Centred: blanks go in front for an even length, behind for an odd one.
      {"@|||||", {"ab"}, 0, "  ab  "},
      {"@|||||", {"abc"}, 0, " abc  "},
      {"@||", {"abcdef"}, 1, "bcd"},
      {"@||", {"abcdef"}, -1, "###"},
      // Left-aligned.
      {"@<<<", {"abcdef"}, 1, "abcd"},
      {"@<<<", {"abcdef"}, 0, "abcdef"},
      {"@<<<", {"abcdef"}, -1, "####"},
      // Width 1 inserts the value as it is, whatever the mode.
      {"a@", {"long value"}, -1, "along value"},
      {"@", {}, 1, ""},
      // Scanning.
      {"", {"x"}, -1, ""},
      {"no fields", {"x"}, -1, "no fields"},
      {"@<<@>>", {"a", "b"}, -1, "a    b"},
      {"@:@:@", {"1", "2", "5"}, -1, "1:2:5"},
      {"x: @<<<  y: @<<<", {"512", "384"}, -1, "x: 512   y: 384 "},
      {"[@<<] @>", {"@@", "z", "extra"}, -1, "[@@ ]  z"},  // inserted "@" is not a field
      {"@<< tail", {"abcdef"}, 0, "abcdef tail"},              // mode 0 pushes the rest right
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SFormat(c.picture, c.values, c.mode), c.expected)
        << "picture '" << c.picture << "' mode " << c.mode;
  }
}

TEST(SFormat, DecimalPointUsesThePrecisionText) {
  const std::string saved = sformatPrecisionChar;
  sformatPrecisionChar = ",";
  EXPECT_EQ(SFormat("@>>.00", {"3.5"}, -1), "  3,50");
  sformatPrecisionChar = saved;
}

TEST(SFormat, ScoreRowHasFixedColumns) {
  const std::string picture =
      "@>> @>>>>>>> @>> @>>>>>> @<<<<<<<<<<<<<<<<<<<<<<<<<< @<<<<<<<<<<<<<<<<<<";
  ASSERT_EQ(picture.size(), 72u);
  const std::string row =
      SFormat(picture, {"1", "0:03:07", "2", "12345", "Anonymous", "2007-03-05 14:07:09"}, -1);
  EXPECT_EQ(row,
            "  1  0:03:07   2   12345 Anonymous                   2007-03-05 14:07:09");
  EXPECT_EQ(row.size(), 72u);
  // A score wider than its seven places is flagged, and the columns after it do not move.
  const std::string big =
      SFormat(picture, {"10", "1:00:00", "99", "123456789", "Name", "date"}, -1);
  EXPECT_EQ(big.substr(17, 7), "#######");
  EXPECT_EQ(big.substr(25, 4), "Name");
  EXPECT_EQ(big.size(), 72u);
}

TEST(SFormat, PrintFunctionsWriteTheFilledPicture) {
  testing::internal::CaptureStdout();
  PrintSF("@>>", {"1"}, -1);
  PrintSFD("@<<", {"a", "b"}, -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  1\n@<< [a, b]\na  \n\n");
}

}  // namespace
