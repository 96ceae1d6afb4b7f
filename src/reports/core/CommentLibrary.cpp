/*
 * Maps a comment tab set and tab to a category file, finds the folder that holds the files, and
 * reads one file into the viewer's text. File names are built from the category lists; the loader
 * tells a missing file from an unreadable one and rebuilds the text line by line.
 */
#include "reports/core/CommentLibrary.h"

#include "platform/core/FileIo.h"
#include "platform/core/Gbk.h"
#include "platform/core/Number.h"
#include "platform/core/ShippedData.h"

namespace cardchart {

const std::vector<std::string>& CommentCategories(int set) {
  static const std::vector<std::string> set0{"优生评语", "中等生评语", "后进生评语"};
  static const std::vector<std::string> set1{"总体印象", "上课", "作业",     "学习", "班务",
                                             "交际",     "特长", "存在问题", "希望"};
  static const std::vector<std::string> none;
  // Any set other than 0 or 1 gets the shared empty list, so CommentFileName then returns "".
  return set == 0 ? set0 : set == 1 ? set1 : none;
}

std::string CommentFileName(int set, int tab) {
  const std::vector<std::string>& names = CommentCategories(set);
  if (tab < 0 || static_cast<std::size_t>(tab) >= names.size()) return std::string();
  // Set 0, tab 1 gives "0" + "2" + "中等生评语" + ".txt".
  return core::FormatInt(set) + core::FormatInt(tab + 1) + names[static_cast<std::size_t>(tab)] + ".txt";
}

std::string CommentFilePath(const std::string& folder, int set, int tab) {
  return folder + "/" + CommentFileName(set, tab);
}

std::string ChooseCommentFolder(const std::vector<std::string>& dataFolders) {
  const std::string found = core::FindShippedFile(dataFolders, "pyk");
  if (!found.empty()) return found;
  // With no data folder the fallback is "./pyk".
  return (dataFolders.empty() ? std::string(".") : dataFolders.front()) + "/pyk";
}

CCommentLibraryText LoadCommentLibrary(const std::string& path) {
  CCommentLibraryText result;
  // A missing file keeps the default Missing state.
  if (!core::FileExists(path)) {
    result.text = path + "文件不存在";
    return result;
  }
  std::string bytes;
  if (!core::ReadWholeFile(path, bytes)) {
    result.state = CommentLoad::Unreadable;
    return result;
  }
  result.state = CommentLoad::Loaded;
  // The GBK bytes are converted to UTF-8 before the lines are split.
  const std::string text = core::GbkToUtf8(bytes);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    std::size_t lineEnd = end;
    // A trailing carriage return is dropped, so CRLF and LF lines both end in a single line feed;
    // a last line without a line feed still gets one, and an empty file gives empty text.
    if (lineEnd > start && text[lineEnd - 1] == '\r') --lineEnd;
    result.text.append(text, start, lineEnd - start);
    result.text += '\n';
    start = next;
  }
  return result;
}

}  // namespace cardchart
