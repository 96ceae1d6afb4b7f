/*
 * Tests text helpers for GBK and UTF-8. Text must survive a round trip through GBK, even
 * characters GBK lacks, and bytes that cannot be decoded become replacement characters. Lengths
 * are counted and text is cut in GBK bytes, never inside a character. The rest covers trimming,
 * blanks, case, replacing, message formatting and dropping control characters.
 */
#include "platform/core/Gbk.h"
#include "platform/core/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Gbk, RoundTripsChineseAndKeepsCharactersGbkLacks) {
  const char* texts[] = {"", "abc", "语文", "初一年级(3)班", "𠀀", "€", "😀 ok", "\xE9\xAA\x8F"};
  for (const char* t : texts) EXPECT_EQ(core::GbkToUtf8(core::Utf8ToGbk(t)), t) << t;
  EXPECT_EQ(core::Utf8ToGbk("语文"), "\xD3\xEF\xCE\xC4");
  EXPECT_EQ(core::Utf8ToGbk("😀").size(), 4u);
}

TEST(Gbk, UndecodableBytesBecomeReplacementCharacters) {
  EXPECT_EQ(core::GbkToUtf8("a\xFF"
                            "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(core::GbkToUtf8("\xD3"), "\xEF\xBF\xBD");  // a lead byte cut off at the end
}

TEST(Text, GbkLengthAndCuttingAtWholeCharacters) {
  EXPECT_EQ(core::GbkLength("班级"), 4u);
  // Counted in GBK bytes: a takes 1, 语 takes 2 and 😀 takes 4, giving 7.
  EXPECT_EQ(core::GbkLength("a语😀"), 7u);
  // A cut keeps only whole characters. At 5 bytes, 语文数学 keeps 语文 (4 bytes), because 数 would end at
  // byte 6. 语😀 needs 2 + 4 = 6 bytes, so at 5 only 语 stays.
  const std::tuple<const char*, std::size_t, const char*> cases[] = {
      {"语文数学", 5, "语文"}, {"语文数学", 4, "语文"}, {"a语文", 2, "a"}, {"abc", 2, "ab"},
      {"语😀", 5, "语"},        {"语😀", 6, "语😀"},       {"", 0, ""},
  };
  for (const auto& [text, max, cut] : cases) EXPECT_EQ(core::CutToGbkBytes(text, max), cut) << text << " " << max;
}

TEST(Text, TrimsAndEdits) {
  EXPECT_EQ(core::TrimLeft("  \t85.0 "), "85.0 ");
  EXPECT_EQ(core::TrimRight(" 85\r\n"), " 85");
  EXPECT_EQ(core::Trim("  x  "), "x");
  EXPECT_EQ(core::RemoveBlanks("科 目 a\tb"), "科目a\tb");
  EXPECT_EQ(core::AsciiLower("ClassName()语"), "classname()语");
  EXPECT_EQ(core::ReplaceAll("分数>=60且分数<80", "分数", "语文"), "语文>=60且语文<80");
  EXPECT_EQ(core::CharCount("a语文"), 3u);
  // Each %s or %d takes the next string of the list in order, so %d is also filled from the text
  // "1". %% prints a single %.
  EXPECT_EQ(core::FormatMessage("%s(%d)班己存在 %%", {"一年级", "1"}), "一年级(1)班己存在 %");
}

TEST(Text, ReadNameDropsBlanksOfEitherWidthAroundAName) {
  EXPECT_EQ(core::ReadName(" 张老师 "), "张老师");
  EXPECT_EQ(core::ReadName("\xE3\x80\x80张老师\t\xE3\x80\x80 "), "张老师");
  EXPECT_EQ(core::ReadName("张 老师"), "张 老师");
  EXPECT_EQ(core::ReadName("   "), "");
}

TEST(Text, ControlCharactersAreDropped) {
  const struct {
    std::string text;
    bool keepLineFeeds;
    std::string kept;
  } cases[] = {
      {std::string("AB\0CD", 5), false, "ABCD"},
      {"张\x01三\x1B\x7F", false, "张三"},
      {"a\tb\r\nc", false, "abc"},
      {"a\tb\r\nc", true, "ab\nc"},
      {"x\xC2\x80y\xC2\x9Fz\xC2\xA0", false, "xyz\xC2\xA0"},  // C1 goes, a no-break space stays
      {"语文 95.5", false, "语文 95.5"},
  };
  // With keepLineFeeds, \n stays but \r and \t are still dropped.
  for (const auto& c : cases) {
    EXPECT_EQ(core::DropControlCharacters(c.text, c.keepLineFeeds), c.kept) << c.text;
  }
  for (const char32_t c : {U'\0', U'\t', U'\n', U'\x1F', U'\x7F', U'\x85', U'\x9F'})
    EXPECT_TRUE(core::IsControlCharacter(c));
  for (const char32_t c : {U' ', U'~', U'\xA0', U'\x2028', U'张'}) EXPECT_FALSE(core::IsControlCharacter(c));
}

}  // namespace
