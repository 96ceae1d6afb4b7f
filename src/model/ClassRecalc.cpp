/*
 * Keeps the formula columns of one class table in step with its data and records each cell whose
 * text it changed. Every entry point (one edited cell, some rows, all rows, a whole grade) ends in
 * RecalcCell or EmptyFormulaCells. Store writes expression and conditional cells and records a
 * change only when the text differs. Rank columns are refilled whole by FillRankColumn, which
 * finds changes by comparing each row with a snapshot. KindOf reads a column's formula through
 * m_source, built over the same table.
 */
#include "model/ClassRecalc.h"

#include <string>

#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/RecalcOrder.h"

namespace formula {

CClassRecalc::CClassRecalc(CCjTable& table) : m_table(table), m_source(table) {}

FormulaKind CClassRecalc::KindOf(int col) const {
  const CFieldRecord* field = m_source.GetField(col);
  return field ? GetFormulaKind(field->m_szFormula) : FormulaKind::None;
}

void CClassRecalc::Store(int row, int col, const std::string& text) {
  // Skipping equal text keeps Changes() to cells that really differ, so reproducing an old result
  // lists nothing.
  if (m_table.GetText(row, col) == text) return;
  m_table.SetText(row, col, text);
  m_changes.emplace(row, col);
}

void CClassRecalc::FillRankColumn(int col) {
  const CFieldRecord* field = m_source.GetField(col);
  if (!field || KindOf(col) != FormulaKind::Rank) return;
  const int rows = m_table.GetRowCount();
  // Snapshot of the column, compared row by row after the refill to find the changed cells.
  std::vector<std::string> before(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) before[static_cast<std::size_t>(r)] = m_table.GetText(r, col);
  m_table.FillRankColumn(RankFieldName(field->m_szFormula), col);
  const std::vector<char> filled = m_table.FilledRows();
  for (int r = 0; r < rows; ++r) {
    // A rank of a field that is not there ranks nothing: the rows nobody
    // filled must still not keep one.
    if (!filled[static_cast<std::size_t>(r)]) m_table.SetText(r, col, std::string());
    if (m_table.GetText(r, col) != before[static_cast<std::size_t>(r)]) m_changes.emplace(r, col);
  }
}

bool CClassRecalc::RecalcCell(int row, int col) {
  switch (KindOf(col)) {
    // The whole class is refilled here; false keeps the caller from following dependents from this
    // one cell.
    case FormulaKind::Rank: FillRankColumn(col); return false;
    case FormulaKind::Expression:
    case FormulaKind::Conditional: {
      std::string text;
      // A failed evaluation stores an empty text, so no older result survives.
      if (!CFormulaEngine(m_source).EvaluateFieldFormula(row, col, text)) text.clear();
      Store(row, col, text);
      return true;
    }
    case FormulaKind::None: break;
  }
  return false;
}

void CClassRecalc::EmptyFormulaCells(int row) {
  for (int c = 0; c < m_source.GetFieldCount(); ++c) {
    const FormulaKind kind = KindOf(c);
    // Rank columns are skipped here and refilled below over the whole class.
    if (kind == FormulaKind::Expression || kind == FormulaKind::Conditional) Store(row, c, std::string());
  }
  // The row's values have left the ranking.
  for (int c = 0; c < m_source.GetFieldCount(); ++c)
    if (KindOf(c) == FormulaKind::Rank) FillRankColumn(c);
}

std::vector<std::string> CClassRecalc::FieldNames() const {
  std::vector<std::string> names;
  for (int c = 0; c < m_source.GetFieldCount(); ++c) names.push_back(m_source.GetField(c)->m_szName);
  return names;
}

void CClassRecalc::EmptyUnreadableCells(int row, const std::vector<char>& skip) {
  // Nearly every edit reaches every formula column: the names are gathered
  // only when one is left to check.
  std::vector<std::string> names;
  for (int c = 0; c < m_source.GetFieldCount(); ++c) {
    const FormulaKind kind = KindOf(c);
    if (skip[static_cast<std::size_t>(c)] || (kind != FormulaKind::Expression && kind != FormulaKind::Conditional))
      continue;
    // An empty cell has nothing stale; the check is asked only of a result.
    if (m_table.GetText(row, c).empty()) continue;
    // Gathered once, at the first cell that needs the check.
    if (names.empty()) names = FieldNames();
    if (UnreadableFormulaFault(m_source.GetField(c)->m_szFormula, names).empty()) continue;
    // Only a non-empty cell of a formula the engine reports a fault for reaches this point.
    Store(row, c, std::string());
    // What was worked out from the old result follows it.
    VisitDependentColumns(m_source, c, [&](int d) { return RecalcCell(row, d); });
  }
}

void CClassRecalc::RecalcAfterEdit(int row, int col) {
  if (row < 0 || row >= m_table.GetRowCount() || !m_source.GetField(col)) return;
  // Example: text typed into a formula column of an otherwise empty row makes this true, so the
  // row is calculated rather than emptied.
  const bool typedIntoFormula = KindOf(col) != FormulaKind::None && !m_table.GetText(row, col).empty();
  if (!typedIntoFormula && !m_table.IsRowFilled(row)) {
    EmptyFormulaCells(row);
    return;
  }
  // The edited column is the user's; the visited ones were just worked out
  // (a formula that fails there is emptied already).
  std::vector<char> done(static_cast<std::size_t>(m_source.GetFieldCount()), 0);
  // Marking the edited column keeps the unreadable-formula pass from emptying what the user typed.
  done[static_cast<std::size_t>(col)] = 1;
  VisitDependentColumns(m_source, col, [&](int c) {
    done[static_cast<std::size_t>(c)] = 1;
    return RecalcCell(row, c);
  });
  EmptyUnreadableCells(row, done);
}

void CClassRecalc::RecalcRows(const std::vector<int>& rows) {
  std::vector<int> valid;
  std::vector<bool> filled;
  // Read once, before any result is written.
  const std::vector<char> students = m_table.FilledRows();
  for (int r : rows) {
    // Rows out of range are dropped, so valid and filled stay the same length and index together.
    if (r < 0 || r >= m_table.GetRowCount()) continue;
    valid.push_back(r);
    filled.push_back(students[static_cast<std::size_t>(r)] != 0);
  }
  // Each column comes after the ones it names; a rank column is refilled once for the whole class,
  // whichever rows were asked for.
  for (int col : GetRecalcAllOrder(m_source)) {
    if (KindOf(col) == FormulaKind::Rank) {
      FillRankColumn(col);
      continue;
    }
    for (std::size_t i = 0; i < valid.size(); ++i) {
      if (filled[i]) RecalcCell(valid[i], col);
      else Store(valid[i], col, std::string());
    }
  }
}

void CClassRecalc::RecalcAll() {
  std::vector<int> rows(static_cast<std::size_t>(m_table.GetRowCount()));
  for (int r = 0; r < m_table.GetRowCount(); ++r) rows[static_cast<std::size_t>(r)] = r;
  RecalcRows(rows);
}

bool RecalcGrade(CGradeCj& grade) {
  bool changed = false;
  for (int s = 0; s < CGradeCj::kSlots; ++s) {
    CCjTable* cls = grade.GetClass(s);
    // Empty slots are skipped.
    if (!cls) continue;
    CClassRecalc recalc(*cls);
    recalc.RecalcAll();
    // RecalcAll has already run, so the short circuit skips no work; the result is true once any
    // class changed a cell.
    changed = changed || recalc.Changed();
  }
  return changed;
}

}  // namespace formula
