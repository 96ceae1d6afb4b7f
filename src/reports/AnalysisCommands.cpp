/*
 * Wires the analysis menu commands to dialogs over the document's current grade. The constructor
 * pairs each command id with a handler and an enabling rule, and each settings command shares its
 * report's rule. Report and settings dialogs chain into each other: accepting a report opens its
 * settings, and the class settings can ask for the report again. Each settings dialog runs between
 * a CSettingsWatch taken beforehand and the document being handed to its NoteChange afterwards.
 */
#include "reports/AnalysisCommands.h"

#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/MessageBox.h"
#include "reports/CjfxReport.h"
#include "reports/KmFxReport.h"
#include "reports/KmFxTableSet.h"
#include "reports/ReportSet.h"
#include "reports/SettingsWatch.h"
#include "reports/TeacherFxReport.h"
#include "reports/TeacherNameSet.h"
#include "reports/core/SubjectAnalysis.h"
#include "reports/core/TemplateCheck.h"
#include "shell/MainFrm.h"

CAnalysisCommands::CAnalysisCommands(CMyDoc& doc, CMainFrame& frame) : m_doc(doc), m_frame(frame) {
  // Class analysis needs a current grade, subject analysis also needs at least two classes, and
  // the teacher commands need only a document path.
  auto needsGrade = [this](CCmdUI& ui) { OnUpdateNeedsGrade(ui); };
  auto needsTwoClasses = [this](CCmdUI& ui) { OnUpdateNeedsClasses(ui, 2); };
  auto needsPath = [this](CCmdUI& ui) { OnUpdateNeedsPath(ui); };
  OnCommand(ID_CLASS_ANALYSIS, [this] { OnClassAnalysis(); });
  OnUpdateCommand(ID_CLASS_ANALYSIS, needsGrade);
  OnCommand(ID_CLASS_ANALYSIS_SETTINGS, [this] { OnClassAnalysisSettings(); });
  OnUpdateCommand(ID_CLASS_ANALYSIS_SETTINGS, needsGrade);
  OnCommand(ID_SUBJECT_ANALYSIS, [this] { OnSubjectAnalysis(); });
  OnUpdateCommand(ID_SUBJECT_ANALYSIS, needsTwoClasses);
  OnCommand(ID_SUBJECT_ANALYSIS_SETTINGS, [this] { OnSubjectAnalysisSettings(); });
  OnUpdateCommand(ID_SUBJECT_ANALYSIS_SETTINGS, needsTwoClasses);
  OnCommand(ID_TEACHER_ANALYSIS, [this] { OnTeacherAnalysis(); });
  OnUpdateCommand(ID_TEACHER_ANALYSIS, needsPath);
  OnCommand(ID_TEACHER_ANALYSIS_SETTINGS, [this] { OnTeacherAnalysisSettings(); });
  OnUpdateCommand(ID_TEACHER_ANALYSIS_SETTINGS, needsPath);
  OnCommand(ID_TEACHERS, [this] { OnTeachers(); });
  OnUpdateCommand(ID_TEACHERS, needsPath);
}

void CAnalysisCommands::OnUpdateNeedsGrade(CCmdUI& ui) const { ui.Enable(m_doc.GetCurGrade() != nullptr); }

void CAnalysisCommands::OnUpdateNeedsClasses(CCmdUI& ui, int count) const {
  ui.Enable(m_doc.GetCurGrade() != nullptr && m_doc.CountClasses() >= count);
}

void CAnalysisCommands::OnUpdateNeedsPath(CCmdUI& ui) const { ui.Enable(!m_doc.m_strPath.empty()); }

void CAnalysisCommands::EvaluateClassTemplates() {
  CGradeCj* grade = m_doc.GetCurGrade();
  if (!grade) return;
  // Slots are walked from FirstClass through NextClass until a negative slot ends the walk.
  for (int slot = grade->FirstClass(); slot >= 0; slot = grade->NextClass(slot))
    grade->GetClass(slot)->EvalClassTemplate();
}

bool CAnalysisCommands::RunClassReport(CGradeCj& grade) {
  // Templates are evaluated each time the report opens, including each return to it from the
  // settings in the loops below.
  EvaluateClassTemplates();
  CCjfxReport dlg(&m_frame);
  dlg.m_rcWindow = ReportWindowRect();
  dlg.m_pGrade = &grade;
  return dlg.exec() == QDialog::Accepted;
}

bool CAnalysisCommands::RunClassSettings(CGradeCj& grade) {
  // The watch is taken before the dialog can change anything and is handed the document
  // afterwards, whichever way the dialog closed.
  const CSettingsWatch settings(&grade);
  CReportSet dlg(&m_frame);
  dlg.m_rcWindow = ReportWindowRect();
  dlg.m_pTemplate = grade.m_pClassTemplate.get();
  dlg.m_fieldNames = GradeFieldNames(grade);
  dlg.exec();
  settings.NoteChange(m_doc);
  // Only a value of 1 asks for the report again; the dialog's own accept or cancel is not looked
  // at.
  return dlg.m_bShowReport == 1;
}

// Alternates report and settings until the report is not accepted or the settings do not ask for
// it again.
void CAnalysisCommands::OnClassAnalysis() {
  CGradeCj* grade = m_doc.GetCurGrade();
  if (!grade) return;
  // Each dialog is a fresh one, opened after the other has closed.
  while (RunClassReport(*grade) && RunClassSettings(*grade)) {
  }
}

void CAnalysisCommands::OnClassAnalysisSettings() {
  CGradeCj* grade = m_doc.GetCurGrade();
  if (!grade) return;
  // Starts from the settings; the report follows only when they ask for it, and the settings
  // reopen only when that report is accepted.
  while (RunClassSettings(*grade) && RunClassReport(*grade)) {
  }
}

void CAnalysisCommands::OnSubjectAnalysis() {
  CGradeCj* grade = m_doc.GetCurGrade();
  if (!grade) return;
  CKmFxReport dlg(&m_frame);
  dlg.m_rcWindow = ReportWindowRect();
  dlg.m_pGrade = grade;
  // Unlike the class analysis, this opens the settings once, with no loop back to the report.
  if (dlg.exec() == QDialog::Accepted) OnSubjectAnalysisSettings();
}

void CAnalysisCommands::RunTemplateSettings(const char* mode) {
  CGradeCj* grade = m_doc.GetCurGrade();
  if (!grade) return;
  const CSettingsWatch settings(grade);
  CKmFxTableSet dlg(&m_frame);
  dlg.m_pGrade = grade;
  // The subject and teacher settings run this same dialog and differ only in this mode.
  dlg.m_strMode = mode;
  dlg.exec();
  settings.NoteChange(m_doc);
}

void CAnalysisCommands::OnSubjectAnalysisSettings() { RunTemplateSettings(kSubjectTemplateMode); }

void CAnalysisCommands::OnTeacherAnalysisSettings() { RunTemplateSettings(kTeacherTemplateMode); }

void CAnalysisCommands::OnTeacherAnalysis() {
  CGradeCj* grade = m_doc.GetCurGrade();
  if (!grade) return;
  // A positive count from BuildTeacherTable brings up the question; on OK the teacher names dialog
  // runs first, and the report opens whatever the answer.
  if (grade->BuildTeacherTable() > 0 &&
      AfxMessageBox("部分班级教师未填写，是否现在填写?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
    OnTeachers();
  CTeacherFxReport dlg(&m_frame);
  dlg.m_rcWindow = ReportWindowRect();
  dlg.m_pGrade = grade;
  if (dlg.exec() == QDialog::Accepted) OnTeacherAnalysisSettings();
}

void CAnalysisCommands::OnTeachers() {
  CGradeCj* grade = m_doc.GetCurGrade();
  if (!grade) return;
  // The table is built before the watch and the dialog, so the dialog edits a current table; it is
  // stored back only on accept, while the watch is handed the document either way.
  grade->BuildTeacherTable();
  const CSettingsWatch settings(grade);
  CTeacherNameSet dlg(&m_frame);
  dlg.m_rcWindow = ReportWindowRect();
  dlg.m_pTable = grade->m_pTeacherTable.get();
  if (dlg.exec() == QDialog::Accepted) grade->StoreTeacherTable();
  settings.NoteChange(m_doc);
}
