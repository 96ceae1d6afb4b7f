#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "SummaryTestSupport.h"
#include "platform/core/FileIo.h"
#include "platform/core/Gbk.h"
#include "summary/model/SummaryFile.h"
#include "support/InPlaceStates.h"

namespace {

using namespace summaryfile;

namespace fs = std::filesystem;

// A file without fields: one category, one school, one class of `rows`
// rows, the stored total `total`.
std::string FileWithRows(int total, int rows) {
  core::ByteWriter out;
  out.WriteInt32(78), out.WriteFloat(1.1f);
  WriteLengthString(out, "");
  out.WriteInt32(11), out.WriteInt32(0), out.WriteInt32(1), out.WriteInt32(total);
  WriteLengthString(out, "省重点中学");
  out.WriteInt32(1);
  WriteLengthString(out, "汀州第一中学");
  out.WriteInt32(1), out.WriteInt32(-1);
  WriteLengthString(out, "(1)班");
  WriteLengthString(out, "");
  out.WriteInt32(rows);
  for (int r = 0; r < rows; ++r) out.WriteInt32(0);
  return out.Take();
}

class SummaryFileTest : public TovikTest {
 protected:
  void SetUp() override {
    TovikTest::SetUp();
    dir = fs::temp_directory_path() /
          ("tovik-summary-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    TovikTest::TearDown();
  }

  // Two categories, three schools (one without classes), with ranks.
  void FillSample(tovik::CMyDoc& d) {
    d.m_nGrade = 11;
    UseStandardFields(d);
    CSchoolGroup& first = AddCategory(
        d, "省重点中学",
        {{"汀州第一中学", {{"张三", "120", "110", "230"}, {"李四", "", "95.5", "95.5"}}}, {"汀州第二中学", {}}});
    AddCategory(d, "市重点中学", {{"汀州第四中学", {{"王五", "130", "140", "270"}}}});
    CCjTable* extra = AddClass(*first.m_schools[0], *d.m_pFieldSet, "(4)班", {{"赵六", "88", "99", "187"}});
    extra->m_nClassNo = 3;
    extra->GetRow(0)->m_bSelected = 1;
    extra->GetRow(0)->m_strComment = "不存";
    extra->SetClassRank(0, 1, 2);
    first.m_schools[0]->BuildSortedRows();
    first.ComputeStatistics();
    d.BuildAllStudentsTable();
  }

  std::string Encode(const tovik::CMyDoc& d) const {
    return EncodeSummaryFile(d.m_strPassword, d.m_nGrade, *d.m_pFieldSet, d.m_categories);
  }
  std::string Path(const char* name) const { return (dir / name).string(); }

  fs::path dir;
};

TEST_F(SummaryFileTest, EmptySummaryIs28Bytes) {
  doc.m_nGrade = 11;
  const std::string bytes = Encode(doc);
  ASSERT_EQ(bytes.size(), 28u);
  const unsigned char head[20] = {0x4E, 0, 0, 0, 0xCD, 0xCC, 0x8C, 0x3F, 0, 0, 0, 0, 0x0B, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(bytes.substr(0, 20), std::string(reinterpret_cast<const char*>(head), 20));
  doc.m_strPassword = "abc";
  const std::string withPassword = Encode(doc);
  EXPECT_EQ(withPassword.size(), 31u);
  EXPECT_EQ(withPassword.substr(15), bytes.substr(12));
}

TEST_F(SummaryFileTest, WriteReadWriteGivesTheSameBytes) {
  FillSample(doc);
  doc.m_strPassword = "密码";
  doc.m_bModified = 1;
  const std::string path = Path("a.cjl");
  ASSERT_EQ(doc.WriteSummaryFile(path), 1);
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_EQ(host.recent, std::vector<std::string>{path});
  std::string first;
  ASSERT_TRUE(core::ReadWholeFile(path, first));

  ScriptedHost otherHost;
  tovik::CMyDoc other;
  other.SetHost(&otherHost);
  ASSERT_EQ(other.OpenFile(path), 1);
  EXPECT_EQ(otherHost.asked, std::vector<std::string>{"密码"});
  EXPECT_EQ(Encode(other), first);

  EXPECT_EQ(other.m_strPassword, "密码");
  EXPECT_EQ(other.m_nGrade, 11);
  ASSERT_EQ(other.m_categories.size(), 2u);
  const CSchoolGroup& cat = *other.m_categories[0];
  EXPECT_EQ(cat.m_strName, "省重点中学");
  ASSERT_EQ(cat.m_schools.size(), 2u);
  EXPECT_EQ(cat.m_schools[1]->m_nStudents, 0);  // the school without classes
  EXPECT_EQ(cat.m_nStudents, 3);
  const CCjTable& extra = *cat.m_schools[0]->m_classes[1];
  EXPECT_EQ(extra.m_nClassNo, 3);
  EXPECT_EQ(extra.m_strLabel, "(4)班");
  EXPECT_EQ(extra.GetText(0, 0), "赵六");
  EXPECT_EQ(extra.GetRow(0)->m_bSelected, 1);
  EXPECT_EQ(extra.GetRow(0)->m_strComment, "");  // comments are not stored
  EXPECT_EQ(extra.GetClassRank(0, 1), 2);
  EXPECT_EQ(extra.GetGradeRank(0, 3), 3);  // 270, 230, 187: the all-students rank
  EXPECT_EQ(extra.GetRow(0)->m_pSchool, cat.m_schools[0]);
  EXPECT_EQ(cat.m_schools[0]->m_sortedRows.size(), 3u);
  EXPECT_EQ(cat.m_sum[1], "208.0");
  EXPECT_EQ(other.m_pFieldSet->m_bands, doc.m_pFieldSet->m_bands);
  EXPECT_EQ(otherHost.bandMenuBuilds, 1);
  EXPECT_EQ(otherHost.progress.front(), "begin:正在打开学生汇总文件");
  EXPECT_EQ(otherHost.progress[1], "text:正在读取的学校:  汀州第一中学");
  EXPECT_EQ(otherHost.progress.back(), "end");
}

// A field set whose formula names fields written with full-width forms
// keeps the formula as written: the summary resaves byte for byte.
TEST_F(SummaryFileTest, FormulasKeepTheFieldNamesAsWritten) {
  doc.m_nGrade = 11;
  doc.m_pFieldSet->AddCopy(*Text("姓名"));
  for (const char* name : {"语文", "数学（文）", "物理２", "英语Ａ"}) doc.m_pFieldSet->AddCopy(*Num(name, 150));
  auto total = Num("总分", 600, 6);
  total->SetFormula("=语文+数学（文）+物理２+英语Ａ");
  doc.m_pFieldSet->AddCopy(*total);
  doc.m_pFieldSet->SetDefaultBands();
  AddCategory(doc, "省重点中学", {{"汀州第一中学", {{"张三", "91", "90", "60", "60", "301"}}}});
  const std::string path = Path("names.cjl");
  ASSERT_EQ(doc.WriteSummaryFile(path), 1);

  tovik::CMyDoc other;
  other.SetHost(&host);
  ASSERT_EQ(other.OpenFile(path), 1);
  EXPECT_EQ(other.m_pFieldSet->GetField(5)->m_szFormula, "=语文+数学（文）+物理２+英语Ａ");
  const std::string resaved = Path("resaved.cjl");
  ASSERT_EQ(other.WriteSummaryFile(resaved), 1);
  std::string before, after;
  ASSERT_TRUE(core::ReadWholeFile(path, before));
  ASSERT_TRUE(core::ReadWholeFile(resaved, after));
  EXPECT_EQ(after, before);
}

// A formula kept with full-width forms, as typed into an earlier version,
// is read as the engine reads it once the summary is open.
TEST_F(SummaryFileTest, StoredFullWidthFormulasAreRead) {
  doc.m_nGrade = 11;
  for (const auto& f : StandardFields()) doc.m_pFieldSet->AddCopy(*f);
  auto rank = Text("排名", 4);
  rank->SetFormula("＝index（总分）");
  doc.m_pFieldSet->AddCopy(*rank);
  doc.m_pFieldSet->SetDefaultBands();
  AddCategory(doc, "省重点中学", {{"汀州第一中学", {{"张三", "120", "110", "230", "1"}}}});
  const std::string path = Path("wide.cjl");
  ASSERT_EQ(doc.WriteSummaryFile(path), 1);

  tovik::CMyDoc other;
  other.SetHost(&host);
  ASSERT_EQ(other.OpenFile(path), 1);
  EXPECT_EQ(other.m_pFieldSet->GetField(4)->m_szFormula, "=index(总分)");
}

TEST_F(SummaryFileTest, EveryProperPrefixIsRefusedAndChangesNothing) {
  FillSample(doc);
  const std::string bytes = Encode(doc);
  ScriptedHost otherHost;
  tovik::CMyDoc other;
  other.SetHost(&otherHost);
  FillSample(other);
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SummaryContent content;
    const SummaryStatus status = ParseSummaryFile(std::string_view(bytes).substr(0, n), content);
    ASSERT_EQ(status, n < 4 ? SummaryStatus::NotSummaryFile : SummaryStatus::Corrupt) << n;
    ASSERT_EQ(other.ReadSummaryFile(std::string_view(bytes).substr(0, n)), 0);
  }
  EXPECT_EQ(otherHost.messages.back(), "文件已损坏，无法读取!");
  // Under the message, where the reader stopped.
  SummaryContent content;
  core::ReadPlace stopped;
  ParseSummaryFile(std::string_view(bytes).substr(0, bytes.size() - 1), content, nullptr, &stopped);
  EXPECT_EQ(otherHost.details.back(), "读取停在 " + stopped.Describe());
  EXPECT_EQ(otherHost.details.size(), bytes.size() - 4);
  EXPECT_EQ(Encode(other), bytes);
  EXPECT_EQ(other.m_categories[0]->m_nStudents, 3);
}

// Writes over the bytes at `at`.
std::string Patched(std::string bytes, std::size_t at, std::int32_t value) {
  core::ByteWriter w;
  w.WriteInt32(value);
  bytes.replace(at, 4, w.Bytes());
  return bytes;
}

TEST_F(SummaryFileTest, DamagedCountsAndLengthsAreRefused) {
  const std::string good = FileWithRows(2, 2);
  // Offsets in FileWithRows: grade 12, N 16, C 20, T 24, category name 28
  // (10 GBK bytes), school count 42, school name 46 (12 bytes), class
  // count 62, slot 66, label 70 (5 bytes), head teacher 79, rows 83.
  const std::size_t rows = 83;
  ASSERT_EQ(ParseSummaryFile(good, *std::make_unique<SummaryContent>()), SummaryStatus::Ok);
  // Each refusal says where it stopped, in a teacher's words: the category,
  // school, class, row and column, what the item was, and its offset.
  const std::string inClass = "省重点中学，汀州第一中学，(1)班：学生人数（字节位置 83）";
  FillSample(doc);
  const std::string sample = Encode(doc);
  const std::size_t name = sample.find(core::Utf8ToGbk("李四")) - 4;
  struct {
    const char* what;
    std::string bytes;
    SummaryStatus status;
    std::string place;
  } cases[] = {
      {"grade file magic", Patched(good, 0, 75), SummaryStatus::NotSummaryFile, "文件标记（字节位置 0）"},
      {"newer version", Patched(good, 4, 0x3F99999A), SummaryStatus::TooNew, "版本号（字节位置 4）"},
      {"not a number", Patched(good, 4, 0x7FC00000), SummaryStatus::TooNew, "版本号（字节位置 4）"},
      {"grade 12", Patched(good, 12, 12), SummaryStatus::Corrupt, "年级（字节位置 12）"},
      {"grade -1", Patched(good, 12, -1), SummaryStatus::Corrupt, "年级（字节位置 12）"},
      {"huge field count", Patched(good, 16, 0x7FFFFFFF), SummaryStatus::Corrupt, "字段数（字节位置 16）"},
      {"negative field count", Patched(good, 16, -1), SummaryStatus::Corrupt, "字段数（字节位置 16）"},
      {"huge category count", Patched(good, 20, 0x40000000), SummaryStatus::Corrupt, "类别数（字节位置 20）"},
      {"negative total", Patched(good, 24, -5), SummaryStatus::Corrupt, "学生总数（字节位置 24）"},
      {"long name", Patched(good, 28, 256), SummaryStatus::Corrupt, "第1个类别：类别名称（字节位置 28）"},
      {"negative name", Patched(good, 28, -1), SummaryStatus::Corrupt, "第1个类别：类别名称（字节位置 28）"},
      {"huge school count", Patched(good, 42, 0x7FFFFFFF), SummaryStatus::Corrupt, "省重点中学：学校数（字节位置 42）"},
      {"huge class count", Patched(good, 62, 0x7FFFFFFF), SummaryStatus::Corrupt,
       "省重点中学，汀州第一中学：班级数（字节位置 62）"},
      {"huge row count", Patched(good, rows, 0x7FFFFFFF), SummaryStatus::Corrupt, inClass},
      {"negative row count", Patched(good, rows, -1), SummaryStatus::Corrupt, inClass},
      {"one row too many", Patched(good, rows, 3), SummaryStatus::Corrupt, inClass},
      {"long label", Patched(good, 70, 300), SummaryStatus::Corrupt,
       "省重点中学，汀州第一中学，第1个班级：班级名称（字节位置 70）"},
      {"a name too long", Patched(sample, name, 300), SummaryStatus::Corrupt,
       "省重点中学，汀州第一中学，(1)班，第2行，第1列（姓名）：单元格内容（字节位置 " + std::to_string(name) + "）"},
  };
  for (const auto& c : cases) {
    SummaryContent content;
    core::ReadPlace stopped;
    EXPECT_EQ(ParseSummaryFile(c.bytes, content, nullptr, &stopped), c.status) << c.what;
    EXPECT_EQ(stopped.Describe(), c.place) << c.what;
  }
  core::ReadPlace stopped;
  stopped.m_strItem = "剩下的";
  ASSERT_EQ(ParseSummaryFile(good, *std::make_unique<SummaryContent>(), nullptr, &stopped), SummaryStatus::Ok);
  EXPECT_EQ(stopped.Describe(), "文件开头（字节位置 0）");  // nothing stopped it
  SummaryContent trailing;
  EXPECT_EQ(ParseSummaryFile(good + "trailing", trailing), SummaryStatus::Ok);
  EXPECT_STREQ(trailing.m_pDoubt, summarytext::kDoubtfulEnd);
}

// Damage that leaves something readable as a smaller summary: the stored
// total, the names no door leaves empty and field records no writer leaves
// refuse it, saying where.
TEST_F(SummaryFileTest, DamageThatReadsAsASmallerFileIsRefused) {
  std::string shipped;
  ASSERT_TRUE(core::ReadWholeFile(std::string(VELMAR_SOURCE_DIR) + "/resources/示例文件.cjl", shipped));
  ASSERT_EQ(ParseSummaryFile(shipped, *std::make_unique<SummaryContent>()), SummaryStatus::Ok);
  // The school count of the first category, after its name.
  const std::size_t schools = shipped.find(core::Utf8ToGbk("省重点中学")) + 10;
  std::int32_t stored = 0;
  std::memcpy(&stored, &shipped[schools], 4);
  FillSample(doc);
  const std::string sample = Encode(doc);
  // Offsets in FillSample's file: the total after the field entries and the
  // category count.
  const std::size_t total = sample.find(core::Utf8ToGbk("省重点中学")) - 8;
  auto emptied = [this](const std::function<void(tovik::CMyDoc&)>& change) {
    tovik::CMyDoc d;
    d.SetHost(&host);
    FillSample(d);
    change(d);
    return Encode(d);
  };
  auto zerosFrom = [](std::string bytes, std::size_t at) {
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), '\0');
    return bytes;
  };
  auto patched = [](std::string bytes, std::size_t at, std::string_view with) {
    bytes.replace(at, with.size(), with);
    return bytes;
  };
  // The type byte of the second field (语文), 24 bytes into its image.
  const std::size_t type = sample.find(std::string(4, '\0') + core::Utf8ToGbk("语文") + std::string(1, '\0')) + 24;
  ASSERT_EQ(sample[type], 'N');
  struct {
    const char* what;
    std::string bytes;
    std::string place;  // its beginning
  } cases[] = {
      {"a school count lowered by two", Patched(shipped, schools, stored - 2), ""},
      {"the stored total changed", Patched(sample, total, 1), "学生总数（字节位置 " + std::to_string(total) + "）"},
      {"a field type no writer stores", patched(sample, type, "X"), "第2个字段：字段定义"},
      {"a field type lost to zeros", patched(sample, type, std::string(1, '\0')), "第2个字段：字段定义"},
      {"a full score that is no number", patched(sample, type + 16, std::string("\0\0\0\0\0\0\xF8\x7F", 8)),
       "第2个字段：字段定义"},
      {"zeros from the last school with classes", zerosFrom(shipped, shipped.rfind(core::Utf8ToGbk("班")) + 100), ""},
      {"zeros from the middle", zerosFrom(shipped, shipped.size() / 2), ""},
      {"the first 64 bytes and then zeros", zerosFrom(shipped, 64), ""},
      {"a category name emptied", emptied([](tovik::CMyDoc& d) { d.m_categories[1]->m_strName.clear(); }),
       "第2个类别：类别名称"},
      {"a school name emptied", emptied([](tovik::CMyDoc& d) { d.m_categories[0]->m_schools[1]->m_strName.clear(); }),
       "省重点中学，第2所学校：学校名称"},
      {"a class label emptied",
       emptied([](tovik::CMyDoc& d) { d.m_categories[1]->m_schools[0]->m_classes[0]->m_strLabel.clear(); }),
       "市重点中学，汀州第四中学，第1个班级：班级名称"},
  };
  for (const auto& c : cases) {
    SummaryContent content;
    core::ReadPlace stopped;
    EXPECT_EQ(ParseSummaryFile(c.bytes, content, nullptr, &stopped), SummaryStatus::Corrupt) << c.what;
    EXPECT_TRUE(core::StartsWith(stopped.Describe(), c.place)) << c.what << ": " << stopped.Describe();
  }
}

// Damage that leaves a whole summary followed by bytes cannot be told from
// what an interrupted save in place leaves: opened, it is read and said with
// the place where the summary ended, never taken in silence. Five of ten
// schools counted away (the five without students, so the stored total
// still holds) is one such.
TEST_F(SummaryFileTest, BytesAfterAWholeSummaryAreReadAndSaid) {
  FillSample(doc);
  const std::string sample = Encode(doc);
  std::vector<std::pair<std::string, Rows>> ten;
  for (int i = 0; i < 10; ++i)
    ten.push_back({"学校" + std::to_string(i), i < 5 ? Totals("学生" + std::to_string(i), {"200", "210"}) : Rows()});
  tovik::CMyDoc tenSchools;
  tenSchools.SetHost(&host);
  tenSchools.m_nGrade = 11;
  UseStandardFields(tenSchools);
  AddCategory(tenSchools, "省重点中学", ten);
  const std::string whole = Encode(tenSchools);
  const std::size_t schools = whole.find(core::Utf8ToGbk("省重点中学")) + 10;
  const std::size_t sixth = whole.find(core::Utf8ToGbk("学校5")) - 4;
  const std::size_t lastRow = sample.rfind(core::Utf8ToGbk("王五")) - 8;
  struct {
    const char* what;
    std::string bytes;
    std::size_t end;  // where the summary read ends
  } cases[] = {
      {"five of ten schools counted away", Patched(whole, schools, 5), sixth},
      {"zeros from the last student's row",
       std::string(sample).replace(lastRow, std::string::npos, sample.size() - lastRow, '\0'), 0},
      // The name read into the zeros holds NULs: the bytes after the summary
      // are the word said.
      {"zeros from the middle of the last student's name",
       std::string(sample).replace(lastRow + 10, std::string::npos, sample.size() - lastRow - 10, '\0'), 0},
      {"zeros after a whole file", sample + std::string(64, '\0'), sample.size()},
  };
  for (const auto& c : cases) {
    host.messages.clear();
    host.details.clear();
    tovik::CMyDoc read;
    read.SetHost(&host);
    ASSERT_EQ(read.ReadSummaryFile(c.bytes), 1) << c.what;
    EXPECT_EQ(host.messages, std::vector<std::string>{summarytext::kDoubtfulEnd}) << c.what;
    ASSERT_EQ(host.details.size(), 1u) << c.what;
    if (c.end > 0)
      EXPECT_EQ(host.details[0], "见于 文件末尾多余的字节（字节位置 " + std::to_string(c.end) + "）") << c.what;
    else EXPECT_TRUE(core::StartsWith(host.details[0], "见于 文件末尾多余的字节")) << c.what;
  }
}

// A summary written by the previous version after it imported texts holding
// a NUL (a head teacher's name, a school's name, a student's name): it opens
// with every school, said with the first such place, and shows the texts
// without the NUL, as a save writes them.
TEST_F(SummaryFileTest, TextsHoldingANulOpenWithAWord) {
  FillSample(doc);
  doc.m_categories[0]->m_schools[0]->m_classes[0]->m_strHeadTeacher = "王#老师";
  doc.m_categories[0]->m_schools[1]->m_strName = "汀州#第二中学";
  doc.m_categories[1]->m_schools[0]->m_classes[0]->SetText(0, 0, "AB#CD");
  std::string bytes = Encode(doc);
  std::size_t first = 0;
  for (const char* text : {"王#老师", "汀州#第二中学", "AB#CD"}) {
    const std::size_t at = bytes.find(core::Utf8ToGbk(text));
    ASSERT_NE(at, std::string::npos) << text;
    if (!first) first = at - 4;
    bytes[bytes.find('#', at)] = '\0';
  }
  tovik::CMyDoc read;
  read.SetHost(&host);
  ASSERT_EQ(read.ReadSummaryFile(bytes), 1);
  EXPECT_EQ(host.messages, std::vector<std::string>{kTextHeldNul});
  EXPECT_EQ(host.details, std::vector<std::string>{"见于 省重点中学，汀州第一中学，第1个班级：班主任（字节位置 " +
                                                   std::to_string(first) + "）"});
  ASSERT_EQ(read.m_categories.size(), 2u);
  ASSERT_EQ(read.m_categories[0]->m_schools.size(), 2u);
  EXPECT_EQ(read.m_categories[0]->m_schools[0]->m_classes[0]->m_strHeadTeacher, "王老师");
  EXPECT_EQ(read.m_categories[0]->m_schools[1]->m_strName, "汀州第二中学");
  EXPECT_EQ(read.m_categories[1]->m_schools[0]->m_classes[0]->GetText(0, 0), "ABCD");
  EXPECT_EQ(read.m_categories[1]->m_nStudents, 1);
  const std::string again = Encode(read);
  EXPECT_EQ(again.find('#'), std::string::npos);
  host.messages.clear();
  SummaryContent back;
  ASSERT_EQ(ParseSummaryFile(again, back), SummaryStatus::Ok);
  EXPECT_EQ(back.m_pDoubt, nullptr);
}

// A save in place stopped after any step, between versions that differ in
// one class of one school (more empty rows, a student added, a longer text)
// in either direction, leaves a file that reads: the whole summary it begins
// with, in silence when nothing follows it, said when the other's end does.
TEST_F(SummaryFileTest, EveryStepOfASaveInPlaceBetweenTwoVersionsReads) {
  const std::vector<std::function<void(CCjTable&)>> changes = ClassChanges();
  auto version = [this](const std::function<void(tovik::CMyDoc&)>& change) {
    tovik::CMyDoc d;
    d.SetHost(&host);
    FillSample(d);
    change(d);
    for (const auto& category : d.m_categories) category->ComputeStatistics();
    return Encode(d);
  };
  const std::string base = version([](tovik::CMyDoc&) {});
  int remnants = 0;
  for (const auto& change : changes) {
    for (const std::size_t category : {0u, 1u}) {
      const std::string changed =
          version([&](tovik::CMyDoc& d) { change(*d.m_categories[category]->m_schools[0]->m_classes[0]); });
      ASSERT_NE(changed.size(), base.size());
      for (const auto& [old, now] : {std::pair(base, changed), std::pair(changed, base)}) {
        for (const std::string& state : InPlaceStates(old, now)) {
          const std::string& whole = WholeDocumentOf(state, old, now);
          host.messages.clear();
          host.details.clear();
          tovik::CMyDoc read, expected;
          read.SetHost(&host);
          ASSERT_EQ(read.ReadSummaryFile(state), 1);
          if (state.size() == whole.size()) {
            EXPECT_TRUE(host.messages.empty());
            continue;
          }
          ++remnants;
          EXPECT_EQ(host.messages, std::vector<std::string>{summarytext::kDoubtfulEnd});
          EXPECT_EQ(host.details, std::vector<std::string>{"见于 文件末尾多余的字节（字节位置 " +
                                                           std::to_string(whole.size()) + "）"});
          expected.SetHost(&host);
          ASSERT_EQ(expected.ReadSummaryFile(whole), 1);
          EXPECT_EQ(Encode(read), Encode(expected));
        }
      }
    }
  }
  EXPECT_EQ(remnants, 12);
}

// What the writers store, and what an interrupted save in place leaves (a
// whole summary followed by the end of the other one), still reads.
TEST_F(SummaryFileTest, WhatWritersLeaveStillReads) {
  FillSample(doc);
  const std::string before = Encode(doc);
  CCjTable& first = *doc.m_categories[0]->m_schools[0]->m_classes[0];
  first.SetText(1, 2, "95");  // was 95.5: two bytes shorter
  const std::string shorter = Encode(doc);
  first.SetText(0, 0, "张三丰丰");
  const std::string longer = Encode(doc);
  ASSERT_LT(shorter.size(), before.size());
  ASSERT_GT(longer.size(), before.size());
  // A summary of earlier versions stores every row as a student, an empty
  // one too.
  AddClass(*doc.m_categories[1]->m_schools[0], *doc.m_pFieldSet, "(2)班", {{"", "", "", ""}});
  for (const auto& category : doc.m_categories) category->ComputeStatistics();
  std::string everyRow = Encode(doc);
  const std::size_t total = everyRow.find(core::Utf8ToGbk("省重点中学")) - 8;
  std::int32_t filled = 0;
  std::memcpy(&filled, &everyRow[total], 4);
  everyRow = Patched(everyRow, total, filled + 1);
  struct {
    const char* what;
    std::string bytes;
    const std::string* as;
  } cases[] = {
      {"the new summary and the end of the old", shorter + before.substr(shorter.size()), &shorter},
      {"the old summary and the tail of the new", before + longer.substr(before.size()), &before},
      {"a total of every row", everyRow, nullptr},
  };
  for (const auto& c : cases) {
    tovik::CMyDoc read;
    read.SetHost(&host);
    ASSERT_EQ(read.ReadSummaryFile(c.bytes), 1) << c.what;
    if (c.as) {
      tovik::CMyDoc expected;
      expected.SetHost(&host);
      ASSERT_EQ(expected.ReadSummaryFile(*c.as), 1) << c.what;
      EXPECT_EQ(Encode(read), Encode(expected)) << c.what;
    }
  }
}

TEST_F(SummaryFileTest, RefusalMessages) {
  const std::string good = FileWithRows(0, 0);
  struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {Patched(good, 0, 75), "不是各校成绩汇总文件!"},
      {Patched(good, 4, 0x3F99999A), "你的软件版本过低，请下载最新软件打开"},
      {good.substr(0, 30), "文件已损坏，无法读取!"},
  };
  for (const auto& c : cases) {
    host.messages.clear();
    EXPECT_EQ(doc.ReadSummaryFile(c.bytes), 0);
    EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
  }
  EXPECT_TRUE(doc.m_categories.empty());
}

TEST_F(SummaryFileTest, CancelledPasswordReadsNothing) {
  doc.m_nGrade = 10;
  doc.m_strPassword = "abc";
  const std::string bytes = Encode(doc);
  tovik::CMyDoc other;
  ScriptedHost otherHost;
  otherHost.givePassword = false;
  other.SetHost(&otherHost);
  EXPECT_EQ(other.ReadSummaryFile(bytes), 0);
  EXPECT_TRUE(otherHost.messages.empty());
  EXPECT_EQ(other.m_strPassword, "");
  EXPECT_EQ(other.m_nGrade, -1);
}

TEST_F(SummaryFileTest, Version10ReadsShortRecords) {
  core::ByteWriter out;
  out.WriteInt32(78), out.WriteFloat(1.0f);
  WriteLengthString(out, "");
  out.WriteInt32(9), out.WriteInt32(1);
  out.WriteBytes(Num("语文", 120)->ToImage().substr(0, 256));
  WriteLengthString(out, "-100-");
  out.WriteInt32(0), out.WriteInt32(0);
  ASSERT_EQ(doc.ReadSummaryFile(out.Bytes()), 1);
  ASSERT_EQ(doc.m_pFieldSet->GetCount(), 1);
  EXPECT_EQ(doc.m_pFieldSet->GetField(0)->m_szName, "语文");
  EXPECT_EQ(doc.m_pFieldSet->GetField(0)->m_dFullScore, 120.0);
  EXPECT_EQ(doc.m_pFieldSet->m_bands, std::vector<std::string>{"-100-"});
  // Written again as a current file.
  const std::string again = Encode(doc);
  EXPECT_EQ(again.size(), 20u + 512 + 4 + 5 + 8);
}

// A version-1.0 record holding what no writer leaves (a type other than C
// and N) is refused as the current form's is, not read as an unnamed field.
TEST_F(SummaryFileTest, Version10RecordsNoWriterLeavesAreRefused) {
  core::ByteWriter out;
  out.WriteInt32(78), out.WriteFloat(1.0f);
  WriteLengthString(out, "");
  out.WriteInt32(9), out.WriteInt32(1);
  std::string image = Text("考号")->ToImage().substr(0, 256);
  ASSERT_EQ(image[24], 'C');
  image[24] = 'X';
  const std::size_t record = out.Bytes().size();
  out.WriteBytes(image);
  WriteLengthString(out, "");
  out.WriteInt32(0), out.WriteInt32(0);
  SummaryContent content;
  core::ReadPlace stopped;
  EXPECT_EQ(ParseSummaryFile(out.Bytes(), content, nullptr, &stopped), SummaryStatus::Corrupt);
  EXPECT_EQ(stopped.Describe(), "第1个字段：字段定义（字节位置 " + std::to_string(record) + "）");
  EXPECT_EQ(doc.ReadSummaryFile(out.Bytes()), 0);
  EXPECT_EQ(host.messages, std::vector<std::string>{summarytext::kCorrupt});
  EXPECT_EQ(doc.m_pFieldSet->GetCount(), 0);
}

TEST_F(SummaryFileTest, ProgressMovesInWholePercentsUpTo100) {
  ASSERT_EQ(doc.ReadSummaryFile(FileWithRows(300, 300)), 1);
  ASSERT_EQ(host.percents.size(), 100u);
  for (std::size_t i = 0; i < host.percents.size(); ++i) EXPECT_EQ(host.percents[i], static_cast<int>(i) + 1);
  EXPECT_EQ(host.progress[host.progress.size() - 2], "text:打开完毕!");
}

TEST_F(SummaryFileTest, StoredTotalThatDoesNotMatchTheRows) {
  ASSERT_EQ(doc.ReadSummaryFile(FileWithRows(0, 5)), 1);
  EXPECT_TRUE(host.percents.empty());
  // Every row is read; rows without a cell are nobody's, so no student.
  EXPECT_EQ(doc.m_categories[0]->m_schools[0]->m_classes[0]->GetRowCount(), 5);
  EXPECT_EQ(doc.m_categories[0]->m_nStudents, 0);
  // A total that is neither the filled rows nor every row: students were
  // lost or made up.
  host.percents.clear();
  EXPECT_EQ(doc.ReadSummaryFile(FileWithRows(1, 3)), 0);
  EXPECT_EQ(host.details, std::vector<std::string>{"读取停在 学生总数（字节位置 24）"});
  EXPECT_EQ(host.percents, std::vector<int>{100});
}

TEST_F(SummaryFileTest, WriterRefusesClassesWhoseTeachersDoNotMatch) {
  FillSample(doc);
  doc.m_bModified = 1;
  const std::string path = Path("b.cjl");
  ASSERT_TRUE(core::SaveFileAtomically(path, "old"));
  doc.m_categories[1]->m_schools[0]->m_classes[0]->m_teachers.pop_back();
  EXPECT_EQ(doc.WriteSummaryFile(path), 0);
  EXPECT_EQ(host.messages, std::vector<std::string>{"字段数与教师数不一致"});
  std::string bytes;
  ASSERT_TRUE(core::ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "old");
  EXPECT_EQ(doc.m_bModified, 1);
}

// A save that fails says why, and of a file that was there that it is left
// as it was.
TEST_F(SummaryFileTest, WriterReportsAFileThatCannotBeWritten) {
  FillSample(doc);
  const std::string readOnly = Path("只读.cjl");
  ASSERT_TRUE(core::SaveFileAtomically(readOnly, "old"));
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{Path("missing/c.cjl"), "文件或文件夹不存在"}, {readOnly, "文件是只读的，原文件没有改动"}};
  for (const auto& c : cases) {
    host.messages.clear();
    doc.m_bModified = 1;
    EXPECT_EQ(doc.WriteSummaryFile(c.path), 0);
    EXPECT_EQ(host.messages, std::vector<std::string>{"无法保存文件 " + c.path + "\n" + c.reason});
    EXPECT_EQ(doc.m_bModified, 1);
    EXPECT_TRUE(host.recent.empty());
  }
  std::string bytes;
  ASSERT_TRUE(core::ReadWholeFile(readOnly, bytes));
  EXPECT_EQ(bytes, "old");
}

}  // namespace
