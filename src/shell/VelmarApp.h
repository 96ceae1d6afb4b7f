#pragma once
// Velmar's application object: start-up, the start list of recent files,
// the recent-file list, the About box and the help command.
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/RecentFileList.h"

class QTranslator;
class CMainFrame;
class CMyDoc;
class CQtUserInterface;

class CVelmarApp : public CCmdTarget {
 public:
  static constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";
  static constexpr const char* kAppName = "学生岚溪簿";
  static constexpr const char* kMainTitle = "青石桥学生岚溪簿 V2009";
  static constexpr const char* kHelpFile = "help.chm";
  static constexpr const char* kFontFamily = "Noto Sans CJK SC";
  static constexpr int kRecentFiles = 10;

  CVelmarApp();
  ~CVelmarApp() override;

  // The one application object while it lives; null otherwise.
  static CVelmarApp* Instance();

  // Start-up with the program's arguments (the first is the program). The
  // main window is shown; its first paint opens the file named on the
  // command line or offers the start dialog. False when start-up failed.
  bool InitInstance(const QStringList& arguments);

  void CopyRecentList();
  void AddRecentFile(const std::string& path);
  void OnAppAbout();
  void OnSystemHelp();
  // Recent-file entry i (0-based) from the File menu. A file that is gone
  // is reported and taken off the list; the open document stays.
  void OnOpenRecentFile(int i);
  // Of several dropped files the first is opened.
  void OpenDroppedFiles(const QStringList& paths);

  CMyDoc* GetDocument() const { return m_pDoc.get(); }
  CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
  const CRecentFileList& GetRecentFileList() const { return m_recent; }

  std::string m_szStartDir;
  std::vector<std::string> m_startList;

 private:
  void InstallLanguageAndFont();
  // Opens a path chosen outside the document's own commands.
  bool OpenOutsidePath(const std::string& path);

  std::unique_ptr<QTranslator> m_pTranslator;
  std::unique_ptr<CQtUserInterface> m_pUserInterface;
  CRecentFileList m_recent;
  std::unique_ptr<CMyDoc> m_pDoc;
  std::unique_ptr<CMainFrame> m_pMainFrame;
};
