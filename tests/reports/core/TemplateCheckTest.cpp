// The check of the analysis settings' cells: every form the reports read
// stays accepted (the default templates included); a field that does not
// exist, a value that is no number or a comparison without its sign is
// refused with the row and column named, and full-width forms are read as
// ASCII.
#include "reports/core/TemplateCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/CjTable.h"
#include "model/DataTable.h"
#include "model/GradeCj.h"
#include "reports/core/ClassAnalysis.h"
#include "reports/core/SubjectAnalysis.h"

namespace {

// 姓名, 语文 (full score 100), 数学 (100), 总分 (200); one class with 语文 90,
// 60, 100, 75.
std::unique_ptr<CGradeCj> MakeGrade() {
  auto grade = std::make_unique<CGradeCj>("初一年级");
  grade->AddFieldCopy(CFieldRecord("姓名", 8));
  grade->AddFieldCopy(CFieldRecord("语文", 5, 1, 100));
  grade->AddFieldCopy(CFieldRecord("数学", 5, 1, 100));
  grade->AddFieldCopy(CFieldRecord("总分", 5, 1, 200));
  auto table = std::make_unique<CCjTable>();
  table->SetColumnCount(grade->GetFieldCount());
  const char* const rows[][3] = {{"甲", "90", "80"}, {"乙", "60", "70"}, {"丙", "100", "90"}, {"丁", "75", "60"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) table->SetText(r, c, rows[r][c]);
  grade->AttachClass(std::move(table), 0);
  return grade;
}

struct Case {
  const char* cell;
  const char* fault;
};

}  // namespace

TEST(TemplateCheck, DefaultTemplatesAreAccepted) {
  auto grade = MakeGrade();
  const std::vector<std::string> names = GradeFieldNames(*grade);
  const CDataTable& cls = *grade->m_pClassTemplate;
  for (int r = 0; r < cls.GetRowCount(); ++r)
    for (int c = 0; c < cls.GetColumnCount(); ++c)
      EXPECT_EQ(CheckClassTemplateCell(cls.GetText(r, c), names), "") << cls.GetText(r, c);
  for (const CDataTable* tpl : {grade->m_pSubjectTemplate.get(), grade->m_pTeacherTemplate.get()})
    for (int r = 0; r < tpl->GetRowCount(); ++r)
      EXPECT_EQ(CheckSubjectTemplateFormula(tpl->GetText(r, 1), names), "") << tpl->GetText(r, 1);
}

TEST(TemplateCheck, ClassTemplateCells) {
  const std::vector<std::string> names = GradeFieldNames(*MakeGrade());
  const Case cases[] = {
      {"科目", ""},
      {"及格率(%)", ""},  // a title: no function word of the templates
      {"Sum(语文)", ""},  // shown as written, as the report always did
      {"classname()", ""},
      {"sum(语文)", ""},
      {"aver ( 总分 )", ""},
      {"count(语文>=90且数学<60或总分>=150)", ""},
      {"per(语文<40)", ""},
      {"sum(物理)", "“物理”不是本年级的字段名"},
      {"max()", "“max()”中缺少字段名"},
      {"count(语文>=abc)", "条件“语文>=abc”中的“abc”不是本年级的字段名，也不是数"},
      {"per(语文>=60.5.3)", "条件“语文>=60.5.3”中的“60.5.3”不是数"},
      {"count(语文)", "条件“语文”中缺少比较符号（>=、<=、>、=、<）"},
      {"count()", "条件中没有内容"},
      {"count(分数>=满分*80%)", "条件“分数>=满分*80%”中的“分数”不是本年级的字段名，也不是数"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckClassTemplateCell(c.cell, names), c.fault) << c.cell;
}

TEST(TemplateCheck, SubjectAndTeacherTemplateFormulas) {
  const std::vector<std::string> names = GradeFieldNames(*MakeGrade());
  const Case cases[] = {
      {"Sum ( )", ""},
      {"TeacherName()", ""},
      {"min()", ""},
      {"sum(数学)", ""},
      {"count(分数>=满分*80% 且 分数<满分*90%)", ""},
      {"per(分数>=90或语文<满分*40%)", ""},
      {"count(分数>=满分*80.5%)", ""},
      {"count(分数>=满分*60.0% 且 分数<满分*８０%)", ""},
      {"count(分数>=满分)", "满分须写成“满分*N%”（N为数，如 满分*80%）"},
      {"count(分数>=满分*abc%)", "满分须写成“满分*N%”（N为数，如 满分*80%）"},
      {"count(分数>=满分*60.5.3%)", "满分须写成“满分*N%”（N为数，如 满分*80%）"},
      {"count(分数>=abc)", "条件“分数>=abc”中的“abc”不是本年级的字段名，也不是数"},
      {"per(物理>=60)", "条件“物理>=60”中的“物理”不是本年级的字段名，也不是数"},
      {"count(分数)", "条件“分数”中缺少比较符号（>=、<=、>、=、<）"},
      {"sum(分数)", "“分数”不是本年级的字段名"},  // 分数 stands for the subject in conditions only
      {"count()", "条件中没有内容"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckSubjectTemplateFormula(c.cell, names), c.fault) << c.cell;
}

// Formulas typed with an input method are stored as ASCII and count as
// they say; titles keep their own punctuation.
TEST(TemplateCheck, FormulasAreStoredAsAscii) {
  auto grade = MakeGrade();
  const std::vector<std::string> names = GradeFieldNames(*grade);
  EXPECT_EQ(ReadTemplateCell("count（语文>=８０）", names), "count(语文>=80)");
  EXPECT_EQ(ReadTemplateCell("count(分数>=满分*８０％)", names), "count(分数>=满分*80%)");
  EXPECT_EQ(ReadTemplateCell("及格率（≥60）", names), "及格率（≥60）");
  const CCjTable& cls = *grade->GetClass(0);
  EXPECT_EQ(cls.EvalFormula(ReadTemplateCell("count(语文>=８０)", names)), "2");
  EXPECT_EQ(cls.EvalFormula(ReadTemplateCell("per(语文＞＝８０)", names)), "50.0 %");
  const std::vector<std::string> formulas =
      RewriteSubjectFormulas(*grade->m_pSubjectTemplate, "语文", 100.0, names);  // 优生数 and 优生率 agree
  EXPECT_EQ(cls.EvalFormula(formulas[5]), "2");
  CDataTable custom;
  custom.SetColumnCount(2);
  custom.SetText(0, 1, ReadTemplateCell("count(分数>=满分*８０%)", names));
  EXPECT_EQ(cls.EvalFormula(RewriteSubjectFormulas(custom, "语文", 100.0, names)[0]), "2");
}

// A field named with full-width forms keeps its name in every setting: the
// defaults the grade builds for it are accepted as they are, and a setting
// typed with full-width forms around it reads as ASCII there only.
TEST(TemplateCheck, FieldNamesWithFullWidthFormsStayNames) {
  auto grade = std::make_unique<CGradeCj>("初一年级");
  grade->AddFieldCopy(CFieldRecord("姓名", 8));
  grade->AddFieldCopy(CFieldRecord("物理", 5, 1, 100));
  grade->AddFieldCopy(CFieldRecord("物理２", 5, 1, 100));
  grade->AddFieldCopy(CFieldRecord("数学（文）", 5, 1, 150));
  grade->AddFieldCopy(CFieldRecord("英语Ａ", 5, 1, 150));
  auto table = std::make_unique<CCjTable>();
  table->SetColumnCount(grade->GetFieldCount());
  const char* const rows[][5] = {{"甲", "50", "90", "130", "100"}, {"乙", "95", "60", "80", "140"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 5; ++c) table->SetText(r, c, rows[r][c]);
  grade->AttachClass(std::move(table), 0);
  const std::vector<std::string> names = GradeFieldNames(*grade);

  CReportTable editor = BuildTemplateEditorTable(*grade->m_pClassTemplate);
  const CReportTable defaults = editor;
  int row = -1, col = -1;
  EXPECT_EQ(ReadClassTemplateEditor(editor, names, row, col), "");
  for (int r = 0; r < editor.GetRowCount(); ++r)
    for (int c = 0; c < editor.GetColumnCount(); ++c) EXPECT_EQ(editor.GetText(r, c), defaults.GetText(r, c));
  EXPECT_EQ(grade->m_pClassTemplate->GetText(2, 1), "sum(物理２)");

  struct Case {
    const char* typed;
    const char* stored;
    const char* value;  // in the class above
  };
  const Case cases[] = {
      {"max(物理２)", "max(物理２)", "90"},
      {"max（物理）", "max(物理)", "95"},
      {"count（数学（文）＞＝１２０）", "count(数学（文）>=120)", "1"},
      {"count(物理２>=６０且英语Ａ<１２０)", "count(物理２>=60且英语Ａ<120)", "1"},
      {"sum(英语Ａ)", "sum(英语Ａ)", "240.0"},
  };
  for (const Case& c : cases) {
    const std::string stored = ReadTemplateCell(c.typed, names);
    EXPECT_EQ(stored, c.stored) << c.typed;
    EXPECT_EQ(CheckClassTemplateCell(stored, names), "") << c.typed;
    EXPECT_EQ(grade->GetClass(0)->EvalFormula(stored), c.value) << c.typed;
  }
}

// The check reaches every column, the last one (the default 后进生率) and one
// just added after it included.
TEST(TemplateCheck, TheLastColumnIsCheckedToo) {
  auto grade = MakeGrade();
  const std::vector<std::string> names = GradeFieldNames(*grade);
  CReportTable editor = BuildTemplateEditorTable(*grade->m_pClassTemplate);
  const int last = editor.GetColumnCount() - 1;
  ASSERT_EQ(editor.GetText(1, last), "后进生率");
  editor.SetText(2, last, "count(语文>=abc)");
  int row = -1, col = -1;
  EXPECT_NE(ReadClassTemplateEditor(editor, names, row, col), "");
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, last);

  editor = BuildTemplateEditorTable(*grade->m_pClassTemplate);
  editor.Resize(editor.GetRowCount(), editor.GetColumnCount() + 1);
  editor.SetText(3, last + 1, "count(语文>=abc)");
  EXPECT_EQ(ReadClassTemplateEditor(editor, names, row, col),
            "第3行第12列“count(语文>=abc)”有误：条件“语文>=abc”中的“abc”不是本年级的字段名，也不是数");
  EXPECT_EQ(col, last + 1);
}

// The editors name the first faulty cell by its row and column and point
// at it; the cells before it are already read as ASCII.
TEST(TemplateCheck, EditorsNameTheRowAndColumn) {
  auto grade = MakeGrade();
  const std::vector<std::string> names = GradeFieldNames(*grade);
  CReportTable cls = BuildTemplateEditorTable(*grade->m_pClassTemplate);
  cls.SetText(2, 6, "count(语文>=８０)");
  int row = -1, col = -1;
  EXPECT_EQ(ReadClassTemplateEditor(cls, names, row, col), "");
  EXPECT_EQ(cls.GetText(2, 6), "count(语文>=80)");
  cls.SetText(3, 7, "per(语文>=abc)");
  EXPECT_EQ(ReadClassTemplateEditor(cls, names, row, col),
            "第3行第7列“per(语文>=abc)”有误：条件“语文>=abc”中的“abc”不是本年级的字段名，也不是数");
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 7);

  CReportTable subject = BuildFormulaEditorTable(*grade->m_pSubjectTemplate);
  EXPECT_EQ(ReadFormulaTemplateEditor(subject, names, row), "");
  subject.SetText(4, 2, "max(物理)");
  EXPECT_EQ(ReadFormulaTemplateEditor(subject, names, row), "第4行“内容”列“max(物理)”有误：“物理”不是本年级的字段名");
  EXPECT_EQ(row, 4);
}
