#pragma once
// A print dialog answered by printing to a PDF file, for as long as the
// object lives.
#include <QString>
#include <QtPrintSupport/QPrinter>
#include <utility>

#include "platform/ui/PrintDriver.h"

// Answers the print dialog by printing to a PDF file at `path` (OK), or,
// without `ok`, by cancelling it; counts how often it was asked.
struct PdfDialog {
  explicit PdfDialog(QString file, bool ok = true) : path(std::move(file)) {
    previous = SetPrintDialogHook([this, ok](QPrinter& printer) {
      ++asked;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      return ok;
    });
  }
  ~PdfDialog() { SetPrintDialogHook(previous); }
  PdfDialog(const PdfDialog&) = delete;
  PdfDialog& operator=(const PdfDialog&) = delete;
  QString path;
  int asked = 0;
  PrintDialogHook previous;
};
