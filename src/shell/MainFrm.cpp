#include "shell/MainFrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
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

struct MenuItem {
  unsigned id;  // 0 = separator
  const char* text;
};

// Status-bar prompt and, after "\n", the tool tip of each command.
const std::map<unsigned, const char*>& StringTable() {
  static const std::map<unsigned, const char*> table = {
      {ID_FILE_NEW, "建立新文档\n新建"},
      {ID_FILE_OPEN, "打开一个现有文档\n打开"},
      {ID_FILE_SAVE, "保存活动文档\n保存"},
      {ID_EDIT_CUT, "剪切被选对象并将其置于剪贴板上\n剪切"},
      {ID_EDIT_COPY, "复制被选对象并将其置于剪贴板上\n复制"},
      {ID_EDIT_PASTE, "插入剪贴板内容\n粘贴"},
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
      {ID_FILE_PRINT, "打印活动文档\n打印"},
      {ID_APP_ABOUT, "显示程序信息，版本号和版权\n关于"},
      {ID_GRADE_INPUT, "成绩按号码输入"},
      {ID_FILL_SERIES_DOWN, "向下序列填充"},
      {ID_CLEAR_ALL_GRADES, "清除所有成绩及排名\n清除所有成绩及排名"},
      {ID_KEY_SOUND, "按键声音"},
  };
  return table;
}

const char* const kReady = "就绪";

// Menu 128; a popup starts with id 1 and its title, ends with id 2.
constexpr unsigned kPopup = 1;
constexpr unsigned kEndPopup = 2;
constexpr unsigned kRecentSlot = 3;
constexpr unsigned kBandPopup = 4;

const MenuItem kMainMenu[] = {
    {kPopup, "文件操作(&F)"},
    {ID_FILE_NEW, "新建(&N)"},
    {ID_FILE_OPEN, "打开(&O)..."},
    {ID_FILE_SAVE, "保存(&S)"},
    {ID_FILE_SAVE_AS, "另存为(&A)..."},
    {ID_FILE_CLOSE, "关闭(&C)"},
    {ID_SET_PASSWORD, "设置文件密码"},
    {0, ""},
    {ID_FILE_PRINT, "打印(&P)..."},
    {ID_FILE_PRINT_PREVIEW, "打印预览(&V)"},
    {ID_FILE_PRINT_SETUP, "打印设置(&R)..."},
    {0, ""},
    {kRecentSlot, ""},
    {0, ""},
    {ID_APP_EXIT, "退出(&X)"},
    {kEndPopup, ""},
    {kPopup, "班级管理"},
    {ID_IMPORT_CLASSES, "导入班级表"},
    {ID_NEW_CLASS, "新建班级表"},
    {ID_DELETE_CLASS, "删除当前班级"},
    {ID_EXPORT_EXCEL, "导出当前表到EXCEL"},
    {0, ""},
    {ID_CLASS_PROPERTIES, "当前班级属性"},
    {0, ""},
    {ID_STORE_CLASSES_SEPARATELY, "成绩分班存放"},
    {ID_REGROUP_CLASSES, "重新分班"},
    {kEndPopup, ""},
    {kPopup, "表格操作"},
    {ID_INSERT_ROW, "插入行"},
    {ID_APPEND_ROW, "追加行"},
    {ID_DELETE_ROW, "删除行"},
    {0, ""},
    {ID_FILL_SERIES_DOWN, "向下序列填充"},
    {ID_CLEAR_ALL_GRADES, "清除所有成绩"},
    {0, ""},
    {ID_GRADE_INPUT, "成绩按号码输入"},
    {kEndPopup, ""},
    {kPopup, "成绩报表(&V)"},
    {ID_CLASS_ANALYSIS, "班级成绩分析表"},
    {ID_SUBJECT_ANALYSIS, "科目成绩分析表"},
    {ID_TEACHER_ANALYSIS, "教师成绩分析表"},
    {ID_RANKING_TABLE, "成绩排名情况表"},
    {kBandPopup, "各科分数段分析表"},
    {ID_TOP_N, "前N名分布情况"},
    {ID_REPORT_CARD, "成绩报告单"},
    {0, ""},
    {ID_SELECTED_RANKING, "所选学生排名表"},
    {ID_AVERAGE_CHART, "各班平均分图形分析"},
    {kEndPopup, ""},
    {kPopup, "报表设置(&S)"},
    {ID_CLASS_ANALYSIS_SETTINGS, "班级分析表设置"},
    {ID_SUBJECT_ANALYSIS_SETTINGS, "科目分析表设置"},
    {ID_TEACHERS, "各班科任教师"},
    {ID_TEACHER_ANALYSIS_SETTINGS, "教师分析表设置"},
    {ID_SELECT_STUDENTS, "选择特定学生"},
    {ID_BAND_SETTINGS, "统计用分数段设定"},
    {0, ""},
    {ID_CUSTOM_QUERY, "自定义查询表"},
    {kEndPopup, ""},
    {kPopup, "系统设置"},
    {ID_KEY_SOUND, "按键声音 [己开]"},
    {kEndPopup, ""},
    {kPopup, "网络服务"},
    {ID_QUERY_WEBSITE, "生成成绩查询网站"},
    {ID_HTML_PAGES, "生成网页文件"},
    {kEndPopup, ""},
    {kPopup, "系统帮助(&H)"},
    {ID_APP_ABOUT, "关于 岚溪簿(&A)..."},
    {ID_SYSTEM_HELP, "系统帮助"},
    {kEndPopup, ""},
};

// Toolbar 128; 0 = separator.
const unsigned kToolBar[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0,
                             ID_INSERT_ROW, ID_APPEND_ROW, ID_DELETE_ROW, 0, ID_CLASS_ANALYSIS, ID_SUBJECT_ANALYSIS,
                             ID_RANKING_TABLE, ID_LIST_BY_CONDITION, ID_REPORT_CARD, 0, ID_SORT_ASCENDING,
                             ID_SORT_DESCENDING, 0, ID_CLASS_PROPERTIES, ID_FILE_PRINT, 0, ID_APP_ABOUT, 0,
                             ID_GRADE_INPUT};

// Accelerators 128.
const std::map<unsigned, QList<QKeySequence>>& Accelerators() {
  static const std::map<unsigned, QList<QKeySequence>> keys = {
      {ID_EDIT_COPY, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
      {ID_FILE_NEW, {QKeySequence(Qt::CTRL | Qt::Key_N)}},
      {ID_FILE_OPEN, {QKeySequence(Qt::CTRL | Qt::Key_O)}},
      {ID_FILE_PRINT, {QKeySequence(Qt::CTRL | Qt::Key_P)}},
      {ID_FILE_SAVE, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
      {ID_EDIT_PASTE, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
      {ID_EDIT_CUT, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
      {ID_EDIT_UNDO, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
      {ID_EDIT_CLEAR, {QKeySequence(Qt::Key_Delete)}},
      {ID_NEXT_PANE, {QKeySequence(Qt::Key_F6)}},
      {ID_PREV_PANE, {QKeySequence(Qt::SHIFT | Qt::Key_F6)}},
  };
  return keys;
}

QString MenuText(const char* text) { return QString::fromUtf8(text); }

}  // namespace

CMainFrame::CMainFrame(CVelmarApp& app, CMyDoc& doc)
    : m_app(app), m_doc(doc), m_pDocCommands(std::make_unique<CDocCommands>(doc, this)) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  m_pPlayer = std::make_unique<CKeySoundPlayer>();

  OnCommand(ID_KEY_SOUND, [this] { OnKeySound(); });
  OnUpdateCommand(ID_KEY_SOUND, [this](CCmdUI& ui) { OnUpdateKeySound(ui); });
  OnCommand(ID_GRADE_INPUT, [this] { OnGradeInput(); });
  OnUpdateCommand(ID_GRADE_INPUT, [this](CCmdUI& ui) { OnUpdateGradeInput(ui); });
  OnCommand(ID_NEXT_PANE, [this] { OnNextPane(true); });
  OnCommand(ID_PREV_PANE, [this] { OnNextPane(false); });

  PlaceWindow();
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  CreateClient();

  m_keyTimer.setInterval(kKeySoundPeriod);
  connect(&m_keyTimer, &QTimer::timeout, this, [this] { OnKeySoundTimer(); });
  m_keyTimer.start();
  m_idleTimer.setInterval(kIdleUpdatePeriod);
  connect(&m_idleTimer, &QTimer::timeout, this, [this] {
    if (isVisible() && !QApplication::activeModalWidget()) UpdateCommandStates();
  });
  m_idleTimer.start();

  m_pInputWnd = GetShellDialogs().CreateInputWnd(this);
  if (m_pInputWnd && m_pInputWnd->GetWidget()) m_pInputWnd->GetWidget()->hide();

  SetKeySoundSink(&m_keySink);
  m_previousDispatcher = SetCommandDispatcher([this](QWidget* owner, unsigned id) {
    QWidget* top = owner ? owner->window() : this;
    if (top == this) {
      ExecuteCommand(id);
    } else if (auto* target = dynamic_cast<CCmdTarget*>(top)) {
      target->OnCmdMsg(id, nullptr);
    }
  });
}

CMainFrame::~CMainFrame() {
  SetCommandDispatcher(m_previousDispatcher);
  if (GetKeySoundSink() == &m_keySink) SetKeySoundSink(nullptr);
  m_keyTimer.stop();
  m_idleTimer.stop();
  if (m_pInputWnd) m_pInputWnd->SetInputTable(nullptr, nullptr);
  m_pInputWnd.reset();
}

// ---- creation ---------------------------------------------------------------

void CMainFrame::PlaceWindow() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect all = screen->geometry();
  move(all.topLeft());
  resize(all.width(), all.height() - 30);
}

QAction* CMainFrame::MakeAction(unsigned id, const QString& text) {
  auto it = m_actions.find(id);
  if (it != m_actions.end()) return it->second;
  auto* action = new QAction(text, this);
  action->setData(id);
  const auto& strings = StringTable();
  auto entry = strings.find(id);
  const QString prompt = entry != strings.end() ? QString::fromUtf8(entry->second) : QString(text).remove(QLatin1Char('&'));
  const int tab = prompt.indexOf(QLatin1Char('\n'));
  action->setStatusTip(tab < 0 ? prompt : prompt.left(tab));
  if (tab >= 0) action->setToolTip(prompt.mid(tab + 1));
  auto keys = Accelerators().find(id);
  if (keys != Accelerators().end()) {
    action->setShortcuts(keys->second);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  if (id == ID_KEY_SOUND) action->setCheckable(true);
  connect(action, &QAction::triggered, this, [this, id] {
    // A checkable action flips itself; the command decides the state.
    ExecuteCommand(id);
  });
  addAction(action);
  m_actions[id] = action;
  return action;
}

void CMainFrame::CreateActions() {
  for (const MenuItem& item : kMainMenu)
    if (item.id > kBandPopup) MakeAction(item.id, MenuText(item.text));
  MakeAction(ID_SORT_ASCENDING, QStringLiteral("按升序排列"));
  MakeAction(ID_SORT_DESCENDING, QStringLiteral("按降序排列"));
  MakeAction(ID_LIST_BY_CONDITION, QStringLiteral("条件显示"));
  MakeAction(ID_EDIT_CUT, QStringLiteral("剪切"));
  MakeAction(ID_EDIT_COPY, QStringLiteral("复制"));
  MakeAction(ID_EDIT_PASTE, QStringLiteral("粘贴"));
  // Commands of the grid's context menus that no main menu carries.
  for (unsigned id : {ID_DELETE_FIELD, ID_INSERT_FIELD_BEFORE, ID_INSERT_FIELD_AFTER, ID_MODIFY_FIELD,
                      ID_MOVE_FIELD_LEFT, ID_MOVE_FIELD_RIGHT, ID_EDIT_SELECT_ALL})
    MakeAction(id, QString());
  for (const auto& key : Accelerators()) MakeAction(key.first, QString());
}

void CMainFrame::CreateMenus() {
  QMenu* popup = nullptr;
  for (const MenuItem& item : kMainMenu) {
    if (item.id == kPopup) {
      popup = menuBar()->addMenu(MenuText(item.text));
      connect(popup, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
      if (!m_pFileMenu) m_pFileMenu = popup;
    } else if (item.id == kEndPopup) {
      popup = nullptr;
    } else if (!popup) {
      continue;
    } else if (item.id == 0) {
      popup->addSeparator();
    } else if (item.id == kRecentSlot) {
      m_pRecentSeparator = popup->addSeparator();
      m_pRecentSeparator->setVisible(false);
    } else if (item.id == kBandPopup) {
      m_pBandMenu = popup->addMenu(MenuText(item.text));
      connect(m_pBandMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    } else {
      popup->addAction(m_actions.at(item.id));
    }
  }
  // The recent files take the place of the separator marker.
  for (unsigned i = 0; i < static_cast<unsigned>(CVelmarApp::kRecentFiles); ++i) {
    auto* action = new QAction(this);
    const unsigned id = ID_FILE_MRU_FIRST + i;
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    m_pFileMenu->insertAction(m_pRecentSeparator, action);
    m_recentActions.push_back(action);
  }
  m_pRecentSeparator->setVisible(true);
  RebuildRecentFileMenu();

  auto* placeholder = new QAction(QStringLiteral("01"), this);
  placeholder->setData(ID_BAND_REPORT_FIRST);
  m_pBandMenu->addAction(placeholder);
  m_bandActions.push_back(placeholder);
}

void CMainFrame::CreateToolBar() {
  m_pToolBar = addToolBar(QStringLiteral("标准"));
  m_pToolBar->setObjectName(QStringLiteral("toolbar128"));
  m_pToolBar->setIconSize(QSize(16, 16));
  for (unsigned id : kToolBar) {
    if (id == 0) {
      m_pToolBar->addSeparator();
      continue;
    }
    QAction* action = m_actions.at(id);
    action->setIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(id)));
    m_pToolBar->addAction(action);
  }
}

void CMainFrame::CreateStatusBar() {
  connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& text) {
    if (text.isEmpty()) statusBar()->showMessage(QString::fromUtf8(kReady));
  });
  statusBar()->showMessage(QString::fromUtf8(kReady));
}

void CMainFrame::CreateClient() {
  m_pSplitter = new QSplitter(Qt::Horizontal, this);
  m_pSplitter->setChildrenCollapsible(false);
  m_pLeftView = new CLeftView(*this, m_doc, m_pSplitter);
  m_pRightView = new CMyView(*this, m_doc, m_pSplitter);
  m_pSplitter->addWidget(m_pLeftView);
  m_pSplitter->addWidget(m_pRightView);
  m_pSplitter->setStretchFactor(1, 1);
  m_pSplitter->setSizes({100, qMax(100, width() - 100)});
  setCentralWidget(m_pSplitter);
  m_pLeftView->OnInitialUpdate();
  m_pRightView->OnInitialUpdate();
}

// ---- key sounds ---------------------------------------------------------------

int CMainFrame::QueueKeySound(char ch) {
  if (!m_bKeySound) return -1;
  const std::size_t len = std::strlen(m_szKeyQueue);
  if (len + 1 >= sizeof m_szKeyQueue) return static_cast<int>(len);
  m_szKeyQueue[len] = ch;
  m_szKeyQueue[len + 1] = '\0';
  return static_cast<int>(len + 1);
}

void CMainFrame::OnKeySoundTimer() {
  if (m_szKeyQueue[0] == '\0') return;
  const char ch = m_szKeyQueue[0];
  std::memmove(m_szKeyQueue, m_szKeyQueue + 1, sizeof m_szKeyQueue - 1);
  m_szKeyQueue[sizeof m_szKeyQueue - 1] = '\0';
  const int resource = KeySoundResource(ch);
  if (resource && m_pPlayer) m_pPlayer->Play(resource);
}

void CMainFrame::SetKeySoundPlayer(std::unique_ptr<IKeySoundPlayer> player) { m_pPlayer = std::move(player); }

void CMainFrame::ShowInputWnd(bool show) {
  m_bInputShown = show ? 1 : 0;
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
  ui.Enable(grade && grade->m_nCurClass >= 0 && !m_bInputShown);
}

void CMainFrame::OnNextPane(bool forward) {
  (void)forward;  // two panes: either direction reaches the other one
  QWidget* focus = QApplication::focusWidget();
  const bool inTree = focus && (focus == m_pLeftView || m_pLeftView->isAncestorOf(focus));
  if (inTree)
    m_pRightView->FocusShownGrid();
  else
    m_pLeftView->setFocus();
}

// ---- command routing -----------------------------------------------------------

bool CMainFrame::OnCmdMsg(unsigned id, CCmdUI* ui) {
  if (m_pRightView && m_pRightView->OnCmdMsg(id, ui)) return true;
  if (m_pDocCommands->OnCmdMsg(id, ui)) return true;
  for (const auto& target : m_moreDocCommands)
    if (target->OnCmdMsg(id, ui)) return true;
  if (OwnCmdMsg(id, ui)) return true;
  return m_app.OnCmdMsg(id, ui);
}

void CMainFrame::AddDocumentCommands(std::unique_ptr<CCmdTarget> target) {
  m_moreDocCommands.push_back(std::move(target));
  UpdateCommandStates();
}

CCmdUI CMainFrame::QueryCommand(unsigned id) {
  CCmdUI ui(id);
  if (!OnCmdMsg(id, &ui)) ui.Enable(false);
  return ui;
}

bool CMainFrame::ExecuteCommand(unsigned id) {
  if (m_bClosing) return false;
  // What is typed in a cell belongs to the table before any command runs.
  if (m_pRightView) m_pRightView->EndEditing();
  if (!QueryCommand(id).IsEnabled()) {
    UpdateCommandStates();
    return false;
  }
  OnCmdMsg(id, nullptr);
  if (!m_bClosing) UpdateCommandStates();
  return true;
}

void CMainFrame::UpdateAction(QAction* action, unsigned id) {
  const CCmdUI ui = QueryCommand(id);
  action->setEnabled(ui.IsEnabled());
  if (action->isCheckable()) action->setChecked(ui.GetCheck() == 1);
}

void CMainFrame::UpdateCommandStates() {
  for (const auto& entry : m_actions) UpdateAction(entry.second, entry.first);
  for (QAction* action : m_recentActions) UpdateAction(action, action->data().toUInt());
  for (QAction* action : m_bandActions) UpdateAction(action, action->data().toUInt());
}

QAction* CMainFrame::GetAction(unsigned id) const {
  auto it = m_actions.find(id);
  if (it != m_actions.end()) return it->second;
  for (QAction* action : m_recentActions)
    if (action->data().toUInt() == id) return action;
  for (QAction* action : m_bandActions)
    if (action->data().toUInt() == id) return action;
  return nullptr;
}

void CMainFrame::RebuildRecentFileMenu() {
  const CRecentFileList& list = m_app.GetRecentFileList();
  const bool any = list.CountFilled() > 0;
  for (int i = 0; i < static_cast<int>(m_recentActions.size()); ++i) {
    QAction* action = m_recentActions[static_cast<std::size_t>(i)];
    const std::string name = list.GetDisplayName(i);
    if (i == 0 && !any) {
      action->setText(QStringLiteral("最近文件"));
      action->setVisible(true);
    } else {
      action->setText(QString::fromStdString(name));
      action->setVisible(!name.empty());
    }
    action->setStatusTip(QStringLiteral("打开该文档"));
  }
}

void CMainFrame::RebuildBandMenu() {
  for (QAction* action : m_bandActions) {
    m_pBandMenu->removeAction(action);
    action->deleteLater();
  }
  m_bandActions.clear();
  const CGradeCj* grade = m_doc.GetCurGrade();
  if (!grade) return;
  for (int i = 0; i < grade->GetFieldCount(); ++i) {
    const CFieldRecord* field = grade->GetField(i);
    if (!field || !field->IsNumeric() || !(field->m_dFullScore > 0)) continue;
    const unsigned id = ID_BAND_REPORT_FIRST + static_cast<unsigned>(i);
    auto* action = new QAction(QString::fromStdString(field->m_szName), this);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    m_pBandMenu->addAction(action);
    m_bandActions.push_back(action);
  }
  UpdateCommandStates();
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

std::string CMainFrame::GetStartListEntry(int index) {
  const auto& list = m_app.m_startList;
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : std::string();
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
void CMainFrame::SetWindowTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void CMainFrame::AddRecentFile(const std::string& path) {
  m_app.AddRecentFile(path);
  RebuildRecentFileMenu();
}

// ---- window events --------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (m_pRightView) m_pRightView->EndEditing();
  if (m_pDoc && !m_pDoc->PromptSave()) {
    // The save was wanted but failed: keep the window and the changes.
    event->ignore();
    return;
  }
  m_bClosing = true;
  m_keyTimer.stop();
  m_idleTimer.stop();
  if (m_pInputWnd && m_pInputWnd->GetWidget()) m_pInputWnd->GetWidget()->hide();
  event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  activateWindow();
  m_app.OpenDroppedFiles(paths);
  UpdateCommandStates();
}
