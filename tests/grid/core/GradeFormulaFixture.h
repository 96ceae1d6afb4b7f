#pragma once
// A class table laid out like the new-file wizard's default grade, without a
// grade: the table carries its own field records. Also what a bound grid does
// with the formula engine after an edit and after a block operation, applied
// straight to the table.
#include <memory>
#include <string>
#include <vector>

#include "grid/core/FormulaEngine.h"
#include "grid/core/RecalcOrder.h"
#include "model/CjTable.h"

struct FieldSpec {
  std::string name;
  char type;
  int width;
  int decimals;
  int fullScore;
  std::string formula;
};

inline std::unique_ptr<CCjTable> MakeTable(const std::vector<FieldSpec>& specs,
                                           const std::vector<std::vector<std::string>>& rows) {
  auto table = std::make_unique<CCjTable>();
  for (const FieldSpec& s : specs) {
    auto record = s.type == FIELD_NUM ? std::make_unique<CFieldRecord>(s.name, s.width, s.decimals, s.fullScore)
                                      : std::make_unique<CFieldRecord>(s.name, s.width);
    record->SetFormula(s.formula);
    table->m_fields.push_back(std::move(record));
  }
  table->SetColumnCount(static_cast<int>(specs.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      table->SetText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
  return table;
}

// 学籍号 姓名 语文 数学 英语 总分 平均 名次 等级
enum GradeColumn { kId, kName, kChinese, kMath, kEnglish, kTotal, kAverage, kRank, kLevel };

inline std::vector<FieldSpec> GradeFields() {
  return {
      {"学籍号", FIELD_CHAR, 13, 0, 0, ""},
      {"姓名", FIELD_CHAR, 8, 0, 0, ""},
      {"语文", FIELD_NUM, 5, 1, 150, ""},
      {"数学", FIELD_NUM, 5, 1, 150, ""},
      {"英语", FIELD_NUM, 5, 1, 150, ""},
      {"总分", FIELD_NUM, 5, 1, 450, "=语文+数学+英语"},
      {"平均", FIELD_NUM, 5, 1, 150, "=总分/3"},
      {"名次", FIELD_NUM, 3, 0, 0, "=index(总分)"},
      {"等级", FIELD_CHAR, 6, 0, 0, "=if(总分>=240,\"优秀\",if(总分>=180,\"及格\",\"不及格\"))"},
  };
}

// Recalculates one formula cell of a data row as the grid does; answers
// whether dependents should follow.
inline bool RecalcCell(CCjTable& table, int row, int col) {
  CCjTableRowSource source(table);
  const CFieldRecord* field = source.GetField(col);
  if (GetFormulaKind(field->m_szFormula) == FormulaKind::Rank) {
    table.FillRankColumn(RankFieldName(field->m_szFormula), col);
    return false;
  }
  std::string text;
  if (!CFormulaEngine(source).EvaluateFieldFormula(row, col, text)) return false;
  table.SetText(row, col, text);
  return true;
}

inline void RecalcAfterEdit(CCjTable& table, int row, int col) {
  CCjTableRowSource source(table);
  VisitDependentColumns(source, col, [&](int c) { return RecalcCell(table, row, c); });
}

inline void RecalcAll(CCjTable& table) {
  CCjTableRowSource source(table);
  for (int col : GetRecalcAllOrder(source)) {
    if (GetFormulaKind(source.GetField(col)->m_szFormula) == FormulaKind::Rank) {
      RecalcCell(table, 0, col);
      continue;
    }
    for (int row = 0; row < table.GetRowCount(); ++row) RecalcCell(table, row, col);
  }
}
