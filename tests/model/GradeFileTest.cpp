// The grade file: length-prefixed strings, writer, reader, one file per class
// and the import of classes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "model/DocTestSupport.h"
#include "model/GradeFileParser.h"
#include "model/LengthString.h"
#include "platform/core/Binary.h"
#include "platform/core/Gbk.h"
#include "platform/core/Text.h"
#include "support/SocketSupport.h"

namespace {

const char* const kCorrupt = "文件已损坏，无法读取!";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::uint32_t FloatBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

// Header of a file: magic, version, password, current grade.
void WriteHeader(core::ByteWriter& w, std::uint32_t versionBits, const std::string& password, int curGrade) {
  w.WriteInt32(75);
  w.WriteUInt32(versionBits);
  WriteLengthString(w, password);
  w.WriteInt32(curGrade);
}

class GradeFileTest : public ::testing::Test {
 protected:
  GradeFileTest() { doc.SetHost(&host); }

  // Saves `doc` and returns the bytes.
  std::string Save(CMyDoc& d, const std::string& name = "a.cj") {
    const std::string path = dir.File(name);
    EXPECT_EQ(d.WriteGradeFile(path), 1);
    return ReadBytes(path);
  }

  ScriptedInterface ui;
  ScriptedHost host;
  TempDir dir;
  CMyDoc doc;
};

// ---- length-prefixed strings -------------------------------------------------

TEST(LengthStringTest, WritesGbkAndCutsAtWholeCharacters) {
  struct Case {
    std::string text;
    std::size_t storedBytes;
    bool whole;
  } cases[] = {
      {"", 0, true},
      {"85.5", 4, true},
      {"语文", 4, true},
      {std::string(255, 'a'), 255, true},
      {std::string(300, 'a'), 255, false},
      {Repeat("语", 127) + "a", 255, true},
      {Repeat("语", 128), 254, false},  // 256 bytes: the last whole character goes
      {"a" + Repeat("语", 128), 255, false},
      {Repeat("😀", 64), 252, false},  // GB18030 four-byte codes are not split
  };
  for (const auto& c : cases) {
    core::ByteWriter w;
    EXPECT_EQ(WriteLengthString(w, c.text), c.whole) << c.text;
    EXPECT_EQ(FitsLengthString(c.text), c.whole) << c.text;
    ASSERT_EQ(w.Bytes().size(), 4 + c.storedBytes) << c.text;
    core::ByteReader r(w.Bytes());
    std::string back;
    bool nul = true;
    ASSERT_TRUE(ReadLengthString(r, back, nul));
    EXPECT_FALSE(nul);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back, c.whole ? c.text : core::CutToGbkBytes(c.text, 255)) << c.text;
  }
}

TEST(LengthStringTest, RefusesCountsOutOfRange) {
  struct Case {
    std::int32_t count;
    std::size_t bytesFollowing;
    bool ok;
  } cases[] = {{0, 0, true},    {3, 3, true},   {255, 255, true},     {256, 256, false},
               {-1, 10, false}, {10, 9, false}, {INT32_MIN, 0, false}};
  for (const auto& c : cases) {
    core::ByteWriter w;
    w.WriteInt32(c.count);
    w.WriteBytes(std::string(c.bytesFollowing, 'x'));
    core::ByteReader r(w.Bytes());
    std::string s;
    bool nul = false;
    EXPECT_EQ(ReadLengthString(r, s, nul), c.ok) << c.count;
  }
  core::ByteReader shortCount(std::string_view("\x01\x00", 2));
  std::string s;
  bool nul = false;
  EXPECT_FALSE(ReadLengthString(shortCount, s, nul));
}

// ---- writer --------------------------------------------------------------------

TEST_F(GradeFileTest, EmptyDocumentWritesHeaderAndTwelveShortSections) {
  doc.m_strPassword = "abc";
  const std::string bytes = Save(doc);
  ASSERT_EQ(bytes.size(), 16u + 3 + 12 * 8);
  core::ByteReader r(bytes);
  std::int32_t v = 0;
  float version = 0;
  r.ReadInt32(v);
  EXPECT_EQ(v, 75);
  r.ReadFloat(version);
  EXPECT_EQ(FloatBits(version), 0x3F8CCCCDu);
  std::string password;
  bool nul = false;
  ASSERT_TRUE(ReadLengthString(r, password, nul));
  EXPECT_EQ(password, "abc");
  r.ReadInt32(v);
  EXPECT_EQ(v, -1);
  for (int g = 0; g < 12; ++g) {
    r.ReadInt32(v);
    EXPECT_EQ(v, -1);
    r.ReadInt32(v);
    EXPECT_EQ(v, 0);
  }
}

TEST_F(GradeFileTest, WriteReadWriteGivesIdenticalBytes) {
  FillTestGrade(doc, 0, {2, 5});
  FillTestGrade(doc, 7, {0}, 0);  // a class without rows
  doc.GetGrade(0)->GetField(1)->SetBands("-140-100-");
  doc.GetGrade(0)->m_pClassTemplate->GetCell(0, 0)->m_nColSpan = 2;
  doc.m_nCurGrade = 7;
  const std::string first = Save(doc, "first.cj");

  CMyDoc back;
  ASSERT_EQ(back.ReadGradeFile(first), 1);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(back.m_nCurGrade, 7);
  EXPECT_EQ(back.GetGrade(0)->m_nCurClass, 5);  // the last class read
  EXPECT_EQ(back.GetGrade(0)->m_nClassCount, 2);
  EXPECT_EQ(back.GetGrade(0)->GetField(1)->m_szBands, "-140-100-");
  EXPECT_EQ(back.GetGrade(0)->GetField(2)->m_szBands, "--90--80--70--60--50--");
  EXPECT_EQ(back.GetGrade(0)->m_pClassTemplate->GetCell(0, 0)->m_nColSpan, 2);
  EXPECT_EQ(back.GetGrade(7)->GetClass(0)->GetRowCount(), 0);
  const CCjTable* cls = back.GetGrade(0)->GetClass(2);
  EXPECT_EQ(cls->m_strLabel, "(3)班");
  EXPECT_EQ(cls->m_strHeadTeacher, "班主任2");
  EXPECT_EQ(cls->m_teachers[2], "老师2");
  EXPECT_EQ(cls->GetRow(1)->m_strComment, "评语1");
  EXPECT_EQ(cls->GetRow(0)->m_bSelected, 1);
  EXPECT_EQ(cls->GetText(2, 0), "学生2-2");
  EXPECT_GT(cls->GetGradeRank(0, 1), 0);
  EXPECT_EQ(cls->GetClassRank(0, 1), doc.GetGrade(0)->GetClass(2)->GetClassRank(0, 1));

  const std::string path2 = dir.File("second.cj");
  ASSERT_EQ(back.WriteGradeFile(path2), 1);
  EXPECT_EQ(ReadBytes(path2), first);
}

// Grades whose classes fill the slots at the ends of the range, up to all
// fifty, come back whole.
TEST_F(GradeFileTest, ClassSlotsAtTheLimitsReadBack) {
  std::vector<int> every;
  for (int s = 0; s < 50; ++s) every.push_back(s);
  const struct {
    const char* what;
    std::vector<int> slots;
  } cases[] = {
      {"first and last slot", {0, 49}},
      {"all fifty slots", every},
  };
  for (const auto& c : cases) {
    CMyDoc d;
    FillTestGrade(d, 3, c.slots, 1);
    const std::string bytes = Save(d, "slots.cj");
    CMyDoc back;
    ASSERT_EQ(back.ReadGradeFile(bytes), 1) << c.what;
    const CGradeCj& grade = *back.GetGrade(3);
    EXPECT_EQ(grade.m_nClassCount, static_cast<int>(c.slots.size())) << c.what;
    EXPECT_EQ(grade.m_nCurClass, 49) << c.what;
    for (int s : c.slots) {
      ASSERT_NE(grade.GetClass(s), nullptr) << c.what << " " << s;
      EXPECT_EQ(grade.GetClass(s)->GetText(0, 0), "学生" + std::to_string(s) + "-0") << c.what;
      EXPECT_EQ(grade.GetClass(s)->m_strLabel, "(" + std::to_string(s + 1) + ")班") << c.what;
    }
    EXPECT_EQ(Save(back, "again.cj"), bytes) << c.what;
  }
}

TEST_F(GradeFileTest, WriterSucceedsOnlyWhenSavedAndThenClearsTheFlag) {
  FillTestGrade(doc, 0, {0});
  doc.m_bModified = 1;
  ASSERT_EQ(doc.WriteGradeFile(dir.File("ok.cj")), 1);
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_EQ(host.recent, std::vector<std::string>{dir.File("ok.cj")});

  doc.m_bModified = 1;
  const std::string bad = dir.File("missing/folder/x.cj");
  EXPECT_EQ(doc.WriteGradeFile(bad), 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"无法保存文件 " + bad + "\n文件或文件夹不存在"});
  EXPECT_EQ(doc.m_bModified, 1);
  EXPECT_EQ(host.recent.size(), 1u);
}

// A save that cannot be done names the file and says why; the file on disk
// and the document's modified flag stay. Through a link the named file is
// saved and the link stays.
TEST_F(GradeFileTest, AFailedSaveSaysWhyAndALinkIsSavedThrough) {
  FillTestGrade(doc, 0, {0});
  const std::string readOnly = dir.File("只读.cj"), folder = dir.File("x.cj");
  ASSERT_TRUE(core::SaveFileAtomically(readOnly, "old"));
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{readOnly, "文件是只读的，原文件没有改动"}, {folder, "这是一个文件夹，不是文件"}};
  for (const auto& c : cases) {
    ui.messages.clear();
    doc.m_bModified = 1;
    EXPECT_EQ(doc.WriteGradeFile(c.path), 0) << c.path;
    EXPECT_EQ(ui.messages, std::vector<std::string>{"无法保存文件 " + c.path + "\n" + c.reason});
    EXPECT_EQ(doc.m_bModified, 1);
  }
  EXPECT_EQ(ReadBytes(readOnly), "old");
  EXPECT_TRUE(core::DirectoryExists(folder));

  const std::string real = dir.File("real.cj"), link = dir.File("link.cj");
  ASSERT_TRUE(core::SaveFileAtomically(real, "old"));
  ASSERT_EQ(symlink("real.cj", link.c_str()), 0);
  ASSERT_EQ(doc.WriteGradeFile(link), 1);
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes(real), Save(doc));
}

TEST_F(GradeFileTest, TeacherMismatchWritesNothing) {
  FillTestGrade(doc, 0, {0});
  const std::string path = dir.File("t.cj");
  core::SaveFileAtomically(path, "old");
  doc.GetGrade(0)->GetClass(0)->m_teachers.pop_back();
  doc.m_bModified = 1;
  EXPECT_EQ(doc.WriteGradeFile(path), 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"字段数与教师数不一致"});
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(doc.m_bModified, 1);
}

TEST_F(GradeFileTest, OverlongTextsAreCutSoTheFileReadsBack) {
  FillTestGrade(doc, 0, {0});
  const std::string longText = Repeat("长", 200);
  doc.GetGrade(0)->GetClass(0)->SetText(0, 0, longText);
  doc.GetGrade(0)->GetClass(0)->m_strHeadTeacher = std::string(400, 'h');
  doc.m_strPassword = Repeat("密", 130);
  const std::string bytes = Save(doc);
  CMyDoc back;
  host.givePassword = true;
  host.password = Repeat("密", 127);
  back.SetHost(&host);
  ASSERT_EQ(back.ReadGradeFile(bytes), 1);
  EXPECT_EQ(back.GetGrade(0)->GetClass(0)->GetText(0, 0), Repeat("长", 127));
  EXPECT_EQ(back.GetGrade(0)->GetClass(0)->m_strHeadTeacher, std::string(255, 'h'));
  EXPECT_EQ(back.m_strPassword, Repeat("密", 127));
  EXPECT_FALSE(CMyDoc::FitsGradeFile(longText));
  EXPECT_TRUE(CMyDoc::FitsGradeFile(Repeat("长", 127)));
}

// ---- reader --------------------------------------------------------------------

TEST_F(GradeFileTest, HeaderChecks) {
  struct Case {
    std::uint32_t magic;
    std::uint32_t versionBits;
    const char* message;  // null = accepted
  } cases[] = {
      {75, 0x3F8CCCCD, nullptr},  // 1.1
      {75, FloatBits(1.05f), nullptr},
      {75, 0x3F800000, nullptr},                                 // 1.0
      {75, 0x3F8CCCCE, "你的软件版本过低，请下载最新软件打开"},  // just above 1.1 as a float
      {75, FloatBits(1.2f), "你的软件版本过低，请下载最新软件打开"},
      {75, 0x7FC00000, kCorrupt},  // not a number
      {76, 0x3F8CCCCD, "不是成绩文件!"},
  };
  for (const auto& c : cases) {
    core::ByteWriter w;
    w.WriteUInt32(c.magic);
    w.WriteUInt32(c.versionBits);
    WriteLengthString(w, "");
    w.WriteInt32(-1);
    for (int g = 0; g < 12; ++g) {
      w.WriteInt32(-1);
      w.WriteInt32(0);
    }
    ui.messages.clear();
    CMyDoc d;
    EXPECT_EQ(d.ReadGradeFile(w.Bytes()), c.message ? 0 : 1) << c.versionBits;
    EXPECT_EQ(ui.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
}

// A version-1.0 file holds 256-byte records without band texts.
TEST_F(GradeFileTest, VersionOneFileReadsShortRecords) {
  core::ByteWriter w;
  WriteHeader(w, 0x3F800000, "", 0);
  w.WriteInt32(-1);                             // grade 0: current class
  w.WriteInt32(1);                              // class count
  w.WriteInt32(0);                              // keep ranks
  for (int t = 0; t < 3; ++t) w.WriteInt32(0);  // no templates
  w.WriteInt32(2);
  CFieldRecord name("姓名", 8);
  CFieldRecord chinese("语文", 5, 1, 100);
  chinese.SetBands("-99-");  // not in a 1.0 image
  w.WriteBytes(name.ToImage().substr(0, 256));
  w.WriteBytes(chinese.ToImage().substr(0, 256));
  for (int s = 0; s < 50; ++s) {
    if (s != 4) {
      w.WriteInt32(0);
      continue;
    }
    w.WriteInt32(1);
    w.WriteInt32(4);
    WriteLengthString(w, "ignored");
    WriteLengthString(w, "王");
    WriteLengthString(w, "");
    WriteLengthString(w, "李");
    w.WriteInt32(1);
    WriteLengthString(w, "");
    w.WriteInt32(0);
    WriteLengthString(w, "张三");
    w.WriteInt32(0);
    w.WriteInt32(0);
    WriteLengthString(w, "88");
    w.WriteInt32(1);
    w.WriteInt32(7);
  }
  for (int g = 1; g < 12; ++g) {
    w.WriteInt32(-1);
    w.WriteInt32(0);
  }
  ASSERT_EQ(doc.ReadGradeFile(w.Bytes()), 1);
  const CGradeCj& grade = *doc.GetGrade(0);
  ASSERT_EQ(grade.GetFieldCount(), 2);
  EXPECT_EQ(grade.GetField(1)->m_szName, "语文");
  EXPECT_EQ(grade.GetField(1)->m_szBands, "--90--80--70--60--50--");  // defaults, not the stored text
  EXPECT_TRUE(grade.m_pClassTemplate && grade.m_pSubjectTemplate && grade.m_pTeacherTemplate);  // built at attach
  const CCjTable* cls = grade.GetClass(4);
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->m_strLabel, "(5)班");
  EXPECT_EQ(cls->m_teachers, (std::vector<std::string>{"", "李"}));
  EXPECT_EQ(cls->GetText(0, 1), "88");
  EXPECT_EQ(cls->GetGradeRank(0, 1), 7);
  EXPECT_EQ(grade.m_nCurClass, 4);
}

TEST_F(GradeFileTest, PasswordPromptDecides) {
  FillTestGrade(doc, 0, {0});
  doc.m_strPassword = "秘密";
  const std::string bytes = Save(doc);

  struct Case {
    bool give;
    std::string typed;
    int result;
  } cases[] = {{false, "秘密", 0}, {true, "秘密", 1}, {true, "别的", 0}};
  for (const auto& c : cases) {
    ScriptedHost h;
    h.givePassword = c.give;
    h.password = c.typed;
    CMyDoc d;
    d.SetHost(&h);
    d.m_strPassword = "before";
    ui.messages.clear();
    EXPECT_EQ(d.ReadGradeFile(bytes), c.result);
    EXPECT_TRUE(h.Called("AskPassword"));
    EXPECT_TRUE(ui.messages.empty());  // a cancelled prompt shows nothing
    EXPECT_EQ(d.m_strPassword, c.result ? "秘密" : "before");
    EXPECT_EQ(d.GetGrade(0)->m_nClassCount, c.result ? 1 : 0);
  }
}

// Every proper prefix of a valid file is refused with a message and leaves
// the open document as it was.
TEST_F(GradeFileTest, EveryProperPrefixIsRefused) {
  FillTestGrade(doc, 0, {1, 3}, 2);
  FillTestGrade(doc, 11, {49}, 1);
  doc.m_strPassword = "pw";
  const std::string bytes = Save(doc);

  host.givePassword = true;
  host.password = "pw";
  CMyDoc target;
  target.SetHost(&host);
  FillTestGrade(target, 2, {7});
  target.m_strPassword = "keep";
  target.m_nCurGrade = 2;
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    ui.messages.clear();
    ASSERT_EQ(target.ReadGradeFile(std::string_view(bytes).substr(0, n)), 0) << n;
    ASSERT_EQ(ui.messages.size(), 1u) << n;
    EXPECT_EQ(ui.messages[0], n < 4 ? "不是成绩文件!" : kCorrupt) << n;
  }
  EXPECT_EQ(target.m_strPassword, "keep");
  EXPECT_EQ(target.m_nCurGrade, 2);
  EXPECT_EQ(target.GetGrade(2)->m_nClassCount, 1);
  EXPECT_EQ(target.GetGrade(0)->m_nClassCount, 0);
  EXPECT_EQ(target.ReadGradeFile(bytes), 1);
}

// A damaged file's message says, in a line of its own under it, where the
// reader stopped, so that whoever helps the teacher can look there.
TEST_F(GradeFileTest, ADamagedFileSaysWhereItStopped) {
  FillTestGrade(doc, 11, {1, 49}, 2);
  std::string bytes = Save(doc);
  bytes.resize(bytes.size() - 5);
  const std::string path = dir.File("坏.cj");
  ASSERT_TRUE(core::SaveFileAtomically(path, bytes));
  gradefile::ParsedGradeFile parsed;
  core::ReadPlace stopped;
  ASSERT_EQ(gradefile::ParseGradeFile(bytes, nullptr, parsed, {}, &stopped), gradefile::GradeFileStatus::Corrupt);
  const std::string place = stopped.Describe();
  EXPECT_TRUE(core::StartsWith(place, "高三年级，(50)班，第2行")) << place;
  EXPECT_TRUE(core::EndsWith(place, "（字节位置 " + std::to_string(bytes.size() - 3) + "）")) << place;
  CMyDoc target;
  target.SetHost(&host);
  EXPECT_EQ(target.OpenFileByPath(path), 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{kCorrupt});
  EXPECT_EQ(ui.details, std::vector<std::string>{"读取停在 " + place});
}

// Damaged values inside an otherwise valid file: each is refused cleanly.
TEST_F(GradeFileTest, DamagedFilesAreRefused) {
  // One grade with one class of one row; offsets are found by building.
  auto build = [](const std::function<void(core::ByteWriter&, const char*)>& patch) {
    core::ByteWriter w;
    auto put = [&](const char* what, std::int32_t v) {
      core::ByteWriter alt;
      patch(alt, what);
      if (alt.Bytes().empty()) w.WriteInt32(v);
      else w.WriteBytes(alt.Bytes());
    };
    w.WriteInt32(75);
    w.WriteUInt32(0x3F8CCCCD);
    WriteLengthString(w, "");
    put("curGrade", 0);
    put("curClass", 0);
    put("classCount", 2);
    w.WriteInt32(0);
    put("templatePresent", 0);
    w.WriteInt32(0);
    w.WriteInt32(0);
    put("fieldCount", 1);
    w.WriteBytes(CFieldRecord("语文", 5, 1, 100).ToImage());
    for (int s = 0; s < 50; ++s) {
      if (s == 1 || s == 2) {
        w.WriteInt32(1);
        put(s == 1 ? "slot" : "slot2", s);
        WriteLengthString(w, s == 1 ? "(2)班" : "(3)班");
        put("headTeacherLength", 0);
        WriteLengthString(w, "");
        put("rows", 1);
        WriteLengthString(w, "");
        w.WriteInt32(0);
        WriteLengthString(w, "90");
        w.WriteInt32(1);
        w.WriteInt32(1);
      } else {
        w.WriteInt32(0);
      }
    }
    for (int g = 1; g < 12; ++g) {
      w.WriteInt32(-1);
      w.WriteInt32(0);
    }
    return w.Take();
  };
  {
    CMyDoc ok;
    ASSERT_EQ(ok.ReadGradeFile(build([](core::ByteWriter&, const char*) {})), 1);
    ASSERT_EQ(ok.GetGrade(0)->m_nClassCount, 2);
  }
  struct Case {
    const char* what;
    std::int32_t value;
  } cases[] = {
      {"curGrade", 12},
      {"curGrade", -2},
      {"curClass", 50},
      {"curClass", -2},
      {"classCount", -1},
      {"classCount", 51},
      {"classCount", 1},  // fewer than the classes stored
      {"templatePresent", 2},
      {"fieldCount", -1},
      {"fieldCount", 1000000},
      {"slot", 50},
      {"slot", -1},
      {"slot2", 1},  // a slot used twice
      {"headTeacherLength", 256},
      {"headTeacherLength", -5},
      {"rows", -1},
      {"rows", 0x7FFFFFFF},
  };
  for (const auto& c : cases) {
    const std::string bytes = build([&](core::ByteWriter& w, const char* what) {
      if (std::strcmp(what, c.what) == 0) w.WriteInt32(c.value);
    });
    ui.messages.clear();
    CMyDoc d;
    EXPECT_EQ(d.ReadGradeFile(bytes), 0) << c.what << " " << c.value;
    EXPECT_EQ(ui.messages, std::vector<std::string>{kCorrupt}) << c.what << " " << c.value;
    EXPECT_EQ(d.GetGrade(0)->GetFieldCount(), 0);
  }
  // More counted than stored: classes lost to damage, or to an older
  // version that moved a class onto an occupied slot. Read, and said.
  const std::string moreCounted = build([](core::ByteWriter& w, const char* what) {
    if (std::strcmp(what, "classCount") == 0) w.WriteInt32(3);
  });
  ui.messages.clear();
  ui.details.clear();
  CMyDoc d;
  EXPECT_EQ(d.ReadGradeFile(moreCounted), 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>{gradefile::kClassesMissing});
  EXPECT_EQ(ui.details, std::vector<std::string>{"见于 一年级：班级数（字节位置 20）"});
  EXPECT_EQ(d.GetGrade(0)->m_nClassCount, 2);
}

// A file may list its classes in any order of slots; they are attached in
// slot order, so reading and writing again gives the same bytes.
TEST_F(GradeFileTest, ClassesListedOutOfOrderAttachInSlotOrder) {
  core::ByteWriter w;
  WriteHeader(w, 0x3F8CCCCD, "", 0);
  w.WriteInt32(-1);
  w.WriteInt32(2);
  w.WriteInt32(0);
  for (int t = 0; t < 3; ++t) w.WriteInt32(0);
  w.WriteInt32(0);  // no fields
  for (int s = 0; s < 50; ++s) {
    const int stored = s == 0 ? 8 : s == 1 ? 0 : -1;
    if (stored < 0) {
      w.WriteInt32(0);
      continue;
    }
    w.WriteInt32(1);
    w.WriteInt32(stored);
    WriteLengthString(w, "(" + std::to_string(stored + 1) + ")班");
    WriteLengthString(w, "");
    w.WriteInt32(0);
  }
  for (int g = 1; g < 12; ++g) {
    w.WriteInt32(-1);
    w.WriteInt32(0);
  }
  ASSERT_EQ(doc.ReadGradeFile(w.Bytes()), 1);
  EXPECT_EQ(doc.GetGrade(0)->m_nCurClass, 8);
  const std::string first = Save(doc, "first.cj");
  CMyDoc back;
  ASSERT_EQ(back.ReadGradeFile(first), 1);
  EXPECT_EQ(Save(back, "second.cj"), first);
}

// A grade without classes has no current class after reading, whatever
// current class the file stored for it (a file of one class stores every
// grade's).
TEST_F(GradeFileTest, AGradeWithoutPresentClassesHasNoCurrentClass) {
  core::ByteWriter w;
  WriteHeader(w, 0x3F8CCCCD, "", 0);
  for (int g = 0; g < 12; ++g) {
    w.WriteInt32(g == 0 ? 3 : g == 1 ? 4 : -1);  // grades 0 and 1: a current class without classes
    w.WriteInt32(0);
  }
  ASSERT_EQ(doc.ReadGradeFile(w.Bytes()), 1);
  for (int g = 0; g < 12; ++g) {
    EXPECT_EQ(doc.GetGrade(g)->m_nClassCount, 0) << g;
    EXPECT_EQ(doc.GetGrade(g)->m_nCurClass, -1) << g;
  }
}

TEST_F(GradeFileTest, AbsentTemplatesAreBuiltWhenTheClassesAttach) {
  FillTestGrade(doc, 0, {0});
  doc.GetGrade(0)->m_pSubjectTemplate.reset();
  doc.GetGrade(0)->m_pClassTemplate->SetText(0, 0, "自定义");
  const std::string bytes = Save(doc);
  CMyDoc back;
  ASSERT_EQ(back.ReadGradeFile(bytes), 1);
  EXPECT_EQ(back.GetGrade(0)->m_pClassTemplate->GetText(0, 0), "自定义");
  ASSERT_NE(back.GetGrade(0)->m_pSubjectTemplate, nullptr);
  EXPECT_EQ(back.GetGrade(0)->m_pSubjectTemplate->GetText(0, 0), "班级");
}

// ---- one file per class ------------------------------------------------------------

TEST_F(GradeFileTest, ClassesStoredSeparatelyKeepTheirGradeRanks) {
  FillTestGrade(doc, 6, {0, 2}, 4);
  FillTestGrade(doc, 0, {1}, 2);
  doc.m_nCurGrade = 6;
  doc.m_bModified = 1;
  host.folders.push_back(dir.path.u8string());
  ASSERT_EQ(doc.OnStoreClassesSeparately(), 1);
  EXPECT_EQ(host.folderPrompt, "请选择路径: ");
  EXPECT_EQ(doc.m_bModified, 1);
  EXPECT_TRUE(host.recent.empty());

  // Each file names its own grade, also the one not shown when it was stored.
  const struct {
    const char* file;
    int grade;
    int slot;
  } files[] = {{"初一年级/(1)班.cj", 6, 0}, {"初一年级/(3)班.cj", 6, 2}, {"一年级/(2)班.cj", 0, 1}};
  for (const auto& f : files) {
    CMyDoc one;
    ASSERT_EQ(one.ReadGradeFile(ReadBytes(dir.File(f.file))), 1) << f.file;
    EXPECT_EQ(one.m_nCurGrade, f.grade) << f.file;
    for (int g = 0; g < 12; ++g) EXPECT_EQ(one.GetGrade(g)->m_nClassCount, g == f.grade ? 1 : 0) << f.file;
    EXPECT_NE(one.GetGrade(f.grade)->GetClass(f.slot), nullptr) << f.file;
  }
  const std::string path = dir.File("初一年级/(3)班.cj");
  const std::string bytes = ReadBytes(path);
  ASSERT_FALSE(bytes.empty());
  CMyDoc back;
  ASSERT_EQ(back.ReadGradeFile(bytes), 1);
  EXPECT_EQ(back.m_nCurGrade, 6);
  const CGradeCj& grade = *back.GetGrade(6);
  EXPECT_EQ(grade.m_nClassCount, 1);
  EXPECT_EQ(grade.m_bKeepGradeRanks, 1);
  EXPECT_EQ(back.GetGrade(0)->m_nClassCount, 0);
  // The ranks are those of the whole grade, and stay so when written again.
  const CCjTable* original = doc.GetGrade(6)->GetClass(2);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(grade.GetClass(2)->GetGradeRank(r, 1), original->GetGradeRank(r, 1));
  const std::string again = dir.File("again.cj");
  ASSERT_EQ(back.WriteGradeFile(again), 1);
  CMyDoc third;
  ASSERT_EQ(third.ReadGradeFile(ReadBytes(again)), 1);
  for (int r = 0; r < 4; ++r)
    EXPECT_EQ(third.GetGrade(6)->GetClass(2)->GetGradeRank(r, 1), original->GetGradeRank(r, 1));
}

TEST_F(GradeFileTest, StoreSeparatelyNeedsTwoClassesAndAFolder) {
  FillTestGrade(doc, 0, {0});
  doc.m_nCurGrade = 0;
  EXPECT_EQ(doc.OnStoreClassesSeparately(), 0);
  EXPECT_FALSE(host.Called("BrowseFolder"));
  AddTestClass(*doc.GetGrade(0), 1, 1);
  EXPECT_EQ(doc.OnStoreClassesSeparately(), 0);  // folder picker cancelled
  EXPECT_TRUE(host.Called("BrowseFolder"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("一年级")));
}

// ---- import -----------------------------------------------------------------------

class ImportTest : public GradeFileTest {
 protected:
  std::string SourceFile() {
    CMyDoc src;
    FillTestGrade(src, 0, {0, 3});
    FillTestGrade(src, 7, {1});
    const std::string path = dir.File("src.cj");
    EXPECT_EQ(src.WriteGradeFile(path), 1);
    return path;
  }
  int Import(const std::string& path) {
    host.openPaths.push_back(path);
    return doc.OnImportClasses();
  }
  // Opens the file into `fresh`, or with `import` imports it, with what was
  // said before cleared.
  int OpenOrImport(CMyDoc& fresh, const std::string& path, bool import) {
    ui.messages.clear();
    ui.details.clear();
    host.openPaths = {path};
    return import ? fresh.OnImportClasses() : fresh.OpenFileByPath(path);
  }
};

TEST_F(ImportTest, IntoAnEmptyDocumentMakesANewFile) {
  ASSERT_EQ(Import(SourceFile()), 1);
  EXPECT_EQ(doc.m_strPath, "新文件");
  EXPECT_EQ(doc.m_bModified, 1);
  EXPECT_EQ(doc.GetGrade(0)->m_nClassCount, 2);
  EXPECT_EQ(doc.GetGrade(7)->m_nClassCount, 1);
  EXPECT_EQ(doc.GetGrade(7)->GetField(1)->m_szName, "语文");
  EXPECT_TRUE(host.Called("RefreshTree"));
  EXPECT_TRUE(host.Called("ShowCurrentTable"));
  EXPECT_TRUE(host.Called("RebuildBandMenu"));
  EXPECT_EQ(host.title, "青石桥学生岚溪簿 V2009 [ 新文件 ]");
}

// A file written by an older version carries results in rows nobody filled.
TEST_F(ImportTest, ImportedClassesAreRecalculated) {
  CMyDoc src;
  CGradeCj& grade = *src.GetGrade(0);
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 150));
  CFieldRecord level("等级", 6);
  level.SetFormula("=if(语文>=90,\"优秀\",\"不及格\")");
  grade.AddFieldCopy(level);
  AddTestClass(grade, 0, 2);
  CCjTable& cls = *grade.GetClass(0);
  cls.SetText(0, 1, "95");
  cls.SetText(0, 2, "不及格");  // stale
  cls.SetText(1, 0, "");
  cls.SetText(1, 1, "");
  cls.SetText(1, 2, "不及格");  // nobody filled the row
  const std::string path = dir.File("old.cj");
  ASSERT_EQ(src.WriteGradeFile(path), 1);

  ASSERT_EQ(Import(path), 1);
  const CCjTable& imported = *doc.GetGrade(0)->GetClass(0);
  EXPECT_EQ(imported.GetText(0, 2), "优秀");
  EXPECT_EQ(imported.GetText(1, 2), "");
}

// A file of an older version may hold text in a numeric cell (a pasted
// word, a dropped path). Opened, the file is what it is; imported, a score
// is what a user could type.
TEST_F(ImportTest, NumericCellsTakeNumbersOnly) {
  CMyDoc src;
  FillTestGrade(src, 0, {0});
  CCjTable& cls = *src.GetGrade(0)->GetClass(0);
  cls.SetText(0, 1, "缺考");
  cls.SetText(1, 1, "９５．５");
  cls.SetText(1, 2, " 88");
  cls.SetText(2, 2, "file:///home/a/big.cj");
  cls.SetText(2, 0, "张三");  // a name is text
  const std::string path = dir.File("old.cj");
  ASSERT_EQ(src.WriteGradeFile(path), 1);

  CMyDoc opened;
  ASSERT_EQ(opened.OpenFile(path), 1);
  EXPECT_EQ(opened.GetGrade(0)->GetClass(0)->GetText(0, 1), "缺考");
  EXPECT_TRUE(ui.messages.empty());

  ASSERT_EQ(Import(path), 1);
  const CCjTable& imported = *doc.GetGrade(0)->GetClass(0);
  EXPECT_EQ(imported.GetText(0, 1), "");
  EXPECT_EQ(imported.GetText(1, 1), "95.5");
  EXPECT_EQ(imported.GetText(1, 2), " 88");
  EXPECT_EQ(imported.GetText(2, 2), "");
  EXPECT_EQ(imported.GetText(2, 0), "张三");
  EXPECT_EQ(ui.messages, std::vector<std::string>{"有2项不是数字，已留空。第一项：一年级(1)班第1行 语文“缺考”"});
}

// The class the user sees stays current; the imported ones join the tree.
TEST_F(ImportTest, TheCurrentClassStaysCurrent) {
  FillTestGrade(doc, 0, {5, 6});
  doc.m_nCurGrade = 0;
  doc.GetGrade(0)->m_nCurClass = 5;
  doc.m_strPath = "本校.cj";
  ASSERT_EQ(Import(SourceFile()), 1);
  EXPECT_EQ(doc.m_nCurGrade, 0);
  EXPECT_EQ(doc.GetGrade(0)->m_nCurClass, 5);
  EXPECT_EQ(doc.GetGrade(0)->m_nClassCount, 4);
  EXPECT_TRUE(host.Called("ShowCurrentTable"));
  // A grade that had no classes has its first imported one current.
  EXPECT_EQ(doc.GetGrade(7)->m_nCurClass, 1);
}

TEST_F(ImportTest, TheSameFileTwiceRefusesEveryClass) {
  const std::string path = SourceFile();
  ASSERT_EQ(Import(path), 1);
  doc.m_bModified = 0;
  ui.messages.clear();
  EXPECT_EQ(Import(path), 0);
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"一年级(1)班己存在", "一年级(4)班己存在", "初二年级(2)班己存在"}));
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_EQ(doc.GetGrade(0)->m_nClassCount, 2);
}

TEST_F(ImportTest, DifferentSubjectsSkipOnlyThatGrade) {
  FillTestGrade(doc, 7, {5});
  doc.GetGrade(7)->GetField(2)->m_szName = "英语";
  FillTestGrade(doc, 0, {9});
  doc.GetGrade(0)->GetField(1)->SetBands("-1-");  // band texts are not compared
  ASSERT_EQ(Import(SourceFile()), 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"格式不对!8年级数据导入失败"});
  EXPECT_EQ(doc.GetGrade(7)->m_nClassCount, 1);
  EXPECT_EQ(doc.GetGrade(0)->m_nClassCount, 3);
  EXPECT_NE(doc.GetGrade(0)->GetClass(3), nullptr);
}

TEST_F(ImportTest, ADamagedSourceChangesNothing) {
  const std::string path = SourceFile();
  std::string bytes = ReadBytes(path);
  bytes.resize(bytes.size() - 1);
  core::SaveFileAtomically(path, bytes);
  EXPECT_EQ(Import(path), 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{kCorrupt});
  // The file ends inside the last grade's class count.
  EXPECT_EQ(ui.details,
            std::vector<std::string>{"读取停在 高三年级：班级数（字节位置 " + std::to_string(bytes.size() - 3) + "）"});
  EXPECT_EQ(doc.GetGrade(0)->m_nClassCount, 0);
  EXPECT_EQ(doc.GetGrade(0)->GetFieldCount(), 0);
  EXPECT_EQ(doc.m_strPath, "");
  EXPECT_EQ(doc.m_bModified, 0);
}

// Opening and importing go through one reading: a socket is named for what
// it is, a file larger than any grade file is refused from its size (the
// sparse one here holds nothing on disk and is never read), and one damaged
// by zeros from the middle of a student's name is refused where its reader
// stopped.
TEST_F(ImportTest, OpenAndImportRefuseWhatIsNoGradeFile) {
  const std::string socketPath = dir.File("x.cj");
  ASSERT_TRUE(MakeSocket(socketPath));
  const std::string large = dir.File("large.cj");
  ASSERT_TRUE(core::SaveFileAtomically(large, ReadBytes(SourceFile()).substr(0, 64)));
  ASSERT_EQ(truncate(large.c_str(), static_cast<off_t>(gradefile::kMaxGradeFileBytes) + 1), 0);
  const std::string damaged = dir.File("damaged.cj");
  std::string bytes = ReadBytes(SourceFile());
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.find(core::Utf8ToGbk("学生0-1")) + 2), bytes.end(), '\0');
  ASSERT_TRUE(core::SaveFileAtomically(damaged, bytes));
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {socketPath, "无法打开文件 " + socketPath + "\n这是一个套接字，不是文件"},
      {large, "无法打开文件 " + large + "\n" + core::kTooLargeReason},
      {damaged, kCorrupt},
  };
  for (const auto& c : cases) {
    for (const bool import : {false, true}) {
      ui.messages.clear();
      EXPECT_EQ(import ? Import(c.path) : doc.OpenFileByPath(c.path), 0) << c.path;
      EXPECT_EQ(ui.messages, std::vector<std::string>{c.message}) << c.path << (import ? " import" : " open");
      EXPECT_EQ(doc.GetGrade(0)->m_nClassCount, 0);
      EXPECT_EQ(doc.m_strPath, "");
    }
  }
}

// A whole document followed by bytes may have lost its last students to
// zeros, or be what an interrupted save in place leaves (the other version's
// end, zeros of its extra empty rows or real bytes): opened or imported, it
// is read and said, never refused nor taken in silence.
TEST_F(ImportTest, BytesBeyondTheDocumentAreReadAndSaid) {
  const std::string source = ReadBytes(SourceFile());
  for (const std::string& after : {std::string(4096, '\0'), source.substr(source.size() / 2)}) {
    const std::string path = dir.File("after.cj");
    ASSERT_TRUE(core::SaveFileAtomically(path, source + after));
    for (const bool import : {false, true}) {
      CMyDoc fresh;
      fresh.SetHost(&host);
      EXPECT_EQ(OpenOrImport(fresh, path, import), 1) << import;
      EXPECT_EQ(ui.messages, std::vector<std::string>{gradefile::kDoubtfulEnd}) << import;
      EXPECT_EQ(ui.details,
                std::vector<std::string>{"见于 文件末尾多余的字节（字节位置 " + std::to_string(source.size()) + "）"});
      EXPECT_EQ(fresh.GetGrade(0)->m_nClassCount, 2);
      EXPECT_EQ(fresh.GetGrade(7)->m_nClassCount, 1);
    }
  }
}

// A grade that counts a class and holds none (an older version moved (2)班
// onto (1)班's slot without counting the class it replaced, then the
// remaining class to 二年级): opening says it and shows every other grade;
// the grade keeps its fields, so a class added to it later gets them.
// Importing says it and takes the other grades' classes, while the grade
// holding none changes nothing in the document.
TEST_F(ImportTest, AGradeCountingClassesAndHoldingNoneOpensAndImportsWithAWord) {
  CMyDoc src;
  FillTestGrade(src, 0, {0});
  FillTestGrade(src, 1, {0, 1});
  ASSERT_NE(src.GetGrade(0)->DetachClass(0), nullptr);
  src.GetGrade(0)->m_nClassCount = 1;
  const std::string path = dir.File("moved.cj");
  ASSERT_EQ(src.WriteGradeFile(path), 1);
  for (const bool import : {false, true}) {
    CMyDoc fresh;
    fresh.SetHost(&host);
    FillTestGrade(fresh, 0, {});
    fresh.GetGrade(0)->GetField(1)->m_szName = "英语";
    EXPECT_EQ(OpenOrImport(fresh, path, import), 1) << import;
    EXPECT_EQ(ui.messages, std::vector<std::string>{gradefile::kClassesMissing}) << import;
    EXPECT_EQ(ui.details, std::vector<std::string>{"见于 一年级：班级数（字节位置 20）"}) << import;
    EXPECT_EQ(fresh.GetGrade(0)->m_nClassCount, 0) << import;
    EXPECT_EQ(fresh.GetGrade(0)->m_nCurClass, -1) << import;
    ASSERT_EQ(fresh.GetGrade(0)->GetFieldCount(), 3) << import;
    EXPECT_EQ(fresh.GetGrade(0)->GetField(1)->m_szName, import ? "英语" : "语文") << import;
    EXPECT_EQ(fresh.GetGrade(1)->m_nClassCount, 2) << import;
  }
}

// A NUL pasted into a text box, which the previous version kept and saved
// as it was: in a head teacher's name, a comment and a student's name. The
// file opens and imports whole, said with the first such place; the texts
// are shown without the NUL, as a save writes them.
TEST_F(ImportTest, TextsHoldingANulOpenAndImportWithAWord) {
  CMyDoc src;
  FillTestGrade(src, 0, {0, 3});
  FillTestGrade(src, 7, {1});
  src.GetGrade(0)->GetClass(0)->m_strHeadTeacher = "王#老师";
  src.GetGrade(0)->GetClass(3)->GetRow(0)->m_strComment = "评#语";
  src.GetGrade(7)->GetClass(1)->SetText(1, 0, "AB#CD");
  std::string bytes;
  ASSERT_EQ(src.EncodeGradeFile(bytes), 1);
  // The marks become NULs where the previous version stored them.
  std::size_t headTeacher = 0;
  for (const char* text : {"王#老师", "评#语", "AB#CD"}) {
    const std::size_t at = bytes.find(core::Utf8ToGbk(text));
    ASSERT_NE(at, std::string::npos) << text;
    if (!headTeacher) headTeacher = at - 4;
    bytes[bytes.find('#', at)] = '\0';
  }
  const std::string path = dir.File("nul.cj");
  ASSERT_TRUE(core::SaveFileAtomically(path, bytes));
  for (const bool import : {false, true}) {
    CMyDoc fresh;
    fresh.SetHost(&host);
    ASSERT_EQ(OpenOrImport(fresh, path, import), 1) << import;
    EXPECT_EQ(ui.messages, std::vector<std::string>{kTextHeldNul}) << import;
    EXPECT_EQ(ui.details,
              std::vector<std::string>{"见于 一年级，(1)班：班主任（字节位置 " + std::to_string(headTeacher) + "）"})
        << import;
    EXPECT_EQ(fresh.GetGrade(0)->m_nClassCount, 2) << import;
    EXPECT_EQ(fresh.GetGrade(7)->m_nClassCount, 1) << import;
    EXPECT_EQ(fresh.GetGrade(0)->GetClass(0)->m_strHeadTeacher, "王老师");
    EXPECT_EQ(fresh.GetGrade(0)->GetClass(3)->GetRow(0)->m_strComment, "评语");
    EXPECT_EQ(fresh.GetGrade(7)->GetClass(1)->GetText(1, 0), "ABCD");
    // What is shown is what a save writes: it reads back without a word.
    std::string again;
    ASSERT_EQ(fresh.EncodeGradeFile(again), 1);
    EXPECT_EQ(again.find('#'), std::string::npos);
    CMyDoc back;
    back.SetHost(&host);
    ui.messages.clear();
    ASSERT_EQ(back.ReadGradeFile(again), 1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(back.GetGrade(7)->GetClass(1)->GetText(1, 0), "ABCD");
  }
}

// Zeros from the middle of a comment to the end: the previous version
// opened such a copy with the word for lost classes and every student before
// the zeros. The comment that reads into the zeros holds NULs; the word for
// the lost class is the one said.
TEST_F(ImportTest, ZerosFromACommentOpenWithTheWordForLostClasses) {
  CMyDoc src;
  FillTestGrade(src, 0, {0, 1}, 40);
  CCjTable& first = *src.GetGrade(0)->GetClass(0);
  for (int r = 0; r < 40; ++r) {
    first.GetRow(r)->m_strComment = "评语" + std::to_string(r);
    // The zeroed students rank last, so the ranks left stay whole.
    for (int c = 1; c < 3; ++c) first.SetText(r, c, std::to_string(100 - r));
  }
  std::string bytes;
  ASSERT_EQ(src.EncodeGradeFile(bytes), 1);
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.find(core::Utf8ToGbk("评语38")) + 2), bytes.end(), '\0');
  const std::string path = dir.File("zeros.cj");
  ASSERT_TRUE(core::SaveFileAtomically(path, bytes));
  for (const bool import : {false, true}) {
    CMyDoc fresh;
    fresh.SetHost(&host);
    ASSERT_EQ(OpenOrImport(fresh, path, import), 1) << import;
    EXPECT_EQ(ui.messages, std::vector<std::string>{gradefile::kClassesMissing}) << import;
    EXPECT_EQ(ui.details, std::vector<std::string>{"见于 一年级：班级数（字节位置 20）"}) << import;
    ASSERT_EQ(fresh.GetGrade(0)->m_nClassCount, 1) << import;
    const CCjTable& read = *fresh.GetGrade(0)->GetClass(0);
    EXPECT_EQ(read.GetText(37, 0), "学生0-37");
    EXPECT_EQ(read.GetRow(38)->m_strComment, "评");
    EXPECT_EQ(read.CountFilledRows(), 38);
  }
}

TEST_F(ImportTest, HeaderRefusalsAndCancel) {
  EXPECT_EQ(doc.OnImportClasses(), 0);  // dialog cancelled
  const std::string path = dir.File("bad.cj");
  core::SaveFileAtomically(path, std::string("\x4c\0\0\0", 4));
  EXPECT_EQ(Import(path), 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"不是成绩文件!"});
  // A file that cannot be opened is named, with the reason.
  ui.messages.clear();
  EXPECT_EQ(Import(dir.File("none.cj")), 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"无法打开文件 " + dir.File("none.cj") + "\n文件或文件夹不存在"});
}

}  // namespace
