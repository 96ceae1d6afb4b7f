/*
 * Shows a read-only drop-down over one cell and hands the chosen text, with the key that ended the
 * edit, back to the grid. The constructor sizes the box, registers it with the grid and takes the
 * focus. The press and release handlers turn Ctrl with a moving key, Tab, Enter and Esc into an
 * exit key. Those keys and a real loss of focus all end in EndEdit, which reports once and
 * schedules the box's deletion.
 */
#include "grid/InPlaceList.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>

#include "grid/GridCtrl.h"
#include "grid/core/GridKeys.h"

CInPlaceList::CInPlaceList(CGridCtrl* pGrid, QWidget* pParent, const CRect& rect, unsigned, unsigned nID, int nRow,
                           int nColumn, const QStringList& items, const QString& sInitText, unsigned)
    : QComboBox(pParent), m_strInitial(sInitText), m_nRow(nRow), m_nCol(nColumn), m_pGrid(pGrid), m_nID(nID) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("CInPlaceList"));
  setEditable(false);
  if (pGrid) setFont(pGrid->OnGetFont());
  addItems(items);
  setMaxVisibleItems(m_nDropLines);
  // The drop-down is as wide as the widest value, a scroll bar and two blanks.
  const QFontMetrics fm(font());
  int widest = 0;
  for (const QString& item : items) widest = std::max(widest, fm.horizontalAdvance(item));
  // For example, a widest value of 90 px, a 16 px scroll bar and 6 px of blanks give 112 px: an 80
  // px cell grows rightwards to 112 px, while a wider cell keeps its width.
  const int dropWidth =
      widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + fm.horizontalAdvance(QStringLiteral("  "));
  CRect r = rect;
  if (r.Width() < dropWidth) r.right = r.left + dropWidth;
  setMinimumSize(0, 0);
  setGeometry(r.ToQRect());
  view()->setMinimumWidth(dropWidth);
  const int index = findText(sInitText, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) {
    setCurrentIndex(index);
  } else {
    // A text that is not among the values still shows.
    setPlaceholderText(sInitText);
    // With no current index WindowText returns m_strInitial, so an unmatched text goes back
    // unchanged unless another value is picked.
    setCurrentIndex(-1);
  }
  if (pGrid) pGrid->AttachInPlaceEditor(this);
  show();
  setFocus(Qt::OtherFocusReason);
}

CInPlaceList::~CInPlaceList() = default;

QString CInPlaceList::WindowText() const { return currentIndex() >= 0 ? currentText() : m_strInitial; }

bool CInPlaceList::event(QEvent* e) {
  // An accepted override makes an editor key arrive here as a key press; an ignored one runs as
  // the window's shortcut.
  if (e->type() == QEvent::ShortcutOverride) {
    if (IsInPlaceEditorKey(static_cast<QKeyEvent*>(e))) e->accept();
    else e->ignore();
    return true;
  }
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Tab and Backtab skip the widget's own focus-chain handling and go straight to the handlers,
    // so the grid decides where the edit moves.
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  if (e->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyReleaseEvent(k);
      return true;
    }
  }
  return QComboBox::event(e);
}

void CInPlaceList::keyPressEvent(QKeyEvent* e) {
  e->accept();
  unsigned vk = 0;
  switch (e->key()) {
    case Qt::Key_PageUp: vk = VK_PRIOR; break;
    case Qt::Key_PageDown: vk = VK_NEXT; break;
    case Qt::Key_Left: vk = VK_LEFT; break;
    case Qt::Key_Up: vk = VK_UP; break;
    case Qt::Key_Right: vk = VK_RIGHT; break;
    case Qt::Key_Down: vk = VK_DOWN; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return;  // acted on when the key is released
    default: break;
  }
  // Ctrl with an arrow or page key ends the edit and passes that key on, so the grid moves away
  // from the cell.
  if (vk != 0 && (e->modifiers() & Qt::ControlModifier)) {
    m_nExitKey = vk;
    if (m_pGrid) m_pGrid->setFocus(Qt::OtherFocusReason);
    EndEdit();
    return;
  }
  // Left and Right step through the values as Up and Down do; no arrow ever
  // reaches the grid while the list is open.
  if (vk == VK_LEFT || vk == VK_RIGHT) {
    if (count() > 0) {
      const int step = vk == VK_LEFT ? -1 : 1;
      // With no current value either key picks the first one; otherwise the step stays in range,
      // so Right on index 2 of 3 values stays at 2.
      setCurrentIndex(std::clamp(currentIndex() < 0 ? 0 : currentIndex() + step, 0, count() - 1));
    }
    return;
  }
  QComboBox::keyPressEvent(e);
  e->accept();
}

void CInPlaceList::keyReleaseEvent(QKeyEvent* e) {
  e->accept();
  unsigned key = 0;
  switch (e->key()) {
    case Qt::Key_Escape:
      RestoreInitial();
      key = VK_ESCAPE;
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: key = VK_TAB; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = VK_RETURN; break;
    default: QComboBox::keyReleaseEvent(e); return;
  }
  if (e->isAutoRepeat()) return;
  m_nExitKey = key;
  if (m_pGrid) {
    // Backtab reaches the grid as VK_TAB, so Shift is added for the grid to move backwards.
    if (e->key() == Qt::Key_Backtab) m_pGrid->SetKeyModifiers(e->modifiers() | Qt::ShiftModifier);
    // Moving the focus makes focusOutEvent run EndEdit, which is why m_nExitKey is set first.
    m_pGrid->setFocus(Qt::OtherFocusReason);
  }
  EndEdit();
}

void CInPlaceList::RestoreInitial() {
  const int index = findText(m_strInitial, Qt::MatchExactly | Qt::MatchCaseSensitive);
  setCurrentIndex(index);
}

void CInPlaceList::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  // Opening the drop-down takes the focus to the list itself (on a desktop
  // the list's view takes it once the drop-down shows).
  if (e->reason() == Qt::PopupFocusReason) return;
  const QWidget* now = QApplication::focusWidget();
  if (now && (now == view() || now->window() == view()->window())) return;
  EndEdit();
}

void CInPlaceList::EndEdit() {
  // The focus change in the key handlers already ran EndEdit, so their direct call that follows
  // returns here.
  if (m_bEnded) return;
  m_bEnded = true;
  CGridDispInfo info;
  info.idFrom = static_cast<int>(m_nID);
  info.item.mask = GVIF_TEXT | GVIF_PARAM;
  info.item.row = m_nRow;
  info.item.col = m_nCol;
  info.item.strText = WindowText().toStdString();
  info.item.lParam = m_nExitKey;
  if (hasFocus() && m_pGrid) m_pGrid->setFocus(Qt::OtherFocusReason);
  hidePopup();
  hide();
  if (m_pGrid) m_pGrid->OnEndInPlaceEdit(info, this);
  // Deletion is deferred because this runs inside the box's own event handlers.
  deleteLater();
}

void CInPlaceList::CloseWithoutCommit() {
  // From here on EndEdit returns at once, so a later focus loss or key hands nothing to the grid.
  m_bEnded = true;
  m_pGrid = nullptr;
}
