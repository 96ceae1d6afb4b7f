/*
 * Tests CExcelTable, which gathers the records of an Excel sheet file and writes them out when
 * closed: the exact bytes of each record, the shape of a whole file, label text in GBK, the
 * refusal of a second Open, replacing an old file, reporting a path that cannot be written, and
 * the row limit of a sheet. Each test works in its own temporary folder.
 */
#include "grid/core/ExcelTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/FileIo.h"

namespace {

// Upper-case two-digit bytes separated by single spaces, so a failure prints a readable byte list;
// empty input gives an empty string.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

class ExcelTableTest : public ::testing::Test {
 protected:
  // The folder is named after the test so no two tests share files, and it is removed first in
  // case an earlier run left it behind.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("excel-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const char* name) const { return (dir / name).string(); }
  // The result of ReadWholeFile is ignored, so a missing file reads as an empty string.
  static std::string Read(const std::string& path) {
    std::string bytes;
    core::ReadWholeFile(path, bytes);
    return bytes;
  }
  std::filesystem::path dir;
};

TEST_F(ExcelTableTest, RecordsHaveTheirExactBytes) {
  struct Case {
    const char* what;
    std::function<void(CExcelTable&)> write;
    const char* hex;
  };
  const Case cases[] = {
      {"BOF and code page 936", [](CExcelTable& x) { x.WriteBOF(); },
       "09 08 08 00 00 00 10 00 00 00 00 00 42 00 02 00 A8 03"},
      {"label in GBK", [](CExcelTable& x) { x.WriteLabel(0, 2, "姓名"); },
       "04 02 0C 00 00 00 02 00 00 00 04 00 D0 D5 C3 FB"},
      {"empty label", [](CExcelTable& x) { x.WriteLabel(3, 1, ""); }, "04 02 08 00 03 00 01 00 00 00 00 00"},
      {"number", [](CExcelTable& x) { x.WriteNumber(1, 4, 85.5); },
       "03 02 0E 00 01 00 04 00 00 00 00 00 00 00 00 60 55 40"},
      {"zero", [](CExcelTable& x) { x.WriteNumber(300, 0, 0.0); },
       "03 02 0E 00 2C 01 00 00 00 00 00 00 00 00 00 00 00 00"},
  };
  // Each case writes one record into a fresh table and compares Bytes(), which already holds the
  // records before any close.
  for (const auto& c : cases) {
    CExcelTable x;
    ASSERT_TRUE(x.Open(Path("a.xls")));
    c.write(x);
    EXPECT_EQ(Hex(x.Bytes()), c.hex) << c.what;
  }
}

TEST_F(ExcelTableTest, FileIsBofCellsEof) {
  CExcelTable x;
  ASSERT_TRUE(x.Open(Path("t.xls")));
  x.WriteBOF();
  x.WriteLabel(0, 0, "语文");
  x.WriteNumber(1, 0, 92);
  ASSERT_TRUE(x.WriteEOFAndClose());
  const std::string bytes = Read(Path("t.xls"));
  // The record sizes from the cases above: 12 + 6 for the header record, 16 for a two-character
  // label, 18 for a number and 4 for the end record.
  ASSERT_EQ(bytes.size(), 12u + 6u + 16u + 18u + 4u);
  EXPECT_EQ(Hex(bytes.substr(0, 18)), "09 08 08 00 00 00 10 00 00 00 00 00 42 00 02 00 A8 03");
  EXPECT_EQ(Hex(bytes.substr(bytes.size() - 4)), "0A 00 00 00");
  EXPECT_FALSE(x.IsOpen());
}

// Ten characters take 20 GBK bytes; the record is 32 bytes, the length at offset 2 reads 28 (20 +
// 8) and offset 10 holds the text length, 20.
TEST_F(ExcelTableTest, TwentyGbkBytesGiveLengthTwentyEight) {
  CExcelTable x;
  ASSERT_TRUE(x.Open(Path("t.xls")));
  x.WriteLabel(0, 0, "一二三四五六七八九十");
  ASSERT_EQ(x.Bytes().size(), 32u);
  EXPECT_EQ(static_cast<unsigned char>(x.Bytes()[2]), 28);
  EXPECT_EQ(static_cast<unsigned char>(x.Bytes()[10]), 20);
}

TEST_F(ExcelTableTest, CharacterOutsideGbkKeepsItsFourByteCode) {
  CExcelTable x;
  ASSERT_TRUE(x.Open(Path("t.xls")));
  x.WriteLabel(0, 0, "\xF0\xA0\x80\x80");  // U+20000, not in GBK
  const std::string text = x.Bytes().substr(12);
  EXPECT_EQ(text.size(), 4u);
  // The character is written as its four GBK bytes, with no '?' in its place.
  EXPECT_EQ(text.find('?'), std::string::npos);
  EXPECT_EQ(Hex(text), "95 32 82 36");
}

// A table already open refuses a second Open, whatever the path.
TEST_F(ExcelTableTest, SecondOpenIsRefused) {
  CExcelTable x;
  ASSERT_TRUE(x.Open(Path("a.xls")));
  EXPECT_FALSE(x.Open(Path("b.xls")));
}

TEST_F(ExcelTableTest, ExistingFileIsReplaced) {
  ASSERT_TRUE(core::SaveFileAtomically(Path("old.xls"), std::string(100, 'x')));
  CExcelTable x;
  ASSERT_TRUE(x.Open(Path("old.xls")));
  x.WriteBOF();
  ASSERT_TRUE(x.WriteEOFAndClose());
  // 22 bytes is the header record plus the end record, so the 100 old bytes are gone.
  EXPECT_EQ(Read(Path("old.xls")).size(), 22u);
}

TEST_F(ExcelTableTest, UnwritablePathIsReportedAndLeavesNoFile) {
  CExcelTable x;
  const std::string path = Path("missing/folder/t.xls");
  // Open succeeds although the folder does not exist; the failure shows only at WriteEOFAndClose,
  // with an error text and no file left behind.
  ASSERT_TRUE(x.Open(path));
  x.WriteBOF();
  std::string error;
  EXPECT_FALSE(x.WriteEOFAndClose(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(core::FileExists(path));
}

// A grid now holds any number of rows, but a sheet addresses 65,536: a
// row beyond that would wrap onto the first ones, so nothing is written and
// the old file stays.
TEST_F(ExcelTableTest, RowsBeyondTheSheetAreRefusedAndTheOldFileStays) {
  ASSERT_TRUE(core::SaveFileAtomically(Path("old.xls"), "old"));
  // Row 65535 is the last one a sheet addresses and 65536 the first beyond it; success yields the
  // header and end records plus one number record (22 + 18), and the old file is then written
  // again for the next round.
  for (int last : {65535, 65536}) {
    CExcelTable x;
    ASSERT_TRUE(x.Open(Path("old.xls")));
    x.WriteBOF();
    x.WriteNumber(last, 0, 1.0);
    std::string error;
    EXPECT_EQ(x.WriteEOFAndClose(&error), last == 65535) << last;
    if (last == 65535) {
      EXPECT_EQ(Read(Path("old.xls")).size(), 22u + 18u);
      ASSERT_TRUE(core::SaveFileAtomically(Path("old.xls"), "old"));
    } else {
      EXPECT_EQ(error, "表格超过65536行，Excel文件容纳不下");
      EXPECT_EQ(Read(Path("old.xls")), "old");
    }
  }
}

}  // namespace
