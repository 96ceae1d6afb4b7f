#pragma once
// Which formula columns of a class table to recalculate, and in what order.
//
// A column depends on a field when its formula text, without blanks, contains
// the field's name. That test is deliberately loose (a formula naming 数学2
// also names 数学, one naming 总分 also names 分), so cycles can appear that
// the formulas do not really have; both kinds are cut where they close.
#include <functional>
#include <string>
#include <vector>

#include "model/FormulaEngine.h"

namespace formula {

// Whether the formula's blank-free text contains the (non-empty) name.
bool FormulaNamesField(const std::string& formula, const std::string& name);

// After column col of one row changed: visits, depth first and left to right,
// every formula column that names col's field. `recalc` (column) recalculates
// that column in the row and answers whether it wrote a new value; only then
// are the column's own dependents visited. Rank columns ("=index(") are
// recalculated but their dependents are not. A column already on the current
// path (col itself included) is skipped, so the walk always ends; a column
// may be visited more than once, the last visit seeing all new inputs.
//
//   VisitDependentColumns(source, col, [&](int c) { return RecalcCell(row, c); });
void VisitDependentColumns(const IFieldSource& fields, int col, const std::function<bool(int)>& recalc);

// The columns VisitDependentColumns visits when every "=" formula succeeds.
std::vector<int> GetDependentOrder(const IFieldSource& fields, int col);

// Every formula column (rank columns included) ordered so that each comes
// after the formula columns it names: after a paste, fill or clear every
// formula sees fresh inputs, also one naming a column to its right.
// Independent columns keep their left-to-right order; inside a cycle the
// column reached first goes last.
std::vector<int> GetRecalcAllOrder(const IFieldSource& fields);

}  // namespace formula
