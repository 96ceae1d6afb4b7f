/*
 * Starts and shuts down the application. The constructor registers the object for Instance().
 * InitInstance sets the edition, installs the Qt user interface and loads the settings. It then
 * creates the document and the main frame, links them both ways, and shows the frame. The
 * destructor undoes this in reverse: it clears the document's host, then frees the frame, the
 * document and the user interface.
 */
#include "shell/VelmarApp.h"

#include <QDir>
#include <QIcon>

#include "app/AboutDlg.h"
#include "model/VelmarDoc.h"
#include "platform/core/Edition.h"
#include "platform/ui/PrintDriver.h"
#include "shell/MainFrm.h"
#include "shell/QtUserInterface.h"

namespace {
CVelmarApp* g_app = nullptr;
}

// The object constructed last is the one Instance() returns.
CVelmarApp::CVelmarApp() : CWinApp(kAppName) { g_app = this; }

CVelmarApp::~CVelmarApp() {
  // The windows hold pointers into the document: they go first.
  if (m_pDoc) m_pDoc->SetHost(nullptr);
  m_pMainFrame.reset();
  m_pDoc.reset();
  SetUserInterface(nullptr);
  // The pointer is cleared only if it still names this object, so another object's registration is
  // kept.
  if (g_app == this) g_app = nullptr;
}

CVelmarApp* CVelmarApp::Instance() { return g_app; }

bool CVelmarApp::InitInstance(const QStringList& arguments) {
  core::SetEdition(core::Edition::Velmar);
  InstallLanguageAndFont();
  m_pUserInterface = std::make_unique<CQtUserInterface>();
  SetUserInterface(m_pUserInterface.get());

  LoadSettings();
  CopyRecentList();

  m_pDoc = std::make_unique<CMyDoc>();
  m_pMainFrame = std::make_unique<CMainFrame>(*this, *m_pDoc);
  // The host link can only be set once the frame exists, and the frame's constructor already takes
  // the document by reference.
  m_pDoc->SetHost(m_pMainFrame.get());
  m_pMainFrame->setWindowIcon(QIcon(QStringLiteral(":/icons/velmar.png")));

  const std::string path = CommandLinePath(arguments);
  // With no path on the command line, the document gets no command-line path.
  if (!path.empty()) m_pDoc->SetCommandLinePath(path);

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

void CVelmarApp::OnAppAbout() {
  CAboutDlg about(m_pMainFrame.get());
  about.exec();
}

CFrameWnd* CVelmarApp::GetFrame() const { return m_pMainFrame.get(); }

void CVelmarApp::OpenPath(const std::string& path) { m_pDoc->OpenRecentFile(path); }

void CVelmarApp::ShowMessage(const std::string& text) { GetUserInterface().MessageBox(text, IUserInterface::MB_OK); }
