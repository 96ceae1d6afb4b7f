/*
 * Scales a grid's pixel layout onto printed pages. ComputePrintLayout sizes the logical page from
 * the paper. PaginateRows splits data rows by its dataHeight, PageRows turns a 1-based page number
 * into a row range, and ComputePrintBands places the bands on each page.
 */
#include "grid/core/PrintLayout.h"

#include <cstdint>

int PrintMulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  const std::int64_t num = static_cast<std::int64_t>(a) * b;
  // Adding half the divisor before dividing the magnitudes rounds halves away from zero. For 7 * 1
  // / 2, (7 + 1) / 2 gives 4, and for -7 it gives -4.
  const std::int64_t half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
  const bool negative = (num < 0) != (c < 0);
  const std::int64_t absNum = num < 0 ? -num : num;
  const std::int64_t absDen = c < 0 ? -static_cast<std::int64_t>(c) : c;
  const std::int64_t q = (absNum + half) / absDen;
  const std::int64_t r = negative ? -q : q;
  // A result beyond the int range gives 0, as a zero divisor does.
  if (r > INT32_MAX || r < INT32_MIN) return 0;
  return static_cast<int>(r);
}

CPrintPageLayout ComputePrintLayout(int virtualWidth, int fixedHeight, int cx, int cy, int paperWidth,
                                    int paperHeight) {
  CPrintPageLayout l;
  l.cx = cx;
  l.cy = cy;
  l.paperWidth = paperWidth;
  l.paperHeight = paperHeight;
  l.fixedHeight = fixedHeight;
  if (paperWidth <= 0 || paperHeight <= 0) return l;
  // The page is 4 character widths wider than the grid on each side. With grid width 800, cx 10
  // and paper 2400 x 3200, this gives 880 and a page height of 1173.
  l.pageWidth = virtualWidth + 8 * cx;
  l.pageHeight = PrintMulDiv(l.pageWidth, paperHeight, paperWidth);
  // This reserves 6 lines, so the data area ends one line above the footer top that
  // ComputePrintBands gives.
  l.dataHeight = l.pageHeight - fixedHeight - 6 * cy;
  return l;
}

std::vector<int> PaginateRows(const std::vector<int>& rowHeights, int dataHeight) {
  std::vector<int> starts;
  long long running = 0;
  for (std::size_t i = 0; i < rowHeights.size(); ++i) {
    const int h = rowHeights[i];
    // For heights 40, 40, 40 and dataHeight 100, this gives starts {0, 2}. A dataHeight below
    // every height puts each row on its own page.
    if (starts.empty() || running + h > dataHeight) {
      starts.push_back(static_cast<int>(i));
      running = h;
    } else {
      running += h;
    }
  }
  return starts;
}

bool PageRows(const std::vector<int>& pageStarts, int rowCount, int page, int& first, int& last) {
  if (page < 1 || page > static_cast<int>(pageStarts.size())) return false;
  first = pageStarts[static_cast<std::size_t>(page - 1)];
  // The last page runs to rowCount, so rowCount should match the paginated row count.
  last = page < static_cast<int>(pageStarts.size()) ? pageStarts[static_cast<std::size_t>(page)] : rowCount;
  return true;
}

CPrintBands ComputePrintBands(const CPrintPageLayout& l) {
  CPrintBands b;
  b.headerTop = 0;
  b.headerHeight = 2 * l.cy;
  // The headings start after the 2 header lines and a 1-line gap.
  b.headingsTop = 3 * l.cy;
  b.dataTop = b.headingsTop + l.fixedHeight;
  b.footerHeight = 2 * l.cy;
  b.footerTop = l.pageHeight - 2 * l.cy;
  return b;
}
