#pragma once
// The student selection: the all-students table sharing the classes' rows,
// the columns listed, the list items of a class or of the whole grade, and
// the checks written back into the rows' selected flags.
#include <memory>
#include <string>
#include <vector>

class CCjTable;
class CDataTable;
class CGradeCj;

namespace selection {

// Every row of every class in slot order (the rows themselves, each knowing
// its class), sorted descending by 总分. Destroying the table lets go of the
// rows without deleting them.
std::unique_ptr<CCjTable> BuildMergedTable(CGradeCj& grade);

// Fields listed: every field that is not numeric or is named 总分.
std::vector<int> SelectionColumns(const CGradeCj& grade);
// Their titles; the all-students list (slot -1) ends with 班级.
std::vector<std::string> ColumnTitles(const CGradeCj& grade, int slot);

struct CSelectionItem {
  std::vector<std::string> texts;
  bool checked = false;
};

// The items of one class in row order, or (slot -1) of the merged table in
// its order, where a 排名 column after the 总分 column shows the grade rank
// of 总分 and the last column the row's class label.
std::vector<CSelectionItem> ListItems(const CGradeCj& grade, const CCjTable* merged, int slot);

// The table whose row i is list item i: the class, or the merged table.
CDataTable* ListedTable(const CGradeCj& grade, CCjTable* merged, int slot);

// Each row of the listed table takes its item's check; the number of flags
// that really changed.
int SaveChecks(CDataTable* listed, const std::vector<bool>& checks);

}  // namespace selection
