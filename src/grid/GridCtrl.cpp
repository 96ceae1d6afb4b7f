/*
 * Implements the window side of CGridCtrl: construction and teardown, the hooks CGridModel calls
 * when cells, focus or layout change, the single open in-place editor, and the translation of Qt
 * events into the Win32-style handlers (OnLButtonDown, OnKeyDown, OnChar, ...). Mouse events
 * record m_ptCursor and pack buttons and modifiers into MK_* flags. Key presses set m_keyModifiers
 * only while the handlers run, so ShiftHeld and ControlHeld see them. m_bDestroying silences every
 * hook and notification once the destructor starts, and m_bCommitting stops EndEditing from
 * re-entering while an editor commits.
 */
#include "grid/GridCtrl.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "grid/GridDropTarget.h"
#include "grid/InPlaceEditor.h"
#include "grid/TitleTip.h"

QFont MakeGridFont(const LOGFONT& lf) {
  QFont f(QString::fromStdString(lf.lfFaceName));
  // A negative height is taken by its magnitude, a positive one as is, and zero gives 12: -13
  // gives 13 px. A weight of 0 or less means 400, and others are clamped to 100..900.
  f.setPixelSize(std::max(1, lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight > 0 ? lf.lfHeight : 12)));
  f.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight <= 0 ? 400 : lf.lfWeight, 100, 900)));
  f.setItalic(lf.lfItalic);
  f.setUnderline(lf.lfUnderline);
  return f;
}

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols, const CGridProfile& profile, QWidget* parent)
    : QAbstractScrollArea(parent), CGridModel(profile), m_pTitleTip(std::make_unique<CTitleTip>()) {
  // System colours are read once here; the cell, grid and fixed-cell colours start from them.
  m_crSysWindowText = GetSysColor(COLOR_WINDOWTEXT);
  m_crSysWindow = GetSysColor(COLOR_WINDOW);
  m_crSysButtonFace = GetSysColor(COLOR_BTNFACE);
  m_crSysButtonShadow = GetSysColor(COLOR_BTNSHADOW);
  // Falls back to 3 lines per wheel step when Qt reports 0 or less.
  m_nWheelLines = QApplication::wheelScrollLines() > 0 ? QApplication::wheelScrollLines() : 3;
  m_crCellText = m_crSysWindowText;
  m_crCellBack = m_crSysWindow;
  m_crGridBack = m_crSysButtonShadow;
  m_crFixedText = m_crSysWindowText;
  m_crFixedBack = m_crSysButtonFace;

  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setLineWidth(1);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  // OnDraw fills every pixel of what it paints, so nothing under the grid
  // (the window around it) is drawn first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // actionTriggered carries the user's scroll-bar action to OnScrollAction. valueChanged fires on
  // any change, including ones made in code, and only hides the tip and repaints.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { OnScrollAction(SB_VERT, action); });
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { OnScrollAction(SB_HORZ, action); });
  auto scrolled = [this](int) {
    HideTitleTip();
    viewport()->update();
  };
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
  m_autoScrollTimer.setInterval(GRID_AUTOSCROLL_PERIOD);
  connect(&m_autoScrollTimer, &QTimer::timeout, this, [this] { OnTimer(GRID_AUTOSCROLL_TIMER); });

  // The grid font decides the default sizes the first rows and columns get.
  OnSetFont(m_lfGrid);
  // The row and column counts are set before the fixed counts, and ResetScrollBars comes last so
  // the ranges reflect the final sizes.
  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);
  m_pTitleTip->Create(this);
  m_dropTarget = std::make_unique<CGridDropTarget>();
  m_dropTarget->Register(this);
  ResetScrollBars();
}

CGridCtrl::~CGridCtrl() {
  // Set first, so any hook fired while the editor closes does nothing.
  m_bDestroying = true;
  m_autoScrollTimer.stop();
  m_dropTarget.reset();
  // The pointer is copied and m_pEditor cleared before the delete, so nothing reaches the editor
  // through the grid while it is being destroyed.
  if (QWidget* editor = m_pEditor) {
    if (auto* e = dynamic_cast<CInPlaceEditor*>(editor)) e->CloseWithoutCommit();
    m_pEditor = nullptr;
    delete editor;
  }
}

bool CGridCtrl::Create(const CRect& rect, QWidget* parent, int nID) {
  // Without a parent nothing is changed. Otherwise every existing row and column is reset to the
  // default size, replacing any sizes set before.
  if (!parent) return false;
  setParent(parent);
  setGeometry(rect.ToQRect());
  m_nID = nID;
  for (int r = 0; r < m_nRowCount; ++r) SetRowHeight(r, m_nDefRowHeight);
  for (int c = 0; c < m_nColumnCount; ++c) SetColumnWidth(c, m_nDefColumnWidth);
  show();
  ResetScrollBars();
  return true;
}

// ---------------------------------------------------------------- model hooks

long CGridCtrl::SendMessageToParent(int row, int col, int code) {
  // The notification is emitted as a signal and handled at once; the result is always 0.
  if (m_bDestroying) return 0;
  CGridNotify n;
  n.hwndFrom = this;
  n.idFrom = m_nID;
  n.code = code;
  n.iRow = row;
  n.iColumn = col;
  emit gridNotify(n);
  return 0;
}

void CGridCtrl::OnCellChanged(int, int) {
  if (!m_bDestroying) viewport()->update();
}

void CGridCtrl::OnFocusMoved(const CGridCellAddress&, const CGridCellAddress&) {
  if (!m_bDestroying) viewport()->update();
}

void CGridCtrl::OnLayoutChanged() {
  if (m_bDestroying) return;
  // Scroll ranges are reset before the repaint, so the repaint uses the new layout.
  ResetScrollBars();
  viewport()->update();
}

void CGridCtrl::OnBeforeStructureChange() {
  // An open editor is committed before rows or columns change, while its cell still exists.
  if (!m_bDestroying) EndEditing();
}

void CGridCtrl::MeasureHeading(const std::string& text, int& width, int& height) const {
  // Headings are measured in bold, as fixed cells are drawn.
  const CSize s = GetTextExtent(text, true);
  width = s.cx;
  height = s.cy;
}

// ---------------------------------------------------------------- editors

void CGridCtrl::AttachInPlaceEditor(QWidget* editor) {
  // Only one editor is open at a time. Attaching a different one commits the old one first, and
  // attaching the same one again changes nothing.
  if (m_pEditor && m_pEditor != editor) EndEditing();
  m_pEditor = editor;
}

void CGridCtrl::EndEditing() {
  QWidget* editor = m_pEditor;
  // m_bCommitting blocks re-entry while EndEdit runs. OnEndInPlaceEdit also reads it and then
  // skips moving on to another cell.
  if (!editor || m_bCommitting) return;
  m_bCommitting = true;
  const bool hadFocus = editor->hasFocus();
  if (auto* e = dynamic_cast<CInPlaceEditor*>(editor)) e->EndEdit();
  m_pEditor = nullptr;
  m_bCommitting = false;
  // Focus comes back to the grid only if the editor had it, so a commit caused by focus going
  // elsewhere does not pull it back.
  if (hadFocus) setFocus();
}

void CGridCtrl::TakeFocusEndingEdit() {
  EndEditing();
  setFocus(Qt::MouseFocusReason);
}

void CGridCtrl::OnEndInPlaceEdit(const CGridDispInfo& info, QWidget* editor) {
  // m_pEditor is cleared only when it is this editor, so a late end from an older editor keeps a
  // newer one registered.
  if (m_pEditor == editor) m_pEditor = nullptr;
  if (m_bDestroying) return;
  const int row = info.item.row, col = info.item.col;
  // The cell may have gone while the editor was open.
  if (!IsValid(row, col)) return;
  // Order: store the text, repaint the cell, notify the owner, and only then act on the key that
  // ended the edit.
  OnEndEditCell(row, col, info.item.strText);
  InvalidateCellRect(CGridCellAddress(row, col));
  SendMessageToParent(row, col, GVN_ENDLABELEDIT);
  // lParam carries the key that closed the editor. A navigation key moves the focus as if pressed
  // in the grid and opens an editor at the new focus cell, but not during EndEditing.
  const unsigned key = static_cast<unsigned>(info.item.lParam);
  if (!m_bCommitting && IsNavigationExitKey(key)) {
    OnKeyDown(key);
    OnEditCell(m_cellFocus.row, m_cellFocus.col, StartKey(key));
  }
  // Clears any modifiers an editor passed through SetKeyModifiers.
  m_keyModifiers = Qt::NoModifier;
}

// ---------------------------------------------------------------- Qt events

unsigned CGridCtrl::MouseFlags(const QMouseEvent* e) {
  // buttons() gives the buttons still held after the event, so a left release reports no
  // MK_LBUTTON.
  unsigned f = 0;
  if (e->buttons() & Qt::LeftButton) f |= MK_LBUTTON;
  if (e->buttons() & Qt::RightButton) f |= MK_RBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) f |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

namespace {
bool IsGridOwnedKey(const QKeyEvent* k, bool escClosesWindow) {
  // Any Ctrl or Alt combination is left to the window's shortcuts.
  if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter: return true;
    // An open editor has the focus and takes Esc first; without one Esc is
    // the window's only where the window asks for it.
    case Qt::Key_Escape: return !escClosesWindow;
    default: return false;
  }
}
}  // namespace

bool CGridCtrl::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::ShortcutOverride:
      // Accepting the override makes Qt deliver the key to the grid as a KeyPress instead of
      // firing a shortcut or a dialog's default button.
      if (IsGridOwnedKey(static_cast<QKeyEvent*>(e), m_bEscClosesWindow)) {
        e->accept();
        return true;
      }
      break;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      // Tab and Shift+Tab move within the grid, never to the next control.
      if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & Qt::ControlModifier)) {
        keyPressEvent(k);
        return true;
      }
      break;
    }
    case QEvent::WindowDeactivate:
      // With no window of the program active the tip goes too.
      HideTitleTip();
      OnCaptureChanged();
      break;
    default: break;
  }
  return QAbstractScrollArea::event(e);
}

bool CGridCtrl::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::Resize) {
    // The base class handles the resize first, so OnSize receives the final viewport size.
    const bool r = QAbstractScrollArea::viewportEvent(e);
    OnSize(0, viewport()->width(), viewport()->height());
    return r;
  }
  // The tip mapping under the pointer makes the window system report a
  // Leave; only a pointer really outside the hover area takes the tip away.
  if (e->type() == QEvent::Leave && m_nMouseMode == MOUSE_NOTHING &&
      !m_pTitleTip->HoverRect().PtInRect(CPoint(viewport()->mapFromGlobal(QCursor::pos()))))
    HideTitleTip();
  return QAbstractScrollArea::viewportEvent(e);
}

void CGridCtrl::scrollContentsBy(int, int) {
  // Fixed rows and columns stay put, so the whole visible area is drawn again.
  viewport()->update();
}

void CGridCtrl::mousePressEvent(QMouseEvent* e) {
  const CPoint p(e->position().toPoint());
  m_ptCursor = p;
  HideTitleTip();  // any button
  if (e->button() == Qt::LeftButton) {
    // The mode before the press is saved before OnLButtonDown can change it, and the release
    // resets it to -1.
    m_nModeBeforePress = m_nMouseMode;
    OnLButtonDown(MouseFlags(e), p);
  } else if (e->button() == Qt::RightButton) OnRButtonDown(MouseFlags(e), p);
  e->accept();
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* e) {
  const CPoint p(e->position().toPoint());
  m_ptCursor = p;
  if (e->button() == Qt::LeftButton) {
    m_nModeBeforePress = -1;
    OnLButtonUp(MouseFlags(e), p);
  }
  e->accept();
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  const CPoint p(e->position().toPoint());
  m_ptCursor = p;
  // The second press of a double click comes only as this event; it takes
  // the tip away as any press does.
  HideTitleTip();
  if (e->button() == Qt::LeftButton) {
    // Restores the mode saved by a left press since the last release, if any; with -1 the current
    // mode stays.
    if (m_nModeBeforePress >= 0) m_nMouseMode = m_nModeBeforePress;
    OnLButtonDblClk(MouseFlags(e), p);
  }
  e->accept();
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* e) {
  const CPoint p(e->position().toPoint());
  m_ptCursor = p;
  OnMouseMove(MouseFlags(e), p);
  e->accept();
}

void CGridCtrl::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  // Only vertical movement scrolls. A purely horizontal wheel event is ignored, so a parent may
  // take it.
  if (delta == 0) {
    e->ignore();
    return;
  }
  OnMouseWheel(0, delta, CPoint(e->position().toPoint()));
  e->accept();
}

namespace {
unsigned VirtualKeyOf(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    default: break;
  }
  // Letters map to 'A'..'Z' whatever the case; other keys not listed give 0, so OnKeyDown is not
  // called for them.
  if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return static_cast<unsigned>('A' + (e->key() - Qt::Key_A));
  return 0;
}
}  // namespace

void CGridCtrl::keyPressEvent(QKeyEvent* e) {
  HideTitleTip();
  m_keyModifiers = e->modifiers();
  // Shift is added for Backtab, so ShiftHeld() is true for it even when the event does not report
  // the modifier.
  if (e->key() == Qt::Key_Backtab) m_keyModifiers |= Qt::ShiftModifier;
  const unsigned vk = VirtualKeyOf(e);
  bool handled = vk != 0 && OnKeyDown(vk);
  // Without Ctrl, Alt or Meta, a key may produce characters too, so a letter can reach both
  // OnKeyDown('A') and OnChar('a').
  const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (plain) {
    // Characters stay apart from keys: "(" types a parenthesis, not Down.
    if (e->key() == Qt::Key_Backspace) {
      OnChar(VK_BACK);
      handled = true;
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      OnChar(VK_RETURN);
      handled = true;
    } else if (e->key() != Qt::Key_Escape && e->key() != Qt::Key_Delete && e->key() != Qt::Key_Tab &&
               e->key() != Qt::Key_Backtab) {
      // Each code point of the key's text goes to OnChar; control characters below 0x20 and DEL
      // are skipped.
      for (const uint ch : e->text().toUcs4()) {
        if (ch < 0x20 || ch == 0x7F) continue;
        OnChar(ch);
        handled = true;
      }
    }
  }
  // Modifiers last only while this event is handled, so later calls see none.
  m_keyModifiers = Qt::NoModifier;
  // Tab and Backtab are accepted even when unhandled, so they never reach the parent.
  if (handled || IsGridOwnedKey(e, m_bEscClosesWindow) || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
    e->accept();
  else e->ignore();
}

void CGridCtrl::inputMethodEvent(QInputMethodEvent* e) {
  const QString commit = e->commitString();
  e->accept();
  // The event is accepted but ignored when the commit is empty, an editor is already open, a mouse
  // operation is running, or there is no valid focus cell.
  if (commit.isEmpty() || m_pEditor || m_nMouseMode != MOUSE_NOTHING || !IsValid(m_cellFocus)) return;
  const QList<uint> chars = commit.toUcs4();
  // The first character opens the editor at the focus cell; the rest are inserted only when that
  // editor is a QLineEdit.
  OnEditCell(m_cellFocus.row, m_cellFocus.col, chars.front());
  // The rest of the committed text follows the first character into the box.
  if (auto* edit = qobject_cast<QLineEdit*>(m_pEditor.data())) {
    if (chars.size() > 1)
      edit->insert(QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData() + 1), chars.size() - 1));
  }
}

QVariant CGridCtrl::inputMethodQuery(Qt::InputMethodQuery query) const {
  // Input methods are always enabled for the grid, and their cursor rectangle is the focus cell's
  // rectangle, or an empty one when GetCellRect fails.
  if (query == Qt::ImEnabled) return true;
  if (query == Qt::ImCursorRectangle) {
    CRect r;
    if (GetCellRect(m_cellFocus, &r)) return r.ToQRect();
    return QRect();
  }
  return QAbstractScrollArea::inputMethodQuery(query);
}

void CGridCtrl::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  // Losing the focus to anything but the grid's own editor ends a button
  // operation that would otherwise never see its release.
  QWidget* now = QApplication::focusWidget();
  // Focus moving to the editor or one of its children, or to a popup, keeps the operation going.
  // Hovering over a divider needs no ending.
  const bool toEditor = now && m_pEditor && (now == m_pEditor || m_pEditor->isAncestorOf(now));
  if (!toEditor && e->reason() != Qt::PopupFocusReason) {
    if (m_nMouseMode != MOUSE_NOTHING && m_nMouseMode != MOUSE_OVER_COL_DIVIDE && m_nMouseMode != MOUSE_OVER_ROW_DIVIDE)
      OnCaptureChanged();
  }
}

void CGridCtrl::changeEvent(QEvent* e) {
  QAbstractScrollArea::changeEvent(e);
  // A palette change refreshes the stored system colours.
  if (e->type() == QEvent::PaletteChange) OnSysColorChange();
}
