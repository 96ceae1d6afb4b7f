#pragma once
// Velmar's application object: start-up, the start list of recent files,
// the recent-file list, the About box and the help command.
#include <QStringList>
#include <memory>
#include <string>

#include "app/WinApp.h"

class CMainFrame;
class CMyDoc;
class CQtUserInterface;

class CVelmarApp : public CWinApp {
 public:
  static constexpr const char* kAppName = "学生岚溪簿";
  static constexpr const char* kMainTitle = "青石桥学生岚溪簿 V2009";

  CVelmarApp();
  ~CVelmarApp() override;

  // The one application object while it lives; null otherwise.
  static CVelmarApp* Instance();

  bool InitInstance(const QStringList& arguments) override;

  void CopyRecentList();
  void OnAppAbout() override;

  CMyDoc* GetDocument() const { return m_pDoc.get(); }
  CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }

 protected:
  CFrameWnd* GetFrame() const override;
  bool HasDocument() const override { return m_pDoc != nullptr; }
  void OpenPath(const std::string& path) override;
  void ShowMessage(const std::string& text) override;

 private:
  std::unique_ptr<CQtUserInterface> m_pUserInterface;
  std::unique_ptr<CMyDoc> m_pDoc;
  std::unique_ptr<CMainFrame> m_pMainFrame;
};
