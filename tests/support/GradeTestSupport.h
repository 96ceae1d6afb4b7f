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

// 姓名, 语文, 数学（文）, 物理２ (full score 100), 英语Ａ, 总分 (worked out by
// `total`) and 名次 (=index(总分)): names written with full-width forms, as
// schools name them, and a class (1)班 of 甲 (290), 乙 (310) and 丙 (260),
// its default analysis settings naming the fields as they are written.
inline void AddFullWidthNamedGrade(CGradeCj& grade, const std::string& total) {
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 150));
  grade.AddFieldCopy(CFieldRecord("数学（文）", 5, 1, 150));
  grade.AddFieldCopy(CFieldRecord("物理２", 5, 1, 100));
  grade.AddFieldCopy(CFieldRecord("英语Ａ", 5, 1, 150));
  AddFormulaField(grade, "总分", total);
  CFieldRecord rank("名次", 5);
  rank.SetFormula("=index(总分)");
  grade.AddFieldCopy(rank);
  grade.SetDefaultBands();
  AttachRows(grade, 0,
             {{"甲", "80", "90", "60", "60", "290.0", "2"},
              {"乙", "85", "95", "70", "60", "310.0", "1"},
              {"丙", "70", "80", "50", "60", "260.0", "3"}});
}
