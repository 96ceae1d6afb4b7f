#pragma once
// The edit box laid over a cell while it is edited. It lives for one edit:
// when it loses the focus it hands its text to the grid and deletes itself.
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include "grid/InPlaceEditor.h"
#include "platform/ui/WinTypes.h"

class CGridCtrl;

class CInPlaceEdit : public QLineEdit, public CInPlaceEditor {
  Q_OBJECT

 public:
  // rect: client coordinates of the grid's cell area, right and bottom exclusive.
  CInPlaceEdit(CGridCtrl* pGrid, QWidget* pParent, const CRect& rect, unsigned dwStyle, unsigned nID, int nRow,
               int nColumn, const QString& sInitText, unsigned nFirstChar);
  ~CInPlaceEdit() override;

  void EndEdit() override;
  void CloseWithoutCommit() override;

  int m_nRow;
  int m_nCol;
  QString m_strInitial;
  unsigned m_nExitKey = 0;
  bool m_bEndOnArrows;
  CRect m_rectEdit;

  // Typed character (code point), as the box's own character handling.
  void OnChar(unsigned nChar, QKeyEvent* e = nullptr);
  // Answers whether the key ended the edit.
  bool OnKeyDown(unsigned vk, Qt::KeyboardModifiers mods);

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;

 private:
  void ExitTo(unsigned key, Qt::KeyboardModifiers mods);
  // Whether the grid refuses the text (and says why in the status bar).
  bool Refused();
  void WidenToText();

  QPointer<CGridCtrl> m_pGrid;
  unsigned m_nID;
  bool m_bEnded = false;
  bool m_bToldWhy = false;  // the status bar shows why a text was refused
};
