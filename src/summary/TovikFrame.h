#pragma once
// Tovik's main window: the shared frame with Tovik's menu, toolbar and
// string table, the summary tree on the left (a seventh of the screen) and
// the summary view on the right. No key sounds, no grade input window. It
// is the summary document's host: messages, password prompts, the new,
// start and school-choice dialogs, the progress window, the refresh of tree,
// view, title, band menu and recent files.
#include <memory>
#include <string>

#include "app/FrameWnd.h"
#include "summary/model/SummaryHost.h"

class CMessageShow;
class CTovikApp;

namespace tovik {

class CDocCommands;
class CLeftView;
class CMyDoc;
class CMyView;

class CMainFrame : public CFrameWnd, public ISummaryHost {
  Q_OBJECT

 public:
  CMainFrame(CTovikApp& app, CMyDoc& doc);
  ~CMainFrame() override;

  // Tovik's menu, toolbar and string table.
  static CFrameDescription Description();

  // The progress window while it is open; null otherwise.
  CMessageShow* GetProgressWindow() const { return m_pProgress.get(); }

  // ---- the document's host -------------------------------------------------
  int MessageBox(const std::string& text, int buttons) override;
  void MessageWithDetail(const std::string& text, const std::string& detail) override;
  bool AskPassword(const std::string& stored) override;
  bool RunSetPassword(std::string& password) override;
  std::string ChooseOpenFile(const std::string& filter) override;
  std::string ChooseSaveFile(const std::string& defaultExtension, const std::string& filter) override;
  bool RunNewDialog(CNewSummarySettings& settings) override;
  bool RunStartDialog(CSummaryStartChoice& choice) override;
  std::string GetStartListEntry(int index) override { return CFrameWnd::GetStartListEntry(index); }
  bool ChooseSchool(const std::string& filePath, int& category, std::string& name) override;
  void BeginProgress(const std::string& text) override;
  void SetProgressText(const std::string& text) override;
  void SetProgress(int percent) override;
  void EndProgress() override;
  void UpdateAllViews() override;
  void ShowView() override;
  void ClearView() override;
  void SetWindowTitle(const std::string& title) override;
  void AddRecentFile(const std::string& path) override { CFrameWnd::AddRecentFile(path); }
  void RebuildBandMenu() override;
  void ClearBandMenu() override;

  CMyView* m_pRightView = nullptr;
  CLeftView* m_pLeftView = nullptr;
  CMyDoc* m_pDoc = nullptr;  // set at the view's first draw

 protected:
  bool ViewCmdMsg(unsigned id, CCmdUI* ui) override;
  bool DocumentCmdMsg(unsigned id, CCmdUI* ui) override;
  bool PromptSaveOnClose() override;

 private:
  void CreateClient();

  CTovikApp& m_app;
  CMyDoc& m_doc;
  std::unique_ptr<CDocCommands> m_pDocCommands;
  std::unique_ptr<CMessageShow> m_pProgress;
};

}  // namespace tovik
