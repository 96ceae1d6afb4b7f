#include "grid/core/ClipboardText.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace {

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A control character is no part of a cell's text: it would show as
// nothing, and a NUL would be left out when the file is saved.
std::string CleanField(std::string_view field) {
  return core::Trim(core::CutToGbkBytes(core::DropControlCharacters(field), kPasteFieldBytes));
}

// A line ending in TAB ends in an empty field, as a spreadsheet copies a row
// whose last cells are empty: that field empties its cell like any other.
std::vector<std::string> SplitAtTabs(std::string_view line) {
  std::vector<std::string> fields;
  for (std::size_t p = 0;;) {
    const std::size_t tab = line.find('\t', p);
    fields.push_back(CleanField(line.substr(p, tab == std::string_view::npos ? std::string_view::npos : tab - p)));
    if (tab == std::string_view::npos) return fields;
    p = tab + 1;
  }
}

std::vector<std::string> SplitAtSeparators(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t p = 0;
  while (p < line.size()) {
    p = line.find_first_not_of("\t,\n", p);
    if (p == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of("\t,\n", p), line.size());
    fields.push_back(CleanField(line.substr(p, end - p)));
    p = end;
  }
  return fields;
}

}  // namespace

std::string BuildClipboardText(int minRow, int minCol, int maxRow, int maxCol, const ClipboardCellReader& cellAt) {
  std::string out;
  if (minRow > maxRow || minCol > maxCol) return out;
  for (int row = minRow; row <= maxRow; ++row) {
    if (row > minRow) out += '\n';
    for (int col = minCol; col <= maxCol; ++col) {
      if (col > minCol) out += '\t';
      std::string text;
      if (cellAt(row, col, text)) out += text.empty() ? std::string(" ") : text;
    }
  }
  return out;
}

bool SplitPasteField(std::string& line, std::string& field) {
  if (line.empty()) return false;
  const std::size_t tab = line.find('\t');
  field = core::CutToGbkBytes(std::string_view(line).substr(0, tab), kPasteFieldBytes);
  line.erase(0, tab == std::string::npos ? line.size() : tab + 1);
  return true;
}

std::vector<std::vector<std::string>> ParsePasteText(std::string_view text, bool separators) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::vector<std::string>> rows;
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t feed = text.find('\n', p);
    const bool last = feed == std::string_view::npos;
    std::string line(text.substr(p, last ? std::string_view::npos : feed - p));
    p = last ? text.size() : feed + 1;
    // The blank gives the row of an empty line its one empty field.
    if (line.empty()) line = " ";
    rows.push_back(separators ? SplitAtSeparators(line) : SplitAtTabs(line));
  }
  return rows;
}

std::string IncrementNumberText(const std::string& text) {
  if (text.empty()) return "1";
  std::size_t end = text.size();
  while (end > 0 && !IsAsciiAlnum(text[end - 1])) --end;
  if (end == 0) return text;
  std::size_t begin = end;
  while (begin > 0 && IsAsciiAlnum(text[begin - 1])) --begin;
  std::string run = "0" + text.substr(begin, end - begin);
  for (std::size_t i = run.size(); i-- > 0;) {
    if (run[i] != '9') {
      ++run[i];
      break;
    }
    run[i] = '0';
  }
  if (run[0] == '0') run.erase(0, 1);
  return text.substr(0, begin) + run + text.substr(end);
}
