/*
 * Checks CFieldRecord, one field definition of a grade: its defaults and constructors, how name,
 * formula and band text are cut at whole GBK characters, which members DiffMask compares and
 * CopyFrom copies, and the 512-byte image it writes and reads back. It also covers which images
 * FromImage refuses, which it reads but marks unusual through HasUsualValues, the shorter
 * CFieldRecordV10 image and FromV10, and the two comma-separated text forms. Most cases start from
 * Chinese() and change one member. The FullScore tests pin the one range rule for full scores and
 * the text FormatFullScore writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "model/FieldRecord.h"
#include "platform/core/Gbk.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace {

// Reference record: numeric, width 5, 1 decimal, full score 150, with a formula and a band text,
// so every member DiffMask compares holds a value.
CFieldRecord Chinese() {
  CFieldRecord record("语文", 5, 1, 150);
  record.SetFormula("=数学+1");
  record.SetBands("--140--130--");
  return record;
}

TEST(FieldRecordTest, DefaultConstructorInitialisesEverything) {
  // A default record is a text field with every number 0 and every text empty.
  CFieldRecord record;
  EXPECT_EQ(record.m_szName, "");
  EXPECT_EQ(record.m_chType, FIELD_CHAR);
  EXPECT_EQ(record.m_nWidth, 0);
  EXPECT_EQ(record.m_nDecimals, 0);
  EXPECT_EQ(record.m_dFullScore, 0.0);
  EXPECT_EQ(record.m_dSecond, 0.0);
  EXPECT_EQ(record.m_szFormula, "");
  EXPECT_EQ(record.m_szBands, "");
}

TEST(FieldRecordTest, Constructors) {
  // The two-argument form makes a text field; the four-argument form a numeric one, with m_dSecond
  // left 0.
  CFieldRecord text("姓名", 8);
  EXPECT_EQ(text.m_chType, FIELD_CHAR);
  EXPECT_EQ(text.m_nWidth, 8);
  EXPECT_EQ(text.m_nDecimals, 0);
  EXPECT_EQ(text.m_dFullScore, 0.0);
  CFieldRecord number("语文", 5, 1, 150);
  EXPECT_EQ(number.m_chType, FIELD_NUM);
  EXPECT_EQ(number.m_nDecimals, 1);
  EXPECT_EQ(number.m_dFullScore, 150.0);
  EXPECT_EQ(number.m_dSecond, 0.0);
}

TEST(FieldRecordTest, TextsAreCutAtWholeCharactersToTheirLimits) {
  // The name keeps 19 bytes: its image slot runs from byte 4 to byte 23, and the last byte is its
  // NUL.
  CFieldRecord record(std::string(30, 'a'), 5);
  EXPECT_EQ(record.m_szName, std::string(19, 'a'));
  // Ten characters are 20 bytes; a 10th would pass 19, so nine (18 bytes) stay.
  CFieldRecord chinese("一二三四五六七八九十", 5);  // 20 GBK bytes
  EXPECT_EQ(chinese.m_szName, "一二三四五六七八九");
  // 186 + 7×2 = 200 bytes against a limit of 199; the last 语 would end at byte 200, so it goes and
  // 198 remain.
  record.SetFormula(std::string(186, 'x') + "语文语文语文语");  // 200 GBK bytes
  EXPECT_LE(core::GbkLength(record.m_szFormula), 199u);
  EXPECT_EQ(core::GbkLength(record.m_szFormula), 198u);  // not half a character
  // The band block is 256 bytes, so 255 plus its NUL.
  record.SetBands(std::string(300, '-'));
  EXPECT_EQ(record.m_szBands.size(), 255u);
}

TEST(FieldRecordTest, DiffMaskComparesAllButTheBandText) {
  struct Case {
    const char* name;
    void (*change)(CFieldRecord&);
    const char* mask;
  };
  // One digit per compared member, in the order name, type, width, decimals, full score, second,
  // formula; the band text has no digit, so changing it gives all zeros.
  const Case cases[] = {
      {"unchanged", [](CFieldRecord&) {}, "0000000"},
      {"name", [](CFieldRecord& r) { r.SetName("数学"); }, "1000000"},
      {"type", [](CFieldRecord& r) { r.m_chType = FIELD_CHAR; }, "0100000"},
      {"width", [](CFieldRecord& r) { r.m_nWidth = 6; }, "0010000"},
      {"decimals", [](CFieldRecord& r) { r.m_nDecimals = 0; }, "0001000"},
      {"full score", [](CFieldRecord& r) { r.m_dFullScore = 120; }, "0000100"},
      {"second", [](CFieldRecord& r) { r.m_dSecond = 1; }, "0000010"},
      {"formula", [](CFieldRecord& r) { r.SetFormula(""); }, "0000001"},
      {"bands", [](CFieldRecord& r) { r.SetBands("--"); }, "0000000"},
  };
  for (const Case& c : cases) {
    // Both records are fresh for each case, so only the case's own change can differ.
    const CFieldRecord original = Chinese();
    CFieldRecord changed = Chinese();
    c.change(changed);
    EXPECT_EQ(original.DiffMask(changed), c.mask) << c.name;
  }
}

TEST(FieldRecordTest, CopyFromKeepsTheBandText) {
  CFieldRecord target("总分", 5, 1, 750);
  target.SetBands("-600-");
  // CopyFrom takes every compared member but leaves the target's own band text "-600-".
  target.CopyFrom(Chinese());
  EXPECT_EQ(target.DiffMask(Chinese()), "0000000");
  EXPECT_EQ(target.m_szBands, "-600-");
}

TEST(FieldRecordTest, ImageLayout) {
  CFieldRecord record = Chinese();
  record.m_dSecond = 2.5;
  const std::string image = record.ToImage();
  // Layout checked below: 4 zero bytes, name 4..23, type byte 24, width at 28 and decimals at 32
  // as 4-byte integers with the low byte first, full score at 40, second at 48, formula from 56,
  // band text from 256.
  ASSERT_EQ(image.size(), 512u);
  const std::string gbkName = core::Utf8ToGbk("语文");
  EXPECT_EQ(image.substr(0, 4), std::string(4, '\0'));
  EXPECT_EQ(image.substr(4, gbkName.size()), gbkName);
  EXPECT_EQ(image[4 + gbkName.size()], '\0');
  EXPECT_EQ(image[24], 'N');
  EXPECT_EQ(image.substr(28, 4), std::string("\x05\0\0\0", 4));
  EXPECT_EQ(image.substr(32, 4), std::string("\x01\0\0\0", 4));
  double full = 0;
  double second = 0;
  // memcpy because an offset inside the string's buffer need not be aligned for a double.
  std::memcpy(&full, image.data() + 40, 8);
  std::memcpy(&second, image.data() + 48, 8);
  EXPECT_EQ(full, 150.0);
  EXPECT_EQ(second, 2.5);
  // "=数学+1" is 7 GBK bytes: 1 + 4 + 2.
  EXPECT_EQ(image.substr(56, 7), core::Utf8ToGbk("=数学+1"));
  EXPECT_EQ(image.substr(256, 12), "--140--130--");
}

TEST(FieldRecordTest, ImageRoundTrip) {
  CFieldRecord record = Chinese();
  record.m_dSecond = 2.5;
  CFieldRecord read;
  ASSERT_TRUE(read.FromImage(record.ToImage()));
  EXPECT_EQ(read.DiffMask(record), "0000000");
  EXPECT_EQ(read.m_szName, "语文");
  EXPECT_EQ(read.m_szBands, "--140--130--");
  // One byte short of 512 is refused.
  EXPECT_FALSE(read.FromImage(record.ToImage().substr(0, 511)));
}

// A name field without its NUL must not run into the type byte after it.
TEST(FieldRecordTest, TextsAreReadOnlyWithinTheirField) {
  std::string image = Chinese().ToImage();
  // The name, formula and band slots are filled to their ends with no NUL; the reader stops at 19,
  // 199 and 255 bytes, and byte 24 still reads as the numeric type.
  std::memset(&image[4], 'a', 20);
  std::memset(&image[56], 'f', 200);
  std::memset(&image[256], 'b', 256);
  CFieldRecord read;
  ASSERT_TRUE(read.FromImage(image));
  EXPECT_EQ(read.m_szName, std::string(19, 'a'));
  EXPECT_EQ(read.m_chType, FIELD_NUM);
  EXPECT_EQ(read.m_szFormula, std::string(199, 'f'));
  EXPECT_EQ(read.m_szBands, std::string(255, 'b'));
}

namespace {

// The image of Chinese() after `change`.
std::string ChineseWith(const std::function<void(CFieldRecord&)>& change) {
  CFieldRecord record = Chinese();
  change(record);
  return record.ToImage();
}

}  // namespace

// Every record a writer of any version leaves reads back: both types, the
// widths and decimals the dialogs and the wizard take, a full score of 0, a
// character field's values, an empty name. An image holding what none
// leaves is refused, in either record form: a type other than C and N (zeros
// of a lost block where the type was), a full score or second value that is
// no number.
TEST(FieldRecordTest, ImagesNoWriterLeavesAreRefused) {
  const std::string readable[] = {
      ChineseWith([](CFieldRecord&) {}),
      CFieldRecord("学籍号", 13).ToImage(),
      ChineseWith([](CFieldRecord& r) {
        r.m_nWidth = 1;
        r.m_nDecimals = 0;
        r.m_dFullScore = 0;
      }),
      ChineseWith([](CFieldRecord& r) {
        r.m_nWidth = 64;
        r.m_nDecimals = 9;
        r.m_dFullScore = 999999999.5;
      }),
      ChineseWith([](CFieldRecord& r) {
        r.m_nWidth = 255;
        r.m_nDecimals = 255;
      }),
      ChineseWith([](CFieldRecord& r) { r.m_nWidth = 0; }),
      ChineseWith([](CFieldRecord& r) { r.m_szName.clear(); }),
      ChineseWith([](CFieldRecord& r) { r.m_dFullScore = -5; }),
  };
  for (const std::string& image : readable) {
    CFieldRecord read;
    // The name bytes go into the failure text to tell the cases apart.
    EXPECT_TRUE(read.FromImage(image)) << image.substr(4, 20);
    EXPECT_TRUE(HasUsualValues(read)) << image.substr(4, 20);
    CFieldRecordV10 old;
    // The first kImageSize bytes of each image must read as a CFieldRecordV10 too.
    EXPECT_TRUE(old.FromImage(image.substr(0, CFieldRecordV10::kImageSize)));
  }
  const struct {
    const char* what;
    std::string image;
  } refused[] = {
      {"type X", ChineseWith([](CFieldRecord& r) { r.m_chType = 'X'; })},
      {"type lost to zeros", ChineseWith([](CFieldRecord& r) { r.m_chType = '\0'; })},
      {"full score NaN", ChineseWith([](CFieldRecord& r) { r.m_dFullScore = std::nan(""); })},
      {"second value NaN", ChineseWith([](CFieldRecord& r) { r.m_dSecond = std::nan(""); })},
  };
  for (const auto& c : refused) {
    // The target starts filled and renamed, so a refusal can be seen to leave it unchanged.
    CFieldRecord read = Chinese();
    read.m_szName = "原来的";
    EXPECT_FALSE(read.FromImage(c.image)) << c.what;
    EXPECT_EQ(read.m_szName, "原来的") << c.what;  // nothing changed
    CFieldRecordV10 old;
    EXPECT_FALSE(old.FromImage(c.image.substr(0, CFieldRecordV10::kImageSize))) << c.what;
  }
}

// Values an older version stored as they were typed (any whole width or
// decimals, a full score typed as 1e999) are read, and known as unusual so
// that the readers say them.
TEST(FieldRecordTest, ValuesOnlyAnOlderVersionStoredAreReadAsUnusual) {
  const struct {
    const char* what;
    std::string image;
  } unusual[] = {
      {"width 2147483647", ChineseWith([](CFieldRecord& r) { r.m_nWidth = 2147483647; })},
      {"width 256", ChineseWith([](CFieldRecord& r) { r.m_nWidth = 256; })},
      {"width -1", ChineseWith([](CFieldRecord& r) { r.m_nWidth = -1; })},
      {"decimals -1", ChineseWith([](CFieldRecord& r) { r.m_nDecimals = -1; })},
      {"decimals 256", ChineseWith([](CFieldRecord& r) { r.m_nDecimals = 256; })},
      {"full score infinite", ChineseWith([](CFieldRecord& r) { r.m_dFullScore = HUGE_VAL; })},
  };
  for (const auto& c : unusual) {
    CFieldRecord read;
    // These read and are kept as stored, but HasUsualValues reports false for each.
    ASSERT_TRUE(read.FromImage(c.image)) << c.what;
    EXPECT_FALSE(HasUsualValues(read)) << c.what;
    CFieldRecordV10 old;
    EXPECT_TRUE(old.FromImage(c.image.substr(0, CFieldRecordV10::kImageSize))) << c.what;
  }
}

TEST(FieldRecordTest, VersionOneImageHasNoBandText) {
  // The older image is a prefix of the current one; FromV10 carries every compared member and
  // leaves the band text empty.
  const std::string image = Chinese().ToImage().substr(0, CFieldRecordV10::kImageSize);
  CFieldRecordV10 old;
  ASSERT_TRUE(old.FromImage(image));
  CFieldRecord record;
  record.FromV10(old);
  EXPECT_EQ(record.DiffMask(Chinese()), "0000000");
  EXPECT_EQ(record.m_szBands, "");
  // 255 bytes are too short for the older form as well.
  EXPECT_FALSE(old.FromImage(image.substr(0, 255)));
}

TEST(FieldRecordTest, FieldDefinitionText) {
  struct Case {
    const char* text;
    bool made;
    const char* name;
    char type;
    int width, decimals;
    double fullScore;
    const char* formula;
  };
  const Case cases[] = {
      {"学籍号,C,13,0,0", true, "学籍号", 'C', 13, 0, 0, ""},
      {"语文,N,5,1,150", true, "语文", 'N', 5, 1, 150, ""},
      {"姓名,X,8,2,100", true, "姓名", 'C', 8, 0, 0, ""},
      {"英语,n,5,1,100", true, "英语", 'C', 5, 0, 0, ""},  // type "N" exactly
      {" 物理,N,5,1,100", true, " 物理", 'N', 5, 1, 100, ""},
      {"总分,N,5,1,750,=if(总分>=600,\"优秀\",\"良\")", true, "总分", 'N', 5, 1, 750, "=if(总分>=600,\"优秀\",\"良\")"},
      {"姓名,C,8,0", false, "", 0, 0, 0, 0, ""},
      {"", false, "", 0, 0, 0, 0, ""},
  };
  // Text form name,type,width,decimals,full score, then an optional formula that keeps its own
  // commas. Only a type of exactly "N" is numeric; anything else becomes a text field with
  // decimals and full score 0. A leading blank in the name stays, and fewer than five parts give
  // null.
  for (const Case& c : cases) {
    auto record = CFieldRecord::ParseDefinition(c.text);
    ASSERT_EQ(record != nullptr, c.made) << c.text;
    if (!record) continue;
    EXPECT_EQ(record->m_szName, c.name) << c.text;
    EXPECT_EQ(record->m_chType, c.type) << c.text;
    EXPECT_EQ(record->m_nWidth, c.width) << c.text;
    EXPECT_EQ(record->m_nDecimals, c.decimals) << c.text;
    EXPECT_EQ(record->m_dFullScore, c.fullScore) << c.text;
    EXPECT_EQ(record->m_szFormula, c.formula) << c.text;
  }
}

TEST(FieldRecordTest, FieldSpec) {
  struct Case {
    const char* spec;
    bool made;
    int position;
    const char* name;
    char type;
    int width, decimals;
    double fullScore;
    const char* formula;
  };
  const Case cases[] = {
      {"3,语文,N,5,1,150,,", true, 3, "语文", 'N', 5, 1, 150, ""},
      {"2,数学,数值型,6,2,120,=语文*2,", true, 2, "数学", 'N', 6, 2, 120, "=语文*2"},
      {"2,数学,N,5,1,120.5,,", true, 2, "数学", 'N', 5, 1, 120.5, ""},  // as FormatFullScore writes it
      {"1,备注,字符型,10,2,100,,", true, 1, "备注", 'C', 10, 0, 0, ""},
      {"1,备注,C,10,2,100,,", true, 1, "备注", 'C', 10, 0, 0, ""},
      {"4,等级,C,4,0,0,=if(总分>=600,\"优秀\",if(总分>=450,\"及格\",\"差\")),", true, 4, "等级", 'C', 4, 0, 0,
       "=if(总分>=600,\"优秀\",if(总分>=450,\"及格\",\"差\"))"},
      {"3,语文,N,5,1,150,", false, 99, "", 0, 0, 0, 0, ""},
      {"", false, 99, "", 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // Preset to 99 so the failing cases show the position untouched.
    int position = 99;
    // The spec begins with the position; "N" or 数值型 make a numeric field, "C" or 字符型 a text field
    // with decimals and full score 0. A valid spec ends in an empty part after the formula;
    // without it the result is null. Band text is always empty.
    auto record = ParseFieldSpec(c.spec, position);
    ASSERT_EQ(record != nullptr, c.made) << c.spec;
    EXPECT_EQ(position, c.position) << c.spec;
    if (!record) continue;
    EXPECT_EQ(record->m_szName, c.name) << c.spec;
    EXPECT_EQ(record->m_chType, c.type) << c.spec;
    EXPECT_EQ(record->m_nWidth, c.width) << c.spec;
    EXPECT_EQ(record->m_nDecimals, c.decimals) << c.spec;
    EXPECT_EQ(record->m_dFullScore, c.fullScore) << c.spec;
    EXPECT_EQ(record->m_szFormula, c.formula) << c.spec;
    EXPECT_EQ(record->m_szBands, "") << c.spec;
  }
}

// A formula with commas goes out in a command and comes back unchanged.
TEST(FieldRecordTest, FieldSpecRoundTripKeepsFormulaCommas) {
  const std::string formula = "=if(总分>=600,\"优秀\",\"良\")";
  const std::string command = "7,等级,C,4,0,0," + formula + ")";
  std::string spec = command;
  // The closing ")" of the command is replaced by ",", and the formula's own two commas must still
  // come back whole.
  spec.back() = ',';  // as the command executor hands it over
  int position = 0;
  auto record = ParseFieldSpec(spec, position);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(position, 7);
  EXPECT_EQ(record->m_szFormula, formula);
}

// One rule for the full score, whichever door it comes in by: a number the
// field holds as a column Numeric(width, decimals) would.
TEST(FullScore, WhatAFieldHolds) {
  // The limit follows from width and decimals: width 5 with 1 decimal leaves 4 whole digits, so at
  // most 9999.9 and one decimal; with 0 decimals 99999; width 64 is held to nine digits,
  // 999999999.
  const std::string decimal = "语文的满分只能填0到9999.9之间的数，最多1位小数!";
  const std::string whole = "语文的满分只能填0到99999之间的整数!";
  const struct {
    const char* typed;
    int width, decimals;
    const char* fault;
    double value;
  } cases[] = {
      {"150", 5, 1, "", 150},
      {"120.5", 5, 1, "", 120.5},
      {" 120.5 ", 5, 1, "", 120.5},
      {"１２０", 5, 1, "", 120},
      {"１２０．５", 5, 1, "", 120.5},
      {"1e2", 5, 1, "", 100},  // the one reader reads it as 100, as a score
      {"0", 5, 1, "", 0},
      {"-0", 5, 1, "", 0},
      {"9999.9", 5, 1, "", 9999.9},
      {"10000", 5, 1, decimal.c_str(), -1},
      {"120.25", 5, 1, decimal.c_str(), -1},
      {"99999999999999999999", 5, 1, decimal.c_str(), -1},
      {"abc", 5, 1, decimal.c_str(), -1},
      {"", 5, 1, decimal.c_str(), -1},
      {"-1", 5, 1, decimal.c_str(), -1},
      {"12.5.3", 5, 1, decimal.c_str(), -1},
      {"120.5", 5, 0, whole.c_str(), -1},
      {"99999", 5, 0, "", 99999},
      {"1e2", 5, 0, "", 100},
      {"150", 64, 0, "", 150},
      {"9999999999", 64, 0, "语文的满分只能填0到999999999之间的整数!", -1},  // a "%d" shows it whole
  };
  for (const auto& c : cases) {
    // Preset to -1, so a rejected entry shows the value untouched.
    double value = -1;
    EXPECT_EQ(CheckFullScore("语文", c.typed, c.width, c.decimals, value), c.fault) << c.typed;
    EXPECT_EQ(value, c.value) << c.typed;
    // "-0" must be stored as +0, never a negative zero.
    EXPECT_FALSE(std::signbit(value) && value == 0) << c.typed;
  }
  // The overload taking a number applies the same limit: 1e20 fails, 150 passes.
  EXPECT_EQ(CheckFullScore("语文", 1e20, 5, 1), decimal);
  EXPECT_EQ(CheckFullScore("语文", 150.0, 5, 1), "");
}

TEST(FullScore, ShownAsItReadsBack) {
  for (const double v : {0.0, 150.0, 120.5, 0.1, 9999.9, 1e20, 2147483647.0}) {
    // Every value reads back exactly, with no exponent and no blank; 1e20 comes out written in
    // full digits.
    EXPECT_EQ(core::ReadNumber(FormatFullScore(v)), v) << v;
    EXPECT_EQ(FormatFullScore(v).find_first_of("e "), std::string::npos) << v;
  }
  EXPECT_EQ(FormatFullScore(150), "150");
  EXPECT_EQ(FormatFullScore(120.5), "120.5");
}

}  // namespace
