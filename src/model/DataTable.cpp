#include "model/DataTable.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Edition.h"
#include "platform/core/Number.h"

CDataRow::CDataRow(int cells)
{
    m_cells.reserve(static_cast<std::size_t>(std::max(cells, 0)));
    for (int c = 0; c < cells; ++c)
        m_cells.push_back(std::make_unique<CDataCell>());
}

CDataCell* CDataRow::GetCell(int c)
{
    return c >= 0 && static_cast<std::size_t>(c) < m_cells.size() ? m_cells[static_cast<std::size_t>(c)].get()
                                                                    : nullptr;
}

const CDataCell* CDataRow::GetCell(int c) const { return const_cast<CDataRow*>(this)->GetCell(c); }

CDataTable::CDataTable() = default;

CDataTable::~CDataTable()
{
    if (!OwnsRows())
        DetachRows();
}

bool CDataTable::OwnsRows() const
{
    if (m_bBorrowsRows)
        return false;
    return !core::InTovik() || m_strKind == "table";
}

void CDataTable::DisposeRow(std::unique_ptr<CDataRow>& row)
{
    if (OwnsRows())
        row.reset();
    else
        row.release();  // the row belongs to another table
}

void CDataTable::RowsChanged()
{
    m_nRows = static_cast<int>(m_rows.size());
    m_sorted.clear();
    m_filtered.clear();
}

CDataRow* CDataTable::GetRow(int i)
{
    return i >= 0 && i < m_nRows ? m_rows[static_cast<std::size_t>(i)].get() : nullptr;
}

const CDataRow* CDataTable::GetRow(int i) const { return const_cast<CDataTable*>(this)->GetRow(i); }

int CDataTable::AddRow()
{
    if (m_bBorrowsRows)
        return m_nRows;
    m_rows.push_back(std::make_unique<CDataRow>(m_nCols));
    RowsChanged();
    return m_nRows;
}

int CDataTable::InsertRow(int i)
{
    if (i >= m_nRows)
        return -1;
    if (i < 0 || m_bBorrowsRows)
        return 0;
    m_rows.insert(m_rows.begin() + i, std::make_unique<CDataRow>(m_nCols));
    RowsChanged();
    return i;
}

int CDataTable::DeleteRow(int i)
{
    if (i < 0 || i >= m_nRows)
        return 0;
    DisposeRow(m_rows[static_cast<std::size_t>(i)]);
    m_rows.erase(m_rows.begin() + i);
    RowsChanged();
    return 1;
}

int CDataTable::SetRowCount(int n)
{
    if (n < 0)
        return 0;
    if (n == m_nRows)
        return 1;
    if (n < m_nRows) {
        for (std::size_t i = static_cast<std::size_t>(n); i < m_rows.size(); ++i)
            DisposeRow(m_rows[i]);
        m_rows.resize(static_cast<std::size_t>(n));
    } else {
        if (m_bBorrowsRows)
            return 0;
        m_rows.reserve(static_cast<std::size_t>(n));
        while (static_cast<int>(m_rows.size()) < n)
            m_rows.push_back(std::make_unique<CDataRow>(m_nCols));
    }
    RowsChanged();
    return 1;
}

int CDataTable::AddColumn()
{
    for (auto& row : m_rows)
        row->m_cells.push_back(std::make_unique<CDataCell>());
    return ++m_nCols;
}

int CDataTable::InsertColumn(int c)
{
    if (c < 0)
        return -1;
    if (m_nRows == 0 && SetRowCount(1) == 0)
        return -1;
    if (c >= m_nCols)
        return AddColumn();
    for (auto& row : m_rows)
        row->m_cells.insert(row->m_cells.begin() + c, std::make_unique<CDataCell>());
    ++m_nCols;
    return c;
}

int CDataTable::DeleteColumn(int c)
{
    if (c < 0 || c >= m_nCols)
        return 0;
    for (auto& row : m_rows)
        if (static_cast<std::size_t>(c) >= row->m_cells.size())
            return 0;
    for (auto& row : m_rows)
        row->m_cells.erase(row->m_cells.begin() + c);
    --m_nCols;
    return 1;
}

int CDataTable::SetColumnCount(int n)
{
    if (n < 0)
        return 0;
    if (n == m_nCols)
        return 1;
    for (auto& row : m_rows) {
        auto& cells = row->m_cells;
        if (cells.size() > static_cast<std::size_t>(n)) {
            cells.resize(static_cast<std::size_t>(n));
        } else {
            cells.reserve(static_cast<std::size_t>(n));
            while (cells.size() < static_cast<std::size_t>(n))
                cells.push_back(std::make_unique<CDataCell>());
        }
    }
    m_nCols = n;
    return 1;
}

bool CDataTable::InRange(int r, int c) const { return r >= 0 && r < m_nRows && c >= 0 && c < m_nCols; }

CDataCell* CDataTable::GetCell(int r, int c)
{
    return InRange(r, c) ? m_rows[static_cast<std::size_t>(r)]->GetCell(c) : nullptr;
}

const CDataCell* CDataTable::GetCell(int r, int c) const { return const_cast<CDataTable*>(this)->GetCell(r, c); }

std::string CDataTable::GetText(int r, int c) const
{
    const CDataCell* cell = GetCell(r, c);
    return cell ? cell->m_strText : std::string();
}

bool CDataTable::Grow(int r, int c)
{
    if (r < 0 || c < 0)
        return false;
    if (c >= m_nCols)
        SetColumnCount(c + 1);
    if (r >= m_nRows && SetRowCount(r + 1) == 0)
        return false;
    return true;
}

int CDataTable::SetText(int r, int c, const std::string& text)
{
    return SetTextOrRank(r, c, 0, text);
}

int CDataTable::SetTextOrRank(int r, int c, int type, const std::string& text)
{
    if (!Grow(r, c))
        return 0;
    CDataCell* cell = GetCell(r, c);
    if (!cell)
        return 0;
    switch (type) {
    case 0: cell->m_strText = text; return 1;
    case RANK_CLASS: cell->m_nClassRank = core::ReadInt(text); return 1;
    case RANK_GRADE: cell->m_nGradeRank = core::ReadInt(text); return 1;
    default: return 0;
    }
}

std::string CDataTable::GetRankText(int r, int c, int type) const
{
    const CDataCell* cell = GetCell(r, c);
    if (!cell)
        return std::string();
    if (type == RANK_CLASS)
        return core::FormatInt(cell->m_nClassRank);
    if (type == RANK_GRADE)
        return core::FormatInt(cell->m_nGradeRank);
    return std::string();
}

int CDataTable::GetClassRank(int r, int c) const
{
    const CDataCell* cell = GetCell(r, c);
    return cell ? cell->m_nClassRank : 0;
}

int CDataTable::GetGradeRank(int r, int c) const
{
    const CDataCell* cell = GetCell(r, c);
    return cell ? cell->m_nGradeRank : 0;
}

int CDataTable::SetClassRank(int r, int c, int value)
{
    CDataCell* cell = GetCell(r, c);
    if (!cell)
        return 0;
    cell->m_nClassRank = value;
    return 1;
}

int CDataTable::SetGradeRank(int r, int c, int value)
{
    CDataCell* cell = GetCell(r, c);
    if (!cell)
        return 0;
    cell->m_nGradeRank = value;
    return 1;
}

namespace {

struct SortEntry {
    CDataRow* row;
    float key;
    double value;
};

const std::string& CellText(const CDataRow* row, int c)
{
    static const std::string empty;
    const CDataCell* cell = row->GetCell(c);
    return cell ? cell->m_strText : empty;
}

}  // namespace

void CDataTable::Sort(int col, int order)
{
    if (col < 0 || col >= m_nCols)
        return;
    std::vector<SortEntry> entries;
    entries.reserve(m_rows.size());
    for (auto& row : m_rows) {
        const double value = core::ReadNumber(CellText(row.get(), col));
        entries.push_back({row.get(), core::FloatKey(value), value});
    }
    // Velmar breaks ties of the 32-bit key by the full value, so long numbers
    // such as student numbers still come out in order; Tovik keeps its
    // stable order by key alone.
    const bool byValue = !core::InTovik();
    auto goesBefore = [order, byValue](const SortEntry& a, const SortEntry& b) {
        if (order == SORT_DESCENDING)
            return a.key > b.key || (byValue && a.key == b.key && a.value > b.value);
        if (order == SORT_ASCENDING)
            return a.key < b.key || (byValue && a.key == b.key && a.value < b.value);
        return false;
    };
    std::stable_sort(entries.begin(), entries.end(), goesBefore);
    m_sorted.clear();
    m_sorted.reserve(entries.size());
    for (const auto& entry : entries)
        m_sorted.push_back(entry.row);
}

int CDataTable::ApplySortOrder()
{
    if (m_sorted.size() != m_rows.size())
        return 0;
    std::unordered_map<const CDataRow*, std::size_t> position;
    position.reserve(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        position.emplace(m_rows[i].get(), i);
    std::vector<std::size_t> source;
    source.reserve(m_sorted.size());
    std::vector<bool> taken(m_rows.size(), false);
    for (const CDataRow* row : m_sorted) {
        auto found = position.find(row);
        if (found == position.end() || taken[found->second])
            return 0;
        taken[found->second] = true;
        source.push_back(found->second);
    }
    std::vector<std::unique_ptr<CDataRow>> reordered;
    reordered.reserve(m_rows.size());
    for (std::size_t from : source)
        reordered.push_back(std::move(m_rows[from]));
    m_rows = std::move(reordered);
    return 1;
}

int CDataTable::FillRankColumn(int src, int dst)
{
    if (src < 0 || src >= m_nCols || dst < 0 || dst >= m_nCols)
        return 0;
    bool seen = false;
    float lastKey = 0.0f;
    std::string lastRank;
    for (std::size_t i = 0; i < m_sorted.size(); ++i) {
        CDataCell* target = m_sorted[i]->GetCell(dst);
        if (!target)
            continue;
        const std::string& text = CellText(m_sorted[i], src);
        if (text.empty()) {
            target->m_strText.clear();
            continue;
        }
        const float key = core::FloatKey(text);
        if (!seen || key != lastKey) {
            seen = true;
            lastKey = key;
            lastRank = core::FormatInt(static_cast<long long>(i) + 1);
        }
        target->m_strText = lastRank;
    }
    return 1;
}

int CDataTable::CountSelectedRows() const
{
    return static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const auto& row) { return row->m_bSelected != 0; }));
}

CDataRow* CDataTable::GetSortedRow(int i)
{
    return i >= 0 && i < GetSortedCount() ? m_sorted[static_cast<std::size_t>(i)] : nullptr;
}

CDataRow* CDataTable::GetFilteredRow(int i)
{
    return i >= 0 && i < GetFilteredCount() ? m_filtered[static_cast<std::size_t>(i)] : nullptr;
}

std::string CDataTable::GetFilteredText(int i, int c) const
{
    if (i < 0 || i >= GetFilteredCount() || c < 0 || c >= m_nCols)
        return std::string();
    return CellText(m_filtered[static_cast<std::size_t>(i)], c);
}

CDataCell* CDataTable::SortedCell(int i, int c)
{
    if (i < 0 || i >= GetSortedCount() || c < 0 || c >= m_nCols)
        return nullptr;
    return m_sorted[static_cast<std::size_t>(i)]->GetCell(c);
}

const CDataCell* CDataTable::SortedCell(int i, int c) const { return const_cast<CDataTable*>(this)->SortedCell(i, c); }

std::string CDataTable::GetSortedText(int i, int c) const
{
    const CDataCell* cell = SortedCell(i, c);
    return cell ? cell->m_strText : std::string();
}

int CDataTable::GetSortedClassRank(int i, int c) const
{
    const CDataCell* cell = SortedCell(i, c);
    return cell ? cell->m_nClassRank : 0;
}

int CDataTable::GetSortedGradeRank(int i, int c) const
{
    const CDataCell* cell = SortedCell(i, c);
    return cell ? cell->m_nGradeRank : 0;
}

int CDataTable::SetSortedText(int i, int c, const std::string& text)
{
    CDataCell* cell = SortedCell(i, c);
    if (!cell)
        return 0;
    cell->m_strText = text;
    return 1;
}

int CDataTable::SetSortedClassRank(int i, int c, int value)
{
    CDataCell* cell = SortedCell(i, c);
    if (!cell)
        return 0;
    cell->m_nClassRank = value;
    return 1;
}

int CDataTable::SetSortedGradeRank(int i, int c, int value)
{
    CDataCell* cell = SortedCell(i, c);
    if (!cell)
        return 0;
    cell->m_nGradeRank = value;
    return 1;
}

int CDataTable::AppendBorrowedRow(CDataRow* row)
{
    if (!row)
        return 0;
    if (!m_bBorrowsRows && !m_rows.empty() && OwnsRows())
        return 0;  // mixing owned and borrowed rows would lose track of ownership
    m_bBorrowsRows = true;
    m_rows.emplace_back(row);
    RowsChanged();
    return 1;
}

void CDataTable::DetachRows()
{
    for (auto& row : m_rows)
        row.release();
    m_rows.clear();
    RowsChanged();
}
