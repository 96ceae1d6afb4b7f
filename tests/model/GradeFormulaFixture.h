#pragma once
// A class table laid out like the new-file wizard's default grade, without a
// grade: the table carries its own field records.
#include <memory>
#include <string>
#include <vector>

#include "model/CjTable.h"
#include "model/FormulaEngine.h"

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

// Number fields (width 8, one decimal, full score 1000) as (name, formula).
inline std::vector<FieldSpec> Numbers(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::vector<FieldSpec> specs;
  for (const auto& [name, formula] : fields) specs.push_back({name, FIELD_NUM, 8, 1, 1000, formula});
  return specs;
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
