#pragma once
// The ranking of every student of the summary, in a read-only grid with the
// school of each student first. Esc or the close box ends it.
//
//     CAllStudentList dlg(parent);
//     dlg.m_rcWindow = rect;             // screen coordinates
//     dlg.m_pTable = doc.m_pAllStudents.get();
//     dlg.exec();
#include <QDialog>

#include "platform/ui/WinTypes.h"
#include "summary/StudentTableGrid.h"

class CCjTable;
class QPushButton;
struct CPendingTextWidths;

class CAllStudentList : public QDialog {
  Q_OBJECT

 public:
  explicit CAllStudentList(QWidget* parent = nullptr);

  // Fills the grid from the table: "学校" and the field names, then one row
  // per student; the "=index" column shows the rank among the table. The
  // cells of a row are made when the row is first shown or asked for
  // (CStudentTableGrid).
  void FillGrid();

  CStudentTableGrid* m_grid;  // 1080
  CRect m_rcWindow;
  const CCjTable* m_pTable = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnInitDialog();
  // What the texts of the rows not made yet need of the columns; measuring
  // them all may take a while, so it shows its progress when it does.
  CPendingTextWidths MeasureRows();

  QPushButton* m_btnOk;      // 1, hidden
  QPushButton* m_btnCancel;  // 2, hidden
  bool m_bInitialised = false;
};
