#pragma once
// Printing for the windows: the print information handed to a printed
// object's begin/page/end hooks, the print job that drives those hooks over a
// printer, the print and page set-up dialogs (replaceable by tests), the
// printer settings the program keeps between jobs, and the application's
// main window, which print previews take over while they are open.
#include <QPointer>
#include <QWidget>
#include <QtPrintSupport/QPrinter>
#include <functional>
#include <string>

#include "platform/ui/CDC.h"
#include "platform/ui/WinTypes.h"

class CPrintInfo {
 public:
  void SetMaxPage(unsigned n) { m_nMaxPage = n; }
  unsigned GetMinPage() const { return m_nMinPage; }
  unsigned GetMaxPage() const { return m_nMaxPage; }

  CRect m_rectDraw;  // the page's printable area, device pixels
  unsigned m_nCurPage = 1;
  bool m_bPreview = false;
  bool m_bContinuePrinting = true;

 private:
  unsigned m_nMinPage = 1;
  // No pages until the printed object has laid them out: an object that
  // cannot lay out its pages prints none (not 65535 empty ones).
  unsigned m_nMaxPage = 0;
};

// The hooks of a printed object.
struct CPrintCallbacks {
  std::function<void(CDC*, CPrintInfo*)> beginPrinting;
  std::function<void(CDC*, CPrintInfo*)> printPage;
  std::function<void(CDC*, CPrintInfo*)> endPrinting;
};

// How a print job ended.
enum class PrintOutcome {
  Printed,         // every page reached the device
  NothingToPrint,  // the printed object laid out no page; nothing was sent
  Failed,          // the device would not begin, take a page or finish
};

struct CPrintResult {
  PrintOutcome outcome = PrintOutcome::Failed;
  std::string reason;  // why it failed, in the user's words
  bool Printed() const { return outcome == PrintOutcome::Printed; }
};

// Runs one job on the printer: begin printing, every page from the first to
// the last the begin hook laid out, end printing. A job without pages, or one
// whose printer fails to start a page, is aborted (a preview's is only ended).
CPrintResult RunPrintJob(QPrinter& printer, const std::string& docName, const CPrintCallbacks& hooks,
                         bool preview = false);

// "打印失败: <reason>" in a message box for a failed job; nothing otherwise.
void ReportPrintFailure(const CPrintResult& result);

// The name print jobs carry: the program's.
std::string PrintDocName();

// The printer the program prints on; page set-up changes it for later jobs.
QPrinter& GetProgramPrinter();

// The print dialog without page ranges, selection or printing to a file.
// False when cancelled. Tests replace it with a hook.
bool RunPrintDialog(QPrinter& printer, QWidget* parent);
using PrintDialogHook = std::function<bool(QPrinter& printer)>;
PrintDialogHook SetPrintDialogHook(PrintDialogHook hook);

// The printer's page set-up (paper, orientation, margins) for later jobs.
bool RunPageSetupDialog(QWidget* parent);
using PageSetupHook = std::function<bool(QPrinter& printer)>;
PageSetupHook SetPageSetupHook(PageSetupHook hook);

// The application's main window: the main frame, or a print preview while
// one is open. Null until one is set (or after it is destroyed).
QWidget* GetAppMainWindow();
void SetAppMainWindow(QWidget* window);
