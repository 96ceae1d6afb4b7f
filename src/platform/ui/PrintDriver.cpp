#include "platform/ui/PrintDriver.h"

#include <QFile>
#include <QPainter>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrintDialog>
#include <memory>

namespace {
PrintDialogHook g_printDialogHook;
PageSetupHook g_pageSetupHook;
QPointer<QWidget> g_mainWindow;
}  // namespace

bool RunPrintJob(QPrinter& printer, const std::string& docName, const CPrintCallbacks& hooks, bool preview) {
  printer.setDocName(QString::fromStdString(docName));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const CRect page(0, 0, printer.width(), printer.height());
  CDC dc(&painter, page, true);
  CPrintInfo info;
  info.m_bPreview = preview;
  info.m_rectDraw = page;
  if (hooks.beginPrinting) hooks.beginPrinting(&dc, &info);
  bool good = info.GetMaxPage() >= info.GetMinPage();
  for (unsigned p = info.GetMinPage(); good && p <= info.GetMaxPage(); ++p) {
    if (p > info.GetMinPage() && !printer.newPage()) {
      good = false;
      break;
    }
    info.m_nCurPage = p;
    info.m_rectDraw = page;
    if (hooks.printPage) hooks.printPage(&dc, &info);
    good = info.m_bContinuePrinting;
  }
  if (hooks.endPrinting) hooks.endPrinting(&dc, &info);
  if (!good) {
    // Nothing half-done reaches the printer (or the file).
    printer.abort();
    painter.end();
    if (printer.outputFormat() == QPrinter::PdfFormat && !preview && !printer.outputFileName().isEmpty())
      QFile::remove(printer.outputFileName());
    return false;
  }
  return painter.end();
}

QPrinter& GetProgramPrinter() {
  static std::unique_ptr<QPrinter> printer;
  if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer;
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
  if (g_printDialogHook) return g_printDialogHook(printer);
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  return dialog.exec() == QDialog::Accepted;
}

PrintDialogHook SetPrintDialogHook(PrintDialogHook hook) {
  PrintDialogHook previous = std::move(g_printDialogHook);
  g_printDialogHook = std::move(hook);
  return previous;
}

bool RunPageSetupDialog(QWidget* parent) {
  QPrinter& printer = GetProgramPrinter();
  if (g_pageSetupHook) return g_pageSetupHook(printer);
  QPageSetupDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

PageSetupHook SetPageSetupHook(PageSetupHook hook) {
  PageSetupHook previous = std::move(g_pageSetupHook);
  g_pageSetupHook = std::move(hook);
  return previous;
}

QWidget* GetAppMainWindow() { return g_mainWindow.data(); }

void SetAppMainWindow(QWidget* window) { g_mainWindow = window; }
