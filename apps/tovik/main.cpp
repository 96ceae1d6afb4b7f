// Tovik: the summary of many schools' grades.
#include <QApplication>
#include <memory>

#include "platform/core/Edition.h"
#include "summary/TovikApp.h"
#include "summary/TovikFrame.h"
#include "summary/TovikReportCommands.h"

// A failed InitInstance ends the program with status 0, without entering the event loop.
int main(int argc, char* argv[]) {
  QApplication qapp(argc, argv);
  core::SetEdition(core::Edition::Tovik);
  CTovikApp app;
  if (!app.InitInstance(QApplication::arguments())) return 0;
  tovik::CMainFrame* frame = app.GetMainFrame();
  // The frame takes ownership of the report commands, which work on the application's document.
  frame->AddDocumentCommands(std::make_unique<tovik::CReportCommands>(*app.GetDocument(), frame));
  // The exit code is whatever the Qt event loop returns when it quits.
  return QApplication::exec();
}
