#pragma once
// The editor of the grade's class-analysis template: a grid of the
// template's cells (formulas or plain texts) with its merged blocks, row and
// column commands, and two ways out that store the template: "OK", and the
// report icon, which also asks the caller to show the analysis at once.
// "Cancel" leaves the template as it was.
#include <QDialog>
#include <string>
#include <vector>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/WinTypes.h"

class CBtnST;
class CDataTable;
class CGridCtrl;
class QComboBox;
class QPushButton;

class CReportSet : public QDialog, public CCmdTarget {
  Q_OBJECT

 public:
  enum {
    IDC_GRID = 1018,
    IDC_WIDTH_MODE = 1019,
    IDC_ADD_ROW = 1021,
    IDC_DELETE_ROW = 1022,
    IDC_ADD_COLUMN = 1023,
    IDC_DELETE_COLUMN = 1024,
    IDC_MERGE = 1025,
    IDC_OK_AND_SHOW = 1031
  };
  // Commands of the grid's row and column menus.
  enum : unsigned {
    ID_INSERT_ROW_BEFORE = ::ID_INSERT_ROW_BEFORE,
    ID_INSERT_ROW_AFTER = ::ID_INSERT_ROW_AFTER,
    ID_INSERT_COLUMN_BEFORE = ::ID_INSERT_COLUMN_BEFORE,
    ID_INSERT_COLUMN_AFTER = ::ID_INSERT_COLUMN_AFTER,
    ID_DELETE_COLUMN_MENU = ::ID_DELETE_COLUMN,
    ID_DELETE_ROW_MENU = ::ID_DELETE_ROW
  };

  explicit CReportSet(QWidget* parent = nullptr);
  ~CReportSet() override;

  int m_bShowReport = 0;
  CDataTable* m_pTemplate = nullptr;
  // The grade's field names, which the template's formulas may read.
  std::vector<std::string> m_fieldNames;
  // Per data column, the length of its longest text when the dialog opened
  // (0 for a column added since).
  std::vector<int> m_textLengths;
  CRect m_rcWindow;

  CGridCtrl* GetGrid() const { return m_pGrid; }
  CBtnST* GetImageButton(int id) const;
  QComboBox* GetWidthModeBox() const { return m_pWidthMode; }
  QPushButton* GetOkButton() const { return m_btnOk; }
  QPushButton* GetCancelButton() const { return m_btnCancel; }

  void SetColumnWidthMode(int mode);
  // False, with the reason told and the faulty cell focused, when a cell
  // cannot be read as it says; the template is then left as it was.
  bool SaveTemplate();

  void OnWidthModeChange();
  void OnAddRow();
  void OnAddColumn();
  void OnDeleteRow();
  void OnDeleteColumn();
  void OnMergeCells();
  void OnOkAndShow();
  void OnInsertRowBefore();
  void OnInsertRowAfter();
  void OnInsertColumnBefore();
  void OnInsertColumnAfter();
  void OnOK();

 protected:
  void setVisible(bool visible) override;
  void showEvent(QShowEvent* e) override;

 private:
  void OnInitDialog();
  void PlaceControls();
  int WidthMode() const;
  void RespreadInCompressedMode();
  void InsertRowAt(int position, int height);
  void InsertColumnAt(int position, int width);
  void Redraw();

  CGridCtrl* m_pGrid = nullptr;
  CBtnST* m_btnAddRow = nullptr;
  CBtnST* m_btnAddColumn = nullptr;
  CBtnST* m_btnDeleteRow = nullptr;
  CBtnST* m_btnDeleteColumn = nullptr;
  CBtnST* m_btnMerge = nullptr;
  CBtnST* m_btnOkAndShow = nullptr;
  QPushButton* m_btnOk = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QComboBox* m_pWidthMode = nullptr;
  bool m_bInitDone = false;
};
