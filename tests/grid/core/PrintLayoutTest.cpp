/*
 * Checks the print arithmetic. ComputePrintLayout sizes a page in grid pixels and its room for
 * data, and PaginateRows turns row heights into page start rows. PageRows gives one page's row
 * range, ComputePrintBands places header, headings, data and footer, and PrintMulDiv scales with
 * rounding.
 */
#include "grid/core/PrintLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Page width is the grid width plus eight characters, 600 + 8 × 6 = 648. Height keeps the paper
// ratio, 648 × 7016 / 4960 ≈ 916.7 → 917. Data height takes away the fixed rows and six character
// heights, 917 − 25 − 72. A negative data height still counts as valid.
TEST(PrintLayoutTest, PageKeepsThePaperProportions) {
  struct Case {
    int virtualWidth, fixedHeight, cx, cy, paperW, paperH;
    int pageW, pageH, data;
  };
  const Case cases[] = {
      // A4 portrait-like paper, 600 px of columns, 6 x 12 characters
      {600, 25, 6, 12, 4960, 7016, 648, 917, 917 - 25 - 72},
      // landscape paper: the page is lower than wide
      {600, 25, 6, 12, 7016, 4960, 648, 458, 458 - 25 - 72},
      // fixed rows taller than the page leave no room for data
      {100, 400, 5, 10, 1000, 1000, 140, 140, 140 - 400 - 60},
  };
  for (const auto& c : cases) {
    const CPrintPageLayout l = ComputePrintLayout(c.virtualWidth, c.fixedHeight, c.cx, c.cy, c.paperW, c.paperH);
    ASSERT_TRUE(l.IsValid());
    EXPECT_EQ(l.pageWidth, c.pageW);
    EXPECT_EQ(l.pageHeight, c.pageH);
    EXPECT_EQ(l.dataHeight, c.data);
  }
}

// Zero paper width or height yields an invalid layout.
TEST(PrintLayoutTest, PaperWithoutSizeGivesNoLayout) {
  EXPECT_FALSE(ComputePrintLayout(600, 25, 6, 12, 0, 7016).IsValid());
  EXPECT_FALSE(ComputePrintLayout(600, 25, 6, 12, 4960, 0).IsValid());
}

// The divisor 0 gives 0 instead of failing.
TEST(PrintLayoutTest, MulDivRoundsHalvesAwayFromZero) {
  EXPECT_EQ(PrintMulDiv(10, 3, 4), 8);  // 7.5
  EXPECT_EQ(PrintMulDiv(-10, 3, 4), -8);
  EXPECT_EQ(PrintMulDiv(10, 1, 3), 3);
  EXPECT_EQ(PrintMulDiv(5, 5, 0), 0);
}

// Rows go on a page while they fit: four of 25 fill 100 and the fifth starts page two, and 200
// rows of 25 make ten pages of 20. A row taller than the room, or any row when the room is
// negative, gets a page of its own.
TEST(PrintLayoutTest, RowsArePaginated) {
  struct Case {
    const char* what;
    std::vector<int> heights;
    int data;
    std::vector<int> starts;
  };
  const Case cases[] = {
      {"no rows", {}, 100, {}},
      {"all fit", {25, 25, 25, 25}, 100, {0}},
      {"exactly full then next", {25, 25, 25, 25, 25}, 100, {0, 4}},
      {"200 rows of 25 in 500", std::vector<int>(200, 25), 500, {0, 20, 40, 60, 80, 100, 120, 140, 160, 180}},
      {"tall first row on its own page", {300, 25, 25}, 100, {0, 1}},
      {"tall middle row on its own page", {25, 300, 25}, 100, {0, 1, 2}},
      {"no room at all: one row a page", {25, 25}, -10, {0, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(PaginateRows(c.heights, c.data), c.starts) << c.what;
}

// Pages are numbered from 1: page 2 covers rows 20 up to 40, and the last page ends at the row
// count 45. Pages 0 and 4 are refused.
TEST(PrintLayoutTest, PageRowsAnswersTheRangeOfAPage) {
  const std::vector<int> starts{0, 20, 40};
  int first = -1, last = -1;
  ASSERT_TRUE(PageRows(starts, 45, 2, first, last));
  EXPECT_EQ(first, 20);
  EXPECT_EQ(last, 40);
  ASSERT_TRUE(PageRows(starts, 45, 3, first, last));
  EXPECT_EQ(first, 40);
  EXPECT_EQ(last, 45);
  EXPECT_FALSE(PageRows(starts, 45, 0, first, last));
  EXPECT_FALSE(PageRows(starts, 45, 4, first, last));
}

// With 12-pixel characters the header is two characters high, headings start at three, and data
// follows the 30 pixels of fixed rows. The footer starts 24 above the page bottom, and data top,
// data height, footer height and 12 pixels add up to the page height.
TEST(PrintLayoutTest, BandsLieAsThePageSays) {
  const CPrintPageLayout l = ComputePrintLayout(600, 30, 6, 12, 4960, 7016);
  const CPrintBands b = ComputePrintBands(l);
  EXPECT_EQ(b.headerHeight, 24);
  EXPECT_EQ(b.headingsTop, 36);
  EXPECT_EQ(b.dataTop, 66);
  EXPECT_EQ(b.footerTop, l.pageHeight - 24);
  EXPECT_EQ(b.dataTop + l.dataHeight + b.footerHeight + 12, l.pageHeight);
}

}  // namespace
