#pragma once
// Where a program finds the files it ships with (the comment library, the
// web-site templates, Tovik's sample summary). They are looked up relative to
// the program's own folder, never by a fixed path, so the same program works
// from the build tree, installed under any prefix, and after that installed
// tree was moved elsewhere:
//   <program folder>                       the build tree stages the files beside the program
//   <program folder>/../share/<program>    an installed tree (bin/ and share/ under one prefix)
#include <string>
#include <vector>

namespace core {

// The folders to search, in order.
std::vector<std::string> ShippedDataFolders(const std::string& programDir, const std::string& programName);

// The first of folder + "/" + relative (a file or a folder) that exists;
// empty when none does.
std::string FindShippedFile(const std::vector<std::string>& folders, const std::string& relative);

}  // namespace core
