// Keyboard handling, focus moves and the start of in-place edits.
#include <QScrollBar>

#include "grid/GridCtrl.h"
#include "grid/InPlaceEdit.h"

CGridCellAddress CGridCtrl::SetFocusCell(CGridCellAddress cell) { return CGridModel::SetFocusCell(cell); }

// The return value tells whether the key was handled. Ctrl+A, C, V and X run their command and
// then go on to the navigation switch, whose default case reports them as handled. Without a focus
// cell no key is handled.
bool CGridCtrl::OnKeyDown(unsigned nChar, unsigned, unsigned) {
  if (!IsValid(m_cellFocus)) return false;
  const bool shift = ShiftHeld();
  if (ControlHeld()) {
    switch (nChar) {
      case 'A': OnEditSelectAll(); break;
      case 'C': OnEditCopy(); break;
      case 'V': OnEditPaste(); break;
      case 'X': OnEditCut(); break;
      default: break;
    }
  }
  CGridCellAddress next = m_cellFocus;
  bool lineChange = false;
  switch (nChar) {
    // Delete clears the focus cell between the begin and end edit notices to the parent, then
    // recomputes the cells that depend on it. It returns true even when the cell is not editable.
    case VK_DELETE:
      if (IsCellEditable(m_cellFocus)) {
        SendMessageToParent(m_cellFocus.row, m_cellFocus.col, GVN_BEGINLABELEDIT);
        SetItemText(m_cellFocus.row, m_cellFocus.col, std::string());
        SendMessageToParent(m_cellFocus.row, m_cellFocus.col, GVN_ENDLABELEDIT);
        RecalcDependentCells(m_cellFocus.row, m_cellFocus.col);
        RedrawCell(m_cellFocus);
      }
      return true;
    case VK_NEXT: {
      const int before = GetTopleftNonFixedCell().row;
      OnVScroll(SB_PAGEDOWN);
      const int moved = GetTopleftNonFixedCell().row - before;
      // Page Down moves the focus by as many rows as the view scrolled, or to the last row if the
      // view could not scroll. Example: top row 10 → 30 moves focus 15 → 35.
      next.row = moved != 0 ? std::min(m_nRowCount - 1, m_cellFocus.row + moved) : m_nRowCount - 1;
      break;
    }
    case VK_PRIOR: {
      const int before = GetTopleftNonFixedCell().row;
      OnVScroll(SB_PAGEUP);
      const int moved = before - GetTopleftNonFixedCell().row;
      // Page Up mirrors this, and the focus goes no higher than the first non-fixed row.
      next.row = moved != 0 ? std::max(m_nFixedRowCount, m_cellFocus.row - moved) : m_nFixedRowCount;
      break;
    }
    case VK_HOME:
    case VK_END:
      OnVScroll(nChar == VK_HOME ? SB_TOP : SB_BOTTOM);
      next = NextCellForKey(*this, nChar, shift).next;
      break;
    case VK_TAB:
    case VK_DOWN:
    case VK_UP:
    case VK_RIGHT:
    case VK_LEFT: {
      const GridKeyMove m = NextCellForKey(*this, nChar, shift);
      // When NextCellForKey leaves the key to default handling, only Tab counts as handled.
      if (m.defaultHandling) return nChar == VK_TAB;
      next = m.next;
      lineChange = m.lineChange;
      break;
    }
    default: return ControlHeld() && (nChar == 'A' || nChar == 'C' || nChar == 'V' || nChar == 'X');
  }
  // While no mouse gesture is running, a focus move makes one pass of cell selection so the
  // selection follows the keyboard. Shift, except with Tab, keeps the old selection start and so
  // extends the range.
  if (next != m_cellFocus) {
    if (m_nMouseMode == MOUSE_NOTHING) {
      m_mapPrevSelected.clear();
      m_nMouseMode = MOUSE_SELECT_CELLS;
      if (!shift || nChar == VK_TAB) m_cellSelectionStart = next;
      OnSelecting(next);
      m_nMouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next);
    if (!IsCellVisible(next)) {
      EnsureVisible(next);
      // After EnsureVisible, one more line is scrolled in the key's direction.
      ScrollAfterKey(nChar, shift, lineChange);
      viewport()->update();
    }
  }
  return true;
}

// A Tab that wraps to the next line scrolls down one row and back to the far left. A Shift+Tab
// that wraps scrolls up one row and to the far right.
void CGridCtrl::ScrollAfterKey(unsigned vk, bool shift, bool lineChange) {
  switch (vk) {
    case VK_TAB:
      if (!shift) {
        if (lineChange) {
          OnVScroll(SB_LINEDOWN);
          SetScrollPos32(SB_HORZ, 0);
        } else {
          OnHScroll(SB_LINERIGHT);
        }
      } else {
        if (lineChange) {
          OnVScroll(SB_LINEUP);
          SetScrollPos32(SB_HORZ, m_nHorzScrollMax);
        } else {
          OnHScroll(SB_LINELEFT);
        }
      }
      break;
    case VK_RIGHT: OnHScroll(SB_LINERIGHT); break;
    case VK_LEFT: OnHScroll(SB_LINELEFT); break;
    case VK_DOWN: OnVScroll(SB_LINEDOWN); break;
    case VK_UP: OnVScroll(SB_LINEUP); break;
    default: break;
  }
}

void CGridCtrl::OnChar(unsigned nChar, unsigned, unsigned) {
  // Keys typed with Control, keys typed during a mouse gesture, Tab and Escape do not start an
  // edit. Any other key goes to OnEditCell as the editor's first key.
  if (ControlHeld() || m_nMouseMode != MOUSE_NOTHING || nChar == VK_TAB || nChar == VK_ESCAPE) return;
  // Without a focus cell there is nothing to edit and the view stays.
  if (!IsValid(m_cellFocus)) return;
  OnEditCell(m_cellFocus.row, m_cellFocus.col, nChar);
}

void CGridCtrl::OnEditCell(int nRow, int nCol, unsigned nChar) {
  // EnsureVisible returns at once for an invalid cell, so calling it before the checks is
  // harmless, and it brings the cell into view before the visibility test.
  EnsureVisible(nRow, nCol);
  if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol) || !IsCellVisible(CGridCellAddress(nRow, nCol))) return;
  CRect rect;
  const CGridCell* cell = GetCell(nRow, nCol);
  if (cell->m_bCovered || cell->IsMaster()) {
    GridRect block;
    if (!GetBlockRect(nRow, nCol, block)) return;
    // A block's editor reaches out over the lines left of and above it.
    rect = CRect(block.left - 1, block.top - 1, block.right, block.bottom);
    const CGridCellAddress m = GetMasterCell(nRow, nCol);
    nRow = m.row;
    nCol = m.col;
  } else if (!GetCellRect(nRow, nCol, &rect)) {
    return;
  }
  // The grid lines on the right and bottom stay visible beside the editor.
  rect.right -= 1;
  rect.bottom -= 1;
  SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT);
  const unsigned format = GetItemFormat(nRow, nCol);
  // The editor's alignment follows the cell's horizontal text format: right, then centre, else
  // left.
  const unsigned style = (format & DT_RIGHT) ? ES_RIGHT : (format & DT_CENTER) ? ES_CENTER : ES_LEFT;
  CreateInPlaceEditControl(rect, style, GRID_INPLACE_EDIT_ID, nRow, nCol, GetItemText(nRow, nCol), nChar);
}

void CGridCtrl::CreateInPlaceEditControl(const CRect& rect, unsigned dwStyle, int nID, int nRow, int nCol,
                                         const std::string& text, unsigned nChar) {
  // The editor registers itself with the grid and deletes itself when done.
  new CInPlaceEdit(this, viewport(), rect, dwStyle, static_cast<unsigned>(nID), nRow, nCol,
                   QString::fromStdString(text), nChar);
}

bool CGridCtrl::GoToCell(int nRow, int nCol) {
  // With scrolling turned off in the profile, only the focus moves and the selection is left
  // alone.
  if (!GetProfile().bGoToCellScrolls) {
    SetFocusCell(nRow, nCol);
    return true;
  }
  const CGridCellAddress tl = GetTopleftNonFixedCell();
  const int p = GetScrollPos32(SB_VERT);
  if (nRow >= m_nFixedRowCount && nRow < tl.row && p > 0) {
    // A row above the top visible row scrolls the view up by the pixel distance between the two
    // row tops, floored at 0.
    SetScrollPos32(SB_VERT, static_cast<int>(std::max<long long>(0, p - (RowTop(tl.row) - RowTop(nRow)))));
  } else if (nRow < m_nRowCount) {
    const CGridCellAddress br = GetBottomRightNonFixedCell();
    // A row below the last visible one scrolls down until its bottom lines up with the old last
    // row's bottom, capped at m_nVertScrollMax. Example: old last row ending at 500 and target
    // ending at 540 add 40.
    if (nRow > br.row && p < m_nVertScrollMax)
      SetScrollPos32(SB_VERT, static_cast<int>(
                                  std::min<long long>(m_nVertScrollMax, p + (RowTop(nRow + 1) - RowTop(br.row + 1)))));
  }
  SetFocusCell(nRow, nCol);
  SetSelectedRange(nRow, nCol, nRow, nCol);
  return true;
}
