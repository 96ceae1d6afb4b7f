// The edit commands, the clipboard and drag and drop of the grid. Blocks of
// cells travel as TAB- and line-separated text; a bound grid writes every
// changed cell through and recalculates its formulas afterwards.
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include "grid/GridCtrl.h"
#include "grid/core/ClipboardText.h"
#include "model/NonNumberFields.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"

namespace {
// Holding Ctrl during a drag makes it a copy; otherwise it is a move, and the source cells are
// emptied once the drop reports a move.
DROPEFFECT EffectForKeys(unsigned keyState) { return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE; }

// Only cells dragged from a grid drop into cells: a file or text from
// another program (a path, a web page) is no score.
bool IsGridCells(const QMimeData* data) {
  // The private format is set only by CopyTextFromGrid, next to the same text, so the text read on
  // a drop is always a block a grid copied. Null data is refused.
  return data && data->hasText() && data->hasFormat(QString::fromLatin1(kGridCellsFormat));
}
}  // namespace

// ---------------------------------------------------------------- cut, clear, copy, paste

bool CGridCtrl::CutSelectedText() { return ClearSelectedText(); }

// Returns false only for a grid that is not editable. Read-only selected cells are skipped. Each
// emptied cell is wrapped in begin and end label-edit notifications, so the parent sees it as an
// ordinary edit.
bool CGridCtrl::ClearSelectedText() {
  if (!IsEditable()) return false;
  // Emptying a cell takes it out of the selection, so walk a copy.
  const auto selected = m_mapSelected;
  for (const auto& entry : selected) {
    const CGridCellAddress cell = entry.second;
    if (!IsCellEditable(cell)) continue;
    SendMessageToParent(cell.row, cell.col, GVN_BEGINLABELEDIT);
    EmptyCell(GetCell(cell.row, cell.col), cell.row, cell.col);
    SetItemText(cell.row, cell.col, std::string());
    SendMessageToParent(cell.row, cell.col, GVN_ENDLABELEDIT);
  }
  // Formulas are recalculated once for the whole cleared block, not once per cell.
  RecalcAllFormulas();
  viewport()->update();
  return true;
}

// Works on the bounding rectangle of the selection. Any cell inside it that is not selected is
// reported to BuildClipboardText as absent. Returns null when nothing valid is selected; otherwise
// the caller owns the new data.
QMimeData* CGridCtrl::CopyTextFromGrid() {
  const CGridCellRange range = GetSelectedCellRange();
  if (!IsValid(range)) return nullptr;
  const std::string text = BuildClipboardText(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(),
                                              range.GetMaxCol(), [this](int row, int col, std::string& t) {
                                                if (!(GetItemState(row, col) & GVIS_SELECTED)) return false;
                                                t = GetItemText(row, col);
                                                return true;
                                              });
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(text));
  // Plain text lets other programs paste the block, and the private copy marks it for grid drops.
  data->setData(QString::fromLatin1(kGridCellsFormat), QByteArray::fromStdString(text));
  return data;
}

// Lays the parsed lines out from start, one cell per field. For example, start (3,2) with
// "a\tb\nc" fills (3,2), (3,3) and (4,2). A field falling outside the grid or on a locked cell is
// skipped and clears allPlaced. The count of stored cells is returned.
int CGridCtrl::PasteText(const CGridCellAddress& start, const std::string& text, bool* allPlaced,
                         CNonNumberFields* left) {
  const auto rows = ParsePasteText(text, GetProfile().bPasteSeparators);
  bool all = true;
  int stored = 0;
  for (std::size_t line = 0; line < rows.size(); ++line) {
    for (std::size_t column = 0; column < rows[line].size(); ++column) {
      // Widened so that adding the offset to start cannot overflow int before the bounds check.
      const long long row = start.row + static_cast<long long>(line);
      const long long col = start.col + static_cast<long long>(column);
      const CGridCell* cell = row < GetRowCount() && col < GetColumnCount() ? GetCell(int(row), int(col)) : nullptr;
      if (!cell || cell->m_bLocked) {
        all = false;
        continue;
      }
      const int r = static_cast<int>(row), c = static_cast<int>(col);
      std::string field = rows[line][column];
      if (IsNumericColumn(c)) {
        std::string number;
        if (!core::ReadNumberText(field, number)) {
          // The note names the grid row and the column heading, so the message can tell the user
          // where a text did not fit.
          if (left) left->Add(core::FormatMessage("第%d行 %s", {core::FormatInt(r), GetItemText(0, c)}), field);
          // A text that is no number is stored as an empty cell, not kept as typed.
          number.clear();
        }
        field = number;
      }
      SendMessageToParent(r, c, GVN_BEGINLABELEDIT);
      SetItemText(r, c, field);
      SendMessageToParent(r, c, GVN_ENDLABELEDIT);
      // A move within one grid empties the source afterwards; what was just
      // pasted must not go with it.
      SetItemState(r, c, GetItemState(r, c) & ~GVIS_SELECTED);
      ++stored;
    }
  }
  // allPlaced is optional; a paste from the clipboard passes null.
  if (allPlaced) *allPlaced = all;
  return stored;
}

bool CGridCtrl::PasteTextToGrid(CGridCellAddress start, const QMimeData* data) {
  // Pasting must start on an editable cell; returns false otherwise, and when there is no text.
  if (!IsValid(start) || !IsCellEditable(start) || !data || !data->hasText()) return false;
  CNonNumberFields left;
  PasteText(start, data->text().toStdString(), nullptr, &left);
  RecalcAllFormulas();
  viewport()->update();
  // The list of fields left empty is shown only after the grid is redrawn.
  if (left.Count() > 0) AfxMessageBox(left.Message());
  return true;
}

void CGridCtrl::OnEditCopy() {
  // The clipboard takes ownership of the data.
  if (QMimeData* data = CopyTextFromGrid()) QGuiApplication::clipboard()->setMimeData(data);
}

void CGridCtrl::OnEditCut() {
  if (!IsEditable()) return;
  QMimeData* data = CopyTextFromGrid();
  if (!data) return;
  QGuiApplication::clipboard()->setMimeData(data);
  // A cut is a copy followed by a clear, and it is refused outright on a grid that is not
  // editable.
  CutSelectedText();
}

void CGridCtrl::OnEditClear() {
  if (IsEditable()) ClearSelectedText();
}

void CGridCtrl::OnEditPaste() {
  if (!IsEditable()) return;
  // Any open editor is closed before the paste writes cells.
  EndEditing();
  CGridCellAddress start = m_cellFocus;
  // With no focus cell, the paste starts at the top-left non-fixed cell.
  if (!IsValid(start)) start = GetTopleftNonFixedCell();
  if (IsValid(start)) PasteTextToGrid(start, QGuiApplication::clipboard()->mimeData());
}

void CGridCtrl::OnEditSelectAll() { SelectAllCells(); }

// ---------------------------------------------------------------- drag source

Qt::DropAction CGridCtrl::DoDragDrop(QMimeData* data, Qt::DropActions allowed) {
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  // exec runs until the drop finishes, with move as the default, and returns the action taken.
  return drag->exec(allowed, Qt::MoveAction);
}

void CGridCtrl::OnBeginDrag() {
  if (!m_bAllowDragAndDrop) return;
  QMimeData* data = CopyTextFromGrid();
  if (!data) return;
  const CGridCellRange range = GetSelectedCellRange();
  SendMessageToParent(range.GetMinRow(), range.GetMinCol(), GVN_BEGINDRAG);
  m_nMouseMode = MOUSE_DRAGGING;
  m_autoScrollTimer.stop();
  // The pointer turns null if the grid is destroyed while the drag runs, and then nothing more of
  // it is touched.
  const QPointer<CGridCtrl> alive(this);
  const Qt::DropAction done = DoDragDrop(data, Qt::CopyAction | Qt::MoveAction);
  if (!alive) return;
  // The drag ate the button release.
  m_nMouseMode = MOUSE_NOTHING;
  // Only the cells still selected are emptied. PasteText deselected what it placed, so a move
  // within one grid keeps the new copy.
  if (done == Qt::MoveAction) CutSelectedText();
}

// ---------------------------------------------------------------- drop target

void CGridCtrl::SetDropHighlight(const CGridCellAddress& cell, bool on) {
  // An invalid cell, such as (-1,-1) after leaving, is ignored, so clearing the highlight twice
  // does no harm.
  if (!IsValid(cell)) return;
  const unsigned state = GetItemState(cell.row, cell.col);
  SetItemState(cell.row, cell.col, on ? (state | GVIS_DROPHILITED) : (state & ~GVIS_DROPHILITED));
  RedrawCell(cell);
}

DROPEFFECT CGridCtrl::OnDragEnter(const QMimeData* data, unsigned keyState, CPoint point) {
  if (!m_bAllowDragAndDrop || !IsGridCells(data)) return DROPEFFECT_NONE;
  // The cell under the pointer is remembered; OnDrop pastes there.
  m_cellLastDragOver = GetCellFromPt(point, false);
  if (!IsValid(m_cellLastDragOver) || !IsCellEditable(m_cellLastDragOver)) return DROPEFFECT_NONE;
  SetDropHighlight(m_cellLastDragOver, true);
  return EffectForKeys(keyState);
}

DROPEFFECT CGridCtrl::OnDragOver(const QMimeData* data, unsigned keyState, CPoint point) {
  if (!m_bAllowDragAndDrop || !IsEditable() || !IsGridCells(data)) return DROPEFFECT_NONE;
  const CGridCellAddress cell = GetCellFromPt(point, false);
  if (!IsValid(cell)) {
    OnDragLeave();
    m_cellLastDragOver = CGridCellAddress(-1, -1);
    return DROPEFFECT_NONE;
  }
  if (!IsCellEditable(cell)) {
    // No cell is offered for the drop here, so a stray drop finds none.
    OnDragLeave();
    m_cellLastDragOver = CGridCellAddress(-1, -1);
    return DROPEFFECT_NONE;
  }
  // Redraws only when the pointer reaches a different cell.
  if (cell != m_cellLastDragOver) {
    SetDropHighlight(m_cellLastDragOver, false);
    SetDropHighlight(cell, true);
    m_cellLastDragOver = cell;
  }
  return EffectForKeys(keyState);
}

void CGridCtrl::OnDragLeave() { SetDropHighlight(m_cellLastDragOver, false); }

// The paste goes to the last cell OnDragOver highlighted; the drop point itself is not used.
DROPEFFECT CGridCtrl::OnDrop(const QMimeData* data, DROPEFFECT dropEffect, CPoint) {
  if (!m_bAllowDragAndDrop || !IsValid(m_cellLastDragOver) || !IsCellEditable(m_cellLastDragOver))
    return DROPEFFECT_NONE;
  m_nMouseMode = MOUSE_NOTHING;
  const CGridCellAddress start = m_cellLastDragOver;
  OnDragLeave();
  m_cellLastDragOver = CGridCellAddress(-1, -1);
  // The highlight is cleared even when the data is refused.
  if (!IsGridCells(data)) return DROPEFFECT_NONE;
  bool allPlaced = true;
  CNonNumberFields left;
  PasteText(start, data->text().toStdString(), &allPlaced, &left);
  RecalcAllFormulas();
  viewport()->update();
  if (left.Count() > 0) {
    // Not inside the drop: the drag's source may still be waiting for it.
    QTimer::singleShot(0, this, [message = left.Message()] { AfxMessageBox(message); });
    // A field left empty is not placed: a move would lose it.
    allPlaced = false;
  }
  // Reports a move only when one was asked for and every field found a cell. Otherwise it reports
  // a copy, so the source keeps its cells. For example, a three-column block dropped two columns
  // from the right edge loses a field, and the result is a copy.
  return dropEffect == DROPEFFECT_MOVE && allPlaced ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}
