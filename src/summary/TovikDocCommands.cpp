#include "summary/TovikDocCommands.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/ui/CommandIds.h"
#include "platform/ui/MessageBox.h"
#include "summary/AllStudentList.h"
#include "summary/SchoolGroupMyDefine.h"
#include "summary/SummaryCommandIds.h"
#include "summary/model/TovikDoc.h"

namespace tovik {

namespace {

// The screen less 30 pixels of height; its middle 8/10 when wider than 800.
CRect ReportRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect all = screen ? screen->geometry() : QRect(0, 0, 800, 630);
  const int sw = all.width();
  const int sh = all.height() - 30;
  if (sw <= 800) return CRect(0, 0, sw, sh);
  return CRect(sw / 10, sh / 10, sw * 9 / 10, sh * 9 / 10);
}

}  // namespace

CDocCommands::CDocCommands(CMyDoc& doc, QWidget* parent) : m_doc(doc), m_pParent(parent) {
  auto needsPath = [this](CCmdUI& ui) { OnUpdateNeedsPath(ui); };
  auto needsClasses = [this](CCmdUI& ui) { UpdateNeedsClassTables(m_doc, ui); };
  OnCommand(ID_FILE_NEW, [this] { m_doc.OnFileNew(); });
  OnCommand(ID_FILE_OPEN, [this] { m_doc.OnFileOpen(); });
  OnCommand(ID_FILE_SAVE, [this] { m_doc.OnFileSave(); });
  OnUpdateCommand(ID_FILE_SAVE, needsPath);
  OnCommand(ID_FILE_SAVE_AS, [this] { m_doc.OnFileSaveAs(); });
  OnUpdateCommand(ID_FILE_SAVE_AS, needsPath);
  OnCommand(ID_FILE_CLOSE, [this] { m_doc.OnFileClose(); });
  OnUpdateCommand(ID_FILE_CLOSE, needsPath);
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

void CDocCommands::OnUpdateNeedsPath(CCmdUI& ui) const { ui.Enable(!m_doc.m_strPath.empty()); }

void CDocCommands::OnAllStudentsRanking() {
  m_doc.BuildAllStudentsTable();
  CAllStudentList dialog(m_pParent);
  dialog.m_rcWindow = ReportRect();
  dialog.m_pTable = m_doc.m_pAllStudents.get();
  dialog.exec();
}

void CDocCommands::OnDefineGroups() {
  CSchoolGroupMyDefine dialog(m_pParent);
  dialog.m_pDoc = &m_doc;
  dialog.exec();
}

}  // namespace tovik
