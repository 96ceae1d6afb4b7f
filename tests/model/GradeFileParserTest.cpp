// The shared parser of grade-file bytes: its parsed form, the options that
// drop what a caller does not need, and the order of its header checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "model/DocTestSupport.h"
#include "model/GradeFileParser.h"
#include "model/LengthString.h"
#include "platform/core/Binary.h"
#include "platform/core/Gbk.h"
#include "platform/core/Text.h"
#include "support/InPlaceStates.h"

namespace {

using namespace gradefile;

class CountingPassword : public IPasswordCheck {
 public:
  explicit CountingPassword(bool give) : m_give(give) {}
  bool CheckPassword(const std::string& stored) override {
    asked.push_back(stored);
    return m_give;
  }
  std::vector<std::string> asked;

 private:
  bool m_give;
};

// A file of two grades: 一年级 with classes in slots 1 and 3, 高三年级 with
// one in slot 49; current grade 11, password "pw".
std::string TwoGradeFile() {
  CMyDoc doc;
  FillTestGrade(doc, 0, {1, 3}, 2);
  FillTestGrade(doc, 11, {49}, 1);
  doc.GetGrade(0)->GetField(1)->SetBands("--100--");
  doc.m_strPassword = "pw";
  doc.m_nCurGrade = 11;
  std::string bytes;
  EXPECT_EQ(doc.EncodeGradeFile(bytes), 1);
  return bytes;
}

// A hand-built file whose grade 0 holds classes stored at `slots` (in that
// order, repeats allowed) with a class template whose present flag is
// `templatePresent`; grade 11 holds one class; current grade 11.
std::string BuiltFile(const std::vector<int>& slots, std::int32_t templatePresent = 1) {
  core::ByteWriter w;
  w.WriteInt32(75);
  w.WriteFloat(1.1f);
  WriteLengthString(w, "");
  w.WriteInt32(11);
  auto section = [&](const std::vector<int>& stored, std::int32_t present) {
    w.WriteInt32(-1);
    w.WriteInt32(static_cast<std::int32_t>(stored.size()));
    w.WriteInt32(0);
    w.WriteInt32(present);
    if (present == 1) {
      w.WriteInt32(1), w.WriteInt32(1);
      WriteLengthString(w, "班级");
      w.WriteInt32(1), w.WriteInt32(1);
    }
    w.WriteInt32(0), w.WriteInt32(0);  // no subject or teacher template
    w.WriteInt32(0);                   // no fields
    for (int s = 0; s < 50; ++s) {
      if (s >= static_cast<int>(stored.size())) {
        w.WriteInt32(0);
        continue;
      }
      w.WriteInt32(1);
      w.WriteInt32(stored[static_cast<std::size_t>(s)]);
      WriteLengthString(w, "stored label");
      WriteLengthString(w, "");
      w.WriteInt32(0);  // no rows
    }
  };
  section(slots, templatePresent);
  for (int g = 1; g < 11; ++g) {
    w.WriteInt32(-1);
    w.WriteInt32(0);
  }
  section({4}, 1);
  return w.Take();
}

// A school's file: grades `first` to `first + 2`, each with four classes of
// thirty students.
std::string SchoolFile(int first = 0) {
  CMyDoc doc;
  for (int g = first; g < first + 3; ++g) FillTestGrade(doc, g, {0, 1, 2, 3}, 30);
  doc.m_nCurGrade = first;
  std::string bytes;
  EXPECT_EQ(doc.EncodeGradeFile(bytes), 1);
  return bytes;
}

// Zeros from `at` to the end, the length kept: blocks a file system never
// wrote read back as zeros.
std::string ZerosFrom(std::string bytes, std::size_t at) {
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), '\0');
  return bytes;
}

// The offset of a stored text (its length word), first or last in the file.
std::size_t TextAt(const std::string& bytes, const std::string& utf8, bool last = false) {
  const std::string gbk = core::Utf8ToGbk(utf8);
  return (last ? bytes.rfind(gbk) : bytes.find(gbk)) - 4;
}

// One grade (一年级) with the fields 姓名 and 语文 and one class in slot 0
// whose 语文 scores and stored class ranks are given.
std::string RankedFile(const std::vector<std::string>& scores, const std::vector<std::int32_t>& ranks,
                       std::int32_t nameRank = 0) {
  core::ByteWriter w;
  w.WriteInt32(75);
  w.WriteFloat(1.1f);
  WriteLengthString(w, "");
  w.WriteInt32(0);
  w.WriteInt32(0), w.WriteInt32(1), w.WriteInt32(0);
  w.WriteInt32(0), w.WriteInt32(0), w.WriteInt32(0);  // no templates
  w.WriteInt32(2);
  w.WriteBytes(CFieldRecord("姓名", 8).ToImage());
  w.WriteBytes(CFieldRecord("语文", 5, 1, 100).ToImage());
  w.WriteInt32(1), w.WriteInt32(0);
  WriteLengthString(w, "(1)班");
  WriteLengthString(w, "");
  WriteLengthString(w, ""), WriteLengthString(w, "");
  w.WriteInt32(static_cast<std::int32_t>(scores.size()));
  for (std::size_t r = 0; r < scores.size(); ++r) {
    WriteLengthString(w, "");
    w.WriteInt32(0);
    WriteLengthString(w, "学生" + std::to_string(r));
    w.WriteInt32(nameRank), w.WriteInt32(0);
    WriteLengthString(w, scores[r]);
    w.WriteInt32(ranks[r]), w.WriteInt32(0);
  }
  for (int s = 1; s < 50; ++s) w.WriteInt32(0);
  for (int g = 1; g < 12; ++g) w.WriteInt32(-1), w.WriteInt32(0);
  return w.Take();
}

GradeFileParseOptions OnlyGrade(int g) {
  GradeFileParseOptions options;
  options.m_nKeepClassesOf = g;
  options.m_bKeepTemplates = false;
  return options;
}

class GradeFileParserTest : public ::testing::Test {
 protected:
  ScriptedInterface ui;
};

TEST_F(GradeFileParserTest, ParsedFormKeepsWhatIsStored) {
  ParsedGradeFile file;
  ASSERT_EQ(ParseGradeFile(TwoGradeFile(), nullptr, file), GradeFileStatus::Ok);
  EXPECT_EQ(file.m_fVersion, 1.1f);
  EXPECT_EQ(file.m_strPassword, "pw");
  EXPECT_EQ(file.m_nCurGrade, 11);

  const ParsedGradeSection& first = file.m_sections[0];
  EXPECT_EQ(first.m_nClassCount, 2);
  EXPECT_EQ(first.m_nCurClass, 3);
  for (const auto& t : first.m_templates) EXPECT_NE(t, nullptr);
  ASSERT_EQ(first.m_fields.size(), 3u);
  EXPECT_EQ(first.m_fields[1]->m_szName, "语文");
  EXPECT_EQ(first.m_fields[1]->m_szBands, "--100--");
  ASSERT_EQ(first.m_classes.size(), 2u);
  EXPECT_EQ(first.m_classes[0].m_nSlot, 1);
  EXPECT_EQ(first.m_classes[1].m_nSlot, 3);
  const CCjTable& cls = *first.m_classes[0].m_pTable;
  EXPECT_EQ(cls.m_nClassNo, -1);  // no grade has taken it yet
  EXPECT_EQ(cls.m_strLabel, "(2)班");
  EXPECT_EQ(cls.m_strHeadTeacher, "班主任1");
  EXPECT_EQ(cls.m_teachers, (std::vector<std::string>{"", "老师1", "老师2"}));
  ASSERT_EQ(cls.GetRowCount(), 2);
  ASSERT_EQ(cls.GetColumnCount(), 3);
  EXPECT_EQ(cls.GetText(1, 0), "学生1-1");
  EXPECT_EQ(cls.GetRow(1)->m_strComment, "评语1");
  EXPECT_EQ(cls.GetRow(0)->m_bSelected, 1);
  EXPECT_GT(cls.GetClassRank(0, 1), 0);
  EXPECT_GT(cls.GetGradeRank(0, 1), 0);

  for (int g = 1; g < 11; ++g) EXPECT_EQ(file.m_sections[static_cast<std::size_t>(g)].m_nClassCount, 0) << g;
  ASSERT_EQ(file.m_sections[11].m_classes.size(), 1u);
  EXPECT_EQ(file.m_sections[11].m_classes[0].m_nSlot, 49);
}

TEST_F(GradeFileParserTest, ClassesStayInFileOrder) {
  ParsedGradeFile file;
  ASSERT_EQ(ParseGradeFile(BuiltFile({8, 0}), nullptr, file), GradeFileStatus::Ok);
  ASSERT_EQ(file.m_sections[0].m_classes.size(), 2u);
  EXPECT_EQ(file.m_sections[0].m_classes[0].m_nSlot, 8);
  EXPECT_EQ(file.m_sections[0].m_classes[1].m_nSlot, 0);
  EXPECT_EQ(file.m_sections[0].m_classes[0].m_pTable->m_strLabel, "stored label");
}

TEST_F(GradeFileParserTest, OptionsDropOtherGradesClassesAndTemplates) {
  ParsedGradeFile file;
  ASSERT_EQ(ParseGradeFile(TwoGradeFile(), nullptr, file, OnlyGrade(11)), GradeFileStatus::Ok);
  const ParsedGradeSection& first = file.m_sections[0];
  EXPECT_EQ(first.m_nClassCount, 2);
  EXPECT_EQ(first.m_fields.size(), 3u);  // fields of every section stay
  EXPECT_TRUE(first.m_classes.empty());
  for (const auto& section : file.m_sections)
    for (const auto& t : section.m_templates) EXPECT_EQ(t, nullptr);
  ASSERT_EQ(file.m_sections[11].m_classes.size(), 1u);
  EXPECT_EQ(file.m_sections[11].m_classes[0].m_pTable->GetRowCount(), 1);
}

// What a caller drops is checked as strictly as what it keeps.
TEST_F(GradeFileParserTest, DroppedPartsAreCheckedAsStrictly) {
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a slot used twice", BuiltFile({2, 2})},
      {"a slot out of range", BuiltFile({50})},
      {"a template flag other than 0 or 1", BuiltFile({2}, 2)},
  };
  for (const auto& c : cases) {
    ParsedGradeFile all;
    EXPECT_EQ(ParseGradeFile(c.bytes, nullptr, all), GradeFileStatus::Corrupt) << c.what;
    ParsedGradeFile one;
    EXPECT_EQ(ParseGradeFile(c.bytes, nullptr, one, OnlyGrade(11)), GradeFileStatus::Corrupt) << c.what;
  }
}

// A refusal says where it stopped in a teacher's words: the grade, template,
// class, row and column, what the item was, and the offset where it began.
TEST_F(GradeFileParserTest, RefusalsSayWhereTheyStopped) {
  // Offsets in BuiltFile: current grade 12, grade 0's current class 16,
  // class count 20, class template flag 28, its first cell's text 40, the
  // first class at 68 (slot number 72), the second at 100 (slot number 104).
  const std::string built = BuiltFile({2, 5});
  auto patched = [](std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
  };
  const std::string two = TwoGradeFile();
  const std::size_t cell = two.find(core::Utf8ToGbk("学生3-1")) - 4;
  struct {
    const char* what;
    std::string bytes;
    GradeFileStatus status;
    std::string place;
  } cases[] = {
      {"no magic", "K\0", GradeFileStatus::NotGradeFile, "文件标记（字节位置 0）"},
      {"no current grade", built.substr(0, 14), GradeFileStatus::Corrupt, "当前年级（字节位置 12）"},
      {"51 classes", patched(built, 20, 51), GradeFileStatus::Corrupt, "一年级：班级数（字节位置 20）"},
      {"a slot used twice", BuiltFile({2, 2}), GradeFileStatus::Corrupt, "一年级，(2)班：班级编号（字节位置 104）"},
      {"a slot out of range", BuiltFile({50}), GradeFileStatus::Corrupt, "一年级，(1)班：班级编号（字节位置 72）"},
      {"a template flag of 2", BuiltFile({2}, 2), GradeFileStatus::Corrupt,
       "一年级，班级分析模板：模板标记（字节位置 28）"},
      {"a template cell text too long", patched(built, 41, 1), GradeFileStatus::Corrupt,
       "一年级，班级分析模板，第1行，第1列：模板单元格内容（字节位置 40）"},
      {"a student's name too long", patched(two, cell + 1, 1), GradeFileStatus::Corrupt,
       "一年级，(4)班，第2行，第1列（姓名）：单元格内容（字节位置 " + std::to_string(cell) + "）"},
  };
  for (const auto& c : cases) {
    ParsedGradeFile file;
    core::ReadPlace stopped;
    EXPECT_EQ(ParseGradeFile(c.bytes, nullptr, file, {}, &stopped), c.status) << c.what;
    EXPECT_EQ(stopped.Describe(), c.place) << c.what;
  }
}

// Damage that leaves something readable as a smaller file: the format's own
// checks (stored counts against what follows, names no door leaves empty,
// ranks against the scores ranked, field records no writer leaves) refuse
// it, saying where.
TEST_F(GradeFileParserTest, DamageThatReadsAsASmallerFileIsRefused) {
  const std::string school = SchoolFile();
  const std::string high = SchoolFile(9);
  const std::string two = TwoGradeFile();
  const std::string built = BuiltFile({2, 5});
  // The 20th student of 一年级(4)班, of 三年级(4)班, of 高三年级(4)班.
  const std::size_t first = TextAt(school, "学生3-19");
  const std::size_t last = TextAt(school, "学生3-19", true);
  const std::size_t highLast = TextAt(high, "学生3-19", true);
  auto patched = [](std::string bytes, std::size_t at, std::string_view with) {
    bytes.replace(at, with.size(), with);
    return bytes;
  };
  // The type byte of 一年级's second field (语文), 24 bytes into its image.
  const std::size_t type = two.find(std::string(4, '\0') + core::Utf8ToGbk("语文") + std::string(1, '\0')) + 24;
  ASSERT_EQ(two[type], 'N');
  CMyDoc unlabelled;
  FillTestGrade(unlabelled, 0, {0, 1});
  unlabelled.GetGrade(0)->GetClass(1)->m_strLabel.clear();
  std::string noLabel;
  ASSERT_EQ(unlabelled.EncodeGradeFile(noLabel), 1);
  struct {
    const char* what;
    std::string bytes;
    std::string place;  // empty: not looked at
  } cases[] = {
      {"zeros from a student of the first grade's last class", ZerosFrom(school, first + 6), "一年级，(4)班，"},
      {"zeros from a student of the last class of all", ZerosFrom(school, last + 6), "三年级，(4)班，"},
      {"zeros from a student of the last class, the last grade full", ZerosFrom(high, highLast + 6),
       "高三年级，(4)班，"},
      {"zeros from the middle of a student's name", ZerosFrom(school, TextAt(school, "学生2-7") + 6),
       "一年级，(3)班，第6行，第2列（语文）：名次"},
      {"a field type no writer stores", patched(two, type, "X"), "一年级，第2个字段：字段定义"},
      {"a field type lost to zeros", patched(two, type, std::string(1, '\0')), "一年级，第2个字段：字段定义"},
      {"a full score that is no number", patched(two, type + 16, std::string("\0\0\0\0\0\0\xF8\x7F", 8)),
       "一年级，第2个字段：字段定义"},
      {"a class count below the classes stored", patched(built, 20, std::string("\1\0\0\0", 4)),
       "一年级：班级数（字节位置 20）"},
      {"a class label emptied", noLabel, "一年级，(2)班：班级名称"},
      {"a rank beyond the scores ranked", RankedFile({"90", "80", ""}, {1, 3, 0}),
       "一年级，(1)班，第2行，第2列（语文）：名次"},
      {"a rank beyond the rows", RankedFile({"90", "0"}, {1, 3}), "一年级，(1)班，第2行，第2列（语文）：名次"},
      {"a negative rank", RankedFile({"90", "0"}, {1, -2}), "一年级，(1)班，第2行，第2列（语文）：名次"},
  };
  for (const auto& c : cases) {
    ParsedGradeFile file;
    core::ReadPlace stopped;
    EXPECT_EQ(ParseGradeFile(c.bytes, nullptr, file, {}, &stopped), GradeFileStatus::Corrupt) << c.what;
    EXPECT_TRUE(core::StartsWith(stopped.Describe(), c.place)) << c.what << ": " << stopped.Describe();
  }
}

// Damage that leaves a whole document followed by bytes, or a grade holding
// fewer classes than it counts, cannot be told from what an interrupted save
// in place or an older version leaves: it is read, and said with the place,
// never taken in silence.
TEST_F(GradeFileParserTest, DamageThatReadsLikeWhatAWriterLeavesIsSaid) {
  const std::string school = SchoolFile();
  // 三年级's section begins where a file of the first two grades has its
  // ten empty sections; a lost 4 KiB block there reads as ten more.
  std::string firstTwo;
  {
    CMyDoc doc;
    for (int g = 0; g < 2; ++g) FillTestGrade(doc, g, {0, 1, 2, 3}, 30);
    doc.m_nCurGrade = 0;
    ASSERT_EQ(doc.EncodeGradeFile(firstTwo), 1);
  }
  const std::size_t lastGrade = firstTwo.size() - 10 * 8;
  ASSERT_EQ(school.compare(0, lastGrade, firstTwo, 0, lastGrade), 0);
  std::string lostBlock = school;
  std::fill_n(lostBlock.begin() + static_cast<std::ptrdiff_t>(lastGrade), 4096, '\0');
  struct {
    const char* what;
    std::string bytes;
    const char* doubt;
    std::string place;
  } cases[] = {
      {"the first 64 bytes and then zeros", ZerosFrom(school, 64), kClassesMissing, "一年级：班级数（字节位置 20）"},
      {"zeros from the first bytes of the classes", ZerosFrom(school, school.size() / 3), kClassesMissing, "二年级："},
      {"a block of zeros from the start of the last grade", lostBlock, kDoubtfulEnd,
       "文件末尾多余的字节（字节位置 " + std::to_string(lastGrade + 10 * 8) + "）"},
      {"a whole document, zeros and real bytes", school + std::string(64, '\0') + school.substr(100), kDoubtfulEnd,
       "文件末尾多余的字节（字节位置 " + std::to_string(school.size()) + "）"},
  };
  for (const auto& c : cases) {
    ParsedGradeFile file;
    core::ReadPlace stopped;
    ASSERT_EQ(ParseGradeFile(c.bytes, nullptr, file, {}, &stopped), GradeFileStatus::Ok) << c.what;
    EXPECT_EQ(file.m_pDoubt, c.doubt) << c.what;
    EXPECT_TRUE(core::StartsWith(stopped.Describe(), c.place)) << c.what << ": " << stopped.Describe();
  }
}

// A NUL that the previous version kept from a paste (or zeros of a lost
// block inside a text) is read without it and said with the first such
// place; lost classes or bytes after the document outrank it, and a later
// refusal says where it stopped, not where the NUL was.
TEST_F(GradeFileParserTest, TextsHoldingANulAreReadAndSaid) {
  const std::string two = TwoGradeFile();
  // A NUL in place of a text's last byte (an ASCII digit).
  auto withNul = [](std::string bytes, const std::vector<const char*>& texts) {
    for (const char* text : texts) {
      const std::string gbk = core::Utf8ToGbk(text);
      bytes[bytes.find(gbk) + gbk.size() - 1] = '\0';
    }
    return bytes;
  };
  const std::size_t name = TextAt(two, "学生1-1");
  const std::size_t head = TextAt(two, "班主任1");
  const std::size_t cell = TextAt(two, "学生3-1");
  std::string refusedLater = withNul(two, {"班主任1"});
  refusedLater[cell + 1] = 1;  // a count of 256
  struct {
    const char* what;
    std::string bytes;
    GradeFileStatus status;
    const char* doubt;
    std::string place;
  } cases[] = {
      {"a student's name", withNul(two, {"学生1-1"}), GradeFileStatus::Ok, kTextHeldNul,
       "一年级，(2)班，第2行，第1列（姓名）：单元格内容（字节位置 " + std::to_string(name) + "）"},
      {"a head teacher's name and a student's after it", withNul(two, {"学生1-1", "班主任1"}), GradeFileStatus::Ok,
       kTextHeldNul, "一年级，(2)班：班主任（字节位置 " + std::to_string(head) + "）"},
      {"and bytes after the document", withNul(two, {"学生1-1"}) + "x", GradeFileStatus::Ok, kDoubtfulEnd,
       "文件末尾多余的字节（字节位置 " + std::to_string(two.size()) + "）"},
      {"and a text too long after it", refusedLater, GradeFileStatus::Corrupt, nullptr,
       "一年级，(4)班，第2行，第1列（姓名）：单元格内容（字节位置 " + std::to_string(cell) + "）"},
  };
  for (const auto& c : cases) {
    ParsedGradeFile file;
    core::ReadPlace stopped;
    ASSERT_EQ(ParseGradeFile(c.bytes, nullptr, file, {}, &stopped), c.status) << c.what;
    EXPECT_EQ(file.m_pDoubt, c.doubt) << c.what;
    EXPECT_EQ(stopped.Describe(), c.place) << c.what;
  }
  ParsedGradeFile file;
  ASSERT_EQ(ParseGradeFile(withNul(two, {"学生1-1", "班主任1"}), nullptr, file), GradeFileStatus::Ok);
  const CCjTable& cls = *file.m_sections[0].m_classes[0].m_pTable;
  EXPECT_EQ(cls.m_strHeadTeacher, "班主任");
  EXPECT_EQ(cls.GetText(1, 0), "学生1-");
}

// A grade that counts a class and holds none: what an older version left
// after moving (2)班 onto (1)班's slot without counting the class it replaced
// and then moving the remaining class to another grade. Read and said, as a
// grade holding fewer classes than it counts; the grade keeps its fields and
// templates and the other grades are read whole, also by a caller that keeps
// only another grade's classes.
TEST_F(GradeFileParserTest, AGradeCountingClassesAndHoldingNoneIsReadAndSaid) {
  CMyDoc doc;
  FillTestGrade(doc, 0, {0});
  FillTestGrade(doc, 1, {0, 1});
  FillTestGrade(doc, 4, {2});
  ASSERT_NE(doc.GetGrade(0)->DetachClass(0), nullptr);
  doc.GetGrade(0)->m_nClassCount = 1;
  std::string bytes;
  ASSERT_EQ(doc.EncodeGradeFile(bytes), 1);
  for (const int keep : {GradeFileParseOptions::kAll, 4}) {
    GradeFileParseOptions options = keep == 4 ? OnlyGrade(4) : GradeFileParseOptions();
    ParsedGradeFile file;
    core::ReadPlace stopped;
    ASSERT_EQ(ParseGradeFile(bytes, nullptr, file, options, &stopped), GradeFileStatus::Ok) << keep;
    EXPECT_EQ(file.m_pDoubt, kClassesMissing);
    EXPECT_EQ(stopped.Describe(), "一年级：班级数（字节位置 20）");
    const ParsedGradeSection& empty = file.m_sections[0];
    EXPECT_EQ(empty.m_nClassCount, 1);
    EXPECT_TRUE(empty.m_classes.empty());
    EXPECT_EQ(empty.m_fields.size(), 3u);
    EXPECT_EQ(file.m_sections[1].m_classes.size(), keep == 4 ? 0u : 2u);
    EXPECT_EQ(file.m_sections[4].m_classes.size(), 1u);
  }
}

// Versions of one school that differ in one class of one grade, in every way
// a teacher changes a class: more empty rows (学生人数 raised), a student
// added, a longer text, a class moved to another slot. Grades 一年级, 初一年级
// and 高三年级 hold classes; the others none.
std::vector<std::string> SchoolVersions() {
  auto base = [] {
    auto doc = std::make_unique<CMyDoc>();
    for (const int g : {0, 6, 11}) FillTestGrade(*doc, g, {0, 1}, 6);
    doc->m_nCurGrade = 0;
    return doc;
  };
  std::vector<std::string> versions(1);
  EXPECT_EQ(base()->EncodeGradeFile(versions[0]), 1);
  const std::vector<std::function<void(CCjTable&)>> changes = ClassChanges();
  for (const int g : {0, 6, 11}) {
    for (const int slot : {0, 1}) {
      for (const auto& change : changes) {
        auto doc = base();
        change(*doc->GetGrade(g)->GetClass(slot));
        versions.emplace_back();
        EXPECT_EQ(doc->EncodeGradeFile(versions.back()), 1);
      }
    }
    auto moved = base();
    moved->GetGrade(g)->AttachClass(moved->GetGrade(g)->DetachClass(1), 7);
    versions.emplace_back();
    EXPECT_EQ(moved->EncodeGradeFile(versions.back()), 1);
  }
  return versions;
}

// A save in place stopped after any step, between any two versions in
// either direction, leaves a file that reads: the whole document it begins
// with, in silence when nothing follows it, said with the place when the
// other version's end does.
TEST_F(GradeFileParserTest, EveryStepOfASaveInPlaceBetweenTwoVersionsReads) {
  const std::vector<std::string> versions = SchoolVersions();
  int remnants = 0, differentSizes = 0;
  for (std::size_t a = 0; a < versions.size(); ++a) {
    for (std::size_t b = 0; b < versions.size(); ++b) {
      if (a == b || (a != 0 && b != 0)) continue;  // each change saved over the base, and back
      differentSizes += versions[a].size() != versions[b].size();
      for (const std::string& state : InPlaceStates(versions[a], versions[b])) {
        const std::string& whole = WholeDocumentOf(state, versions[a], versions[b]);
        ASSERT_EQ(state.compare(0, whole.size(), whole), 0);
        const std::string at = std::to_string(a) + " -> " + std::to_string(b);
        ParsedGradeFile file;
        core::ReadPlace stopped;
        ASSERT_EQ(ParseGradeFile(state, nullptr, file, {}, &stopped), GradeFileStatus::Ok) << at;
        if (state.size() == whole.size()) {
          EXPECT_EQ(file.m_pDoubt, nullptr) << at;
          continue;
        }
        ++remnants;
        EXPECT_EQ(file.m_pDoubt, kDoubtfulEnd) << at;
        EXPECT_EQ(stopped.Describe(), "文件末尾多余的字节（字节位置 " + std::to_string(whole.size()) + "）") << at;
        CMyDoc read, expected;
        ASSERT_EQ(read.ReadGradeFile(state), 1) << at;
        ASSERT_EQ(expected.ReadGradeFile(whole), 1) << at;
        std::string again, wanted;
        ASSERT_EQ(read.EncodeGradeFile(again), 1);
        ASSERT_EQ(expected.EncodeGradeFile(wanted), 1);
        EXPECT_EQ(again, wanted) << at;
      }
    }
  }
  EXPECT_EQ(remnants, differentSizes);
  EXPECT_GT(remnants, 30);
}

// What the writers store, and what an interrupted save in place leaves (a
// whole document followed by the end of the other one), still reads.
TEST_F(GradeFileParserTest, WhatWritersLeaveStillReads) {
  CMyDoc doc;
  FillTestGrade(doc, 0, {0, 1}, 5);
  FillTestGrade(doc, 11, {0, 3}, 5);
  std::string before;
  ASSERT_EQ(doc.EncodeGradeFile(before), 1);
  // A comment cut short in 一年级: the document shrinks by a few bytes.
  doc.GetGrade(0)->GetClass(0)->GetRow(1)->m_strComment = "评";
  std::string shorter;
  ASSERT_EQ(doc.EncodeGradeFile(shorter), 1);
  ASSERT_LT(shorter.size(), before.size());
  // A student added to 一年级(2)班: it grows by a row.
  doc.GetGrade(0)->GetClass(1)->AddRow();
  doc.GetGrade(0)->GetClass(1)->SetText(5, 0, "新生");
  std::string longer;
  ASSERT_EQ(doc.EncodeGradeFile(longer), 1);
  // In 高三年级, whose empty slots end the file: the remnant is zeros.
  doc.GetGrade(11)->GetClass(3)->GetRow(0)->m_strComment.clear();
  std::string endShorter;
  ASSERT_EQ(doc.EncodeGradeFile(endShorter), 1);
  ASSERT_EQ(endShorter.find_first_not_of('\0', endShorter.size() - (longer.size() - endShorter.size())),
            std::string::npos);
  // 高三年级(4)班 given fifteen more places (学生人数 raised): the other
  // version's empty rows are zeros, more of them than the document ends with.
  std::string fewerRows = endShorter;
  for (int r = 0; r < 15; ++r) doc.GetGrade(11)->GetClass(3)->AddRow();
  std::string moreRows;
  ASSERT_EQ(doc.EncodeGradeFile(moreRows), 1);
  struct {
    const char* what;
    std::string bytes;
    const std::string* as;
  } cases[] = {
      {"the new document and the end of the old", shorter + before.substr(shorter.size()), &shorter},
      {"a document and the empty rows the other one had more", fewerRows + moreRows.substr(fewerRows.size()),
       &fewerRows},
      {"the old document and the tail of the new", before + longer.substr(before.size()), &before},
      {"the new document and zeros the old one ended with", endShorter + longer.substr(endShorter.size()), &endShorter},
      {"scores ranked after an empty cell", RankedFile({"90", "", "0", "-5"}, {1, 0, 3, 4}), nullptr},
      {"a score an earlier reader took for zero", RankedFile({"90", "", "９５"}, {1, 0, 3}), nullptr},
      {"a text column's ranks, which no writer looks at", RankedFile({"90", "80"}, {1, 2}, -7), nullptr},
  };
  for (const auto& c : cases) {
    ParsedGradeFile file;
    ASSERT_EQ(ParseGradeFile(c.bytes, nullptr, file), GradeFileStatus::Ok) << c.what;
    if (!c.as) continue;
    CMyDoc read, expected;
    ASSERT_EQ(read.ReadGradeFile(c.bytes), 1) << c.what;
    ASSERT_EQ(expected.ReadGradeFile(*c.as), 1) << c.what;
    std::string again, wanted;
    ASSERT_EQ(read.EncodeGradeFile(again), 1);
    ASSERT_EQ(expected.EncodeGradeFile(wanted), 1);
    EXPECT_EQ(again, wanted) << c.what;
  }
}

TEST_F(GradeFileParserTest, HeaderChecksComeFirstInFileOrder) {
  const std::string good = TwoGradeFile();
  const std::string header = good.substr(0, 4 + 4 + 4 + 2 + 4);  // magic, version, "pw", grade
  std::string nan = good;
  const std::uint32_t nanBits = 0x7FC00000;
  std::memcpy(&nan[4], &nanBits, 4);
  struct {
    const char* what;
    std::string bytes;
    int required;
    bool give;
    GradeFileStatus status;
    std::size_t asked;
  } cases[] = {
      {"cancelled password", good, GradeFileParseOptions::kAll, false, GradeFileStatus::Cancelled, 1},
      {"given password", good, GradeFileParseOptions::kAll, true, GradeFileStatus::Ok, 1},
      {"other grade before the sections", header, 10, true, GradeFileStatus::WrongGrade, 1},
      {"wanted grade, sections missing", header, 11, true, GradeFileStatus::Corrupt, 1},
      {"version not a number", nan, GradeFileParseOptions::kAll, true, GradeFileStatus::Corrupt, 0},
      {"no magic", good.substr(0, 3), GradeFileParseOptions::kAll, true, GradeFileStatus::NotGradeFile, 0},
  };
  for (const auto& c : cases) {
    CountingPassword password(c.give);
    GradeFileParseOptions options;
    options.m_nRequiredGrade = c.required;
    ParsedGradeFile file;
    EXPECT_EQ(ParseGradeFile(c.bytes, &password, file, options), c.status) << c.what;
    EXPECT_EQ(password.asked.size(), c.asked) << c.what;
    if (c.asked) {
      EXPECT_EQ(password.asked[0], "pw") << c.what;
    }
  }
}

TEST_F(GradeFileParserTest, StatusMessages) {
  EXPECT_EQ(GradeFileStatusMessage(GradeFileStatus::Ok), "");
  EXPECT_EQ(GradeFileStatusMessage(GradeFileStatus::Cancelled), "");
  EXPECT_EQ(GradeFileStatusMessage(GradeFileStatus::NotGradeFile), "不是成绩文件!");
  EXPECT_EQ(GradeFileStatusMessage(GradeFileStatus::TooNew), "你的软件版本过低，请下载最新软件打开");
  EXPECT_EQ(GradeFileStatusMessage(GradeFileStatus::WrongGrade), "年级不对");
  EXPECT_EQ(GradeFileStatusMessage(GradeFileStatus::Corrupt), "文件已损坏，无法读取!");
}

}  // namespace
