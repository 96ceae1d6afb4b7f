// Mouse handling: selecting, resizing, starting edits, the context menus,
// the wheel and the auto-scroll timer.
#include <cstdlib>

#include <QApplication>
#include <QCursor>
#include <QScrollBar>

#include "grid/GridCtrl.h"
#include "grid/TitleTip.h"
#include "platform/ui/PopupMenu.h"

void CGridCtrl::SetMouseCursorForMode() {
  switch (m_nMouseMode) {
    case MOUSE_OVER_COL_DIVIDE:
    case MOUSE_SIZING_COL: viewport()->setCursor(Qt::SizeHorCursor); break;
    case MOUSE_OVER_ROW_DIVIDE:
    case MOUSE_SIZING_ROW: viewport()->setCursor(Qt::SizeVerCursor); break;
    // During a drag the cursor is left as it is.
    case MOUSE_DRAGGING: break;
    default: viewport()->setCursor(Qt::ArrowCursor); break;
  }
}

void CGridCtrl::OnLButtonDown(unsigned nFlags, CPoint point) {
  if (!m_policy.bMouseInput) return;
  HideTitleTip();
  const bool hadFocus = hasFocus();
  m_ptButtonDown = point;
  // The hit test includes fixed cells, and the address is then mapped to the master of any merged
  // block.
  m_cellButtonDown = CGridModel::GetCellFromPt(point.x, point.y, true);
  if (!IsValid(m_cellButtonDown)) return;
  m_cellButtonDown = GetMasterCell(m_cellButtonDown.row, m_cellButtonDown.col);
  // With Shift held, the current focus cell stays the anchor of the selection.
  m_cellSelectionStart = (nFlags & MK_SHIFT) ? m_cellFocus : m_cellButtonDown;
  TakeFocusEndingEdit();

  // A press on the focus cell only prepares an edit, which OnLButtonUp starts.
  if (m_cellButtonDown == m_cellFocus) {
    m_nMouseMode = MOUSE_PREPARE_EDIT;
    return;
  }
  if (m_nMouseMode != MOUSE_OVER_COL_DIVIDE && m_nMouseMode != MOUSE_OVER_ROW_DIVIDE) {
    SetFocusCell(-1, -1);
    // A press in a header moves the focus to the first non-fixed row or column of that line.
    // Example: with one fixed row, a press on (0,5) focuses (1,5).
    SetFocusCell(std::max(m_cellButtonDown.row, m_nFixedRowCount), std::max(m_cellButtonDown.col, m_nFixedColumnCount));
  }
  // A drag is prepared only when the grid had focus before this press and the cell pressed is
  // selected.
  if (m_bAllowDragAndDrop && hadFocus && (GetItemState(m_cellButtonDown.row, m_cellButtonDown.col) & GVIS_SELECTED)) {
    m_nMouseMode = MOUSE_PREPARE_DRAG;
    return;
  }
  // The hover mode normally comes from the preceding OnMouseMove, and the divider areas are
  // checked again when none was set.
  if (m_nMouseMode == MOUSE_NOTHING) {
    if (MouseOverColumnResizeArea(point.x, point.y)) m_nMouseMode = MOUSE_OVER_COL_DIVIDE;
    else if (MouseOverRowResizeArea(point.x, point.y)) m_nMouseMode = MOUSE_OVER_ROW_DIVIDE;
  }
  if (m_nMouseMode == MOUSE_OVER_COL_DIVIDE) {
    m_nResizeTarget = GetColumnResizeTarget(point.x, point.y);
    // A divider with no resize target is treated as an ordinary press.
    if (m_nResizeTarget < 0) {
      m_nMouseMode = MOUSE_NOTHING;
    } else {
      m_nMouseMode = MOUSE_SIZING_COL;
      m_nBandPos = point.x;
      viewport()->update();
    }
  } else if (m_nMouseMode == MOUSE_OVER_ROW_DIVIDE) {
    m_nResizeTarget = GetRowResizeTarget(point.x, point.y);
    if (m_nResizeTarget < 0) {
      m_nMouseMode = MOUSE_NOTHING;
    } else {
      m_nMouseMode = MOUSE_SIZING_ROW;
      m_nBandPos = point.y;
      viewport()->update();
    }
  }
  if (m_nMouseMode != MOUSE_SIZING_COL && m_nMouseMode != MOUSE_SIZING_ROW) {
    m_mapPrevSelected.clear();
    // With Ctrl held, the current selection is kept in m_mapPrevSelected, so the new selection
    // adds to it.
    if (nFlags & MK_CONTROL) m_mapPrevSelected = m_mapSelected;
    if (m_cellButtonDown.row < m_nFixedRowCount) {
      OnFixedRowClick(m_cellButtonDown);
    } else if (m_cellButtonDown.col < m_nFixedColumnCount) {
      OnFixedColumnClick(m_cellButtonDown);
    } else {
      m_nMouseMode = MOUSE_SELECT_CELLS;
      OnSelecting(m_cellButtonDown);
    }
    // The auto-scroll timer runs for any selecting press. OnLButtonUp and OnCaptureChanged stop
    // it.
    m_nAutoScrollTimer = GRID_AUTOSCROLL_TIMER;
    m_autoScrollTimer.start();
  }
  SetMouseCursorForMode();
  m_ptLastMouse = point;
}

void CGridCtrl::OnFixedRowClick(CGridCellAddress& cell) {
  // A press on the corner selects everything. A press elsewhere in the header row selects the
  // column.
  m_nMouseMode = cell.col < m_nFixedColumnCount ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
  OnSelecting(cell);
}

void CGridCtrl::OnFixedColumnClick(CGridCellAddress& cell) {
  // A press in a fixed column below the header rows selects the row.
  m_nMouseMode = cell.row < m_nFixedRowCount ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
  OnSelecting(cell);
}

namespace {
// Where the band of a column (row) resize may go: not before the line's start.
int ClampBand(int pos, long long start) { return static_cast<int>(std::max<long long>(pos, start)); }
}  // namespace

void CGridCtrl::OnMouseMove(unsigned nFlags, CPoint point) {
  if (!m_policy.bMouseInput) return;
  const bool inside = point.x >= 0 && point.y >= 0 && point.x < GetClientWidth() && point.y < GetClientHeight();
  if (m_pTitleTip->isVisible() && !m_pTitleTip->HoverRect().PtInRect(point)) HideTitleTip();
  // Outside the client area, only a drag goes on.
  if (!inside && m_nMouseMode != MOUSE_DRAGGING) return;

  // Without the button held, or while only hovering over a divider, the move updates the hover
  // mode, the cursor and the title tip. With the button held, the gesture chosen at the press goes
  // on.
  if (!(nFlags & MK_LBUTTON) || m_nMouseMode == MOUSE_NOTHING || m_nMouseMode == MOUSE_OVER_COL_DIVIDE ||
      m_nMouseMode == MOUSE_OVER_ROW_DIVIDE) {
    int mode = MOUSE_NOTHING;
    if (MouseOverColumnResizeArea(point.x, point.y)) mode = MOUSE_OVER_COL_DIVIDE;
    else if (MouseOverRowResizeArea(point.x, point.y)) mode = MOUSE_OVER_ROW_DIVIDE;
    // The cursor is set again on a mode change and on every move without the button.
    if (mode != m_nMouseMode || !(nFlags & MK_LBUTTON)) {
      m_nMouseMode = mode;
      SetMouseCursorForMode();
    }
    if (m_nMouseMode == MOUSE_NOTHING) ShowTitleTipAt(point);
    m_ptLastMouse = point;
    return;
  }
  if (!IsValid(m_cellButtonDown)) {
    m_ptLastMouse = point;
    return;
  }
  switch (m_nMouseMode) {
    case MOUSE_SELECT_ALL:
    case MOUSE_SELECT_COL:
    case MOUSE_SELECT_ROW:
    case MOUSE_SELECT_CELLS: {
      const CGridCellAddress cell = CGridModel::GetCellFromPt(point.x, point.y, true);
      // Moving within the focus cell does nothing. A fixed cell extends the selection but does not
      // take the focus.
      if (IsValid(cell) && cell != m_cellFocus) {
        OnSelecting(cell);
        if (!IsFixedCell(cell.row, cell.col)) SetFocusCell(cell);
      }
      break;
    }
    case MOUSE_SIZING_ROW:
      // The band cannot move above the top of the row being resized.
      m_nBandPos = ClampBand(point.y, RowScreenTop(m_nResizeTarget));
      viewport()->update();
      break;
    case MOUSE_SIZING_COL:
      m_nBandPos = ClampBand(point.x, ColumnScreenLeft(m_nResizeTarget));
      viewport()->update();
      break;
    case MOUSE_PREPARE_DRAG:
      // A press on the selection that hardly moves is a click, not a drag.
      if (std::abs(point.x - m_ptButtonDown.x) + std::abs(point.y - m_ptButtonDown.y) >=
          QApplication::startDragDistance())
        OnBeginDrag();
      break;
    default: break;
  }
  m_ptLastMouse = point;
}

void CGridCtrl::OnLButtonUp(unsigned nFlags, CPoint point) {
  if (!m_policy.bMouseInput) return;
  m_autoScrollTimer.stop();
  m_nAutoScrollTimer = 0;
  const int mode = m_nMouseMode;
  // The mode is reset before anything else, so the functions called below see no gesture in
  // progress.
  m_nMouseMode = MOUSE_NOTHING;
  switch (mode) {
    case MOUSE_PREPARE_EDIT: OnEditCell(m_cellFocus.row, m_cellFocus.col, StartKey(VK_LBUTTON)); break;
    // A press on the selection that never became a drag clears the selection range.
    case MOUSE_PREPARE_DRAG: ResetSelectedRange(); break;
    case MOUSE_SIZING_COL:
      // A release at the very point of the press changes nothing.
      if (point != m_ptButtonDown && m_nResizeTarget >= 0) {
        // The width is the distance from the column's left edge to the release point, floored at
        // 0. Example: left edge 100 and release at 160 give 60. The flag stops OnSize from fitting
        // the columns again until the outer size changes.
        const long long width = point.x - ColumnScreenLeft(m_nResizeTarget);
        SetColumnWidth(m_nResizeTarget, static_cast<int>(std::max<long long>(0, width)));
        m_bUserColumnWidths = true;
        ResetScrollBars();
      }
      viewport()->update();
      break;
    case MOUSE_SIZING_ROW:
      if (point != m_ptButtonDown && m_nResizeTarget >= 0) {
        const long long height = point.y - RowScreenTop(m_nResizeTarget);
        SetRowHeight(m_nResizeTarget, static_cast<int>(std::max<long long>(0, height)));
        ResetScrollBars();
      }
      viewport()->update();
      break;
    default: break;
  }
  m_nBandPos = -1;
  m_nResizeTarget = -1;
  SetMouseCursorForMode();
  // gridCommand is emitted after any release that followed a press on a valid cell.
  if (IsValid(m_cellButtonDown)) emit gridCommand(m_nID);
  // As after any release, the pointer's place decides the next mode.
  if (m_pEditor == nullptr) OnMouseMove(nFlags & ~MK_LBUTTON, point);
}

void CGridCtrl::OnLButtonDblClk(unsigned nFlags, CPoint point) {
  if (!m_policy.bMouseInput) return;
  // A double-click on a column divider autosizes that column and marks the widths as user-set, and
  // on a row divider it autosizes the row. Elsewhere it edits the focus cell if the press was on a
  // normal cell.
  if (m_nMouseMode == MOUSE_OVER_COL_DIVIDE) {
    const int col = GetColumnResizeTarget(point.x, point.y);
    if (col >= 0) {
      m_bUserColumnWidths = true;
      AutoSizeColumn(col);
    }
    viewport()->update();
  } else if (m_nMouseMode == MOUSE_OVER_ROW_DIVIDE) {
    const int row = GetRowResizeTarget(point.x, point.y);
    if (row >= 0) AutoSizeRow(row);
    viewport()->update();
  } else if (m_nMouseMode == MOUSE_NOTHING) {
    if (IsValid(m_cellButtonDown) && !IsFixedCell(m_cellButtonDown.row, m_cellButtonDown.col))
      OnEditCell(m_cellFocus.row, m_cellFocus.col, StartKey(VK_LBUTTON));
  }
}

// Losing the mouse capture cancels the gesture without applying a resize.
void CGridCtrl::OnCaptureChanged() {
  m_autoScrollTimer.stop();
  m_nAutoScrollTimer = 0;
  if (m_nMouseMode == MOUSE_NOTHING) return;
  m_nMouseMode = MOUSE_NOTHING;
  m_nBandPos = -1;
  m_nResizeTarget = -1;
  SetMouseCursorForMode();
  viewport()->update();
}

void CGridCtrl::OnTimer(int nIDEvent) {
  if (nIDEvent != GRID_AUTOSCROLL_TIMER) return;
  // Past an edge, the focus steps one cell outward and the selection extends to the cell at that
  // edge. The coordinates are held inside the client area.
  const CPoint pt = m_ptCursor;
  const int w = GetClientWidth(), h = GetClientHeight();
  const int fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();
  auto clampX = [&](int x) { return std::clamp(x, 0, std::max(0, w - 1)); };
  auto clampY = [&](int y) { return std::clamp(y, 0, std::max(0, h - 1)); };
  if (pt.y >= h) {
    OnKeyDown(VK_DOWN);
    OnSelecting(CGridModel::GetCellFromPt(clampX(pt.x), h - 1, true));
  } else if (pt.y < fixedH) {
    OnKeyDown(VK_UP);
    // fixedH + 1 and fixedW + 1 aim just past the headers, at the first normal row or column.
    OnSelecting(CGridModel::GetCellFromPt(clampX(pt.x), fixedH + 1, true));
  }
  if (pt.x >= w) {
    OnKeyDown(VK_RIGHT);
    OnSelecting(CGridModel::GetCellFromPt(w - 1, clampY(pt.y), true));
  } else if (pt.x < fixedW) {
    OnKeyDown(VK_LEFT);
    OnSelecting(CGridModel::GetCellFromPt(fixedW + 1, clampY(pt.y), true));
  }
}

void CGridCtrl::OnRButtonDown(unsigned nFlags, CPoint point) {
  const CGridCellAddress cell = CGridModel::GetCellFromPt(point.x, point.y, true);
  if (!IsValid(cell) || !GetProfile().bContextMenus) return;
  CMenuSpec menu;
  // Without a table, the header row gives the column menu and the first column the row menu, with
  // the corner excluded. With a table, row 0 gives the field menu, and a non-empty cell in the
  // record-field column gives the record menu.
  if (!m_pTable) {
    if (cell.row == 0 && cell.col != 0) menu = m_policy.columnMenu;
    else if (cell.col == 0 && cell.row != 0) menu = m_policy.rowMenu;
  } else if (cell.row == 0) {
    menu = m_policy.fieldMenu;
  } else if (GetColumnFieldName(cell.col) == m_policy.strRecordField && !GetItemText(cell.row, cell.col).empty()) {
    menu = m_policy.recordMenu;
  }
  if (menu.items.empty()) return;
  // A plain left click with Ctrl and Shift removed is simulated first, so the pressed cell gets
  // the focus and the selection before the menu opens.
  OnLButtonDown(nFlags & ~MK_CONTROL & ~MK_SHIFT, point);
  OnLButtonUp(nFlags & ~MK_CONTROL & ~MK_SHIFT, point);
  TrackPopupMenu(menu, viewport()->mapToGlobal(point.ToQPoint()), window());
}

void CGridCtrl::OnMouseWheel(unsigned, int zDelta, CPoint) {
  // m_wheel.Add builds up the delta and returns whole steps, where a positive count scrolls up. An
  // m_nWheelLines of -1 makes each step a page.
  const int n = m_wheel.Add(zDelta, m_nWheelLines);
  const bool pages = m_nWheelLines == -1;
  for (int i = 0; i < n; ++i) OnVScroll(pages ? SB_PAGEUP : SB_LINEUP);
  for (int i = 0; i < -n; ++i) OnVScroll(pages ? SB_PAGEDOWN : SB_LINEDOWN);
}
