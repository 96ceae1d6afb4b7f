/*
 * Steps through the grade's subjects, starting at FirstSubject. Each step rewrites the subject
 * template's formulas for the subject's name and full score, rebuilds the table, then resets the
 * titles and the step buttons. During init the step buttons are relabelled for subjects, and the
 * columns are spread once.
 */
#include "reports/KmFxReport.h"

#include <QPushButton>

#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "model/GradeCj.h"
#include "reports/core/SubjectAnalysis.h"

CKmFxReport::CKmFxReport(QWidget* parent) : CAnalysisReportDlg("CKmFxReport", parent) {}

void CKmFxReport::OnInitDialog() {
  if (!m_pGrade) return;
  m_nSubject = m_pGrade->FirstSubject();
  // If the field is missing, m_strSubject stays empty.
  if (const CFieldRecord* field = m_pGrade->GetField(m_nSubject)) m_strSubject = field->m_szName;
  UpdateButtons();
  FillGrid();
  // Columns are spread only here; later steps keep these widths.
  SpreadColumnsEvenly(*m_pGrid);
  m_pGrid->ResetScrollBars();
  UpdateTitle();
  m_btnNext->setText(QStringLiteral("下一科目"));
  m_btnPrev->setText(QStringLiteral("上一科目"));
}

void CKmFxReport::RewriteFormulas() {
  // Clearing first means a missing field or template leaves no formulas from the previous subject.
  m_formulas.clear();
  const CFieldRecord* field = m_pGrade ? m_pGrade->GetField(m_nSubject) : nullptr;
  if (field && m_pGrade->m_pSubjectTemplate)
    m_formulas = RewriteSubjectFormulas(*m_pGrade->m_pSubjectTemplate, m_strSubject, field->m_dFullScore,
                                        FieldNames(m_pGrade->Fields()));
}

void CKmFxReport::FillGrid() {
  if (!m_pGrade || !HasOwnRole()) return;
  RewriteFormulas();
  ShowReportTable(*m_pGrid, BuildSubjectAnalysisTable(*m_pGrade, m_nSubject));
  m_pGrid->viewport()->update();
}

void CKmFxReport::UpdateTitle() {
  if (!m_pGrade || !HasOwnRole()) return;
  // The window title shows the subject in brackets after the grade's name, while the print title
  // runs grade, subject and heading together.
  const std::string title = m_pGrade->m_strName + "各班成绩分析表 [ " + m_strSubject + " ]";
  setWindowTitle(QString::fromStdString(title));
  m_pGrid->m_strTitle = m_pGrade->m_strName + m_strSubject + "各班成绩分析表";
}

void CKmFxReport::UpdateButtons() {
  if (!m_pGrade || !HasOwnRole()) return;
  ApplyStepButtons(ComputeStepButtons(m_pGrade->PrevSubject(m_nSubject), m_pGrade->NextSubject(m_nSubject)));
}

void CKmFxReport::StepTo(int subject) {
  // A negative subject means there is no neighbour in that direction, and the state stays
  // unchanged.
  if (subject < 0) return;
  m_nSubject = subject;
  m_strSubject = m_pGrade->GetField(subject)->m_szName;
  FillGrid();
  UpdateTitle();
  UpdateButtons();
}

void CKmFxReport::OnPrevSubject() {
  if (m_pGrade) StepTo(m_pGrade->PrevSubject(m_nSubject));
}

void CKmFxReport::OnNextSubject() {
  if (m_pGrade) StepTo(m_pGrade->NextSubject(m_nSubject));
}
