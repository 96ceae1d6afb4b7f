/*
 * Tests for copying and pasting grid text: building tab- and newline-separated text from a
 * selected range through a per-cell callback, taking a pasted line apart field by field, parsing
 * whole pasted blocks with their limits on control characters and length, and stepping a text up
 * by one.
 */
#include "grid/core/ClipboardText.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "platform/core/Text.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(ClipboardTextTest, BuildTable) {
  // (row, col) -> text of a selected cell
  using Selection = std::map<std::pair<int, int>, std::string>;
  struct Case {
    Selection selected;
    int minRow, minCol, maxRow, maxCol;
    std::string expected;
  };
  // Unselected cells (callback false) leave nothing between tabs. A selected empty cell is written
  // as one space, so it survives a paste, since parsing trims it back to empty. Two rows with
  // nothing selected still give their newline, and a minimum above the maximum gives no text.
  const Case cases[] = {
      {{{{1, 1}, "语文"}, {{1, 2}, ""}, {{2, 1}, "85"}, {{2, 2}, "90"}}, 1, 1, 2, 2, "语文\t \n85\t90"},
      {{{{0, 0}, "a"}, {{0, 2}, "c"}}, 0, 0, 0, 2, "a\t\tc"},  // a gap in a Ctrl-click selection
      {{{{0, 0}, "a"}}, 0, 0, 0, 0, "a"},
      {{}, 0, 0, 1, 0, "\n"},
      {{{{0, 0}, "a"}}, 1, 0, 0, 0, ""},  // no range
  };
  for (const Case& c : cases) {
    const std::string text =
        BuildClipboardText(c.minRow, c.minCol, c.maxRow, c.maxCol, [&](int r, int col, std::string& t) {
          const auto it = c.selected.find({r, col});
          if (it == c.selected.end()) return false;
          t = it->second;
          return true;
        });
    EXPECT_EQ(text, c.expected);
  }
}

// Each call takes the text up to the next tab, then removes it and that tab from the line. An
// empty line makes the call return false and leaves the field as it was.
TEST(ClipboardTextTest, SplitPasteField) {
  std::string line = "a\t\tb";
  std::string field;
  ASSERT_TRUE(SplitPasteField(line, field));
  EXPECT_EQ(field, "a");
  EXPECT_EQ(line, "\tb");
  ASSERT_TRUE(SplitPasteField(line, field));
  EXPECT_EQ(field, "");
  ASSERT_TRUE(SplitPasteField(line, field));
  EXPECT_EQ(field, "b");
  EXPECT_FALSE(SplitPasteField(line, field));
  EXPECT_EQ(field, "b");
}

TEST(ClipboardTextTest, ParseTable) {
  struct Case {
    std::string text;
    bool separators;
    Rows expected;
  };
  // Rows split at newlines, a carriage return is dropped, a final newline adds no row, and a blank
  // line is a row with one empty cell. Fields are trimmed, commas are plain text, text ends at a
  // NUL, and control characters are removed while tabs still separate. With separators on, runs of
  // commas and tabs count as one separator and empty fields vanish.
  const Case cases[] = {
      {"a\tb\nc\td", false, {{"a", "b"}, {"c", "d"}}},
      {"a\tb\r\nc\r\n", false, {{"a", "b"}, {"c"}}},             // CR LF from other programs
      {"a\n", false, {{"a"}}},                                   // no row after the block
      {"a\n\nb", false, {{"a"}, {""}, {"b"}}},                   // an empty line empties one cell
      {"语文\t \n85\t90", false, {{"语文", ""}, {"85", "90"}}},  // a copied empty cell comes back empty
      {"a\t\tb", false, {{"a", "", "b"}}},
      {"a\t", false, {{"a", ""}}},
      {"20250101\t刘军\t103.5\t112\t109.5\t\t\n", false, {{"20250101", "刘军", "103.5", "112", "109.5", "", ""}}},
      {"  a  \t\tb ", false, {{"a", "", "b"}}},
      {"a,b", false, {{"a,b"}}},
      {"", false, {}},
      {std::string("ab\0cd", 5), false, {{"ab"}}},
      {"A\x01"
       "B\x1B\tC\x7F\rD\n\x02\tx",
       false,
       {{"AB", "CD"}, {"", "x"}}},  // control characters are no text
      {"\xC2\x85张\x0B三", false, {{"张三"}}},
      {"a,,b\t\tc", true, {{"a", "b", "c"}}},
      {"张三, 85\n\n李四", true, {{"张三", "85"}, {""}, {"李四"}}},
      {",\t,", true, {{}}},
      {"A\x01"
       "B,\x02"
       "C",
       true,
       {{"AB", "C"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePasteText(c.text, c.separators), c.expected) << c.text;
}

TEST(ClipboardTextTest, LongFieldsAreCutAtAWholeCharacter) {
  // 300 ASCII bytes are cut to 255; 200 two-byte GBK characters are cut to 254 bytes (127
  // characters) rather than splitting one. The third field is cut to 255 bytes with its leading
  // space and then trimmed to 254.
  const std::string ascii(300, 'x');
  std::string chinese;
  for (int i = 0; i < 200; ++i) chinese += "张";
  for (bool separators : {false, true}) {
    const Rows rows = ParsePasteText(ascii + "\t" + chinese + "\t " + ascii, separators);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 3u);
    EXPECT_EQ(rows[0][0], std::string(255, 'x'));
    EXPECT_EQ(core::GbkLength(rows[0][1]), 254u);  // 127 whole characters
    EXPECT_EQ(core::CharCount(rows[0][1]), 127u);
    EXPECT_EQ(rows[0][2], std::string(254, 'x'));  // cut, then trimmed
  }
}

TEST(IncrementNumberTextTest, Table) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Carries keep the width ("009" to "010") or widen it ("99" to "100"). Empty text starts at "1".
  // Letters step and take carries ("a9" to "b0"). A hyphen is kept, not read as a minus sign. Text
  // with no digit or Latin letter comes back unchanged.
  const Case cases[] = {
      {"41", "42"}, {"009", "010"}, {"99", "100"},          {"9", "10"},         {"", "1"},      {"012", "013"},
      {"A", "B"},   {"a9", "b0"},   {"2023-01", "2023-02"}, {"学号9", "学号10"}, {"1班", "2班"}, {"x-9", "x-10"},
      {"班", "班"}, {"--", "--"},
  };
  for (const Case& c : cases) EXPECT_EQ(IncrementNumberText(c.text), c.expected) << c.text;

  // Each result is fed back in, so a series runs 42, 43, 44.
  std::string text = "41";
  std::vector<std::string> series;
  for (int i = 0; i < 3; ++i) series.push_back(text = IncrementNumberText(text));
  EXPECT_EQ(series, (std::vector<std::string>{"42", "43", "44"}));
}

}  // namespace
