// The class, subject and teacher analyses as the report dialogs show them,
// and the template and teacher editors' tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/CjTable.h"
#include "model/DataTable.h"
#include "model/GradeCj.h"
#include "reports/core/ClassAnalysis.h"
#include "reports/core/ReportLayout.h"
#include "reports/core/SelectionCondition.h"
#include "reports/core/SubjectAnalysis.h"
#include "reports/core/TeacherAnalysis.h"
#include "reports/core/TemplateCheck.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// 姓名, 语文 (full score 150), 数学 (100); each class gets the given rows.
std::unique_ptr<CGradeCj> MakeGrade(const std::vector<std::pair<int, Rows>>& classes) {
  // Columns follow field order (0 姓名, 1 语文, 2 数学), so each row is {name, 语文, 数学}. The slot passed
  // to AttachClass is the class's position in the grade, and the analyses label slot s as
  // "(s+1)班": slot 2 prints as (3)班.
  auto grade = std::make_unique<CGradeCj>("初一年级");
  grade->AddFieldCopy(CFieldRecord("姓名", 8));
  grade->AddFieldCopy(CFieldRecord("语文", 5, 1, 150));
  grade->AddFieldCopy(CFieldRecord("数学", 5, 1, 100));
  for (const auto& [slot, rows] : classes) {
    auto table = std::make_unique<CCjTable>();
    // Each class table gets one column per grade field, so the row cells written below line up
    // with the fields added above.
    table->SetColumnCount(grade->GetFieldCount());
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        table->SetText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
    grade->AttachClass(std::move(table), slot);
  }
  return grade;
}

// Gathers every row through Row(r) so a whole table can be compared with one EXPECT_EQ against a
// Rows literal.
Rows TableRows(const CReportTable& t) {
  Rows rows;
  for (int r = 0; r < t.GetRowCount(); ++r) rows.push_back(t.Row(r));
  return rows;
}

// Each cell holds "t<row>_<col>", so after the editor shifts cells a test can tell where each cell
// came from; cell (3,4) reads "t3_4".
std::unique_ptr<CDataTable> MakeTemplate(int rows, int cols) {
  auto t = std::make_unique<CDataTable>();
  t->SetColumnCount(cols);
  t->SetRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) t->SetText(r, c, "t" + std::to_string(r) + "_" + std::to_string(c));
  return t;
}

}  // namespace

// ---- report rectangle and stepping ------------------------------------------

TEST(ReportRect, ScreenSizes) {
  struct Case {
    int w, h;
    CReportRect rect;
  };
  // The 800x600 and 640x480 cases keep the full width from the origin and drop 30 pixels of
  // height. The 1024x768 and 801x630 cases get a rectangle inset from the origin.
  const Case cases[] = {
      {800, 600, {0, 0, 800, 570}},
      {640, 480, {0, 0, 640, 450}},
      {1024, 768, {102, 73, 921, 664}},
      {801, 630, {80, 60, 720, 540}},
  };
  // The streamed size labels a failing case with its screen size.
  for (const Case& c : cases) EXPECT_EQ(ComputeReportRect(c.w, c.h), c.rect) << c.w << "x" << c.h;
}

TEST(ReportRect, EvenWidthsWithoutColumnsShareNothing) {
  // 810 / 4 is 202.5, and the expected 202 shows the width is truncated. A column count of 0
  // yields 0 rather than a division.
  EXPECT_EQ(EvenColumnWidth(810, 4), 202);
  EXPECT_EQ(EvenColumnWidth(810, 0), 0);
}

TEST(ClassAnalysisSteps, ButtonsAndFocusFollowTheOccupiedSlots) {
  // Slots 0, 3 and 7 are occupied with gaps between them. PrevClass and NextClass skip the empty
  // slots and return -1 past either end.
  auto grade = MakeGrade({{0, {}}, {3, {}}, {7, {}}});
  struct Case {
    int slot;
    int prev, next;
    bool prevOn, nextOn;
    StepFocus focus;
  };
  // A button is on when its neighbour is not -1. Focus goes to Next while there is a next class,
  // and to Prev at the last one.
  const Case cases[] = {
      {0, -1, 3, false, true, StepFocus::Next},
      {3, 0, 7, true, true, StepFocus::Next},
      {7, 3, -1, true, false, StepFocus::Prev},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grade->PrevClass(c.slot), c.prev);
    EXPECT_EQ(grade->NextClass(c.slot), c.next);
    const CStepButtons b = ComputeStepButtons(grade->PrevClass(c.slot), grade->NextClass(c.slot));
    EXPECT_EQ(b.prevEnabled, c.prevOn) << c.slot;
    EXPECT_EQ(b.nextEnabled, c.nextOn) << c.slot;
    EXPECT_EQ(b.focus, c.focus) << c.slot;
  }
  // A lone class at slot 4 has -1 on both sides, so both buttons are off and focus falls to Close.
  auto single = MakeGrade({{4, {}}});
  const CStepButtons b = ComputeStepButtons(single->PrevClass(4), single->NextClass(4));
  EXPECT_FALSE(b.prevEnabled);
  EXPECT_FALSE(b.nextEnabled);
  EXPECT_EQ(b.focus, StepFocus::Close);
}

// ---- class analysis -----------------------------------------------------------

TEST(ClassAnalysis, WholeGradeCurrentOpensOnTheFirstClass) {
  auto grade = MakeGrade({{2, {}}, {5, {}}});
  // m_nCurClass of -1 stands for the whole grade, and the dialog then opens on the first occupied
  // slot, which is 2. A real current slot is used as is, and a grade with no classes gives -1.
  grade->m_nCurClass = -1;
  EXPECT_EQ(ClassAnalysisStartSlot(*grade), 2);
  grade->m_nCurClass = 5;
  EXPECT_EQ(ClassAnalysisStartSlot(*grade), 5);
  CGradeCj empty("初二年级");
  EXPECT_EQ(ClassAnalysisStartSlot(empty), -1);
}

TEST(ClassAnalysis, ResultTableWithSpansAndTitles) {
  auto grade = MakeGrade({{2, {{"甲", "120", "90"}, {"乙", "60", "50"}}}});
  // A column span of 1 on template cell (0,1) comes out as the span {0,1,0,1} at the same position
  // in the result.
  CDataCell* head = grade->m_pClassTemplate->GetCell(0, 1);
  head->m_nColSpan = 1;
  CCjTable* cls = grade->GetClass(2);
  // The class template is evaluated before the table is built, as the empty-result test also does,
  // so the built table has figures to show.
  ASSERT_EQ(cls->EvalClassTemplate(), 1);

  const CReportTable t = BuildClassAnalysisTable(*grade, 2);
  EXPECT_EQ(t.GetRowCount(), 3);  // header, 语文, 数学
  // 语文's total is 120 + 60 = 180, shown as "180.0". Only 甲's 120 reaches 80% of the 150 full
  // score, so column 5 holds 1.
  EXPECT_EQ(t.GetColumnCount(), 11);
  EXPECT_EQ(t.m_nFixedRows, 1);
  EXPECT_EQ(t.m_nFixedCols, 0);
  EXPECT_EQ(t.GetText(0, 0), "科目");
  EXPECT_EQ(t.GetText(1, 0), "语文");
  EXPECT_EQ(t.GetText(1, 1), "180.0");
  EXPECT_EQ(t.GetText(1, 5), "1");  // 语文>=120
  EXPECT_EQ(t.m_spans, (std::vector<CReportSpan>{{0, 1, 0, 1}}));
  // Slot 2 is named (3)班 in both the dialog title and the print title.
  EXPECT_EQ(t.m_strTitle, "成绩分析表  [ 初一年级(3)班 ]");
  EXPECT_EQ(t.m_strPrintTitle, "初一年级(3)班各科成绩分析表");
}

TEST(ClassAnalysis, EmptyResultHasNoFixedRowAndAFreeSlotNoCells) {
  auto grade = MakeGrade({{0, {}}});
  // A template with no rows gives an empty result, and the table then has no fixed header row
  // either.
  grade->m_pClassTemplate->SetRowCount(0);
  grade->GetClass(0)->EvalClassTemplate();
  const CReportTable t = BuildClassAnalysisTable(*grade, 0);
  EXPECT_EQ(t.GetRowCount(), 0);
  EXPECT_EQ(t.m_nFixedRows, 0);

  CGradeCj empty("初二年级");
  // Slot -1 on a grade with no classes still builds a table with zero rows, and its title names
  // only the grade.
  const CReportTable none = BuildClassAnalysisTable(empty, -1);
  EXPECT_EQ(none.GetRowCount(), 0);
  EXPECT_EQ(none.m_strTitle, "成绩分析表  [ 初二年级 ]");
}

// ---- class-analysis template editor -------------------------------------------

TEST(TemplateEditor, TwelveByElevenTemplateGivesThirteenByTwelveGrid) {
  // The editor adds a header row and a header column, both left blank, so 12x11 becomes 13x12.
  // Every template cell moves down and right by one: (3,4) shows at (4,5), and its span moves with
  // it.
  auto tmpl = MakeTemplate(12, 11);
  tmpl->GetCell(3, 4)->m_nRowSpan = 1;
  tmpl->GetCell(3, 4)->m_nColSpan = 2;
  const CReportTable editor = BuildTemplateEditorTable(*tmpl);
  EXPECT_EQ(editor.GetRowCount(), 13);
  EXPECT_EQ(editor.GetColumnCount(), 12);
  EXPECT_EQ(editor.m_nFixedRows, 1);
  EXPECT_EQ(editor.m_nFixedCols, 1);
  EXPECT_EQ(editor.GetText(0, 0), "");
  EXPECT_EQ(editor.GetText(0, 5), "");
  EXPECT_EQ(editor.GetText(4, 5), "t3_4");
  EXPECT_EQ(editor.m_spans, (std::vector<CReportSpan>{{4, 5, 1, 2}}));

  // Written back unchanged: the same texts and spans.
  CDataTable back;
  // Storing drops the header row and column again, so an unedited round trip restores the size,
  // texts and spans.
  StoreTemplateFromEditor(editor, back);
  ASSERT_EQ(back.GetRowCount(), 12);
  ASSERT_EQ(back.GetColumnCount(), 11);
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 11; ++c) {
      EXPECT_EQ(back.GetText(r, c), tmpl->GetText(r, c));
      EXPECT_EQ(back.GetCell(r, c)->m_nRowSpan, tmpl->GetCell(r, c)->m_nRowSpan);
      EXPECT_EQ(back.GetCell(r, c)->m_nColSpan, tmpl->GetCell(r, c)->m_nColSpan);
    }
}

TEST(TemplateEditor, StoringClearsOldSpansAndFollowsTheEditorsSize) {
  auto tmpl = MakeTemplate(2, 2);
  tmpl->GetCell(0, 0)->m_nColSpan = 1;
  CReportTable editor = BuildTemplateEditorTable(*tmpl);
  // Resizing to 4x2 and then storing gives 3x1, since one header row and one header column come
  // off. The editor now has no spans, so the old column span on (0,0) is reset to 0. Editor cell
  // (3,1) lands at template cell (2,0).
  editor.m_spans.clear();
  editor.Resize(4, 2);  // a row added, a column deleted
  editor.SetText(3, 1, "新");
  StoreTemplateFromEditor(editor, *tmpl);
  EXPECT_EQ(tmpl->GetRowCount(), 3);
  EXPECT_EQ(tmpl->GetColumnCount(), 1);
  EXPECT_EQ(tmpl->GetCell(0, 0)->m_nColSpan, 0);
  EXPECT_EQ(tmpl->GetText(0, 0), "t0_0");
  EXPECT_EQ(tmpl->GetText(2, 0), "新");
}

TEST(TemplateEditor, ColumnWidthModes) {
  // A text length of 0 still gives a width of 40. A compressed width with a count of 1 is 0.
  EXPECT_EQ(ExpandedColumnWidth(7), 82);
  EXPECT_EQ(ExpandedColumnWidth(0), 40);
  EXPECT_EQ(CompressedColumnWidth(810, 5), 200);
  EXPECT_EQ(CompressedColumnWidth(810, 1), 0);
  CDataTable t;
  t.SetText(0, 0, "最高分");
  t.SetText(1, 0, "max(语文)");
  t.SetText(1, 1, "");
  // One length comes back per column: 9 for the first column, and 0 for the second, whose only
  // text is empty.
  EXPECT_EQ(TemplateTextLengths(t), (std::vector<int>{9, 0}));
}

// ---- full-score placeholders and formula rewriting -----------------------------

TEST(SubjectFormulas, FullScorePercentExpansion) {
  struct Case {
    const char* text;
    double fullScore;
    const char* expanded;
  };
  // 满分*N% becomes full score × N / 100. 150 × 80% = 120 and 95 × 60% = 57 print without decimals,
  // while 50 × 33% = 16.5 prints as "16.50". Full-width digits and the full-width point are read
  // as ordinary ones, so ８０ works like 80. Text with no % after the number, or no placeholder at
  // all, is left alone.
  const Case cases[] = {
      {"count(数学>=满分*80%)", 150, "count(数学>=120)"},
      {"count(数学>=满分*60%)", 95, "count(数学>=57)"},
      {"count(数学>=满分*33%)", 50, "count(数学>=16.50)"},
      {"per(数学>=满分*60%且数学<满分*80%)", 100, "per(数学>=60且数学<80)"},
      {"count(数学>=满分*80)", 100, "count(数学>=满分*80)"},  // no % after it
      {"count(数学>=90)", 100, "count(数学>=90)"},
      {"count(数学>=满分*８０%)", 150, "count(数学>=120)"},
      // N is any number: 60.0 is 60, 85.5 gives its share of the full score.
      {"count(数学>=满分*60.0%)", 150, "count(数学>=90)"},
      {"count(数学>=满分*85.5%)", 150, "count(数学>=128.25)"},
      {"count(数学>=满分*８５．５%)", 100, "count(数学>=85.50)"},
      // A percentage that is no whole number stays as written, so the
      // condition gives no figure (see the class evaluator).
      {"count(数学>=满分*x%)", 100, "count(数学>=满分*x%)"},
      {"count(数学>=满分*x%且数学<满分*80%)", 100, "count(数学>=满分*x%且数学<80)"},
  };
  // A failing case is labelled with its input text.
  for (const Case& c : cases) EXPECT_EQ(ExpandFullScorePercent(c.text, c.fullScore), c.expanded) << c.text;
}

TEST(SubjectFormulas, RewrittenForTheSubject) {
  CDataTable tmpl;
  // Each row's formula sits in column 1 and its title in column 0. The rewrite returns one string
  // per template row.
  const char* formulas[] = {"ClassName()",
                            "Sum ( )",
                            "aver()",
                            "max()",
                            "MIN()",
                            "count(分数>=满分*80%)",
                            "per(分数>=满分*60% 且 分数<满分*80%)",
                            "科 目",
                            "count",
                            "per()"};
  for (int i = 0; i < 10; ++i) {
    tmpl.SetText(i, 0, "t");
    tmpl.SetText(i, 1, formulas[i]);
  }
  // Function names are lowercased and blanks removed. Empty argument lists of sum, aver, max and
  // min get the subject, 分数 becomes the subject, and percentages use the full score of 150 (80% →
  // 120, 60% → 90). "per()" keeps its empty arguments and a bare "count" stays as it is.
  EXPECT_EQ(RewriteSubjectFormulas(tmpl, "数学", 150, {"数学"}),
            (std::vector<std::string>{"classname()", "sum(数学)", "aver(数学)", "max(数学)", "min(数学)",
                                      "count(数学>=120)", "per(数学>=90且数学<120)", "科目", "count", "per()"}));
}

TEST(TeacherFormulas, OnlyPlaceholdersAreExpanded) {
  CDataTable tmpl;
  const char* formulas[] = {"TeacherName()", "sum()", "count(分数>=满分*80%)", "per(分数<满分*40%)"};
  for (int i = 0; i < 4; ++i) tmpl.SetText(i, 1, formulas[i]);
  // Teacher formulas are only lowercased and have their percentages expanded (150 × 80% = 120, 150
  // × 40% = 60). sum() stays empty and 分数 is kept for later.
  EXPECT_EQ(RewriteTeacherFormulas(tmpl, 150),
            (std::vector<std::string>{"teachername()", "sum()", "count(分数>=120)", "per(分数<60)"}));
}

// ---- subject analysis ------------------------------------------------------------

TEST(SubjectAnalysis, OneRowPerClassInSlotOrder) {
  // Slot 4 is listed before slot 1, yet the rows come out in slot order, so (2)班 comes first. Its
  // 语文 scores are 120 and 30: total 150.0, mean 75.00, max 120, min 30, one excellent and one
  // behind out of two, which is 50.0 %.
  auto grade = MakeGrade({{4, {{"丙", "140", "100"}}}, {1, {{"甲", "120", "60"}, {"乙", "30", "90"}}}});
  const CReportTable t = BuildSubjectAnalysisTable(*grade, 1);
  ASSERT_EQ(t.GetRowCount(), 3);
  ASSERT_EQ(t.GetColumnCount(), 11);
  EXPECT_EQ(t.m_nFixedRows, 1);
  EXPECT_EQ(t.Row(0), (std::vector<std::string>{"班级", "总分", "平均", "最高分", "最低分", "优生数", "优生率",
                                                "及格数", "及格率", "后进生数", "后进生率"}));
  // 语文 full score 150: excellent >= 120, pass 90..119, behind < 60.
  EXPECT_EQ(t.Row(1), (std::vector<std::string>{"(2)班", "150.0", "75.00", "120", "30", "1", "50.0 %", "0", "0.0 %",
                                                "1", "50.0 %"}));
  EXPECT_EQ(t.GetText(2, 0), "(5)班");
  EXPECT_EQ(t.GetText(2, 5), "1");
  EXPECT_EQ(t.m_strTitle, "初一年级各班成绩分析表 [ 语文 ]");
  EXPECT_EQ(t.m_strPrintTitle, "初一年级语文各班成绩分析表");
}

TEST(SubjectAnalysis, WithoutASubjectTheClassRowsStayEmpty) {
  auto grade = MakeGrade({{0, {{"甲", "1", "2"}}}});
  // With every full score at 0 no field counts as a subject, so FirstSubject gives -1.
  for (auto& f : grade->m_fields) f->m_dFullScore = 0;
  ASSERT_EQ(grade->FirstSubject(), -1);
  // Even without a subject the table keeps its header and one row per class. That row has all 11
  // cells empty, and the title's brackets are blank.
  const CReportTable t = BuildSubjectAnalysisTable(*grade, grade->FirstSubject());
  ASSERT_EQ(t.GetRowCount(), 2);
  EXPECT_EQ(t.GetText(0, 0), "班级");
  EXPECT_EQ(t.Row(1), std::vector<std::string>(11, ""));
  EXPECT_EQ(t.m_strTitle, "初一年级各班成绩分析表 [  ]");
}

TEST(SubjectAnalysis, EmptyTemplateGivesNoColumns) {
  auto grade = MakeGrade({{0, {{"甲", "1", "2"}}}});
  // Each subject-template row becomes one column. A template with no rows gives zero columns, but
  // the header and class rows remain.
  grade->m_pSubjectTemplate->SetRowCount(0);
  const CReportTable t = BuildSubjectAnalysisTable(*grade, 1);
  EXPECT_EQ(t.GetColumnCount(), 0);
  EXPECT_EQ(t.GetRowCount(), 2);
}

// 满分*N% with a decimal N counts from N % of the full score in both
// analyses: 60.0 % of 150 is 90, 85.5 % is 128.25.
TEST(SubjectAnalysis, DecimalFullScorePercentCounts) {
  // Both templates are replaced by two count rows, so the subject table has just those two
  // columns. For 语文 at 150, ≥90 counts 90 and 128.5, giving 2. ≥128.25 counts only 128.5, giving
  // 1, and 89.5 counts in neither.
  auto grade = MakeGrade({{0, {{"甲", "90", "60"}, {"乙", "128.5", "70"}, {"丙", "89.5", "80"}}}});
  for (CDataTable* tmpl : {grade->m_pSubjectTemplate.get(), grade->m_pTeacherTemplate.get()}) {
    tmpl->SetRowCount(2);
    tmpl->SetText(0, 0, "及格");
    tmpl->SetText(0, 1, "count(分数>=满分*60.0%)");
    tmpl->SetText(1, 0, "优秀");
    tmpl->SetText(1, 1, "count(分数>=满分*85.5%)");
  }
  const CReportTable subject = BuildSubjectAnalysisTable(*grade, 1);
  EXPECT_EQ(subject.Row(1), (std::vector<std::string>{"2", "1"}));
  // The teacher table puts the subject name before the template columns.
  const CReportTable teacher = BuildTeacherAnalysisTable(*grade);
  EXPECT_EQ(teacher.Row(1), (std::vector<std::string>{"语文", "2", "1"}));
}

// ---- teacher analysis ------------------------------------------------------------

TEST(TeacherAnalysis, DistinctTeachersThenWholeGradeMergedPerSubject) {
  // Teachers are set for subject field 1 (语文) only. 数学 has none, so its block holds only the
  // whole-grade row.
  auto grade = MakeGrade({{0, {{"甲", "120", "60"}}}, {1, {{"乙", "90", "70"}}}, {4, {{"丙", "30", "80"}}}});
  grade->GetClass(0)->m_teachers[1] = "王老师";
  grade->GetClass(1)->m_teachers[1] = "王老师";
  grade->GetClass(4)->m_teachers[1] = "李老师";
  // Distinct names are listed in slot order, with 全年级 always last.
  EXPECT_EQ(SubjectTeachers(*grade, 1), (std::vector<std::string>{"王老师", "李老师", "全年级"}));
  EXPECT_EQ(SubjectTeachers(*grade, 2), (std::vector<std::string>{"全年级"}));

  const CReportTable t = BuildTeacherAnalysisTable(*grade);
  ASSERT_EQ(t.GetColumnCount(), 10);
  EXPECT_EQ(t.Row(0), (std::vector<std::string>{"科目", "教师", "总分", "平均", "优生数", "优生率", "及格数", "及格率",
                                                "后进生数", "后进生率"}));
  ASSERT_EQ(t.GetRowCount(), 5);  // 语文: 3 rows, 数学: 1 row
  // 王老师 covers classes 0 and 1: 120 + 90 = 210.0 with mean 105.00. 120 is excellent and 90 passes,
  // so each is 1 of 2. 李老师's single 30 is behind, which column 8 shows. 全年级 sums all three scores
  // to 240.0.
  EXPECT_EQ(t.Row(1), (std::vector<std::string>{"语文", "王老师", "210.0", "105.00", "1", "50.0 %", "1", "50.0 %", "0",
                                                "0.0 %"}));
  EXPECT_EQ(t.GetText(2, 1), "李老师");
  EXPECT_EQ(t.GetText(2, 8), "1");
  EXPECT_EQ(t.GetText(3, 1), "全年级");
  EXPECT_EQ(t.GetText(3, 2), "240.0");
  EXPECT_EQ(t.Row(4)[0], "数学");
  EXPECT_EQ(t.Row(4)[1], "全年级");
  // The 语文 cell at (1,0) gets a row span of 2, covering the two rows below it in its three-row
  // block. The one-row 数学 block gets no span.
  EXPECT_EQ(t.m_spans, (std::vector<CReportSpan>{{1, 0, 2, 0}}));
  EXPECT_EQ(t.m_strTitle, "初一年级各教师成绩分析表");
  EXPECT_EQ(t.m_strPrintTitle, "初一年级各教师成绩分析表");
}

// A file may hold a teacher stored with blanks around the name: the same
// person, one row.
TEST(TeacherAnalysis, NamesWithBlanksAroundAreOneTeacher) {
  auto grade = MakeGrade({{0, {{"甲", "120", "60"}}}, {1, {{"乙", "90", "70"}}}});
  grade->GetClass(0)->m_teachers[1] = "张老师";
  // Blanks around a name are trimmed before names are compared, so both classes merge into one 张老师
  // row with 120 + 90 = 210.0.
  grade->GetClass(1)->m_teachers[1] = " 张老师 ";
  EXPECT_EQ(SubjectTeachers(*grade, 1), (std::vector<std::string>{"张老师", "全年级"}));
  const CReportTable t = BuildTeacherAnalysisTable(*grade);
  ASSERT_EQ(t.GetRowCount(), 4);  // 语文: 张老师, 全年级; 数学: 全年级
  EXPECT_EQ(t.GetText(1, 1), "张老师");
  EXPECT_EQ(t.GetText(1, 2), "210.0");
}

TEST(TeacherAnalysis, BlocksFollowTheSubjectWalk) {
  auto grade = MakeGrade({{0, {{"甲", "1", "2"}}}});
  // Both added fields have nonzero full scores, but the expected subjects show that 总分 gets no
  // block.
  grade->AddFieldCopy(CFieldRecord("总分", 5, 1, 250));
  grade->AddFieldCopy(CFieldRecord("英语", 5, 1, 100));
  // 语文, 数学, then 英语: the walk skips 总分 after the first subject.
  const CReportTable t = BuildTeacherAnalysisTable(*grade);
  // With one class and no teachers each block is a single 全年级 row, so column 0 from row 1 down
  // lists one subject per block.
  std::vector<std::string> subjects;
  for (int r = 1; r < t.GetRowCount(); ++r) subjects.push_back(t.GetText(r, 0));
  EXPECT_EQ(subjects, (std::vector<std::string>{"语文", "数学", "英语"}));
}

TEST(TeacherAnalysis, GradeWithoutClassesKeepsOnlyTheHeading) {
  auto grade = MakeGrade({{0, {}}});
  // With the only class detached there is nothing to list, so the table keeps just its heading
  // row, and that row is not fixed.
  grade->DetachClass(0);
  const CReportTable t = BuildTeacherAnalysisTable(*grade);
  EXPECT_EQ(t.GetRowCount(), 1);
  EXPECT_EQ(t.m_nFixedRows, 0);
  EXPECT_EQ(t.GetText(0, 0), "科目");
}

// ---- editors ---------------------------------------------------------------------

TEST(TeacherNames, EditedNamesGoBackButNotHeadings) {
  auto grade = MakeGrade({{0, {}}, {2, {}}});
  // The teacher table has a header row of subject names and one row per class, named (1)班 and (3)班
  // from slots 0 and 2.
  ASSERT_EQ(grade->BuildTeacherTable(), 4);
  CReportTable edited = BuildTeacherNameTable(*grade->m_pTeacherTable);
  EXPECT_EQ(TableRows(edited), (Rows{{"班级", "语文", "数学"}, {"(1)班", "", ""}, {"(3)班", "", ""}}));
  EXPECT_EQ(edited.m_nFixedRows, 1);
  EXPECT_EQ(edited.m_nFixedCols, 1);
  // The edits to the header cells (0,1) and (2,0) are dropped on store. Only the name cells go
  // back, and StoreTeacherTable copies them into each class's m_teachers, indexed by field (2 =
  // 数学).
  edited.SetText(0, 1, "改");
  edited.SetText(2, 0, "改");
  edited.SetText(2, 2, "赵老师");
  StoreTeacherNames(edited, *grade->m_pTeacherTable);
  ASSERT_EQ(grade->StoreTeacherTable(), 1);
  EXPECT_EQ(grade->GetClass(2)->m_teachers[2], "赵老师");
  EXPECT_EQ(grade->m_pTeacherTable->GetText(0, 1), "语文");
  EXPECT_EQ(grade->m_pTeacherTable->GetText(2, 0), "(3)班");
}

TEST(FormulaEditor, RowsNumberedAndStoredBack) {
  auto grade = MakeGrade({{0, {}}});
  // The mode string must match exactly; the lowercase "kmcjfx" finds no template.
  EXPECT_EQ(TemplateForMode(*grade, "KmCjFx"), grade->m_pSubjectTemplate.get());
  EXPECT_EQ(TemplateForMode(*grade, "TeacherCjFx"), grade->m_pTeacherTemplate.get());
  EXPECT_EQ(TemplateForMode(*grade, "kmcjfx"), nullptr);

  // The editor adds a header row ("", 标题, 内容) and a number column counting template rows from 1.
  // The default teacher template's nine rows therefore fill ten editor rows.
  CReportTable editor = BuildFormulaEditorTable(*grade->m_pTeacherTemplate);
  ASSERT_EQ(editor.GetRowCount(), 10);
  EXPECT_EQ(editor.Row(0), (std::vector<std::string>{"", "标题", "内容"}));
  EXPECT_EQ(editor.Row(1), (std::vector<std::string>{"1", "教师", "TeacherName()"}));
  EXPECT_EQ(editor.GetText(9, 0), "9");

  editor.SetText(1, 1, "老师");
  // Storing drops the header and number column. The edited title goes to template column 0 and the
  // row count returns to 9.
  StoreFormulaTemplate(editor, *grade->m_pTeacherTemplate);
  EXPECT_EQ(grade->m_pTeacherTemplate->GetText(0, 0), "老师");
  EXPECT_EQ(grade->m_pTeacherTemplate->GetRowCount(), 9);

  // Leaving only the header row stores an empty template.
  editor.Resize(1, 3);  // every row deleted
  StoreFormulaTemplate(editor, *grade->m_pTeacherTemplate);
  EXPECT_EQ(grade->m_pTeacherTemplate->GetRowCount(), 0);
}

// ---- names as they are written ---------------------------------------------------

// One class over fields of the given names (full score 100 each, after
// 姓名) with the given rows.
std::unique_ptr<CGradeCj> GradeOf(const std::vector<std::string>& subjects, const Rows& rows) {
  // Builds one class at slot 0, and gives every listed subject a full score of 100.
  auto grade = std::make_unique<CGradeCj>("初一年级");
  grade->AddFieldCopy(CFieldRecord("姓名", 8));
  for (const std::string& name : subjects) grade->AddFieldCopy(CFieldRecord(name, 5, 1, 100));
  auto table = std::make_unique<CCjTable>();
  table->SetColumnCount(grade->GetFieldCount());
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      table->SetText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
  grade->AttachClass(std::move(table), 0);
  return grade;
}

// Subjects named with ASCII letters (PE, Paper) are read as written by
// every analysis and by the display by condition: only the function words
// are folded, and per( becomes count( without touching the "per" of Paper.
TEST(AnalysisNames, SubjectsNamedWithLettersCountEverywhere) {
  // PE 90, 50, 65; Paper 70, 85, 40.
  auto grade = GradeOf({"PE", "Paper"}, {{"甲", "90", "70"}, {"乙", "50", "85"}, {"丙", "65", "40"}});
  // The checkers take the grade's field names and return an empty message for an accepted cell.
  // Mixed case and inner blanks are accepted.
  const std::vector<std::string> names = GradeFieldNames(*grade);
  for (const char* cell : {"count(PE>=60)", "Count ( PE >= 60 )", "per(分数>=满分*60%且PE>=60)"})
    EXPECT_EQ(CheckSubjectTemplateFormula(cell, names), "") << cell;
  EXPECT_EQ(CheckClassTemplateCell("count(PE>=60)", names), "");

  // Both templates get the same three rows. For PE, ≥60 holds for 90 and 65, so per gives 66.7 %,
  // count(PE>=60) gives 2 and ≥80 gives 1. For Paper, ≥60 holds for 70 and 85 (66.7 %) and ≥80 for
  // 85 (1). The PE count stays 2 because it names PE outright.
  for (CDataTable* tmpl : {grade->m_pSubjectTemplate.get(), grade->m_pTeacherTemplate.get()}) {
    tmpl->SetRowCount(3);
    tmpl->SetText(0, 0, "及格率");
    tmpl->SetText(0, 1, "per(分数>=满分*60%)");
    tmpl->SetText(1, 0, "体育及格");
    tmpl->SetText(1, 1, "Count(PE >= 60)");
    tmpl->SetText(2, 0, "优生数");
    tmpl->SetText(2, 1, "count(分数>=满分*80%)");
  }
  EXPECT_EQ(BuildSubjectAnalysisTable(*grade, 1).Row(1), (std::vector<std::string>{"66.7 %", "2", "1"}));
  EXPECT_EQ(BuildSubjectAnalysisTable(*grade, 2).Row(1), (std::vector<std::string>{"66.7 %", "2", "1"}));
  // Without teachers each subject is one row, so the table is the header plus a PE row and a Paper
  // row.
  const CReportTable teacher = BuildTeacherAnalysisTable(*grade);
  ASSERT_EQ(teacher.GetRowCount(), 3);
  EXPECT_EQ(teacher.Row(1), (std::vector<std::string>{"PE", "66.7 %", "2", "1"}));
  EXPECT_EQ(teacher.Row(2), (std::vector<std::string>{"Paper", "66.7 %", "2", "1"}));

  // ReadCondition returns the condition as written. BuildMatches includes a header row: PE>=60
  // matches 甲 and 丙 (3 rows), and adding Paper>=60 leaves only 甲 (2 rows).
  auto work = condition::CopySourceTable(*grade);
  EXPECT_EQ(condition::ReadCondition(*work, "PE>=60 且 Paper>=60"), "PE>=60 且 Paper>=60");
  EXPECT_EQ(condition::CheckCondition(*work, "PE>=60"), "");
  EXPECT_EQ(condition::BuildMatches(*work, "PE>=60", 100).GetRowCount(), 3);
  EXPECT_EQ(condition::BuildMatches(*work, "PE>=60 且 Paper>=60", 100).GetRowCount(), 2);
}

// 分数 stands for the subject where it is written as a name of its own, and
// nowhere else: a field whose name holds it (总分数) keeps its name.
TEST(AnalysisNames, ScoreStandsForTheSubjectOnlyWhereItIsAName) {
  // 语文 90, 50, 70; 总分数 250, 150, 200.
  auto grade = GradeOf({"语文", "总分数"}, {{"甲", "90", "250"}, {"乙", "50", "150"}, {"丙", "70", "200"}});
  // For subject 语文 the cell keeps 甲 (90, 250) and 丙 (70, 200), giving 2. For subject 总分数, 分数
  // becomes 总分数, so ≥60 holds for all and ≥200 for two, giving 2 again.
  const std::string cell = "count(分数>=60 且 总分数>=200)";
  EXPECT_EQ(CheckSubjectTemplateFormula(cell, GradeFieldNames(*grade)), "");
  for (CDataTable* tmpl : {grade->m_pSubjectTemplate.get(), grade->m_pTeacherTemplate.get()}) {
    tmpl->SetRowCount(1);
    tmpl->SetText(0, 0, "合格");
    tmpl->SetText(0, 1, cell);
  }
  EXPECT_EQ(BuildSubjectAnalysisTable(*grade, 1).Row(1), (std::vector<std::string>{"2"}));
  EXPECT_EQ(BuildSubjectAnalysisTable(*grade, 2).Row(1), (std::vector<std::string>{"2"}));
  const CReportTable teacher = BuildTeacherAnalysisTable(*grade);
  ASSERT_EQ(teacher.GetRowCount(), 3);
  EXPECT_EQ(teacher.Row(1), (std::vector<std::string>{"语文", "2"}));
  EXPECT_EQ(teacher.Row(2), (std::vector<std::string>{"总分数", "2"}));
}

// A field an older version let bear the name 60 does not stand for the
// number: 语文>=60 shows the two who passed, not all three.
TEST(AnalysisNames, DisplayByConditionReadsNumbersAsNumbers) {
  // 60 is compared as a number, so 甲 (70) and 丙 (65) match and 乙 (50) does not. They show below
  // the header row in source order.
  auto grade = GradeOf({"语文", "60"}, {{"甲", "70", "80"}, {"乙", "50", "90"}, {"丙", "65", "30"}});
  auto work = condition::CopySourceTable(*grade);
  EXPECT_EQ(condition::CheckCondition(*work, "语文>=60"), "");
  const CReportTable shown = condition::BuildMatches(*work, "语文>=60", 100);
  ASSERT_EQ(shown.GetRowCount(), 3);
  EXPECT_EQ(shown.GetText(1, 0), "甲");
  EXPECT_EQ(shown.GetText(2, 0), "丙");
}
