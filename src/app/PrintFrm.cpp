#include "app/PrintFrm.h"

#include <QCloseEvent>
#include <QTimer>

#include "app/WrapperView.h"

std::string CPrintFrame::FrameTitle(const char* title, const std::string& ownerText) {
  if (title) return title;
  if (ownerText.empty()) return "打印预览";
  return ownerText + " (预览)";
}

CPrintFrame::CPrintFrame(PrintDrawCallback draw, QWidget* owner, void* context, int directPrint, const char* title)
    : QMainWindow(nullptr),
      m_pOwner(owner),
      m_pContext(context),
      m_pDraw(std::move(draw)),
      m_bDirectPrint(directPrint),
      m_pPreviousMain(GetAppMainWindow()) {
  setAttribute(Qt::WA_DeleteOnClose);
  const std::string ownerText = owner ? owner->windowTitle().toStdString() : std::string();
  setWindowTitle(QString::fromStdString(FrameTitle(title, ownerText)));
  setGeometry(200, 200, 300, 300);
  m_pView = new CWrapperView(this);
  m_pView->m_pPrintFrame = this;
  setCentralWidget(m_pView);
  if (owner) setWindowIcon(owner->windowIcon());
  showMaximized();
  SetAppMainWindow(this);
  if (m_bDirectPrint) {
    // After the constructor: the print dialog runs and the frame closes
    // itself, which must not happen while the caller is still making it.
    QTimer::singleShot(0, this, [this] { m_pView->OnFilePrint(); });
  } else {
    m_pView->StartPreview(this);
    if (owner) owner->hide();
  }
}

CPrintFrame::~CPrintFrame() { RestoreOwner(); }

void CPrintFrame::RestoreOwner() {
  if (m_bRestored) return;
  m_bRestored = true;
  if (m_pOwner) m_pOwner->show();
  // The window that was the main window before the preview gets it back
  // (the owner may be a dialog that closes soon after).
  if (GetAppMainWindow() == this || !GetAppMainWindow())
    SetAppMainWindow(m_pPreviousMain ? m_pPreviousMain.data() : m_pOwner.data());
}

void CPrintFrame::ClosePrintFrame() {
  RestoreOwner();
  hide();
  deleteLater();
}

void CPrintFrame::closeEvent(QCloseEvent* event) {
  RestoreOwner();
  QMainWindow::closeEvent(event);
}
