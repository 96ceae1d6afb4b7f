#pragma once
// The page layout of a printed grid, in logical units (one unit = one grid
// pixel). The grid's own pixel layout is scaled to the paper width: margins
// of 4 character widths left and right, a header band of 2 lines and a gap
// of 1 line above the fixed (heading) rows, whole data rows below them, and
// a footer band of 2 lines at the bottom of the page. The logical page keeps
// the paper's proportions.
#include <vector>

struct CPrintPageLayout {
  int cx = 0;          // printer character width
  int cy = 0;          // printer line height
  int paperWidth = 0;  // printable size in device pixels
  int paperHeight = 0;
  int pageWidth = 0;  // logical page
  int pageHeight = 0;
  int fixedHeight = 0;  // the fixed rows
  int dataHeight = 0;   // room for data rows on one page
  bool IsValid() const { return paperWidth > 0 && paperHeight > 0 && pageWidth > 0; }
};

// a * b / c rounded to the nearest integer (halves away from zero); 0 when
// c is 0.
int PrintMulDiv(int a, int b, int c);

// The page for a grid `virtualWidth` units wide whose fixed rows take
// `fixedHeight`, printed with characters cx x cy on paper of the given size.
// Not valid (IsValid false) when the paper or the page has no size.
CPrintPageLayout ComputePrintLayout(int virtualWidth, int fixedHeight, int cx, int cy, int paperWidth, int paperHeight);

// Page breaks of the data rows: the index (into rowHeights) of the first row
// of every page. A page takes rows while their heights sum to no more than
// dataHeight, and always at least one row, so a row taller than the room
// gets a page of its own. Empty when there are no rows.
std::vector<int> PaginateRows(const std::vector<int>& rowHeights, int dataHeight);

// The rows [first, last) printed on page `page` (1-based); false when there
// is no such page.
bool PageRows(const std::vector<int>& pageStarts, int rowCount, int page, int& first, int& last);

// Where the bands of one page lie, top edges in logical units from the top
// of the page.
struct CPrintBands {
  int headerTop = 0;
  int headerHeight = 0;
  int headingsTop = 0;  // the fixed rows
  int dataTop = 0;      // first data row
  int footerTop = 0;
  int footerHeight = 0;
};
CPrintBands ComputePrintBands(const CPrintPageLayout& layout);
