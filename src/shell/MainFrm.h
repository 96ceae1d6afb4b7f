#pragma once
// Velmar's main window: menu, toolbar, status bar, the splitter with the
// grade tree and the grade view, the key-sound queue and the hidden grade
// input window. It is the document's host: the document reaches the tree,
// the view, the title, the recent files and the dialogs through it.
#include <QMainWindow>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

#include "model/DocumentHost.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/KeySound.h"
#include "platform/ui/KeySoundPlayer.h"
#include "platform/ui/PopupMenu.h"

class QAction;
class QMenu;
class QSplitter;
class QToolBar;
class CCjTable;
class CDocCommands;
class CGridCtrl;
class CLeftView;
class CMyDoc;
class CMyView;
class CVelmarApp;
class IInputWnd;

class CMainFrame : public QMainWindow, public CCmdTarget, public IDocumentHost {
  Q_OBJECT

 public:
  static constexpr int kKeyQueueSize = 256;
  static constexpr int kKeySoundPeriod = 200;  // ms
  static constexpr int kIdleUpdatePeriod = 250;  // ms

  CMainFrame(CVelmarApp& app, CMyDoc& doc);
  ~CMainFrame() override;

  // ---- key sounds and the grade input window ----------------------------
  // -1 when key sounds are off; else the queue length after appending (a
  // full queue drops the character).
  int QueueKeySound(char ch);
  // Plays the first queued character, if any (the timer's tick).
  void OnKeySoundTimer();
  void SetKeySoundPlayer(std::unique_ptr<IKeySoundPlayer> player);
  void ShowInputWnd(bool show);
  // The input window's class table and grid; nulls let go of them.
  void SetInputTable(CCjTable* table, CGridCtrl* grid);
  IInputWnd* GetInputWnd() const { return m_pInputWnd.get(); }

  void OnKeySound();
  void OnUpdateKeySound(CCmdUI& ui);
  void OnGradeInput();
  void OnUpdateGradeInput(CCmdUI& ui);

  // ---- commands ----------------------------------------------------------
  // The grade view (with its grid), the document, this frame, then the
  // application.
  bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
  // More of the document's commands, kept by the layers above the shell
  // (the reports); they answer after the document's own commands.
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

  // ---- the document's host -------------------------------------------------
  bool AskPassword(const std::string& stored) override;
  std::string ChooseOpenFile(const std::string& filter) override;
  std::string ChooseSaveFile(const std::string& defaultExtension, const std::string& filter) override;
  std::string BrowseFolder(const std::string& prompt) override;
  bool RunNewFileWizard(CNewFileSettings& settings) override;
  bool RunStartDialog(CStartChoice& choice) override;
  std::string GetStartListEntry(int index) override;
  void RefreshTree() override;
  void ShowCurrentTable() override;
  void LayoutGrids() override;
  void InvalidateTitle() override;
  void ClearView() override;
  void ReloadClassGrid() override;
  void SetWindowTitle(const std::string& title) override;
  void AddRecentFile(const std::string& path) override;
  void RebuildBandMenu() override;

  CMyView* m_pRightView = nullptr;
  CLeftView* m_pLeftView = nullptr;
  CMyDoc* m_pDoc = nullptr;  // set at the grade view's first draw
  char m_szKeyQueue[kKeyQueueSize] = {};
  unsigned char m_bKeySound = 1;
  unsigned char m_bInputShown = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  class CKeySink : public IKeySoundSink {
   public:
    explicit CKeySink(CMainFrame& frame) : m_frame(frame) {}
    bool QueueKeySound(char ch) override { return m_frame.QueueKeySound(ch) >= 0; }

   private:
    CMainFrame& m_frame;
  };

  void CreateActions();
  QAction* MakeAction(unsigned id, const QString& text);
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  void CreateClient();
  void PlaceWindow();
  void OnNextPane(bool forward);
  void UpdateAction(QAction* action, unsigned id);

  CVelmarApp& m_app;
  CMyDoc& m_doc;
  std::unique_ptr<CDocCommands> m_pDocCommands;
  std::vector<std::unique_ptr<CCmdTarget>> m_moreDocCommands;
  std::map<unsigned, QAction*> m_actions;
  std::vector<QAction*> m_recentActions;
  std::vector<QAction*> m_bandActions;
  QMenu* m_pFileMenu = nullptr;
  QMenu* m_pBandMenu = nullptr;
  QAction* m_pRecentSeparator = nullptr;
  QToolBar* m_pToolBar = nullptr;
  QSplitter* m_pSplitter = nullptr;
  QTimer m_keyTimer;
  QTimer m_idleTimer;
  std::unique_ptr<IKeySoundPlayer> m_pPlayer;
  std::unique_ptr<IInputWnd> m_pInputWnd;
  CKeySink m_keySink{*this};
  CommandDispatcher m_previousDispatcher;
  bool m_bClosing = false;
};
