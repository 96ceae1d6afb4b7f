#pragma once
// The main window's part both programs share: the menu, toolbar, status bar
// and accelerators built from a description the program supplies, the two
// panes in a splitter, the recent files on the File menu, the score-band
// submenu, the command route with its update pass, dropped files and the
// close prompt.
#include <QMainWindow>
#include <QTimer>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/PopupMenu.h"

class QAction;
class QMenu;
class QSplitter;
class QToolBar;
class CWinApp;
namespace core {
class ISaveWaitObserver;
}

// What makes one program's frame: menu 128, toolbar 128, the string table
// of prompts and tool tips, and the commands that have an action without a
// menu item.
struct CFrameDescription {
  // Markers among the menu items: a popup starts with kPopup and its title
  // and ends with kEndPopup; kRecentSlot is where the recent files go;
  // kBandPopup is the score-band submenu. Id 0 is a separator.
  static constexpr unsigned kPopup = 1;
  static constexpr unsigned kEndPopup = 2;
  static constexpr unsigned kRecentSlot = 3;
  static constexpr unsigned kBandPopup = 4;

  struct Item {
    unsigned id;
    const char* text;
  };

  std::vector<Item> menu;
  std::vector<unsigned> toolbar;  // 0 = separator
  // Status-bar prompt and, after "\n", the tool tip; commands without an
  // entry repeat their menu text.
  std::map<unsigned, const char*> strings;
  // Commands on no menu: toolbar-only buttons, context-menu commands.
  std::vector<Item> moreActions;
  std::vector<unsigned> checkable;
  // The toolbar picture of a command.
  QString (*toolbarIcon)(unsigned id) = nullptr;
  int recentFiles = 10;
};

class CFrameWnd : public QMainWindow, public CCmdTarget {
  Q_OBJECT

 public:
  static constexpr int kIdleUpdatePeriod = 250;  // ms

  ~CFrameWnd() override;

  // ---- commands ----------------------------------------------------------
  // The view (with its grid), the document, more document commands, this
  // frame, then the application.
  bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
  // More of the document's commands, kept by each program's report layer;
  // they answer after the document's own commands.
  void AddDocumentCommands(std::unique_ptr<CCmdTarget> target);
  // Runs the command when its update pass enables it; false otherwise.
  bool ExecuteCommand(unsigned id);
  // The command's state as the update pass decides it (disabled when no
  // target answers).
  CCmdUI QueryCommand(unsigned id);
  // Refreshes every action's enabled and checked state.
  void UpdateCommandStates();
  QAction* GetAction(unsigned id) const;
  QMenu* GetBandMenu() const { return m_pBandMenu; }
  QToolBar* GetToolBar() const { return m_pToolBar; }
  QSplitter* GetSplitter() const { return m_pSplitter; }
  void RebuildRecentFileMenu();
  // The application's recent files get `path`; the File menu follows.
  void AddRecentFile(const std::string& path);
  // Entry `index` of the application's start list; "" outside it.
  std::string GetStartListEntry(int index) const;
  // Replaces the items of the score-band submenu (command id, text).
  void SetBandMenuItems(const std::vector<std::pair<unsigned, std::string>>& items);

 protected:
  explicit CFrameWnd(CWinApp& app);

  // ---- what both programs' descriptions share --------------------------------
  // The File menu, the program's own menus, then the help menu with the
  // program's About item.
  static std::vector<CFrameDescription::Item> Menu(const char* aboutText,
                                                   std::initializer_list<CFrameDescription::Item> own);
  // The file and edit buttons, each group closed by a separator, then the
  // program's own buttons.
  static std::vector<unsigned> Toolbar(std::initializer_list<unsigned> own);
  // The prompts and tool tips of the shared commands, then the program's own.
  static std::map<unsigned, const char*> Strings(std::initializer_list<std::pair<const unsigned, const char*>> own);

  // Builds actions, menus, toolbar and status bar; the program's frame
  // calls it once from its constructor.
  void CreateFrame(const CFrameDescription& description);
  // The splitter with the two panes; the left one `leftWidth` pixels wide.
  void CreatePanes(QWidget* left, QWidget* right, int leftWidth);

  // ---- the program's parts -------------------------------------------------
  virtual bool ViewCmdMsg(unsigned id, CCmdUI* ui) = 0;
  virtual bool DocumentCmdMsg(unsigned id, CCmdUI* ui) = 0;
  // Runs before every command and before closing (an open cell editor
  // stores its text).
  virtual void BeforeCommand() {}
  // The save prompt of closing; false (the user went back, or the save
  // failed) keeps the window open.
  virtual bool PromptSaveOnClose() = 0;
  // Closing goes on: the program stops what it runs.
  virtual void OnClosing() {}
  // F6 from the tree: the right pane's focus widget.
  virtual void FocusRightPane();

  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* MakeAction(unsigned id, const QString& text);
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  void PlaceWindow();
  void OnNextPane(bool forward);
  void UpdateAction(QAction* action, unsigned id);

  CWinApp& m_app;
  CFrameDescription m_description;
  std::vector<std::unique_ptr<CCmdTarget>> m_moreDocCommands;
  std::map<unsigned, QAction*> m_actions;
  std::vector<QAction*> m_recentActions;
  std::vector<QAction*> m_bandActions;
  QMenu* m_pFileMenu = nullptr;
  QMenu* m_pBandMenu = nullptr;
  QAction* m_pRecentSeparator = nullptr;
  QToolBar* m_pToolBar = nullptr;
  QSplitter* m_pSplitter = nullptr;
  QTimer m_idleTimer;
  CommandDispatcher m_previousDispatcher;
  CommandUpdater m_previousUpdater;
  // Shows that a save waits for another program to let go of its file.
  std::unique_ptr<core::ISaveWaitObserver> m_pSaveWait;
  bool m_bClosing = false;
};
