/*
 * Checks CGridModel through its public calls and its overridable hooks. RecordingGrid captures
 * what SendMessageToParent would send and counts OnBeforeStructureChange calls. DeferredGrid
 * records each row whose cells are built late through OnRowCellsMade. Fill sets the row and column
 * counts before the fixed counts, so each test starts from a sized grid with one fixed row and one
 * fixed column by default. The cases cover out-of-range access, deferred rows, the selection map
 * keyed by SelectionKey, focus notifications, merge blocks and how insertions and deletions
 * reshape them, and column weights.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "grid/core/GridModel.h"

namespace {

// Records what a window would be told.
class RecordingGrid : public CGridModel {
 public:
  using CGridModel::CGridModel;
  // One captured notification, holding the row, column and code exactly as SendMessageToParent
  // received them.
  struct Note {
    int row, col, code;
  };
  // Notes are kept in call order, so a test can check that the ITEMCHANGING note comes before the
  // ITEMCHANGED one.
  std::vector<Note> notes;
  int structureChanges = 0;

 protected:
  // Answers 0 to every notification and only records it.
  long SendMessageToParent(int row, int col, int code) override {
    notes.push_back({row, col, code});
    return 0;
  }
  // Counted so a test can expect one call per insertion, deletion or count change.
  void OnBeforeStructureChange() override { ++structureChanges; }
};

// Counts go before the fixed counts; the shrinking test below expects the fixed count to be
// lowered when the row count falls under it.
void Fill(CGridModel& g, int rows, int cols, int fixedRows = 1, int fixedCols = 1) {
  g.SetRowCount(rows);
  g.SetColumnCount(cols);
  g.SetFixedRowCount(fixedRows);
  g.SetFixedColumnCount(fixedCols);
}

// With no rows or columns, GetCell gives nullptr and GetItemText gives an empty string for any
// address, negative ones included. SetItemText reports false because no cell exists.
TEST(GridModel, EmptyGridHasNoCellsAndEmptyTexts) {
  CGridModel g;
  EXPECT_EQ(0, g.GetRowCount());
  EXPECT_EQ(nullptr, g.GetCell(0, 0));
  EXPECT_EQ("", g.GetItemText(0, 0));
  EXPECT_EQ("", g.GetItemText(-1, 5));
  EXPECT_FALSE(g.SetItemText(0, 0, "x"));
}

// Ten rows with three fixed shrink to two: the fixed row count drops to the new total, and the
// focus on row 5, now gone, is reset to the empty address. Notes are cleared after setup so the
// single ITEMCHANGING for row 5 is the shrink's own.
TEST(GridModel, ShrinkingThroughFixedRowsLowersFixedCountAndClearsFocus) {
  RecordingGrid g;
  Fill(g, 10, 4, 3, 1);
  g.SetFocusCell(5, 2);
  g.notes.clear();
  ASSERT_TRUE(g.SetRowCount(2));
  EXPECT_EQ(2, g.GetFixedRowCount());
  EXPECT_EQ(CGridCellAddress(), g.GetFocusCell());
  ASSERT_EQ(1u, g.notes.size());
  EXPECT_EQ(GVN_ITEMCHANGING, g.notes[0].code);
  EXPECT_EQ(5, g.notes[0].row);
}

// On a three-column grid only -1 appends: position 3, equal to the count, and -2 both return -1.
// The append returns the new index 3 and puts its text in row 0. Per the expectation on row 2, it
// gives the new column's cells the format 1 passed as second argument. InsertRow at 0 puts its
// text in column 0.
TEST(GridModel, InsertColumnAtCountFailsAppendNeedsMinusOne) {
  CGridModel g;
  Fill(g, 3, 3);
  EXPECT_EQ(-1, g.InsertColumn("x", 0, 3));
  EXPECT_EQ(-1, g.InsertColumn("x", 0, -2));
  EXPECT_EQ(3, g.InsertColumn("语文", 1, -1));
  EXPECT_EQ(4, g.GetColumnCount());
  EXPECT_EQ("语文", g.GetItemText(0, 3));
  EXPECT_EQ(1u, g.GetItemFormat(2, 3));
  EXPECT_EQ(0, g.InsertRow("first", 0));
  EXPECT_EQ("first", g.GetItemText(0, 0));
}

// A format set on row 0 reaches row 2 when the count grows from 1 to 3, column by column: column 1
// gets the set value and column 0 keeps 0.
TEST(GridModel, NewRowsCopyTheFormatAbove) {
  CGridModel g;
  g.SetColumnCount(2);
  g.SetRowCount(1);
  g.SetItemFormat(0, 1, 0x25);
  EXPECT_EQ(0u, g.GetItemFormat(0, 0));
  g.SetRowCount(3);
  EXPECT_EQ(0x25u, g.GetItemFormat(2, 1));
  EXPECT_EQ(0u, g.GetItemFormat(2, 0));
}

// Rows added deferred get their cells when first reached, with the format
// the row above had when they were added, and are told when they are made;
// inserted and deleted rows move the waiting rows; a change of the columns
// makes them all.
class DeferredGrid : public CGridModel {
 public:
  // Rows whose cells OnRowCellsMade reported, in the order they were made.
  std::vector<int> made;

 protected:
  // Writes "r" plus the number of rows made so far into column 0, so the first row made reads
  // "r1". Reading "r1" again later proves the hook did not run a second time.
  void OnRowCellsMade(int row) override {
    made.push_back(row);
    SetItemText(row, 0, "r" + std::to_string(made.size()));
  }
};

// Ten thousand rows wait after row 0. Reading row 9000 makes it once, with the format row 0 had at
// deferral time. Inserting at 5 shifts it to 9001, and deleting row 6 brings it back to 9000 with
// its text. After cutting to 100 rows, widening to three columns makes every row still waiting,
// such as 1, 50 and 99, with the saved format and an empty new column.
TEST(GridModel, DeferredRowsAreMadeWhenFirstReached) {
  DeferredGrid g;
  g.SetColumnCount(2);
  g.SetRowCount(1);
  g.SetItemFormat(0, 1, 0x25);
  ASSERT_TRUE(g.SetRowCountDeferred(10001));
  g.SetItemFormat(0, 1, 0x7);  // too late for the rows already added
  EXPECT_EQ(10001, g.GetRowCount());
  EXPECT_TRUE(g.made.empty());
  EXPECT_EQ("r1", g.GetItemText(9000, 0));
  EXPECT_EQ(0x25u, g.GetItemFormat(9000, 1));
  EXPECT_EQ(std::vector<int>{9000}, g.made);
  EXPECT_EQ("r1", g.GetItemText(9000, 0));  // made once

  ASSERT_EQ(5, g.InsertRow("new", 5));
  EXPECT_EQ("new", g.GetItemText(5, 0));
  EXPECT_EQ("r1", g.GetItemText(9001, 0));
  ASSERT_TRUE(g.DeleteRow(6));
  EXPECT_EQ("r1", g.GetItemText(9000, 0));
  ASSERT_TRUE(g.SetRowCount(100));
  // Cleared so that only the rows made by the column change are checked next.
  g.made.clear();
  ASSERT_TRUE(g.SetColumnCount(3));
  for (int row : {1, 50, 99}) EXPECT_NE(std::find(g.made.begin(), g.made.end(), row), g.made.end()) << row;
  EXPECT_EQ(0x25u, g.GetItemFormat(99, 1));
  EXPECT_EQ("", g.GetItemText(99, 2));
}

// Selecting whole columns of a long grid makes none of its waiting rows: the
// selection map holds their selection, a row made later shows it, and rows
// that go unmade take theirs along.
TEST(GridModel, SelectingWaitingRowsMakesNone) {
  // One real fixed row plus 20000 waiting rows. Selecting columns 1 and 2 from a start in the
  // fixed row records 2 × 20000 = 40000 cells in the map without making a row. GetItemState
  // reports a waiting row's selection, and row 15000, once made, carries GVIS_SELECTED in m_nState
  // for column 1 only.
  DeferredGrid g;
  g.SetColumnCount(3);
  g.SetRowCount(1);
  g.SetFixedRowCount(1);
  ASSERT_TRUE(g.SetRowCountDeferred(20001));
  g.m_cellSelectionStart = CGridCellAddress(0, 1);
  g.SelectColumns(CGridCellAddress(0, 2));
  EXPECT_TRUE(g.made.empty());
  EXPECT_EQ(20000, g.GetDeferredRowCount());
  EXPECT_EQ(40000u, g.SelectedCells().size());
  EXPECT_TRUE(g.GetSelectedCellRange() == CGridCellRange(1, 1, 20000, 2));
  EXPECT_EQ(GVIS_SELECTED, g.GetItemState(15000, 2));
  EXPECT_EQ(0u, g.GetItemState(15000, 0));
  EXPECT_EQ(GVIS_SELECTED, g.GetCell(15000, 1)->m_nState);
  EXPECT_EQ(0u, g.GetCell(15000, 0)->m_nState);
  EXPECT_EQ(std::vector<int>{15000}, g.made);

  // A new range replaces the old one: the column selection is gone from waiting rows, and only the
  // two cells of rows 5 and 6 in column 0 remain.
  g.SetSelectedRange(5, 0, 6, 0);
  EXPECT_EQ(0u, g.GetItemState(15000, 1));
  EXPECT_EQ(0u, g.GetItemState(18000, 1));
  EXPECT_EQ(GVIS_SELECTED, g.GetItemState(6, 0));
  EXPECT_EQ(2u, g.SelectedCells().size());
  // Six cells over rows 19999 and 20000. Cutting the count to 20000 removes row 20000's three
  // cells, and still only row 15000 has been made.
  g.SetSelectedRange(19999, 0, 20000, 2);
  ASSERT_TRUE(g.SetRowCount(20000));
  EXPECT_EQ(3u, g.SelectedCells().size());
  EXPECT_EQ(std::vector<int>{15000}, g.made);
}

// Setting and clearing GVIS_SELECTED adds and removes the SelectionKey entry, even when combined
// with another state bit. A row removed by shrinking takes its entry with it.
TEST(GridModel, SelectionMapFollowsTheSelectedBit) {
  CGridModel g;
  Fill(g, 5, 5);
  g.SetItemState(2, 3, GVIS_SELECTED);
  ASSERT_EQ(1u, g.SelectedCells().count(CGridModel::SelectionKey(2, 3)));
  g.SetItemState(2, 3, 0);
  EXPECT_TRUE(g.SelectedCells().empty());
  g.SetItemState(4, 1, GVIS_SELECTED | GVIS_READONLY);
  g.SetRowCount(4);
  EXPECT_TRUE(g.SelectedCells().empty());
}

// A city's summary ranks far more than 65,536 students: every row is there,
// and selecting rows past 65,535 touches no row with the same low bits.
TEST(GridModel, RowsPast65535AreKeptAndSelectedApart) {
  // All 70001 rows, over 65,536, are kept, so the last row holds its text and appending returns
  // index 70001. Rows 65535 to 65537 over two columns give six selected cells. Rows 0 and 1, which
  // share the low 16 bits of 65536 and 65537, stay unselected and have different keys. Selecting
  // row 1 afterwards clears row 65536.
  CGridModel g;
  ASSERT_TRUE(g.SetColumnCount(2));
  ASSERT_TRUE(g.SetRowCount(70001));
  ASSERT_TRUE(g.SetFixedRowCount(1));
  g.SetItemText(70000, 1, "最后一名");
  EXPECT_EQ("最后一名", g.GetItemText(70000, 1));
  EXPECT_EQ(70001, g.InsertRow("", -1));
  g.SetSelectedRange(65535, 0, 65537, 1);
  EXPECT_EQ(6u, g.SelectedCells().size());
  EXPECT_EQ(0u, g.GetItemState(0, 0) & GVIS_SELECTED);
  EXPECT_EQ(0u, g.GetItemState(1, 1) & GVIS_SELECTED);
  EXPECT_TRUE(g.GetSelectedCellRange() == CGridCellRange(65535, 0, 65537, 1));
  EXPECT_NE(CGridModel::SelectionKey(65536, 0), CGridModel::SelectionKey(0, 0));
  g.SetSelectedRange(1, 0, 1, 1);
  EXPECT_EQ(0u, g.GetItemState(65536, 0) & GVIS_SELECTED);
  EXPECT_TRUE(g.GetSelectedCellRange() == CGridCellRange(1, 0, 1, 1));
}

// Dragging from (1,1) to (2,2) in cell mode selects four cells. Copying them into
// m_mapPrevSelected before a second drag from (4,4) to (5,5) keeps them, giving eight, and
// GetSelectedCellRange returns the bounding range (1,1)–(5,5). Once the kept cells are cleared,
// ResetSelectedRange empties the map.
TEST(GridModel, SelectionKeepsControlSelectedCells) {
  CGridModel g;
  Fill(g, 6, 6);
  g.m_cellSelectionStart = CGridCellAddress(1, 1);
  g.m_nMouseMode = MOUSE_SELECT_CELLS;
  g.OnSelecting(CGridCellAddress(2, 2));
  EXPECT_EQ(4u, g.SelectedCells().size());
  g.m_mapPrevSelected = g.m_mapSelected;
  g.m_cellSelectionStart = CGridCellAddress(4, 4);
  g.OnSelecting(CGridCellAddress(5, 5));
  EXPECT_EQ(8u, g.SelectedCells().size());
  EXPECT_EQ(CGridCellRange(1, 1, 5, 5), g.GetSelectedCellRange());
  g.m_mapPrevSelected.clear();
  g.ResetSelectedRange();
  EXPECT_TRUE(g.SelectedCells().empty());
}

// A cell is editable only if it exists, is not marked read-only, and the grid as a whole is
// editable; (7,1) is past the rows and (-1,-1) is negative.
TEST(GridModel, EditabilityNeedsAnExistingUnlockedWritableCell) {
  CGridModel g;
  Fill(g, 3, 3);
  EXPECT_TRUE(g.IsCellEditable(1, 1));
  EXPECT_FALSE(g.IsCellEditable(7, 1));
  EXPECT_FALSE(g.IsCellEditable(-1, -1));
  g.SetCellReadOnly(1, 1);
  EXPECT_FALSE(g.IsCellEditable(1, 1));
  g.ClearCellReadOnly(1, 1);
  g.SetEditable(false);
  EXPECT_FALSE(g.IsCellEditable(1, 1));
}

// The stored text is the same under both profiles; only SetItemText's answer differs, false with
// the default profile and true under Tovik.
TEST(GridModel, StoredTextAnswerDependsOnTheProfile) {
  CGridModel velmar;
  CGridModel tovik(CGridProfile::Tovik());
  Fill(velmar, 2, 2);
  Fill(tovik, 2, 2);
  EXPECT_FALSE(velmar.SetItemText(1, 1, "85"));
  EXPECT_EQ("85", velmar.GetItemText(1, 1));
  EXPECT_TRUE(tovik.SetItemText(1, 1, "85"));
}

// Row index 3 of 3 gives -1, and a negative height or a column past the end is refused. The
// virtual width sums all column widths, 30 + 50 + 30 once column 1 is 50, and the fixed width is
// column 0's 30.
TEST(GridModel, SizesRefuseBadIndexesAndNegativeValues) {
  CGridModel g;
  Fill(g, 3, 3);
  EXPECT_EQ(-1, g.GetRowHeight(3));
  EXPECT_FALSE(g.SetRowHeight(1, -2));
  EXPECT_FALSE(g.SetColumnWidth(5, 10));
  EXPECT_TRUE(g.SetColumnWidth(1, 50));
  EXPECT_EQ(30 + 50 + 30, g.GetVirtualWidth());
  EXPECT_EQ(30, g.GetFixedColumnWidth());
}

// Moving focus from (1,1) to (2,3) sends exactly two notes: ITEMCHANGING for the old cell and
// ITEMCHANGED for the new. It also moves GVIS_FOCUSED between them.
TEST(GridModel, FocusNotifiesOldThenNewCell) {
  RecordingGrid g;
  Fill(g, 4, 4);
  g.SetFocusCell(1, 1);
  g.notes.clear();
  g.SetFocusCell(2, 3);
  ASSERT_EQ(2u, g.notes.size());
  EXPECT_EQ(GVN_ITEMCHANGING, g.notes[0].code);
  EXPECT_EQ(1, g.notes[0].row);
  EXPECT_EQ(GVN_ITEMCHANGED, g.notes[1].code);
  EXPECT_EQ(3, g.notes[1].col);
  EXPECT_EQ(0u, g.GetItemState(1, 1) & GVIS_FOCUSED);
  EXPECT_NE(0u, g.GetItemState(2, 3) & GVIS_FOCUSED);
}

// Deleting a column left of the focus moves the focus one left, from (2,3) to (2,2). Deleting the
// fixed column 0 lowers the fixed count to 0, and an index past the end is refused. Deleting the
// focus column itself clears the focus.
TEST(GridModel, DeleteColumnMovesFocusLeft) {
  CGridModel g;
  Fill(g, 4, 5);
  g.SetFocusCell(2, 3);
  g.DeleteColumn(1);
  EXPECT_EQ(CGridCellAddress(2, 2), g.GetFocusCell());
  g.DeleteColumn(0);
  EXPECT_EQ(0, g.GetFixedColumnCount());
  EXPECT_FALSE(g.DeleteColumn(9));
  g.DeleteColumn(1);
  EXPECT_EQ(CGridCellAddress(), g.GetFocusCell());
}

// ------------------------------------------------------------------ merging

TEST(GridMerge, BlockOfTwoByTwoSetsSpansCoversAndLineFlags) {
  // Spans count the extra cells, so spans 1, 1 at (2,1) cover rows 2–3 and columns 1–2. Lines
  // inside the block are hidden and its outer right and bottom edges are kept: (2,2) keeps its
  // right line, (3,1) its bottom line and (3,2) both. The lock flag marks the master, and a
  // covered cell is not editable.
  CGridModel g;
  Fill(g, 6, 5);
  g.MergeCells(2, 1, 1, 1, true);
  const CGridCell* m = g.GetCell(2, 1);
  EXPECT_EQ(1, m->m_nRowSpan);
  EXPECT_EQ(1, m->m_nColSpan);
  EXPECT_TRUE(m->m_bNoRightLine && m->m_bNoBottomLine && m->m_bLocked);
  EXPECT_FALSE(m->m_bCovered);
  struct Case {
    int r, c;
    bool noRight, noBottom;
  } cases[] = {{2, 2, false, true}, {3, 1, true, false}, {3, 2, false, false}};
  for (const auto& k : cases) {
    const CGridCell* c = g.GetCell(k.r, k.c);
    EXPECT_TRUE(c->m_bCovered) << k.r << "," << k.c;
    EXPECT_EQ(2, c->m_nMasterRow);
    EXPECT_EQ(1, c->m_nMasterCol);
    EXPECT_EQ(k.noRight, c->m_bNoRightLine) << k.r << "," << k.c;
    EXPECT_EQ(k.noBottom, c->m_bNoBottomLine) << k.r << "," << k.c;
  }
  EXPECT_FALSE(g.IsCellEditable(3, 2));
}

// Each case starts from a fresh grid holding a block over rows 2–3 and columns 2–3. It must leave
// the block count unchanged and (1,1) no master. The first case reaches the master (2,2), the
// second starts on covered (3,2), the third runs past row 5, the fourth starts in fixed row 0, and
// the last two try extreme spans.
TEST(GridMerge, RefusedMergesChangeNothing) {
  struct Case {
    const char* name;
    int row, col, rs, cs;
  } cases[] = {
      {"overlaps master", 1, 1, 1, 1}, {"overlaps covered", 3, 2, 1, 0},   {"leaves grid", 4, 3, 2, 0},
      {"fixed master", 0, 1, 1, 0},    {"INT_MIN span", 1, 1, INT_MIN, 0}, {"huge span", 1, 1, INT_MAX, 0},
  };
  for (const auto& k : cases) {
    CGridModel g;
    Fill(g, 6, 5);
    g.MergeCells(2, 2, 1, 1, false);
    const auto before = g.GetMergeBlocks();
    g.MergeCells(k.row, k.col, k.rs, k.cs, false);
    EXPECT_EQ(before.size(), g.GetMergeBlocks().size()) << k.name;
    EXPECT_FALSE(g.GetCell(1, 1)->IsMaster()) << k.name;
  }
}

// Spans -2 and -1 give the same block as 2 and 1: master (1,1) with covered cells down to (3,2).
TEST(GridMerge, NegativeSpansMergeTheSameBlock) {
  CGridModel g;
  Fill(g, 6, 5);
  g.MergeCells(1, 1, -2, -1, false);
  EXPECT_EQ(2, g.GetCell(1, 1)->m_nRowSpan);
  EXPECT_EQ(1, g.GetCell(1, 1)->m_nColSpan);
  EXPECT_TRUE(g.GetCell(3, 2)->m_bCovered);
}

// With two fixed rows, MergeCellsPlain is refused when the block's end (2,1) lies in a normal row.
// It is accepted for (0,1)–(1,2), which ends in fixed row 1, and then sets spans and covered cells
// but hides no lines and does not lock.
TEST(GridMerge, PlainMergeNeedsAFixedEndCellAndSetsNoLines) {
  CGridModel g;
  Fill(g, 6, 5, 2, 1);
  g.MergeCellsPlain(0, 1, 2, 0);  // ends in row 2, a normal row
  EXPECT_FALSE(g.GetCell(0, 1)->IsMaster());
  g.MergeCellsPlain(0, 1, 1, 1);
  const CGridCell* m = g.GetCell(0, 1);
  EXPECT_EQ(1, m->m_nRowSpan);
  EXPECT_FALSE(m->m_bNoRightLine || m->m_bNoBottomLine || m->m_bLocked);
  EXPECT_TRUE(g.GetCell(1, 2)->m_bCovered);
  EXPECT_FALSE(g.GetCell(1, 2)->m_bNoRightLine);
}

// UnmergeCells on the covered (3,2) does nothing. On the master (2,1) it clears covered, locked,
// line flags and master state on all four cells.
TEST(GridMerge, UnmergeRestoresCellsAndIgnoresNonMasters) {
  CGridModel g;
  Fill(g, 6, 5);
  g.MergeCells(2, 1, 1, 1, true);
  g.UnmergeCells(3, 2);
  EXPECT_TRUE(g.GetCell(3, 2)->m_bCovered);
  g.UnmergeCells(2, 1);
  for (int r = 2; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) {
      const CGridCell* cell = g.GetCell(r, c);
      EXPECT_FALSE(cell->m_bCovered || cell->m_bLocked || cell->m_bNoRightLine || cell->m_bNoBottomLine ||
                   cell->IsMaster());
    }
}

// Merging the selection (1,1)–(2,3) makes (1,1) a master with column span 2 and clears the
// selection. With a single master cell selected, MergeSelection unmerges it and puts the focus
// there.
TEST(GridMerge, MergeSelectionMergesBlockOrUnmergesOneCell) {
  CGridModel g;
  Fill(g, 6, 5);
  g.SetSelectedRange(1, 1, 2, 3);
  g.MergeSelection(false);
  EXPECT_EQ(2, g.GetCell(1, 1)->m_nColSpan);
  EXPECT_TRUE(g.SelectedCells().empty());
  g.SetSelectedRange(1, 1, 1, 1);
  g.MergeSelection(false);
  EXPECT_FALSE(g.GetCell(1, 1)->IsMaster());
  EXPECT_EQ(CGridCellAddress(1, 1), g.GetFocusCell());
}

// Inserting and deleting lines keeps blocks whole.
struct StructCase {
  // Printed with each failed expectation.
  const char* name;
  // True inserts a line at pos, false deletes the line at pos; rows picks rows over columns.
  bool insert;
  bool rows;
  int pos;
  GridMergeBlock expect;  // rowSpan = colSpan = -1: block gone
};

// Every case starts from a locked block with master (2,2), rows 2–4 and columns 2–3. Inserting at
// the master row or column, or before it, shifts the whole block, inserting inside widens it, and
// inserting right after the last row leaves it alone. Deleting any of its rows narrows it and
// keeps the master at (2,2). Deleting the master column leaves a one-column block at column 2.
TEST(GridMerge, StructuralChangesKeepBlocksWhole) {
  const StructCase cases[] = {
      {"insert row above", true, true, 1, {3, 2, 2, 1}},
      {"insert row at the master row", true, true, 2, {3, 2, 2, 1}},
      {"insert column at the master column", true, false, 2, {2, 3, 2, 1}},
      {"insert row inside", true, true, 3, {2, 2, 3, 1}},
      {"insert row below", true, true, 5, {2, 2, 2, 1}},
      {"insert column inside", true, false, 3, {2, 2, 2, 2}},
      {"insert column before", true, false, 1, {2, 3, 2, 1}},
      {"delete row above", false, true, 1, {1, 2, 2, 1}},
      {"delete master row", false, true, 2, {2, 2, 1, 1}},
      {"delete inner row", false, true, 3, {2, 2, 1, 1}},
      {"delete last row of block", false, true, 4, {2, 2, 1, 1}},
      {"delete master column", false, false, 2, {2, 2, 2, 0}},
      {"delete column before", false, false, 1, {2, 1, 2, 1}},
  };
  for (const auto& k : cases) {
    CGridModel g;
    Fill(g, 8, 6);
    g.MergeCells(2, 2, 2, 1, true);
    if (k.insert) {
      if (k.rows) g.InsertRow("", k.pos);
      else g.InsertColumn("", 0, k.pos);
    } else {
      if (k.rows) g.DeleteRow(k.pos);
      else g.DeleteColumn(k.pos);
    }
    const auto blocks = g.GetMergeBlocks();
    ASSERT_EQ(1u, blocks.size()) << k.name;
    const auto& b = blocks[0];
    EXPECT_EQ(k.expect.row, b.row) << k.name;
    EXPECT_EQ(k.expect.col, b.col) << k.name;
    EXPECT_EQ(k.expect.rowSpan, b.rowSpan) << k.name;
    EXPECT_EQ(k.expect.colSpan, b.colSpan) << k.name;
    EXPECT_TRUE(b.lock) << k.name;
    // Every cell of the block but its master must be covered and point to the master.
    for (int i = 0; i <= b.rowSpan; ++i)
      for (int j = 0; j <= b.colSpan; ++j) {
        if (i == 0 && j == 0) continue;
        const CGridCell* c = g.GetCell(b.row + i, b.col + j);
        ASSERT_NE(nullptr, c) << k.name;
        EXPECT_TRUE(c->m_bCovered) << k.name;
        EXPECT_EQ(b.row, c->m_nMasterRow) << k.name;
        EXPECT_EQ(b.col, c->m_nMasterCol) << k.name;
      }
    // No cell outside the block believes it is covered.
    int covered = 0;
    // Counts covered cells in the whole grid; only the block's (rowSpan + 1) × (colSpan + 1) − 1
    // may be.
    for (int r = 0; r < g.GetRowCount(); ++r)
      for (int c = 0; c < g.GetColumnCount(); ++c) covered += g.GetCell(r, c)->m_bCovered ? 1 : 0;
    EXPECT_EQ((b.rowSpan + 1) * (b.colSpan + 1) - 1, covered) << k.name;
  }
}

// A two-cell block that loses row 3 falls to one cell and is dropped, and the master's bottom line
// comes back. The block at (4,1) spanning 2 and 2 is clipped by the new counts to row 4 and
// columns 1–2, so its spans become 0 and 1. GetMergedRange from the covered (4,2) returns that
// range.
TEST(GridMerge, BlocksLosingAllButOneCellOrCutByCountsAreClamped) {
  CGridModel g;
  Fill(g, 8, 6);
  g.MergeCells(2, 2, 1, 0, false);
  g.DeleteRow(3);
  EXPECT_TRUE(g.GetMergeBlocks().empty());
  EXPECT_FALSE(g.GetCell(2, 2)->m_bNoBottomLine);
  g.MergeCells(4, 1, 2, 2, false);
  g.SetRowCount(5);
  g.SetColumnCount(3);
  const auto blocks = g.GetMergeBlocks();
  ASSERT_EQ(1u, blocks.size());
  EXPECT_EQ(0, blocks[0].rowSpan);
  EXPECT_EQ(1, blocks[0].colSpan);
  EXPECT_EQ(CGridCellRange(4, 1, 4, 2), g.GetMergedRange(4, 2));
}

// Six structural calls each call OnBeforeStructureChange once: inserting and deleting a row,
// appending and deleting a column, a row count change and DeleteAllItems.
TEST(GridMerge, StructuralChangesAskForThePendingEditFirst) {
  RecordingGrid g;
  Fill(g, 4, 4);
  const int before = g.structureChanges;
  g.InsertRow("", 1);
  g.DeleteRow(1);
  g.InsertColumn("", 0, -1);
  g.DeleteColumn(3);
  g.SetRowCount(9);
  g.DeleteAllItems();
  EXPECT_EQ(before + 6, g.structureChanges);
}

// Under the Tovik profile, weights apply only when there is one per column, their sum is positive
// and the width is positive. Column 0 is reset to 30 before each case, so a refusal shows as 30
// left alone. Weights 1, 2, 1 over 401 give columns 0 and 1 widths of 100 and 200.
TEST(GridModel, ColumnWeightsNeedOneWeightPerColumnAPositiveSumAndWidth) {
  CGridModel g(CGridProfile::Tovik());
  Fill(g, 2, 3);
  struct Case {
    std::vector<unsigned> weights;
    int width;
    bool applied;
  } cases[] = {{{1, 1}, 301, false}, {{0, 0, 0}, 301, false}, {{1, 1, 1}, 0, false}, {{1, 2, 1}, 401, true}};
  for (const auto& k : cases) {
    g.SetColumnWidth(0, 30);
    g.m_arColWeights = k.weights;
    EXPECT_EQ(k.applied, g.ApplyColumnWeights(k.width));
    EXPECT_EQ(k.applied ? 100 : 30, g.GetColumnWidth(0));
  }
  EXPECT_EQ(200, g.GetColumnWidth(1));
}

}  // namespace
