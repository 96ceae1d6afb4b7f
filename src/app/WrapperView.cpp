#include "app/WrapperView.h"

#include <QAction>
#include <QKeySequence>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtPrintSupport/QPrintPreviewWidget>

#include "app/PrintFrm.h"
#include "platform/ui/CommandIds.h"

// ---------------------------------------------------------------- CMyPreviewView

namespace {
// Alt+X and X for a text whose mnemonic is X ("关闭(&C)"); none without one.
QList<QKeySequence> MnemonicKeys(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    const QChar letter = text[i + 1];
    if (letter == QLatin1Char('&')) {
      ++i;
      continue;
    }
    const QKeySequence alone(QString(letter.toUpper()));
    if (alone.isEmpty()) return {};
    return {QKeySequence(Qt::ALT | alone[0].key()), alone};
  }
  return {};
}
}  // namespace

CMyPreviewView::CMyPreviewView(const QPrinter& settings, std::function<void(QPrinter*)> paint, QWidget* parent)
    : QWidget(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)), m_paint(std::move(paint)) {
  m_printer->setPageLayout(settings.pageLayout());
  // The preview draws into pictures; no printer is needed for it.
  m_printer->setOutputFormat(QPrinter::PdfFormat);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_pToolBar = new QToolBar(this);
  auto add = [this](unsigned id, const char* text, void (CMyPreviewView::*handler)()) {
    QAction* a = m_pToolBar->addAction(QString::fromUtf8(text));
    a->setData(id);
    // A button's underlined letter works as the text promises, with Alt or
    // alone (nothing in the preview takes typing); Esc closes the preview.
    QList<QKeySequence> keys = MnemonicKeys(a->text());
    if (id == ID_PREVIEW_CLOSE) keys << QKeySequence(Qt::Key_Escape);
    a->setShortcuts(keys);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  add(ID_PREVIEW_PRINT, "打印(&P)...", &CMyPreviewView::OnPreviewPrint);
  add(ID_PREVIEW_NEXT, "下一页(&N)", &CMyPreviewView::OnNextPage);
  add(ID_PREVIEW_PREV, "上一页(&V)", &CMyPreviewView::OnPrevPage);
  add(ID_PREVIEW_NUMPAGE, "两页(&T)", &CMyPreviewView::OnTwoPages);
  add(ID_PREVIEW_ZOOMIN, "放大(&I)", &CMyPreviewView::OnZoomIn);
  add(ID_PREVIEW_ZOOMOUT, "缩小(&O)", &CMyPreviewView::OnZoomOut);
  add(ID_PREVIEW_CLOSE, "关闭(&C)", &CMyPreviewView::OnPreviewClose);
  layout->addWidget(m_pToolBar);
  m_pPreview = new QPrintPreviewWidget(m_printer.get(), this);
  m_pPreview->setViewMode(QPrintPreviewWidget::SinglePageView);
  m_pPreview->setZoomMode(QPrintPreviewWidget::FitInView);
  connect(m_pPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
    if (m_paint) m_paint(printer);
  });
  layout->addWidget(m_pPreview, 1);
}

CMyPreviewView::~CMyPreviewView() {
  // The pages shown are the printer's: the preview goes before its printer.
  delete m_pPreview;
  m_pPreview = nullptr;
}

void CMyPreviewView::UpdatePreview() { m_pPreview->updatePreview(); }

int CMyPreviewView::GetPageCount() const { return m_pPreview->pageCount(); }

int CMyPreviewView::GetCurrentPage() const { return m_pPreview->currentPage(); }

void CMyPreviewView::OnNextPage() { m_pPreview->setCurrentPage(m_pPreview->currentPage() + 1); }

void CMyPreviewView::OnPrevPage() { m_pPreview->setCurrentPage(m_pPreview->currentPage() - 1); }

void CMyPreviewView::OnTwoPages() {
  m_bTwoPages = !m_bTwoPages;
  m_pPreview->setViewMode(m_bTwoPages ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView);
}

void CMyPreviewView::OnZoomIn() { m_pPreview->zoomIn(); }

void CMyPreviewView::OnZoomOut() { m_pPreview->zoomOut(); }

void CMyPreviewView::OnPreviewClose() {
  if (m_onClose) m_onClose();
}

void CMyPreviewView::OnPreviewPrint() {
  if (m_onPrint) m_onPrint();
}

// ---------------------------------------------------------------- CWrapperView

CWrapperView::CWrapperView(QWidget* parent) : QWidget(parent) {}

CWrapperView::~CWrapperView() = default;

CPrintCallbacks CWrapperView::Callbacks() const {
  CPrintFrame* frame = m_pPrintFrame;
  CPrintCallbacks hooks;
  // One page unless the drawing says otherwise.
  hooks.beginPrinting = [](CDC*, CPrintInfo* info) { info->SetMaxPage(1); };
  hooks.printPage = [frame](CDC* dc, CPrintInfo* info) {
    if (dc && frame && frame->m_pDraw) frame->m_pDraw(dc, info, frame->m_pContext);
  };
  return hooks;
}

void CWrapperView::OnFilePrint() {
  CPrintFrame* frame = m_pPrintFrame;
  if (!frame) return;
  const bool direct = frame->m_bDirectPrint != 0;
  if (direct) frame->hide();
  QPrinter& printer = GetProgramPrinter();
  // A device that will not print is said; the frame goes on as after a print.
  if (RunPrintDialog(printer, frame)) ReportPrintFailure(RunPrintJob(printer, PrintDocName(), Callbacks()));
  if (direct) frame->ClosePrintFrame();
}

void CWrapperView::StartPreview(CPrintFrame* frame) {
  m_pPrintFrame = frame;
  DoPrintPreview(frame);
}

bool CWrapperView::DoPrintPreview(CPrintFrame* frame) {
  if (!frame) return false;
  const CPrintCallbacks hooks = Callbacks();
  auto* preview = new CMyPreviewView(GetProgramPrinter(),
                                     [hooks](QPrinter* printer) { RunPrintJob(*printer, std::string(), hooks, true); });
  preview->m_onClose = [frame] { frame->ClosePrintFrame(); };
  preview->m_onPrint = [this, frame] {
    OnFilePrint();
    frame->ClosePrintFrame();
  };
  // The preview takes the wrapper's place in the frame; the wrapper stays
  // the printing view behind it.
  QWidget* wrapper = frame->takeCentralWidget();
  if (wrapper) {
    wrapper->setParent(frame);
    wrapper->hide();
  }
  frame->setCentralWidget(preview);
  frame->m_pPreviewView = preview;
  preview->UpdatePreview();
  preview->setFocus();
  return true;
}
