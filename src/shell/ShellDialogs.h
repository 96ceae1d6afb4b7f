#pragma once
// The dialogs the shell opens for the document, the grade view and the
// document's commands, behind one replaceable interface: the start dialog,
// the new-file wizard, the field, class and password dialogs, the file and
// folder choices and the grade input window. The program's own dialogs are
// the default; tests may install scripted ones.
#include <memory>
#include <string>
#include <vector>

#include "model/DocumentHost.h"
#include "shell/CurTableAttrib.h"
#include "shell/FieldDefine.h"

class QWidget;
class CCjTable;
class CGridCtrl;
class CMainFrame;

// The grade input window, a hidden tool window of the main frame.
class IInputWnd {
 public:
  virtual ~IInputWnd() = default;
  virtual QWidget* GetWidget() = 0;
  // The class table and class grid to type into; both null let go of them.
  virtual void SetInputTable(CCjTable* table, CGridCtrl* grid) = 0;
};

class IShellDialogs {
 public:
  virtual ~IShellDialogs() = default;

  // The start dialog over the start list (recent files at start-up).
  virtual bool RunStartDialog(QWidget* parent, const std::vector<std::string>& startList, CStartChoice& choice) = 0;
  virtual bool RunNewFileWizard(QWidget* parent, CNewFileSettings& settings) = 0;
  // The field dialog; the data's name and formula are checked by the caller
  // too (CheckFieldDefinition), so a dialog may leave that to it.
  virtual bool RunFieldDialog(QWidget* parent, CFieldDialogData& data) = 0;
  virtual bool RunClassDialog(QWidget* parent, CClassDialogData& data) = 0;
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
  // The grade input window of the frame; null when the program has none.
  virtual std::unique_ptr<IInputWnd> CreateInputWnd(CMainFrame* frame) = 0;
};

// The program's dialogs: CNewWizard, CVelmarNew, CFieldDefine,
// CCurTableAttrib, CInputPassword, CModiPassword, the standard file and
// folder dialogs and CCjInputWnd as the grade input window.
class CDefaultShellDialogs : public IShellDialogs {
 public:
  bool RunStartDialog(QWidget* parent, const std::vector<std::string>& startList, CStartChoice& choice) override;
  bool RunNewFileWizard(QWidget* parent, CNewFileSettings& settings) override;
  bool RunFieldDialog(QWidget* parent, CFieldDialogData& data) override;
  bool RunClassDialog(QWidget* parent, CClassDialogData& data) override;
  bool AskPassword(QWidget* parent, const std::string& expected) override;
  bool RunPasswordDialog(QWidget* parent, std::string& password) override;
  std::string ChooseOpenFile(QWidget* parent, const std::string& filter) override;
  std::string ChooseSaveFile(QWidget* parent, const std::string& defaultExtension, const std::string& filter) override;
  std::string BrowseFolder(QWidget* parent, const std::string& prompt) override;
  std::unique_ptr<IInputWnd> CreateInputWnd(CMainFrame* frame) override;
};

// Where the program's file and folder dialogs open: the folder last used,
// that is the folder of the file last chosen in one of them, or of the
// document last opened or saved; the home folder before any. Never the
// folder the program happened to be started from.
void NoteUsedFile(const std::string& path);
void NoteUsedFolder(const std::string& folder);
std::string FileDialogFolder();

// Installs the dialogs (not owned); null restores the program's own.
void SetShellDialogs(IShellDialogs* dialogs);
IShellDialogs& GetShellDialogs();

// "学生成绩文件 (*.cj)|*.cj||" as a file-dialog filter "学生成绩文件 (*.cj)".
std::string ToQtFilter(const std::string& filter);

// Whether a field's name and formula can travel in a field-edit command and
// fit the field record: the name not empty, without , ( ) + - * / = or
// blanks, at most 19 GBK bytes; the formula at most 199 GBK bytes. Returns
// the message to show, empty when both are fine.
std::string CheckFieldDefinition(const std::string& name, const std::string& formula);
