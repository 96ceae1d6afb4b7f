#include "summary/TovikApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/core/Edition.h"
#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellOpen.h"
#include "summary/AboutDlg.h"
#include "summary/TovikFrame.h"
#include "summary/TovikView.h"
#include "summary/model/TovikDoc.h"

namespace {
CTovikApp* g_app = nullptr;
}

CTovikApp::CTovikApp() : m_recent(kRegistryKey, kAppName, kRecentFiles) {
  g_app = this;
  OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
  OnCommand(ID_SYSTEM_HELP, [this] { OnSystemHelp(); });
  OnCommand(ID_APP_EXIT, [this] {
    if (m_pMainFrame) m_pMainFrame->close();
  });
  OnCommandRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST,
                 [this](unsigned id) { OnOpenRecentFile(static_cast<int>(id - ID_FILE_MRU_FIRST)); });
  OnUpdateCommandRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, [this](CCmdUI& ui) {
    ui.Enable(!m_recent.GetEntry(static_cast<int>(ui.m_nID - ID_FILE_MRU_FIRST)).empty());
  });
}

CTovikApp::~CTovikApp() {
  // The windows hold pointers into the document: they go first.
  if (m_pDoc) m_pDoc->SetHost(nullptr);
  m_pMainFrame.reset();
  m_pDoc.reset();
  if (m_pTranslator) QCoreApplication::removeTranslator(m_pTranslator.get());
  if (g_app == this) g_app = nullptr;
}

CTovikApp* CTovikApp::Instance() { return g_app; }

void CTovikApp::InstallLanguageAndFont() {
  m_pTranslator = std::make_unique<QTranslator>();
  if (m_pTranslator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(m_pTranslator.get());
  QFont font = QApplication::font();
  font.setFamily(QString::fromUtf8(kFontFamily));
  QApplication::setFont(font);
}

bool CTovikApp::InitInstance(const QStringList& arguments) {
  core::SetEdition(core::Edition::Tovik);
  InstallLanguageAndFont();

  // The settings live under the program's key and name.
  QCoreApplication::setOrganizationName(QString::fromUtf8(kRegistryKey));
  QCoreApplication::setApplicationName(QString::fromUtf8(kAppName));
  QGuiApplication::setApplicationDisplayName(QString::fromUtf8(kAppName));
  m_recent.ReadList();

  m_pDoc = std::make_unique<tovik::CMyDoc>();
  m_pMainFrame = std::make_unique<tovik::CMainFrame>(*this, *m_pDoc);
  m_pDoc->SetHost(m_pMainFrame.get());
  m_pMainFrame->setWindowIcon(QIcon(QStringLiteral(":/icons/tovik.png")));

  for (int i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (arg.isEmpty() || arg.startsWith(QLatin1Char('-'))) continue;
    m_pMainFrame->m_pRightView->SetCommandLinePath(
        QDir::cleanPath(QFileInfo(arg).absoluteFilePath()).toStdString());
    break;
  }

  m_szStartDir = QDir::currentPath().toStdString();
  BuildStartList();
  m_pMainFrame->setWindowTitle(QString::fromUtf8(kMainTitle));
  m_pMainFrame->setAcceptDrops(true);
  m_pMainFrame->show();
  m_pMainFrame->UpdateCommandStates();
  return true;
}

std::string CTovikApp::InstalledSampleDir() {
  return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tovik")).absolutePath().toStdString();
}

void CTovikApp::BuildStartList() {
  m_startList.clear();
  m_strSampleDir.clear();
  std::string sampleDir = m_szStartDir;
  std::string sample = sampleDir + "/" + kSampleFile;
  if (!core::FileExists(sample)) {
    // An installed program finds its sample among its data, not in the
    // folder it was started from.
    sampleDir = InstalledSampleDir();
    sample = sampleDir + "/" + kSampleFile;
  }
  bool listed = false;
  for (int i = 0; i < m_recent.GetSize(); ++i) {
    const std::string entry = m_recent.GetEntry(i);
    if (entry.empty()) continue;
    m_startList.push_back(entry);
    if (entry == sample) listed = true;
  }
  if (m_startList.size() < static_cast<std::size_t>(kRecentFiles) && !listed && core::FileExists(sample))
    m_startList.push_back(sample);
  if (listed || (!m_startList.empty() && m_startList.back() == sample)) m_strSampleDir = sampleDir;
}

void CTovikApp::AddRecentFile(const std::string& path) { m_recent.Add(path); }

void CTovikApp::OnAppAbout() {
  tovik::CAboutDlg about(m_pMainFrame.get());
  about.exec();
}

void CTovikApp::OnSystemHelp() { ShellOpen(kHelpFile); }

bool CTovikApp::OpenOutsidePath(const std::string& path) {
  if (!core::FileExists(path)) {
    AfxMessageBox(core::FormatMessage("%s 不存在!", {path}));
    return false;
  }
  m_pDoc->OpenRecentFile(path);
  return true;
}

void CTovikApp::OnOpenRecentFile(int i) {
  const std::string path = m_recent.GetEntry(i);
  if (path.empty()) return;
  if (!OpenOutsidePath(path)) {
    m_recent.Remove(i);
    if (m_pMainFrame) m_pMainFrame->RebuildRecentFileMenu();
  }
}

void CTovikApp::OpenDroppedFiles(const QStringList& paths) {
  if (paths.isEmpty() || !m_pDoc) return;
  OpenOutsidePath(QDir::cleanPath(QFileInfo(paths.first()).absoluteFilePath()).toStdString());
}
