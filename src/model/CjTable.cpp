/*
 * The class table's work over its rows: field lookup, column sums, sorting and ranks, row
 * filtering, band counts, field changes, copying and the Tovik statistics. Fields() decides which
 * records every lookup sees: the attached owner's when AttachGrade has given one, else the table's
 * own m_fields. FilledRows marks the rows that hold input in a non-formula column, and the sums,
 * ranks, filters and statistics skip the rows it marks 0. Its entries are indexed by current row
 * position, so they are taken after any sort that reorders the rows. CountInRange and
 * EvalClassTemplate do nothing until an owner is attached.
 */
#include "model/CjTable.h"

#include <algorithm>
#include <climits>

#include "model/FormulaEngine.h"
#include "model/UserInterface.h"
#include "platform/core/Edition.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace {

// A stored width kept to what a cell can sensibly be padded to, so a damaged
// record cannot make one cell text enormous.
int CellWidth(int width) { return std::clamp(width, 0, 255); }

}  // namespace

// m_pResult exists from construction, so EvalClassTemplate can always write into it.
CCjTable::CCjTable() : m_pResult(std::make_unique<CDataTable>()) {}

CCjTable::~CCjTable() = default;

// Nothing is checked here; a null owner makes Fields() fall back to m_fields, and m_pGrade is only
// read for names such as the page heading.
void CCjTable::AttachGrade(CGradeCj* grade, const IClassOwner* owner) {
  m_pGrade = grade;
  m_pOwner = owner;
}

const CFieldRecordArray& CCjTable::Fields() const { return m_pOwner ? m_pOwner->Fields() : m_fields; }

int CCjTable::GetFieldCount() const { return static_cast<int>(Fields().size()); }

// Out-of-range indices give null, so callers that loop past the field count must test the result.
const CFieldRecord* CCjTable::GetField(int i) const {
  const CFieldRecordArray& fields = Fields();
  return i >= 0 && static_cast<std::size_t>(i) < fields.size() ? fields[static_cast<std::size_t>(i)].get() : nullptr;
}

// The search covers only min(column count, field count) records, so a record with no column is
// never found and GetField never returns null inside the loop. With duplicate names the last one
// wins.
int CCjTable::FindLastField(const std::string& name) const {
  const int count = std::min(GetColumnCount(), GetFieldCount());
  for (int i = count - 1; i >= 0; --i)
    if (GetField(i)->m_szName == name) return i;
  return -1;
}

// Same range as FindLastField, but the first duplicate wins; GetOperandValue uses this one.
int CCjTable::FindFirstField(const std::string& name) const {
  const int count = std::min(GetColumnCount(), GetFieldCount());
  for (int i = 0; i < count; ++i)
    if (GetField(i)->m_szName == name) return i;
  return -1;
}

// Widths up to 6 are shown as stored; beyond that only half the excess counts, e.g. a stored 10
// gives (10-6)/2+6 = 8 and a stored 20 gives 13. Negative widths count as 0.
int CCjTable::GetColumnDisplayWidth(int col) const {
  if (col < 0 || col >= GetColumnCount()) return 0;
  const CFieldRecord* field = GetField(col);
  if (!field) return 0;
  const int width = std::max(field->m_nWidth, 0);
  return width < 7 ? width : (width - 6) / 2 + 6;
}

// Summed in long long and capped at INT_MAX, so many wide columns cannot overflow the int result.
int CCjTable::GetDisplayWidth() const {
  long long total = 0;
  for (int c = 0; c < GetColumnCount(); ++c) total += GetColumnDisplayWidth(c);
  return static_cast<int>(std::min<long long>(total, INT_MAX));
}

// total is zeroed before the range check, so a caller gets 0 as well as the 0 return on a bad
// column.
int CCjTable::SumColumn(int col, double& total) const {
  total = 0.0;
  if (col < 0 || col >= GetColumnCount()) return 0;
  total = SumOver(col, FilledRows());
  return 1;
}

// filled must have an entry for every row, as FilledRows gives for the current row order.
double CCjTable::SumOver(int col, const std::vector<char>& filled) const {
  double total = 0.0;
  for (int r = 0; r < GetRowCount(); ++r)
    if (filled[static_cast<std::size_t>(r)]) total += core::ReadCellNumber(GetText(r, col));
  return total;
}

// Returns the column used, which a caller can tell from -1 for an unknown name; the total then
// stays 0.
int CCjTable::SumColumnByName(const std::string& name, double& total) const {
  total = 0.0;
  const int col = FindLastField(name);
  if (col < 0) return -1;
  SumColumn(col, total);
  return col;
}

int CCjTable::SortByField(const std::string& name, int order) {
  const int col = FindLastField(name);
  if (col < 0) return col;
  // Rows nobody filled come last, so they never push a student down.
  const std::vector<char> filled = FilledRows();
  Sort(col, order, &filled);
  return col;
}

// FilledRows is taken after the sort, because its entries follow the rows' new order. The base
// FillRankColumn ranks every row; the unfilled rows then have their rank cell emptied.
void CCjTable::FillRankColumn(const std::string& name, int dst) {
  const int col = SortByField(name, SORT_DESCENDING);
  if (col < 0) return;
  CDataTable::FillRankColumn(col, dst);
  const std::vector<char> filled = FilledRows();
  for (int r = 0; r < GetRowCount(); ++r)
    if (!filled[static_cast<std::size_t>(r)])
      if (CDataCell* cell = GetCell(r, dst)) cell->m_strText.clear();
}

// The text after the first seven characters, with every ")" removed, names the field: "=index(总分)"
// ranks by "总分" into column col. Always returns 1, even when no field bears that name.
int CCjTable::ApplyIndexFormula(int col, const std::string& formula) {
  // Skip the seven characters of "=index(" (whole characters, so a stray
  // formula cannot leave half a character behind).
  std::size_t pos = 0;
  // A byte of the form 10xxxxxx continues a UTF-8 character, so the inner loop moves pos to the
  // start of the next whole character.
  for (int n = 0; n < 7 && pos < formula.size(); ++n) {
    ++pos;
    while (pos < formula.size() && (static_cast<unsigned char>(formula[pos]) & 0xC0) == 0x80) ++pos;
  }
  FillRankColumn(core::ReplaceAll(formula.substr(pos), ")", ""), col);
  return 1;
}

// Only numeric columns are ranked, and the filled marks keep unfilled rows out of the class ranks.
void CCjTable::ComputeClassRanks() {
  std::vector<int> numeric;
  for (int c = 0; c < GetColumnCount(); ++c) {
    const CFieldRecord* field = GetField(c);
    if (field && field->IsNumeric()) numeric.push_back(c);
  }
  const std::vector<char> filled = FilledRows();
  RankColumns(numeric, RANK_CLASS, &filled);
}

void CCjTable::WriteGradeRanks(int col) { WriteRanks(col, RANK_GRADE); }

// Ranks follow the sorted order, and equal keys share the position of their group's first row:
// keys 95, 90, 90, 85 get 1, 2, 2, 4. An empty cell gets rank 0 and does not change the group
// being counted. Keys are compared as floats, so values that differ only beyond float precision
// share a rank.
void CCjTable::WriteRanks(int col, int type) {
  if (col < 0 || col >= GetColumnCount()) return;
  bool seen = false;
  float lastKey = 0.0f;
  int lastRank = 0;
  for (int i = 0; i < GetSortedCount(); ++i) {
    CDataCell* cell = SortedCell(i, col);
    if (!cell) continue;
    int rank = 0;
    if (!cell->m_strText.empty()) {
      const float key = core::CellKey(cell->m_strText);
      if (!seen || key != lastKey) {
        seen = true;
        lastKey = key;
        lastRank = i + 1;
      }
      rank = lastRank;  // equal values share the rank of their group's first row
    }
    (type == RANK_CLASS ? cell->m_nClassRank : cell->m_nGradeRank) = rank;
  }
}

// With no condition every row is listed, unfilled ones too, and the row count is returned.
// Otherwise a row joins only when its condition is true and it is filled; a malformed condition on
// any row returns 0.
int CCjTable::FilterRows(const std::string& condition) {
  ClearFiltered();
  if (condition.empty()) {
    for (int r = 0; r < GetRowCount(); ++r) AppendFiltered(GetRow(r));
    return GetRowCount();
  }
  const std::vector<char> filled = FilledRows();
  for (int r = 0; r < GetRowCount(); ++r) {
    const int result = EvalCondition(r, condition);
    if (result < 0) return 0;
    if (result > 0 && filled[static_cast<std::size_t>(r)]) AppendFiltered(GetRow(r));
  }
  return GetFilteredCount();
}

// Both bounds are included and cell texts are read as integers; rows nobody filled are not
// counted.
int CCjTable::CountInRange(int col, int lo, int hi) const {
  if (!HasGrade() || !GetField(col) || col >= GetColumnCount()) return 0;
  int count = 0;
  const std::vector<char> filled = FilledRows();
  for (int r = 0; r < GetRowCount(); ++r) {
    if (!filled[static_cast<std::size_t>(r)]) continue;
    const int value = core::ReadCellInt(GetText(r, col));
    if (lo <= value && value <= hi) ++count;
  }
  return count;
}

// mask needs at least 4 characters; characters 1 to 3 all '0' mean no change and give 0. A '1' at
// position 1 empties every cell of the column. Otherwise non-blank cells of a numeric field are
// rewritten with its decimals at the clamped width, so "1.5" with 2 decimals becomes "1.50",
// padded to the width.
int CCjTable::ApplyFieldChange(int col, const std::string& mask) {
  if (mask.size() < 4 || mask.compare(1, 3, "000") == 0) return 0;
  const CFieldRecord* field = GetField(col);
  if (!field || col >= GetColumnCount()) return 0;
  const bool typeChanged = mask[1] == '1';
  for (int r = 0; r < GetRowCount(); ++r) {
    CDataCell* cell = GetCell(r, col);
    if (typeChanged) {
      cell->m_strText.clear();
    } else if (field->IsNumeric() && !core::Trim(cell->m_strText).empty()) {
      // An empty cell is an absent student, not a zero: it stays empty.
      cell->m_strText =
          core::FormatFixed(core::ReadCellNumber(cell->m_strText), CellWidth(field->m_nWidth), field->m_nDecimals);
    }
  }
  return 1;
}

// The name's GBK length in bytes may not exceed width; a negative width is refused too. The record
// goes into m_fields, which Fields() ignores while an owner is attached.
int CCjTable::AddCharField(const std::string& name, int width) {
  if (width < 0 || core::GbkLength(name) > static_cast<std::size_t>(width)) {
    GetUserInterface().MessageBox("字段名大长", IUserInterface::MB_OK);
    return 0;
  }
  m_fields.push_back(std::make_unique<CFieldRecord>(name, width));
  return 1;
}

int CCjTable::AddFieldCopy(const CFieldRecord& record) {
  auto copy = std::make_unique<CFieldRecord>();
  copy->CopyFrom(record);
  m_fields.push_back(std::move(copy));
  return 1;
}

void CCjTable::DeleteAllRows() { SetRowCount(0); }

// Columns without a record count as input columns; only a formula column is marked 0.
std::vector<char> CCjTable::InputColumns() const {
  std::vector<char> input(static_cast<std::size_t>(GetColumnCount()), 1);
  for (int c = 0; c < GetColumnCount(); ++c) {
    const CFieldRecord* field = GetField(c);
    if (field && formula::GetFormulaKind(field->m_szFormula) != formula::FormulaKind::None)
      input[static_cast<std::size_t>(c)] = 0;
  }
  return input;
}

// Only as many columns as both input and the row's cells have are looked at; one input cell with a
// non-blank character makes the row filled.
bool CCjTable::IsFilled(const CDataRow* row, const std::vector<char>& input) {
  if (!row) return false;
  // The cells are looked at in place: every statistic asks this of every row.
  for (std::size_t c = 0; c < input.size() && c < row->m_cells.size(); ++c) {
    const std::string& text = row->m_cells[c].m_strText;
    if (input[c] && !std::all_of(text.begin(), text.end(), core::IsBlank)) return true;
  }
  return false;
}

bool CCjTable::IsRowFilled(int row) const { return IsFilled(GetRow(row), InputColumns()); }

// Positions follow the current row order, so the result is taken afresh after rows are sorted,
// added or removed.
std::vector<char> CCjTable::FilledRows() const {
  const std::vector<char> input = InputColumns();
  std::vector<char> filled(static_cast<std::size_t>(GetRowCount()));
  for (int r = 0; r < GetRowCount(); ++r) filled[static_cast<std::size_t>(r)] = IsFilled(GetRow(r), input) ? 1 : 0;
  return filled;
}

int CCjTable::CountStudents() const { return CountOf(FilledRows()); }

int CCjTable::CountOf(const std::vector<char>& filled) {
  return static_cast<int>(std::count(filled.begin(), filled.end(), 1));
}

// Unfilled rows before the last filled one are counted: with rows 0 and 2 filled out of 5, the
// result is 3.
int CCjTable::CountFilledRows() const {
  // From the end: the rows before the last filled one need no look.
  const std::vector<char> input = InputColumns();
  for (int r = GetRowCount() - 1; r >= 0; --r)
    if (IsFilled(GetRow(r), input)) return r + 1;
  return 0;
}

// The result takes the template's size, and each cell's text is evaluated as an aggregate formula
// over this class, with its spans carried over. An owner without a template, such as Tovik's field
// set, gives 0.
int CCjTable::EvalClassTemplate() {
  const CDataTable* layout = m_pOwner ? m_pOwner->ClassTemplate() : nullptr;
  if (!layout) return 0;
  m_pResult->SetRowCount(layout->GetRowCount());
  m_pResult->SetColumnCount(layout->GetColumnCount());
  for (int r = 0; r < layout->GetRowCount(); ++r) {
    for (int c = 0; c < layout->GetColumnCount(); ++c) {
      const CDataCell* source = layout->GetCell(r, c);
      CDataCell* target = m_pResult->GetCell(r, c);
      target->m_strText = EvalFormula(source->m_strText);
      target->m_nRowSpan = source->m_nRowSpan;
      target->m_nColSpan = source->m_nColSpan;
    }
  }
  return 1;
}

// A table with no owner takes the source's owner and grade. Rows are dropped before the column
// count changes, so only the copied texts end up in the rows; ranks and other cell values are not
// carried.
int CCjTable::CopyTable(const CCjTable& source) {
  if (!m_pOwner && source.m_pOwner) AttachGrade(source.m_pGrade, source.m_pOwner);
  if (!m_pOwner && m_fields.empty()) {
    // Copies rather than shared records: the source may be gone before
    // this table is.
    for (const auto& record : source.m_fields) m_fields.push_back(std::make_unique<CFieldRecord>(*record));
  }
  SetRowCount(0);
  SetColumnCount(source.GetColumnCount());
  SetRowCount(source.GetRowCount());
  for (int r = 0; r < source.GetRowCount(); ++r) {
    const CDataRow* from = source.GetRow(r);
    CDataRow* to = GetRow(r);
    if (!from || !to) continue;
    for (int c = 0; c < GetColumnCount(); ++c) {
      const CDataCell* cell = from->GetCell(c);
      if (cell) to->GetCell(c)->m_strText = cell->m_strText;
    }
  }
  return GetRowCount();
}

// Every per-field vector is reset first, so non-numeric columns keep an empty text and zero
// counts, and a table with no students keeps an empty average.
void CCjTable::ComputeTovikFieldStats() {
  const int rows = GetRowCount();
  const std::vector<char> filled = FilledRows();
  const int students = CountOf(filled);
  const auto cols = static_cast<std::size_t>(GetColumnCount());
  m_max.assign(cols, std::string());
  m_sum.assign(cols, std::string());
  m_avg.assign(cols, std::string());
  m_excellent.assign(cols, 0);
  m_pass.assign(cols, 0);
  for (int c = 0; c < GetColumnCount(); ++c) {
    const CFieldRecord* field = GetField(c);
    if (!field || !field->IsNumeric()) continue;
    const auto i = static_cast<std::size_t>(c);
    // With a full score of 100 the thresholds are 80 and 60; with 150 they are 120 and 90. A score
    // at or above 4/5 also counts as a pass.
    const double excellentAt = field->m_dFullScore * 4.0 / 5;
    const double passAt = field->m_dFullScore * 3.0 / 5;
    // The maximum starts at "0" with value 0, so a column of zeros or negatives reports "0".
    std::string max = "0";
    double maxValue = 0.0;
    double total = 0.0;
    std::uint32_t excellent = 0;
    std::uint32_t pass = 0;
    for (int r = 0; r < rows; ++r) {
      const CDataCell* cell = GetRow(r)->GetCell(c);
      if (!cell || !filled[static_cast<std::size_t>(r)]) continue;
      const double v = core::ReadCellNumber(cell->m_strText);
      total += v;
      if (v > maxValue) {
        maxValue = v;
        max = core::AsciiNumberForms(cell->m_strText);  // as typed, not reformatted
      }
      if (v >= excellentAt) ++excellent;
      if (v >= passAt) ++pass;
    }
    m_max[i] = max;
    m_excellent[i] = excellent;
    m_pass[i] = pass;
    // Sum with one decimal, average with two, each at width 8 with the leading padding trimmed.
    m_sum[i] = core::TrimLeft(core::FormatFixed(total, 8, 1));
    if (students > 0) m_avg[i] = core::TrimLeft(core::FormatFixed(total / students, 8, 2));
  }
}
