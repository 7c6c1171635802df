// Base64, the shuffle, the scrambler and the stored score key texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scores/test_support.h"

namespace scores_test {
namespace {

// The shuffle exactly as described: move the character at i to the front, for i = n-1 .. 0.
std::string NaiveShuffle(std::string text) {
  for (size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    text.erase(i, 1);
    text.insert(text.begin(), c);
  }
  return text;
}

std::string AllBytes(size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += static_cast<char>((i * 37 + 11) & 0xFF);
  return text;
}

TEST(Base64Test, Rfc4648Vectors) {
  const std::vector<std::pair<std::string, std::string>> vectors = {{"", ""},
                                                                    {"f", "Zg=="},
                                                                    {"fo", "Zm8="},
                                                                    {"foo", "Zm9v"},
                                                                    {"foob", "Zm9vYg=="},
                                                                    {"fooba", "Zm9vYmE="},
                                                                    {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(EncodeBase64(plain), encoded);
    EXPECT_EQ(DecodeBase64(encoded), plain);
  }
  EXPECT_EQ(EncodeBase64("\xFB\xFF\xBF"), "+/+/");  // both extra characters, high bytes
}

TEST(Base64Test, EveryLengthRoundTripsWithTheStandardLength) {
  for (size_t n = 0; n <= 100; ++n) {
    const std::string text = AllBytes(n);
    const std::string encoded = EncodeBase64(text);
    EXPECT_EQ(encoded.size(), (n + 2) / 3 * 4) << n;
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos) << n;
    EXPECT_EQ(DecodeBase64(encoded), text) << n;
  }
}

TEST(Base64Test, DamagedTextDecodesByTheFixedRules) {
  struct Case {
    std::string text;
    std::string decoded;
  };
  const std::vector<Case> cases = {
      {"QQ=x", "A"},                      // first "=" second-to-last: one byte, whatever follows
      {"QUI=", "AB"},                     // first "=" last: two bytes
      {"Q===", std::string("@\0\0", 3)},  // "=" elsewhere: no padding, "=" counts as 0
      {"QUJD$$$$", std::string("ABC\0\0\0", 6)},  // characters outside the alphabet count as 0
      {"QUJDQQ==QUJD", std::string("ABCA\0\0\0\0\0", 9)},  // groups after the "=" stay 0
      {"QUJ", ""},                                         // shorter than a group
      {"=", ""},
      {"==", ""},
      {"QUJDQ", "ABC"},  // a partial last group is ignored
      {"QUJD=", "AB"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeBase64(c.text), c.decoded) << c.text;
}

TEST(ShuffleTest, MatchesTheDescribedMovesAndIsInverted) {
  EXPECT_EQ(StringShuffle("abc"), "acb");
  EXPECT_EQ(StringShuffle("abcdef"), "bfdace");
  EXPECT_EQ(StringUnShuffle("acb"), "abc");
  EXPECT_EQ(StringUnShuffle("bfdace"), "abcdef");
  for (size_t n = 0; n <= 200; ++n) {
    const std::string text = AllBytes(n);
    EXPECT_EQ(StringShuffle(text), NaiveShuffle(text)) << n;
    EXPECT_EQ(StringUnShuffle(StringShuffle(text)), text) << n;
  }
}

TEST(ShuffleTest, LongTextsTakeLinearTime) {
  // A hostile reply can carry a field of the whole body bound; this must not take quadratic time.
  const std::string text = AllBytes(1 << 20);
  EXPECT_EQ(StringUnShuffle(StringShuffle(text)), text);
}

TEST(ScramblerTest, RoundTripsWithAnyKey) {
  const std::vector<std::string> keys = {"k", "Quarrix", std::string("\x00\xFF\x80", 3),
                                         std::string(300, 'z')};
  for (const std::string& key : keys) {
    for (size_t n = 0; n <= 40; ++n) {
      const std::string text = AllBytes(n);
      const std::string sealed = StringCrypt(text, key);
      EXPECT_EQ(sealed.size(), (n + 2) / 3 * 4);
      EXPECT_EQ(StringDeCrypt(sealed, key), text) << n;
    }
  }
}

TEST(ScramblerTest, AnotherKeyGivesAnotherTextOfTheSameLength) {
  const std::string text = "12345";
  const std::string sealed = StringCrypt(text, "abcdefg");
  const std::vector<std::string> others = {"abcdXfg", "xbcdefg", "abcd"};
  for (const std::string& other : others) {
    const std::string opened = StringDeCrypt(sealed, other);
    EXPECT_EQ(opened.size(), text.size());
    EXPECT_NE(opened, text) << other;
  }
  // Key characters past the text's length do not matter; a short key repeats.
  EXPECT_EQ(StringCrypt(text, "abcdefg"), StringCrypt(text, "abcdeXY"));
  EXPECT_EQ(StringCrypt("abcdabcd", "ab"), StringCrypt("abcdabcd", "abababab"));
}

TEST(ScramblerTest, EmptyKeyScramblesWithoutFault) {
  for (const std::string text : {"", "x", "1500", "a longer text"}) {
    EXPECT_EQ(StringDeCrypt(StringCrypt(text, ""), ""), text);
  }
  EXPECT_EQ(StringDeCrypt("!!not base64 at all", "").size(), 12u);
}

TEST(ScoreKeyTest, StoredKeyTextsOpenToASevenCharacterKey) {
  const std::string shuffled = QX_KEY_SHUFFLED;
  const std::string sealed = QX_KEY_SEALED;
  EXPECT_EQ(shuffled.size(), 9u);
  EXPECT_EQ(sealed.size(), 12u);
  const std::string key = BuildScoreKey();
  // Never print the key: only true/false reaches the output.
  EXPECT_EQ(key.size(), 7u);
  EXPECT_TRUE(StringCrypt(key, StringUnShuffle(shuffled)) == sealed);
}

TEST(ScoreKeyTest, KeyIsEmptyUntilSetThenKeepsItsValue) {
  // Needs a process in which no key was ever set.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool emptyFirst = TScore::Key("").empty();
        const std::string key("Key\xE9\xFF\x01!", 7);
        const bool kept = TScore::Key(key) == key && TScore::Key("") == key;
        std::exit(emptyFirst && kept ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(StringMapTest, PairsItemsAndWalksKeysInCodeOrder) {
  const auto map = StringMap({"Mar", "03", "Jan", "01", "Feb", "02", "odd"});
  ASSERT_EQ(map.size(), 3u);
  std::string walk;
  for (const auto& [key, value] : map) walk += key + value + " ";
  EXPECT_EQ(walk, "Feb02 Jan01 Mar03 ");
}

}  // namespace
}  // namespace scores_test
