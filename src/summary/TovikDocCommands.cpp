#include "summary/TovikDocCommands.h"

#include "platform/ui/CommandIds.h"
#include "platform/ui/MessageBox.h"
#include "summary/AllStudentList.h"
#include "summary/SchoolGroupMyDefine.h"
#include "summary/SummaryCommandIds.h"
#include "summary/TovikReportCommands.h"
#include "summary/model/TovikDoc.h"

namespace tovik {

CDocCommands::CDocCommands(CMyDoc& doc, QWidget* parent) : CDocFileCommands(doc, parent) {
  auto needsPath = [this](CCmdUI& ui) { OnUpdateNeedsPath(ui); };
  auto needsClasses = [this](CCmdUI& ui) { UpdateNeedsClassTables(m_doc, ui); };
  OnCommand(ID_SET_PASSWORD, [this] { m_doc.OnSetPassword(); });
  OnUpdateCommand(ID_SET_PASSWORD, needsPath);

  OnCommand(ID_IMPORT_CLASSES, [this] { m_doc.OnImportClasses(); });
  OnCommand(ID_EXPORT_EXCEL, [this] { m_doc.OnExportExcel(); });

  OnCommand(ID_ALL_STUDENTS_RANKING, [this] { OnAllStudentsRanking(); });
  OnUpdateCommand(ID_ALL_STUDENTS_RANKING, needsClasses);
  OnCommand(ID_DEFINE_GROUPS, [this] { OnDefineGroups(); });
  OnUpdateCommand(ID_DEFINE_GROUPS, needsClasses);
  OnCommand(ID_AVERAGE_COMPARE_CUSTOM, [] { AfxMessageBox("111111111"); });
  OnUpdateCommand(ID_AVERAGE_COMPARE_CUSTOM, needsClasses);
}

void CDocCommands::UpdateNeedsClassTables(const CMyDoc& doc, CCmdUI& ui) { ui.Enable(doc.HasClassTables()); }

void CDocCommands::OnAllStudentsRanking() {
  m_doc.BuildAllStudentsTable();
  CAllStudentList dialog(m_pParent);
  dialog.m_rcWindow = CReportCommands::AverageTableRect(CReportCommands::WorkArea());
  dialog.m_pTable = m_doc.m_pAllStudents.get();
  dialog.exec();
}

void CDocCommands::OnDefineGroups() {
  CSchoolGroupMyDefine dialog(m_pParent);
  dialog.m_pDoc = &m_doc;
  dialog.exec();
}

}  // namespace tovik
