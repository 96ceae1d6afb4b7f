#include "shell/ShellDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "model/FieldRecord.h"
#include "platform/core/Text.h"
#include "platform/ui/KeySound.h"
#include "shell/CjInputWnd.h"
#include "shell/CurTableAttrib.h"
#include "shell/FieldDefine.h"
#include "shell/InputPassword.h"
#include "shell/MainFrm.h"
#include "shell/ModiPassword.h"
#include "shell/NewWizard.h"
#include "shell/VelmarNew.h"

namespace {

CDefaultShellDialogs g_defaults;
IShellDialogs* g_installed = nullptr;
std::string g_lastFolder;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The frame's grade input window: a CCjInputWnd owned here (the frame lets
// go of this object before its own children go), whose sounds go to the
// frame's queue and whose cancel tells the frame it is hidden.
class CInputWndAdapter : public IInputWnd, private IKeySoundSink {
 public:
  explicit CInputWndAdapter(CMainFrame* frame) : m_frame(frame), m_wnd(std::make_unique<CCjInputWnd>(frame)) {
    m_wnd->hide();
    m_wnd->SetKeySoundSink(this);
    QObject::connect(m_wnd.get(), &CCjInputWnd::closedByUser, m_wnd.get(), [frame] { frame->ShowInputWnd(false); });
  }
  ~CInputWndAdapter() override {
    m_wnd->SetKeySoundSink(nullptr);
    m_wnd->SetInputTable(nullptr, nullptr);
  }

  QWidget* GetWidget() override { return m_wnd.get(); }
  void SetInputTable(CCjTable* table, CGridCtrl* grid) override { m_wnd->SetInputTable(table, grid); }

 private:
  bool QueueKeySound(char ch) override { return m_frame->QueueKeySound(ch) >= 0; }

  CMainFrame* m_frame;
  std::unique_ptr<CCjInputWnd> m_wnd;
};

// The chosen path of an accepted dialog, noted as the folder last used;
// empty when cancelled.
std::string RunFileDialog(QFileDialog& dialog, bool folder) {
  dialog.setDirectory(Q(FileDialogFolder()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
  const std::string chosen = dialog.selectedFiles().first().toStdString();
  if (folder) NoteUsedFolder(chosen);
  else NoteUsedFile(chosen);
  return chosen;
}

}  // namespace

void NoteUsedFile(const std::string& path) {
  if (!path.empty()) NoteUsedFolder(QFileInfo(Q(path)).absolutePath().toStdString());
}

void NoteUsedFolder(const std::string& folder) { g_lastFolder = folder; }

std::string FileDialogFolder() {
  if (!g_lastFolder.empty() && QFileInfo(Q(g_lastFolder)).isDir()) return g_lastFolder;
  return QDir::homePath().toStdString();
}

void SetShellDialogs(IShellDialogs* dialogs) { g_installed = dialogs; }
IShellDialogs& GetShellDialogs() { return g_installed ? *g_installed : g_defaults; }

std::string ToQtFilter(const std::string& filter) {
  // Pairs of "name|pattern", ended by "||"; Qt shows the name only.
  std::vector<std::string> parts;
  std::string part;
  for (char c : filter) {
    if (c == '|') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  std::string out;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    if (!out.empty()) out += ";;";
    out += parts[i];
  }
  return out;
}

std::string CheckFieldDefinition(const std::string& name, const std::string& formula) {
  if (core::Trim(name).empty()) return "字段名不能为空!";
  if (name.find_first_of(",()+-*/= \t") != std::string::npos) return "字段名不能含有 , ( ) + - * / = 或空格!";
  if (core::GbkLength(name) > CFieldRecord::kNameBytes) return "字段名不能超过19个字节!";
  if (core::GbkLength(formula) > CFieldRecord::kFormulaBytes) return "计算公式不能超过199个字节!";
  return std::string();
}

bool CDefaultShellDialogs::RunStartDialog(QWidget* parent, const std::vector<std::string>& startList,
                                          CStartChoice& choice) {
  CNewWizard dialog(parent);
  dialog.m_startList = startList;
  if (dialog.exec() != QDialog::Accepted) return false;
  choice.m_nMode = dialog.m_nMode;
  choice.m_nResult = dialog.m_nResult;
  return true;
}

bool CDefaultShellDialogs::RunNewFileWizard(QWidget* parent, CNewFileSettings& settings) {
  CVelmarNew dialog(parent);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (ok) dialog.FillSettings(settings);
  dialog.DeleteTemplates();
  return ok;
}

bool CDefaultShellDialogs::RunFieldDialog(QWidget* parent, CFieldDialogData& data) {
  CFieldDefine dialog(parent);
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

bool CDefaultShellDialogs::AskPassword(QWidget* parent, const std::string& expected) {
  CInputPassword dialog(parent);
  dialog.m_strExpected = expected;
  return dialog.exec() == QDialog::Accepted;
}

bool CDefaultShellDialogs::RunPasswordDialog(QWidget* parent, std::string& password) {
  CModiPassword dialog(parent);
  dialog.m_strPassword = password;
  if (dialog.exec() != QDialog::Accepted) return false;
  password = dialog.m_strPassword;
  return true;
}

std::string CDefaultShellDialogs::ChooseOpenFile(QWidget* parent, const std::string& filter) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(Q(ToQtFilter(filter)));
  return RunFileDialog(dialog, false);
}

std::string CDefaultShellDialogs::ChooseSaveFile(QWidget* parent, const std::string& defaultExtension,
                                                 const std::string& filter) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(Q(ToQtFilter(filter)));
  if (!defaultExtension.empty()) dialog.setDefaultSuffix(Q(defaultExtension));
  return RunFileDialog(dialog, false);
}

std::string CDefaultShellDialogs::BrowseFolder(QWidget* parent, const std::string& prompt) {
  QFileDialog dialog(parent, Q(prompt));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  return RunFileDialog(dialog, true);
}

std::unique_ptr<IInputWnd> CDefaultShellDialogs::CreateInputWnd(CMainFrame* frame) {
  return std::make_unique<CInputWndAdapter>(frame);
}
