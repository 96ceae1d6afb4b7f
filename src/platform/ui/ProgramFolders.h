#pragma once
// The shipped-data folders of the running program (see
// platform/core/ShippedData.h), taken from where its executable lies.
#include <string>
#include <vector>

// programName: "velmar" or "tovik", the name of its folder under share/.
std::vector<std::string> ProgramDataFolders(const std::string& programName);
