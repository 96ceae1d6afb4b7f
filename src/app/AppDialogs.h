#pragma once
// The dialogs both programs open for their documents, behind one replaceable
// interface: the start dialog, the password prompts and the file and folder
// choices. The program's own dialogs are the default; tests may install
// scripted ones.
#include <string>
#include <vector>

#include "model/DocumentHost.h"

class QWidget;

// Virtual bases: a program's own dialog interface adds its dialogs to these,
// and its default dialogs take these from CDefaultAppDialogs.
class IAppDialogs {
 public:
  virtual ~IAppDialogs() = default;

  // The start dialog over the start list (recent files at start-up).
  virtual bool RunStartDialog(QWidget* parent, const std::vector<std::string>& startList, CStartChoice& choice) = 0;
  // True when the user typed `expected`; false when cancelled.
  virtual bool AskPassword(QWidget* parent, const std::string& expected) = 0;
  // Sets, changes or removes a password: the current one in, the new one out
  // (empty = none).
  virtual bool RunPasswordDialog(QWidget* parent, std::string& password) = 0;
  // Empty when cancelled. `filter` is in the "name (*.ext)|*.ext||" form.
  virtual std::string ChooseOpenFile(QWidget* parent, const std::string& filter) = 0;
  virtual std::string ChooseSaveFile(QWidget* parent, const std::string& defaultExtension,
                                     const std::string& filter) = 0;
  virtual std::string BrowseFolder(QWidget* parent, const std::string& prompt) = 0;
};

// The shared dialogs: CNewWizard, CInputPassword, CModiPassword and the
// standard file and folder dialogs.
class CDefaultAppDialogs : public virtual IAppDialogs {
 public:
  bool RunStartDialog(QWidget* parent, const std::vector<std::string>& startList, CStartChoice& choice) override;
  bool AskPassword(QWidget* parent, const std::string& expected) override;
  bool RunPasswordDialog(QWidget* parent, std::string& password) override;
  std::string ChooseOpenFile(QWidget* parent, const std::string& filter) override;
  std::string ChooseSaveFile(QWidget* parent, const std::string& defaultExtension, const std::string& filter) override;
  std::string BrowseFolder(QWidget* parent, const std::string& prompt) override;
};

// Where the programs' file and folder dialogs open: the folder last used,
// that is the folder of the file last chosen in one of them, or of the
// document last opened or saved; the home folder before any. Never the
// folder the program happened to be started from.
void NoteUsedFile(const std::string& path);
void NoteUsedFolder(const std::string& folder);
std::string FileDialogFolder();

// Installs the dialogs (not owned); null restores the program's own.
void SetAppDialogs(IAppDialogs* dialogs);
IAppDialogs& GetAppDialogs();

// "学生成绩文件 (*.cj)|*.cj||" as a file-dialog filter "学生成绩文件 (*.cj)".
std::string ToQtFilter(const std::string& filter);
