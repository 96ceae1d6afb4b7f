#pragma once
// The teachers-per-class editor: the grade's teachers table (classes down,
// subjects across) in a grid. "确定" copies the names back into the table;
// the caller then stores them in the classes. "取消" changes nothing.
#include <QDialog>

#include "platform/ui/WinTypes.h"

class CDataTable;
class CGridCtrl;
class QPushButton;

class CTeacherNameSet : public QDialog {
  Q_OBJECT

 public:
  enum { IDC_GRID = 1071 };

  explicit CTeacherNameSet(QWidget* parent = nullptr);
  ~CTeacherNameSet() override;

  CRect m_rcWindow;
  CDataTable* m_pTable = nullptr;

  CGridCtrl* GetGrid() const { return m_pGrid; }
  QPushButton* GetOkButton() const { return m_btnOk; }
  QPushButton* GetCancelButton() const { return m_btnCancel; }

  void FillGrid();
  void OnOK();

 protected:
  void setVisible(bool visible) override;
  void showEvent(QShowEvent* e) override;

 private:
  void PlaceControls();

  CGridCtrl* m_pGrid = nullptr;
  QPushButton* m_btnOk = nullptr;
  QPushButton* m_btnCancel = nullptr;
  bool m_bInitDone = false;
};
