/*
 * Shows the class analysis for one class at a time. OnInitDialog picks the starting slot, and the
 * step buttons move m_nClass through the grade's PrevClass/NextClass. Each step refills the grid,
 * the titles and the step buttons. Every refresh is skipped when there is no grade or when the
 * grid no longer carries this dialog's role.
 */
#include "reports/CjfxReport.h"

#include <QPushButton>

#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "model/GradeCj.h"
#include "reports/core/ClassAnalysis.h"

CCjfxReport::CCjfxReport(QWidget* parent) : CAnalysisReportDlg("CCjfxReport", parent) {
  setWindowTitle(QStringLiteral("成绩分析表"));
}

void CCjfxReport::OnInitDialog() {
  // Without a grade the slot is -1, and every refresh below returns early.
  m_nClass = m_pGrade ? ClassAnalysisStartSlot(*m_pGrade) : -1;
  FillGrid();
  UpdateButtons();
  UpdateTitle();
}

void CCjfxReport::FillGrid() {
  if (!m_pGrade || !HasOwnRole()) return;
  ShowReportTable(*m_pGrid, BuildClassAnalysisTable(*m_pGrade, m_nClass));
  SpreadColumnsEvenly(*m_pGrid);
  m_pGrid->ResetScrollBars();
  m_pGrid->viewport()->update();
}

void CCjfxReport::UpdateTitle() {
  if (!m_pGrade || !HasOwnRole()) return;
  // The table is built a second time here, only for its titles.
  ShowTitles(BuildClassAnalysisTable(*m_pGrade, m_nClass));
}

void CCjfxReport::UpdateButtons() {
  if (!m_pGrade || !HasOwnRole()) return;
  ApplyStepButtons(ComputeStepButtons(m_pGrade->PrevClass(m_nClass), m_pGrade->NextClass(m_nClass)));
}

void CCjfxReport::OnPrevClass() {
  if (!m_pGrade) return;
  const int k = m_pGrade->PrevClass(m_nClass);
  // A negative answer means there is no earlier class, and nothing changes.
  if (k < 0) return;
  m_nClass = k;
  FillGrid();
  UpdateTitle();
  UpdateButtons();
}

void CCjfxReport::OnNextClass() {
  if (!m_pGrade) return;
  const int k = m_pGrade->NextClass(m_nClass);
  // Likewise, a negative answer here means there is no later class.
  if (k < 0) return;
  m_nClass = k;
  FillGrid();
  UpdateTitle();
  UpdateButtons();
}
