/*
 * Attaches two commands to the document's current grade: the report card needs a current class,
 * and the average chart needs at least two classes. Before the report card opens, any cell edit in
 * the right view is ended. Grade ranks, class ranks and field statistics are then recomputed, and
 * the student report opens modally at the student under the class grid's focus row.
 */
#include "reports/CardChartCommands.h"

#include "grid/GridCtrl.h"
#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/ui/CommandIds.h"
#include "reports/StudentCjReport.h"
#include "reports/charts/ImageReport.h"
#include "reports/core/ReportCard.h"
#include "shell/MainFrm.h"
#include "shell/VelmarView.h"

CCardChartCommands::CCardChartCommands(CMyDoc& doc, CMainFrame& frame) : m_doc(doc), m_frame(frame) {
  OnCommand(ID_REPORT_CARD, [this] { OnReportCard(); });
  OnUpdateCommand(ID_REPORT_CARD, [this](CCmdUI& ui) {
    const CGradeCj* grade = m_doc.GetCurGrade();
    ui.Enable(grade && grade->m_nCurClass >= 0);
  });
  OnCommand(ID_AVERAGE_CHART, [this] { OnAverageChart(); });
  OnUpdateCommand(ID_AVERAGE_CHART, [this](CCmdUI& ui) { ui.Enable(m_doc.CountClasses() >= 2); });
}

void CCardChartCommands::OnReportCard() {
  CGradeCj* grade = m_doc.GetCurGrade();
  CCjTable* cls = grade ? grade->GetClass(grade->m_nCurClass) : nullptr;
  if (!cls) return;
  // This stays -1 when there is no right view or it is not showing a class grid.
  int focusRow = -1;
  if (CMyView* view = m_frame.m_pRightView) {
    // A cell being typed belongs in the ranks and statistics.
    view->EndEditing();
    if (view->IsClassShown() && view->m_pInputGrid) focusRow = view->m_pInputGrid->GetFocusRow();
  }
  // The recomputation runs on every call, so the card reflects the edit ended just above.
  grade->ComputeGradeRanks();
  cls->ComputeClassRanks();
  cls->ComputeFieldStats();

  CStudentCjReport dlg(&m_frame);
  dlg.m_pDoc = &m_doc;
  dlg.m_pClass = cls;
  dlg.m_nStudent = cardchart::ReportCardFirstStudent(focusRow);
  dlg.m_nClassCount = grade->m_nClassCount;
  dlg.m_bKeepGradeRanks = grade->m_bKeepGradeRanks;
  // The window title joins the grade name and the class label.
  dlg.m_strTitle = grade->m_strName + cls->m_strLabel;
  dlg.DoModal();
}

void CCardChartCommands::OnAverageChart() {
  if (!m_doc.GetCurGrade()) return;
  CImageReport dlg(&m_frame);
  dlg.m_pDoc = &m_doc;
  dlg.DoModal();
}
