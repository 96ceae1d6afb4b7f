#pragma once
// The teacher analysis table: every subject's teachers and the whole grade,
// one column per row of the grade's teacher template after the subject.
#include <string>
#include <vector>

#include "reports/AnalysisReportDlg.h"

class CTeacherFxReport : public CAnalysisReportDlg {
  Q_OBJECT

 public:
  explicit CTeacherFxReport(QWidget* parent = nullptr);

  int m_nSubject = -1;
  std::string m_strSubject;
  std::vector<std::string> m_formulas;

  void FillGrid();
  void UpdateTitle();
  void UpdateButtons();

 protected:
  void OnInitDialog() override;
  // The table always shows every subject: the step buttons stay hidden.
  void OnPrevStep() override {}
  void OnNextStep() override {}
};
