/*
 * Drives print jobs over a QPrinter and holds the process-wide print state: the dialog hooks, the
 * lazily made program printer and a guarded pointer to the main window. RunPrintJob paints through
 * a CDC that wraps a QPainter on the printer. It calls the begin hook once, the page hook once per
 * page and the end hook once. ReportPrintFailure turns the outcome it returns into a message. Each
 * dialog function defers wholly to its hook when one is set.
 */
#include "platform/ui/PrintDriver.h"

#include <QFile>
#include <QPainter>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrintDialog>
#include <memory>

#include "platform/core/Edition.h"
#include "platform/core/Number.h"
#include "platform/ui/MessageBox.h"

namespace {
PrintDialogHook g_printDialogHook;
PageSetupHook g_pageSetupHook;
// QPointer turns null by itself when the window is destroyed, so GetAppMainWindow does not hand
// out a dangling pointer.
QPointer<QWidget> g_mainWindow;

CPrintResult Failure(std::string reason) { return CPrintResult{PrintOutcome::Failed, std::move(reason)}; }

// Why the printer would not begin: a file that cannot be written, no printer
// at all, or a printer that refused.
std::string BeginFailure(const QPrinter& printer) {
  // Only a PDF job with a file name is blamed on the file; otherwise an empty printer name means
  // there is no printer.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    return "无法写入文件 " + printer.outputFileName().toStdString();
  if (printer.printerName().isEmpty()) return "没有可用的打印机";
  return "打印机 " + printer.printerName().toStdString() + " 无法开始打印";
}

}  // namespace

CPrintResult RunPrintJob(QPrinter& printer, const std::string& docName, const CPrintCallbacks& hooks, bool preview) {
  printer.setDocName(QString::fromStdString(docName));
  QPainter painter;
  // A failed begin returns before any hook runs, so the end hook is not called for it.
  if (!painter.begin(&printer)) return Failure(BeginFailure(printer));
  const CRect page(0, 0, printer.width(), printer.height());
  CDC dc(&painter, page, true);
  CPrintInfo info;
  info.m_bPreview = preview;
  info.m_rectDraw = page;
  if (hooks.beginPrinting) hooks.beginPrinting(&dc, &info);
  CPrintResult result{PrintOutcome::Printed, std::string()};
  // The begin hook must call SetMaxPage; the default 0 against a minimum of 1 makes the job
  // NothingToPrint, and the loop never runs.
  if (info.GetMaxPage() < info.GetMinPage()) result.outcome = PrintOutcome::NothingToPrint;
  for (unsigned p = info.GetMinPage(); result.Printed() && p <= info.GetMaxPage(); ++p) {
    // begin() already opened the first page, so newPage is asked for only from the second on: with
    // pages 1 to 3 it is called before pages 2 and 3.
    if (p > info.GetMinPage() && !printer.newPage()) {
      result = Failure("打印机未接受第 " + core::FormatInt(static_cast<int>(p)) + " 页");
      break;
    }
    info.m_nCurPage = p;
    info.m_rectDraw = page;
    if (hooks.printPage) hooks.printPage(&dc, &info);
    // A page hook that clears m_bContinuePrinting fails the job at that page, and the loop
    // condition stops before the next one.
    if (!info.m_bContinuePrinting) result = Failure("第 " + core::FormatInt(static_cast<int>(p)) + " 页未能打印");
  }
  // Runs in every outcome once begin succeeded, so the printed object can release what its begin
  // hook set up.
  if (hooks.endPrinting) hooks.endPrinting(&dc, &info);
  if (!result.Printed()) {
    // Nothing half-done reaches the printer (or the file). A preview's
    // printer is never aborted: its pages belong to the preview, which
    // still shows and later frees them.
    if (!preview) printer.abort();
    painter.end();
    // A failed or empty file job leaves no partial PDF behind; a preview's output is left alone.
    if (printer.outputFormat() == QPrinter::PdfFormat && !preview && !printer.outputFileName().isEmpty())
      QFile::remove(printer.outputFileName());
    return result;
  }
  if (!painter.end()) return Failure("打印机未能完成打印");
  return result;
}

void ReportPrintFailure(const CPrintResult& result) {
  if (result.outcome != PrintOutcome::Failed) return;
  AfxMessageBox("打印失败: " + result.reason, MB_OK | MB_ICONEXCLAMATION);
}

std::string PrintDocName() { return core::InTovik() ? "各校学生汀州册" : "学生岚溪簿"; }

QPrinter& GetProgramPrinter() {
  static std::unique_ptr<QPrinter> printer;
  // Made on first use and kept for the life of the process, so the settings chosen in page set-up
  // carry over to later jobs.
  if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer;
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
  // The hook gets the printer only, not the parent, and its answer stands for the dialog's accept
  // or cancel.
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
