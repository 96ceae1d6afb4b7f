// The aggregate formulas of the analysis templates and the row conditions.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "model/CjTable.h"
#include "model/FormulaEngine.h"
#include "platform/core/Edition.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace {

// UTF-8 is self-synchronising, so a plain search never matches across two
// characters (the search by whole characters the conditions need).
std::vector<std::string_view> SplitAll(std::string_view text, std::string_view separator) {
  // Empty pieces are kept: "语文>=60或" splits into "语文>=60" and "", and the empty part, having no
  // operator, makes the condition malformed. The separator must be non-empty, or the search would
  // never advance.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

// NaN and infinities give 0 and values beyond ±9e18 are clamped so the cast stays within long
// long; the rest truncate toward zero, so a full score of 99.9 gives 99.
long long TruncatedScore(double value) {
  if (!std::isfinite(value)) return 0;
  if (value >= 9.0e18) return static_cast<long long>(9.0e18);
  if (value <= -9.0e18) return static_cast<long long>(-9.0e18);
  return static_cast<long long>(value);
}

std::string Formatted(double value, int width, int decimals) {
  return core::TrimLeft(core::FormatFixed(value, width, decimals));
}

}  // namespace

// Blanks are removed first, so "sum( 语文 )" reads as "sum(语文)". The word before the first "("
// chooses the formula and every ")" is dropped from the argument; text with no "(" or an unknown
// word comes back without its blanks.
std::string CCjTable::EvalFormula(const std::string& formula) const {
  const std::string text = core::RemoveBlanks(formula);
  const std::size_t open = text.find('(');
  if (open == std::string::npos) return text;
  const std::string word = text.substr(0, open);
  const std::string argument = core::ReplaceAll(text.substr(open + 1), ")", "");
  if (word == "classname") return m_strLabel;
  if (word == "sum") return FormulaSum(argument);
  if (word == "aver") return FormulaAver(argument);
  if (word == "max") return FormulaMax(argument);
  if (word == "min") return FormulaMin(argument);
  if (word == "count") return FormulaCount(argument);
  if (word == "per") return FormulaPer(argument);
  return text;
}

// An unknown field gives ""; the total is shown at width 10 with the field's decimals, padding
// trimmed.
std::string CCjTable::FormulaSum(const std::string& name) const {
  const int col = FindLastField(name);
  if (col < 0) return std::string();
  double total = 0.0;
  SumColumn(col, total);
  return Formatted(total, 10, GetField(col)->m_nDecimals);
}

// The average carries one decimal more than the field: a field with 1 decimal is averaged to 2
// places. Decimals of 30 or more are used as stored.
std::string CCjTable::FormulaAver(const std::string& name) const {
  const int col = FindLastField(name);
  if (col < 0) return std::string();
  const int decimals = GetField(col)->m_nDecimals;
  return AverageText(col, 10, decimals < 30 ? decimals + 1 : decimals);
}

// An unknown field gives "0" here but "" from FormulaMin.
std::string CCjTable::FormulaMax(const std::string& name) const {
  const int col = FindLastField(name);
  return col < 0 ? std::string("0") : MaxText(col);
}

std::string CCjTable::FormulaMin(const std::string& name) const {
  const int col = FindLastField(name);
  return col < 0 ? std::string() : MinText(col);
}

// Only a value above the current best replaces it, so ties keep the first row and a column with
// nothing above 0 reports "0". The text is returned as typed, in ASCII forms.
std::string CCjTable::MaxText(int col) const {
  std::string best = "0";
  double bestValue = 0.0;
  const std::vector<char> filled = FilledRows();
  for (int r = 0; r < GetRowCount(); ++r) {
    if (!filled[static_cast<std::size_t>(r)]) continue;
    std::string text = GetText(r, col);
    const double value = core::ReadCellNumber(text);
    if (value > bestValue) {
      best = std::move(text);
      bestValue = value;
    }
  }
  return core::AsciiNumberForms(best);
}

// The search starts from the full score truncated to an integer, so with a full score of 100 and
// scores 87 and 92 the result is "87", while scores all at or above 100 report "100".
std::string CCjTable::MinText(int col) const {
  const CFieldRecord* field = GetField(col);
  std::string least = core::FormatInt(field ? TruncatedScore(field->m_dFullScore) : 0);
  double leastValue = core::ReadNumber(least);
  const std::vector<char> filled = FilledRows();
  for (int r = 0; r < GetRowCount(); ++r) {
    if (!filled[static_cast<std::size_t>(r)]) continue;
    std::string text = GetText(r, col);
    const double value = core::ReadCellNumber(text);
    if (value < leastValue) {
      least = std::move(text);
      leastValue = value;
    }
  }
  return core::AsciiNumberForms(least);
}

// Outside Tovik nothing happens without a grade. The vectors are resized, not cleared, so
// non-numeric columns keep whatever they held before.
void CCjTable::ComputeFieldStats() {
  if (core::InTovik()) {
    ComputeTovikFieldStats();
    return;
  }
  if (!HasGrade()) return;
  const auto cols = static_cast<std::size_t>(GetColumnCount());
  m_max.resize(cols);
  m_min.resize(cols);
  m_avg.resize(cols);
  // MaxText, MinText and AverageText together, reading each number once.
  static const std::string empty;
  const std::vector<char> filled = FilledRows();
  const int students = CountOf(filled);
  for (int c = 0; c < GetColumnCount(); ++c) {
    const CFieldRecord* field = GetField(c);
    if (!field || !field->IsNumeric()) continue;
    const std::string fullScore = core::FormatInt(TruncatedScore(field->m_dFullScore));
    const std::string* most = nullptr;
    // least points at fullScore until a lower score is found, so fullScore has to live for the
    // whole iteration of the column loop.
    const std::string* least = &fullScore;
    double mostValue = 0.0;
    double leastValue = core::ReadNumber(fullScore);
    double total = 0.0;
    for (int r = 0; r < GetRowCount(); ++r) {
      if (!filled[static_cast<std::size_t>(r)]) continue;
      const CDataCell* cell = GetCell(r, c);
      // A missing cell is read through the static empty string, so the stored pointers stay valid
      // after the row loop.
      const std::string& text = cell ? cell->m_strText : empty;
      const double value = core::ReadCellNumber(text);
      if (value > mostValue) {
        most = &text;
        mostValue = value;
      }
      if (value < leastValue) {
        least = &text;
        leastValue = value;
      }
      total += value;
    }
    const auto i = static_cast<std::size_t>(c);
    // The texts as typed, a full-width score in its ASCII forms.
    m_max[i] = most ? core::AsciiNumberForms(*most) : std::string("0");
    m_min[i] = core::AsciiNumberForms(*least);
    m_avg[i] = students == 0 ? std::string() : Formatted(total / students, 8, 2);
  }
}

// The sum and the student count come from the same filled marks, so the average divides only by
// filled rows.
std::string CCjTable::AverageText(int col, int width, int decimals) const {
  const std::vector<char> filled = FilledRows();
  const int students = CountOf(filled);
  if (students == 0) return std::string();  // no students, no average
  return Formatted(SumOver(col, filled) / students, width, decimals);
}

int CCjTable::CountTrue(const std::string& condition, int& count) const {
  return CountTrue(condition, FilledRows(), count);
}

// Every row is evaluated, so one malformed row stops the count, but only filled rows are counted.
// On failure count is left untouched and 0 is returned. All field names are checked, including
// those with no column.
int CCjTable::CountTrue(const std::string& condition, const std::vector<char>& filled, int& count) const {
  // A condition the settings editors would refuse (a name that is no field,
  // a value that is no number) gives no figure rather than a made-up one,
  // whether it was typed before the editors checked or a file holds it.
  std::vector<std::string> names;
  for (int i = 0; i < GetFieldCount(); ++i) names.push_back(GetField(i)->m_szName);
  if (!formula::CheckCondition(condition, names).empty()) return 0;
  int found = 0;
  for (int r = 0; r < GetRowCount(); ++r) {
    const int result = EvalCondition(r, condition);
    if (result < 0) return 0;
    if (result > 0 && filled[static_cast<std::size_t>(r)]) ++found;
  }
  count = found;
  return 1;
}

std::string CCjTable::FormulaCount(const std::string& condition) const {
  int count = 0;
  if (!CountTrue(condition, count)) return std::string();
  return core::FormatInt(count);
}

// For 12 of 40 students the figure is 30.0, formatted at width 5 with one decimal; " %" is
// appended and the padding trimmed, giving "30.0 %".
std::string CCjTable::FormulaPer(const std::string& condition) const {
  int count = 0;
  const std::vector<char> filled = FilledRows();
  if (!CountTrue(condition, filled, count)) return std::string();
  const int students = CountOf(filled);
  if (students == 0) return std::string();
  return core::TrimLeft(core::FormatFixed(count * 100.0 / students, 5, 1) + " %");
}

// "语文>=60且数学>=60或总分>500" splits first at 或 into two alternatives and then each at 且; the condition
// is true when every comparison of some alternative is true.
int CCjTable::EvalCondition(int row, const std::string& condition) const {
  // 或 binds looser than 且; every part is evaluated, and one malformed part
  // makes the whole condition malformed.
  const std::string text = core::RemoveBlanks(condition);
  bool anyTrue = false;
  bool malformed = false;
  for (std::string_view alternative : SplitAll(text, "或")) {
    bool allTrue = true;
    for (std::string_view term : SplitAll(alternative, "且")) {
      const int result = EvalComparison(row, std::string(term));
      if (result < 0) malformed = true;
      else if (result == 0) allTrue = false;
    }
    anyTrue = anyTrue || allTrue;
  }
  if (malformed) return -1;
  return anyTrue ? 1 : 0;
}

// Operators are tried in list order, not by position in the text: ">=" and "<=" come before ">",
// "=" and "<", so "语文>=60" is never split at ">" leaving "=60" as the right operand. A text with
// no operator is malformed.
int CCjTable::EvalComparison(int row, const std::string& text) const {
  static const char* const kOperators[] = {">=", "<=", ">", "=", "<"};
  for (const char* op : kOperators) {
    const std::size_t at = text.find(op);
    if (at == std::string::npos) continue;
    const std::string_view opText(op);
    const double left = GetOperandValue(row, text.substr(0, at));
    const double right = GetOperandValue(row, text.substr(at + opText.size()));
    if (opText == ">=") return left >= right ? 1 : 0;
    if (opText == "<=") return left <= right ? 1 : 0;
    if (opText == ">") return left > right ? 1 : 0;
    if (opText == "=") return left == right ? 1 : 0;
    return left < right ? 1 : 0;
  }
  return -1;
}

double CCjTable::GetOperandValue(int row, const std::string& operand) const {
  // A number written in the condition is that number, whatever field an
  // older version let bear its name: count(语文>=60) compares with 60.
  if (formula::ReadsAsNumber(operand)) return core::ReadCellNumber(operand);
  // A name that is no field, nor a number, is read as a number from the operand text itself.
  const int col = FindFirstField(operand);
  return core::ReadCellNumber(col >= 0 ? GetText(row, col) : operand);
}
