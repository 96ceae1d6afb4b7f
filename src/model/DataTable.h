#pragma once
// The in-memory table of the system: rows of text cells, each cell with its
// class and grade rank and a merge span. Numbers live as text and are read
// when used.
#include <memory>
#include <string>
#include <vector>

class CCjTable;
class CSchool;

constexpr int RANK_CLASS = 1;       // a cell's rank within its class
constexpr int RANK_GRADE = 2;       // a cell's rank within the whole grade
constexpr int SORT_ASCENDING = 1;   // smallest value first
constexpr int SORT_DESCENDING = 2;  // largest value first

// Cells are held by value in their row: a whole grade has hundreds of
// thousands of them, and one allocation per row keeps reading and ranking
// fast. A cell pointer stays valid until its row's columns change.
class CDataCell {
 public:
  std::string m_strText;
  int m_nClassRank = 0;  // 0 = no rank
  int m_nGradeRank = 0;  // 0 = no rank
  int m_nRowSpan = 0;    // further rows merged below when shown
  int m_nColSpan = 0;    // further columns merged to the right
};

using CDataCellArray = std::vector<CDataCell>;

class CDataRow {
 public:
  CDataRow() = default;
  explicit CDataRow(int cells);
  virtual ~CDataRow() = default;
  CDataRow(const CDataRow&) = delete;
  CDataRow& operator=(const CDataRow&) = delete;

  // Null when c is out of range. Inline: sorting and ranking reach every
  // cell of a column through it.
  CDataCell* GetCell(int c) {
    return c >= 0 && static_cast<std::size_t>(c) < m_cells.size() ? &m_cells[static_cast<std::size_t>(c)] : nullptr;
  }
  const CDataCell* GetCell(int c) const { return const_cast<CDataRow*>(this)->GetCell(c); }

  CDataCellArray m_cells;        // one per column of the table; owned
  std::string m_strComment;      // head teacher's comment
  int m_bSelected = 0;           // student selection flag
  CCjTable* m_pTable = nullptr;  // class of the row where classes are gathered
  CSchool* m_pSchool = nullptr;  // Tovik: the row's school
};

// A table that owns its rows: it makes them and deletes them. A table over
// rows of other tables is a view (CDataTableView, CCjTableView), which says
// so by its type: it has no member that makes a row.
class CDataTable {
 public:
  CDataTable() = default;
  virtual ~CDataTable();
  CDataTable(const CDataTable&) = delete;
  CDataTable& operator=(const CDataTable&) = delete;

  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }

  // Row i in display order; null when out of range.
  CDataRow* GetRow(int i);
  const CDataRow* GetRow(int i) const;

  // Inserting or deleting rows empties the sorted and the filtered list,
  // so neither ever points at a row that is gone.
  int AddRow();            // new row count
  int InsertRow(int i);    // i; -1 when i >= count; 0 when i < 0
  int DeleteRow(int i);    // 1/0
  int SetRowCount(int n);  // 1; 0 and nothing done for n < 0

  int AddColumn();            // new column count
  int InsertColumn(int c);    // c, or the new count when c was past the end; -1 for c < 0
  int DeleteColumn(int c);    // 1/0
  int SetColumnCount(int n);  // 1; 0 and nothing done for n < 0

  // Null when out of range.
  CDataCell* GetCell(int r, int c);
  const CDataCell* GetCell(int r, int c) const;
  std::string GetText(int r, int c) const;  // "" when out of range

  // Grow the table to at least r+1 rows and c+1 columns first (this is how
  // readers fill a table cell by cell). Callers bound r and c: the file
  // readers check every stored count before they fill a table. A negative
  // index grows nothing and gives 0.
  int SetText(int r, int c, const std::string& text);
  // type 0 sets the text, RANK_CLASS / RANK_GRADE the rank read from text;
  // any other type changes nothing (0).
  int SetTextOrRank(int r, int c, int type, const std::string& text);

  std::string GetRankText(int r, int c, int type) const;  // "" unless type 1 or 2
  int GetClassRank(int r, int c) const;
  int GetGradeRank(int r, int c) const;
  int SetClassRank(int r, int c, int value);  // 1/0
  int SetGradeRank(int r, int c, int value);  // 1/0

  // Rebuilds the sorted list (display order untouched) by the 32-bit float
  // key of column col. Rows with equal keys are ordered by their full value,
  // then keep their display order (Tovik: by key only, stable). Nothing
  // when col is out of range.
  // With `counted` (one entry per display row), the rows whose entry is 0
  // take no place in the order: they follow every other row, in display
  // order.
  void Sort(int col, int order, const std::vector<char>* counted = nullptr);
  // For each column of cols in turn: Sort(col, SORT_DESCENDING, counted)
  // and rank the rows along the sorted list into the cells' class
  // (RANK_CLASS) or grade (RANK_GRADE) ranks. Equal 32-bit keys share the
  // rank of the first row of their group, empty cells and rows not counted
  // get 0. Columns out of range are left out; the sorted list ends in the
  // order of the last column ranked.
  void RankColumns(const std::vector<int>& cols, int type, const std::vector<char>* counted = nullptr);
  // Puts the rows into the sorted order when the sorted list is a
  // permutation of the current rows (1); else 0 and nothing changes.
  int ApplySortOrder();
  // Rank texts of column src into column dst along the sorted list: equal
  // keys share the rank of the first row of their group, empty cells get "".
  // 0 when a column is out of range.
  int FillRankColumn(int src, int dst);
  int CountSelectedRows() const;

  int GetSortedCount() const { return static_cast<int>(m_sorted.size()); }
  int GetFilteredCount() const { return static_cast<int>(m_filtered.size()); }
  CDataRow* GetSortedRow(int i);
  // "" when i is not below the filtered count or c is out of range.
  std::string GetFilteredText(int i, int c) const;

  // Cells of the row at position i of the sorted list; bounded by the
  // sorted list's size and the column count (getters "" / 0, setters 0).
  std::string GetSortedText(int i, int c) const;
  int GetSortedClassRank(int i, int c) const;
  int GetSortedGradeRank(int i, int c) const;
  int SetSortedText(int i, int c, const std::string& text);
  int SetSortedClassRank(int i, int c, int value);
  int SetSortedGradeRank(int i, int c, int value);

  // Tovik: "table" owns its rows, "index" only refers to rows of classes.
  // Set by the table's type when it is made; it decides nothing.
  std::string m_strKind = "table";

 protected:
  // For views (CRowView makes these public): appends a row owned by another
  // table (1; 0 for null), or lets go of every row. The column count is not
  // changed; the caller gathers rows of the same shape and sets the column
  // count first.
  int AppendBorrowedRow(CDataRow* row);
  int DetachRows();  // 1

  void ClearFiltered() { m_filtered.clear(); }
  void AppendFiltered(CDataRow* row) { m_filtered.push_back(row); }
  const CDataCell* SortedCell(int i, int c) const { return const_cast<CDataTable*>(this)->SortedCell(i, c); }
  CDataCell* SortedCell(int i, int c) {
    if (i < 0 || i >= GetSortedCount() || c < 0 || c >= m_nCols) return nullptr;
    return m_sorted[static_cast<std::size_t>(i)]->GetCell(c);
  }

 private:
  // The display rows whose entry in counted is not 0 (all without counted);
  // rest gets the others.
  std::vector<CDataRow*> CountedRows(const std::vector<char>* counted, std::vector<CDataRow*>& rest) const;
  // A new row of the table's width at `at` of the table's rows.
  void InsertMadeRow(std::size_t at);
  // Deletes rows before they leave m_rows. A view (CRowView) made none of
  // its rows: its override only lets go of them.
  virtual void DisposeRows(std::vector<CDataRow*>::const_iterator from, std::vector<CDataRow*>::const_iterator to);
  void RowsChanged();
  bool InRange(int r, int c) const;
  bool Grow(int r, int c);

  int m_nRows = 0;
  int m_nCols = 0;
  // Display order. A table's rows are its own, made by InsertMadeRow and
  // deleted by DisposeRows and the destructor; a view's are borrowed. A
  // grade holds hundreds of thousands of rows, so no second list keeps them.
  std::vector<CDataRow*> m_rows;
  std::vector<CDataRow*> m_sorted;    // same rows, order of the last Sort
  std::vector<CDataRow*> m_filtered;  // rows chosen by the last filter
};

// A table over rows that other tables own: a ranking over several classes,
// a selection merged from a grade. Filled with AppendBorrowedRow; removing a
// row lets go of it. It cannot make a row, so it never deletes one: the
// members that make rows (directly or by growing the table) are not there.
// (Reached through its base type they still are; a row made that way would
// be let go of like the borrowed ones, never freed.)
template <class Table>
class CRowView : public Table {
 public:
  CRowView() { this->m_strKind = "index"; }
  // The rows belong to other tables: let go of them before the table's own
  // destructor would delete them.
  ~CRowView() override { this->DetachRows(); }
  CRowView(const CRowView&) = delete;
  CRowView& operator=(const CRowView&) = delete;

  using Table::AppendBorrowedRow;
  using Table::DetachRows;

  int AddRow() = delete;
  int InsertRow(int i) = delete;
  int SetRowCount(int n) = delete;
  int InsertColumn(int c) = delete;
  int SetText(int r, int c, const std::string& text) = delete;
  int SetTextOrRank(int r, int c, int type, const std::string& text) = delete;

 private:
  void DisposeRows(std::vector<CDataRow*>::const_iterator, std::vector<CDataRow*>::const_iterator) override {}
};

class CDataTableView : public CRowView<CDataTable> {};
