/*
 * Routes the grade document's report commands to their dialogs. The constructor binds each command
 * id to a handler and, for most of them, to an enabling test on the current grade, the class count
 * or the document path. The handlers prepare what their dialog reads (grade or class ranks, the
 * whole-grade table, a wanted width), fill the dialog's public fields and run it modally. The
 * three band commands share one runner that differs only by mode and field, and the two ranking
 * commands share the same rank-mode setup.
 */
#include "reports/RankingCommands.h"

#include "grid/GridCtrl.h"
#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "reports/CjSubInfoDefine.h"
#include "reports/ListByCondition.h"
#include "reports/SelectStudent.h"
#include "reports/SettingsWatch.h"
#include "reports/SortTable.h"
#include "reports/SqlReportDefine.h"
#include "reports/SubClassDefine.h"
#include "shell/MainFrm.h"
#include "shell/VelmarView.h"

CRankingCommands::CRankingCommands(CMyDoc& doc, CMainFrame& frame) : m_doc(doc), m_frame(frame) {
  // One enabling test shared by the four commands that need only a current grade.
  auto grade = [this](CCmdUI& ui) { NeedsGrade(ui); };
  OnCommand(ID_BAND_SETTINGS, [this] { OnBandSettings(); });
  OnUpdateCommand(ID_BAND_SETTINGS, [this](CCmdUI& ui) { NeedsClasses(ui, 1); });
  OnCommand(ID_TOP_N, [this] { OnTopN(); });
  OnUpdateCommand(ID_TOP_N, [this](CCmdUI& ui) { NeedsClasses(ui, 2); });
  // A report id maps to a field index by its offset from the first id, so the first id shows field
  // 0.
  OnCommandRange(ID_BAND_REPORT_FIRST, ID_BAND_REPORT_LAST,
                 [this](unsigned id) { ShowBandReport(static_cast<int>(id - ID_BAND_REPORT_FIRST)); });
  // Only the first item asks for two classes; the others are always enabled.
  OnUpdateCommandRange(ID_BAND_REPORT_FIRST, ID_BAND_REPORT_LAST, [this](CCmdUI& ui) {
    if (ui.m_nID == ID_BAND_REPORT_FIRST) NeedsClasses(ui, 2);
  });
  OnCommand(ID_RANKING_TABLE, [this] { OnRankingTable(); });
  OnUpdateCommand(ID_RANKING_TABLE, grade);
  OnCommand(ID_SELECTED_RANKING, [this] { OnSelectedRanking(); });
  OnUpdateCommand(ID_SELECTED_RANKING, grade);
  OnCommand(ID_SELECT_STUDENTS, [this] { OnSelectStudents(); });
  OnUpdateCommand(ID_SELECT_STUDENTS, grade);
  OnCommand(ID_LIST_BY_CONDITION, [this] { OnListByCondition(); });
  OnUpdateCommand(ID_LIST_BY_CONDITION, grade);
  OnCommand(ID_CUSTOM_QUERY, [this] { OnCustomQuery(); });
  OnUpdateCommand(ID_CUSTOM_QUERY, grade);
  OnCommand(ID_REGROUP_CLASSES, [this] { OnRegroupClasses(); });
  // Regrouping is enabled by the document having a path, not by a grade; the handler still returns
  // when there is no grade or no class.
  OnUpdateCommand(ID_REGROUP_CLASSES, [this](CCmdUI& ui) { ui.Enable(!m_doc.m_strPath.empty()); });
  // Registered without an enabling test, unlike the other commands.
  OnCommand(ID_CLEAR_ALL_GRADES, [this] { OnClearAllGrades(); });
}

void CRankingCommands::NeedsGrade(CCmdUI& ui) const { ui.Enable(m_doc.GetCurGrade() != nullptr); }

// With count 2 a grade of one class disables the command; count 1 needs at least one class.
void CRankingCommands::NeedsClasses(CCmdUI& ui, int count) const { ui.Enable(m_doc.CountClasses() >= count); }

// Runs the band dialog in the given mode; -1 is passed when no single field is meant, and nothing
// opens without a current grade.
void CRankingCommands::RunBandDialog(const char* mode, int field) {
  if (!m_doc.GetCurGrade()) return;
  CCjSubInfoDefine dlg(&m_frame);
  dlg.m_pDoc = &m_doc;
  dlg.m_strMode = mode;
  dlg.m_nField = field;
  dlg.exec();
}

void CRankingCommands::OnBandSettings() {
  // The watch is made before the dialog runs and is given the document after it, so it spans
  // whatever the dialog changed.
  const CSettingsWatch settings(m_doc.GetCurGrade());
  RunBandDialog("Define", -1);
  settings.NoteChange(m_doc);
  // A full score set to 0 takes a subject out of the band submenu.
  m_doc.RebuildBandMenu();
}

void CRankingCommands::OnTopN() { RunBandDialog("PrevN_NUM", -1); }

void CRankingCommands::ShowBandReport(int field) { RunBandDialog("Report", field); }

void CRankingCommands::OnRankingTable() {
  CGradeCj* grade = m_doc.GetCurGrade();
  if (!grade) return;
  CSortTable dlg(&m_frame);
  dlg.m_nClassCount = grade->m_nClassCount;
  dlg.m_bKeepGradeRanks = grade->m_bKeepGradeRanks;
  // With one class the rank mode is the opposite of the keep flag: kept grade ranks give 0,
  // otherwise 1.
  if (grade->m_nClassCount == 1) dlg.m_nRankMode = 1 - grade->m_bKeepGradeRanks;
  std::string title = grade->m_strName;
  // With a current class, the grade ranks and then the class ranks are computed so the class table
  // shows both, and the title carries the class label.
  if (CCjTable* cls = grade->GetClass(grade->m_nCurClass)) {
    grade->ComputeGradeRanks();
    cls->ComputeClassRanks();
    dlg.m_pSource = cls;
    title += cls->m_strLabel;
  } else {
    // Normally the grade view built it; without it there is nothing to rank.
    if (!grade->m_pGradeTable) grade->BuildGradeTable();
    dlg.m_pSource = grade->m_pGradeTable.get();
    title += "全体学生";
  }
  dlg.m_strTitle = title + "成绩排名情况表";
  dlg.exec();
}

void CRankingCommands::OnSelectedRanking() {
  CGradeCj* grade = m_doc.GetCurGrade();
  if (!grade) return;
  // Rebuilt before counting so the count reflects the classes' current flags.
  grade->BuildGradeTable();
  if (grade->m_pGradeTable->CountSelectedRows() == 0) {
    OnSelectStudents();
    // The whole-grade table holds copies of the flags: it must see the
    // students just chosen.
    grade->BuildGradeTable();
    // Closing the selection with nobody chosen ends the command without a table.
    if (grade->m_pGradeTable->CountSelectedRows() == 0) return;
  }
  CSortTable dlg(&m_frame);
  dlg.m_nClassCount = grade->m_nClassCount;
  dlg.m_bKeepGradeRanks = grade->m_bKeepGradeRanks;
  if (grade->m_nClassCount == 1) dlg.m_nRankMode = 1 - grade->m_bKeepGradeRanks;
  // Limits the table to the rows counted above.
  dlg.m_bSelectedOnly = 1;
  dlg.m_pSource = grade->m_pGradeTable.get();
  dlg.m_strTitle = grade->m_strName + "所选学生" + "成绩排名情况表";
  dlg.exec();
}

void CRankingCommands::OnSelectStudents() {
  CGradeCj* grade = m_doc.GetCurGrade();
  if (!grade) return;
  grade->ComputeGradeRanks();
  CSelectStudent dlg(&m_frame);
  dlg.m_pGrade = grade;
  dlg.m_pDoc = &m_doc;
  dlg.exec();
}

void CRankingCommands::OnListByCondition() {
  CGradeCj* grade = m_doc.GetCurGrade();
  if (!grade) return;
  CListByCondition dlg(&m_frame);
  dlg.m_pGrade = grade;
  const CMyView* view = m_frame.m_pRightView;
  const CGridCtrl* grid = nullptr;
  // A current class (index 0 or more) is measured on the input grid; otherwise the whole-grade
  // grid is used.
  if (view) grid = grade->m_nCurClass >= 0 ? view->m_pInputGrid : view->m_pGradeGrid;
  // The dialog is asked for 24 px more than the grid's full width: a grid 600 px wide gives 624,
  // and no view or grid gives 24.
  dlg.m_nWantedWidth = 24 + (grid ? grid->GetVirtualWidth() : 0);
  dlg.exec();
}

void CRankingCommands::OnCustomQuery() {
  if (!m_doc.GetCurGrade()) return;
  CSqlReportDefine dlg(&m_frame);
  dlg.exec();
}

void CRankingCommands::OnRegroupClasses() {
  const CGradeCj* grade = m_doc.GetCurGrade();
  // Needs at least one class to split.
  if (!grade || grade->m_nClassCount < 1) return;
  // A negative key means there is no field to regroup by, so no dialog opens.
  const int key = m_doc.FindRegroupKey();
  if (key < 0) return;
  CSubClassDefine dlg(&m_frame);
  dlg.m_strCaption = core::FormatMessage("按%s重新分班", {grade->GetField(key)->m_szName});
  dlg.m_strSample = m_doc.GetRegroupSample(key);
  // Only acceptance regroups, with the start and length read back from the dialog.
  if (dlg.exec() != QDialog::Accepted) return;
  m_doc.RegroupClasses(key, dlg.m_nStart, dlg.m_nLength);
}

void CRankingCommands::OnClearAllGrades() { m_doc.OnClearAllGrades(); }
