/*
 * RegisterTemplate gives the grid control a factory that makes a hidden CGridPreviewFrame holding
 * a CViewPrintPreview. After SetPreviewSource, DoFilePrintPreview adds a preview widget that draws
 * the grid's pages. The toolbar's close and print buttons and the frame's close box all reach
 * RestoreHiddenMain. Its m_bEnded flag makes sure the hidden window is shown and the grid is told
 * only once.
 */
#include "app/ViewPrintPreview.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QVBoxLayout>

#include "app/WrapperView.h"
#include "platform/core/Edition.h"
#include "platform/ui/PrintDriver.h"

// The plain frame of a grid preview; closing it by its close box ends the
// preview like the toolbar's close button.
class CGridPreviewFrame : public QMainWindow {
 public:
  // Closing the frame deletes it and, with it, its view.
  CGridPreviewFrame() { setAttribute(Qt::WA_DeleteOnClose); }
  CViewPrintPreview* m_pView = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (m_pView) m_pView->RestoreHiddenMain();
    QMainWindow::closeEvent(event);
  }
};

CViewPrintPreview::CViewPrintPreview(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

CViewPrintPreview::~CViewPrintPreview() = default;

void CViewPrintPreview::RegisterTemplate() {
  CGridCtrl::SetPreviewTemplate([]() -> IGridPreviewView* { return CreateFrame(); });
}

CViewPrintPreview* CViewPrintPreview::CreateFrame() {
  auto* frame = new CGridPreviewFrame;
  auto* view = new CViewPrintPreview(frame);
  frame->m_pView = view;
  frame->setCentralWidget(view);
  frame->setWindowTitle(QString::fromUtf8(PreviewFrameTitle()));
  // The frame is returned without being shown.
  return view;
}

const char* CViewPrintPreview::PreviewFrameTitle() { return core::InTovik() ? "汀州册打印预览" : "岚溪簿打印预览"; }

void CViewPrintPreview::SetPreviewSource(CGridCtrl* grid, QWidget* hiddenMain) {
  m_pGrid = grid;
  m_pHiddenMain = hiddenMain;
}

void CViewPrintPreview::DoFilePrintPreview() {
  // A second call leaves the preview that is already there in place.
  if (m_pPreview) return;
  m_pPreview = new CMyPreviewView(GetProgramPrinter(), [this](QPrinter* printer) {
    // If the grid is gone, the pages stay empty.
    if (m_pGrid) m_pGrid->PrintTo(*printer, true);
  });
  m_pPreview->m_onClose = [this] { OnEndPrintPreview(); };
  m_pPreview->m_onPrint = [this] {
    if (m_pGrid) m_pGrid->Print();
    OnEndPrintPreview();
  };
  layout()->addWidget(m_pPreview);
  m_pPreview->UpdatePreview();
  m_pPreview->setFocus();
}

void CViewPrintPreview::RestoreHiddenMain() {
  if (m_bEnded) return;
  m_bEnded = true;
  if (m_pHiddenMain) {
    m_pHiddenMain->show();
    // The window the grid hid becomes the application's main window again.
    SetAppMainWindow(m_pHiddenMain);
  }
  if (m_pGrid) m_pGrid->OnPreviewClosed();
}

void CViewPrintPreview::OnEndPrintPreview() {
  RestoreHiddenMain();
  // Closing runs the frame's closeEvent, whose second RestoreHiddenMain call returns at once
  // because of m_bEnded.
  window()->close();
}
