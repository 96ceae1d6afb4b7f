#pragma once
// The plain text in which grids exchange blocks of cells through the
// clipboard and drag and drop, and the counting of the series fill.
//
// Text: one line per row of the selection's bounding range, separated by "\n"
// (none after the last); in a line one field per column, separated by TAB
// (none after the last). A selected cell gives its text, or one blank when it
// is empty; a cell of the range that is not selected gives an empty field.
// The texts here are UTF-8; the clipboard's legacy byte form is the window's
// business.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The format that marks text dragged or copied from grid cells, beside the
// plain text itself.
constexpr const char* kGridCellsFormat = "application/x-grid-cells";

// A pasted field holds at most this many GBK bytes (cut at a whole character).
constexpr std::size_t kPasteFieldBytes = 255;

// Whether grid cell (row, col) is selected; when it is, `text` is its text.
using ClipboardCellReader = std::function<bool(int row, int col, std::string& text)>;

// The text of the range minRow..maxRow, minCol..maxCol (inclusive); "" for an
// empty range.
std::string BuildClipboardText(int minRow, int minCol, int maxRow, int maxCol, const ClipboardCellReader& cellAt);

// Takes the first TAB-separated field off `line` into `field` (cut to
// kPasteFieldBytes), leaving the rest after the TAB in `line`. False, nothing
// taken, when the line is empty; so a TAB at the end of a line gives no field.
bool SplitPasteField(std::string& line, std::string& field);

// Pasted or dropped text as rows of fields, ready to store: each field less
// its control characters, cut to kPasteFieldBytes and trimmed of white space
// (so a blank and a carriage return vanish). Text after a NUL is ignored. An empty line inside the text
// gives a row with one empty field; an empty last line gives no row. A TAB
// at the end of a line is followed by one more, empty, field.
// With `separators` (the grid profile's bPasteSeparators) a line is split at
// every TAB and comma instead, runs of them counting as one, so no field is
// empty.
std::vector<std::vector<std::string>> ParsePasteText(std::string_view text, bool separators = false);

// The series fill's "plus one": the last run of ASCII digits and letters
// counts up ("41" 42, "009" 010, "99" 100, "A" B, "学号9" 学号10, "1班" 2班);
// everything else is copied unchanged, a text without digits or letters
// included. An empty text gives "1".
std::string IncrementNumberText(const std::string& text);
