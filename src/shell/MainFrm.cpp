/*
 * Builds Velmar's main window and serves as the document's host. Description hands the shared
 * frame its menu, toolbar, command strings and extra actions. The constructor registers the
 * key-sound and grade-input handlers, creates the frame and its two panes, starts the key-sound
 * timer and creates the grade input window hidden. Typed characters reach the fixed-size
 * m_szKeyQueue through the key-sound sink, and each timer tick plays and removes the first one.
 * Most host calls pass straight on to the tree, the grade view, the input window or the installed
 * shell dialogs.
 */
#include "shell/MainFrm.h"

#include <cstring>

#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/ui/CommandIds.h"
#include "shell/DocCommands.h"
#include "shell/LeftView.h"
#include "shell/ShellDialogs.h"
#include "shell/VelmarApp.h"
#include "shell/VelmarView.h"

namespace {

using D = CFrameDescription;

// Toolbar images are found by command id: id 5, for example, gives ":/toolbar/5.png".
QString VelmarToolbarIcon(unsigned id) { return QStringLiteral(":/toolbar/%1.png").arg(id); }

}  // namespace

CFrameDescription CMainFrame::Description() {
  CFrameDescription d;
  // kPopup and kEndPopup bracket each submenu's commands; entries with id 0 and no text separate
  // groups of commands inside one submenu.
  d.menu = Menu("关于 岚溪簿(&A)...", {
                                          {D::kPopup, "班级管理"},
                                          {ID_IMPORT_CLASSES, "导入班级表"},
                                          {ID_NEW_CLASS, "新建班级表"},
                                          {ID_DELETE_CLASS, "删除当前班级"},
                                          {ID_EXPORT_EXCEL, "导出当前表到EXCEL"},
                                          {0, ""},
                                          {ID_CLASS_PROPERTIES, "当前班级属性"},
                                          {0, ""},
                                          {ID_STORE_CLASSES_SEPARATELY, "成绩分班存放"},
                                          {ID_REGROUP_CLASSES, "重新分班"},
                                          {D::kEndPopup, ""},
                                          {D::kPopup, "表格操作"},
                                          {ID_INSERT_ROW, "插入行"},
                                          {ID_APPEND_ROW, "追加行"},
                                          {ID_DELETE_ROW, "删除行"},
                                          {0, ""},
                                          {ID_FILL_SERIES_DOWN, "向下序列填充"},
                                          {ID_CLEAR_ALL_GRADES, "清除所有成绩"},
                                          {0, ""},
                                          {ID_GRADE_INPUT, "成绩按号码输入"},
                                          {D::kEndPopup, ""},
                                          {D::kPopup, "成绩报表(&V)"},
                                          {ID_CLASS_ANALYSIS, "班级成绩分析表"},
                                          {ID_SUBJECT_ANALYSIS, "科目成绩分析表"},
                                          {ID_TEACHER_ANALYSIS, "教师成绩分析表"},
                                          {ID_RANKING_TABLE, "成绩排名情况表"},
                                          {D::kBandPopup, "各科分数段分析表"},
                                          {ID_TOP_N, "前N名分布情况"},
                                          {ID_REPORT_CARD, "成绩报告单"},
                                          {0, ""},
                                          {ID_SELECTED_RANKING, "所选学生排名表"},
                                          {ID_AVERAGE_CHART, "各班平均分图形分析"},
                                          {D::kEndPopup, ""},
                                          {D::kPopup, "报表设置(&S)"},
                                          {ID_CLASS_ANALYSIS_SETTINGS, "班级分析表设置"},
                                          {ID_SUBJECT_ANALYSIS_SETTINGS, "科目分析表设置"},
                                          {ID_TEACHERS, "各班科任教师"},
                                          {ID_TEACHER_ANALYSIS_SETTINGS, "教师分析表设置"},
                                          {ID_SELECT_STUDENTS, "选择特定学生"},
                                          {ID_BAND_SETTINGS, "统计用分数段设定"},
                                          {0, ""},
                                          {ID_CUSTOM_QUERY, "自定义查询表"},
                                          {D::kEndPopup, ""},
                                          {D::kPopup, "系统设置"},
                                          {ID_KEY_SOUND, "按键声音 [己开]"},
                                          {D::kEndPopup, ""},
                                          {D::kPopup, "网络服务"},
                                          {ID_QUERY_WEBSITE, "生成成绩查询网站"},
                                          {ID_HTML_PAGES, "生成网页文件"},
                                          {D::kEndPopup, ""},
                                      });
  // As in the menu, zeros in the toolbar list split the buttons into groups.
  d.toolbar = Toolbar({ID_INSERT_ROW, ID_APPEND_ROW, ID_DELETE_ROW, 0, ID_CLASS_ANALYSIS, ID_SUBJECT_ANALYSIS,
                       ID_RANKING_TABLE, ID_LIST_BY_CONDITION, ID_REPORT_CARD, 0, ID_SORT_ASCENDING, ID_SORT_DESCENDING,
                       0, ID_CLASS_PROPERTIES, ID_FILE_PRINT, 0, ID_APP_ABOUT, 0, ID_GRADE_INPUT});
  d.strings = Strings({
      {ID_INSERT_ROW, "插入一行\n插入一行"},
      {ID_APPEND_ROW, "追加一行\n追加一行"},
      {ID_DELETE_ROW, "删除本行\n删除本行"},
      {ID_CLASS_ANALYSIS, "班级成绩分析表\n班级成绩分析表"},
      {ID_SUBJECT_ANALYSIS, "科目成绩分析表\n科目成绩分析表"},
      {ID_RANKING_TABLE, "成绩排名情况表\n成绩排名情况表"},
      {ID_LIST_BY_CONDITION, "条件显示\n根据条件显示"},
      {ID_REPORT_CARD, "成绩报告单\n成绩报告单"},
      {ID_SORT_ASCENDING, "按升序排列\n按升序排列"},
      {ID_SORT_DESCENDING, "按降序排列\n按降序排列"},
      {ID_CLASS_PROPERTIES, "更改当前班级属性\n更改当前班级属性"},
      {ID_GRADE_INPUT, "成绩按号码输入"},
      {ID_FILL_SERIES_DOWN, "向下序列填充"},
      {ID_CLEAR_ALL_GRADES, "清除所有成绩及排名\n清除所有成绩及排名"},
      {ID_KEY_SOUND, "按键声音"},
  });
  // The sort, filter and clipboard commands carry names; the grid's context-menu commands are
  // listed with empty text.
  d.moreActions = {
      {ID_SORT_ASCENDING, "按升序排列"},
      {ID_SORT_DESCENDING, "按降序排列"},
      {ID_LIST_BY_CONDITION, "条件显示"},
      {ID_EDIT_CUT, "剪切"},
      {ID_EDIT_COPY, "复制"},
      {ID_EDIT_PASTE, "粘贴"},
      // Commands of the grid's context menus that no main menu carries.
      {ID_DELETE_FIELD, ""},
      {ID_INSERT_FIELD_BEFORE, ""},
      {ID_INSERT_FIELD_AFTER, ""},
      {ID_MODIFY_FIELD, ""},
      {ID_MOVE_FIELD_LEFT, ""},
      {ID_MOVE_FIELD_RIGHT, ""},
      {ID_EDIT_SELECT_ALL, ""},
  };
  // Only the key-sound command shows a check mark; OnUpdateKeySound sets it from m_bKeySound.
  d.checkable = {ID_KEY_SOUND};
  d.toolbarIcon = &VelmarToolbarIcon;
  d.recentFiles = CVelmarApp::kRecentFiles;
  return d;
}

CMainFrame::CMainFrame(CVelmarApp& app, CMyDoc& doc)
    : CFrameWnd(app), m_app(app), m_doc(doc), m_pDocCommands(std::make_unique<CDocCommands>(doc, this)) {
  m_pPlayer = std::make_unique<CKeySoundPlayer>();

  // Only these two commands are handled by the frame itself; the view's and the document's
  // commands are offered through ViewCmdMsg and DocumentCmdMsg below.
  OnCommand(ID_KEY_SOUND, [this] { OnKeySound(); });
  OnUpdateCommand(ID_KEY_SOUND, [this](CCmdUI& ui) { OnUpdateKeySound(ui); });
  OnCommand(ID_GRADE_INPUT, [this] { OnGradeInput(); });
  OnUpdateCommand(ID_GRADE_INPUT, [this](CCmdUI& ui) { OnUpdateGradeInput(ui); });

  CreateFrame(Description());
  // CreateClient builds both panes and runs their first fill before the timer starts and before
  // the input window exists.
  CreateClient();

  // One queued character plays per 200 ms tick, so a burst of typing is spread out: ten queued
  // keys take about two seconds to sound.
  m_keyTimer.setInterval(kKeySoundPeriod);
  connect(&m_keyTimer, &QTimer::timeout, this, [this] { OnKeySoundTimer(); });
  m_keyTimer.start();

  m_pInputWnd = GetShellDialogs().CreateInputWnd(this);
  // The input window starts hidden; the grade input command shows it through ShowInputWnd(true).
  if (m_pInputWnd && m_pInputWnd->GetWidget()) m_pInputWnd->GetWidget()->hide();

  // The sink is installed last, so characters are queued only once the timer and player exist. The
  // destructor removes the sink only if it is still the installed one.
  SetKeySoundSink(&m_keySink);
}

CMainFrame::~CMainFrame() {
  if (GetKeySoundSink() == &m_keySink) SetKeySoundSink(nullptr);
  m_keyTimer.stop();
  // The input window lets go of its table and grid before it is destroyed, while the frame's panes
  // still exist.
  if (m_pInputWnd) m_pInputWnd->SetInputTable(nullptr, nullptr);
  m_pInputWnd.reset();
}

void CMainFrame::CreateClient() {
  m_pLeftView = new CLeftView(*this, m_doc);
  m_pRightView = new CMyView(*this, m_doc);
  CreatePanes(m_pLeftView, m_pRightView, 100);
  m_pLeftView->OnInitialUpdate();
  m_pRightView->OnInitialUpdate();
}

// ---- key sounds ---------------------------------------------------------------

int CMainFrame::QueueKeySound(char ch) {
  if (!m_bKeySound) return -1;
  const std::size_t len = std::strlen(m_szKeyQueue);
  // One byte is kept for the terminator, so the 256-byte queue holds at most 255 characters. At
  // length 255 the new character is dropped and 255 is returned.
  if (len + 1 >= sizeof m_szKeyQueue) return static_cast<int>(len);
  m_szKeyQueue[len] = ch;
  m_szKeyQueue[len + 1] = '\0';
  return static_cast<int>(len + 1);
}

void CMainFrame::OnKeySoundTimer() {
  if (m_szKeyQueue[0] == '\0') return;
  const char ch = m_szKeyQueue[0];
  // Shifting the buffer left by one drops the first character, and the terminator moves with it.
  // The last byte is zeroed because memmove leaves it as it was.
  std::memmove(m_szKeyQueue, m_szKeyQueue + 1, sizeof m_szKeyQueue - 1);
  m_szKeyQueue[sizeof m_szKeyQueue - 1] = '\0';
  // A resource of 0 plays nothing, but the character has already been taken off the queue.
  const int resource = KeySoundResource(ch);
  if (resource && m_pPlayer) m_pPlayer->Play(resource);
}

void CMainFrame::SetKeySoundPlayer(std::unique_ptr<IKeySoundPlayer> player) { m_pPlayer = std::move(player); }

void CMainFrame::ShowInputWnd(bool show) {
  // The flag disables the grade input command while the window is up. Closing the window by the
  // user clears it again through the adapter's closedByUser handler.
  m_bInputShown = show ? 1 : 0;
  // The subjects may have changed while the window was hidden.
  if (show && m_pInputWnd) m_pInputWnd->RefreshSubjects();
  if (m_pInputWnd && m_pInputWnd->GetWidget()) m_pInputWnd->GetWidget()->setVisible(show);
}

void CMainFrame::SetInputTable(CCjTable* table, CGridCtrl* grid) {
  if (m_pInputWnd) m_pInputWnd->SetInputTable(table, grid);
}

void CMainFrame::OnKeySound() { m_bKeySound = !m_bKeySound; }

void CMainFrame::OnUpdateKeySound(CCmdUI& ui) { ui.SetCheck(m_bKeySound ? 1 : 0); }

void CMainFrame::OnGradeInput() { ShowInputWnd(true); }

void CMainFrame::OnUpdateGradeInput(CCmdUI& ui) {
  const CGradeCj* grade = m_doc.GetCurGrade();
  // A value of -1 in m_nCurClass means the whole grade is shown, so input is offered only for a
  // single class, and only while the window is not already up.
  ui.Enable(grade && grade->m_nCurClass >= 0 && !m_bInputShown);
}

void CMainFrame::FocusRightPane() { m_pRightView->FocusShownGrid(); }

// ---- the program's parts of the frame ---------------------------------------------

bool CMainFrame::ViewCmdMsg(unsigned id, CCmdUI* ui) { return m_pRightView && m_pRightView->OnCmdMsg(id, ui); }

bool CMainFrame::DocumentCmdMsg(unsigned id, CCmdUI* ui) { return m_pDocCommands->OnCmdMsg(id, ui); }

void CMainFrame::BeforeCommand() {
  if (m_pRightView) m_pRightView->EndEditing();
}

// With no document attached yet, the window closes without asking.
bool CMainFrame::PromptSaveOnClose() { return !m_pDoc || m_pDoc->PromptSave(); }

void CMainFrame::OnClosing() {
  // Closing stops the key-sound ticks and hides the input window; any characters still in the
  // queue stay there.
  m_keyTimer.stop();
  if (m_pInputWnd && m_pInputWnd->GetWidget()) m_pInputWnd->GetWidget()->hide();
}

void CMainFrame::RebuildBandMenu() {
  std::vector<std::pair<unsigned, std::string>> items;
  if (const CGradeCj* grade = m_doc.GetCurGrade()) {
    // Only subject fields get an item, with id ID_BAND_REPORT_FIRST plus the field's index. Field
    // 3 thus maps to ID_BAND_REPORT_FIRST + 3 even when fields 0 to 2 are not subjects. With no
    // current grade the menu is emptied.
    for (int i = 0; i < grade->GetFieldCount(); ++i) {
      const CFieldRecord* field = grade->GetField(i);
      if (!field || !field->IsSubject()) continue;
      items.emplace_back(ID_BAND_REPORT_FIRST + static_cast<unsigned>(i), field->m_szName);
    }
  }
  SetBandMenuItems(items);
}

// ---- the document's host ------------------------------------------------------------

bool CMainFrame::AskPassword(const std::string& stored) { return GetShellDialogs().AskPassword(this, stored); }

std::string CMainFrame::ChooseOpenFile(const std::string& filter) {
  return GetShellDialogs().ChooseOpenFile(this, filter);
}

std::string CMainFrame::ChooseSaveFile(const std::string& defaultExtension, const std::string& filter) {
  return GetShellDialogs().ChooseSaveFile(this, defaultExtension, filter);
}

std::string CMainFrame::BrowseFolder(const std::string& prompt) { return GetShellDialogs().BrowseFolder(this, prompt); }

bool CMainFrame::RunNewFileWizard(CNewFileSettings& settings) {
  return GetShellDialogs().RunNewFileWizard(this, settings);
}

bool CMainFrame::RunStartDialog(CStartChoice& choice) {
  return GetShellDialogs().RunStartDialog(this, m_app.m_startList, choice);
}

void CMainFrame::RefreshTree() {
  m_pLeftView->ClearItemHandles();
  m_pLeftView->FillTree();
}

void CMainFrame::ShowCurrentTable() { m_pRightView->ShowCurrentTable(); }
void CMainFrame::LayoutGrids() { m_pRightView->LayoutGrids(); }
void CMainFrame::InvalidateTitle() { m_pRightView->InvalidateTitle(); }
void CMainFrame::ClearView() { m_pRightView->ClearView(); }
void CMainFrame::ReloadClassGrid() { m_pRightView->ReloadClassGrid(); }

// The subjects are listed again at once, even while the window is hidden; ShowInputWnd lists them
// again when it shows the window.
void CMainFrame::FieldsChanged() {
  if (m_pInputWnd) m_pInputWnd->RefreshSubjects();
}
void CMainFrame::SetWindowTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }
