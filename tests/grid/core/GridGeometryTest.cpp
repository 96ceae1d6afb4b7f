#include <gtest/gtest.h>

#include "grid/core/GridModel.h"

namespace {

// 1 fixed row of 20 px, 1 fixed column of 40 px; normal rows 25 px, columns 50 px.
class Geometry : public ::testing::Test {
 protected:
  void SetUp() override {
    g.SetRowCount(21);
    g.SetColumnCount(11);
    g.SetFixedRowCount(1);
    g.SetFixedColumnCount(1);
    for (int r = 0; r < g.GetRowCount(); ++r) g.SetRowHeight(r, r == 0 ? 20 : 25);
    for (int c = 0; c < g.GetColumnCount(); ++c) g.SetColumnWidth(c, c == 0 ? 40 : 50);
    g.SetViewState(0, 0, 300, 200);
  }
  CGridModel g;
};

// The last column and row of pixels a rectangle covers.
int LastX(const GridRect& r) { return r.right - 1; }
int LastY(const GridRect& r) { return r.bottom - 1; }

TEST_F(Geometry, TopLeftCellFollowsPixelScrollPositions) {
  struct Case {
    int sx, sy, row, col;
  } cases[] = {{0, 0, 1, 1}, {50, 25, 2, 2}, {1, 1, 2, 2}, {49, 24, 2, 2}, {100000, 100000, 20, 10}};
  for (const auto& k : cases) {
    g.SetViewState(k.sx, k.sy, 300, 200);
    EXPECT_EQ(CGridCellAddress(k.row, k.col), g.GetTopleftNonFixedCell()) << k.sx << "," << k.sy;
  }
}

TEST_F(Geometry, CellOriginAndRect) {
  GridRect r;
  ASSERT_TRUE(g.GetCellRect(2, 3, r));
  EXPECT_EQ(40 + 100, r.left);
  EXPECT_EQ(20 + 25, r.top);
  EXPECT_EQ(40 + 150 - 1, LastX(r));
  EXPECT_EQ(20 + 50 - 1, LastY(r));
  g.SetViewState(50, 25, 300, 200);
  int x = 0, y = 0;
  EXPECT_FALSE(g.GetCellOrigin(1, 1, x, y));
  ASSERT_TRUE(g.GetCellOrigin(0, 2, x, y));
  EXPECT_EQ(40, x);
  EXPECT_EQ(0, y);
  EXPECT_FALSE(g.GetCellOrigin(30, 1, x, y));
}

TEST_F(Geometry, LineScrollStepsOverLinesOfSizeZero) {
  // Rows 2 to 4 dragged shut; column 3 too.
  for (int r = 2; r <= 4; ++r) g.SetRowHeight(r, 0);
  g.SetColumnWidth(3, 0);
  struct Case {
    int sx, sy;
    int down, up, right, left;
  } cases[] = {
      {0, 0, 25, 0, 50, 0},       // top-left (1,1): plain lines
      {0, 25, 25, 25, 50, 0},     // top-left row 2 (shut): down steps to row 5, up to row 1
      {50, 0, 25, 0, 50, 50},     // top-left column 2; right steps over nothing shut yet
      {100, 0, 25, 0, 50, 50},    // top-left column 3 (shut): right takes column 4, left column 2
      {0, 100000, 25, 25, 50, 0}  // past the end: the last row (the bar's maximum stops it)
  };
  for (const auto& k : cases) {
    g.SetViewState(k.sx, k.sy, 300, 200);
    EXPECT_EQ(k.down, g.LineScrollStep(SB_VERT, true)) << k.sx << "," << k.sy;
    EXPECT_EQ(k.up, g.LineScrollStep(SB_VERT, false)) << k.sx << "," << k.sy;
    EXPECT_EQ(k.right, g.LineScrollStep(SB_HORZ, true)) << k.sx << "," << k.sy;
    EXPECT_EQ(k.left, g.LineScrollStep(SB_HORZ, false)) << k.sx << "," << k.sy;
  }
}

TEST_F(Geometry, CellFromPoint) {
  struct Case {
    int x, y;
    bool allowFixed;
    int row, col;
  } cases[] = {
      {0, 0, true, 0, 0},   {39, 19, true, 0, 0},   {40, 20, true, 1, 1},   {89, 44, true, 1, 1},
      {90, 45, true, 2, 2}, {10, 30, false, 1, -1}, {60, 10, false, -1, 1}, {-1, 30, true, 1, -1},
  };
  for (const auto& k : cases)
    EXPECT_EQ(CGridCellAddress(k.row, k.col), g.GetCellFromPt(k.x, k.y, k.allowFixed)) << k.x << "," << k.y;
  g.SetColumnCount(3);
  EXPECT_EQ(-1, g.GetCellFromPt(145, 30).col);  // right of the last column
  g.SetRowCount(3);
  EXPECT_EQ(-1, g.GetCellFromPt(60, 199).row);  // below the last row
}

TEST_F(Geometry, VisibleUnobstructedAndBottomRightRanges) {
  GridRect rect;
  // 300 - 40 = 260 px of columns: 5 whole and one part; 200 - 20 = 180 px of rows: 7 whole, one part.
  EXPECT_EQ(CGridCellRange(1, 1, 8, 6), g.GetVisibleNonFixedCellRange(&rect));
  EXPECT_EQ(300, rect.right);
  EXPECT_EQ(200, rect.bottom);
  EXPECT_EQ(CGridCellRange(1, 1, 7, 5), g.GetUnobstructedNonFixedCellRange());
  EXPECT_EQ(CGridCellAddress(7, 5), g.GetBottomRightNonFixedCell());
  EXPECT_TRUE(g.IsCellVisible(8, 6));
  EXPECT_FALSE(g.IsCellVisible(9, 6));
  g.SetViewState(0, 0, 1000, 1000);  // everything fits
  EXPECT_EQ(CGridCellRange(1, 1, 20, 10), g.GetVisibleNonFixedCellRange(&rect));
  EXPECT_EQ(40 + 500, rect.right);
  EXPECT_EQ(20 + 500, rect.bottom);
  EXPECT_EQ(CGridCellAddress(20, 10), g.GetBottomRightNonFixedCell());
}

TEST_F(Geometry, ScrollRangesExcludeThePage) {
  int hMax = -1, vMax = -1, hPage = 0, vPage = 0;
  ASSERT_TRUE(g.ComputeScrollRanges(hMax, vMax, hPage, vPage));
  EXPECT_EQ(500 - 260, hMax);
  EXPECT_EQ(500 - 180, vMax);
  EXPECT_EQ(260, hPage);
  g.SetViewState(0, 0, 1000, 1000);
  ASSERT_TRUE(g.ComputeScrollRanges(hMax, vMax, hPage, vPage));
  EXPECT_EQ(0, hMax);
  EXPECT_EQ(0, vMax);
  g.SetRowCount(1);  // no normal rows: the bars are left alone
  EXPECT_FALSE(g.ComputeScrollRanges(hMax, vMax, hPage, vPage));
  g.SetRowCount(5);
  g.SetViewState(0, 0, 30, 200);  // no room beside the fixed column
  EXPECT_FALSE(g.ComputeScrollRanges(hMax, vMax, hPage, vPage));
}

TEST_F(Geometry, BlockScrolledPartlyOffTopIsDrawnFromFirstVisibleRow) {
  g.MergeCells(2, 2, 3, 1, false);
  g.SetViewState(0, 50, 300, 200);  // top-left row 3
  GridRect r;
  ASSERT_TRUE(g.GetBlockRect(4, 3, r));
  EXPECT_EQ(20, r.top);              // row 3 at the top of the normal area
  EXPECT_EQ(20 + 75 - 1, LastY(r));  // end row 5
  EXPECT_EQ(40 + 50, r.left);
  EXPECT_EQ(40 + 150 - 1, LastX(r));
}

TEST_F(Geometry, ResizeBordersAreTheBlocksOuterEdges) {
  // Row border between rows 1 and 2 lies at y = 45 in the fixed column.
  EXPECT_TRUE(g.MouseOverRowResizeArea(10, 44));
  EXPECT_EQ(1, g.GetRowResizeTarget(10, 44));
  EXPECT_EQ(1, g.GetRowResizeTarget(10, 47));
  EXPECT_FALSE(g.MouseOverRowResizeArea(10, 55));
  EXPECT_FALSE(g.MouseOverRowResizeArea(60, 44));  // not in the fixed columns
  EXPECT_EQ(-1, g.GetRowResizeTarget(10, 1));      // top of row 0 is no border
  EXPECT_EQ(2, g.GetColumnResizeTarget(140, 10));
  EXPECT_EQ(1, g.GetColumnResizeTarget(92, 10));
  // A plain header block over columns 1 and 2 has no border inside.
  CGridModel h;
  h.SetRowCount(3);
  h.SetColumnCount(4);
  h.SetFixedRowCount(2);
  h.SetViewState(0, 0, 300, 200);
  h.MergeCellsPlain(0, 1, 0, 1);
  EXPECT_EQ(-1, h.GetColumnResizeTarget(59, 5));
  EXPECT_EQ(2, h.GetColumnResizeTarget(89, 5));
  EXPECT_EQ(1, h.GetColumnResizeTarget(59, 15));  // row 1 is not merged
}

}  // namespace
