/*
 * Builds the teacher analysis: one block of rows per subject, in the grade's subject walk. Each
 * block has one row per distinct teacher of that subject plus a whole-grade row. Each cell is the
 * grade's evaluation of one teacher-template formula, for a subject name and a teacher name. The
 * teacher template's formulas only get their 满分*N% expanded with that subject's full score; unlike
 * the subject report, the subject itself is supplied by EvalGradeFormula. The teachers-per-class
 * table is shown and stored back by the editor pair at the end.
 */
#include "reports/core/TeacherAnalysis.h"

#include <algorithm>

#include "model/CjTable.h"
#include "model/DataTable.h"
#include "model/GradeCj.h"
#include "platform/core/Text.h"
#include "reports/core/SubjectAnalysis.h"

const char* const kWholeGradeTeacher = "全年级";

std::vector<std::string> RewriteTeacherFormulas(const CDataTable& tmpl, double fullScore) {
  std::vector<std::string> formulas;
  for (int r = 0; r < tmpl.GetRowCount(); ++r) {
    const std::string t = NormalizeTemplateFormula(tmpl.GetText(r, 1));
    formulas.push_back(IsConditionTemplateFormula(t) ? ExpandFullScorePercent(t, fullScore) : t);
  }
  return formulas;
}

// The subject index selects an entry of each class's teacher list. Classes whose list is too short
// are skipped. For classes naming A, B, A in slot order the result is A, B, 全年级.
std::vector<std::string> SubjectTeachers(const CGradeCj& grade, int subject) {
  std::vector<std::string> names;
  int slot = grade.FirstClass();
  for (int n = 0; n < grade.m_nClassCount && slot >= 0; ++n, slot = grade.NextClass(slot)) {
    const auto& teachers = grade.GetClass(slot)->m_teachers;
    if (subject < 0 || static_cast<std::size_t>(subject) >= teachers.size()) continue;
    // Names stored with blanks around them (older files) are the same person.
    const std::string name = core::ReadName(teachers[static_cast<std::size_t>(subject)]);
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  // The whole-grade row is always added, so every subject gets at least one row even when no class
  // names a teacher.
  names.emplace_back(kWholeGradeTeacher);
  return names;
}

CReportTable BuildTeacherAnalysisTable(const CGradeCj& grade) {
  CReportTable table;
  const CDataTable* tmpl = grade.m_pTeacherTemplate.get();
  const int templateRows = tmpl ? tmpl->GetRowCount() : 0;
  // The class count is only a first guess at the number of rows. The table is resized to the rows
  // actually written at the end.
  table.Resize(grade.m_nClassCount + 1, templateRows + 1);
  table.m_nFixedRows = grade.m_nClassCount > 0 ? 1 : 0;
  table.SetText(0, 0, "科目");
  for (int i = 0; i < templateRows; ++i) table.SetText(0, i + 1, tmpl->GetText(i, 0));
  table.m_strTitle = grade.m_strName + "各教师成绩分析表";
  table.m_strPrintTitle = table.m_strTitle;
  // A grade without classes gets only the heading row.
  if (!tmpl || grade.FirstClass() < 0) return table;

  int r = 1;
  for (int subject = grade.FirstSubject(); subject >= 0; subject = grade.NextSubject(subject)) {
    const CFieldRecord* field = grade.GetField(subject);
    const std::vector<std::string> formulas = RewriteTeacherFormulas(*tmpl, field->m_dFullScore);
    const std::vector<std::string> names = SubjectTeachers(grade, subject);
    const int first = r;
    for (const std::string& name : names) {
      table.SetText(r, 0, field->m_szName);
      for (std::size_t c = 0; c < formulas.size(); ++c)
        table.SetText(r, static_cast<int>(c) + 1, grade.EvalGradeFormula(field->m_szName, name, formulas[c]));
      ++r;
    }
    // A span anchored at column 0 of the block's first row, built from the block's row count less
    // one. It is only added when the block has more than one row.
    if (names.size() > 1) table.m_spans.push_back(CReportSpan{first, 0, static_cast<int>(names.size()) - 1, 0});
  }
  // Grows or trims the table to the rows the subject blocks filled.
  table.Resize(r, table.GetColumnCount());
  return table;
}

CReportTable BuildTeacherNameTable(const CDataTable& teachers) {
  CReportTable table;
  table.Resize(teachers.GetRowCount(), teachers.GetColumnCount());
  // The min with 1 leaves an empty teachers table without fixed rows or columns.
  table.m_nFixedRows = std::min(1, teachers.GetRowCount());
  table.m_nFixedCols = std::min(1, teachers.GetColumnCount());
  for (int r = 0; r < teachers.GetRowCount(); ++r)
    for (int c = 0; c < teachers.GetColumnCount(); ++c) table.SetText(r, c, teachers.GetText(r, c));
  return table;
}

// Only the overlap of both sizes is copied, and index 1 on skips the heading row and the class
// column. Edited cells beyond the teachers table's size are dropped.
void StoreTeacherNames(const CReportTable& edited, CDataTable& teachers) {
  const int rows = std::min(edited.GetRowCount(), teachers.GetRowCount());
  const int cols = std::min(edited.GetColumnCount(), teachers.GetColumnCount());
  for (int i = 1; i < rows; ++i)
    for (int j = 1; j < cols; ++j) teachers.SetText(i, j, edited.GetText(i, j));
}
