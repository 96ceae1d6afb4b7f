#pragma once
// What both programs' application objects share: the recent-file list kept
// under the program's settings key, the start list, Qt's own texts in
// Chinese with the program's font, the application's commands (About, help,
// exit, the recent files) and the opening of dropped files.
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/RecentFileList.h"

class QTranslator;
class CFrameWnd;

class CWinApp : public CCmdTarget {
 public:
  static constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";
  static constexpr const char* kHelpFile = "help.chm";
  static constexpr const char* kFontFamily = "Noto Sans CJK SC";
  static constexpr int kRecentFiles = 10;

  ~CWinApp() override;

  // Start-up with the program's arguments (the first is the program). The
  // main window is shown; its first paint opens the file named on the
  // command line or offers the start dialog. False when start-up failed.
  virtual bool InitInstance(const QStringList& arguments) = 0;

  void AddRecentFile(const std::string& path);
  const CRecentFileList& GetRecentFileList() const { return m_recent; }
  // Entry `index` of the start list; "" outside it.
  std::string GetStartListEntry(int index) const;

  virtual void OnAppAbout() = 0;
  void OnSystemHelp();
  // Recent-file entry i (0-based) from the File menu. A file that is gone
  // is reported and taken off the list; the open document stays.
  void OnOpenRecentFile(int i);
  // Of several dropped files the first is opened.
  void OpenDroppedFiles(const QStringList& paths);

  std::string m_szStartDir;
  std::vector<std::string> m_startList;

 protected:
  explicit CWinApp(const char* appName);

  // Qt's own texts in Chinese and the program's font.
  void InstallLanguageAndFont();
  // The settings live under the program's key and name; the recent files
  // are read from there.
  void LoadSettings();
  // The first argument after the program that is not an option, as a clean
  // absolute path; "" without one.
  static std::string CommandLinePath(const QStringList& arguments);

  virtual CFrameWnd* GetFrame() const = 0;
  // Whether a document is there to open files into.
  virtual bool HasDocument() const = 0;
  // Opens a path chosen outside the document's own commands.
  virtual void OpenPath(const std::string& path) = 0;
  virtual void ShowMessage(const std::string& text);

  CRecentFileList m_recent;

 private:
  bool OpenOutsidePath(const std::string& path);

  const char* m_appName;
  std::unique_ptr<QTranslator> m_pTranslator;
};
