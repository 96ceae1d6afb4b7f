#pragma once
// Tovik's application object: start-up, the start list of recent summary
// files and the sample file, the recent-file list, the About box and the
// help command.
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/RecentFileList.h"

class QTranslator;

namespace tovik {
class CMainFrame;
class CMyDoc;
}  // namespace tovik

class CTovikApp : public CCmdTarget {
 public:
  static constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";
  static constexpr const char* kAppName = "各校汀州册";
  static constexpr const char* kMainTitle = "泽川市学生汀州录 V2009";
  static constexpr const char* kHelpFile = "help.chm";
  static constexpr const char* kSampleFile = "示例文件.cjl";
  static constexpr const char* kFontFamily = "Noto Sans CJK SC";
  static constexpr int kRecentFiles = 10;

  CTovikApp();
  ~CTovikApp() override;

  static CTovikApp* Instance();

  // Start-up with the program's arguments (the first is the program). The
  // main window is shown; its first paint opens the file named on the
  // command line or offers the start dialog. False when start-up failed.
  bool InitInstance(const QStringList& arguments);

  // The recent files, then the sample file when there is room for it and
  // it exists. The sample is looked for in the start-up directory, then
  // among the installed program data.
  void BuildStartList();
  void AddRecentFile(const std::string& path);
  void OnAppAbout();
  void OnSystemHelp();
  // Recent-file entry i (0-based) from the File menu. A file that is gone
  // is reported and taken off the list; the open document stays.
  void OnOpenRecentFile(int i);
  // Of several dropped files the first is opened.
  void OpenDroppedFiles(const QStringList& paths);

  tovik::CMyDoc* GetDocument() const { return m_pDoc.get(); }
  tovik::CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
  const CRecentFileList& GetRecentFileList() const { return m_recent; }
  // Where the installed program keeps its sample file.
  static std::string InstalledSampleDir();

  std::string m_szStartDir;
  std::vector<std::string> m_startList;
  // The folder of the sample file in the start list ("" without one); the
  // start dialog names the sample by it.
  std::string m_strSampleDir;

 private:
  void InstallLanguageAndFont();
  bool OpenOutsidePath(const std::string& path);

  std::unique_ptr<QTranslator> m_pTranslator;
  CRecentFileList m_recent;
  std::unique_ptr<tovik::CMyDoc> m_pDoc;
  std::unique_ptr<tovik::CMainFrame> m_pMainFrame;
};
