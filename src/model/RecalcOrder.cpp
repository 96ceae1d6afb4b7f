/*
 * Builds recalculation orders over formula columns from a loose name-containment dependency test.
 * VisitFrom walks dependents depth first from the last column on a path, and recurses only through
 * non-rank columns whose recalculation wrote a value. AppendInOrder does a post-order depth-first
 * walk over the columns a formula names, so each column's inputs are appended before it. The
 * active and done flags shared across that walk cut cycles and keep each column in the order once.
 */
#include "model/RecalcOrder.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace formula {

namespace {

bool Contains(const std::vector<int>& columns, int col) {
  return std::find(columns.begin(), columns.end(), col) != columns.end();
}

FormulaKind KindOf(const IFieldSource& fields, int col) {
  const CFieldRecord* field = fields.GetField(col);
  return field ? GetFormulaKind(field->m_szFormula) : FormulaKind::None;
}

bool DependsOn(const IFieldSource& fields, int col, int on) {
  const CFieldRecord* field = fields.GetField(col);
  const CFieldRecord* named = fields.GetField(on);
  return field && named && FormulaNamesField(field->m_szFormula, named->m_szName);
}

void VisitFrom(const IFieldSource& fields, std::vector<int>& path, const std::function<bool(int)>& recalc) {
  const int changed = path.back();
  for (int i = 0; i < fields.GetFieldCount(); ++i) {
    const FormulaKind kind = KindOf(fields, i);
    // Checking the whole path, not just the changed column, is what stops A→B→A loops; a column
    // off the path can still be reached again through another branch.
    if (kind == FormulaKind::None || Contains(path, i) || !DependsOn(fields, i, changed)) continue;
    const bool wrote = recalc(i);
    if (kind == FormulaKind::Rank || !wrote) continue;
    path.push_back(i);
    VisitFrom(fields, path, recalc);
    path.pop_back();
  }
}

void AppendInOrder(const IFieldSource& fields, int col, std::vector<bool>& active, std::vector<bool>& done,
                   std::vector<int>& order) {
  const std::size_t at = static_cast<std::size_t>(col);
  active[at] = true;
  for (int j = 0; j < fields.GetFieldCount(); ++j) {
    const std::size_t dep = static_cast<std::size_t>(j);
    // Skipping an active column breaks a cycle at the edge that closes it; `j != col` also ignores
    // a formula that names its own field.
    if (j != col && !done[dep] && !active[dep] && KindOf(fields, j) != FormulaKind::None && DependsOn(fields, col, j))
      AppendInOrder(fields, j, active, done, order);
  }
  active[at] = false;
  done[at] = true;
  order.push_back(col);
}

}  // namespace

bool FormulaNamesField(const std::string& formula, const std::string& name) {
  return !name.empty() && core::RemoveBlanks(formula).find(name) != std::string::npos;
}

void VisitDependentColumns(const IFieldSource& fields, int col, const std::function<bool(int)>& recalc) {
  if (!fields.GetField(col)) return;
  std::vector<int> path{col};
  VisitFrom(fields, path, recalc);
}

std::vector<int> GetDependentOrder(const IFieldSource& fields, int col) {
  std::vector<int> order;
  // Answering true makes every visited non-rank column recurse into its own dependents.
  VisitDependentColumns(fields, col, [&](int c) {
    order.push_back(c);
    return true;
  });
  return order;
}

std::vector<int> GetRecalcAllOrder(const IFieldSource& fields) {
  // A negative field count is clamped to 0, which gives empty flag vectors and an empty order.
  const std::size_t count = static_cast<std::size_t>(std::max(fields.GetFieldCount(), 0));
  std::vector<bool> active(count, false);
  std::vector<bool> done(count, false);
  std::vector<int> order;
  for (int c = 0; c < static_cast<int>(count); ++c)
    if (!done[static_cast<std::size_t>(c)] && KindOf(fields, c) != FormulaKind::None)
      AppendInOrder(fields, c, active, done, order);
  return order;
}

}  // namespace formula
