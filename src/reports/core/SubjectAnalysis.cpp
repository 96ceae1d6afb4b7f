/*
 * Builds the per-class subject analysis from the grade's subject template, and backs that
 * template's editor. Each template row gives one report column: its title heads the column, and
 * its formula (template column 1) is normalised, then rewritten for the chosen subject. Rewriting
 * puts the subject into bare sum/aver/max/min, puts it in place of 分数 in count/per conditions, and
 * turns 满分*N% into a figure. Each class table then evaluates every rewritten formula for its own
 * row. The editor table and StoreFormulaTemplate share one layout (number, title, formula in
 * columns 0–2), so a change to one must be matched in the other.
 */
#include "reports/core/SubjectAnalysis.h"

#include <cmath>
#include <optional>

#include "model/CjTable.h"
#include "model/DataTable.h"
#include "model/FormulaEngine.h"
#include "model/GradeCj.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

const char* const kSubjectTemplateMode = "KmCjFx";
const char* const kTeacherTemplateMode = "TeacherCjFx";

namespace {

const std::string kFullScoreMark = "满分*";

// Worked cases: 60 % of a full score of 150 gives exactly 90, so the text is "90". 85.5 % of 100
// gives 85.5, which is not whole, so it takes the two-decimal form with its leading padding
// stripped.
std::string PercentOfFullScore(double percent, double fullScore) {
  const double x = percent * fullScore / 100.0;
  const double whole = std::trunc(x);
  // Whole values that fit a long long print as integers; anything else with
  // two decimals (a huge value never reaches an integer conversion).
  if (x == whole && std::fabs(x) < 9.0e18) return core::FormatInt(static_cast<long long>(whole));
  return core::TrimLeft(core::FormatFixed(x, 8, 2));
}

}  // namespace

std::string ExpandFullScorePercent(const std::string& text, double fullScore) {
  std::string result = text;
  // After a replacement the search goes on one past the mark. A percentage that is not a number
  // leaves its mark in place, and the search simply passes it.
  for (std::size_t mark = result.find(kFullScoreMark); mark != std::string::npos;
       mark = result.find(kFullScoreMark, mark + 1)) {
    // For "count(分数>=满分*60%)" with a full score of 150, the text between "*" and "%" is "60". It
    // becomes 90, giving "count(分数>=90)".
    const std::size_t numberAt = mark + kFullScoreMark.size();
    const std::size_t percent = result.find('%', numberAt);
    // With no "%" after this mark there is none after any later mark either, so stopping here
    // loses nothing.
    if (percent == std::string::npos) return result;
    // A percentage that is no number stays as written: the condition then
    // names no field and gives no figure.
    const std::optional<double> n = core::ReadUserNumber(result.substr(numberAt, percent - numberAt));
    if (n) result = result.substr(0, mark) + PercentOfFullScore(*n, fullScore) + result.substr(percent + 1);
  }
  return result;
}

std::string NormalizeTemplateFormula(const std::string& formula) {
  return formula::LowerFunctionWord(core::RemoveBlanks(formula));
}

bool IsConditionTemplateFormula(const std::string& t) {
  // The lengths need at least two characters after the word, so a bare "count" or "count(" or
  // "per(" is not taken as a condition.
  return (t.size() > 6 && core::StartsWith(t, "count")) || (t.size() > 4 && core::StartsWith(t, "per"));
}

std::vector<std::string> RewriteSubjectFormulas(const CDataTable& tmpl, const std::string& subject, double fullScore,
                                                const std::vector<std::string>& fieldNames) {
  std::vector<std::string> formulas;
  for (int r = 0; r < tmpl.GetRowCount(); ++r) {
    const std::string t = NormalizeTemplateFormula(tmpl.GetText(r, 1));
    // The closing ")" is cut and the subject put before a new one. "sum()" for subject PE reads
    // "sum(PE)".
    if (t == "sum()" || t == "aver()" || t == "max()" || t == "min()")
      formulas.push_back(t.substr(0, t.size() - 1) + subject + ")");
    else if (IsConditionTemplateFormula(t))
      formulas.push_back(ExpandFullScorePercent(formula::ScoreAsSubject(t, subject, fieldNames), fullScore));
    else formulas.push_back(t);
  }
  return formulas;
}

CReportTable BuildSubjectAnalysisTable(const CGradeCj& grade, int subject) {
  CReportTable table;
  const CDataTable* tmpl = grade.m_pSubjectTemplate.get();
  const int columns = tmpl ? tmpl->GetRowCount() : 0;
  // One row per class plus the heading row. The template's rows turn into the report's columns.
  table.Resize(grade.m_nClassCount + 1, columns);
  table.m_nFixedRows = grade.m_nClassCount > 0 ? 1 : 0;
  // The template is only dereferenced when it has rows, and so is non-null.
  for (int i = 0; i < columns; ++i) table.SetText(0, i, tmpl->GetText(i, 0));

  const CFieldRecord* field = grade.GetField(subject);
  const std::string name = field ? field->m_szName : std::string();
  table.m_strTitle = grade.m_strName + "各班成绩分析表 [ " + name + " ]";
  table.m_strPrintTitle = grade.m_strName + name + "各班成绩分析表";
  // The titles are set before this early return, so even an empty report carries its heading.
  if (!field || !tmpl) return table;

  const std::vector<std::string> formulas =
      RewriteSubjectFormulas(*tmpl, name, field->m_dFullScore, FieldNames(grade.Fields()));
  int slot = grade.FirstClass();
  // The rows stop at the class count or at the end of the slot walk (a negative slot), whichever
  // comes first.
  for (int row = 1; row <= grade.m_nClassCount && slot >= 0; ++row, slot = grade.NextClass(slot)) {
    const CCjTable* cls = grade.GetClass(slot);
    for (std::size_t j = 0; j < formulas.size(); ++j)
      table.SetText(row, static_cast<int>(j), cls->EvalFormula(formulas[j]));
  }
  return table;
}

CDataTable* TemplateForMode(CGradeCj& grade, const std::string& mode) {
  if (mode == kSubjectTemplateMode) return grade.m_pSubjectTemplate.get();
  if (mode == kTeacherTemplateMode) return grade.m_pTeacherTemplate.get();
  return nullptr;
}

CReportTable BuildFormulaEditorTable(const CDataTable& tmpl) {
  CReportTable table;
  table.Resize(tmpl.GetRowCount() + 1, 3);
  table.m_nFixedRows = 1;
  table.m_nFixedCols = 1;
  table.SetText(0, 1, "标题");
  table.SetText(0, 2, "内容");
  for (int r = 0; r < tmpl.GetRowCount(); ++r) {
    table.SetText(r + 1, 1, tmpl.GetText(r, 0));
    table.SetText(r + 1, 2, tmpl.GetText(r, 1));
  }
  NumberFormulaRows(table);
  return table;
}

void NumberFormulaRows(CReportTable& editor) {
  for (int r = 1; r < editor.GetRowCount(); ++r) editor.SetText(r, 0, core::FormatInt(r));
}

// The editor's heading row is not a template row. An editor with no rows at all clears the
// template.
void StoreFormulaTemplate(const CReportTable& editor, CDataTable& tmpl) {
  const int rows = editor.GetRowCount() > 0 ? editor.GetRowCount() - 1 : 0;
  // The column count is only raised, so any columns past the second keep their count.
  if (tmpl.GetColumnCount() < 2) tmpl.SetColumnCount(2);
  tmpl.SetRowCount(rows);
  for (int i = 0; i < rows; ++i) {
    tmpl.SetText(i, 0, editor.GetText(i + 1, 1));
    tmpl.SetText(i, 1, editor.GetText(i + 1, 2));
  }
}
