#pragma once
// The class analysis table: one class's result table (evaluated by the
// caller before the dialog opens), stepped through the grade's classes.
#include "reports/AnalysisReportDlg.h"

class CCjfxReport : public CAnalysisReportDlg {
  Q_OBJECT

 public:
  explicit CCjfxReport(QWidget* parent = nullptr);

  int m_nClass = -1;

  void FillGrid();
  void UpdateTitle();
  void UpdateButtons();
  void OnPrevClass();
  void OnNextClass();

 protected:
  void OnInitDialog() override;
  void OnPrevStep() override { OnPrevClass(); }
  void OnNextStep() override { OnNextClass(); }
};
