/*
 * Builds the main window both programs share from a CFrameDescription, and sends every command
 * along one route. CreateFrame turns the description into one action per command id, kept in
 * m_actions, and into the menus and toolbar. Triggering any action calls ExecuteCommand, which
 * first asks the update pass through QueryCommand and only then sends the command down OnCmdMsg:
 * view, document, extra document targets, the frame itself, then the application. The idle timer
 * and each popup's aboutToShow refresh the enabled and checked states through the same handlers.
 * The constructor installs a global dispatcher, updater and save-wait observer, and the destructor
 * hands the dispatcher and updater back to the ones it replaced.
 */
#include "app/FrameWnd.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <vector>

#include "app/ViewPrintPreview.h"
#include "app/WinApp.h"
#include "platform/core/FileIo.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/RecentFileList.h"

namespace {

using D = CFrameDescription;

// Shown whenever the status bar would otherwise go empty, and again when a save stops waiting.
const char* const kReady = "就绪";
const char* const kWaitingForFile = "正在等待其他程序释放文件…";

// While a save waits for another program to let go of its file (up to 20
// seconds), the window shows that it waits instead of looking hung: the busy
// cursor and a line in the status bar, and it goes on painting (a window
// closed over it leaves no picture behind, and the window manager, whose
// pings are answered, never offers to end the program). What the user does
// meanwhile is held until the save is over, so that nothing reaches the
// document halfway through: keys and clicks wait in order, a close asked for
// then is asked again afterwards, and a drop is refused.
class CFrameSaveWait : public QObject, public core::ISaveWaitObserver {
 public:
  explicit CFrameSaveWait(QMainWindow& frame) : m_frame(frame) {}

  void StartsWaiting() override {
    // Waits may nest, and only the first one sets the cursor, message and filter. For example, two
    // StartsWaiting calls and one StopsWaiting leave the filter installed until a second
    // StopsWaiting.
    if (m_nWaits++ > 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_frame.statusBar()->showMessage(QString::fromUtf8(kWaitingForFile));
    // The filter sits on the application, so it sees the events of every object, including dialogs
    // and other top-level windows.
    qApp->installEventFilter(this);
    // Painting at once lets the busy cursor and the message appear before the save blocks again.
    Paint();
  }

  void StillWaiting() override { Paint(); }

  void StopsWaiting() override {
    // A StopsWaiting with no wait open does nothing, so the count never goes below zero.
    if (m_nWaits == 0 || --m_nWaits > 0) return;
    // The filter goes before the held events are posted, so that their later delivery reaches the
    // receivers instead of being held a second time.
    qApp->removeEventFilter(this);
    m_frame.statusBar()->showMessage(QString::fromUtf8(kReady));
    QApplication::restoreOverrideCursor();
    // Handed on once this thread is back in its event loop, which is after
    // the save has ended.
    for (Held& held : m_held)
      if (held.receiver) QCoreApplication::postEvent(held.receiver, held.event.release());
    m_held.clear();
    for (const QPointer<QWidget>& window : m_closes)
      if (window) QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    m_closes.clear();
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    // Only top-level windows have their close held. A close sent to a child widget passes through
    // untouched.
    if (event->type() == QEvent::Close) {
      auto* window = qobject_cast<QWidget*>(receiver);
      if (!window || !window->isWindow()) return false;
      // A window that asks to close several times is closed once afterwards.
      if (!m_closes.contains(window)) m_closes.push_back(window);
      event->ignore();
      return true;
    }
    if (IsDragAndDrop(event->type())) {
      // A drop cannot wait: what it carries goes with the drag. It is
      // refused, and the source keeps what it offered.
      event->ignore();
      return true;
    }
    // Anything else, such as paint, timer or window-system events, passes through; that is what
    // lets Paint redraw the window.
    if (!IsInput(event->type())) return false;
    // The event is cloned because the original goes away when its delivery ends. Returning true
    // keeps it from its receiver now, and m_held keeps the arrival order for the replay.
    m_held.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
    return true;
  }

 private:
  struct Held {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };

  // The user-input events that are held and replayed. A user event not listed here, and not a
  // close or drag event, reaches its receiver during the wait.
  static bool IsInput(QEvent::Type type) {
    switch (type) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::NonClientAreaMouseButtonRelease:
      case QEvent::NonClientAreaMouseButtonDblClick:
      case QEvent::NonClientAreaMouseMove:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TouchCancel:
      case QEvent::TabletPress:
      case QEvent::TabletMove:
      case QEvent::TabletRelease:
      case QEvent::ContextMenu:
      case QEvent::InputMethod: return true;
      default: return false;
    }
  }

  static bool IsDragAndDrop(QEvent::Type type) {
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::DragLeave || type == QEvent::Drop;
  }

  // Paints what needs painting and answers the window system, but takes no
  // input (the window system keeps it for later), runs no timer and reads
  // no socket: nothing of the program's own runs in the middle of the save.
  static void Paint() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
  }

  QMainWindow& m_frame;
  int m_nWaits = 0;
  std::vector<Held> m_held;
  QList<QPointer<QWidget>> m_closes;
};

// Accelerators 128, the same in both programs.
const std::map<unsigned, QList<QKeySequence>>& Accelerators() {
  // Built once, on the first call. For each id, the first sequence in the list is the action's
  // primary shortcut, the one menus display.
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

// ==== CFrameWnd ==================================================================

CFrameWnd::CFrameWnd(CWinApp& app) : m_app(app) {
  // Closing hides the frame without deleting it, so whoever created it decides its lifetime.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Both directions lead to OnNextPane, which treats them alike.
  OnCommand(ID_NEXT_PANE, [this] { OnNextPane(true); });
  OnCommand(ID_PREV_PANE, [this] { OnNextPane(false); });
  // Both programs' grids preview their pages in the same frame.
  CViewPrintPreview::RegisterTemplate();
  PlaceWindow();

  // The idle pass runs every kIdleUpdatePeriod (250 ms), but only while the frame is visible and
  // no modal dialog is open.
  m_idleTimer.setInterval(kIdleUpdatePeriod);
  connect(&m_idleTimer, &QTimer::timeout, this, [this] {
    if (isVisible() && !QApplication::activeModalWidget()) UpdateCommandStates();
  });

  // A widget's command goes to its top-level window. The frame's own commands (and those with a
  // null owner) take ExecuteCommand with its enable check. Another window that is a CCmdTarget
  // gets OnCmdMsg directly, without that check, and any other window gets nothing.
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
    // A command that no target answers is shown disabled.
    if (!target || !target->OnCmdMsg(ui.m_nID, &ui)) ui.Enable(false);
  });
  m_pSaveWait = std::make_unique<CFrameSaveWait>(*this);
  // The observer is global, so saves made anywhere in the program report their waits to this
  // frame.
  core::SetSaveWaitObserver(m_pSaveWait.get());
}

CFrameWnd::~CFrameWnd() {
  // Only this frame's own observer goes: a frame made later keeps showing
  // its saves' waits.
  core::ISaveWaitObserver* current = core::SetSaveWaitObserver(nullptr);
  // The current observer can only be read by swapping in null, so it is put back unless it was
  // this frame's own.
  if (current != m_pSaveWait.get()) core::SetSaveWaitObserver(current);
  SetCommandDispatcher(m_previousDispatcher);
  SetCommandUpdater(m_previousUpdater);
  m_idleTimer.stop();
}

void CFrameWnd::PlaceWindow() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect all = screen->geometry();
  move(all.topLeft());
  // Fills the primary screen, 30 pixels short of its height. Without a primary screen, Qt's
  // default size and place stay.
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
  // The program's menus go between the File menu and the Help menu.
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
  // For example, Toolbar({id}) gives new, open, save, separator, cut, copy, paste, separator, then
  // id.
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
  // map::insert leaves keys that are already present alone, so a program's entry for a shared id
  // does not replace the shared text.
  strings.insert(own);
  return strings;
}

void CFrameWnd::CreateFrame(const CFrameDescription& description) {
  m_description = description;
  // The actions must exist first: menus and toolbar look them up with at(), which throws for a
  // missing id. The timer starts last, so its first pass sees the finished frame.
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  m_idleTimer.start();
}

QAction* CFrameWnd::MakeAction(unsigned id, const QString& text) {
  auto it = m_actions.find(id);
  // An id seen again returns its first action, so the first text wins. A menu item keeps its menu
  // text even if moreActions also lists it, and accelerator-only ids get an empty text.
  if (it != m_actions.end()) return it->second;
  auto* action = new QAction(text, this);
  action->setData(id);
  const auto& strings = m_description.strings;
  auto entry = strings.find(id);
  // For example, the entry "保存活动文档\n保存" gives the status tip 保存活动文档 and the tool tip 保存. With no
  // entry, "打开(&O)..." gives the status tip "打开(O)..." and no tool tip.
  const QString prompt =
      entry != strings.end() ? QString::fromUtf8(entry->second) : QString(text).remove(QLatin1Char('&'));
  const int tab = prompt.indexOf(QLatin1Char('\n'));
  action->setStatusTip(tab < 0 ? prompt : prompt.left(tab));
  if (tab >= 0) action->setToolTip(prompt.mid(tab + 1));
  auto keys = Accelerators().find(id);
  if (keys != Accelerators().end()) {
    action->setShortcuts(keys->second);
    // The keys work anywhere inside this window, but not in other top-level windows.
    action->setShortcutContext(Qt::WindowShortcut);
  }
  const auto& checkable = m_description.checkable;
  if (std::find(checkable.begin(), checkable.end(), id) != checkable.end()) action->setCheckable(true);
  // Menus, toolbar and shortcuts share this one action, so all three take the same checked route.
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
  // Ids that have keys but no menu item still need an action for the keys to work. Ids already
  // made keep their text.
  for (const auto& key : Accelerators()) MakeAction(key.first, QString());
}

void CFrameWnd::CreateMenus() {
  QMenu* popup = nullptr;
  for (const D::Item& item : m_description.menu) {
    if (item.id == D::kPopup) {
      popup = menuBar()->addMenu(MenuText(item.text));
      connect(popup, &QMenu::aboutToShow, this, &CFrameWnd::UpdateCommandStates);
      // The first popup becomes the File menu, which later receives the recent files.
      if (!m_pFileMenu) m_pFileMenu = popup;
    } else if (item.id == D::kEndPopup) {
      popup = nullptr;
    } else if (!popup) {
      // Items outside any popup are skipped.
      continue;
    } else if (item.id == 0) {
      popup->addSeparator();
    } else if (item.id == D::kRecentSlot) {
      m_pRecentSeparator = popup->addSeparator();
      // The marker becomes a separator that stays hidden until the recent-file items are inserted
      // in front of it.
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
    // The band submenu starts with one item carrying the first band report id, until
    // SetBandMenuItems replaces it.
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
    // Without a toolbarIcon function, the buttons show no picture from the description.
    if (m_description.toolbarIcon) action->setIcon(QIcon(m_description.toolbarIcon(id)));
    m_pToolBar->addAction(action);
  }
}

void CFrameWnd::CreateStatusBar() {
  connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& text) {
    // When a temporary message such as a status tip is cleared, the bar returns to kReady instead
    // of going blank.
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
  // Stretch factor 1 gives any change of window width to the right pane. That pane starts with the
  // remaining width, but never less than 100 pixels.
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
  // Focus counts as in the tree when it is on the left pane or inside it. With no focus at all, F6
  // goes to the left pane.
  const bool inTree = left && focus && (focus == left || left->isAncestorOf(focus));
  if (inTree) FocusRightPane();
  else if (left) left->setFocus();
}

// ---- command routing -----------------------------------------------------------

bool CFrameWnd::OnCmdMsg(unsigned id, CCmdUI* ui) {
  // The first target that answers ends the search, so an earlier target hides any later handler
  // for the same id.
  if (ViewCmdMsg(id, ui)) return true;
  if (DocumentCmdMsg(id, ui)) return true;
  for (const auto& target : m_moreDocCommands)
    if (target->OnCmdMsg(id, ui)) return true;
  if (OwnCmdMsg(id, ui)) return true;
  return m_app.OnCmdMsg(id, ui);
}

void CFrameWnd::AddDocumentCommands(std::unique_ptr<CCmdTarget> target) {
  m_moreDocCommands.push_back(std::move(target));
  // Refreshed at once, so that the states of the new commands show without waiting for the idle
  // timer.
  UpdateCommandStates();
}

CCmdUI CFrameWnd::QueryCommand(unsigned id) {
  CCmdUI ui(id);
  // When no target answers, the command counts as disabled.
  if (!OnCmdMsg(id, &ui)) ui.Enable(false);
  return ui;
}

bool CFrameWnd::ExecuteCommand(unsigned id) {
  // Once closing has been accepted, every command is refused.
  if (m_bClosing) return false;
  // What is typed in a cell belongs to the table before any command runs.
  BeforeCommand();
  if (!QueryCommand(id).IsEnabled()) {
    // The refusal refreshes the actions, so an item that looked enabled is corrected.
    UpdateCommandStates();
    return false;
  }
  // A null CCmdUI means "run the command" rather than "report its state".
  OnCmdMsg(id, nullptr);
  // If the command closed the frame, there is nothing left to refresh.
  if (!m_bClosing) UpdateCommandStates();
  return true;
}

void CFrameWnd::UpdateAction(QAction* action, unsigned id) {
  const CCmdUI ui = QueryCommand(id);
  action->setEnabled(ui.IsEnabled());
  // Only a check state of 1 shows as checked; any other value shows unchecked.
  if (action->isCheckable()) action->setChecked(ui.GetCheck() == 1);
}

void CFrameWnd::UpdateCommandStates() {
  for (const auto& entry : m_actions) UpdateAction(entry.second, entry.first);
  // Recent-file and band actions are not in m_actions, so they are refreshed separately, each with
  // the id kept in its data.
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
    // With an empty list, the first slot stays visible as the placeholder 最近文件, and its enabled
    // state comes from the update pass. Slots without a name are hidden.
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
  // The application owns the list; the frame only shows it.
  m_app.AddRecentFile(path);
  RebuildRecentFileMenu();
}

std::string CFrameWnd::GetStartListEntry(int index) const { return m_app.GetStartListEntry(index); }

void CFrameWnd::SetBandMenuItems(const std::vector<std::pair<unsigned, std::string>>& items) {
  for (QAction* action : m_bandActions) {
    if (m_pBandMenu) m_pBandMenu->removeAction(action);
    // deleteLater rather than delete, so an action whose triggered handler is still running is not
    // destroyed under it.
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
  // Without a band submenu, the items are dropped and only the old actions go.
  UpdateCommandStates();
}

// ---- window events --------------------------------------------------------------------

void CFrameWnd::closeEvent(QCloseEvent* event) {
  // A cell being edited stores its text before the save prompt judges whether the document
  // changed.
  BeforeCommand();
  if (!PromptSaveOnClose()) {
    // The user went back, or the save failed: keep the window and the changes.
    event->ignore();
    return;
  }
  // Set before OnClosing, so that any command asked for from then on is refused.
  m_bClosing = true;
  m_idleTimer.stop();
  OnClosing();
  event->accept();
}

namespace {
// A file dropped on the window is opened, never taken from where it lies:
// the source is always told the drop was a copy.
bool TakeFileDrop(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // One local file among the URLs is enough to take the drop; non-local URLs are ignored.
  const bool file = std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
  // A source that does not allow copying is refused rather than having its file moved.
  if (!file || !(event->possibleActions() & Qt::CopyAction)) {
    event->ignore();
    return false;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  return true;
}
}  // namespace

// Accepting on enter and move is what lets the drop arrive at dropEvent.
void CFrameWnd::dragEnterEvent(QDragEnterEvent* event) { TakeFileDrop(event); }

void CFrameWnd::dragMoveEvent(QDragMoveEvent* event) { TakeFileDrop(event); }

void CFrameWnd::dropEvent(QDropEvent* event) {
  if (!TakeFileDrop(event)) return;
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  activateWindow();
  // Opened after the drop has ended: the save prompt must not keep the
  // program that the file came from waiting for its drop's answer.
  QTimer::singleShot(0, this, [this, paths] {
    m_app.OpenDroppedFiles(paths);
    UpdateCommandStates();
  });
}
