#pragma once
// The list of recently used files, most recent first, kept in the user's
// settings under the program's key and name ("Recent File List", entries
// "File1" .. "FileN"). Empty entries are kept as empty strings so the list
// always has its full size.
#include <string>
#include <vector>

class CRecentFileList {
 public:
  // `organization` and `application` name the settings file; `size` is the
  // number of entries.
  CRecentFileList(std::string organization, std::string application, int size);

  static constexpr const char* kSection = "Recent File List";
  static constexpr const char* kEntryFormat = "File%d";

  int GetSize() const { return static_cast<int>(m_entries.size()); }
  // Entry i (0-based), empty when there is none.
  std::string GetEntry(int i) const;
  int CountFilled() const;

  // Reads and writes the whole list in the settings.
  void ReadList();
  void WriteList() const;

  // Puts the path first; an equal entry further down is removed. Written at
  // once so that a crash loses nothing.
  void Add(const std::string& path);
  void Remove(int i);

  // The menu text of entry i: "&1 name" style, the path shortened to fit
  // `maxChars` characters by leaving out middle folders.
  std::string GetDisplayName(int i, int maxChars = 40) const;

 private:
  std::string m_strOrganization;
  std::string m_strApplication;
  std::vector<std::string> m_entries;
};
