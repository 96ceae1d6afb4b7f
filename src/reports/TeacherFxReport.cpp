/*
 * Shows the grade's teacher analysis in the base dialog's grid: the table comes from
 * BuildTeacherAnalysisTable, the title from the grade's name, and both step buttons are hidden.
 * Each step here does nothing unless a grade is set and HasOwnRole() holds.
 */
#include "reports/TeacherFxReport.h"

#include <QPushButton>

#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "model/GradeCj.h"
#include "reports/core/TeacherAnalysis.h"

CTeacherFxReport::CTeacherFxReport(QWidget* parent) : CAnalysisReportDlg("CTeacherFxReport", parent) {}

void CTeacherFxReport::OnInitDialog() {
  UpdateButtons();
  FillGrid();
  // Columns are spread only after filling, so the widths follow the new table's column count.
  SpreadColumnsEvenly(*m_pGrid);
  m_pGrid->ResetScrollBars();
  UpdateTitle();
}

void CTeacherFxReport::FillGrid() {
  if (!m_pGrade || !HasOwnRole()) return;
  ShowReportTable(*m_pGrid, BuildTeacherAnalysisTable(*m_pGrade));
  m_pGrid->viewport()->update();
}

void CTeacherFxReport::UpdateTitle() {
  if (!m_pGrade || !HasOwnRole()) return;
  const std::string title = m_pGrade->m_strName + "各教师成绩分析表";
  setWindowTitle(QString::fromStdString(title));
  m_pGrid->m_strTitle = title;
}

void CTeacherFxReport::UpdateButtons() {
  if (!m_pGrade || !HasOwnRole()) return;
  m_btnPrev->setText(QStringLiteral("上一科目"));
  m_btnNext->setText(QStringLiteral("下一科目"));
  m_btnPrev->hide();
  m_btnNext->hide();
  m_btnClose->setFocus(Qt::OtherFocusReason);
}
