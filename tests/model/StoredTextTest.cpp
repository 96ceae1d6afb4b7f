// How the model reads what a grade file holds from elsewhere: a score kept in
// full-width digits, a formula kept with full-width brackets, and a formula
// the engine cannot read at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/BandText.h"
#include "model/ClassRecalc.h"
#include "model/DocTestSupport.h"
#include "platform/core/FileIo.h"
#include "support/GradeTestSupport.h"

namespace {

enum Column { kName, kChinese, kMath, kTotal };

// 姓名 语文 数学 总分 (=语文+数学); class 1: 甲 (语文 as `score`), 乙, 丙;
// class 2: 丁. Every 总分 is stale, as a file from elsewhere may keep it.
std::string ScoreFile(const TempDir& dir, const std::string& score) {
  CMyDoc src;
  CGradeCj& grade = *src.GetGrade(0);
  AddNameAndScores(grade);
  AddFormulaField(grade, "总分", "=语文+数学");
  grade.SetDefaultBands();
  AddTestClass(grade, 0, 3);
  AddTestClass(grade, 1, 1);
  FillRows(*grade.GetClass(0), {{"甲", score, "60", "60"}, {"乙", "55", "70", "125"}, {"丙", "80", "50", "130"}});
  FillRows(*grade.GetClass(1), {{"丁", "90", "40", "130"}});
  const std::string path = dir.File("score.cj");
  EXPECT_EQ(src.WriteGradeFile(path), 1);
  return path;
}

// What every statistic says of 甲 and of the class's 语文.
struct Answers {
  int classRank, gradeRank, mathTotalRank;
  std::string total, max, min, average, classMax, classMin, gradeSum, gradeMax, bandCount;
  bool operator==(const Answers& o) const {
    return classRank == o.classRank && gradeRank == o.gradeRank && mathTotalRank == o.mathTotalRank &&
           total == o.total && max == o.max && min == o.min && average == o.average && classMax == o.classMax &&
           classMin == o.classMin && gradeSum == o.gradeSum && gradeMax == o.gradeMax && bandCount == o.bandCount;
  }
};

std::ostream& operator<<(std::ostream& out, const Answers& a) {
  return out << a.classRank << "/" << a.gradeRank << "/" << a.mathTotalRank << " " << a.total << " " << a.max << " "
             << a.min << " " << a.average << " " << a.classMax << " " << a.classMin << " " << a.gradeSum << " "
             << a.gradeMax << " " << a.bandCount;
}

Answers Ask(CMyDoc& doc) {
  CGradeCj& grade = *doc.GetGrade(0);
  CCjTable& cls = *grade.GetClass(0);
  // A score typed in the row: 总分 is worked out from what is stored.
  cls.SetText(0, kMath, "60");
  formula::CClassRecalc(cls).RecalcAfterEdit(0, kMath);
  cls.ComputeClassRanks();
  grade.ComputeGradeRanks();
  cls.ComputeFieldStats();
  const auto at = static_cast<std::size_t>(kChinese);
  return {cls.GetClassRank(0, kChinese),
          cls.GetGradeRank(0, kChinese),
          cls.GetClassRank(0, kTotal),
          cls.GetText(0, kTotal),
          cls.m_max[at],
          cls.m_min[at],
          cls.m_avg[at],
          cls.EvalFormula("max(语文)"),
          cls.EvalFormula("min(语文)"),
          grade.EvalGradeAggregate(kChinese, "全年级", "sum(语文)"),
          grade.EvalGradeAggregate(kChinese, "全年级", "max(语文)"),
          std::to_string(cls.CountInRange(kChinese, 90, 99))};
}

class StoredTextTest : public ::testing::Test {
 protected:
  StoredTextTest() { doc.SetHost(&host); }
  ScriptedInterface ui;
  ScriptedHost host;
  TempDir dir;
  CMyDoc doc;
};

// The same grade gives the same answers whether 甲's score is stored in
// ASCII or in full-width forms, opened as it is or imported (which rewrites
// it in ASCII).
TEST_F(StoredTextTest, AFullWidthScoreCountsAsItsNumberEverywhere) {
  const Answers expected{1, 1, 1, "155.5", "95.5", "55", "76.83", "95.5", "55", "320.5", "95.5", "1"};
  for (const std::string score : {"95.5", "９５．５", "９５.5"}) {
    const std::string path = ScoreFile(dir, score);
    CMyDoc opened;
    ASSERT_EQ(opened.OpenFile(path), 1) << score;
    EXPECT_EQ(opened.GetGrade(0)->GetClass(0)->GetText(0, kChinese), score) << "stored bytes stay";
    EXPECT_EQ(Ask(opened), expected) << score << " opened";

    CMyDoc imported;
    host.openPaths.push_back(path);
    imported.SetHost(&host);
    ASSERT_EQ(imported.OnImportClasses(), 1) << score;
    EXPECT_EQ(Ask(imported), expected) << score << " imported";
  }
}

// An import keeps a score as a typed one is kept: "1e2" is the score 100
// in every table, and a number a double cannot give back is no score.
TEST_F(StoredTextTest, AnImportedScoreIsTheNumberEveryDoorKeeps) {
  const std::string hundred = ScoreFile(dir, "100");
  CMyDoc plain;
  host.openPaths.push_back(hundred);
  plain.SetHost(&host);
  ASSERT_EQ(plain.OnImportClasses(), 1);
  const Answers expected = Ask(plain);

  CMyDoc imported;
  host.openPaths.push_back(ScoreFile(dir, "1e2"));
  imported.SetHost(&host);
  ASSERT_EQ(imported.OnImportClasses(), 1);
  EXPECT_EQ(imported.GetGrade(0)->GetClass(0)->GetText(0, kChinese), "100");
  EXPECT_EQ(Ask(imported), expected);
  EXPECT_TRUE(ui.messages.empty());

  CMyDoc refused;
  host.openPaths.push_back(ScoreFile(dir, "99999999999999999999"));
  refused.SetHost(&host);
  ASSERT_EQ(refused.OnImportClasses(), 1);
  EXPECT_EQ(refused.GetGrade(0)->GetClass(0)->GetText(0, kChinese), "");
  EXPECT_EQ(ui.messages,
            std::vector<std::string>{"有1项不是数字，已留空。第一项：一年级(1)班第1行 语文“99999999999999999999”"});
}

// 姓名 语文 数学 总分 with the band texts given; one class of one student.
std::string BandFile(const TempDir& dir, const std::vector<std::string>& bands) {
  CMyDoc src;
  CGradeCj& grade = *src.GetGrade(0);
  AddNameAndScores(grade);
  AddFormulaField(grade, "总分", "=语文+数学");
  for (std::size_t i = 0; i < bands.size(); ++i) grade.GetField(static_cast<int>(i) + 1)->SetBands(bands[i]);
  AddTestClass(grade, 0, 1);
  FillRows(*grade.GetClass(0), {{"甲", "95", "60", "155.0"}});
  const std::string path = dir.File("bands.cj");
  EXPECT_EQ(src.WriteGradeFile(path), 1);
  return path;
}

// A stored band text that cannot be read is said once, where it is; its
// bands are left out and its bytes kept. The forms the program writes and
// reads say nothing.
TEST_F(StoredTextTest, OpeningSaysOnceWhichBandTextsCannotBeRead) {
  ASSERT_EQ(doc.OpenFile(BandFile(dir, {"90,80,70,60", "--abc--", "-600-590-570-570-560-"})), 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>{
                             "下列科目的分段信息无法读取，分数段分析表不列它们的分段，请在“统计用分数段设定”中重填："
                             "\n一年级 语文“90,80,70,60”：分段信息只能写正整数，用“-”隔开(如90-80-70-60)"
                             "\n一年级 数学“--abc--”：分段信息只能写正整数，用“-”隔开(如90-80-70-60)"});
  const CGradeCj& grade = *doc.GetGrade(0);
  EXPECT_EQ(grade.GetField(1)->m_szBands, "90,80,70,60");
  EXPECT_EQ(ParseBandText(grade.GetField(1)->m_szBands), std::vector<int>());
  EXPECT_EQ(ParseBandText(grade.GetField(2)->m_szBands), std::vector<int>());
  EXPECT_EQ(doc.m_bModified, 0);

  ui.messages.clear();
  CMyDoc other;
  ASSERT_EQ(other.OpenFile(BandFile(dir, {"--90--80--70--60--50--", "２００－０", "-600-590-570-570-560-"})), 1);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ParseBandText(other.GetGrade(0)->GetField(2)->m_szBands), std::vector<int>{200});
}

// A field an older version stored without a name (its wizard took names as
// typed) opens with the file, which says so once; a damaged record that lost
// its name is told the same way, never in silence.
TEST_F(StoredTextTest, OpeningSaysOnceWhichFieldsHaveNoName) {
  CMyDoc src;
  FillTestGrade(src, 0, {0, 1});
  FillTestGrade(src, 2, {0});
  src.GetGrade(0)->GetField(1)->SetName("");
  src.GetGrade(2)->GetField(2)->SetName("");
  const std::string path = dir.File("unnamed.cj");
  ASSERT_EQ(src.WriteGradeFile(path), 1);
  ASSERT_EQ(doc.OpenFile(path), 1);
  EXPECT_EQ(ui.messages,
            std::vector<std::string>{std::string(kUnnamedFields) + "\n一年级 第2个字段\n三年级 第3个字段"});
  EXPECT_EQ(doc.GetGrade(0)->GetField(1)->m_szName, "");
  EXPECT_EQ(doc.GetGrade(0)->m_nClassCount, 2);
  EXPECT_EQ(doc.m_bModified, 0);
}

// 姓名 语文 数学 英语 平均, 平均 stored with full-width brackets.
std::string BracketFile(const TempDir& dir) {
  CMyDoc src;
  CGradeCj& grade = *src.GetGrade(0);
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  for (const char* subject : {"语文", "数学", "英语"}) grade.AddFieldCopy(CFieldRecord(subject, 5, 1, 150));
  CFieldRecord average("平均", 6, 2, 150);
  average.SetFormula("=（语文+数学+英语）／3");
  grade.AddFieldCopy(average);
  AddTestClass(grade, 0, 2);
  FillRows(*grade.GetClass(0), {{"乙", "55", "95", "", ""}, {"丙", "90", "60", "88", ""}});
  const std::string path = dir.File("brackets.cj");
  EXPECT_EQ(src.WriteGradeFile(path), 1);
  return path;
}

TEST_F(StoredTextTest, AFormulaStoredWithFullWidthBracketsReadsAsItsAsciiForm) {
  ASSERT_EQ(doc.OpenFile(BracketFile(dir)), 1);
  CGradeCj& grade = *doc.GetGrade(0);
  EXPECT_EQ(grade.GetField(4)->m_szFormula, "=(语文+数学+英语)/3");
  EXPECT_TRUE(ui.messages.empty());

  CCjTable& cls = *grade.GetClass(0);
  formula::CClassRecalc(cls).RecalcAll();
  EXPECT_EQ(cls.GetText(0, 4), "50.00");
  EXPECT_EQ(cls.GetText(1, 4), "79.33");

  // Deleting 语文 names the formula that reads it; renaming 英语 follows.
  EXPECT_EQ(grade.FieldsNaming(1), std::vector<std::string>{"平均"});
  CFieldRecord renamed = *grade.GetField(3);
  renamed.SetName("外语");
  EXPECT_EQ(grade.ModifyField(3, renamed), "1000000");
  EXPECT_EQ(grade.GetField(4)->m_szFormula, "=(语文+数学+外语)/3");
}

// The grade of AddFullWidthNamedGrade, as the previous version wrote it.
std::string NamedFile(const TempDir& dir, const std::string& total) {
  CMyDoc src;
  AddFullWidthNamedGrade(*src.GetGrade(0), total);
  const std::string path = dir.File("named.cj");
  EXPECT_EQ(src.WriteGradeFile(path), 1);
  return path;
}

const char* const kNamedTotal = "=语文+数学（文）+物理２+英语Ａ";

// The names win over the full-width reading: the file opens without a word,
// computes, shows its class analysis and resaves byte for byte.
TEST_F(StoredTextTest, FieldsNamedWithFullWidthFormsKeepTheirFormulas) {
  const std::string path = NamedFile(dir, kNamedTotal);
  ASSERT_EQ(doc.OpenFile(path), 1);
  EXPECT_TRUE(ui.messages.empty());
  CGradeCj& grade = *doc.GetGrade(0);
  EXPECT_EQ(grade.GetField(5)->m_szFormula, kNamedTotal);
  EXPECT_EQ(grade.m_pClassTemplate->GetText(2, 1), "sum(数学（文）)");
  EXPECT_EQ(grade.m_pClassTemplate->GetText(3, 7), "count(物理２>=60)");

  const std::string again = dir.File("again.cj");
  ASSERT_EQ(doc.WriteGradeFile(again), 1);
  std::string before, after;
  ASSERT_TRUE(core::ReadWholeFile(path, before));
  ASSERT_TRUE(core::ReadWholeFile(again, after));
  EXPECT_EQ(after, before);

  CCjTable& cls = *grade.GetClass(0);
  cls.SetText(0, 1, "91");
  formula::CClassRecalc(cls).RecalcAfterEdit(0, 1);
  EXPECT_EQ(cls.GetText(0, 5), "301.0");
  EXPECT_EQ(cls.GetText(0, 6), "2");

  ASSERT_EQ(cls.EvalClassTemplate(), 1);
  const CDataTable& result = *cls.m_pResult;
  EXPECT_EQ(result.GetText(2, 0), "数学（文）");
  EXPECT_EQ(result.GetText(2, 3), "95");  // 最高分
  EXPECT_EQ(result.GetText(2, 7), "2");   // 及格数: 90 of 150 and more
  EXPECT_EQ(result.GetText(3, 1), "180.0");
  EXPECT_EQ(result.GetText(3, 7), "2");
}

// Full-width forms outside the names are read as ASCII and stored so.
TEST_F(StoredTextTest, FullWidthFormsOutsideNamesAreStoredInAscii) {
  ASSERT_EQ(doc.OpenFile(NamedFile(dir, "=（语文+数学（文）+物理２+英语Ａ）＋１０")), 1);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(doc.GetGrade(0)->GetField(5)->m_szFormula, "=(语文+数学（文）+物理２+英语Ａ)+10");
  CCjTable& cls = *doc.GetGrade(0)->GetClass(0);
  formula::CClassRecalc(cls).RecalcAll();
  EXPECT_EQ(cls.GetText(1, 5), "320.0");
}

// Analysis settings kept with full-width brackets, signs and digits (a file
// from elsewhere, or one saved before the editors stored them as ASCII)
// count as they say; a title keeps its own punctuation.
TEST_F(StoredTextTest, AnalysisSettingsStoredInFullWidthCountAsTheySay) {
  CMyDoc src;
  CGradeCj& grade = *src.GetGrade(0);
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 100));
  AddTestClass(grade, 0, 4);
  const std::vector<std::string> scores = {"90", "60", "100", "75"};
  for (int r = 0; r < 4; ++r) grade.GetClass(0)->SetText(r, 1, scores[static_cast<std::size_t>(r)]);
  grade.BuildMissingTemplates();
  grade.m_pClassTemplate->SetText(1, 1, "count（语文＞＝８０）");
  grade.m_pClassTemplate->SetText(1, 2, "per(语文>=８０)");
  grade.m_pClassTemplate->SetText(0, 3, "及格率（≥60）");
  grade.m_pClassTemplate->SetText(1, 4, "count(语文>=abc)");
  grade.m_pSubjectTemplate->SetText(5, 0, "优生数（≥80%）");
  grade.m_pSubjectTemplate->SetText(5, 1, "count（分数＞＝满分*８０％）");
  grade.m_pTeacherTemplate->SetText(3, 1, "count(分数>=满分*８０％)");
  grade.m_pTeacherTemplate->SetText(4, 1, "per（分数≥满分＊８０％）");
  const std::string path = dir.File("settings.cj");
  ASSERT_EQ(src.WriteGradeFile(path), 1);

  ASSERT_EQ(doc.OpenFile(path), 1);
  const CGradeCj& opened = *doc.GetGrade(0);
  const CDataTable& tpl = *opened.m_pClassTemplate;
  EXPECT_EQ(tpl.GetText(1, 1), "count(语文>=80)");
  EXPECT_EQ(tpl.GetText(0, 3), "及格率（≥60）");
  const CCjTable& cls = *opened.GetClass(0);
  EXPECT_EQ(cls.EvalFormula(tpl.GetText(1, 1)), "2");
  EXPECT_EQ(cls.EvalFormula(tpl.GetText(1, 2)), "50.0 %");
  // One that no editor would take gives no figure, not a count of everyone.
  EXPECT_EQ(cls.EvalFormula(tpl.GetText(1, 4)), "");

  // The subject and teacher settings likewise; their titles stay.
  EXPECT_EQ(opened.m_pSubjectTemplate->GetText(5, 0), "优生数（≥80%）");
  EXPECT_EQ(opened.m_pSubjectTemplate->GetText(5, 1), "count(分数>=满分*80%)");
  EXPECT_EQ(opened.m_pTeacherTemplate->GetText(3, 1), "count(分数>=满分*80%)");
  EXPECT_EQ(opened.m_pTeacherTemplate->GetText(4, 1), "per(分数>=满分*80%)");
}

// 姓名 语文 数学 总分 平均 等级 评价: 总分, 等级 and 评价 cannot be read and
// name no subject; 平均 reads 总分. Every result of the two students is
// stale.
const std::string kNines = "=" + std::string(300, '9');
const char* const kParens = "=((((((((((";
const char* const kSigns = "=-=-=-=-=-";

std::string UnreadableFile(const TempDir& dir) {
  CMyDoc src;
  CGradeCj& grade = *src.GetGrade(0);
  AddNameAndScores(grade);
  AddFormulaField(grade, "总分", kNines);
  AddFormulaField(grade, "平均", "=总分/2");
  AddFormulaField(grade, "等级", kParens);
  AddFormulaField(grade, "评价", kSigns);
  AddTestClass(grade, 0, 2);
  FillRows(*grade.GetClass(0),
           {{"甲", "95", "90", "334.5", "167.3", "1", "2"}, {"乙", "80", "70", "150.0", "75.0", "3", "4"}});
  const std::string path = dir.File("unreadable.cj");
  EXPECT_EQ(src.WriteGradeFile(path), 1);
  return path;
}

TEST_F(StoredTextTest, OpeningSaysOnceWhichFormulasCannotBeRead) {
  ASSERT_EQ(doc.OpenFile(UnreadableFile(dir)), 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  const std::string& message = ui.messages[0];
  EXPECT_EQ(message.find("下列字段的计算公式无法计算"), 0u) << message;
  const CGradeCj& grade = *doc.GetGrade(0);
  for (int c : {3, 5, 6}) {
    const std::string reason = formula::CheckFormula(grade.GetField(c)->m_szFormula);
    ASSERT_FALSE(reason.empty()) << c;
    EXPECT_NE(message.find("\n一年级 " + grade.GetField(c)->m_szName + "：" + reason), std::string::npos) << message;
  }
  EXPECT_EQ(message.find("平均"), std::string::npos) << message;
  EXPECT_EQ(doc.m_bModified, 0);

  // Opening a file whose formulas all read says nothing.
  ui.messages.clear();
  CMyDoc other;
  ASSERT_EQ(other.OpenFile(BracketFile(dir)), 1);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(StoredTextTest, AnEditedRowKeepsNoResultOfAFormulaThatCannotBeRead) {
  ASSERT_EQ(doc.OpenFile(UnreadableFile(dir)), 1);
  CCjTable& cls = *doc.GetGrade(0)->GetClass(0);
  cls.SetText(0, 1, "55");
  formula::CClassRecalc recalc(cls);
  recalc.RecalcAfterEdit(0, 1);
  for (int c = 3; c <= 6; ++c) EXPECT_EQ(cls.GetText(0, c), "") << c;
  EXPECT_EQ(recalc.Changes().size(), 4u);
  // The row nobody edited keeps what the file holds.
  EXPECT_EQ(cls.GetText(1, 3), "150.0");
  EXPECT_EQ(cls.GetText(1, 5), "3");

  // A text typed into such a column is the user's own and stays; what
  // reads it follows it.
  cls.SetText(1, 3, "150");
  formula::CClassRecalc(cls).RecalcAfterEdit(1, 3);
  EXPECT_EQ(cls.GetText(1, 3), "150");
  EXPECT_EQ(cls.GetText(1, 4), "75.0");
  EXPECT_EQ(cls.GetText(1, 5), "");
  EXPECT_EQ(cls.GetText(1, 6), "");
}

}  // namespace
