#pragma once
// Recalculates the formula columns of one class table: after one cell was
// edited, for some rows, or for every row. Everything that changes scores
// runs through here, whether a grid shows the class or not; a grid then only
// shows the cells listed in Changes().
//
//     formula::CClassRecalc recalc(table);
//     recalc.RecalcAfterEdit(row, col);
//     for (const auto& [r, c] : recalc.Changes()) ... show table.GetText(r, c) ...
//
// Two rules hold on every path:
// - A row nobody has filled (CCjTable::IsRowFilled) gets no results: its
//   formula cells are emptied. A row with any entered text is calculated.
// - A formula that gives no result in a row empties that cell; an older
//   result never stays. A formula the engine cannot read at all (a file
//   from elsewhere may hold one) names no field reliably, so after any edit
//   of a row its cell there is emptied too.
// Rank columns ("=index(") are refilled whole from the class table.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/FormulaEngine.h"

class CCjTable;
class CGradeCj;

namespace formula {

class CClassRecalc {
 public:
  // The table must outlive the recalculation.
  explicit CClassRecalc(CCjTable& table);

  // After data row `row`, column `col` changed: the formula columns naming
  // col's field, depth first (their dependents after them). A text typed
  // into a formula column counts as entered, so its row is calculated.
  void RecalcAfterEdit(int row, int col);
  // Every formula column for the given rows, each column after the ones it
  // names; rank columns over the whole class.
  void RecalcRows(const std::vector<int>& rows);
  void RecalcAll();
  // Refills rank column col from the field its formula names.
  void FillRankColumn(int col);

  // Cells (data row, column) whose text changed, so far.
  const std::set<std::pair<int, int>>& Changes() const { return m_changes; }
  bool Changed() const { return !m_changes.empty(); }

 private:
  FormulaKind KindOf(int col) const;
  // Recalculates one cell of a filled row; true when its dependents follow.
  bool RecalcCell(int row, int col);
  void EmptyFormulaCells(int row);
  std::vector<std::string> FieldNames() const;
  // The cells of unreadable formulas in the row, but those of the columns
  // in `skip`.
  void EmptyUnreadableCells(int row, const std::vector<char>& skip);
  void Store(int row, int col, const std::string& text);

  CCjTable& m_table;
  CCjTableRowSource m_source;
  std::set<std::pair<int, int>> m_changes;
};

// Recalculates every class of the grade; true when some text changed.
bool RecalcGrade(CGradeCj& grade);

}  // namespace formula
