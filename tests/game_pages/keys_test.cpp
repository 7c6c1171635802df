// Key and mouse-button names, and the lookups back from a name.
#include "game/pages/keys.h"

#include <gtest/gtest.h>

namespace {

// Indexes the table returned by InitKeys by key code, so any of its 256 codes without a name must
// read as an empty string.
TEST(KeysTest, TableNamesEachCodeOnce) {
  const auto keys = InitKeys();
  ASSERT_EQ(keys.size(), 256u);
  struct Case {
    int code;
    const char* name;
  };
  // The cases include unnamed codes (10, 220 and 255), so the test checks the gaps as well as the
  // names.
  const Case cases[] = {{0, "No Key"},        {8, "Backspace"},   {13, "Enter"},
                        {32, "Space"},        {37, "Left"},       {40, "Down"},
                        {48, "0"},            {65, "A"},          {90, "Z"},
                        {107, "Num +"},       {111, "Num /"},     {123, "F12"},
                        {226, "Backslash"},   {220, ""},          {10, ""},
                        {92, "Right Sys"},    {165, "Right Alt"}, {255, ""}};
  for (const Case& c : cases) EXPECT_EQ(keys[c.code], c.name) << c.code;
  int named = 0;
  for (const auto& name : keys) named += !name.empty();
  EXPECT_EQ(named, 103);  // 104 pairs, two of them for code 13
}

TEST(KeysTest, FindKeyAndFindMouse) {
  struct Case {
    const char* name;
    int key;
    int mouse;
  };
  // Lookups match exactly and are case-sensitive ("a" and "left" give 0). "Return" gives 0 because
  // code 13 reads as "Enter". A key name gives 0 from FindMouse, and a button name gives 0 from
  // FindKey.
  const Case cases[] = {
      {"Return", 0, 0}, {"Enter", 13, 0},   {"No Key", 0, 0},         {"", 0, 0},
      {"a", 0, 0},      {"A", 65, 0},       {"Num 5", 101, 0},        {"Left", 37, 0},
      {"left", 0, 0},   {"None", 0, 0},     {"Left Button", 0, 1},    {"Right Button", 0, 2},
      {"0", 48, 0},     {"Middle Button", 0, 3}, {"Choose Key", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindKey(c.name), c.key) << c.name;
    EXPECT_EQ(FindMouse(c.name), c.mouse) << c.name;
  }
  // The button names are in code order, so index 1 to 3 match the values FindMouse returns.
  EXPECT_EQ(InitMouse(), (std::vector<std::string>{"None", "Left Button", "Right Button",
                                                   "Middle Button"}));
}

}  // namespace
