#pragma once
// The class analysis: one class's result table (the grade's class-analysis
// template evaluated for it) as the report shows it, and the template
// editor's table with its merged blocks, kept one row and one column away
// from the template for the editor's heading strips.
#include <string>
#include <vector>

#include "model/ReportTable.h"

class CDataTable;
class CGradeCj;

// The class label a slot is shown with: "(%d)班" with slot + 1.
std::string ClassLabelOfSlot(int slot);

// The result table of the class in `slot`, as evaluated before: its texts,
// the first row fixed (when there is a row), the merged blocks of the
// template, and the titles. A free slot (a grade without classes) gives an
// empty table titled with the grade alone.
CReportTable BuildClassAnalysisTable(const CGradeCj& grade, int slot);

// The slot the report opens on: the current class, else the first class.
int ClassAnalysisStartSlot(const CGradeCj& grade);

// ---- the template editor ----------------------------------------------------
// (template rows + 1) x (template columns + 1), one fixed row and column
// left empty; template cell (r, c) at (r + 1, c + 1) with its spans.
CReportTable BuildTemplateEditorTable(const CDataTable& tmpl);
// Per template column, the GBK length of its longest text.
std::vector<int> TemplateTextLengths(const CDataTable& tmpl);
// Column width in the mode "展开字段" for a column whose longest text has
// `textLength` bytes.
int ExpandedColumnWidth(int textLength);
// Width of every data column in the mode "压缩字段" (the 10-pixel heading
// column aside); 0 when the grid has no data column.
int CompressedColumnWidth(int clientWidth, int gridColumns);
// Writes the editor's table back: the template takes its size less the
// heading row and column, every text, and the spans of the merged blocks
// (every other cell 0).
void StoreTemplateFromEditor(const CReportTable& editor, CDataTable& tmpl);
