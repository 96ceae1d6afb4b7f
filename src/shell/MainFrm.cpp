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
#include <algorithm>
#include <cstring>

#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/RecentFileList.h"
#include "shell/DocCommands.h"
#include "shell/LeftView.h"
#include "shell/ShellDialogs.h"
#include "shell/VelmarApp.h"
#include "shell/VelmarView.h"
#include "shell/WinApp.h"

namespace {

using D = CFrameDescription;

const char* const kReady = "就绪";

// Accelerators 128, the same in both programs.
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

QString VelmarToolbarIcon(unsigned id) { return QStringLiteral(":/toolbar/%1.png").arg(id); }

}  // namespace

// ==== CFrameWnd ==================================================================

CFrameWnd::CFrameWnd(CWinApp& app) : m_app(app) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  OnCommand(ID_NEXT_PANE, [this] { OnNextPane(true); });
  OnCommand(ID_PREV_PANE, [this] { OnNextPane(false); });
  PlaceWindow();

  m_idleTimer.setInterval(kIdleUpdatePeriod);
  connect(&m_idleTimer, &QTimer::timeout, this, [this] {
    if (isVisible() && !QApplication::activeModalWidget()) UpdateCommandStates();
  });

  m_previousDispatcher = SetCommandDispatcher([this](QWidget* owner, unsigned id) {
    QWidget* top = owner ? owner->window() : this;
    if (top == this) {
      ExecuteCommand(id);
    } else if (auto* target = dynamic_cast<CCmdTarget*>(top)) {
      target->OnCmdMsg(id, nullptr);
    }
  });
  // Context menus ask the same update handlers as the main menu.
  m_previousUpdater = SetCommandUpdater([this](QWidget* owner, CCmdUI& ui) {
    QWidget* top = owner ? owner->window() : this;
    auto* target = top == this ? this : dynamic_cast<CCmdTarget*>(top);
    if (!target || !target->OnCmdMsg(ui.m_nID, &ui)) ui.Enable(false);
  });
}

CFrameWnd::~CFrameWnd() {
  SetCommandDispatcher(m_previousDispatcher);
  SetCommandUpdater(m_previousUpdater);
  m_idleTimer.stop();
}

void CFrameWnd::PlaceWindow() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect all = screen->geometry();
  move(all.topLeft());
  resize(all.width(), all.height() - 30);
}

std::vector<D::Item> CFrameWnd::Menu(const char* aboutText, std::initializer_list<D::Item> own) {
  std::vector<D::Item> menu = {
      {D::kPopup, "文件操作(&F)"},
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
      {D::kRecentSlot, ""},
      {0, ""},
      {ID_APP_EXIT, "退出(&X)"},
      {D::kEndPopup, ""},
  };
  menu.insert(menu.end(), own);
  menu.insert(menu.end(), {
                              {D::kPopup, "系统帮助(&H)"},
                              {ID_APP_ABOUT, aboutText},
                              {ID_SYSTEM_HELP, "系统帮助"},
                              {D::kEndPopup, ""},
                          });
  return menu;
}

std::vector<unsigned> CFrameWnd::Toolbar(std::initializer_list<unsigned> own) {
  std::vector<unsigned> toolbar = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE,  0,
                                   ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0};
  toolbar.insert(toolbar.end(), own);
  return toolbar;
}

std::map<unsigned, const char*> CFrameWnd::Strings(std::initializer_list<std::pair<const unsigned, const char*>> own) {
  std::map<unsigned, const char*> strings = {
      {ID_FILE_NEW, "建立新文档\n新建"},
      {ID_FILE_OPEN, "打开一个现有文档\n打开"},
      {ID_FILE_SAVE, "保存活动文档\n保存"},
      {ID_EDIT_CUT, "剪切被选对象并将其置于剪贴板上\n剪切"},
      {ID_EDIT_COPY, "复制被选对象并将其置于剪贴板上\n复制"},
      {ID_EDIT_PASTE, "插入剪贴板内容\n粘贴"},
      {ID_FILE_PRINT, "打印活动文档\n打印"},
      {ID_APP_ABOUT, "显示程序信息，版本号和版权\n关于"},
  };
  strings.insert(own);
  return strings;
}

void CFrameWnd::CreateFrame(const CFrameDescription& description) {
  m_description = description;
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  m_idleTimer.start();
}

QAction* CFrameWnd::MakeAction(unsigned id, const QString& text) {
  auto it = m_actions.find(id);
  if (it != m_actions.end()) return it->second;
  auto* action = new QAction(text, this);
  action->setData(id);
  const auto& strings = m_description.strings;
  auto entry = strings.find(id);
  const QString prompt =
      entry != strings.end() ? QString::fromUtf8(entry->second) : QString(text).remove(QLatin1Char('&'));
  const int tab = prompt.indexOf(QLatin1Char('\n'));
  action->setStatusTip(tab < 0 ? prompt : prompt.left(tab));
  if (tab >= 0) action->setToolTip(prompt.mid(tab + 1));
  auto keys = Accelerators().find(id);
  if (keys != Accelerators().end()) {
    action->setShortcuts(keys->second);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  const auto& checkable = m_description.checkable;
  if (std::find(checkable.begin(), checkable.end(), id) != checkable.end()) action->setCheckable(true);
  connect(action, &QAction::triggered, this, [this, id] {
    // A checkable action flips itself; the command decides the state.
    ExecuteCommand(id);
  });
  addAction(action);
  m_actions[id] = action;
  return action;
}

void CFrameWnd::CreateActions() {
  for (const D::Item& item : m_description.menu)
    if (item.id > D::kBandPopup) MakeAction(item.id, MenuText(item.text));
  for (const D::Item& item : m_description.moreActions) MakeAction(item.id, MenuText(item.text));
  for (const auto& key : Accelerators()) MakeAction(key.first, QString());
}

void CFrameWnd::CreateMenus() {
  QMenu* popup = nullptr;
  for (const D::Item& item : m_description.menu) {
    if (item.id == D::kPopup) {
      popup = menuBar()->addMenu(MenuText(item.text));
      connect(popup, &QMenu::aboutToShow, this, &CFrameWnd::UpdateCommandStates);
      if (!m_pFileMenu) m_pFileMenu = popup;
    } else if (item.id == D::kEndPopup) {
      popup = nullptr;
    } else if (!popup) {
      continue;
    } else if (item.id == 0) {
      popup->addSeparator();
    } else if (item.id == D::kRecentSlot) {
      m_pRecentSeparator = popup->addSeparator();
      m_pRecentSeparator->setVisible(false);
    } else if (item.id == D::kBandPopup) {
      m_pBandMenu = popup->addMenu(MenuText(item.text));
      connect(m_pBandMenu, &QMenu::aboutToShow, this, &CFrameWnd::UpdateCommandStates);
    } else {
      popup->addAction(m_actions.at(item.id));
    }
  }
  if (m_pFileMenu && m_pRecentSeparator) {
    // The recent files take the place of the separator marker.
    for (unsigned i = 0; i < static_cast<unsigned>(m_description.recentFiles); ++i) {
      auto* action = new QAction(this);
      const unsigned id = ID_FILE_MRU_FIRST + i;
      action->setData(id);
      connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
      m_pFileMenu->insertAction(m_pRecentSeparator, action);
      m_recentActions.push_back(action);
    }
    m_pRecentSeparator->setVisible(true);
    RebuildRecentFileMenu();
  }
  if (m_pBandMenu) {
    auto* placeholder = new QAction(QStringLiteral("01"), this);
    placeholder->setData(ID_BAND_REPORT_FIRST);
    m_pBandMenu->addAction(placeholder);
    m_bandActions.push_back(placeholder);
  }
}

void CFrameWnd::CreateToolBar() {
  m_pToolBar = addToolBar(QStringLiteral("标准"));
  m_pToolBar->setObjectName(QStringLiteral("toolbar128"));
  m_pToolBar->setIconSize(QSize(16, 16));
  for (unsigned id : m_description.toolbar) {
    if (id == 0) {
      m_pToolBar->addSeparator();
      continue;
    }
    QAction* action = m_actions.at(id);
    if (m_description.toolbarIcon) action->setIcon(QIcon(m_description.toolbarIcon(id)));
    m_pToolBar->addAction(action);
  }
}

void CFrameWnd::CreateStatusBar() {
  connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& text) {
    if (text.isEmpty()) statusBar()->showMessage(QString::fromUtf8(kReady));
  });
  statusBar()->showMessage(QString::fromUtf8(kReady));
}

void CFrameWnd::CreatePanes(QWidget* left, QWidget* right, int leftWidth) {
  m_pSplitter = new QSplitter(Qt::Horizontal, this);
  m_pSplitter->setChildrenCollapsible(false);
  m_pSplitter->addWidget(left);
  m_pSplitter->addWidget(right);
  m_pSplitter->setStretchFactor(1, 1);
  m_pSplitter->setSizes({leftWidth, qMax(100, width() - leftWidth)});
  setCentralWidget(m_pSplitter);
}

void CFrameWnd::FocusRightPane() {
  if (m_pSplitter && m_pSplitter->widget(1)) m_pSplitter->widget(1)->setFocus();
}

void CFrameWnd::OnNextPane(bool forward) {
  (void)forward;  // two panes: either direction reaches the other one
  if (!m_pSplitter) return;
  QWidget* left = m_pSplitter->widget(0);
  QWidget* focus = QApplication::focusWidget();
  const bool inTree = left && focus && (focus == left || left->isAncestorOf(focus));
  if (inTree) FocusRightPane();
  else if (left) left->setFocus();
}

// ---- command routing -----------------------------------------------------------

bool CFrameWnd::OnCmdMsg(unsigned id, CCmdUI* ui) {
  if (ViewCmdMsg(id, ui)) return true;
  if (DocumentCmdMsg(id, ui)) return true;
  for (const auto& target : m_moreDocCommands)
    if (target->OnCmdMsg(id, ui)) return true;
  if (OwnCmdMsg(id, ui)) return true;
  return m_app.OnCmdMsg(id, ui);
}

void CFrameWnd::AddDocumentCommands(std::unique_ptr<CCmdTarget> target) {
  m_moreDocCommands.push_back(std::move(target));
  UpdateCommandStates();
}

CCmdUI CFrameWnd::QueryCommand(unsigned id) {
  CCmdUI ui(id);
  if (!OnCmdMsg(id, &ui)) ui.Enable(false);
  return ui;
}

bool CFrameWnd::ExecuteCommand(unsigned id) {
  if (m_bClosing) return false;
  // What is typed in a cell belongs to the table before any command runs.
  BeforeCommand();
  if (!QueryCommand(id).IsEnabled()) {
    UpdateCommandStates();
    return false;
  }
  OnCmdMsg(id, nullptr);
  if (!m_bClosing) UpdateCommandStates();
  return true;
}

void CFrameWnd::UpdateAction(QAction* action, unsigned id) {
  const CCmdUI ui = QueryCommand(id);
  action->setEnabled(ui.IsEnabled());
  if (action->isCheckable()) action->setChecked(ui.GetCheck() == 1);
}

void CFrameWnd::UpdateCommandStates() {
  for (const auto& entry : m_actions) UpdateAction(entry.second, entry.first);
  for (QAction* action : m_recentActions) UpdateAction(action, action->data().toUInt());
  for (QAction* action : m_bandActions) UpdateAction(action, action->data().toUInt());
}

QAction* CFrameWnd::GetAction(unsigned id) const {
  auto it = m_actions.find(id);
  if (it != m_actions.end()) return it->second;
  for (QAction* action : m_recentActions)
    if (action->data().toUInt() == id) return action;
  for (QAction* action : m_bandActions)
    if (action->data().toUInt() == id) return action;
  return nullptr;
}

void CFrameWnd::RebuildRecentFileMenu() {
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

void CFrameWnd::AddRecentFile(const std::string& path) {
  m_app.AddRecentFile(path);
  RebuildRecentFileMenu();
}

std::string CFrameWnd::GetStartListEntry(int index) const { return m_app.GetStartListEntry(index); }

void CFrameWnd::SetBandMenuItems(const std::vector<std::pair<unsigned, std::string>>& items) {
  for (QAction* action : m_bandActions) {
    if (m_pBandMenu) m_pBandMenu->removeAction(action);
    action->deleteLater();
  }
  m_bandActions.clear();
  if (m_pBandMenu) {
    for (const auto& item : items) {
      const unsigned id = item.first;
      auto* action = new QAction(QString::fromStdString(item.second), this);
      action->setData(id);
      connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
      m_pBandMenu->addAction(action);
      m_bandActions.push_back(action);
    }
  }
  UpdateCommandStates();
}

// ---- window events --------------------------------------------------------------------

void CFrameWnd::closeEvent(QCloseEvent* event) {
  BeforeCommand();
  if (!PromptSaveOnClose()) {
    // The save was wanted but failed: keep the window and the changes.
    event->ignore();
    return;
  }
  m_bClosing = true;
  m_idleTimer.stop();
  OnClosing();
  event->accept();
}

void CFrameWnd::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CFrameWnd::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  activateWindow();
  m_app.OpenDroppedFiles(paths);
  UpdateCommandStates();
}

// ==== CMainFrame (Velmar) ===========================================================

CFrameDescription CMainFrame::Description() {
  CFrameDescription d;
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
  d.checkable = {ID_KEY_SOUND};
  d.toolbarIcon = &VelmarToolbarIcon;
  d.recentFiles = CVelmarApp::kRecentFiles;
  return d;
}

CMainFrame::CMainFrame(CVelmarApp& app, CMyDoc& doc)
    : CFrameWnd(app), m_app(app), m_doc(doc), m_pDocCommands(std::make_unique<CDocCommands>(doc, this)) {
  m_pPlayer = std::make_unique<CKeySoundPlayer>();

  OnCommand(ID_KEY_SOUND, [this] { OnKeySound(); });
  OnUpdateCommand(ID_KEY_SOUND, [this](CCmdUI& ui) { OnUpdateKeySound(ui); });
  OnCommand(ID_GRADE_INPUT, [this] { OnGradeInput(); });
  OnUpdateCommand(ID_GRADE_INPUT, [this](CCmdUI& ui) { OnUpdateGradeInput(ui); });

  CreateFrame(Description());
  CreateClient();

  m_keyTimer.setInterval(kKeySoundPeriod);
  connect(&m_keyTimer, &QTimer::timeout, this, [this] { OnKeySoundTimer(); });
  m_keyTimer.start();

  m_pInputWnd = GetShellDialogs().CreateInputWnd(this);
  if (m_pInputWnd && m_pInputWnd->GetWidget()) m_pInputWnd->GetWidget()->hide();

  SetKeySoundSink(&m_keySink);
}

CMainFrame::~CMainFrame() {
  if (GetKeySoundSink() == &m_keySink) SetKeySoundSink(nullptr);
  m_keyTimer.stop();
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

void CMainFrame::FocusRightPane() { m_pRightView->FocusShownGrid(); }

// ---- the program's parts of the frame ---------------------------------------------

bool CMainFrame::ViewCmdMsg(unsigned id, CCmdUI* ui) { return m_pRightView && m_pRightView->OnCmdMsg(id, ui); }

bool CMainFrame::DocumentCmdMsg(unsigned id, CCmdUI* ui) { return m_pDocCommands->OnCmdMsg(id, ui); }

void CMainFrame::BeforeCommand() {
  if (m_pRightView) m_pRightView->EndEditing();
}

bool CMainFrame::PromptSaveOnClose() { return !m_pDoc || m_pDoc->PromptSave(); }

void CMainFrame::OnClosing() {
  m_keyTimer.stop();
  if (m_pInputWnd && m_pInputWnd->GetWidget()) m_pInputWnd->GetWidget()->hide();
}

void CMainFrame::RebuildBandMenu() {
  std::vector<std::pair<unsigned, std::string>> items;
  if (const CGradeCj* grade = m_doc.GetCurGrade()) {
    for (int i = 0; i < grade->GetFieldCount(); ++i) {
      const CFieldRecord* field = grade->GetField(i);
      if (!field || !field->IsNumeric() || !(field->m_dFullScore > 0)) continue;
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
void CMainFrame::SetWindowTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }
