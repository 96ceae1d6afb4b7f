/*
 * The constructor connects About, help, exit and the recent-file commands to the application
 * object. InstallLanguageAndFont and LoadSettings are protected steps for a derived application's
 * start-up. LoadSettings also reads the recent files and points file use at the newest one.
 * Opening a recent file or a dropped file both go through OpenOutsidePath. That function reports a
 * missing path and otherwise passes the path to the derived OpenPath.
 */
#include "app/WinApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>
#include <csignal>

#include "app/AppDialogs.h"
#include "app/FrameWnd.h"
#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellOpen.h"

// The recent list lives under the settings key and program name and holds up to kRecentFiles
// entries.
CWinApp::CWinApp(const char* appName) : m_recent(kRegistryKey, appName, kRecentFiles), m_appName(appName) {
  // A file-size limit (ulimit -f) must fail the write that exceeds it, which
  // then says so, instead of ending the program with the user's edits.
  std::signal(SIGXFSZ, SIG_IGN);
  OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
  OnCommand(ID_SYSTEM_HELP, [this] { OnSystemHelp(); });
  // Exit closes the frame and does nothing if there is no frame.
  OnCommand(ID_APP_EXIT, [this] {
    if (CFrameWnd* frame = GetFrame()) frame->close();
  });
  OnCommandRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST,
                 [this](unsigned id) { OnOpenRecentFile(static_cast<int>(id - ID_FILE_MRU_FIRST)); });
  OnUpdateCommandRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, [this](CCmdUI& ui) {
    // A menu slot is enabled only while its recent entry is non-empty.
    ui.Enable(!m_recent.GetEntry(static_cast<int>(ui.m_nID - ID_FILE_MRU_FIRST)).empty());
  });
}

CWinApp::~CWinApp() {
  // The translator is removed before the unique_ptr destroys it.
  if (m_pTranslator) QCoreApplication::removeTranslator(m_pTranslator.get());
}

void CWinApp::InstallLanguageAndFont() {
  m_pTranslator = std::make_unique<QTranslator>();
  // If the Chinese Qt translation does not load, nothing is installed and Qt's own texts stay
  // untranslated.
  if (m_pTranslator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(m_pTranslator.get());
  QFont font = QApplication::font();
  // Only the family changes; the default size is kept.
  font.setFamily(QString::fromUtf8(kFontFamily));
  QApplication::setFont(font);
}

void CWinApp::LoadSettings() {
  // The names are set before ReadList, which reads the recent files from the settings under them.
  QCoreApplication::setOrganizationName(QString::fromUtf8(kRegistryKey));
  QCoreApplication::setApplicationName(QString::fromUtf8(m_appName));
  m_recent.ReadList();
  // File dialogs start where the user last worked, not in the start-up folder.
  NoteUsedFolder(std::string());
  NoteUsedFile(m_recent.GetEntry(0));
}

std::string CWinApp::CommandLinePath(const QStringList& arguments) {
  // Index 0 is the program. Empty arguments and options starting with '-' are skipped, and the
  // first remaining argument wins. For "prog -x a.cjl b.cjl" the result is the clean absolute path
  // of a.cjl.
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (arg.isEmpty() || arg.startsWith(QLatin1Char('-'))) continue;
    return QDir::cleanPath(QFileInfo(arg).absoluteFilePath()).toStdString();
  }
  return std::string();
}

void CWinApp::AddRecentFile(const std::string& path) {
  m_recent.Add(path);
  // Later file use starts from the file just added.
  NoteUsedFile(path);
}

std::string CWinApp::GetStartListEntry(int index) const {
  // A negative or too-large index gives an empty string.
  return index >= 0 && index < static_cast<int>(m_startList.size()) ? m_startList[static_cast<std::size_t>(index)]
                                                                    : std::string();
}

void CWinApp::OnSystemHelp() { ShellOpen(kHelpFile); }

void CWinApp::ShowMessage(const std::string& text) { AfxMessageBox(text); }

bool CWinApp::OpenOutsidePath(const std::string& path) {
  // Only what is not there at all is "不存在"; a folder or an unreadable
  // file is opened and the opening says why it fails.
  if (core::PathMissing(path)) {
    ShowMessage(core::FormatMessage("%s 不存在!", {path}));
    return false;
  }
  OpenPath(path);
  return true;
}

void CWinApp::OnOpenRecentFile(int i) {
  const std::string path = m_recent.GetEntry(i);
  if (path.empty()) return;
  // Only a missing path fails, so only then is the entry removed by its index and the File menu
  // rebuilt.
  if (!OpenOutsidePath(path)) {
    m_recent.Remove(i);
    if (CFrameWnd* frame = GetFrame()) frame->RebuildRecentFileMenu();
  }
}

void CWinApp::OpenDroppedFiles(const QStringList& paths) {
  // Drops are ignored while there is no document to open into.
  if (paths.isEmpty() || !HasDocument()) return;
  OpenOutsidePath(QDir::cleanPath(QFileInfo(paths.first()).absoluteFilePath()).toStdString());
}
