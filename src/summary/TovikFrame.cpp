/*
 * The main window of Tovik: its menu, toolbar and strings come from Description. The client area
 * holds the tree on the left and the view on the right, and commands reach the right view and the
 * document's commands. The frame is also the document's host, giving it message boxes, the
 * password, file, new, start and school dialogs, a progress window, view refreshes and the band
 * menu. The document-command object is created before the frame is built and lives as long as the
 * frame.
 */
#include "summary/TovikFrame.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "app/AppDialogs.h"
#include "app/NewWizard.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/MessageBox.h"
#include "summary/LeftView.h"
#include "summary/MessageShow.h"
#include "summary/NewDlg.h"
#include "summary/SchoolChoice.h"
#include "summary/SummaryCommandIds.h"
#include "summary/TovikApp.h"
#include "summary/TovikDocCommands.h"
#include "summary/TovikView.h"
#include "summary/model/TovikDoc.h"

namespace tovik {

namespace {

using D = CFrameDescription;

// The four report buttons have their own icons; all other buttons use the shared ones.
bool IsReportButton(unsigned id) {
  return id == ID_AVERAGE_COMPARISON || id == ID_RATES_AND_MAXIMA || id == ID_ALL_STUDENTS_RANKING ||
         id == ID_TOP_N_DISTRIBUTION;
}

// For example 32841 gives ":/toolbar/tovik/32841.png", while the print button takes its icon from
// ":/toolbar/".
QString ToolbarIcon(unsigned id) {
  return IsReportButton(id) ? QStringLiteral(":/toolbar/tovik/%1.png").arg(id)
                            : QStringLiteral(":/toolbar/%1.png").arg(id);
}

}  // namespace

CFrameDescription CMainFrame::Description() {
  CFrameDescription d;
  // kPopup and kEndPopup bracket each submenu; kBandPopup marks the band submenu that
  // RebuildBandMenu fills.
  d.menu = Menu("关于 汀州册(&A)...", {
                                          {D::kPopup, "班级管理"},
                                          {ID_IMPORT_CLASSES, "导入班级表"},
                                          {ID_DELETE_CLASS, "删除当前班级"},
                                          {ID_EXPORT_EXCEL, "导出当前表到EXCEL"},
                                          {D::kEndPopup, ""},
                                          {D::kPopup, "成绩报表(&V)"},
                                          {ID_AVERAGE_COMPARISON, "各科平均分比较表"},
                                          {ID_RATES_AND_MAXIMA, "优秀率及格率最高分"},
                                          {D::kBandPopup, "各科分数段分析表"},
                                          {ID_TOP_N_DISTRIBUTION, "前N名分布情况"},
                                          {ID_ALL_STUDENTS_RANKING, "全体学生排名表"},
                                          {D::kEndPopup, ""},
                                          {D::kPopup, "图表分析"},
                                          {ID_SCHOOL_AVERAGE_CHART, "同类学校平均分分析"},
                                          {ID_AVERAGE_COMPARE_CUSTOM, "平均分比较(自分类)"},
                                          {D::kEndPopup, ""},
                                          {D::kPopup, "报表设置(&S)"},
                                          {ID_SUMMARY_BAND_SETTINGS, "统计用分数段设定"},
                                          {ID_DEFINE_GROUPS, "自定义比较学校"},
                                          {D::kEndPopup, ""},
                                      });
  d.toolbar = Toolbar({ID_AVERAGE_COMPARISON, ID_RATES_AND_MAXIMA, ID_ALL_STUDENTS_RANKING, ID_TOP_N_DISTRIBUTION, 0,
                       ID_FILE_PRINT, 0, ID_APP_ABOUT});
  d.strings = Strings({
      {ID_AVERAGE_COMPARISON, "各科平均分比较表"},
      {ID_RATES_AND_MAXIMA, "优秀率及格率最高分"},
      {ID_ALL_STUDENTS_RANKING, "全体学生汇总表"},
      {ID_TOP_N_DISTRIBUTION, "前N名分布情况"},
  });
  d.moreActions = {
      {ID_EDIT_CUT, "剪切"},
      {ID_EDIT_COPY, "复制"},
      {ID_EDIT_PASTE, "粘贴"},
      {ID_EDIT_SELECT_ALL, ""},
  };
  d.toolbarIcon = &ToolbarIcon;
  d.recentFiles = CTovikApp::kRecentFiles;
  return d;
}

CMainFrame::CMainFrame(CTovikApp& app, CMyDoc& doc)
    : CFrameWnd(app), m_app(app), m_doc(doc), m_pDocCommands(std::make_unique<CDocCommands>(doc, this)) {
  CreateFrame(Description());
  CreateClient();
}

CMainFrame::~CMainFrame() {
  // The tree must not report the loss of its items to a view that is going.
  if (m_pLeftView) m_pLeftView->blockSignals(true);
  m_pProgress.reset();
}

void CMainFrame::CreateClient() {
  auto* left = new CLeftView(*this, m_doc);
  auto* right = new CMyView(*this, m_doc);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The tree pane gets a seventh of the primary screen's width: 1920 gives 274, and 700 is assumed
  // without a screen, giving 100.
  const int screenWidth = screen ? screen->geometry().width() : 700;
  left->resize(screenWidth / 7, 100);
  CreatePanes(left, right, screenWidth / 7);
  // The right view is initialised before the tree.
  right->OnInitialUpdate();
  left->OnInitialUpdate();
}

// ---- the program's parts of the frame ---------------------------------------------

bool CMainFrame::ViewCmdMsg(unsigned id, CCmdUI* ui) { return m_pRightView && m_pRightView->OnCmdMsg(id, ui); }

bool CMainFrame::DocumentCmdMsg(unsigned id, CCmdUI* ui) { return m_pDocCommands->OnCmdMsg(id, ui); }

// Closing goes ahead without a question when there is no document; otherwise the document's
// PromptSave decides.
bool CMainFrame::PromptSaveOnClose() { return !m_pDoc || m_pDoc->PromptSave(); }

// ---- the document's host ------------------------------------------------------------

int CMainFrame::MessageBox(const std::string& text, int buttons) {
  // OK-Cancel and Yes-No-Cancel keep their buttons, anything else shows OK; any answer other than
  // Cancel, Yes or No comes back as IDOK.
  const unsigned type = buttons == MB_OKCANCEL ? ::MB_OKCANCEL : buttons == MB_YESNOCANCEL ? ::MB_YESNOCANCEL : ::MB_OK;
  switch (AfxMessageBox(text, type)) {
    case ::IDCANCEL: return IDCANCEL;
    case ::IDYES: return IDYES;
    case ::IDNO: return IDNO;
    default: return IDOK;
  }
}

void CMainFrame::MessageWithDetail(const std::string& text, const std::string& detail) {
  AfxMessageBox(text, ::MB_OK, detail);
}

bool CMainFrame::AskPassword(const std::string& stored) { return GetAppDialogs().AskPassword(this, stored); }

bool CMainFrame::RunSetPassword(std::string& password) { return GetAppDialogs().RunPasswordDialog(this, password); }

std::string CMainFrame::ChooseOpenFile(const std::string& filter) {
  return GetAppDialogs().ChooseOpenFile(this, filter);
}

std::string CMainFrame::ChooseSaveFile(const std::string& defaultExtension, const std::string& filter) {
  return GetAppDialogs().ChooseSaveFile(this, defaultExtension, filter);
}

bool CMainFrame::RunNewDialog(CNewSummarySettings& settings) {
  CNewDlg dialog(this);
  dialog.m_categoryNames = settings.m_categoryNames;
  dialog.m_schoolNames = settings.m_schoolNames;
  // Cancelling returns false and leaves `settings` as it was; only the grade is read back.
  if (dialog.exec() != QDialog::Accepted) return false;
  settings.m_nGrade = dialog.m_nGrade;
  return true;
}

bool CMainFrame::RunStartDialog(CSummaryStartChoice& choice) {
  CNewWizard dialog(this);
  // The dialog gets the app's start list and sample folder, so BuildStartList must have run.
  dialog.m_startList = m_app.m_startList;
  dialog.m_strStartDir = m_app.m_strSampleDir;
  if (dialog.exec() != QDialog::Accepted) return false;
  choice.m_nMode = dialog.m_nMode;
  choice.m_nResult = dialog.m_nResult;
  return true;
}

bool CMainFrame::ChooseSchool(const std::string& filePath, int& category, std::string& name) {
  CSchoolChoice dialog(this);
  dialog.m_pDoc = &m_doc;
  dialog.m_strFileName = filePath;
  // `category` and `name` change only when the dialog is accepted.
  if (dialog.exec() != QDialog::Accepted) return false;
  category = dialog.m_nCategory;
  name = dialog.m_strSchool;
  return true;
}

void CMainFrame::BeginProgress(const std::string& text) {
  // A new progress window replaces any one still shown.
  m_pProgress = std::make_unique<CMessageShow>(this);
  m_pProgress->CenterOnScreen();
  m_pProgress->show();
  // The read runs without returning to the event loop: let the window be
  // put on the screen once, so that its later repaints show.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  m_pProgress->SetText(text);
}

void CMainFrame::SetProgressText(const std::string& text) {
  // Without a progress window this does nothing, as does SetProgress.
  if (m_pProgress) m_pProgress->SetText(text);
}

void CMainFrame::SetProgress(int percent) {
  if (m_pProgress) m_pProgress->SetPos(percent);
}

void CMainFrame::EndProgress() {
  if (!m_pProgress) return;
  // Hidden before it is destroyed.
  m_pProgress->hide();
  m_pProgress.reset();
}

void CMainFrame::UpdateAllViews() {
  // The tree first: it carries the chosen node over to its new items, and
  // the view builds that node's table.
  m_pLeftView->ResetFilled();
  m_pLeftView->FillTree();
  m_pRightView->OnUpdate();
}

void CMainFrame::ShowView() { m_pRightView->ShowGrid(); }

void CMainFrame::ClearView() { m_pRightView->ClearView(); }

void CMainFrame::SetWindowTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void CMainFrame::RebuildBandMenu() {
  std::vector<std::pair<unsigned, std::string>> items;
  // Expects a field set; the band ids follow the field index, so with field 0 not a subject and
  // fields 1 and 2 subjects, the items are ID_BAND_REPORT_FIRST + 1 and + 2.
  const FieldSet& fields = *m_doc.m_pFieldSet;
  for (int i = 0; i < fields.GetCount(); ++i) {
    const CFieldRecord* field = fields.GetField(i);
    // A field with a full score of 0 is no subject and has no bands.
    if (field && field->IsSubject())
      items.emplace_back(ID_BAND_REPORT_FIRST + static_cast<unsigned>(i), field->m_szName);
  }
  SetBandMenuItems(items);
}

// An empty list leaves the band submenu with no items.
void CMainFrame::ClearBandMenu() { SetBandMenuItems({}); }

}  // namespace tovik
