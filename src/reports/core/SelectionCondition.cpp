/*
 * Drives the condition query. CopySourceTable copies the current class, or the grade table, into a
 * work table. AddTerm and AppendJoin build the condition text piece by piece, and CheckCondition
 * reports its errors. BuildMatches filters the work table and copies the matching rows into a grid
 * with a header row. ReadCondition turns the typed condition into text against the work table's
 * field names, and CheckCondition and BuildMatches both pass the condition through it first.
 */
#include "reports/core/SelectionCondition.h"

#include <algorithm>

#include "model/CjTable.h"
#include "model/FormulaEngine.h"
#include "model/GradeCj.h"
#include "platform/core/Text.h"

namespace condition {

std::unique_ptr<CCjTable> CopySourceTable(CGradeCj& grade) {
  const CCjTable* source = grade.GetClass(grade.m_nCurClass);
  if (!source) {
    // With no current class, the grade table is used, and it is built first when it does not exist
    // yet.
    if (!grade.m_pGradeTable) grade.BuildGradeTable();
    source = grade.m_pGradeTable.get();
  }
  auto work = std::make_unique<CCjTable>();
  const int rows = source->GetRowCount();
  const int cols = source->GetColumnCount();
  work->SetColumnCount(cols);
  work->SetRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) work->SetText(r, c, source->GetText(r, c));
  for (int c = 0; c < cols; ++c)
    if (const CFieldRecord* field = source->GetField(c)) work->AddFieldCopy(*field);
  return work;
}

bool AddTerm(std::string& condition, const std::string& field, const std::string& comparison, const std::string& value,
             std::string& error, int& part) {
  // Example: field "语文", comparison ">=" and value " 90" append "语文>=90", with a space first when
  // the condition already has text.
  const std::string f = core::RemoveBlanks(field);
  const std::string c = core::RemoveBlanks(comparison);
  const std::string v = core::RemoveBlanks(value);
  if (f.empty()) {
    error = "没有选择科目";
    // part tells the caller which input is missing: 0 the field, 1 the comparison, 2 the value.
    part = 0;
    return false;
  }
  if (c.empty()) {
    error = "没有选择比较方法";
    part = 1;
    return false;
  }
  if (v.empty()) {
    error = "没有输入比较的数值";
    part = 2;
    return false;
  }
  if (!condition.empty()) condition += ' ';
  condition += f + c + v;
  return true;
}

bool AppendJoin(std::string& condition, const std::string& word, std::string& error) {
  std::string text = core::TrimRight(condition);
  if (text.empty()) {
    error = "条件中没有内容";
    return false;
  }
  // Trailing blanks are dropped before the word is added, so "语文>=90 " and "且" give "语文>=90 且".
  condition = text + " " + word;
  return true;
}

namespace {

// The names a condition on the work table may read.
std::vector<std::string> WorkFieldNames(const CCjTable& work) {
  std::vector<std::string> names;
  for (int c = 0; c < work.GetColumnCount(); ++c)
    if (const CFieldRecord* field = work.GetField(c)) names.push_back(field->m_szName);
  return names;
}

std::string ReadCondition(const std::string& typed, const std::vector<std::string>& names) {
  // A condition holds no function word: nothing is folded, so a field
  // named PE is read as PE.
  return core::Trim(formula::ReadFormulaText(typed, names));
}

}  // namespace

std::string ReadCondition(const CCjTable& work, const std::string& typed) {
  return ReadCondition(typed, WorkFieldNames(work));
}

std::string CheckCondition(const CCjTable& work, const std::string& typed) {
  const std::vector<std::string> names = WorkFieldNames(work);
  const std::string text = ReadCondition(typed, names);
  // An empty condition gives an empty result, with no check made.
  if (text.empty()) return std::string();
  return formula::CheckCondition(text, names);
}

CReportTable BuildMatches(CCjTable& work, const std::string& condition, int clientWidth) {
  const std::string text = ReadCondition(work, condition);
  // FilterRows returns the number of matches, and matching row i is read through GetFilteredText.
  const int n = work.FilterRows(text);
  const int cols = work.GetColumnCount();
  CReportTable grid;
  grid.Resize(n + 1, cols);
  grid.m_nFixedRows = 1;
  for (int j = 0; j < cols; ++j) {
    const CFieldRecord* field = work.GetField(j);
    grid.Set(0, j, field ? field->m_szName : std::string());
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < cols; ++j) grid.Set(i + 1, j, work.GetFilteredText(i, j));
  const int d = work.GetDisplayWidth();
  if (d > 0)
    for (int j = 0; j < cols; ++j) {
      const CFieldRecord* field = work.GetField(j);
      // A column keeps at least one pixel, even for a field of no width.
      grid.m_widths.push_back(
          std::max(1, static_cast<int>(static_cast<long long>(clientWidth) * (field ? field->m_nWidth : 0) / d)));
    }
  return grid;
}

std::string PrintTitle(const CGradeCj& grade) {
  std::string title = grade.m_strName;
  // The class label is added only when a current class exists.
  if (const CCjTable* cls = grade.GetClass(grade.m_nCurClass)) title += cls->m_strLabel;
  return title + "成绩查询表";
}

const std::vector<CQueryPreset>& QueryPresets() {
  // Each preset's text holds 条件, 排序 and 范围 lines separated by CR LF.
  static const std::vector<CQueryPreset> presets = {
      {"总分600分以上", "[条件]总分>=600\r\n[排序]总分降序\r\n[范围]"},
      {"年级前100名", "[条件]\r\n[排序]总分降序\r\n[范围]前100名"},
  };
  return presets;
}

}  // namespace condition
