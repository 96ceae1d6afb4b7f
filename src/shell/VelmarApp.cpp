#include "shell/VelmarApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

#include "model/VelmarDoc.h"
#include "platform/ui/PrintDriver.h"
#include "platform/core/Edition.h"
#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellOpen.h"
#include "shell/AboutDlg.h"
#include "shell/MainFrm.h"
#include "shell/QtUserInterface.h"

namespace {
CVelmarApp* g_app = nullptr;
}

CVelmarApp::CVelmarApp() : m_recent(kRegistryKey, kAppName, kRecentFiles) {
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

CVelmarApp::~CVelmarApp() {
  // The windows hold pointers into the document: they go first.
  if (m_pDoc) m_pDoc->SetHost(nullptr);
  m_pMainFrame.reset();
  m_pDoc.reset();
  SetUserInterface(nullptr);
  if (m_pTranslator) QCoreApplication::removeTranslator(m_pTranslator.get());
  if (g_app == this) g_app = nullptr;
}

CVelmarApp* CVelmarApp::Instance() { return g_app; }

void CVelmarApp::InstallLanguageAndFont() {
  m_pTranslator = std::make_unique<QTranslator>();
  if (m_pTranslator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(m_pTranslator.get());
  QFont font = QApplication::font();
  font.setFamily(QString::fromUtf8(kFontFamily));
  QApplication::setFont(font);
}

bool CVelmarApp::InitInstance(const QStringList& arguments) {
  core::SetEdition(core::Edition::Velmar);
  InstallLanguageAndFont();
  m_pUserInterface = std::make_unique<CQtUserInterface>();
  SetUserInterface(m_pUserInterface.get());

  // The settings live under the program's key and name.
  QCoreApplication::setOrganizationName(QString::fromUtf8(kRegistryKey));
  QCoreApplication::setApplicationName(QString::fromUtf8(kAppName));
  m_recent.ReadList();
  CopyRecentList();

  m_pDoc = std::make_unique<CMyDoc>();
  m_pMainFrame = std::make_unique<CMainFrame>(*this, *m_pDoc);
  m_pDoc->SetHost(m_pMainFrame.get());
  m_pMainFrame->setWindowIcon(QIcon(QStringLiteral(":/icons/velmar.png")));

  for (int i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (arg.isEmpty() || arg.startsWith(QLatin1Char('-'))) continue;
    m_pDoc->SetCommandLinePath(QDir::cleanPath(QFileInfo(arg).absoluteFilePath()).toStdString());
    break;
  }

  m_szStartDir = QDir::currentPath().toStdString();
  m_pMainFrame->setWindowTitle(QString::fromUtf8(kMainTitle));
  m_pMainFrame->setAcceptDrops(true);
  SetAppMainWindow(m_pMainFrame.get());
  m_pMainFrame->show();
  m_pMainFrame->UpdateCommandStates();
  return true;
}

void CVelmarApp::CopyRecentList() {
  for (int i = 0; i < m_recent.GetSize(); ++i) m_startList.push_back(m_recent.GetEntry(i));
}

void CVelmarApp::AddRecentFile(const std::string& path) { m_recent.Add(path); }

void CVelmarApp::OnAppAbout() {
  CAboutDlg about(m_pMainFrame.get());
  about.exec();
}

void CVelmarApp::OnSystemHelp() { ShellOpen(kHelpFile); }

bool CVelmarApp::OpenOutsidePath(const std::string& path) {
  if (!core::FileExists(path)) {
    GetUserInterface().MessageBox(core::FormatMessage("%s 不存在!", {path}), IUserInterface::MB_OK);
    return false;
  }
  m_pDoc->OpenRecentFile(path);
  return true;
}

void CVelmarApp::OnOpenRecentFile(int i) {
  const std::string path = m_recent.GetEntry(i);
  if (path.empty()) return;
  if (!OpenOutsidePath(path)) {
    m_recent.Remove(i);
    if (m_pMainFrame) m_pMainFrame->RebuildRecentFileMenu();
  }
}

void CVelmarApp::OpenDroppedFiles(const QStringList& paths) {
  if (paths.isEmpty() || !m_pDoc) return;
  OpenOutsidePath(QDir::cleanPath(QFileInfo(paths.first()).absoluteFilePath()).toStdString());
}
