/*
 * Tests the grid of text cells behind both tables: how rows and columns grow and shrink, what
 * out-of-range indexes return, how a sort builds a separate list of rows that later row changes
 * discard, how ranks are filled, and which tables own their rows. A small detection trait checks
 * at compile time which members a type exposes, so ownership is proved by the types rather than at
 * run time. Every test starts and ends under Velmar, and the tests that switch edition rely on
 * TearDown to restore it.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/CjTable.h"
#include "model/DataTable.h"
#include "platform/core/Edition.h"

namespace {

// Whether type T has a member the call Call<T> reaches (public, not deleted).
template <template <class> class Call, class T, class = void>
struct Has : std::false_type {};
// Chosen when Call<T> is a valid expression. A member that is private, deleted or absent makes it
// ill-formed, and the false primary template applies.
template <template <class> class Call, class T>
struct Has<Call, T, std::void_t<Call<T>>> : std::true_type {};

template <class T>
using AddRowCall = decltype(std::declval<T&>().AddRow());
template <class T>
using InsertRowCall = decltype(std::declval<T&>().InsertRow(0));
template <class T>
using SetRowCountCall = decltype(std::declval<T&>().SetRowCount(0));
template <class T>
using InsertColumnCall = decltype(std::declval<T&>().InsertColumn(0));
template <class T>
using SetTextCall = decltype(std::declval<T&>().SetText(0, 0, std::string()));
template <class T>
using SetTextOrRankCall = decltype(std::declval<T&>().SetTextOrRank(0, 0, 0, std::string()));
template <class T>
using AppendBorrowedRowCall = decltype(std::declval<T&>().AppendBorrowedRow(nullptr));
template <class T>
using DetachRowsCall = decltype(std::declval<T&>().DetachRows());

// Every way of making a row: adding, inserting, growing the count, and
// growing the table to reach a cell.
template <class T>
constexpr bool kMakesRows =
    Has<AddRowCall, T>::value || Has<InsertRowCall, T>::value || Has<SetRowCountCall, T>::value ||
    Has<InsertColumnCall, T>::value || Has<SetTextCall, T>::value || Has<SetTextOrRankCall, T>::value;
// The members through which a table takes rows of another table and lets them go.
template <class T>
constexpr bool kBorrowsRows = Has<AppendBorrowedRowCall, T>::value || Has<DetachRowsCall, T>::value;

class DataTableTest : public ::testing::Test {
 protected:
  void SetUp() override { core::SetEdition(core::Edition::Velmar); }
  void TearDown() override { core::SetEdition(core::Edition::Velmar); }

  // A one-column table holding `values` in row order.
  static void Fill(CDataTable& table, const std::vector<std::string>& values, int col = 0) {
    // Relies on SetText growing the table to reach each cell, so an empty table can be filled.
    for (std::size_t r = 0; r < values.size(); ++r) table.SetText(static_cast<int>(r), col, values[r]);
  }

  // Reads through the sorted list, whereas Column reads the rows in stored order; comparing the
  // two tells a sort apart from a reorder.
  static std::vector<std::string> SortedColumn(const CDataTable& table, int col) {
    std::vector<std::string> out;
    for (int i = 0; i < table.GetSortedCount(); ++i) out.push_back(table.GetSortedText(i, col));
    return out;
  }

  static std::vector<std::string> Column(const CDataTable& table, int col) {
    std::vector<std::string> out;
    for (int r = 0; r < table.GetRowCount(); ++r) out.push_back(table.GetText(r, col));
    return out;
  }
};

TEST_F(DataTableTest, InsertRowByPosition) {
  struct Case {
    int position;
    int result;
    int rowsAfter;
  };
  // InsertRow returns the new row's position, -1 for a position equal to the row count (3 here)
  // and 0 for a negative one. Only 0 and 2 add a row, and that row gets one cell per column.
  for (const Case& c : {Case{3, -1, 3}, Case{-1, 0, 3}, Case{0, 0, 4}, Case{2, 2, 4}}) {
    CDataTable table;
    Fill(table, {"a", "b", "c"});
    EXPECT_EQ(table.InsertRow(c.position), c.result) << c.position;
    EXPECT_EQ(table.GetRowCount(), c.rowsAfter) << c.position;
    if (c.rowsAfter == 4) {
      EXPECT_EQ(table.GetText(c.position, 0), "");
      EXPECT_EQ(table.GetText(c.position + 1, 0), c.position == 0 ? "a" : "c");
      EXPECT_EQ(table.GetRow(c.position)->m_cells.size(), 1u);
    }
  }
}

TEST_F(DataTableTest, InsertColumnIntoEmptyTableMakesOneRow) {
  CDataTable table;
  // Inserting into a table with no rows also makes one row to hold the column.
  EXPECT_EQ(table.InsertColumn(0), 1);
  EXPECT_EQ(table.GetRowCount(), 1);
  EXPECT_EQ(table.GetColumnCount(), 1);
}

TEST_F(DataTableTest, InsertColumnShiftsCellsOrAppends) {
  CDataTable table;
  table.SetText(0, 0, "a");
  table.SetText(0, 1, "b");
  // Inserting at 1 returns that position and moves b to column 2; a negative position returns -1,
  // not the 0 that InsertRow gives.
  EXPECT_EQ(table.InsertColumn(1), 1);
  EXPECT_EQ(Column(table, 2), std::vector<std::string>{"b"});
  EXPECT_EQ(table.InsertColumn(9), 4);  // past the end: appended, new count
  EXPECT_EQ(table.InsertColumn(-1), -1);
  EXPECT_EQ(table.GetColumnCount(), 4);
}

TEST_F(DataTableTest, SetTextGrowsTheTable) {
  CDataTable table;
  // Writing at (4, 2) in an empty table grows it to 5 rows by 3 columns, and every other cell
  // stays empty.
  EXPECT_EQ(table.SetText(4, 2, "x"), 1);
  EXPECT_EQ(table.GetRowCount(), 5);
  EXPECT_EQ(table.GetColumnCount(), 3);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(table.GetText(r, c), r == 4 && c == 2 ? "x" : "");
}

TEST_F(DataTableTest, NegativeIndexesAreOutOfRangeEverywhere) {
  CDataTable table;
  table.SetText(1, 1, "x");
  // Each negative index fails with 0, a null pointer or an empty text, and nothing grows, even in
  // calls where a positive index past the end would grow the table.
  EXPECT_EQ(table.SetText(-1, 5, "y"), 0);
  EXPECT_EQ(table.SetText(5, -1, "y"), 0);
  EXPECT_EQ(table.SetTextOrRank(-1, 0, RANK_CLASS, "3"), 0);
  EXPECT_EQ(table.GetRowCount(), 2);  // nothing grew
  EXPECT_EQ(table.GetColumnCount(), 2);
  EXPECT_EQ(table.GetCell(-1, 0), nullptr);
  EXPECT_EQ(table.GetCell(0, -1), nullptr);
  EXPECT_EQ(table.GetText(-1, 1), "");
  EXPECT_EQ(table.GetClassRank(0, -1), 0);
  EXPECT_EQ(table.SetGradeRank(-1, 0, 3), 0);
  EXPECT_EQ(table.DeleteRow(-1), 0);
  EXPECT_EQ(table.DeleteColumn(-1), 0);
  EXPECT_EQ(table.SetRowCount(-1), 0);
  EXPECT_EQ(table.SetColumnCount(-1), 0);
  EXPECT_EQ(table.GetSortedText(-1, 0), "");
  EXPECT_EQ(table.GetFilteredText(-1, 0), "");
  EXPECT_EQ(table.GetRow(-1), nullptr);
  EXPECT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(table.GetColumnCount(), 2);
}

TEST_F(DataTableTest, OutOfRangeReadsAndWrites) {
  CDataTable table;
  table.SetText(1, 1, "x");
  EXPECT_EQ(table.GetText(2, 0), "");
  EXPECT_EQ(table.GetText(0, 2), "");
  // Unlike SetText, the rank setters do not grow the table: past the 2 x 2 table they return 0.
  EXPECT_EQ(table.SetClassRank(2, 0, 1), 0);
  EXPECT_EQ(table.SetClassRank(0, 2, 1), 0);
  EXPECT_EQ(table.DeleteRow(2), 0);
  EXPECT_EQ(table.DeleteColumn(2), 0);
  EXPECT_EQ(table.GetRankText(5, 5, RANK_CLASS), "");
}

TEST_F(DataTableTest, ResizingKeepsEveryRowAtTheColumnCount) {
  CDataTable table;
  table.SetText(2, 3, "x");
  // Shrinking to 2 columns and growing to 4 rows both return 1; AddColumn and AddRow later return
  // the new counts, 5 and 2.
  EXPECT_EQ(table.SetColumnCount(2), 1);
  EXPECT_EQ(table.SetRowCount(4), 1);
  EXPECT_EQ(table.SetColumnCount(5), 1);
  // Rows added by SetRowCount are widened with the rest, so every row holds the new column count.
  for (int r = 0; r < table.GetRowCount(); ++r) EXPECT_EQ(table.GetRow(r)->m_cells.size(), 5u);
  EXPECT_EQ(table.DeleteColumn(0), 1);
  EXPECT_EQ(table.GetColumnCount(), 4);
  EXPECT_EQ(table.SetRowCount(1), 1);
  EXPECT_EQ(table.GetRowCount(), 1);
  EXPECT_EQ(table.AddColumn(), 5);
  EXPECT_EQ(table.AddRow(), 2);
  EXPECT_EQ(table.GetRow(1)->m_cells.size(), 5u);
}

TEST_F(DataTableTest, RanksThroughSetTextOrRank) {
  CDataTable table;
  EXPECT_EQ(table.SetTextOrRank(0, 0, 0, "88"), 1);
  EXPECT_EQ(table.SetTextOrRank(0, 0, RANK_CLASS, "3"), 1);
  EXPECT_EQ(table.SetTextOrRank(0, 0, RANK_GRADE, "17"), 1);
  // Type 0 writes the text and RANK_CLASS and RANK_GRADE write the ranks; any other type, such as
  // 7, returns 0 and leaves the text at 88.
  EXPECT_EQ(table.SetTextOrRank(0, 0, 7, "99"), 0);
  EXPECT_EQ(table.GetText(0, 0), "88");
  EXPECT_EQ(table.GetRankText(0, 0, RANK_CLASS), "3");
  EXPECT_EQ(table.GetRankText(0, 0, RANK_GRADE), "17");
  EXPECT_EQ(table.GetRankText(0, 0, 0), "");  // type 0 is not a rank
}

TEST_F(DataTableTest, SortDescendingByFloatKey) {
  CDataTable table;
  Fill(table, {"80", "", "95", "80.0", "abc"});
  table.Sort(0, SORT_DESCENDING);
  // Descending and ascending are not mirror images: 80 stays before 80.0, and the empty cell
  // before abc, in both directions. Equal keys keep input order, and the empty and non-numeric
  // cells tie at the low end.
  EXPECT_EQ(SortedColumn(table, 0), (std::vector<std::string>{"95", "80", "80.0", "", "abc"}));
  table.Sort(0, SORT_ASCENDING);
  EXPECT_EQ(SortedColumn(table, 0), (std::vector<std::string>{"", "abc", "80", "80.0", "95"}));
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"80", "", "95", "80.0", "abc"}));  // rows untouched
}

TEST_F(DataTableTest, SortOutOfRangeColumnKeepsTheSortedList) {
  CDataTable table;
  Fill(table, {"1", "3", "2"});
  table.Sort(0, SORT_DESCENDING);
  // Sorting by column 1 of a one-column table, or by -1, leaves the list from the last valid sort.
  table.Sort(1, SORT_ASCENDING);
  table.Sort(-1, SORT_ASCENDING);
  EXPECT_EQ(SortedColumn(table, 0), (std::vector<std::string>{"3", "2", "1"}));
}

// Student numbers have more digits than a 32-bit float holds: equal keys are
// put in order by their full value, then by input order.
TEST_F(DataTableTest, EqualKeysAreOrderedByFullValueThenInputOrder) {
  CDataTable table;
  Fill(table, {"2023010100012", "2023010100011", "2023010100013", "2023010100011.0"});
  table.Sort(0, SORT_ASCENDING);
  // The values ending in 11 and 11.0 are equal in full value, so they keep input order in both
  // directions.
  EXPECT_EQ(SortedColumn(table, 0),
            (std::vector<std::string>{"2023010100011", "2023010100011.0", "2023010100012", "2023010100013"}));
  table.Sort(0, SORT_DESCENDING);
  EXPECT_EQ(SortedColumn(table, 0),
            (std::vector<std::string>{"2023010100013", "2023010100012", "2023010100011", "2023010100011.0"}));
  table.SetColumnCount(2);
  table.FillRankColumn(0, 1);  // ranks still compare the 32-bit keys
  EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"1", "1", "1", "1"}));
}

TEST_F(DataTableTest, TovikSortIsStableByKeyAlone) {
  core::SetEdition(core::Edition::Tovik);
  CDataTable table;
  Fill(table, {"2023010100012", "70", "2023010100011", "90", "2023010100013"});
  table.Sort(0, SORT_DESCENDING);
  // Tovik compares only the 32-bit key: the three long numbers share it, so they stay in input
  // order (12, 11, 13) above 90 and 70.
  EXPECT_EQ(SortedColumn(table, 0),
            (std::vector<std::string>{"2023010100012", "2023010100011", "2023010100013", "90", "70"}));
}

TEST_F(DataTableTest, FillRankColumnSharesRanksAndSkips) {
  CDataTable table;
  Fill(table, {"80", "", "95", "70", "80"});
  table.SetColumnCount(2);
  table.SetText(1, 1, "old");
  table.Sort(0, SORT_DESCENDING);
  // Ranks skip after a tie: 95 gets 1, both 80s get 2 and 70 gets 4, and the empty cell's old text
  // is cleared. A target column past the end returns 0.
  EXPECT_EQ(table.FillRankColumn(0, 1), 1);
  EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"2", "", "1", "4", "2"}));
  EXPECT_EQ(table.FillRankColumn(0, 2), 0);
}

// An empty cell sorting among equal values does not break their shared rank.
TEST_F(DataTableTest, EmptyCellAmongEqualValuesKeepsTheSharedRank) {
  CDataTable table;
  Fill(table, {"0", "", "0"});
  table.SetColumnCount(2);
  table.Sort(0, SORT_DESCENDING);
  table.FillRankColumn(0, 1);
  EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"1", "", "1"}));
}

TEST_F(DataTableTest, ApplySortOrderTakesTheSortedOrder) {
  CDataTable table;
  Fill(table, {"2", "3", "1"});
  table.Sort(0, SORT_DESCENDING);
  // Returns 1 and rewrites the stored row order to the sorted one.
  EXPECT_EQ(table.ApplySortOrder(), 1);
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"3", "2", "1"}));
}

TEST_F(DataTableTest, RowChangesEmptyTheSortedListAndApplyRefuses) {
  struct Case {
    const char* name;
    void (*change)(CDataTable&);
  };
  const Case cases[] = {
      {"AddRow", [](CDataTable& t) { t.AddRow(); }},
      {"InsertRow", [](CDataTable& t) { t.InsertRow(0); }},
      {"DeleteRow", [](CDataTable& t) { t.DeleteRow(0); }},
      {"SetRowCount", [](CDataTable& t) { t.SetRowCount(1); }},
      {"SetText growth", [](CDataTable& t) { t.SetText(5, 0, "9"); }},
  };
  // Each change to the rows discards the sorted list: its count drops to 0, sorted reads and
  // writes fail, and ApplySortOrder returns 0 instead of reordering from a stale list.
  for (const Case& c : cases) {
    CDataTable table;
    Fill(table, {"2", "3", "1"});
    table.Sort(0, SORT_DESCENDING);
    c.change(table);
    EXPECT_EQ(table.GetSortedCount(), 0) << c.name;
    EXPECT_EQ(table.GetSortedText(0, 0), "") << c.name;
    EXPECT_EQ(table.SetSortedClassRank(0, 0, 1), 0) << c.name;
    EXPECT_EQ(table.ApplySortOrder(), 0) << c.name;
  }
}

TEST_F(DataTableTest, ApplySortOrderAfterAddedRowsLeavesTheOrder) {
  CDataTable table;
  Fill(table, {"2", "3", "1"});
  table.Sort(0, SORT_DESCENDING);
  table.AddRow();
  // Because the call is refused, the stored rows keep their order, with the new empty row last.
  EXPECT_EQ(table.ApplySortOrder(), 0);
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"2", "3", "1", ""}));
}

TEST_F(DataTableTest, SortedAccessorsReachTheSortedRows) {
  CDataTable table;
  Fill(table, {"2", "3", "1"});
  table.Sort(0, SORT_DESCENDING);
  // Sorted descending, position 0 is row 1 (3), position 1 is row 0 (2) and position 2 is row 2
  // (1), so each sorted write lands in that stored row. Position 3 and column 1 lie past the end.
  EXPECT_EQ(table.SetSortedText(0, 0, "30"), 1);
  EXPECT_EQ(table.SetSortedClassRank(1, 0, 2), 1);
  EXPECT_EQ(table.SetSortedGradeRank(2, 0, 9), 1);
  EXPECT_EQ(table.GetText(1, 0), "30");
  EXPECT_EQ(table.GetClassRank(0, 0), 2);
  EXPECT_EQ(table.GetSortedClassRank(1, 0), 2);
  EXPECT_EQ(table.GetSortedGradeRank(2, 0), 9);
  EXPECT_EQ(table.GetSortedText(3, 0), "");
  EXPECT_EQ(table.SetSortedText(0, 1, "x"), 0);
}

TEST_F(DataTableTest, CountSelectedRows) {
  CDataTable table;
  table.SetRowCount(4);
  table.GetRow(1)->m_bSelected = 1;
  table.GetRow(3)->m_bSelected = 5;
  // Any nonzero selection value counts, 5 as well as 1.
  EXPECT_EQ(table.CountSelectedRows(), 2);
}

// A table that gathers rows of other tables lets them go instead of deleting
// them (under ASan a double delete or a use after free fails the test).
TEST_F(DataTableTest, BorrowedRowsOutliveTheBorrowingTable) {
  for (auto edition : {core::Edition::Velmar, core::Edition::Tovik}) {
    core::SetEdition(edition);
    CDataTable owner;
    Fill(owner, {"1", "2", "3"});
    {
      // The view takes the owner's three rows, sorts them and lets one go. After the view is
      // destroyed, the owner still reads 1, 2, 3 in both editions.
      CDataTableView view;
      view.SetColumnCount(1);
      for (int r = 0; r < owner.GetRowCount(); ++r) EXPECT_EQ(view.AppendBorrowedRow(owner.GetRow(r)), 1);
      static_assert(!kMakesRows<CDataTableView>);  // creates no rows of its own
      view.Sort(0, SORT_DESCENDING);
      EXPECT_EQ(view.GetSortedText(0, 0), "3");
      EXPECT_EQ(view.DeleteRow(0), 1);  // let go, not deleted
    }
    EXPECT_EQ(Column(owner, 0), (std::vector<std::string>{"1", "2", "3"}));
  }
}

// A table with rows of its own cannot be handed borrowed ones, not even
// before it has rows; a view cannot make one.
TEST_F(DataTableTest, TableWithOwnRowsRefusesBorrowedOnes) {
  // A table that makes rows has no member to take borrowed ones, and a view has no member to make
  // rows, so mixing the two fails to compile.
  static_assert(kMakesRows<CDataTable> && !kBorrowsRows<CDataTable>);
  static_assert(kMakesRows<CCjTable> && !kBorrowsRows<CCjTable>);
  static_assert(!kMakesRows<CDataTableView> && kBorrowsRows<CDataTableView>);
  static_assert(!kMakesRows<CCjTableView> && kBorrowsRows<CCjTableView>);
}

TEST_F(DataTableTest, DetachRowsLetsGoWithoutDeleting) {
  CDataTable owner;
  Fill(owner, {"1", "2"});
  CDataTableView view;
  view.AppendBorrowedRow(owner.GetRow(0));
  view.AppendBorrowedRow(owner.GetRow(1));
  // Empties the view's row list while the owner's rows stay readable.
  view.DetachRows();
  EXPECT_EQ(view.GetRowCount(), 0);
  EXPECT_EQ(owner.GetText(1, 0), "2");
}

// Who deletes the rows is said by the table's type, the same in both
// programs; the kind text follows it and decides nothing (under ASan a row
// deleted twice or never fails the test).
TEST_F(DataTableTest, OwnershipIsTheTypesInBothPrograms) {
  for (auto edition : {core::Edition::Velmar, core::Edition::Tovik}) {
    core::SetEdition(edition);
    CCjTable owner;
    Fill(owner, {"1", "2"});
    EXPECT_EQ(owner.m_strKind, "table");
    owner.m_strKind = "index";  // a kind text alone changes nothing
    // With its kind set to index, the owning table still deletes its row, and 2 moves up to row 0.
    EXPECT_EQ(owner.DeleteRow(0), 1);
    {
      CCjTableView view;
      EXPECT_EQ(view.m_strKind, "index");
      view.m_strKind = "table";
      // A view marked table still only borrows, so the owner reads 2 at row 0 after the view is
      // gone.
      EXPECT_EQ(view.AppendBorrowedRow(owner.GetRow(0)), 1);
    }
    EXPECT_EQ(owner.GetText(0, 0), "2");
  }
}

}  // namespace
