#pragma once
// The editor of the subject template (mode "KmCjFx") or the teacher template
// (mode "TeacherCjFx") of a grade: one row per analysis column, with its
// title and formula. "确定" writes the rows into the template, "取消" leaves it.
#include <QDialog>
#include <string>

class CBtnST;
class CComboGridCtrl;
class CDataTable;
class CGradeCj;
class QPushButton;

class CKmFxTableSet : public QDialog {
  Q_OBJECT

 public:
  enum {
    IDC_GRID = 1013,
    IDC_APPEND = 1014,
    IDC_INSERT = 1015,
    IDC_DELETE = 1016,
    IDC_MOVE_UP = 1017,
    IDC_MOVE_DOWN = 1018
  };

  explicit CKmFxTableSet(QWidget* parent = nullptr);
  ~CKmFxTableSet() override;

  CGradeCj* m_pGrade = nullptr;
  std::string m_strMode;

  CComboGridCtrl* GetGrid() const { return m_pGrid; }
  CBtnST* GetButton(int id) const;
  QPushButton* GetOkButton() const { return m_btnOk; }
  QPushButton* GetCancelButton() const { return m_btnCancel; }

  void OnAppend();
  void OnInsert();
  void OnDelete();
  void OnMoveUp();
  void OnMoveDown();
  void OnOK();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  CDataTable* Template() const;
  void OnInitDialog();
  void SetColumnWidths();
  void FillGridWidth();
  void NumberRows();
  void AfterRowCommand(bool redraw);
  void SwapRows(int a, int b);

  CComboGridCtrl* m_pGrid = nullptr;
  CBtnST* m_btnMoveUp = nullptr;
  CBtnST* m_btnMoveDown = nullptr;
  CBtnST* m_btnInsert = nullptr;
  CBtnST* m_btnDelete = nullptr;
  CBtnST* m_btnAppend = nullptr;
  QPushButton* m_btnOk = nullptr;
  QPushButton* m_btnCancel = nullptr;
  bool m_bInitDone = false;
};
