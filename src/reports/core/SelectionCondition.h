#pragma once
// Display by condition and the query list: the working copy of the shown
// table, the condition text built term by term, the rows that satisfy it,
// and the two preset query texts.
#include <memory>
#include <string>
#include <vector>

#include "model/ReportTable.h"

class CCjTable;
class CGradeCj;

namespace condition {

// A copy (texts and field records) of the grade's current class, else of its
// whole-grade table, which is built first when the grade has none yet.
std::unique_ptr<CCjTable> CopySourceTable(CGradeCj& grade);

// Adds "field" + "comparison" + "value" (blanks removed) to the condition,
// after one blank when it is not empty. False, with the message to show in
// `error` and the part to focus in `part` (0 field, 1 comparison, 2 value),
// when a part is empty.
bool AddTerm(std::string& condition, const std::string& field, const std::string& comparison, const std::string& value,
             std::string& error, int& part);
// Appends " 且" / " 或" to the condition less its trailing blanks. False,
// with "条件中没有内容", when nothing is left.
bool AppendJoin(std::string& condition, const std::string& word, std::string& error);

// The condition as typed, read as it is evaluated: with the work table's
// field names, full-width forms outside them as ASCII
// (formula::ReadFormulaText), trimmed; names keep their case (PE).
std::string ReadCondition(const CCjTable& work, const std::string& typed);
// Why the typed condition cannot be shown: an operand that is neither a
// field of the work table nor a number, or a term without its comparison
// sign (formula::CheckCondition). "" when it can, and for the empty
// condition, which shows every row.
std::string CheckCondition(const CCjTable& work, const std::string& typed);

// The work table's rows that meet the typed condition (read by
// ReadCondition; empty = every row): a header of field names, one row per
// match, widths in proportion to the columns' display widths over
// clientWidth.
CReportTable BuildMatches(CCjTable& work, const std::string& condition, int clientWidth);

// "<grade name>[<class label>]成绩查询表".
std::string PrintTitle(const CGradeCj& grade);

struct CQueryPreset {
  std::string name;
  std::string text;
};
// "总分600分以上" and "年级前100名" with their texts.
const std::vector<CQueryPreset>& QueryPresets();

}  // namespace condition
