/*
 * Builds the data of the selection dialog. BuildMergedTable lends every filled row of each class
 * to one table, sorted by 总分. ListItems reads either one class or that merged table through the
 * same column list. SaveChecks writes the ticks back, by index, into the table that ListedTable
 * names, and because the rows are shared, a tick in the merged list changes the class's own row.
 */
#include "reports/core/Selection.h"

#include "model/CjTable.h"
#include "model/GradeCj.h"

namespace selection {

std::unique_ptr<CCjTable> BuildMergedTable(CGradeCj& grade) {
  auto merged = std::make_unique<CCjTableView>();
  merged->AttachGrade(nullptr, &grade);
  merged->SetColumnCount(grade.GetFieldCount());
  for (int slot = grade.FirstClass(); slot >= 0; slot = grade.NextClass(slot)) {
    CCjTable* cls = grade.GetClass(slot);
    const std::vector<char> filled = cls->FilledRows();
    for (int r = 0; r < cls->GetRowCount(); ++r) {
      // Rows that nobody filled do not appear in the merged table.
      if (!filled[static_cast<std::size_t>(r)]) continue;  // no student to choose
      CDataRow* row = cls->GetRow(r);
      // Each row points to its class, so that ListItems can show the class label for each merged
      // row.
      row->m_pTable = cls;
      merged->AppendBorrowedRow(row);
    }
  }
  for (int i = 0; i < grade.GetFieldCount(); ++i)
    if (grade.GetField(i)->m_szName == "总分") {
      merged->Sort(i, SORT_DESCENDING);
      // Any field named 总分 triggers a descending sort, and ApplySortOrder makes that order the
      // table's row order.
      merged->ApplySortOrder();
    }
  return merged;
}

std::vector<int> SelectionColumns(const CGradeCj& grade) {
  std::vector<int> columns;
  for (int i = 0; i < grade.GetFieldCount(); ++i) {
    const CFieldRecord* field = grade.GetField(i);
    // Numeric fields are listed only when they are named 总分.
    if (!field->IsNumeric() || field->m_szName == "总分") columns.push_back(i);
  }
  return columns;
}

std::vector<std::string> ColumnTitles(const CGradeCj& grade, int slot) {
  std::vector<std::string> titles;
  for (int i : SelectionColumns(grade)) titles.push_back(grade.GetField(i)->m_szName);
  if (slot < 0) titles.emplace_back("班级");
  return titles;
}

CDataTable* ListedTable(const CGradeCj& grade, CCjTable* merged, int slot) {
  if (slot < 0) return merged;
  return grade.GetClass(slot);
}

std::vector<CSelectionItem> ListItems(const CGradeCj& grade, const CCjTable* merged, int slot) {
  std::vector<CSelectionItem> items;
  const std::vector<int> columns = SelectionColumns(grade);
  const CCjTable* table = slot < 0 ? merged : grade.GetClass(slot);
  if (!table) return items;
  for (int r = 0; r < table->GetRowCount(); ++r) {
    CSelectionItem item;
    int totalCol = -1;
    for (int c : columns) {
      const std::string& name = grade.GetField(c)->m_szName;
      if (name == "总分") totalCol = c;
      // In the whole-grade list, a 排名 column shows the grade rank of 总分, but only when 总分 came
      // earlier among the listed columns; otherwise the stored text is shown.
      if (slot < 0 && name == "排名" && totalCol >= 0)
        item.texts.push_back(table->GetRankText(r, totalCol, RANK_GRADE));
      else item.texts.push_back(table->GetText(r, c));
    }
    const CDataRow* row = table->GetRow(r);
    // A row with no class gets an empty label.
    if (slot < 0) item.texts.push_back(row->m_pTable ? row->m_pTable->m_strLabel : std::string());
    item.checked = row->m_bSelected != 0;
    items.push_back(std::move(item));
  }
  return items;
}

int SaveChecks(CDataTable* listed, const std::vector<bool>& checks) {
  if (!listed) return 0;
  int changed = 0;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    CDataRow* row = listed->GetRow(static_cast<int>(i));
    // Checks beyond the table's last row are ignored.
    if (!row) break;
    const int flag = checks[i] ? 1 : 0;
    if (row->m_bSelected != flag) {
      row->m_bSelected = flag;
      ++changed;
    }
  }
  return changed;
}

}  // namespace selection
