#pragma once
// The report card's comment library: text files of ready-made phrases, one
// per category, in the folder "pyk" beside the program. Two sets of tabs
// choose the file; the program only reads them (GBK text lines).
#include <string>
#include <vector>

namespace cardchart {

constexpr int kCommentTabSets = 2;

// The category names of tab set 0 (three) or 1 (nine); empty for others.
const std::vector<std::string>& CommentCategories(int set);
// "<set><tab + 1><category>.txt", for example 02中等生评语.txt; empty for a
// tab the set does not have.
std::string CommentFileName(int set, int tab);
std::string CommentFilePath(const std::string& folder, int set, int tab);

// The first "pyk" folder among the program's shipped-data folders (see
// platform/core/ShippedData.h; the first one is the program's own folder);
// when none has one, "pyk" in the first folder, whose files are then
// reported missing.
std::string ChooseCommentFolder(const std::vector<std::string>& dataFolders);

enum class CommentLoad { Missing, Unreadable, Loaded };

struct CCommentLibraryText {
  CommentLoad state = CommentLoad::Missing;
  // Missing: the path followed by "文件不存在"; Loaded: every line of the
  // file followed by a line feed; Unreadable: empty (the viewer keeps its
  // text and the user is told "文件打开错误!").
  std::string text;
};

CCommentLibraryText LoadCommentLibrary(const std::string& path);

}  // namespace cardchart
