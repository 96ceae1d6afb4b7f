/*
 * Copies a CReportTable into a grid and reads it back, then sizes columns, the window and button
 * rows so that texts show whole. Column fitting first measures each shown column's need through
 * ColumnTextWidth, which reads the grid's cells or a CPendingTextWidths for rows not made yet, and
 * skips cells of blocks spanning columns. WidenColumns or ShareColumns then sets the widths, and
 * WidenBlocksToText widens spanned columns afterwards. FitReportWindow runs that fit, grows the
 * grid, its window and the controls beside it within the screen, and may freeze heading columns
 * and fit again. CCellTextMeter is a cached measurer for callers that fill a CPendingTextWidths.
 */
#include "grid/ReportTableGrid.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "grid/GridCtrl.h"

void ShowReportTable(CGridCtrl& grid, const CReportTable& table, ReportGridCells cells) {
  // Blocks of the table shown before would be carried into the new one.
  for (const GridMergeBlock& b : grid.GetMergeBlocks()) grid.UnmergeCells(b.row, b.col);
  const int rows = table.GetRowCount();
  const int cols = table.GetColumnCount();
  // Fixed counts go to zero first and are set again after the size, clamped to it: a table of 2
  // rows with m_nFixedRows 3 gets 2 fixed rows.
  grid.SetFixedRowCount(0);
  grid.SetFixedColumnCount(0);
  // Dropping every column first makes SetColumnCount create all columns anew at default widths.
  if (cells == ReportGridCells::FreshCells) grid.SetColumnCount(0);
  grid.SetRowCount(rows);
  grid.SetColumnCount(cols);
  grid.SetFixedRowCount(std::min(table.m_nFixedRows, rows));
  grid.SetFixedColumnCount(std::min(table.m_nFixedCols, cols));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const CReportCell& cell = table.Cell(r, c);
      grid.SetItemText(r, c, cell.text);
      grid.SetItemFormat(r, c, cell.format);
      // A table without a colour gets the grid's default, and ReadReportTable maps that default
      // back, so colours survive a round trip.
      grid.SetItemBkColour(r, c, cell.background == kReportNoColour ? CLR_DEFAULT_GRID : cell.background);
    }
  }
  for (const CReportSpan& s : table.m_spans) {
    if (s.plain) grid.MergeCellsPlain(s.row, s.col, s.rowSpan, s.colSpan);
    else grid.MergeCells(s.row, s.col, s.rowSpan, s.colSpan, false);
  }
  // Widths apply only to columns that exist: extra widths are ignored and columns without one keep
  // their current width.
  for (std::size_t c = 0; c < table.m_widths.size() && static_cast<int>(c) < cols; ++c)
    grid.SetColumnWidth(static_cast<int>(c), table.m_widths[c]);
  grid.ResetScrollBars();
  grid.update();
  grid.viewport()->update();
}

CReportTable ReadReportTable(const CGridCtrl& grid) {
  CReportTable table;
  table.Resize(grid.GetRowCount(), grid.GetColumnCount());
  table.m_nFixedRows = grid.GetFixedRowCount();
  table.m_nFixedCols = grid.GetFixedColumnCount();
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      const CGridCell* cell = grid.GetCell(r, c);
      // A cell the grid has not created yet counts as having the default background.
      const GridColour back = cell ? cell->m_crBack : CLR_DEFAULT_GRID;
      table.Set(r, c, grid.GetItemText(r, c), grid.GetItemFormat(r, c),
                back == CLR_DEFAULT_GRID ? kReportNoColour : back);
    }
  }
  for (const GridMergeBlock& b : grid.GetMergeBlocks())
    table.m_spans.push_back(CReportSpan{b.row, b.col, b.rowSpan, b.colSpan, b.plain});
  for (int c = 0; c < grid.GetColumnCount(); ++c) table.m_widths.push_back(grid.GetColumnWidth(c));
  return table;
}

namespace {

// Cells (row, col) that lie in a block wider than one column. A block's
// spans count the cells beyond its first.
std::vector<std::vector<bool>> WideBlockCells(const CGridCtrl& grid) {
  std::vector<std::vector<bool>> wide;
  for (const GridMergeBlock& b : grid.GetMergeBlocks()) {
    // A span of 0 covers a single column, which is not wide.
    if (b.colSpan < 1) continue;
    // The row-by-column table is allocated only at the first wide block, so an empty result means
    // that no block spans columns.
    if (wide.empty())
      wide.assign(static_cast<std::size_t>(grid.GetRowCount()),
                  std::vector<bool>(static_cast<std::size_t>(grid.GetColumnCount()), false));
    // Spans are inclusive: a block at row 2 with rowSpan 1 covers rows 2 and 3, clipped to the
    // grid.
    for (int r = b.row; r <= b.row + b.rowSpan && r < grid.GetRowCount(); ++r)
      for (int c = b.col; c <= b.col + b.colSpan && c < grid.GetColumnCount(); ++c)
        wide[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = true;
  }
  return wide;
}

// A text over several columns widens them evenly until it fits.
void WidenBlocksToText(CGridCtrl& grid) {
  for (const GridMergeBlock& b : grid.GetMergeBlocks()) {
    if (b.colSpan < 1 || grid.GetItemText(b.row, b.col).empty()) continue;
    // The block is clipped to the grid's last column.
    const int last = std::min(b.col + b.colSpan, grid.GetColumnCount() - 1);
    int have = 0;
    for (int c = b.col; c <= last; ++c) have += grid.GetColumnWidth(c);
    const int missing = grid.GetCellExtent(b.row, b.col).cx - have;
    if (missing <= 0) continue;
    const int n = last - b.col + 1;
    // Example: 10 px missing over 3 columns adds 3, 3 and 4 px, because the last column also takes
    // the remainder.
    for (int c = b.col; c <= last; ++c)
      grid.SetColumnWidth(c, grid.GetColumnWidth(c) + missing / n + (c == last ? missing % n : 0));
  }
}

int ColumnTextWidth(CGridCtrl& grid, int col, const std::vector<std::vector<bool>>& wide,
                    const CPendingTextWidths* pending) {
  int width = 0;
  int rows = grid.GetRowCount();
  if (pending) {
    // Rows from firstRow onwards are not read; their widest text comes from the pending widths.
    rows = std::min(rows, pending->firstRow);
    const auto c = static_cast<std::size_t>(col);
    // A fixed column uses its bold width when one is given; otherwise it falls back to its normal
    // width.
    const bool fixed = col < grid.GetFixedColumnCount() && c < pending->boldWidths.size();
    if (fixed) width = pending->boldWidths[c];
    else if (c < pending->widths.size()) width = pending->widths[c];
  }
  for (int r = 0; r < rows; ++r) {
    if (!wide.empty() && wide[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)]) continue;
    if (grid.GetItemText(r, col).empty()) continue;
    width = std::max(width, grid.GetCellExtent(r, col).cx);
  }
  return width;
}

int ScrollBarExtent(const CGridCtrl& grid) {
  return grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
}

// Moves the controls beside and below the grid with its right and bottom edges.
void MoveNeighbours(QWidget& window, const CGridCtrl& grid, int dx, int dy) {
  const QRect g = grid.geometry();
  for (QObject* o : window.children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w == &grid || w->isWindow()) continue;
    const QPoint p = w->pos();
    // QRect::right is the last pixel inside the grid, so any widget starting at or past that pixel
    // moves with the grid's right edge, and likewise for the bottom.
    w->move(p.x() + (p.x() >= g.right() ? dx : 0), p.y() + (p.y() >= g.bottom() ? dy : 0));
  }
}

// Two scroll bars shown for an old size keep each other up (each takes
// the room the other measures); the ranges are taken again without them.
void ResetBothScrollBars(CGridCtrl& grid) {
  const Qt::ScrollBarPolicy h = grid.horizontalScrollBarPolicy();
  const Qt::ScrollBarPolicy v = grid.verticalScrollBarPolicy();
  const bool shown = grid.horizontalScrollBar()->isVisible() || grid.verticalScrollBar()->isVisible();
  // With neither bar shown, or with a policy other than as-needed, a single reset is enough.
  if (!shown || h != Qt::ScrollBarAsNeeded || v != Qt::ScrollBarAsNeeded) {
    grid.ResetScrollBars();
    return;
  }
  // Both bars go off for the first reset, then the vertical and the horizontal come back in turn,
  // each followed by a new reset.
  grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid.ResetScrollBars();
  grid.setVerticalScrollBarPolicy(v);
  grid.ResetScrollBars();
  grid.setHorizontalScrollBarPolicy(h);
  grid.ResetScrollBars();
}

// The frame the window system puts around the window; before the window
// has one, a title bar of the window's font and thin borders are reserved.
QSize WindowDecoration(const QWidget& window) {
  const QSize known = window.frameGeometry().size() - window.size();
  // A height of 0 means the window has no frame yet.
  if (known.height() > 0) return known;
  const int title = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
                             window.fontMetrics().height() + 10);
  return QSize(8, title + 8);
}

}  // namespace

int ColumnTextWidth(CGridCtrl& grid, int col) { return ColumnTextWidth(grid, col, WideBlockCells(grid), nullptr); }

CCellTextMeter::CCellTextMeter(const CGridCtrl& grid, bool bold)
    : m_font(grid.CellFont(grid.m_lfGrid, bold)),
      m_metrics(m_font),
      m_fractions(m_font),
      m_nMargins(4 * grid.m_nCellMargin),
      m_bmp(0x10000, -1) {
  // ASCII advances are filled here so that Width's fast path needs no check.
  for (char32_t ch = 0; ch < 0x80; ++ch) m_ascii[ch] = Advance(ch);
}

int CCellTextMeter::Advance(char32_t ch) {
  auto measure = [this](const QString& one) {
    // Advances are stored in 64ths: a 7.3 px advance becomes lround(467.2) = 467.
    return static_cast<int>(std::lround(m_fractions.horizontalAdvance(one) * kFractions));
  };
  if (ch < 0x10000) {
    int& known = m_bmp[ch];
    if (known < 0) known = measure(QString(QChar(static_cast<char16_t>(ch))));
    return known;
  }
  auto found = m_other.find(ch);
  if (found != m_other.end()) return found->second;
  const char32_t one[] = {ch};
  return m_other[ch] = measure(QString::fromUcs4(one, 1));
}

int CCellTextMeter::Width(std::string_view text) {
  long long width = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    // UTF-8, as every text inside the program; a broken sequence shows as
    // the replacement character.
    char32_t ch = *p;
    if (ch < 0x80) {
      width += m_ascii[ch];
      ++p;
      continue;
    }
    // The lead byte gives the number of continuation bytes: 110xxxxx means 1, 1110xxxx means 2,
    // 11110xxx means 3; a stray continuation byte or a higher byte gives -1.
    int more = (ch >> 5) == 0x6 ? 1 : (ch >> 4) == 0xE ? 2 : (ch >> 3) == 0x1E ? 3 : -1;
    // The masks 0x1F, 0x0F and 0x07 keep the lead byte's payload bits: C3 A9 gives 3, then (3 <<
    // 6) | 0x29 = U+00E9.
    if (more > 0) ch &= 0x3Fu >> more;
    ++p;
    for (; more > 0; --more, ++p) {
      // A byte that is not a continuation stops the sequence without being consumed, so it starts
      // the next character.
      if (p == end || (*p & 0xC0) != 0x80) break;
      ch = (ch << 6) | (*p & 0x3Fu);
    }
    if (more != 0 || ch > 0x10FFFF) ch = 0xFFFD;
    width += Advance(ch);
  }
  // Whole pixels, as a cell needs them: a fraction left over takes one more.
  return static_cast<int>((width + kFractions - 1) / kFractions) + m_nMargins;
}

int CCellTextMeter::ExactWidth(const std::string& text) const {
  return m_metrics.horizontalAdvance(QString::fromStdString(text)) + m_nMargins;
}

int ShareableWidth(const CGridCtrl& grid) {
  const QRect inside = grid.contentsRect();
  const bool rowsOverflow = grid.GetVirtualHeight() > inside.height();
  // The result is never negative, even when the scroll bar is wider than the inside.
  return std::max(0, inside.width() - (rowsOverflow ? ScrollBarExtent(grid) : 0));
}

namespace {

// Each shown column grows to its text. A table that fitted its grid keeps
// fitting: what a narrow column needs comes out of the room the others have
// to spare, in proportion to it.
void WidenColumns(CGridCtrl& grid, const std::vector<int>& need, const std::vector<bool>& shown) {
  const int cols = static_cast<int>(need.size());
  const int room = ShareableWidth(grid);
  int before = 0, after = 0, spare = 0;
  for (int c = 0; c < cols; ++c) {
    if (!shown[static_cast<std::size_t>(c)]) continue;
    const int w = grid.GetColumnWidth(c);
    const int n = need[static_cast<std::size_t>(c)];
    before += w;
    after += std::max(w, n);
    spare += std::max(0, w - n);
  }
  // A table that already overflowed its room gets no excess, so its columns only grow. Example:
  // with room 300, widths 100 and 150 and needs 200 and 50, the widths would add up to 350. Column
  // 1 has 100 px to spare, so it gives up 50 px and ends at 100, next to 200.
  const int excess = before <= room ? after - room : 0;
  const int take = std::min(std::max(0, excess), spare);
  int taken = 0;
  for (int c = 0; c < cols; ++c) {
    if (!shown[static_cast<std::size_t>(c)]) continue;
    const int w = grid.GetColumnWidth(c);
    const int n = need[static_cast<std::size_t>(c)];
    // The share uses 64-bit arithmetic so that take times spare cannot overflow.
    const int share = n >= w || spare <= 0 ? 0 : static_cast<int>(static_cast<long long>(take) * (w - n) / spare);
    taken += share;
    grid.SetColumnWidth(c, std::max(n, w) - share);
  }
  // Rounding leaves a few pixels: the last columns with room give them.
  for (int c = cols - 1; c >= 0 && taken < take; --c) {
    if (!shown[static_cast<std::size_t>(c)]) continue;
    // A column gives at most what it has above its need.
    const int give = std::min(take - taken, grid.GetColumnWidth(c) - need[static_cast<std::size_t>(c)]);
    if (give <= 0) continue;
    grid.SetColumnWidth(c, grid.GetColumnWidth(c) - give);
    taken += give;
  }
}

// The shown columns share the room evenly while every text fits a share;
// otherwise each gets its text and an even part of what is left. The last
// column takes the remainder, so no strip stays empty.
void ShareColumns(CGridCtrl& grid, const std::vector<int>& need, const std::vector<bool>& shown, int shownCount) {
  const int room = ShareableWidth(grid);
  const int total = std::accumulate(need.begin(), need.end(), 0);
  // need holds 0 for hidden columns, so the total and the maximum count only shown ones;
  // shownCount must be above 0.
  const int extra = std::max(0, room - total) / shownCount;
  const int share = room / shownCount;
  const bool allFit = *std::max_element(need.begin(), need.end()) <= share;
  int used = 0;
  int last = -1;
  for (int c = 0; c < static_cast<int>(need.size()); ++c) {
    if (!shown[static_cast<std::size_t>(c)]) continue;
    // Example: with room 300 and needs 150, 60 and 50, the 40 px left become 13 px each, giving
    // 163, 73 and 63; the last column then gains the final pixel. Needs of 80, 60 and 90 all fit
    // the share of 100, so each column gets 100.
    grid.SetColumnWidth(c, allFit ? share : need[static_cast<std::size_t>(c)] + extra);
    used += grid.GetColumnWidth(c);
    last = c;
  }
  // When the needs exceed the room, nothing is trimmed.
  if (used < room) grid.SetColumnWidth(last, grid.GetColumnWidth(last) + room - used);
}

}  // namespace

void FitColumnsToText(CGridCtrl& grid, ColumnFit fit, const CPendingTextWidths* pending) {
  const int cols = grid.GetColumnCount();
  if (cols <= 0) return;
  const auto wide = WideBlockCells(grid);
  std::vector<int> need(static_cast<std::size_t>(cols), 0);
  std::vector<bool> shown(static_cast<std::size_t>(cols), true);
  int shownCount = 0;
  for (int c = 0; c < cols; ++c) {
    // A column of width 0 counts as hidden: its need stays 0 and its width is never touched.
    shown[static_cast<std::size_t>(c)] = grid.GetColumnWidth(c) > 0;
    if (!shown[static_cast<std::size_t>(c)]) continue;
    ++shownCount;
    need[static_cast<std::size_t>(c)] = ColumnTextWidth(grid, c, wide, pending);
  }
  if (fit == ColumnFit::Widen) WidenColumns(grid, need, shown);
  else if (shownCount > 0) ShareColumns(grid, need, shown, shownCount);
  // Blocks are widened after the columns so their extra width adds to the fitted widths.
  WidenBlocksToText(grid);
  grid.ResetScrollBars();
  grid.viewport()->update();
}

void FitReportWindow(QWidget& window, CGridCtrl& grid, ColumnFit fit, int frozenColumns,
                     const CPendingTextWidths* pending) {
  FitColumnsToText(grid, fit, pending);
  const int frame = 2 * grid.frameWidth();
  const int bar = ScrollBarExtent(grid);
  const QScreen* screen = window.screen();
  // With no screen, an 800×600 area is assumed.
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  const QSize decoration = WindowDecoration(window);
  const int maxW = area.width() - std::max(0, decoration.width());
  const int maxH = area.height() - std::max(0, decoration.height());
  int wantW = grid.GetVirtualWidth() + frame;
  int wantH = grid.GetVirtualHeight() + frame;
  // Rows taller than the grid need a vertical bar, and that bar takes width.
  if (wantH > grid.height()) wantW += bar;
  // The window only grows, never past the area: a grid 400 px wide that wants 700 px in a 500 px
  // window with a 700 px limit grows by 200 px.
  const int dx = std::max(0, std::min(wantW - grid.width(), maxW - window.width()));
  // A grid still narrower than its table shows a horizontal bar, which takes height.
  if (wantW - dx > grid.width()) wantH += bar;
  const int dy = std::max(0, std::min(wantH - grid.height(), maxH - window.height()));
  if (dx > 0 || dy > 0) {
    MoveNeighbours(window, grid, dx, dy);
    grid.resize(grid.width() + dx, grid.height() + dy);
    window.resize(window.width() + dx, window.height() + dy);
    const QRect g(window.frameGeometry().topLeft(), window.size() + decoration);
    // The framed window is pushed back inside the available area when it sticks out.
    const int x = std::max(area.left(), std::min(g.left(), area.right() + 1 - g.width()));
    const int y = std::max(area.top(), std::min(g.top(), area.bottom() + 1 - g.height()));
    if (x != g.left() || y != g.top()) window.move(x, y);
    // The grid grew, so the shared room is divided again.
    if (fit == ColumnFit::Share) FitColumnsToText(grid, fit, pending);
  }
  // Sideways scrolling keeps the row headings in view.
  if (grid.GetFixedColumnCount() < frozenColumns && grid.GetColumnCount() > frozenColumns &&
      grid.GetVirtualWidth() > ShareableWidth(grid)) {
    grid.SetFixedColumnCount(frozenColumns);
    // The newly fixed columns are measured again as fixed cells, with bold widths when pending
    // gives them.
    FitColumnsToText(grid, ColumnFit::Widen, pending);
  }
  if (dx > 0 || dy > 0) ResetBothScrollBars(grid);
  else grid.ResetScrollBars();
}

QPushButton* MakeReportButton(const char* text, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

namespace {
int TextWidth(const QAbstractButton& b) {
  QString text = b.text();
  text.remove(QLatin1Char('&'));
  const int margin = b.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &b);
  // Mnemonic ampersands are not drawn, so they are removed; an icon adds its width plus a 4 px
  // gap.
  return b.fontMetrics().horizontalAdvance(text) + 2 * margin + (b.icon().isNull() ? 0 : b.iconSize().width() + 4) + 2;
}
}  // namespace

void FitButtonRow(const std::vector<QAbstractButton*>& row) {
  std::vector<QAbstractButton*> shown;
  for (QAbstractButton* b : row)
    if (b && !b->isHidden()) shown.push_back(b);
  if (shown.empty()) return;
  std::sort(shown.begin(), shown.end(),
            [](const QAbstractButton* a, const QAbstractButton* b) { return a->x() < b->x(); });
  constexpr int kGap = 4;
  // Starting here lets the first button keep its x.
  int right = shown.front()->x() - kGap;
  for (QAbstractButton* b : shown) {
    // A button only moves right, to 4 px past the one before it, and is never narrowed.
    const int x = std::max(b->x(), right + kGap);
    const int w = std::max(b->width(), TextWidth(*b));
    b->setGeometry(x, b->y(), w, b->height());
    right = x + w;
  }
  QWidget* window = shown.front()->window();
  const int wanted = right + 12;
  // The window never shrinks; it grows to 12 px past the last button, or to the screen width if
  // that is smaller.
  if (wanted <= window->width()) return;
  const QScreen* screen = window->screen();
  const int most = screen ? screen->availableGeometry().width() : wanted;
  window->resize(std::min(wanted, most), window->height());
}
