#pragma once
// The drop-down list laid over a cell whose column only takes values from
// a list. Like the edit box it lives for one edit and deletes itself.
#include <QComboBox>
#include <QPointer>
#include <QStringList>

#include "grid/InPlaceEditor.h"
#include "platform/ui/WinTypes.h"

class CGridCtrl;

class CInPlaceList : public QComboBox, public CInPlaceEditor {
  Q_OBJECT

 public:
  CInPlaceList(CGridCtrl* pGrid, QWidget* pParent, const CRect& rect, unsigned dwStyle, unsigned nID, int nRow,
               int nColumn, const QStringList& items, const QString& sInitText, unsigned nFirstChar);
  ~CInPlaceList() override;

  void EndEdit() override;
  void CloseWithoutCommit() override;
  QString WindowText() const;

  int m_nDropLines = 4;
  QString m_strInitial;
  int m_nRow;
  int m_nCol;
  unsigned m_nExitKey = 0;
  bool m_bEndOnArrows = false;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void RestoreInitial();

  QPointer<CGridCtrl> m_pGrid;
  unsigned m_nID;
  bool m_bEnded = false;
};
