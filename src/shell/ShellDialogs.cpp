/*
 * Keeps the installed shell dialogs and Velmar's defaults. GetShellDialogs answers the installed
 * set, or the static defaults when none is installed. Each Run method copies the caller's data
 * into a dialog, runs it modally and copies the data back only on OK. The grade input window is
 * wrapped in an adapter that sends its key sounds to the frame's queue.
 */
#include "shell/ShellDialogs.h"

#include "model/FieldRecord.h"
#include "platform/core/Text.h"
#include "platform/ui/KeySound.h"
#include "shell/CjInputWnd.h"
#include "shell/CurTableAttrib.h"
#include "shell/FieldDefine.h"
#include "shell/MainFrm.h"
#include "shell/VelmarNew.h"

namespace {

CDefaultShellDialogs g_defaults;
IShellDialogs* g_installed = nullptr;

// The frame's grade input window: a CCjInputWnd owned here (the frame lets
// go of this object before its own children go), whose sounds go to the
// frame's queue and whose cancel tells the frame it is hidden.
class CInputWndAdapter : public IInputWnd, private IKeySoundSink {
 public:
  explicit CInputWndAdapter(CMainFrame* frame) : m_frame(frame), m_wnd(std::make_unique<CCjInputWnd>(frame)) {
    m_wnd->hide();
    m_wnd->SetKeySoundSink(this);
    // The connection's context object is the window itself, so it ends with the window; a close by
    // the user marks the frame's input window hidden.
    QObject::connect(m_wnd.get(), &CCjInputWnd::closedByUser, m_wnd.get(), [frame] { frame->ShowInputWnd(false); });
  }
  ~CInputWndAdapter() override {
    // The sink and the table are let go before the unique_ptr destroys the window.
    m_wnd->SetKeySoundSink(nullptr);
    m_wnd->SetInputTable(nullptr, nullptr);
  }

  QWidget* GetWidget() override { return m_wnd.get(); }
  void SetInputTable(CCjTable* table, CGridCtrl* grid) override { m_wnd->SetInputTable(table, grid); }
  void RefreshSubjects() override { m_wnd->RefreshSubjects(); }

 private:
  bool QueueKeySound(char ch) override { return m_frame->QueueKeySound(ch) >= 0; }

  CMainFrame* m_frame;
  std::unique_ptr<CCjInputWnd> m_wnd;
};

}  // namespace

void SetShellDialogs(IShellDialogs* dialogs) {
  g_installed = dialogs;
  // The same object also becomes the app-level dialogs, so both lookups answer it.
  SetAppDialogs(dialogs);
}
IShellDialogs& GetShellDialogs() { return g_installed ? *g_installed : g_defaults; }

std::string CheckFieldDefinition(const std::string& name, const std::string& formula, const std::string& kept) {
  // Names taken by other fields are the document's to refuse.
  std::string fault = CheckFieldName(name, {}, kept);
  // The length is checked only when the name passed: a 200-byte formula with a good name gets the
  // formula message.
  if (fault.empty() && core::GbkLength(formula) > CFieldRecord::kFormulaBytes) fault = "计算公式不能超过199个字节!";
  return fault;
}

bool CDefaultShellDialogs::RunNewFileWizard(QWidget* parent, CNewFileSettings& settings) {
  CVelmarNew dialog(parent);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (ok) dialog.FillSettings(settings);
  // The templates are deleted whether the wizard was accepted or cancelled.
  dialog.DeleteTemplates();
  return ok;
}

bool CDefaultShellDialogs::RunFieldDialog(QWidget* parent, CFieldDialogData& data) {
  CFieldDefine dialog(parent);
  // Only the CFieldDialogData part of the dialog is assigned; its QDialog part is left untouched.
  static_cast<CFieldDialogData&>(dialog) = data;
  if (dialog.exec() != QDialog::Accepted) return false;
  data = dialog;
  return true;
}

bool CDefaultShellDialogs::RunClassDialog(QWidget* parent, CClassDialogData& data) {
  CCurTableAttrib dialog(parent);
  static_cast<CClassDialogData&>(dialog) = data;
  if (dialog.exec() != QDialog::Accepted) return false;
  data = dialog;
  return true;
}

std::unique_ptr<IInputWnd> CDefaultShellDialogs::CreateInputWnd(CMainFrame* frame) {
  return std::make_unique<CInputWndAdapter>(frame);
}
