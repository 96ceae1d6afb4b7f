/*
 * Checks analysis-template cells before an editor stores them, returning the reason a cell would
 * not read as it says. The two editor walks rewrite each cell in place through ReadTemplateCell
 * with one field-name index, then check it. Class-analysis cells are checked by function word:
 * sum/aver/max/min need an existing field, and count/per need a condition formula::CheckCondition
 * accepts. Subject and teacher formulas first pass if they are a bare field function. Count/per
 * forms must write every 满分 as 满分*N%. They are then expanded against a full score of 100 and
 * checked as class cells, with 分数 counted as a field. The walk stops at the first refused cell and
 * hands its editor position back through the out parameters.
 */
#include "reports/core/TemplateCheck.h"

#include <algorithm>
#include <string_view>

#include "model/FormulaEngine.h"
#include "model/GradeCj.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "reports/core/SubjectAnalysis.h"

namespace {

const std::string kScore = "分数";
const std::string kFullScore = "满分";

bool IsFieldFunction(std::string_view word) {
  return word == "sum" || word == "aver" || word == "max" || word == "min";
}

bool IsName(const std::vector<std::string>& names, const std::string& text) {
  return std::find(names.begin(), names.end(), text) != names.end();
}

// Every 满分 must be written 满分*N% with a number N, the only form the
// reports expand; elsewhere it would read as a field that does not exist.
std::string CheckFullScoreMarks(const std::string& text) {
  for (std::size_t at = text.find(kFullScore); at != std::string::npos; at = text.find(kFullScore, at + 1)) {
    // The number starts one past 满分, that is, after the "*" that the next test requires.
    const std::size_t number = at + kFullScore.size() + 1;
    const std::size_t percent = text.find('%', number);
    // 满分 at the very end compares an empty tail with "*" and is refused. "满分*80%" passes; "满分80%"
    // and "满分*x%" do not.
    if (text.compare(at + kFullScore.size(), 1, "*") != 0 || percent == std::string::npos ||
        !core::ReadUserNumber(text.substr(number, percent - number)))
      return "满分须写成“满分*N%”（N为数，如 满分*80%）";
  }
  return std::string();
}

std::string CellFault(const std::string& cell, const std::string& fault) {
  return core::FormatMessage("“%s”有误：%s", {cell, fault});
}

}  // namespace

std::vector<std::string> GradeFieldNames(const CGradeCj& grade) { return FieldNames(grade.Fields()); }

std::string CheckClassTemplateCell(const std::string& cell, const std::vector<std::string>& fieldNames) {
  // Read as the class table's evaluator reads it.
  const std::string text = core::RemoveBlanks(cell);
  const std::size_t open = text.find('(');
  // Text with no "(" is plain text and is accepted as it stands.
  if (open == std::string::npos) return std::string();
  const std::string word = text.substr(0, open);
  // Every ")" after the opening one is removed, so "sum(PE)" gives the argument "PE".
  const std::string argument = core::ReplaceAll(text.substr(open + 1), ")", "");
  if (IsFieldFunction(word)) {
    if (argument.empty()) return core::FormatMessage("“%s”中缺少字段名", {text});
    if (!IsName(fieldNames, argument)) return core::FormatMessage("“%s”不是本年级的字段名", {argument});
    return std::string();
  }
  if (word == "count" || word == "per") return formula::CheckCondition(argument, fieldNames);
  return std::string();
}

std::string CheckSubjectTemplateFormula(const std::string& formula, const std::vector<std::string>& fieldNames) {
  const std::string t = NormalizeTemplateFormula(formula);
  // sum() aver() max() min(): the subject is the field.
  if (core::EndsWith(t, "()") && IsFieldFunction(std::string_view(t).substr(0, t.size() - 2))) return std::string();
  // Other texts, such as "sum(PE)" or ClassName(), get the class-cell check, where unknown
  // function words pass.
  if (!IsConditionTemplateFormula(t)) return CheckClassTemplateCell(t, fieldNames);
  std::string fault = CheckFullScoreMarks(t);
  if (!fault.empty()) return fault;
  // 分数 stands for the subject; any full score gives numbers of the same form.
  std::vector<std::string> names = fieldNames;
  names.push_back(kScore);
  // Any full score yields a plain number, so 100 serves for the check. "count(分数>=满分*60%)" becomes
  // "count(分数>=60)".
  return CheckClassTemplateCell(ExpandFullScorePercent(t, 100.0), names);
}

std::string ReadClassTemplateEditor(CReportTable& editor, const std::vector<std::string>& fieldNames, int& row,
                                    int& col) {
  const formula::CFieldNameIndex names(fieldNames);
  for (int r = 1; r < editor.GetRowCount(); ++r)
    for (int c = 1; c < editor.GetColumnCount(); ++c) {
      const std::string cell = ReadTemplateCell(editor.GetText(r, c), names);
      // The read form is written back before the check, so the editor shows it even when the cell
      // is refused.
      editor.SetText(r, c, cell);
      const std::string fault = CheckClassTemplateCell(cell, fieldNames);
      if (fault.empty()) continue;
      row = r;
      col = c;
      // r and c are editor positions: data starts at 1, after the heading row and the number
      // column.
      return core::FormatMessage("第%d行第%d列", {core::FormatInt(r), core::FormatInt(c)}) + CellFault(cell, fault);
    }
  return std::string();
}

std::string ReadFormulaTemplateEditor(CReportTable& editor, const std::vector<std::string>& fieldNames, int& row) {
  // Column 2 holds the formula in the layout BuildFormulaEditorTable produces.
  constexpr int kFormulaColumn = 2;
  const formula::CFieldNameIndex names(fieldNames);
  for (int r = 1; r < editor.GetRowCount(); ++r) {
    const std::string cell = ReadTemplateCell(editor.GetText(r, kFormulaColumn), names);
    editor.SetText(r, kFormulaColumn, cell);
    const std::string fault = CheckSubjectTemplateFormula(cell, fieldNames);
    if (fault.empty()) continue;
    row = r;
    return core::FormatMessage("第%d行“内容”列", {core::FormatInt(r)}) + CellFault(cell, fault);
  }
  return std::string();
}
