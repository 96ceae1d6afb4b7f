// Painting, geometry in window terms, scroll bars, sizing and fonts.
#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "grid/GridCtrl.h"
#include "grid/TitleTip.h"

namespace {
CRect ToCRect(const GridRect& r) { return CRect(r.left, r.top, r.right, r.bottom); }
// A cell's last column and row of pixels carry its grid lines (or, in a
// header, its edge); focus frame, header fill and text stay inside them.
CRect InsideLines(const CRect& cell) { return CRect(cell.left, cell.top, cell.right - 1, cell.bottom - 1); }
// The flag is cleared right after the first ResetScrollBars, so the column weighting or fitting
// that follows, and its second ResetScrollBars, run with the guard already lifted.
bool g_bInSize = false;  // shared by all grids: a nested size event returns at once
}  // namespace

// One font is cached. A call with the same face data and boldness as the last call returns the
// cached QFont, and any other call builds a new one that replaces it. Drawing plain cells and bold
// headers one after the other therefore rebuilds the font at each switch.
QFont CGridCtrl::CellFont(const LOGFONT& lf, bool bold) const {
  LOGFONT want = lf;
  // The weight is set on a copy, so the caller's LOGFONT stays unchanged and the weight becomes
  // part of the cache key.
  if (bold) want.lfWeight = 600;
  if (!m_bFontCached || want != m_lfCached) {
    m_lfCached = want;
    m_fontCached = MakeGridFont(want);
    m_bFontCached = true;
  }
  return m_fontCached;
}

// The painter works on the viewport, and the CDC's clip box is the event's dirty rectangle, so
// OnDraw only repaints cells that meet it.
void CGridCtrl::paintEvent(QPaintEvent* e) {
  QPainter painter(viewport());
  CDC dc(&painter, CRect::FromQRect(e->rect()));
  dc.SetShapedTextCache(&m_shapedText);
  OnDraw(&dc);
  // The resize band is drawn after the cells so that it lies on top of them. OnLButtonUp and
  // OnCaptureChanged set m_nBandPos back to -1, and the mode test keeps a leftover position from
  // being drawn.
  if (m_nBandPos >= 0 && (m_nMouseMode == MOUSE_SIZING_COL || m_nMouseMode == MOUSE_SIZING_ROW)) {
    const QColor band(64, 64, 64);
    // A column resize draws a 2-pixel vertical strip over the full client height. A row resize
    // draws a 2-pixel horizontal strip over the full width.
    if (m_nMouseMode == MOUSE_SIZING_COL) painter.fillRect(QRect(m_nBandPos, 0, 2, GetClientHeight()), band);
    else painter.fillRect(QRect(0, m_nBandPos, GetClientWidth(), 2), band);
  }
}

void CGridCtrl::OnDraw(CDC* pDC) {
  const CRect clip = pDC->GetClipBox();
  // An empty clip box means nothing is dirty, so even the background is left as it is.
  if (clip.IsRectEmpty()) return;
  // The background goes down first. Space past the last row or column, and any cell for which
  // DrawCell returns false, then shows the grid's colours.
  EraseBkgnd(pDC);
  const int fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();
  GridRect vis;
  // vis receives the pixel rectangle of the visible normal cells, and vr the first and last
  // visible non-fixed row and column.
  const CGridCellRange vr = GetVisibleNonFixedCellRange(&vis);
  const int minRow = vr.GetMinRow(), maxRow = vr.GetMaxRow(), minCol = vr.GetMinCol(), maxCol = vr.GetMaxCol();

  // Draws rows r0..r1 from y0 down and columns c0..c1 from x0 across,
  // skipping what lies outside the clip box.
  auto drawBlock = [&](int r0, int r1, int y0, int c0, int c1, int x0, bool fixed) {
    // Positions build up from the heights and widths, so y0 and x0 must be the top and left pixel
    // of row r0 and column c0. Example: rows 20 and 25 high with y0 = 30 get the spans 30..50 and
    // 50..75.
    int y = y0;
    for (int r = r0; r <= r1; ++r) {
      const int h = GetRowHeight(r);
      const int top = y, bottom = y + h;
      y += h;
      // Rows run downward, so once a row starts below the clip box no later row can meet it and
      // the loop stops. A row that ends above the clip box is skipped but still moves y on.
      if (top > clip.bottom) break;
      if (bottom <= clip.top) continue;
      int x = x0;
      for (int c = c0; c <= c1; ++c) {
        const int w = GetColumnWidth(c);
        const int left = x, right = x + w;
        x += w;
        // Columns follow the same rule across: the loop stops past the clip's right edge and skips
        // columns that end left of it.
        if (left > clip.right) break;
        if (right <= clip.left) continue;
        const CRect rect(left, top, right, bottom);
        if (fixed) DrawFixedCell(pDC, r, c, rect, true);
        else DrawCell(pDC, r, c, rect, true);
      }
    }
  };
  // With no fixed rows or columns these indices are -1, so the blocks that use them draw nothing.
  const int lastFixedRow = m_nFixedRowCount - 1, lastFixedCol = m_nFixedColumnCount - 1;
  drawBlock(0, lastFixedRow, 0, 0, lastFixedCol, 0, true);           // corner
  drawBlock(minRow, maxRow, fixedH, 0, lastFixedCol, 0, true);       // fixed columns beside the visible rows
  drawBlock(0, lastFixedRow, 0, minCol, maxCol, fixedW, true);       // fixed rows above the visible columns
  drawBlock(minRow, maxRow, fixedH, minCol, maxCol, fixedW, false);  // normal cells
  // Grid lines go on last, over the fills of the normal cells, and only for a valid visible range.
  // Fixed cells get no lines from this call.
  if (IsValid(vr)) DrawGridLines(pDC, vr, vis);
}

// Lines along every visible row and column of the normal area, left out
// where a merged block's cells carry no-line flags, so a block shows no
// inner lines and keeps its outer edge.
void CGridCtrl::DrawGridLines(CDC* pDC, const CGridCellRange& vr, const GridRect& vis) {
  const int fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();
  QPainter* p = pDC->GetPainter();
  const QColor colour = ToQColor(GRID_LINE_COLOUR);
  // x is advanced to the right edge of column c before the column's line is drawn, so each
  // vertical line sits on the last pixel column of its cells (x - 1).
  int x = fixedW;
  for (int c = vr.GetMinCol(); c <= vr.GetMaxCol(); ++c) {
    x += GetColumnWidth(c);
    // runStart holds the top of a run of rows whose cells want a right line, or -1 while no run is
    // open. Each run is drawn as a single fillRect.
    int y = fixedH, runStart = -1;
    // Rows below the visible bottom are not walked.
    for (int r = vr.GetMinRow(); r <= vr.GetMaxRow() && y < vis.bottom; ++r) {
      const CGridCell* cell = GetCell(r, c);
      const int h = GetRowHeight(r);
      // A position with no cell counts as wanting a line.
      const bool draw = !(cell && cell->m_bNoRightLine);
      if (draw && runStart < 0) runStart = y;
      if (!draw && runStart >= 0) {
        // Example: rows 20 px high from y = 30, with the third row flagged. The run opens at 30,
        // closes at 70 and draws a 1×40 strip at x - 1.
        p->fillRect(QRect(x - 1, runStart, 1, y - runStart), colour);
        runStart = -1;
      }
      y += h;
    }
    // A run still open at the end is cut at vis.bottom, so the line of a partly shown last row
    // stays inside the visible area.
    if (runStart >= 0) p->fillRect(QRect(x - 1, runStart, 1, std::min(y, vis.bottom) - runStart), colour);
  }
  int y = fixedH;
  // Horizontal lines mirror the vertical pass. y is advanced to each row's bottom edge first,
  // m_bNoBottomLine breaks the runs, and an open run is cut at vis.right.
  for (int r = vr.GetMinRow(); r <= vr.GetMaxRow(); ++r) {
    y += GetRowHeight(r);
    int xx = fixedW, runStart = -1;
    for (int c = vr.GetMinCol(); c <= vr.GetMaxCol() && xx < vis.right; ++c) {
      const CGridCell* cell = GetCell(r, c);
      const int w = GetColumnWidth(c);
      const bool draw = !(cell && cell->m_bNoBottomLine);
      if (draw && runStart < 0) runStart = xx;
      if (!draw && runStart >= 0) {
        p->fillRect(QRect(runStart, y - 1, xx - runStart, 1), colour);
        runStart = -1;
      }
      xx += w;
    }
    if (runStart >= 0) p->fillRect(QRect(runStart, y - 1, std::min(xx, vis.right) - runStart, 1), colour);
  }
}

// The clip area is filled in up to five pieces: the fixed-column strip down to the visible bottom,
// the header strip across to the visible right, the normal cells, and the grid background right of
// and below the visible cells.
void CGridCtrl::EraseBkgnd(CDC* pDC) {
  const CRect clip = pDC->GetClipBox();
  GridRect gv;
  GetVisibleNonFixedCellRange(&gv);
  const CRect vis = ToCRect(gv);
  const int fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();
  if (clip.left < fixedW && clip.top < vis.bottom)
    pDC->FillSolidRect(CRect(clip.left, clip.top, fixedW, vis.bottom), m_crFixedBack);
  if (clip.top < fixedH && clip.right > fixedW && clip.left < vis.right)
    pDC->FillSolidRect(CRect(fixedW - 1, clip.top, vis.right, fixedH), m_crFixedBack);
  CRect cells;
  if (cells.IntersectRect(vis, clip)) {
    // The overlap is cut back to the normal area, so this fill does not paint over the fixed
    // strips just drawn.
    cells.left = std::max(cells.left, fixedW);
    cells.top = std::max(cells.top, fixedH);
    pDC->FillSolidRect(cells, m_crCellBack);
  }
  if (vis.right < clip.right) pDC->FillSolidRect(CRect(vis.right, clip.top, clip.right, clip.bottom), m_crGridBack);
  // Below the last row the fill stops at vis.right, because the fill above already covers
  // everything to its right over the full clip height.
  if (vis.bottom < clip.bottom && clip.left < vis.right)
    pDC->FillSolidRect(CRect(clip.left, vis.bottom, vis.right, clip.bottom), m_crGridBack);
}

// A cell that is covered by a merged block, or is its master, is drawn as the whole block with the
// master's colours, format and text. Every cell of the block therefore paints the same picture.
// The result is false when there is no cell at the address or at its master.
bool CGridCtrl::DrawCell(CDC* pDC, int nRow, int nCol, CRect rect, bool) {
  const CGridCell* probe = GetCell(nRow, nCol);
  if (!probe) return false;
  if (probe->m_bCovered || probe->IsMaster()) {
    GridRect block;
    if (GetBlockRect(nRow, nCol, block)) rect = PrintedBlockPart(ToCRect(block));
    const CGridCellAddress m = GetMasterCell(nRow, nCol);
    nRow = m.row;
    nCol = m.col;
  }
  const CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  // CLR_DEFAULT_GRID on a cell means the grid-wide colour is used, so changing m_crCellBack
  // recolours every cell that keeps the default.
  const COLORREF back = cell->m_crBack == CLR_DEFAULT_GRID ? m_crCellBack : cell->m_crBack;
  const COLORREF text = cell->m_crText == CLR_DEFAULT_GRID ? m_crCellText : cell->m_crText;
  // SaveDC and RestoreDC bracket the changes to text colour and font, so they do not carry over
  // into the next cell.
  const int saved = pDC->SaveDC();
  const bool printing = pDC->IsPrinting();
  CRect inner = InsideLines(rect);
  // When printing, focus and selection are not shown, and the cell prints in its own colours.
  if ((cell->m_nState & GVIS_FOCUSED) && !printing) {
    // The whole rectangle is filled, grid-line pixels included, and the black frame goes on inner.
    // inner then shrinks by one so the text stays inside the frame.
    pDC->FillSolidRect(rect, back);
    pDC->FrameRect(inner, RGB(0, 0, 0));
    inner.DeflateRect(1, 1);
    pDC->SetTextColor(text);
  } else if ((cell->m_nState & GVIS_SELECTED) && !printing) {
    pDC->FillSolidRect(rect, GetSysColor(COLOR_HIGHLIGHT));
    pDC->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    pDC->FillSolidRect(rect, back);
    pDC->SetTextColor(text);
  }
  // The drop frame uses inner as it now stands, so on a focused cell it falls one pixel inside the
  // focus frame.
  if ((cell->m_nState & GVIS_DROPHILITED) && !printing) pDC->FrameRect(inner, RGB(0, 0, 0));
  pDC->SelectFont(CellFont(cell->m_lfFont, false));
  // m_nCellMargin, set by OnSetFont to the width of a space, pads the text only on the left and
  // right.
  inner.left += m_nCellMargin;
  inner.right -= m_nCellMargin;
  pDC->DrawText(QString::fromStdString(GetItemText(nRow, nCol)), inner, cell->m_nFormat);
  pDC->RestoreDC(saved);
  return true;
}

// A merged block takes its colours and text from the top-left cell of its range. A block lying
// wholly in the fixed rows is drawn centred on one line with an ellipsis, whatever that cell's own
// format says. Cells in the focus cell's row or column are drawn bold and sunken, and the others
// raised.
bool CGridCtrl::DrawFixedCell(CDC* pDC, int nRow, int nCol, CRect rect, bool) {
  const CGridCell* probe = GetCell(nRow, nCol);
  if (!probe) return false;
  bool headerBlock = false;
  if (probe->m_bCovered || probe->IsMaster()) {
    GridRect block;
    if (GetBlockRect(nRow, nCol, block, true)) rect = PrintedBlockPart(ToCRect(block));
    const CGridCellRange range = GetMergedRange(nRow, nCol);
    // Example: with two fixed rows, a block over rows 0..1 has a last row of 1 < 2 and counts as a
    // header block. A block reaching row 2 does not.
    headerBlock = range.GetMaxRow() < m_nFixedRowCount;
    nRow = range.GetMinRow();
    nCol = range.GetMinCol();
  }
  const CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  const unsigned format = headerBlock ? (DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS) : cell->m_nFormat;
  CRect inner = InsideLines(rect);
  // When printing, the fill is skipped and the header keeps the page's background.
  if (!pDC->IsPrinting())
    pDC->FillSolidRect(inner, cell->m_crBack == CLR_DEFAULT_GRID ? m_crFixedBack : cell->m_crBack);
  const int saved = pDC->SaveDC();
  pDC->SetTextColor(cell->m_crText == CLR_DEFAULT_GRID ? m_crFixedText : cell->m_crText);
  // The focus cell's whole row and column count, so the fixed cells lined up with the focus cell
  // along both edges are highlighted.
  const bool inFocusLine = IsValid(m_cellFocus) && (nRow == m_cellFocus.row || nCol == m_cellFocus.col);
  pDC->SelectFont(CellFont(cell->m_lfFont, inFocusLine));
  if (!inFocusLine) {
    // Raised: light along the top and left, dark along the last column and row.
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_3DDKSHADOW);
    pDC->DrawLine(inner.right, inner.top, inner.left, inner.top, light);
    pDC->DrawLine(inner.left, inner.top, inner.left, inner.bottom, light);
    pDC->DrawLine(inner.right, inner.top, inner.right, inner.bottom, dark);
    pDC->DrawLine(inner.right, inner.bottom, inner.left, inner.bottom, dark);
  } else {
    // The sunken edge is drawn on the full rect, not on inner.
    pDC->DrawSunkenInnerEdge(rect);
  }
  // The one-pixel shrink keeps the text off the edge lines drawn just above.
  inner.DeflateRect(1, 1);
  inner.left += m_nCellMargin;
  inner.right -= m_nCellMargin;
  pDC->DrawText(QString::fromStdString(GetItemText(nRow, nCol)), inner, format);
  pDC->RestoreDC(saved);
  return true;
}

// All painting happens in paint events: a redraw asks for one.
bool CGridCtrl::RedrawCell(int nRow, int nCol, CDC*) {
  // A cell scrolled out of view is not invalidated, and the call returns false for it.
  if (!IsCellVisible(CGridCellAddress(nRow, nCol))) return false;
  return InvalidateCellRect(CGridCellAddress(nRow, nCol));
}

bool CGridCtrl::RedrawRow(int row) {
  bool all = true;
  // The call comes before && so every cell is still asked to redraw after one fails. The result is
  // true only if all of them succeeded.
  for (int c = 0; c < m_nColumnCount; ++c) all = RedrawCell(row, c) && all;
  return all;
}

bool CGridCtrl::RedrawColumn(int col) {
  bool all = true;
  for (int r = 0; r < m_nRowCount; ++r) all = RedrawCell(r, col) && all;
  return all;
}

bool CGridCtrl::InvalidateCellRect(const CGridCellAddress& cell) {
  if (!IsCellVisible(cell)) return false;
  GridRect r;
  // A merged cell invalidates the rectangle of its whole block.
  if (!GetBlockRect(cell.row, cell.col, r, IsFixedCell(cell.row, cell.col))) return false;
  // The +1 on width and height takes in the block's right and bottom pixel, where its grid lines
  // lie.
  viewport()->update(QRect(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1));
  return true;
}

// ---------------------------------------------------------------- geometry

bool CGridCtrl::GetCellRect(int nRow, int nCol, CRect* pRect) const {
  GridRect r;
  // When the model has no rectangle, false is returned and *pRect is left untouched. A null pRect
  // only tests whether the cell has a rectangle.
  if (!CGridModel::GetCellRect(nRow, nCol, r)) return false;
  if (pRect) *pRect = ToCRect(r);
  return true;
}

CGridCellAddress CGridCtrl::GetCellFromPt(CPoint point, bool bAllowFixedCellCheck) const {
  return CGridModel::GetCellFromPt(point.x, point.y, bAllowFixedCellCheck);
}

// The view scrolls one line for each column or row by which the target lies outside the visible
// range. Example: with columns 3..8 visible, column 11 gives three SB_LINERIGHT. Each step goes
// through OnScroll, which also ends an edit and hides the title tip.
void CGridCtrl::EnsureVisible(int nRow, int nCol) {
  // No cell, no scrolling: typing without a focus cell must not move the view.
  if (!IsValid(nRow, nCol)) return;
  const CGridCellRange vr = GetVisibleNonFixedCellRange();
  // The counts come from vr, taken once before any scrolling. A negative difference runs a loop
  // zero times.
  for (int i = 0; i < nCol - vr.GetMaxCol(); ++i) OnHScroll(SB_LINERIGHT);
  for (int i = 0; i < vr.GetMinCol() - nCol; ++i) OnHScroll(SB_LINELEFT);
  for (int i = 0; i < nRow - vr.GetMaxRow(); ++i) OnVScroll(SB_LINEDOWN);
  for (int i = 0; i < vr.GetMinRow() - nRow; ++i) OnVScroll(SB_LINEUP);
  CRect r;
  if (GetCellRect(nRow, nCol, &r)) {
    // One more line when the cell's last pixel lies past the client's edge.
    if (r.right - 1 > GetClientWidth()) OnHScroll(SB_LINERIGHT);
    if (r.bottom - 1 > GetClientHeight()) OnVScroll(SB_LINEDOWN);
  }
}

int CGridCtrl::GetClientWidth() const { return viewport()->width(); }
int CGridCtrl::GetClientHeight() const { return viewport()->height(); }

// ---------------------------------------------------------------- scroll bars

int CGridCtrl::GetScrollPos32(int nBar, bool bGetTrackPos) const {
  // Any bar code other than SB_VERT picks the horizontal bar. The track position is the slider's
  // place during a drag, which can differ from its value.
  const QScrollBar* bar = nBar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
  return bGetTrackPos ? bar->sliderPosition() : bar->value();
}

bool CGridCtrl::SetScrollPos32(int nBar, int nPos, bool) {
  QScrollBar* bar = nBar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
  // QScrollBar holds the value within the range that ResetScrollBars set, and this function
  // returns true whatever happens.
  bar->setValue(nPos);
  return true;
}

void CGridCtrl::ScrollToOrigin() {
  SetScrollPos32(SB_VERT, 0);
  SetScrollPos32(SB_HORZ, 0);
}

// The maxima are also kept in m_nHorzScrollMax and m_nVertScrollMax, which OnScroll and GoToCell
// use as limits. An arrow step is one default column width or row height, and at least 1 pixel.
void CGridCtrl::ResetScrollBars() {
  if (m_bDestroying) return;
  int hMax = 0, vMax = 0, hPage = 0, vPage = 0;
  // If the ranges cannot be computed, the bars and the stored maxima keep their earlier values.
  if (!ComputeScrollRanges(hMax, vMax, hPage, vPage)) return;
  m_nHorzScrollMax = hMax;
  m_nVertScrollMax = vMax;
  horizontalScrollBar()->setPageStep(hPage);
  verticalScrollBar()->setPageStep(vPage);
  horizontalScrollBar()->setSingleStep(std::max(1, m_nDefColumnWidth));
  verticalScrollBar()->setSingleStep(std::max(1, m_nDefRowHeight));
  horizontalScrollBar()->setRange(0, hMax);
  verticalScrollBar()->setRange(0, vMax);
}

// A click on a bar's arrow or trough scrolls as the grid's own scroll codes do.
void CGridCtrl::OnScrollAction(int bar, int action) {
  QScrollBar* sb = bar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
  int code = -1;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    // Slider drags and other actions return here and are left to the bar itself.
    default: return;
  }
  // Putting the slider back at the current value cancels the step the bar was about to make, so
  // only OnScroll's own step moves the view.
  sb->setSliderPosition(sb->value());
  OnScroll(bar, code);
}

void CGridCtrl::OnHScroll(int nSBCode) { OnScroll(SB_HORZ, nSBCode); }
void CGridCtrl::OnVScroll(int nSBCode) { OnScroll(SB_VERT, nSBCode); }

void CGridCtrl::OnScroll(int bar, int code) {
  // The focus comes to the grid only from the grid's own editor.
  if (m_pEditor) TakeFocusEndingEdit();
  HideTitleTip();
  const bool vert = bar == SB_VERT;
  // Positions are pixel offsets. maximum is the value stored by ResetScrollBars, not the bar's
  // live range.
  const int p = GetScrollPos32(bar);
  const int maximum = vert ? m_nVertScrollMax : m_nHorzScrollMax;
  const CGridCellAddress tl = GetTopleftNonFixedCell();
  // A page is the client size less the fixed headers. It is floored at 0 below, so a very small
  // window never pages the wrong way.
  const int page = vert ? GetClientHeight() - GetFixedRowHeight() : GetClientWidth() - GetFixedColumnWidth();
  const int tlIndex = vert ? tl.row : tl.col;
  const int firstNonFixed = vert ? m_nFixedRowCount : m_nFixedColumnCount;
  switch (code) {
    case SB_LINEDOWN:
      // A line step moves by LineScrollStep and is capped at the maximum.
      if (p < maximum) SetScrollPos32(bar, std::min(maximum, p + LineScrollStep(bar, true)));
      break;
    case SB_LINEUP:
      // Scrolling up a line also needs the top-left non-fixed cell to be past the first non-fixed
      // row or column.
      if (p > 0 && tlIndex > firstNonFixed) SetScrollPos32(bar, std::max(0, p - LineScrollStep(bar, false)));
      break;
    case SB_PAGEDOWN:
      if (p < maximum) SetScrollPos32(bar, std::min(maximum, p + std::max(0, page)));
      break;
    case SB_PAGEUP:
      if (p > 0) SetScrollPos32(bar, std::max(0, p - std::max(0, page)));
      break;
    case SB_TOP:
      if (p > 0) SetScrollPos32(bar, 0);
      break;
    case SB_BOTTOM:
      if (p < maximum) SetScrollPos32(bar, maximum);
      break;
    default: break;
  }
}

void CGridCtrl::OnSize(int, int cx, int) {
  if (g_bInSize || m_bDestroying) return;
  g_bInSize = true;
  if (m_pEditor) TakeFocusEndingEdit();
  // Only a real change of outer size clears m_bUserColumnWidths. Widths the user dragged survive
  // size events that leave the size as it was, while a true resize lets automatic fitting run
  // again.
  if (size() != m_sizeLastOuter) {
    m_sizeLastOuter = size();
    m_bUserColumnWidths = false;
  }
  ResetScrollBars();
  g_bInSize = false;
  // With column weights on, the weights set the widths at every size, even after the user has
  // resized columns.
  if (GetProfile().bColumnWeights) {
    if (ApplyColumnWeights(cx)) ResetScrollBars();
    return;
  }
  if (m_bUserColumnWidths) return;
  // The fitted widths decide the scroll bars, not the widths before them.
  if (FitColumnsToFieldWidths()) ResetScrollBars();
}

// ---------------------------------------------------------------- extents, fonts, colours

CSize CGridCtrl::GetTextExtent(const std::string& text, bool bBold) const {
  // The grid-wide font is used rather than a cell's font, with one margin on each side both across
  // and down.
  const QFontMetrics fm(CellFont(m_lfGrid, bBold));
  return CSize(fm.horizontalAdvance(QString::fromStdString(text)) + 2 * m_nCellMargin, fm.height() + 2 * m_nCellMargin);
}

CSize CGridCtrl::GetCellExtent(int nRow, int nCol, CDC*) {
  // Fixed cells are measured bold, as DrawFixedCell may draw them. The width allows four margins
  // against the two that drawing takes off.
  const QFontMetrics fm(CellFont(GetItemFont(nRow, nCol), IsFixedCell(nRow, nCol)));
  return CSize(fm.horizontalAdvance(QString::fromStdString(GetItemText(nRow, nCol))) + 4 * m_nCellMargin,
               fm.height() + 2 * m_nCellMargin);
}

bool CGridCtrl::AutoSizeColumn(int nCol) {
  if (nCol < 0 || nCol >= m_nColumnCount) return false;
  int width = 0;
  // All rows are measured, fixed rows included. With no rows the width becomes 0.
  for (int r = 0; r < m_nRowCount; ++r) width = std::max(width, GetCellExtent(r, nCol).cx);
  SetColumnWidth(nCol, width);
  ResetScrollBars();
  return true;
}

bool CGridCtrl::AutoSizeRow(int nRow) {
  if (nRow < 0 || nRow >= m_nRowCount) return false;
  int height = 0;
  for (int c = 0; c < m_nColumnCount; ++c) height = std::max(height, GetCellExtent(nRow, c).cy);
  SetRowHeight(nRow, height);
  ResetScrollBars();
  return true;
}

void CGridCtrl::OnSetFont(const LOGFONT& lf) {
  m_lfGrid = lf;
  // Every cell's font is overwritten, so fonts set on single cells earlier are lost.
  for (int r = 0; r < m_nRowCount; ++r)
    for (int c = 0; c < m_nColumnCount; ++c) SetItemFont(r, c, lf);
  m_fontGrid = MakeGridFont(lf);
  const QFontMetrics fm(m_fontGrid);
  m_nCellMargin = fm.horizontalAdvance(QLatin1Char(' '));
  // Example: a 4-pixel space, height 15 and leading 1 give a row height of 15 + 1 + 8 = 24. An
  // average character width of 7 gives a column width of 84 + 8 = 92.
  m_nDefRowHeight = fm.height() + fm.leading() + 2 * m_nCellMargin;
  m_nDefColumnWidth = 12 * fm.averageCharWidth() + 2 * m_nCellMargin;
  // Clearing the flag makes CellFont rebuild its font even when the face data compare equal.
  m_bFontCached = false;
  viewport()->update();
}

void CGridCtrl::OnSysColorChange() {
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT), window = GetSysColor(COLOR_WINDOW);
  const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
  // Only a colour still equal to the last recorded system colour follows the new one. A colour the
  // program set itself stays as it is.
  if (m_crCellText == m_crSysWindowText) m_crCellText = text;
  if (m_crCellBack == m_crSysWindow) m_crCellBack = window;
  if (m_crGridBack == m_crSysButtonShadow) m_crGridBack = shadow;
  if (m_crFixedText == m_crSysWindowText) m_crFixedText = text;
  if (m_crFixedBack == m_crSysButtonFace) m_crFixedBack = face;
  // The recorded system colours are updated after the comparisons, so the next change compares
  // against these values.
  m_crSysWindowText = text;
  m_crSysWindow = window;
  m_crSysButtonFace = face;
  m_crSysButtonShadow = shadow;
  viewport()->update();
}

// ---------------------------------------------------------------- title tip

void CGridCtrl::ShowTitleTipAt(CPoint point) {
  // The hit test includes fixed cells. The tip covers the whole merged block and shows the master
  // cell's text in its font. OnMouseMove hides the tip once the pointer leaves its HoverRect.
  const CGridCellAddress cell = CGridModel::GetCellFromPt(point.x, point.y, true);
  if (!IsValid(cell)) return;
  const CGridCellAddress m = GetMasterCell(cell.row, cell.col);
  GridRect r;
  if (!GetBlockRect(cell.row, cell.col, r, IsFixedCell(m.row, m.col))) return;
  const CRect rect = ToCRect(r);
  const LOGFONT lf = GetItemFont(m.row, m.col);
  m_pTitleTip->Show(rect, QString::fromStdString(GetItemText(m.row, m.col)), 0, &rect, &lf);
}

void CGridCtrl::HideTitleTip() {
  if (m_pTitleTip) m_pTitleTip->Hide();
}
