/*
 * Holds the shared dialog state: the installed dialog set and the folder last used. GetAppDialogs
 * returns the installed set, or the defaults when none is installed. Every file and folder choice
 * goes through RunFileDialog, which opens in FileDialogFolder, widens the columns through
 * FitFileColumns and records the chosen path, so the next dialog opens there. ToQtFilter turns the
 * pipe-separated filters into Qt's list of names.
 */
#include "app/AppDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "app/InputPassword.h"
#include "app/ModiPassword.h"
#include "app/NewWizard.h"

namespace {

// Used whenever nothing is installed; the installed pointer is not owned.
CDefaultAppDialogs g_defaults;
IAppDialogs* g_installed = nullptr;
// Stays empty until a path is first noted, and FileDialogFolder falls back to the home folder
// while it is empty.
std::string g_lastFolder;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Qt's file dialog opens narrower than a file's size and date: once a folder
// is listed its columns widen to their texts, and the dialog grows (within
// the screen) until they show side by side.
void FitFileColumns(QFileDialog& dialog) {
  // The view is found by its object name; if the dialog has no such child or model, nothing is
  // fitted.
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (!view || !model) return;
  const auto fit = [&dialog, view] {
    for (int c = 0; c < view->header()->count(); ++c)
      if (!view->isColumnHidden(c)) view->resizeColumnToContents(c);
    // For example, a header 700 wide in a viewport 500 wide gives extra = 200, so the dialog grows
    // by 200.
    const int extra = view->header()->length() - view->viewport()->width();
    if (extra <= 0) return;
    const QScreen* screen = dialog.screen();
    // Subtracting the frame's decoration keeps the whole window frame within the screen's
    // available width.
    const int most = screen ? screen->availableGeometry().width() - (dialog.frameGeometry().width() - dialog.width())
                            : dialog.width() + extra;
    dialog.resize(std::min(dialog.width() + extra, most), dialog.height());
    // and stays on the screen
    if (screen) {
      const QRect area = screen->availableGeometry();
      const int right = dialog.x() + dialog.frameGeometry().width();
      // area.right() is the last pixel column, hence the +1; the dialog moves left by its
      // overflow, but never past the area's left edge.
      if (right > area.right() + 1)
        dialog.move(std::max(area.left(), dialog.x() - (right - area.right() - 1)), dialog.y());
    }
  };
  // The rows of the listed folder reach the view after the signal.
  QObject::connect(
      model, &QFileSystemModel::directoryLoaded, view, [view, fit] { QTimer::singleShot(0, view, fit); },
      Qt::QueuedConnection);
}

// The chosen path of an accepted dialog, noted as the folder last used;
// empty when cancelled.
std::string RunFileDialog(QFileDialog& dialog, bool folder) {
  dialog.setDirectory(Q(FileDialogFolder()));
  FitFileColumns(dialog);
  // On cancel, or when nothing is selected, the last-used folder is left unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
  const std::string chosen = dialog.selectedFiles().first().toStdString();
  // A chosen folder is noted as itself, and a chosen file by its parent folder.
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
  // A remembered folder that no longer exists is passed over for home, but it is kept and not
  // cleared.
  if (!g_lastFolder.empty() && QFileInfo(Q(g_lastFolder)).isDir()) return g_lastFolder;
  return QDir::homePath().toStdString();
}

void SetAppDialogs(IAppDialogs* dialogs) { g_installed = dialogs; }
IAppDialogs& GetAppDialogs() { return g_installed ? *g_installed : g_defaults; }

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
  // For "A (*.a)|*.a|B (*.b)|*.b||" the parts are A (*.a), *.a, B (*.b), *.b and an empty one,
  // giving "A (*.a);;B (*.b)". The patterns are dropped because Qt reads them from the parentheses
  // in each name, and text after the last '|' is never pushed.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    if (!out.empty()) out += ";;";
    out += parts[i];
  }
  return out;
}

bool CDefaultAppDialogs::RunStartDialog(QWidget* parent, const std::vector<std::string>& startList,
                                        CStartChoice& choice) {
  CNewWizard dialog(parent);
  dialog.m_startList = startList;
  // A cancelled wizard leaves choice as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  choice.m_nMode = dialog.m_nMode;
  choice.m_nResult = dialog.m_nResult;
  return true;
}

bool CDefaultAppDialogs::AskPassword(QWidget* parent, const std::string& expected) {
  CInputPassword dialog(parent);
  dialog.m_strExpected = expected;
  return dialog.exec() == QDialog::Accepted;
}

bool CDefaultAppDialogs::RunPasswordDialog(QWidget* parent, std::string& password) {
  CModiPassword dialog(parent);
  dialog.m_strPassword = password;
  if (dialog.exec() != QDialog::Accepted) return false;
  // Written back only on acceptance, so cancelling keeps the caller's password.
  password = dialog.m_strPassword;
  return true;
}

std::string CDefaultAppDialogs::ChooseOpenFile(QWidget* parent, const std::string& filter) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(Q(ToQtFilter(filter)));
  return RunFileDialog(dialog, false);
}

std::string CDefaultAppDialogs::ChooseSaveFile(QWidget* parent, const std::string& defaultExtension,
                                               const std::string& filter) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(Q(ToQtFilter(filter)));
  if (!defaultExtension.empty()) dialog.setDefaultSuffix(Q(defaultExtension));
  return RunFileDialog(dialog, false);
}

std::string CDefaultAppDialogs::BrowseFolder(QWidget* parent, const std::string& prompt) {
  QFileDialog dialog(parent, Q(prompt));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  return RunFileDialog(dialog, true);
}
