/*
 * Puts the summary document's commands into the command route: each command id gets a handler and,
 * for most, an enabling rule. The handlers hand the work to the document, or open a dialog over
 * the document parented to the frame. Export looks up the right view through the frame, so it
 * works only when the parent is the main frame.
 */
#include "summary/TovikDocCommands.h"

#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/MessageBox.h"
#include "summary/AllStudentList.h"
#include "summary/SchoolGroupMyDefine.h"
#include "summary/SummaryCommandIds.h"
#include "summary/TovikFrame.h"
#include "summary/TovikReportCommands.h"
#include "summary/TovikView.h"
#include "summary/model/TovikDoc.h"

namespace tovik {

namespace {
constexpr const char* kNothingToExport = "没有显示的表，无法导出!";
}  // namespace

CDocCommands::CDocCommands(CMyDoc& doc, QWidget* parent) : CDocFileCommands(doc, parent) {
  // The two enabling rules shared by several commands below.
  auto needsPath = [this](CCmdUI& ui) { OnUpdateNeedsPath(ui); };
  auto needsClasses = [this](CCmdUI& ui) { UpdateNeedsClassTables(m_doc, ui); };
  OnCommand(ID_SET_PASSWORD, [this] { m_doc.OnSetPassword(); });
  OnUpdateCommand(ID_SET_PASSWORD, needsPath);

  OnCommand(ID_IMPORT_CLASSES, [this] { m_doc.OnImportClasses(); });
  OnCommand(ID_EXPORT_EXCEL, [this] { OnExportExcel(); });
  // Export is enabled only while the right view shows a table.
  OnUpdateCommand(ID_EXPORT_EXCEL, [this](CCmdUI& ui) {
    const CMyView* view = ShownView();
    ui.Enable(view && view->HasShownTable());
  });

  OnCommand(ID_ALL_STUDENTS_RANKING, [this] { OnAllStudentsRanking(); });
  OnUpdateCommand(ID_ALL_STUDENTS_RANKING, needsClasses);
  OnCommand(ID_DEFINE_GROUPS, [this] { OnDefineGroups(); });
  OnUpdateCommand(ID_DEFINE_GROUPS, needsClasses);
  OnCommand(ID_AVERAGE_COMPARE_CUSTOM, [] { AfxMessageBox("111111111"); });
  OnUpdateCommand(ID_AVERAGE_COMPARE_CUSTOM, needsClasses);
}

void CDocCommands::UpdateNeedsClassTables(const CMyDoc& doc, CCmdUI& ui) { ui.Enable(doc.HasClassTables()); }

// The table is built first, so the dialog is given the fresh one; the window is placed by the
// average-table rectangle of the work area.
void CDocCommands::OnAllStudentsRanking() {
  m_doc.BuildAllStudentsTable();
  CAllStudentList dialog(m_pParent);
  dialog.m_rcWindow = CReportCommands::AverageTableRect(CReportCommands::WorkArea());
  dialog.m_pTable = m_doc.m_pAllStudents.get();
  dialog.exec();
}

// Null when the parent is not the main frame, which also disables export.
CMyView* CDocCommands::ShownView() const {
  auto* frame = qobject_cast<CMainFrame*>(m_pParent);
  return frame ? frame->m_pRightView : nullptr;
}

void CDocCommands::OnExportExcel() {
  const CMyView* view = ShownView();
  // Disabled without a table; a call that comes anyway says so rather than
  // asking for a file that is never written.
  if (!view || !view->HasShownTable()) {
    AfxMessageBox(kNothingToExport, MB_ICONEXCLAMATION);
    return;
  }
  // The document asks for the file; an empty path ends the command with no message.
  const std::string path = m_doc.OnExportExcel();
  if (path.empty()) return;
  std::string reason;
  // A failed write names the path and the reason the view gave.
  if (!view->ExportShownTable(path, &reason))
    AfxMessageBox(core::FormatMessage("%s 无法写入!", {path}) + "\n" + reason, MB_ICONSTOP);
}

void CDocCommands::OnDefineGroups() {
  CSchoolGroupMyDefine dialog(m_pParent);
  // The dialog changes the document's groups directly, so it needs the document before exec.
  dialog.m_pDoc = &m_doc;
  dialog.exec();
}

}  // namespace tovik
