#pragma once
// Velmar's main window: the grade tree and the grade view in the shared
// frame, the key-sound queue and the hidden grade input window. It is the
// document's host: the document reaches the tree, the view, the title, the
// recent files and the dialogs through it.
#include <QTimer>
#include <memory>
#include <string>

#include "app/FrameWnd.h"
#include "model/DocumentHost.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/KeySound.h"
#include "platform/ui/KeySoundPlayer.h"

class CCjTable;
class CDocCommands;
class CGridCtrl;
class CLeftView;
class CMyDoc;
class CMyView;
class CVelmarApp;
class IInputWnd;

class CMainFrame : public CFrameWnd, public IDocumentHost {
  Q_OBJECT

 public:
  static constexpr int kKeyQueueSize = 256;
  static constexpr int kKeySoundPeriod = 200;  // ms

  CMainFrame(CVelmarApp& app, CMyDoc& doc);
  ~CMainFrame() override;

  // Velmar's menu, toolbar and string table.
  static CFrameDescription Description();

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

  // ---- the document's host -------------------------------------------------
  bool AskPassword(const std::string& stored) override;
  std::string ChooseOpenFile(const std::string& filter) override;
  std::string ChooseSaveFile(const std::string& defaultExtension, const std::string& filter) override;
  std::string BrowseFolder(const std::string& prompt) override;
  bool RunNewFileWizard(CNewFileSettings& settings) override;
  bool RunStartDialog(CStartChoice& choice) override;
  std::string GetStartListEntry(int index) override { return CFrameWnd::GetStartListEntry(index); }
  void RefreshTree() override;
  void ShowCurrentTable() override;
  void LayoutGrids() override;
  void InvalidateTitle() override;
  void ClearView() override;
  void ReloadClassGrid() override;
  void FieldsChanged() override;
  void SetWindowTitle(const std::string& title) override;
  void AddRecentFile(const std::string& path) override { CFrameWnd::AddRecentFile(path); }
  void RebuildBandMenu() override;

  CMyView* m_pRightView = nullptr;
  CLeftView* m_pLeftView = nullptr;
  CMyDoc* m_pDoc = nullptr;  // set at the grade view's first draw
  char m_szKeyQueue[kKeyQueueSize] = {};
  unsigned char m_bKeySound = 1;
  unsigned char m_bInputShown = 0;

 protected:
  bool ViewCmdMsg(unsigned id, CCmdUI* ui) override;
  bool DocumentCmdMsg(unsigned id, CCmdUI* ui) override;
  void BeforeCommand() override;
  bool PromptSaveOnClose() override;
  void OnClosing() override;
  void FocusRightPane() override;

 private:
  class CKeySink : public IKeySoundSink {
   public:
    explicit CKeySink(CMainFrame& frame) : m_frame(frame) {}
    bool QueueKeySound(char ch) override { return m_frame.QueueKeySound(ch) >= 0; }

   private:
    CMainFrame& m_frame;
  };

  void CreateClient();

  CVelmarApp& m_app;
  CMyDoc& m_doc;
  std::unique_ptr<CDocCommands> m_pDocCommands;
  QTimer m_keyTimer;
  std::unique_ptr<IKeySoundPlayer> m_pPlayer;
  std::unique_ptr<IInputWnd> m_pInputWnd;
  CKeySink m_keySink{*this};
};
