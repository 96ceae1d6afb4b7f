/*
 * Builds the ordered list of folders where shipped files are looked for, and returns the first
 * path under them that exists as a file or folder. Both folder paths are lexically normalised.
 */
#include "platform/core/ShippedData.h"

#include <filesystem>

#include "platform/core/FileIo.h"

namespace core {

namespace {

std::string Normal(const std::string& path) {
  std::string out = std::filesystem::u8path(path).lexically_normal().u8string();
  // Normalising "dir/" keeps its trailing slash, so it is dropped here to avoid a doubled slash
  // when "/" + relative is appended. A lone "/" is kept.
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

std::vector<std::string> ShippedDataFolders(const std::string& programDir, const std::string& programName) {
  return {Normal(programDir), Normal(programDir + "/../share/" + programName)};
}

std::string FindShippedFile(const std::vector<std::string>& folders, const std::string& relative) {
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + relative;
    if (FileExists(path) || DirectoryExists(path)) return path;
  }
  return std::string();
}

}  // namespace core
