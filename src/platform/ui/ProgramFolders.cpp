/*
 * Asks core::ShippedDataFolders for the named program's data folders, starting from the
 * executable's directory.
 */
#include "platform/ui/ProgramFolders.h"

#include <QCoreApplication>

#include "platform/core/ShippedData.h"

std::vector<std::string> ProgramDataFolders(const std::string& programName) {
  return core::ShippedDataFolders(QCoreApplication::applicationDirPath().toStdString(), programName);
}
