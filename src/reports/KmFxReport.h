#pragma once
// The subject analysis table: for one subject, one row per class and one
// column per row of the grade's subject template; stepped through the
// grade's subjects.
#include <string>
#include <vector>

#include "reports/AnalysisReportDlg.h"

class CKmFxReport : public CAnalysisReportDlg {
  Q_OBJECT

 public:
  explicit CKmFxReport(QWidget* parent = nullptr);

  int m_nSubject = -1;
  std::string m_strSubject;
  std::vector<std::string> m_formulas;

  void RewriteFormulas();
  void FillGrid();
  void UpdateTitle();
  void UpdateButtons();
  void OnPrevSubject();
  void OnNextSubject();

 protected:
  void OnInitDialog() override;
  void OnPrevStep() override { OnPrevSubject(); }
  void OnNextStep() override { OnNextSubject(); }

 private:
  void StepTo(int subject);
};
