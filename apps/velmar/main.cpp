// Velmar: the grade book of one school.
#include <QApplication>

#include "platform/core/Edition.h"
#include "reports/ReportCommands.h"
#include "shell/VelmarApp.h"

int main(int argc, char* argv[]) {
  QApplication qapp(argc, argv);
  core::SetEdition(core::Edition::Velmar);
  CVelmarApp app;
  // If InitInstance fails, the program exits with status 0 and never runs the event loop.
  if (!app.InitInstance(QApplication::arguments())) return 0;
  // The report commands are installed only after InitInstance succeeded, on its frame and
  // document.
  InstallReportCommands(*app.GetMainFrame(), *app.GetDocument());
  return QApplication::exec();
}
