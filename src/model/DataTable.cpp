#include "model/DataTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/core/Edition.h"
#include "platform/core/Number.h"

CDataRow::CDataRow(int cells) { m_cells.resize(static_cast<std::size_t>(std::max(cells, 0))); }

CDataTable::~CDataTable() {
  for (CDataRow* row : m_rows) delete row;
}

void CDataTable::InsertMadeRow(std::size_t at) {
  auto row = std::make_unique<CDataRow>(m_nCols);
  m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), row.get());
  row.release();  // m_rows holds it now
}

void CDataTable::DisposeRows(std::vector<CDataRow*>::const_iterator from, std::vector<CDataRow*>::const_iterator to) {
  for (auto it = from; it != to; ++it) delete *it;
}

void CDataTable::RowsChanged() {
  m_nRows = static_cast<int>(m_rows.size());
  m_sorted.clear();
  m_filtered.clear();
}

CDataRow* CDataTable::GetRow(int i) { return i >= 0 && i < m_nRows ? m_rows[static_cast<std::size_t>(i)] : nullptr; }

const CDataRow* CDataTable::GetRow(int i) const { return const_cast<CDataTable*>(this)->GetRow(i); }

int CDataTable::AddRow() {
  InsertMadeRow(m_rows.size());
  RowsChanged();
  return m_nRows;
}

int CDataTable::InsertRow(int i) {
  if (i >= m_nRows) return -1;
  if (i < 0) return 0;
  InsertMadeRow(static_cast<std::size_t>(i));
  RowsChanged();
  return i;
}

int CDataTable::DeleteRow(int i) {
  if (i < 0 || i >= m_nRows) return 0;
  DisposeRows(m_rows.begin() + i, m_rows.begin() + i + 1);
  m_rows.erase(m_rows.begin() + i);
  RowsChanged();
  return 1;
}

int CDataTable::SetRowCount(int n) {
  if (n < 0) return 0;
  if (n == m_nRows) return 1;
  if (n < m_nRows) {
    DisposeRows(m_rows.begin() + n, m_rows.end());
    m_rows.resize(static_cast<std::size_t>(n));
  } else {
    m_rows.reserve(static_cast<std::size_t>(n));
    while (static_cast<int>(m_rows.size()) < n) InsertMadeRow(m_rows.size());
  }
  RowsChanged();
  return 1;
}

int CDataTable::AddColumn() {
  for (auto& row : m_rows) row->m_cells.emplace_back();
  return ++m_nCols;
}

int CDataTable::InsertColumn(int c) {
  if (c < 0) return -1;
  if (m_nRows == 0 && SetRowCount(1) == 0) return -1;
  if (c >= m_nCols) return AddColumn();
  for (auto& row : m_rows) row->m_cells.emplace(row->m_cells.begin() + c);
  ++m_nCols;
  return c;
}

int CDataTable::DeleteColumn(int c) {
  if (c < 0 || c >= m_nCols) return 0;
  for (auto& row : m_rows)
    if (static_cast<std::size_t>(c) >= row->m_cells.size()) return 0;
  for (auto& row : m_rows) row->m_cells.erase(row->m_cells.begin() + c);
  --m_nCols;
  return 1;
}

int CDataTable::SetColumnCount(int n) {
  if (n < 0) return 0;
  if (n == m_nCols) return 1;
  for (auto& row : m_rows) {
    auto& cells = row->m_cells;
    cells.resize(static_cast<std::size_t>(n));
  }
  m_nCols = n;
  return 1;
}

bool CDataTable::InRange(int r, int c) const { return r >= 0 && r < m_nRows && c >= 0 && c < m_nCols; }

CDataCell* CDataTable::GetCell(int r, int c) {
  return InRange(r, c) ? m_rows[static_cast<std::size_t>(r)]->GetCell(c) : nullptr;
}

const CDataCell* CDataTable::GetCell(int r, int c) const { return const_cast<CDataTable*>(this)->GetCell(r, c); }

std::string CDataTable::GetText(int r, int c) const {
  const CDataCell* cell = GetCell(r, c);
  return cell ? cell->m_strText : std::string();
}

bool CDataTable::Grow(int r, int c) {
  if (r < 0 || c < 0) return false;
  if (c >= m_nCols) SetColumnCount(c + 1);
  if (r >= m_nRows && SetRowCount(r + 1) == 0) return false;
  return true;
}

int CDataTable::SetText(int r, int c, const std::string& text) { return SetTextOrRank(r, c, 0, text); }

int CDataTable::SetTextOrRank(int r, int c, int type, const std::string& text) {
  if (!Grow(r, c)) return 0;
  CDataCell* cell = GetCell(r, c);
  if (!cell) return 0;
  switch (type) {
    case 0: cell->m_strText = text; return 1;
    case RANK_CLASS: cell->m_nClassRank = core::ReadInt(text); return 1;
    case RANK_GRADE: cell->m_nGradeRank = core::ReadInt(text); return 1;
    default: return 0;
  }
}

std::string CDataTable::GetRankText(int r, int c, int type) const {
  const CDataCell* cell = GetCell(r, c);
  if (!cell) return std::string();
  if (type == RANK_CLASS) return core::FormatInt(cell->m_nClassRank);
  if (type == RANK_GRADE) return core::FormatInt(cell->m_nGradeRank);
  return std::string();
}

int CDataTable::GetClassRank(int r, int c) const {
  const CDataCell* cell = GetCell(r, c);
  return cell ? cell->m_nClassRank : 0;
}

int CDataTable::GetGradeRank(int r, int c) const {
  const CDataCell* cell = GetCell(r, c);
  return cell ? cell->m_nGradeRank : 0;
}

int CDataTable::SetClassRank(int r, int c, int value) {
  CDataCell* cell = GetCell(r, c);
  if (!cell) return 0;
  cell->m_nClassRank = value;
  return 1;
}

int CDataTable::SetGradeRank(int r, int c, int value) {
  CDataCell* cell = GetCell(r, c);
  if (!cell) return 0;
  cell->m_nGradeRank = value;
  return 1;
}

namespace {

// A row to sort: its 32-bit key, mapped to an unsigned integer of the same
// order, in the high half and its display position in the low half, so the
// plain order of these words is the order of a stable sort by the key.
using SortWord = std::uint64_t;

std::uint32_t OrderBits(float key) {
  if (key == 0.0f) key = 0.0f;  // -0 and 0 are equal keys
  std::uint32_t bits = 0;
  std::memcpy(&bits, &key, sizeof bits);
  return bits & (std::uint32_t{1} << 31) ? ~bits : bits | (std::uint32_t{1} << 31);
}

std::size_t RowOf(SortWord word) { return static_cast<std::size_t>(word & 0xFFFFFFFFu); }
std::uint32_t KeyOf(SortWord word) { return static_cast<std::uint32_t>(word >> 32); }

// Below this a comparison sort is cheaper than a pass over 256 buckets.
constexpr std::size_t kRadixMinimum = 128;

// Sorts by the key only, keeping the given order of equal keys: a grade's
// thousands of rows are sorted for every numeric field before each save.
void SortWords(std::vector<SortWord>& words) {
  if (words.size() < kRadixMinimum) {
    std::sort(words.begin(), words.end());  // the positions make every word distinct
    return;
  }
  std::uint32_t varying = 0;
  for (const SortWord word : words) varying |= KeyOf(word) ^ KeyOf(words.front());
  // Kept between calls: a save sorts hundreds of columns, and fresh buffers
  // of this size would each be new pages from the system.
  thread_local std::vector<SortWord> scratch;
  scratch.resize(words.size());
  for (int shift = 32; shift < 64; shift += 8) {
    if (((varying >> (shift - 32)) & 0xFFu) == 0) continue;  // the same byte in every key
    std::size_t offsets[256] = {};
    for (const SortWord word : words) ++offsets[(word >> shift) & 0xFFu];
    std::size_t total = 0;
    for (std::size_t& offset : offsets) {
      const std::size_t count = offset;
      offset = total;
      total += count;
    }
    for (const SortWord word : words) scratch[offsets[(word >> shift) & 0xFFu]++] = word;
    words.swap(scratch);
  }
}

// Orders each group of equal keys by the full values (given per display
// position); a group whose values are already in order is left as it is, so
// equal values keep their display order.
template <typename GoesBefore>
void OrderEqualKeysByValue(std::vector<SortWord>& words, const double* values, GoesBefore goesBefore) {
  auto byValue = [&](SortWord a, SortWord b) { return goesBefore(values[RowOf(a)], values[RowOf(b)]); };
  for (std::size_t begin = 0; begin < words.size();) {
    std::size_t end = begin + 1;
    while (end < words.size() && KeyOf(words[end]) == KeyOf(words[begin])) ++end;
    if (end - begin > 1 && !std::is_sorted(words.begin() + begin, words.begin() + end, byValue))
      std::stable_sort(words.begin() + begin, words.begin() + end, byValue);
    begin = end;
  }
}

const std::string& CellText(const CDataRow* row, int c) {
  static const std::string empty;
  const CDataCell* cell = row->GetCell(c);
  return cell ? cell->m_strText : empty;
}

// The rows' positions in sorted order, given each row's value.
void SortWordsOf(const double* values, std::size_t count, int order, std::vector<SortWord>& words) {
  const bool descending = order == SORT_DESCENDING;
  const bool ordered = descending || order == SORT_ASCENDING;
  words.clear();
  words.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t key = ordered ? OrderBits(core::FloatKey(values[i])) : 0;
    if (descending) key = ~key;
    words.push_back(SortWord{key} << 32 | i);
  }
  SortWords(words);
  // Velmar breaks ties of the 32-bit key by the full value, so long numbers
  // such as student numbers still come out in order; Tovik keeps its
  // stable order by key alone.
  if (ordered && !core::InTovik()) {
    if (descending) OrderEqualKeysByValue(words, values, std::greater<double>());
    else OrderEqualKeysByValue(words, values, std::less<double>());
  }
}

}  // namespace

std::vector<CDataRow*> CDataTable::CountedRows(const std::vector<char>* counted, std::vector<CDataRow*>& rest) const {
  rest.clear();
  if (!counted) return m_rows;
  std::vector<CDataRow*> rows;
  rows.reserve(m_rows.size());
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    if (i < counted->size() && !(*counted)[i]) rest.push_back(m_rows[i]);
    else rows.push_back(m_rows[i]);
  }
  return rows;
}

void CDataTable::Sort(int col, int order, const std::vector<char>* counted) {
  if (col < 0 || col >= m_nCols) return;
  std::vector<CDataRow*> rest;
  const std::vector<CDataRow*> rows = CountedRows(counted, rest);
  std::vector<double> values(rows.size());
  if (order == SORT_DESCENDING || order == SORT_ASCENDING) {
    // Each cell lives in its own block: find them all first, then read
    // them a few rows ahead of their use, so the memory waits overlap.
    std::vector<const std::string*> texts;
    texts.reserve(rows.size());
    for (const CDataRow* row : rows) texts.push_back(&CellText(row, col));
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (i + kAhead < texts.size()) __builtin_prefetch(texts[i + kAhead]);
      values[i] = core::ReadCellNumber(*texts[i]);
    }
  }
  std::vector<SortWord> words;
  SortWordsOf(values.data(), values.size(), order, words);
  m_sorted.clear();
  m_sorted.reserve(m_rows.size());
  for (const SortWord word : words) m_sorted.push_back(rows[RowOf(word)]);
  m_sorted.insert(m_sorted.end(), rest.begin(), rest.end());
}

void CDataTable::RankColumns(const std::vector<int>& cols, int type, const std::vector<char>* counted) {
  if (type != RANK_CLASS && type != RANK_GRADE) return;
  std::vector<int> columns;
  for (int col : cols)
    if (col >= 0 && col < m_nCols) columns.push_back(col);
  if (columns.empty()) return;
  std::vector<CDataRow*> rest;
  const std::vector<CDataRow*> ranked = CountedRows(counted, rest);
  // Read every row once, all its columns together (a row's cells lie
  // together in memory), then sort and rank column by column without
  // reading the cells again.
  const std::size_t rows = ranked.size();
  // Working buffers kept between calls (see SortWords).
  thread_local std::vector<double> values;
  thread_local std::vector<CDataCell*> cells;
  thread_local std::vector<unsigned char> empty;
  values.assign(columns.size() * rows, 0.0);
  cells.assign(columns.size() * rows, nullptr);
  empty.assign(columns.size() * rows, 0);
  constexpr std::size_t kAhead = 2;  // rows whose cells are fetched early
  for (std::size_t i = 0; i < rows; ++i) {
    if (i + kAhead < rows) __builtin_prefetch(ranked[i + kAhead]->m_cells.data());
    for (std::size_t j = 0; j < columns.size(); ++j) {
      CDataCell* cell = ranked[i]->GetCell(columns[j]);
      const std::size_t at = j * rows + i;
      cells[at] = cell;
      if (cell) {
        empty[at] = cell->m_strText.empty() ? 1 : 0;
        values[at] = core::ReadCellNumber(cell->m_strText);
      }
    }
  }
  thread_local std::vector<SortWord> words;
  for (std::size_t j = 0; j < columns.size(); ++j) {
    const std::size_t first = j * rows;
    SortWordsOf(values.data() + first, rows, SORT_DESCENDING, words);
    // Equal keys share the rank of the first row of their group; empty
    // cells get none and do not end a group.
    bool seen = false;
    float lastKey = 0.0f;
    int lastRank = 0;
    for (std::size_t pos = 0; pos < words.size(); ++pos) {
      const std::size_t at = first + RowOf(words[pos]);
      CDataCell* cell = cells[at];
      if (!cell) continue;
      int rank = 0;
      if (!empty[at]) {
        const float key = core::FloatKey(values[at]);
        if (!seen || key != lastKey) {
          seen = true;
          lastKey = key;
          lastRank = static_cast<int>(pos) + 1;
        }
        rank = lastRank;
      }
      (type == RANK_CLASS ? cell->m_nClassRank : cell->m_nGradeRank) = rank;
    }
    // The rows left out hold no place and no rank.
    for (CDataRow* row : rest)
      if (CDataCell* cell = row->GetCell(columns[j]))
        (type == RANK_CLASS ? cell->m_nClassRank : cell->m_nGradeRank) = 0;
  }
  m_sorted.clear();
  m_sorted.reserve(m_rows.size());
  for (const SortWord word : words) m_sorted.push_back(ranked[RowOf(word)]);
  m_sorted.insert(m_sorted.end(), rest.begin(), rest.end());
}

int CDataTable::ApplySortOrder() {
  if (m_sorted.size() != m_rows.size()) return 0;
  std::vector<CDataRow*> current(m_rows);
  std::vector<CDataRow*> sorted(m_sorted);
  std::sort(current.begin(), current.end());
  std::sort(sorted.begin(), sorted.end());
  if (current != sorted) return 0;  // not a permutation of the current rows
  m_rows = m_sorted;
  return 1;
}

int CDataTable::FillRankColumn(int src, int dst) {
  if (src < 0 || src >= m_nCols || dst < 0 || dst >= m_nCols) return 0;
  bool seen = false;
  float lastKey = 0.0f;
  std::string lastRank;
  for (std::size_t i = 0; i < m_sorted.size(); ++i) {
    CDataCell* target = m_sorted[i]->GetCell(dst);
    if (!target) continue;
    const std::string& text = CellText(m_sorted[i], src);
    if (text.empty()) {
      target->m_strText.clear();
      continue;
    }
    const float key = core::CellKey(text);
    if (!seen || key != lastKey) {
      seen = true;
      lastKey = key;
      lastRank = core::FormatInt(static_cast<long long>(i) + 1);
    }
    target->m_strText = lastRank;
  }
  return 1;
}

int CDataTable::CountSelectedRows() const {
  return static_cast<int>(
      std::count_if(m_rows.begin(), m_rows.end(), [](const CDataRow* row) { return row->m_bSelected != 0; }));
}

CDataRow* CDataTable::GetSortedRow(int i) {
  return i >= 0 && i < GetSortedCount() ? m_sorted[static_cast<std::size_t>(i)] : nullptr;
}

std::string CDataTable::GetFilteredText(int i, int c) const {
  if (i < 0 || i >= GetFilteredCount() || c < 0 || c >= m_nCols) return std::string();
  return CellText(m_filtered[static_cast<std::size_t>(i)], c);
}

std::string CDataTable::GetSortedText(int i, int c) const {
  const CDataCell* cell = SortedCell(i, c);
  return cell ? cell->m_strText : std::string();
}

int CDataTable::GetSortedClassRank(int i, int c) const {
  const CDataCell* cell = SortedCell(i, c);
  return cell ? cell->m_nClassRank : 0;
}

int CDataTable::GetSortedGradeRank(int i, int c) const {
  const CDataCell* cell = SortedCell(i, c);
  return cell ? cell->m_nGradeRank : 0;
}

int CDataTable::SetSortedText(int i, int c, const std::string& text) {
  CDataCell* cell = SortedCell(i, c);
  if (!cell) return 0;
  cell->m_strText = text;
  return 1;
}

int CDataTable::SetSortedClassRank(int i, int c, int value) {
  CDataCell* cell = SortedCell(i, c);
  if (!cell) return 0;
  cell->m_nClassRank = value;
  return 1;
}

int CDataTable::SetSortedGradeRank(int i, int c, int value) {
  CDataCell* cell = SortedCell(i, c);
  if (!cell) return 0;
  cell->m_nGradeRank = value;
  return 1;
}

int CDataTable::AppendBorrowedRow(CDataRow* row) {
  if (!row) return 0;
  m_rows.push_back(row);
  RowsChanged();
  return 1;
}

int CDataTable::DetachRows() {
  m_rows.clear();
  RowsChanged();
  return 1;
}
