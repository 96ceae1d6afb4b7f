#pragma once
// What the class, subject and teacher analysis reports share: the window at
// the rectangle the document chose, a read-only grid over most of it, and
// the row of six buttons (打印预览, 打印, 自定义分析表, the two step buttons,
// 关闭). Enter and Esc go to the focused control and never close the report;
// only "自定义分析表" ends it with IDOK, "关闭" with IDCANCEL.
#include <QDialog>
#include <string>

#include "model/ReportTable.h"
#include "platform/ui/WinTypes.h"
#include "reports/core/ReportLayout.h"

class CGradeCj;
class CGridCtrl;
class QPushButton;

// Every column gets an even share of the grid's client width.
void SpreadColumnsEvenly(CGridCtrl& grid);
// The report rectangle on the primary screen.
CRect ReportWindowRect();

class CAnalysisReportDlg : public QDialog {
  Q_OBJECT

 public:
  // Control ids of the report dialogs.
  enum { IDC_GRID = 1024, IDC_PREV = 1028, IDC_NEXT = 1029, IDC_CUSTOM = 1030, IDC_PREVIEW = 1031, IDC_PRINT = 1032 };

  CAnalysisReportDlg(const char* role, QWidget* parent);
  ~CAnalysisReportDlg() override;

  CGridCtrl* GetGrid() const { return m_pGrid; }
  QPushButton* GetButton(int id) const;

  CRect m_rcWindow;
  CGradeCj* m_pGrade = nullptr;

 protected:
  // Runs once, when the dialog is first shown (sizes are known then).
  virtual void OnInitDialog() = 0;
  virtual void OnPrevStep() = 0;
  virtual void OnNextStep() = 0;
  // Window at the rectangle, grid and button row placed.
  void PlaceControls();
  // The grid still carries this dialog's role (the handlers check it).
  bool HasOwnRole() const;
  // Enables the step buttons and gives the focus as the report wants it.
  void ApplyStepButtons(const CStepButtons& buttons);
  void ShowTitles(const CReportTable& table);

  void setVisible(bool visible) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

  CGridCtrl* m_pGrid = nullptr;
  QPushButton* m_btnPreview = nullptr;
  QPushButton* m_btnPrint = nullptr;
  QPushButton* m_btnCustom = nullptr;
  QPushButton* m_btnPrev = nullptr;
  QPushButton* m_btnNext = nullptr;
  QPushButton* m_btnClose = nullptr;

 private:
  void OnPrintPreview();
  void OnPrint();

  std::string m_strRole;
  bool m_bInitDone = false;
};
