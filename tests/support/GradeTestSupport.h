#pragma once
// Small grades for the model's and the programs' tests alike: the usual
// score fields, fields worked out by a formula, and classes given cell by
// cell (no Qt, no test framework).
#include <memory>
#include <string>
#include <vector>

#include "model/CjTable.h"
#include "model/GradeCj.h"

using CellRows = std::vector<std::vector<std::string>>;

// 姓名, then 语文 and 数学 (full score 150 each).
inline void AddNameAndScores(CGradeCj& grade) {
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 150));
  grade.AddFieldCopy(CFieldRecord("数学", 5, 1, 150));
}

// A number field (width 6, one decimal, full score 300) worked out by
// `formula`, stored as given.
inline void AddFormulaField(CGradeCj& grade, const std::string& name, const std::string& formula) {
  CFieldRecord field(name, 6, 1, 300);
  field.SetFormula(formula);
  grade.AddFieldCopy(field);
}

// Writes `rows` over the table from its first row and column.
inline void FillRows(CCjTable& table, const CellRows& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      table.SetText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
}

// A class in `slot` over the grade's fields holding just `rows`.
inline void AttachRows(CGradeCj& grade, int slot, const CellRows& rows) {
  auto table = std::make_unique<CCjTable>();
  table->SetColumnCount(grade.GetFieldCount());
  table->SetRowCount(static_cast<int>(rows.size()));
  FillRows(*table, rows);
  grade.AttachClass(std::move(table), slot);
}
