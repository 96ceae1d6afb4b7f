#pragma once
// Velmar's dialogs added to the shared ones, behind one replaceable
// interface: the new-file wizard, the field and class dialogs and the grade
// input window. The program's own dialogs are the default; tests may install
// scripted ones.
#include <memory>
#include <string>
#include <vector>

#include "app/AppDialogs.h"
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
  // Lists the subjects of the grade again (see CCjInputWnd::RefreshSubjects).
  virtual void RefreshSubjects() = 0;
};

class IShellDialogs : public virtual IAppDialogs {
 public:
  virtual bool RunNewFileWizard(QWidget* parent, CNewFileSettings& settings) = 0;
  // The field dialog; the data's name and formula are checked by the caller
  // too (CheckFieldDefinition), so a dialog may leave that to it.
  virtual bool RunFieldDialog(QWidget* parent, CFieldDialogData& data) = 0;
  virtual bool RunClassDialog(QWidget* parent, CClassDialogData& data) = 0;
  // The grade input window of the frame; null when the program has none.
  virtual std::unique_ptr<IInputWnd> CreateInputWnd(CMainFrame* frame) = 0;
};

// The program's dialogs: the shared ones, CVelmarNew, CFieldDefine,
// CCurTableAttrib and CCjInputWnd as the grade input window.
class CDefaultShellDialogs : public IShellDialogs, public CDefaultAppDialogs {
 public:
  bool RunNewFileWizard(QWidget* parent, CNewFileSettings& settings) override;
  bool RunFieldDialog(QWidget* parent, CFieldDialogData& data) override;
  bool RunClassDialog(QWidget* parent, CClassDialogData& data) override;
  std::unique_ptr<IInputWnd> CreateInputWnd(CMainFrame* frame) override;
};

// Installs the dialogs (not owned), also as the shared ones; null restores
// the program's own.
void SetShellDialogs(IShellDialogs* dialogs);
IShellDialogs& GetShellDialogs();

// Whether a field's name and formula can travel in a field-edit command and
// fit the field record: the name as CheckFieldName has it (the names of the
// other fields aside; `kept`, the name the field has, may stay), the formula
// at most 199 GBK bytes. Returns the message to show, empty when both are
// fine.
std::string CheckFieldDefinition(const std::string& name, const std::string& formula,
                                 const std::string& kept = std::string());
