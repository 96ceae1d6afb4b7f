/*
 * Copies a class's evaluated result table, or the analysis template, into a report table for
 * showing or editing, and writes an edited template back. The result table is copied cell for cell
 * with its merged blocks. The editor table shifts every template cell one row down and one column
 * right to leave heading strips, and StoreTemplateFromEditor undoes that shift. The width helpers
 * give column widths for the expanded and compressed editor modes.
 */
#include "reports/core/ClassAnalysis.h"

#include <algorithm>

#include "model/CjTable.h"
#include "model/DataTable.h"
#include "model/GradeCj.h"
#include "platform/core/Text.h"

// Slot 0 gives "(1)班".
std::string ClassLabelOfSlot(int slot) { return core::FormatMessage("(%d)班", {std::to_string(slot + 1)}); }

CReportTable BuildClassAnalysisTable(const CGradeCj& grade, int slot) {
  CReportTable table;
  const CCjTable* cls = grade.GetClass(slot);
  // A slot without a class, or a class without an evaluated result, gives an empty table titled
  // with the grade alone.
  if (!cls || !cls->m_pResult) {
    table.m_strTitle = "成绩分析表  [ " + grade.m_strName + " ]";
    table.m_strPrintTitle = grade.m_strName + "各科成绩分析表";
    return table;
  }
  const CDataTable& result = *cls->m_pResult;
  const int rows = result.GetRowCount();
  const int cols = result.GetColumnCount();
  table.Resize(rows, cols);
  table.m_nFixedRows = rows > 0 ? 1 : 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      table.SetText(r, c, result.GetText(r, c));
      const CDataCell* cell = result.GetCell(r, c);
      // A cell whose two spans add up to more than 0 is the master of a merged block and is listed
      // with its spans.
      if (cell && cell->m_nRowSpan + cell->m_nColSpan > 0)
        table.m_spans.push_back(CReportSpan{r, c, cell->m_nRowSpan, cell->m_nColSpan});
    }
  }
  const std::string name = grade.m_strName + ClassLabelOfSlot(slot);
  table.m_strTitle = "成绩分析表  [ " + name + " ]";
  table.m_strPrintTitle = name + "各科成绩分析表";
  return table;
}

int ClassAnalysisStartSlot(const CGradeCj& grade) {
  // A negative current class means none is chosen.
  return grade.m_nCurClass >= 0 ? grade.m_nCurClass : grade.FirstClass();
}

CReportTable BuildTemplateEditorTable(const CDataTable& tmpl) {
  CReportTable table;
  const int rows = tmpl.GetRowCount();
  const int cols = tmpl.GetColumnCount();
  // The extra row 0 and column 0 stay empty as the editor's heading strips.
  table.Resize(rows + 1, cols + 1);
  table.m_nFixedRows = 1;
  table.m_nFixedCols = 1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      table.SetText(r + 1, c + 1, tmpl.GetText(r, c));
      const CDataCell* cell = tmpl.GetCell(r, c);
      if (cell && cell->m_nRowSpan + cell->m_nColSpan > 0)
        table.m_spans.push_back(CReportSpan{r + 1, c + 1, cell->m_nRowSpan, cell->m_nColSpan});
    }
  }
  return table;
}

std::vector<int> TemplateTextLengths(const CDataTable& tmpl) {
  // One length per template column; a column of empty texts keeps 0.
  std::vector<int> lengths(static_cast<std::size_t>(tmpl.GetColumnCount()), 0);
  for (int r = 0; r < tmpl.GetRowCount(); ++r)
    for (int c = 0; c < tmpl.GetColumnCount(); ++c)
      lengths[static_cast<std::size_t>(c)] =
          std::max(lengths[static_cast<std::size_t>(c)], static_cast<int>(core::GbkLength(tmpl.GetText(r, c))));
  return lengths;
}

// A longest text of 10 bytes gives 6·10 + 40 = 100 pixels.
int ExpandedColumnWidth(int textLength) { return 6 * textLength + 40; }

int CompressedColumnWidth(int clientWidth, int gridColumns) {
  // The grid count includes the heading column, so gridColumns − 1 data columns share the client
  // width less 10: width 810 with 5 grid columns gives 200.
  return gridColumns > 1 ? (clientWidth - 10) / (gridColumns - 1) : 0;
}

void StoreTemplateFromEditor(const CReportTable& editor, CDataTable& tmpl) {
  // Drops the heading strips; an editor with no data row or column gives 0.
  const int rows = std::max(editor.GetRowCount() - 1, 0);
  const int cols = std::max(editor.GetColumnCount() - 1, 0);
  tmpl.SetColumnCount(cols);
  tmpl.SetRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      tmpl.SetText(r, c, editor.GetText(r + 1, c + 1));
      CDataCell* cell = tmpl.GetCell(r, c);
      // Every span is cleared first, so a block unmerged in the editor does not keep its old span.
      cell->m_nRowSpan = 0;
      cell->m_nColSpan = 0;
    }
  }
  for (const CReportSpan& span : editor.m_spans) {
    // Span coordinates are shifted back by one and applied only where GetCell yields a cell.
    if (CDataCell* cell = tmpl.GetCell(span.row - 1, span.col - 1)) {
      cell->m_nRowSpan = span.rowSpan;
      cell->m_nColSpan = span.colSpan;
    }
  }
}
