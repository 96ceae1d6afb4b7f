#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "SummaryTestSupport.h"
#include "summary/model/GradeImport.h"

namespace {

const Rows kClassRows = {{"张三", "120", "110", "230"}, {"李四", "90", "", "90"}};

class ImportTest : public TovikTest {
 protected:
  void SetUp() override {
    TovikTest::SetUp();
    doc.m_nGrade = 11;
    doc.m_strPath = "新文件";
    for (const char* name : {"省重点中学", "市重点中学"}) {
      auto category = std::make_unique<CSchoolGroup>(name);
      category->m_pFieldSet = doc.m_pFieldSet.get();
      category->AddSchool("汀州第一中学");
      doc.m_categories.push_back(std::move(category));
    }
  }

  CSchool& School(int c, int s) {
    return *doc.m_categories[static_cast<std::size_t>(c)]->m_schools[static_cast<std::size_t>(s)];
  }
};

TEST_F(ImportTest, FirstImportGivesTheFieldsAndDefaultBands) {
  host.schools.push_back({1, "汀州第一中学"});
  EXPECT_EQ(doc.ImportGradeFile(StandardGradeFile(kClassRows, 3), "a.cj"), 1);
  EXPECT_EQ(host.choicePaths, std::vector<std::string>{"a.cj"});
  ASSERT_EQ(doc.m_pFieldSet->GetCount(), 4);
  EXPECT_EQ(doc.m_pFieldSet->m_bands,
            (std::vector<std::string>{"", "--140--130--120--110--100--90--80--70--60--50--",
                                      "--140--130--120--110--100--90--80--70--60--50--", ""}));
  EXPECT_EQ(doc.m_nCurCategory, 1);
  EXPECT_EQ(doc.m_bModified, 1);
  EXPECT_EQ(host.bandMenuBuilds, 1);
  EXPECT_EQ(host.updates, 1);

  CSchool& school = School(1, 0);
  ASSERT_EQ(school.m_classes.size(), 1u);
  const CCjTable& table = *school.m_classes[0];
  EXPECT_EQ(table.m_nClassNo, -1);  // the slot (3) is not kept
  EXPECT_EQ(table.m_strLabel, "(4)班");
  EXPECT_EQ(table.m_strHeadTeacher, "班主任");
  EXPECT_EQ(table.m_teachers, (std::vector<std::string>{"老师0", "老师1", "老师2", "老师3"}));
  EXPECT_EQ(table.GetColumnCount(), 4);
  EXPECT_EQ(table.GetText(1, 1), "90");
  EXPECT_EQ(table.GetClassRank(1, 1), 2);
  EXPECT_EQ(table.GetGradeRank(1, 1), 7);
  EXPECT_EQ(table.GetRow(0)->m_strComment, "评语");
  EXPECT_EQ(table.GetRow(0)->m_pSchool, &school);
  EXPECT_EQ(table.GetRow(0)->m_pTable, &table);
  EXPECT_EQ(table.GetField(1), doc.m_pFieldSet->GetField(1));
  EXPECT_EQ(school.m_nStudents, 2);
  EXPECT_EQ(school.m_sortedRows.size(), 2u);
  EXPECT_EQ(doc.m_categories[1]->m_nStudents, 2);
  EXPECT_EQ(doc.m_categories[1]->m_sum[3], "320.0");
  // The other category's lists are sized to the new fields too.
  EXPECT_EQ(School(0, 0).m_max.size(), 4u);
  EXPECT_EQ(doc.m_categories[0]->m_avg.size(), 4u);
  EXPECT_TRUE(doc.HasClassTables());
}

// A word or a path in a score would rank as 0 among all schools' students.
TEST_F(ImportTest, NumericCellsTakeNumbersOnly) {
  host.schools.push_back({0, "汀州第一中学"});
  const Rows rows = {{"张三", "缺考", "１１０", "230"}, {"李四", "90", "file:///a.cj", "90"}};
  ASSERT_EQ(doc.ImportGradeFile(StandardGradeFile(rows), "a.cj"), 1);
  const CCjTable& table = *School(0, 0).m_classes[0];
  EXPECT_EQ(table.GetText(0, 1), "");
  EXPECT_EQ(table.GetText(0, 2), "110");
  EXPECT_EQ(table.GetText(1, 2), "");
  EXPECT_EQ(table.GetText(1, 0), "李四");
  EXPECT_EQ(host.messages,
            std::vector<std::string>{"有2项不是数字，已留空。第一项：汀州第一中学(1)班第1行 语文“缺考”"});
}

// A class the school already holds (by its label) is not added again: its
// students would count twice in every rank and average. The message names
// each one; the file's other classes come in, and another school takes them
// all.
TEST_F(ImportTest, ClassesTheSchoolHoldsAreNotImportedAgain) {
  std::map<int, GradeSectionSpec> two, three;
  two[11].fields = StandardFields();
  three[11].fields = StandardFields();
  for (int slot = 0; slot < 3; ++slot) {
    const GradeClassSpec cls{slot, "(" + std::to_string(slot + 1) + ")班", kClassRows};
    if (slot < 2) two[11].classes.push_back(cls);
    three[11].classes.push_back(cls);
  }
  const std::string threeClasses = BuildGradeFile(11, three);
  host.schools = {{0, "汀州第一中学"}, {0, "汀州第一中学"}, {0, "汀州第一中学"}, {1, "汀州第一中学"}};
  ASSERT_EQ(doc.ImportGradeFile(BuildGradeFile(11, two), "a.cj"), 1);
  ASSERT_EQ(doc.ImportGradeFile(threeClasses, "b.cj"), 1);
  EXPECT_EQ(host.messages, std::vector<std::string>{"汀州第一中学(1)班己存在\n汀州第一中学(2)班己存在"});
  const CSchool& school = School(0, 0);
  ASSERT_EQ(school.m_classes.size(), 3u);
  EXPECT_EQ(school.m_classes[2]->m_strLabel, "(3)班");
  EXPECT_EQ(school.m_nStudents, 6);
  EXPECT_EQ(school.m_sortedRows.size(), 6u);
  EXPECT_EQ(doc.m_categories[0]->m_nStudents, 6);

  // The same file again: nothing comes in and nothing changes.
  host.messages.clear();
  doc.m_bModified = 0;
  const int refreshes = host.updates;
  EXPECT_EQ(doc.ImportGradeFile(threeClasses, "b.cj"), 0);
  EXPECT_EQ(host.messages,
            std::vector<std::string>{"汀州第一中学(1)班己存在\n汀州第一中学(2)班己存在\n汀州第一中学(3)班己存在"});
  EXPECT_EQ(school.m_classes.size(), 3u);
  EXPECT_EQ(school.m_sortedRows.size(), 6u);
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_EQ(host.updates, refreshes);

  ASSERT_EQ(doc.ImportGradeFile(threeClasses, "b.cj"), 1);
  EXPECT_EQ(School(1, 0).m_classes.size(), 3u);
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(ImportTest, RefusedFilesChangeNothing) {
  std::map<int, GradeSectionSpec> otherCurrent;
  otherCurrent[11].fields = StandardFields();
  otherCurrent[11].classes.push_back({0, "(1)班", kClassRows});
  const std::string good = StandardGradeFile(kClassRows);
  std::string notGrade = good;
  notGrade[0] = 78;
  struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> messages;
  } cases[] = {
      {"other current grade", BuildGradeFile(10, otherCurrent), {"年级不对"}},
      {"summary file", notGrade, {"不是成绩文件!"}},
      {"newer version", BuildGradeFile(11, otherCurrent, "", 1.2f), {"你的软件版本过低，请下载最新软件打开"}},
      {"truncated", good.substr(0, good.size() - 1), {"文件已损坏，无法读取!"}},
      {"empty", "", {"不是成绩文件!"}},
  };
  for (const auto& c : cases) {
    host.messages.clear();
    host.schools = {{0, "青石桥实验中学"}};
    EXPECT_EQ(doc.ImportGradeFile(c.bytes, "x.cj"), 0) << c.what;
    EXPECT_EQ(host.messages, c.messages) << c.what;
    EXPECT_TRUE(host.choicePaths.empty()) << c.what;
  }
  // Only the damaged file says where its reading stopped.
  EXPECT_EQ(host.details, std::vector<std::string>{"读取停在 高三年级，(50)班：班级标记（字节位置 " +
                                                   std::to_string(good.size() - 4) + "）"});
  EXPECT_EQ(doc.m_pFieldSet->GetCount(), 0);
  EXPECT_EQ(doc.m_categories[0]->m_schools.size(), 1u);
  EXPECT_EQ(doc.m_bModified, 0);
}

TEST_F(ImportTest, EveryProperPrefixOfAGradeFileIsRefused) {
  const std::string good = StandardGradeFile(kClassRows);
  for (std::size_t n = 0; n < good.size(); ++n) {
    ImportedGradeFile file;
    ASSERT_NE(ParseGradeFileForImport(std::string_view(good).substr(0, n), 11, file), ImportStatus::Ok) << n;
  }
}

TEST_F(ImportTest, FieldsThatDifferAreRefused) {
  host.schools = {{0, "汀州第一中学"}, {0, "汀州第一中学"}};
  ASSERT_EQ(doc.ImportGradeFile(StandardGradeFile(kClassRows), "a.cj"), 1);
  std::map<int, GradeSectionSpec> sections;
  sections[11].fields = StandardFields();
  sections[11].fields[2]->SetName("英语");
  sections[11].classes.push_back({0, "(1)班", kClassRows});
  doc.m_bModified = 0;
  EXPECT_EQ(doc.ImportGradeFile(BuildGradeFile(11, sections), "b.cj"), 0);
  EXPECT_EQ(host.messages, std::vector<std::string>{"班级表的字段与汇总文件的字段不一致,不能导入"});
  EXPECT_EQ(host.choicePaths.size(), 1u);  // no school was asked for
  EXPECT_EQ(School(0, 0).m_classes.size(), 1u);
  EXPECT_EQ(doc.m_bModified, 0);
}

// A grade-11 file with one class whose third field is named `name`, as an
// older Velmar could leave it.
std::string OddNameFile(const std::string& name) {
  std::map<int, GradeSectionSpec> sections;
  sections[11].fields = StandardFields();
  sections[11].fields[2]->SetName(name);
  sections[11].classes.push_back({0, "(1)班", kClassRows});
  return BuildGradeFile(11, sections);
}

// Notes what the summary held whenever something is said.
class WatchingHost : public ScriptedHost {
 public:
  explicit WatchingHost(const tovik::CMyDoc& doc) : m_doc(doc) {}
  int MessageBox(const std::string& text, int buttons) override {
    fieldsHeld.push_back(m_doc.m_pFieldSet->GetCount());
    classesHeld.push_back(m_doc.HasClassTables());
    return ScriptedHost::MessageBox(text, buttons);
  }
  std::vector<int> fieldsHeld;
  std::vector<bool> classesHeld;

 private:
  const tovik::CMyDoc& m_doc;
};

// A field without a name, two fields of one name (as a stale sector leaves
// them too) or a name the rule refuses now: the import says it in the words
// of opening before the summary takes anything of the file, so the school
// choice after it can still give the import up; once a school is chosen the
// file comes in as it is.
TEST_F(ImportTest, AnOddFieldNameIsSaidBeforeTheSummaryChanges) {
  for (const OddThirdName& odd : OddThirdNames()) {
    tovik::CMyDoc fresh;
    WatchingHost watching(fresh);
    fresh.SetHost(&watching);
    fresh.m_nGrade = 11;
    fresh.m_strPath = "新文件";
    auto category = std::make_unique<CSchoolGroup>("省重点中学");
    category->m_pFieldSet = fresh.m_pFieldSet.get();
    fresh.m_categories.push_back(std::move(category));
    const std::string file = OddNameFile(odd.name);
    EXPECT_EQ(fresh.ImportGradeFile(file, "a.cj"), 0) << odd.name;  // the school choice given up
    EXPECT_EQ(watching.messages, std::vector<std::string>{odd.said});
    EXPECT_EQ(watching.choicePaths.size(), 1u);
    EXPECT_EQ(fresh.m_pFieldSet->GetCount(), 0);
    EXPECT_EQ(fresh.m_bModified, 0);

    watching.schools = {{0, "汀州第一中学"}};
    ASSERT_EQ(fresh.ImportGradeFile(file, "a.cj"), 1) << odd.name;
    EXPECT_EQ(watching.messages, (std::vector<std::string>{odd.said, odd.said}));
    EXPECT_EQ(watching.fieldsHeld, (std::vector<int>{0, 0}));
    EXPECT_EQ(watching.classesHeld, (std::vector<bool>{false, false}));
    ASSERT_EQ(fresh.m_pFieldSet->GetCount(), 4);
    EXPECT_EQ(fresh.m_pFieldSet->GetField(2)->m_szName, odd.name);
    EXPECT_EQ(fresh.m_categories[0]->m_schools[0]->m_classes.size(), 1u);
  }
}

// Into a summary whose fields all have names, the file is still refused as
// one whose fields differ; the word says what differs.
TEST_F(ImportTest, AnOddFieldNameIsSaidWhenItsFileIsRefused) {
  host.schools = {{0, "汀州第一中学"}, {0, "汀州第一中学"}};
  ASSERT_EQ(doc.ImportGradeFile(StandardGradeFile(kClassRows), "a.cj"), 1);
  doc.m_bModified = 0;
  for (const OddThirdName& odd : OddThirdNames()) {
    host.messages.clear();
    EXPECT_EQ(doc.ImportGradeFile(OddNameFile(odd.name), "b.cj"), 0);
    EXPECT_EQ(host.messages, (std::vector<std::string>{odd.said, "班级表的字段与汇总文件的字段不一致,不能导入"}));
  }
  EXPECT_EQ(host.choicePaths.size(), 1u);
  EXPECT_EQ(School(0, 0).m_classes.size(), 1u);
  EXPECT_EQ(doc.m_bModified, 0);
}

// A school's file whose 高二年级 counts a class and holds none (an older
// version moved its classes away): the 高三年级 classes are imported, and
// the grade holding none is said with its place, as opening says it.
TEST_F(ImportTest, AnotherGradeCountingClassesAndHoldingNoneIsSaidAndImported) {
  std::map<int, GradeSectionSpec> sections;
  sections[10].fields = StandardFields();
  sections[10].counted = 1;
  sections[11].fields = StandardFields();
  sections[11].classes.push_back({0, "(1)班", kClassRows});
  host.schools.push_back({0, "汀州第一中学"});
  EXPECT_EQ(doc.ImportGradeFile(BuildGradeFile(11, sections), "a.cj"), 1);
  EXPECT_EQ(host.messages, std::vector<std::string>{gradefile::kClassesMissing});
  ASSERT_EQ(host.details.size(), 1u);
  EXPECT_TRUE(core::StartsWith(host.details[0], "见于 高二年级：班级数")) << host.details[0];
  ASSERT_EQ(School(0, 0).m_classes.size(), 1u);
  EXPECT_EQ(School(0, 0).m_nStudents, 2);
}

// A school's file in which the previous version kept a NUL pasted into a
// student's name: imported whole, said with the place, the name without it.
TEST_F(ImportTest, ATextHoldingANulIsSaidAndImported) {
  std::string bytes = StandardGradeFile({{"张三", "120", "110", "230"}, {"AB#CD", "90", "", "90"}});
  const std::size_t at = bytes.find("AB#CD");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 2] = '\0';
  host.schools.push_back({0, "汀州第一中学"});
  ASSERT_EQ(doc.ImportGradeFile(bytes, "a.cj"), 1);
  EXPECT_EQ(host.messages, std::vector<std::string>{kTextHeldNul});
  EXPECT_EQ(host.details, std::vector<std::string>{"见于 高三年级，(1)班，第2行，第1列（姓名）：单元格内容（字节位置 " +
                                                   std::to_string(at - 4) + "）"});
  ASSERT_EQ(School(0, 0).m_classes.size(), 1u);
  EXPECT_EQ(School(0, 0).m_classes[0]->GetText(1, 0), "ABCD");
  EXPECT_EQ(School(0, 0).m_nStudents, 2);
}

TEST_F(ImportTest, CancelledSchoolChoiceChangesNothing) {
  EXPECT_EQ(doc.ImportGradeFile(StandardGradeFile(kClassRows), "a.cj"), 0);
  EXPECT_EQ(host.choicePaths.size(), 1u);
  EXPECT_EQ(doc.m_pFieldSet->GetCount(), 0);  // no class came with them
  EXPECT_FALSE(doc.HasClassTables());
  EXPECT_EQ(doc.m_bModified, 0);
}

// A file saved with the summary's grade current but whose classes are all in
// another grade: refused with a message, and its fields do not become the
// summary's, so the right file is still taken afterwards.
TEST_F(ImportTest, FileWithoutClassesOfTheSummarysGradeIsRefused) {
  std::map<int, GradeSectionSpec> sections;
  sections[8].fields = StandardFields();
  sections[8].fields[1]->SetName("英语");
  sections[8].classes.push_back({0, "(1)班", kClassRows});
  sections[11].fields = StandardFields();  // fields, but no class
  EXPECT_EQ(doc.ImportGradeFile(BuildGradeFile(11, sections), "a.cj"), 0);
  EXPECT_EQ(host.messages, std::vector<std::string>{"文件中没有高三年级的班级,不能导入"});
  EXPECT_TRUE(host.choicePaths.empty());
  EXPECT_EQ(doc.m_pFieldSet->GetCount(), 0);
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_EQ(host.updates, 0);

  host.schools.push_back({0, "汀州第一中学"});
  ASSERT_EQ(doc.ImportGradeFile(StandardGradeFile(kClassRows), "b.cj"), 1);
  EXPECT_EQ(doc.m_pFieldSet->GetField(1)->m_szName, StandardFields()[1]->m_szName);
  EXPECT_EQ(School(0, 0).m_classes.size(), 1u);
}

TEST_F(ImportTest, ClassesOfOtherGradesAreDropped) {
  std::map<int, GradeSectionSpec> sections;
  sections[10].fields = StandardFields();
  sections[10].classes.push_back({0, "(1)班", kClassRows});
  sections[11].fields = StandardFields();
  sections[11].classes.push_back({1, "(2)班", {{"王五", "1", "2", "3"}}});
  host.schools = {{0, "汀州第一中学"}};
  ASSERT_EQ(doc.ImportGradeFile(BuildGradeFile(11, sections), "a.cj"), 1);
  ASSERT_EQ(School(0, 0).m_classes.size(), 1u);
  EXPECT_EQ(School(0, 0).m_classes[0]->m_strLabel, "(2)班");
}

TEST_F(ImportTest, PasswordAndVersion10) {
  std::map<int, GradeSectionSpec> sections;
  sections[11].fields = StandardFields();
  sections[11].classes.push_back({0, "(1)班", kClassRows});
  const std::string file = BuildGradeFile(11, sections, "pw", 1.0f);
  host.givePassword = false;
  EXPECT_EQ(doc.ImportGradeFile(file, "a.cj"), 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(doc.m_pFieldSet->GetCount(), 0);
  host.givePassword = true;
  host.schools = {{0, "汀州第一中学"}};
  ASSERT_EQ(doc.ImportGradeFile(file, "a.cj"), 1);
  EXPECT_EQ(host.asked, (std::vector<std::string>{"pw", "pw"}));
  EXPECT_EQ(doc.m_pFieldSet->GetField(3)->m_szName, "总分");
  EXPECT_EQ(doc.m_pFieldSet->GetField(3)->m_dFullScore, 300.0);
  EXPECT_EQ(doc.m_strPassword, "");  // not taken into the summary
}

struct NameCase {
  const char* typed;
  const char* message;  // "" = accepted
};

TEST_F(ImportTest, SchoolNamesAreCheckedInGbkBytes) {
  const NameCase cases[] = {
      {"青石中学", ""},
      {"  青石中学  ", ""},
      {"一中", "学校名不规范,请重输"},
      {"ABCDEFG", "学校名不规范,请重输"},
      {"ABCDEFGH", ""},
      {"   ", "请选择或输入学校名"},
      {"", "请选择或输入学校名"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(tovik::CMyDoc::CheckSchoolName(c.typed), c.message) << c.typed;
  std::string longest;
  for (int i = 0; i < 127; ++i) longest += "中";
  EXPECT_EQ(tovik::CMyDoc::CheckSchoolName(longest + "A"), "");
  EXPECT_EQ(tovik::CMyDoc::CheckSchoolName(longest + "中"), "学校名不规范,请重输");
  std::string trimmed;
  tovik::CMyDoc::CheckSchoolName(" 青石中学\t", &trimmed);
  EXPECT_EQ(trimmed, "青石中学");
}

TEST_F(ImportTest, SchoolChoicePicksTheLastOfEqualNamesOrAddsOne) {
  doc.m_categories[0]->AddSchool("汀州第一中学");
  CSchool* later = doc.m_categories[0]->m_schools[1];
  host.schools = {{0, " 汀州第一中学 "}, {0, "青石桥实验中学"}, {0, "一中"}, {5, "青石桥实验中学"}};
  EXPECT_EQ(doc.ChooseSchoolForFile("a.cj"), later);
  EXPECT_EQ(doc.m_bModified, 0);
  CSchool* added = doc.ChooseSchoolForFile("a.cj");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->m_strName, "青石桥实验中学");
  EXPECT_EQ(added->m_pFieldSet, doc.m_pFieldSet.get());
  EXPECT_EQ(doc.m_bModified, 1);
  EXPECT_EQ(doc.ChooseSchoolForFile("a.cj"), nullptr);
  EXPECT_EQ(host.messages, std::vector<std::string>{"学校名不规范,请重输"});
  EXPECT_EQ(doc.ChooseSchoolForFile("a.cj"), nullptr);  // no such category
  EXPECT_EQ(doc.ChooseSchoolForFile("a.cj"), nullptr);  // cancelled
}

TEST_F(ImportTest, ImportCommandOpensWhenNothingIsOpen) {
  doc.m_strPath.clear();
  host.openPaths = {""};
  EXPECT_EQ(doc.OnImportClasses(), 0);
  EXPECT_TRUE(host.openPaths.empty());  // the open dialog was asked, with the summary filter
  doc.m_strPath = "新文件";
  host.openPaths = {"/nonexistent/a.cj"};
  EXPECT_EQ(doc.OnImportClasses(), 0);
  // A file that cannot be read is named, with the reason.
  EXPECT_EQ(host.messages, std::vector<std::string>{"无法打开文件 /nonexistent/a.cj\n文件或文件夹不存在"});
}

}  // namespace
