/*
 * A line edit laid over one grid cell for typing its text. The constructor places it on the cell's
 * rectangle, takes the grid's font and the cell's text, and handles the key that started the edit.
 * Key events reach OnChar and OnKeyDown through event and keyPressEvent; Tab, Return, Escape and,
 * when allowed, the arrow and page keys end the edit through ExitTo. EndEdit runs once, guarded by
 * m_bEnded. It hands the grid a GVN_ENDLABELEDIT notice carrying the text and the exit key, then
 * deletes the box later.
 */
#include "grid/InPlaceEdit.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>

#include "grid/GridCtrl.h"
#include "grid/core/GridKeys.h"
#include "platform/ui/KeySound.h"
#include "platform/ui/TextBoxFilter.h"

// m_bEndOnArrows is false only when a mouse click started the edit; then the arrow and page keys
// move the caret unless Ctrl is held.
CInPlaceEdit::CInPlaceEdit(CGridCtrl* pGrid, QWidget* pParent, const CRect& rect, unsigned dwStyle, unsigned nID,
                           int nRow, int nColumn, const QString& sInitText, unsigned nFirstChar)
    : QLineEdit(pParent),
      m_nRow(nRow),
      m_nCol(nColumn),
      m_strInitial(sInitText),
      m_bEndOnArrows(nFirstChar != StartKey(VK_LBUTTON)),
      m_rectEdit(rect),
      m_pGrid(pGrid),
      m_nID(nID) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("CInPlaceEdit"));
  setAlignment((dwStyle & ES_RIGHT) ? Qt::AlignRight : (dwStyle & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft);
  setFrame(false);
  setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid black; padding: 0px; margin: 0px; }"));
  setTextMargins(0, 0, 0, 0);
  setMinimumSize(0, 0);
  setGeometry(rect.ToQRect());
  if (pGrid) setFont(pGrid->OnGetFont());
  // A cell's text goes into the file: no control character is taken into
  // it, however it comes (a paste, a composed text).
  ui::TakeNoControlCharacters(this);
  setText(sInitText);
  if (pGrid) pGrid->AttachInPlaceEditor(this);
  show();
  setFocus(Qt::OtherFocusReason);

  // A start key arrives encoded (IsStartKey), a typed character plain. A click or Return puts the
  // caret after the kept text. Backspace erases its last character. Tab, a navigation key or a
  // typed space selects the whole text. Any other character replaces it: typing 7 over "85" leaves
  // "7".
  const bool key = IsStartKey(nFirstChar);
  const unsigned code = key ? StartKeyCode(nFirstChar) : nFirstChar;
  if ((key && (code == VK_LBUTTON || code == VK_RETURN)) || (!key && code == VK_RETURN)) {
    deselect();
    end(false);
  } else if (code == VK_BACK) {
    deselect();
    end(false);
    OnChar(VK_BACK);
  } else if ((key && (code == VK_TAB || (code >= VK_PRIOR && code <= VK_DOWN))) || (!key && code == VK_SPACE)) {
    selectAll();
  } else {
    selectAll();
    OnChar(code);
  }
}

CInPlaceEdit::~CInPlaceEdit() = default;

// Decides which keys the box keeps ahead of the window's shortcuts: Alt combinations, Delete, the
// standard edit sequences, the navigation keys without Meta, and printable text without Ctrl or
// Meta.
bool IsInPlaceEditorKey(const QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  if (mods & Qt::AltModifier) return true;
  // The keys that edit text act on the text being typed, not on the cells
  // around it: Delete removes a character, not the cell's whole score.
  if (e->key() == Qt::Key_Delete && !(mods & (Qt::ControlModifier | Qt::MetaModifier))) return true;
  for (const QKeySequence::StandardKey k :
       {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::SelectAll})
    if (e->matches(k)) return true;
  switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: return !(mods & Qt::MetaModifier);
    default: break;
  }
  if (mods & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  const QString text = e->text();
  return !text.isEmpty() && text.front() >= QLatin1Char(' ') && text.front() != QChar(0x7F);
}

bool CInPlaceEdit::event(QEvent* e) {
  // An accepted ShortcutOverride makes the key arrive here as a key press instead of firing a
  // shortcut.
  if (e->type() == QEvent::ShortcutOverride) {
    if (IsInPlaceEditorKey(static_cast<QKeyEvent*>(e))) e->accept();
    else e->ignore();
    return true;
  }
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Tab and Backtab are taken before QLineEdit::event, which would otherwise move the focus
    // along the widget chain.
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QLineEdit::event(e);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* e) {
  e->accept();
  const Qt::KeyboardModifiers mods = e->modifiers();
  // Alt+key types nothing and opens no menu while editing.
  if ((mods & Qt::AltModifier) && !e->text().isEmpty()) return;
  switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Backtab is passed on with Shift added, so the grid receives a backward Tab.
      if (m_pGrid) m_pGrid->SetKeyModifiers(e->key() == Qt::Key_Backtab ? (mods | Qt::ShiftModifier) : mods);
      OnChar(VK_TAB);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter: OnChar(VK_RETURN); return;
    case Qt::Key_Escape: OnChar(VK_ESCAPE); return;
    case Qt::Key_PageUp:
      if (OnKeyDown(VK_PRIOR, mods)) return;
      break;
    case Qt::Key_PageDown:
      if (OnKeyDown(VK_NEXT, mods)) return;
      break;
    case Qt::Key_Left:
      if (OnKeyDown(VK_LEFT, mods)) return;
      break;
    case Qt::Key_Up:
      if (OnKeyDown(VK_UP, mods)) return;
      break;
    case Qt::Key_Right:
      if (OnKeyDown(VK_RIGHT, mods)) return;
      break;
    case Qt::Key_Down:
      if (OnKeyDown(VK_DOWN, mods)) return;
      break;
    default: break;
  }
  // Exactly one printable code point without Ctrl goes to OnChar together with its event.
  const QList<uint> chars = e->text().toUcs4();
  if (!(mods & Qt::ControlModifier) && chars.size() == 1 && chars.front() >= 0x20 && chars.front() != 0x7F) {
    OnChar(chars.front(), e);
    return;
  }
  QLineEdit::keyPressEvent(e);
  WidenToText();
}

bool CInPlaceEdit::OnKeyDown(unsigned vk, Qt::KeyboardModifiers mods) {
  // Returning false lets QLineEdit move the caret instead of leaving the cell.
  if (!m_bEndOnArrows && !(mods & Qt::ControlModifier)) return false;
  ExitTo(vk, Qt::NoModifier);
  return true;
}

void CInPlaceEdit::OnChar(unsigned nChar, QKeyEvent* e) {
  // Digits and the decimal point queue a key sound.
  if ((nChar >= '0' && nChar <= '9') || nChar == '.') QueueKeySound(static_cast<char>(nChar));
  if (nChar == VK_TAB || nChar == VK_RETURN) {
    ExitTo(nChar, Qt::NoModifier);
    return;
  }
  if (nChar == VK_ESCAPE) {
    setText(m_strInitial);
    ExitTo(VK_ESCAPE, Qt::NoModifier);
    return;
  }
  // Given its event, the key is typed by QLineEdit itself; without one, the code point is inserted
  // as a single character.
  if (e) {
    QLineEdit::keyPressEvent(e);
  } else if (nChar == VK_BACK) {
    backspace();
  } else {
    const char32_t ch = static_cast<char32_t>(nChar);
    insert(QString::fromUcs4(&ch, 1));
  }
  WidenToText();
}

void CInPlaceEdit::inputMethodEvent(QInputMethodEvent* e) {
  QLineEdit::inputMethodEvent(e);
  WidenToText();
}

// The needed extent is the text's width plus two spaces plus 2 pixels. The right edge only grows
// and stops at the parent's width. With left 10, an extent of 90 and a parent 80 wide, the right
// edge becomes 80.
void CInPlaceEdit::WidenToText() {
  const QFontMetrics fm(font());
  const int extent = fm.horizontalAdvance(text() + QStringLiteral("  ")) + 2;
  if (extent <= m_rectEdit.Width()) return;
  const int limit = parentWidget() ? parentWidget()->width() : m_rectEdit.left + extent;
  m_rectEdit.right = std::max(m_rectEdit.right, std::min(m_rectEdit.left + extent, limit));
  setGeometry(m_rectEdit.ToQRect());
}

// True, with the grid's reason shown in the status line, when the grid will not take the text;
// with no grid attached, nothing is refused.
bool CInPlaceEdit::Refused() {
  std::string why;
  if (!m_pGrid || m_pGrid->AcceptsEditText(m_nRow, m_nCol, text().toStdString(), why)) return false;
  m_pGrid->ShowStatusMessage(why);
  m_bToldWhy = true;
  return true;
}

void CInPlaceEdit::ExitTo(unsigned key, Qt::KeyboardModifiers) {
  // A text the cell cannot take keeps the box open for the user to mend.
  if (key != VK_ESCAPE && Refused()) {
    selectAll();
    return;
  }
  // Set before EndEdit, which checks it and passes it on.
  m_nExitKey = key;
  // The grid takes the focus back; the edit ends with that, whether or not
  // the window system reports the focus change.
  if (m_pGrid) m_pGrid->setFocus(Qt::OtherFocusReason);
  EndEdit();
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (e->reason() == Qt::PopupFocusReason) return;  // the box's own context menu
  EndEdit();
}

void CInPlaceEdit::EndEdit() {
  // Moving the focus to the grid brings a focus-out that calls EndEdit again; this guard makes
  // that second call do nothing.
  if (m_bEnded) return;
  m_bEnded = true;
  // Ended from outside (a click elsewhere, another window): nothing is left
  // open to mend, so the cell keeps what it had.
  if (m_nExitKey != VK_ESCAPE && Refused()) setText(m_strInitial);
  // A refusal told earlier is over once the edit ends.
  else if (m_bToldWhy && m_pGrid) m_pGrid->ShowStatusMessage(std::string());
  CGridDispInfo info;
  info.idFrom = static_cast<int>(m_nID);
  info.code = GVN_ENDLABELEDIT;
  info.item.mask = GVIF_TEXT | GVIF_PARAM;
  info.item.row = m_nRow;
  info.item.col = m_nCol;
  info.item.strText = text().toStdString();
  // The exit key travels to the grid in lParam.
  info.item.lParam = m_nExitKey;
  // The grid takes the focus before the box hides.
  if (hasFocus() && m_pGrid) m_pGrid->setFocus(Qt::OtherFocusReason);
  hide();
  if (m_pGrid) m_pGrid->OnEndInPlaceEdit(info, this);
  // Deleted later because EndEdit may run inside the box's own event handler.
  deleteLater();
}

// Marks the edit ended and drops the grid, so a later focus-out sends no end notice and the text
// is never handed over.
void CInPlaceEdit::CloseWithoutCommit() {
  m_bEnded = true;
  m_pGrid = nullptr;
}
