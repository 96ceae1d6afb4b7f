// cjdump: JSON that is valid UTF-8 whatever a file holds, files of no known
// kind, and refusals that say where the reader stopped.
#include "CjDump.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/DocTestSupport.h"
#include "model/FieldNameWords.h"
#include "model/GradeFileParser.h"
#include "platform/core/FileIo.h"
#include "platform/core/Gbk.h"
#include "platform/core/Text.h"
#include "summary/model/FieldSet.h"
#include "summary/model/SummaryFile.h"

namespace {

using namespace summaryfile;

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

class CjDumpTest : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& args) {
    out.clear();
    err.clear();
    return cjdump::Run(args, out, err);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.File(name);
    EXPECT_TRUE(core::SaveFileAtomically(path, bytes));
    return path;
  }

  // A grade file whose 语文 is changed by `change`: by default named with a
  // control character between its two characters, as an older version took
  // a name as typed.
  static std::string OddGradeFile(const std::function<void(CFieldRecord&)>& change = [](CFieldRecord& f) {
    f.m_szName = "语\x01文";
  }) {
    CMyDoc doc;
    FillTestGrade(doc, 0, {1}, 2);
    change(*doc.GetGrade(0)->GetField(1));
    std::string bytes;
    EXPECT_EQ(doc.EncodeGradeFile(bytes), 1);
    return bytes;
  }

  TempDir dir;
  std::string out, err;
};

TEST_F(CjDumpTest, JsonIsUtf8WhateverTheFileHolds) {
  FieldSet fields;
  fields.AddCopy(CFieldRecord("语\x01文", 8));
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"grade file", OddGradeFile()},
      {"summary file", EncodeSummaryFile("", 11, fields, {})},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Run({Write("odd", c.bytes)}), 0) << c.what << err;
    EXPECT_TRUE(IsUtf8(out)) << c.what;
    EXPECT_NE(out.find("\"name\":\"语\\u0001文\""), std::string::npos) << c.what;
  }
}

// A field record no writer leaves (a type other than C and N, here the
// zeros of a lost block, or a full score that is no number) is refused by
// both readers, saying which record.
TEST_F(CjDumpTest, FieldRecordsNoWriterLeavesAreRefused) {
  const std::string grade = OddGradeFile([](CFieldRecord& f) { f.m_chType = '\0'; });
  FieldSet fields;
  fields.AddCopy(CFieldRecord("姓名", 8));
  CFieldRecord odd("语文", 5, 1, 150);
  odd.m_dFullScore = std::numeric_limits<double>::quiet_NaN();
  fields.AddCopy(odd);
  const struct {
    const char* what;
    std::string bytes;
    std::string place;
  } cases[] = {
      {"grade file", grade, "一年级，第2个字段：字段定义"},
      {"summary file", EncodeSummaryFile("", 11, fields, {}), "第2个字段：字段定义"},
  };
  for (const auto& c : cases) {
    const std::string path = Write("odd", c.bytes);
    EXPECT_EQ(Run({path}), 1) << c.what;
    EXPECT_TRUE(core::StartsWith(err, "文件已损坏，无法读取!\ncjdump: " + path + ": 读取停在 " + c.place)) << err;
    EXPECT_EQ(out, "") << c.what;
  }
}

// A width or full score that only an older version, storing what was typed,
// could have left is read by both readers and said with the record's place;
// bytes after the document outrank it, as they may have cost students.
TEST_F(CjDumpTest, FieldRecordsOfUnusualValuesAreReadAndSaid) {
  const std::string grade = OddGradeFile([](CFieldRecord& f) { f.m_nWidth = 2147483647; });
  FieldSet fields;
  fields.AddCopy(CFieldRecord("姓名", 8));
  CFieldRecord odd("语文", 5, 1, 150);
  odd.m_dFullScore = HUGE_VAL;
  fields.AddCopy(odd);
  const std::string summary = EncodeSummaryFile("", 11, fields, {});
  const struct {
    const char* what;
    std::string bytes;
    std::string said;
  } cases[] = {
      {"grade file", grade, std::string(kUnusualField) + "\n见于 一年级，第2个字段：字段定义"},
      {"summary file", summary, std::string(kUnusualField) + "\n见于 第2个字段：字段定义"},
      {"grade file and bytes after it", grade + "x", gradefile::kDoubtfulEnd},
      {"summary file and bytes after it", summary + "x", summarytext::kDoubtfulEnd},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Run({Write("odd", c.bytes)}), 0) << c.what << err;
    EXPECT_TRUE(core::StartsWith(err, c.said)) << c.what << ": " << err;
    EXPECT_NE(out, "") << c.what;
  }
}

// What the programs say of the field names when they open a file is said
// too, so that the damage sweeps count a grade left with two fields of one
// name (as a stale sector leaves it) as told.
TEST_F(CjDumpTest, FieldNamesAreSaidAsTheProgramsSayThem) {
  FieldSet fields;
  fields.AddCopy(CFieldRecord("姓名", 8));
  fields.AddCopy(CFieldRecord("姓名", 5, 1, 150));
  const struct {
    const char* what;
    std::string bytes;
    std::string said;
  } cases[] = {
      {"grade file", OddGradeFile([](CFieldRecord& f) { f.m_szName = "姓名"; }),
       core::FormatMessage(kSameNamedFields, {kRenameInVelmar}) + "\n一年级 第1个和第2个字段（姓名）\n"},
      {"summary file", EncodeSummaryFile("", 11, fields, {}),
       core::FormatMessage(kSameNamedFields, {kRenameInTovik}) + "\n高三年级 第1个和第2个字段（姓名）\n"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Run({Write("same", c.bytes)}), 0) << c.what << err;
    EXPECT_EQ(err, c.said) << c.what;
  }
}

// A NUL the previous version kept in a text (a student's name of a grade
// file, a category's name of a summary) is left out of the dump and said
// with its place.
TEST_F(CjDumpTest, TextsHoldingANulAreReadAndSaid) {
  std::string grade;
  {
    CMyDoc doc;
    FillTestGrade(doc, 0, {1}, 2);
    doc.GetGrade(0)->GetClass(1)->SetText(1, 0, "AB#CD");
    ASSERT_EQ(doc.EncodeGradeFile(grade), 1);
  }
  FieldSet fields;
  fields.AddCopy(CFieldRecord("姓名", 8));
  std::vector<std::unique_ptr<CSchoolGroup>> categories;
  categories.push_back(std::make_unique<CSchoolGroup>("AB#CD"));
  std::string summary = EncodeSummaryFile("", 11, fields, categories);
  for (std::string* bytes : {&grade, &summary}) (*bytes)[bytes->find("AB#CD") + 2] = '\0';
  const struct {
    const char* what;
    std::string bytes;
    std::string place;
  } cases[] = {
      {"grade file", grade, "一年级，(2)班，第2行，第1列（姓名）：单元格内容"},
      {"summary file", summary, "第1个类别：类别名称"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Run({Write("nul", c.bytes)}), 0) << c.what << err;
    EXPECT_TRUE(core::StartsWith(err, std::string(kTextHeldNul) + "\n见于 " + c.place)) << c.what << ": " << err;
    EXPECT_NE(out.find("\"ABCD\""), std::string::npos) << c.what;
  }
}

TEST_F(CjDumpTest, FilesOfNoKnownKindOrUnreadable) {
  const std::string missing = dir.File("none.cj"), pipe = dir.File("pipe.cj");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string path;
    std::string err;
  } cases[] = {
      {"text", Write("text.cj", "hello"), "neither a grade file nor a summary file"},
      {"empty", Write("empty.cj", ""), "neither a grade file nor a summary file"},
      {"short", Write("short.cj", "K"), "neither a grade file nor a summary file"},
      {"missing", missing, core::FileErrorReason(ENOENT)},
      // Neither waited on nor read without end.
      {"pipe", pipe, "这是一个管道，不是文件"},
      {"device", "/dev/zero", "这是一个设备，不是文件"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run({c.path}), 1) << c.what;
    EXPECT_EQ(out, "") << c.what;
    EXPECT_EQ(err, "cjdump: " + c.path + ": " + c.err + "\n") << c.what;
    EXPECT_EQ(Run({"--resave", c.path, dir.File("out")}), 1) << c.what;
    EXPECT_EQ(err, "cjdump: " + c.path + ": " + c.err + "\n") << c.what;
  }
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({"a", "b"}), 2);
}

// A damaged file: the program's message, then the offset and the place.
TEST_F(CjDumpTest, RefusalsSayWhereTheReaderStopped) {
  std::string grade = OddGradeFile();
  grade[grade.find(core::Utf8ToGbk("学生1-1")) - 3] = 1;  // the name's length becomes 263
  const std::size_t name = grade.find(core::Utf8ToGbk("学生1-1")) - 4;
  FieldSet fields;
  fields.AddCopy(CFieldRecord("姓名", 8));
  const std::string summary = EncodeSummaryFile("", 11, fields, {});
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> options;
    std::string err;
  } cases[] = {
      {"grade file",
       grade,
       {},
       "文件已损坏，无法读取!\ncjdump: F: 读取停在 一年级，(2)班，第2行，第1列（姓名）：单元格内容（字节位置 " +
           std::to_string(name) + "）\n"},
      {"summary file",
       summary.substr(0, summary.size() - 1),
       {},
       "文件已损坏，无法读取!\ncjdump: F: 读取停在 学生总数（字节位置 540）\n"},
      {"password",
       OddGradeFile().replace(8, 4, std::string("\x02\0\0\0pw", 6)),
       {"--password", "x"},
       "wrong password\ncjdump: F: 读取停在 密码（字节位置 8）\n"},
  };
  for (const auto& c : cases) {
    const std::string path = Write("damaged", c.bytes);
    std::vector<std::string> args = c.options;
    args.push_back(path);
    EXPECT_EQ(Run(args), 1) << c.what;
    std::string expected = c.err;
    expected.replace(expected.find("F:"), 1, path);
    EXPECT_EQ(err, expected) << c.what;
    EXPECT_EQ(out, "") << c.what;
  }
}

}  // namespace
