/*
 * Binds each command id of the grade document to a handler with OnCommand and to an enabling rule
 * with OnUpdateCommand on the CDocFileCommands base. Most handlers forward to the document. Class
 * properties and the password go through dialogs from GetShellDialogs, and their results reach the
 * document only when the dialog is accepted. Side-file commands take the start-up folder from the
 * running application.
 */
#include "shell/DocCommands.h"

#include <QDir>

#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/core/ShippedData.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ProgramFolders.h"
#include "shell/CurTableAttrib.h"
#include "shell/ExcelExportCommand.h"
#include "shell/ShellDialogs.h"
#include "shell/VelmarApp.h"

namespace {

// Side files are looked up in the folder that was current at start-up.
std::string StartDir() {
  const CVelmarApp* app = CVelmarApp::Instance();
  // Without an application instance, the current folder at the time of the call is used instead.
  return app ? app->m_szStartDir : QDir::currentPath().toStdString();
}

// The web-site templates the program ships, used when the start-up folder
// has none.
std::string ShippedWebTemplates() { return core::FindShippedFile(ProgramDataFolders("velmar"), "web"); }

}  // namespace

CDocCommands::CDocCommands(CMyDoc& doc, QWidget* parent) : CDocFileCommands(doc, parent) {
  // One rule shared by the password, web page and website commands.
  auto needsPath = [this](CCmdUI& ui) { OnUpdateNeedsPath(ui); };
  OnCommand(ID_IMPORT_CLASSES, [this] { m_doc.OnImportClasses(); });
  OnCommand(ID_STORE_CLASSES_SEPARATELY, [this] { m_doc.OnStoreClassesSeparately(); });
  OnUpdateCommand(ID_STORE_CLASSES_SEPARATELY, [this](CCmdUI& ui) { OnUpdateNeedsGrade(ui); });
  // Routed here and answered without effect.
  OnCommand(ID_NEW_CLASS, [] {});

  OnCommand(ID_CLASS_PROPERTIES, [this] { OnClassProperties(); });
  OnUpdateCommand(ID_CLASS_PROPERTIES, [this](CCmdUI& ui) { OnUpdateNeedsClass(ui); });
  OnCommand(ID_SET_PASSWORD, [this] { OnSetPassword(); });
  OnUpdateCommand(ID_SET_PASSWORD, needsPath);
  OnCommand(ID_HTML_PAGES, [this] { m_doc.OnHtmlPages(StartDir()); });
  OnUpdateCommand(ID_HTML_PAGES, needsPath);
  OnCommand(ID_QUERY_WEBSITE, [this] { m_doc.OnQueryWebsite(StartDir(), ShippedWebTemplates()); });
  OnUpdateCommand(ID_QUERY_WEBSITE, needsPath);
  OnCommand(ID_EXPORT_EXCEL, [this] { OnExportExcel(m_doc, ShownGridOf(m_pParent), m_pParent); });
  // The shown grid is looked up anew on each update, so the rule follows whatever table the view
  // shows.
  OnUpdateCommand(ID_EXPORT_EXCEL, [this](CCmdUI& ui) { ui.Enable(CanExportExcel(m_doc, ShownGridOf(m_pParent))); });
}

void CDocCommands::OnUpdateNeedsGrade(CCmdUI& ui) const { ui.Enable(m_doc.GetCurGrade() != nullptr); }

void CDocCommands::OnUpdateNeedsClass(CCmdUI& ui) const {
  const CGradeCj* grade = m_doc.GetCurGrade();
  // Both a grade and a chosen class are needed; a class index of -1 means no class is chosen.
  ui.Enable(grade && grade->m_nCurClass >= 0);
}

void CDocCommands::OnClassProperties() {
  const CGradeCj* grade = m_doc.GetCurGrade();
  const CCjTable* table = grade ? grade->GetClass(grade->m_nCurClass) : nullptr;
  // No grade, or no table at the current class index, leaves the command without effect.
  if (!table) return;
  CClassDialogData data;
  for (int i = 0; i < CMyDoc::kGrades; ++i) data.m_gradeNames.push_back(CMyDoc::GradeName(i));
  data.m_nGrade = m_doc.m_nCurGrade;
  data.m_nClass = grade->m_nCurClass;
  // The dialog starts from the table's current row count.
  data.m_nCount = table->GetRowCount();
  data.m_strHeadTeacher = table->m_strHeadTeacher;
  data.m_nFilledRows = CCurTableAttrib::CountFilledRows(*table);
  // A refusal is told while the dialog is still open with what was typed.
  data.m_fnCheck = [this](int g, int slot, int count, const std::string& teacher) {
    return m_doc.CheckClassProperties(g, slot, count, teacher);
  };
  // On Cancel nothing is applied. On OK, m_fnCheck has already passed inside the dialog, so the
  // values are applied as they were accepted.
  if (!GetShellDialogs().RunClassDialog(m_pParent, data)) return;
  m_doc.ApplyClassProperties(data.m_nGrade, data.m_nClass, data.m_nCount, data.m_strHeadTeacher);
}

void CDocCommands::OnSetPassword() {
  if (m_doc.m_strPath.empty()) return;
  // Edited on a copy, so a cancelled dialog leaves the document's password unchanged.
  std::string password = m_doc.m_strPassword;
  if (!GetShellDialogs().RunPasswordDialog(m_pParent, password)) return;
  m_doc.SetFilePassword(password);
}
