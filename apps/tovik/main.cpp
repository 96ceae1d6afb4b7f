// Tovik: the summary of many schools' grades.
#include <QApplication>

#include "platform/core/Edition.h"
#include "summary/TovikApp.h"

int main(int argc, char* argv[]) {
  QApplication qapp(argc, argv);
  core::SetEdition(core::Edition::Tovik);
  CTovikApp app;
  if (!app.InitInstance(QApplication::arguments())) return 0;
  return QApplication::exec();
}
