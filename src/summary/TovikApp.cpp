/*
 * Starts Tovik: sets the edition, language and settings, then creates the document and the main
 * frame and makes the frame the document's host. A path given on the command line goes to the
 * right view; the start list then joins the recent files with the sample file for the start
 * dialog. The destructor unhooks the document from its host and tears the frame down before the
 * document.
 */
#include "summary/TovikApp.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>

#include "platform/core/Edition.h"
#include "platform/core/FileIo.h"
#include "platform/core/ShippedData.h"
#include "platform/ui/ProgramFolders.h"
#include "summary/AboutDlg.h"
#include "summary/TovikFrame.h"
#include "summary/TovikView.h"
#include "summary/model/TovikDoc.h"

CTovikApp::CTovikApp() : CWinApp(kAppName) {}

// With the host cleared the document can no longer report to the frame while that frame is
// destroyed.
CTovikApp::~CTovikApp() {
  // The windows hold pointers into the document: they go first.
  if (m_pDoc) m_pDoc->SetHost(nullptr);
  m_pMainFrame.reset();
  m_pDoc.reset();
}

bool CTovikApp::InitInstance(const QStringList& arguments) {
  core::SetEdition(core::Edition::Tovik);
  InstallLanguageAndFont();
  LoadSettings();
  QGuiApplication::setApplicationDisplayName(QString::fromUtf8(kAppName));

  // The document comes first because the frame takes it by reference; SetHost needs the frame
  // already made.
  m_pDoc = std::make_unique<tovik::CMyDoc>();
  m_pMainFrame = std::make_unique<tovik::CMainFrame>(*this, *m_pDoc);
  m_pDoc->SetHost(m_pMainFrame.get());
  m_pMainFrame->setWindowIcon(QIcon(QStringLiteral(":/icons/tovik.png")));

  const std::string path = CommandLinePath(arguments);
  if (!path.empty()) m_pMainFrame->m_pRightView->SetCommandLinePath(path);

  // Recorded before BuildStartList, which looks for the sample in this directory first.
  m_szStartDir = QDir::currentPath().toStdString();
  BuildStartList();
  m_pMainFrame->setWindowTitle(QString::fromUtf8(kMainTitle));
  m_pMainFrame->setAcceptDrops(true);
  m_pMainFrame->show();
  m_pMainFrame->UpdateCommandStates();
  return true;
}

std::string CTovikApp::ShippedSampleDir() {
  const std::string sample = core::FindShippedFile(ProgramDataFolders("tovik"), kSampleFile);
  // The folder is the path up to its last '/': "/a/b/示例文件.cjl" gives "/a/b".
  return sample.empty() ? std::string() : sample.substr(0, sample.rfind('/'));
}

void CTovikApp::BuildStartList() {
  m_startList.clear();
  m_strSampleDir.clear();
  std::string sampleDir = m_szStartDir;
  std::string sample = sampleDir + "/" + kSampleFile;
  if (!core::FileExists(sample)) {
    // Started from elsewhere, the program finds the sample among its own
    // data.
    sampleDir = ShippedSampleDir();
    sample = sampleDir.empty() ? std::string() : sampleDir + "/" + kSampleFile;
  }
  bool listed = false;
  // Blank recent entries are skipped; `listed` notes that the sample is already among the recent
  // files.
  for (int i = 0; i < m_recent.GetSize(); ++i) {
    const std::string entry = m_recent.GetEntry(i);
    if (entry.empty()) continue;
    m_startList.push_back(entry);
    if (entry == sample) listed = true;
  }
  // The sample is added only when the list is short of kRecentFiles, it is not listed yet and the
  // file exists.
  if (m_startList.size() < static_cast<std::size_t>(kRecentFiles) && !listed && core::FileExists(sample))
    m_startList.push_back(sample);
  // The sample folder is kept only when the sample ended up in the list, whether as a recent file
  // or appended.
  if (listed || (!m_startList.empty() && m_startList.back() == sample)) m_strSampleDir = sampleDir;
}

void CTovikApp::OnAppAbout() {
  tovik::CAboutDlg about(m_pMainFrame.get());
  about.exec();
}

CFrameWnd* CTovikApp::GetFrame() const { return m_pMainFrame.get(); }

void CTovikApp::OpenPath(const std::string& path) { m_pDoc->OpenRecentFile(path); }
