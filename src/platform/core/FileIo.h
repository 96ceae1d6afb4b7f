#pragma once
// Whole-file reading, atomic saving and existence checks.
#include <string>
#include <string_view>

namespace core {

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Reads the whole file into `bytes`. On failure `error` holds the system's
// reason (the caller names the file).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

// Writes `bytes` to a temporary file in the target's folder, flushes it to
// disk and renames it over the target, so the target is either the old file
// or the complete new one. On failure the target is untouched, the temporary
// file is removed and `error` holds the system's reason.
bool SaveFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace core
