/*
 * Shows a table of students in a grid whose rows are made only on demand. CStudentTexts reads each
 * text straight from the table and, when the table shows rank columns, turns the rank field into
 * the total column's grade rank, either kept as it was at show time or read live.
 * CStudentTableGrid builds the heading row and one deferred row per student in ShowTable. It then
 * answers GetItemText for rows not yet made from CStudentTexts, and fills a row's cells from the
 * same texts once OnRowCellsMade reports it made.
 */
#include "summary/StudentTableGrid.h"

#include "model/CjTable.h"
#include "model/FormulaEngine.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "summary/model/School.h"

namespace {

// The text returned by reference for a missing cell, field or school; being static, the reference
// outlives every call.
const std::string kNone;

}  // namespace

// ---- the texts --------------------------------------------------------------------

CStudentTexts::CStudentTexts(const CCjTable& table, bool schoolColumn, bool ranksAsShown)
    : m_table(table), m_nFields(table.GetColumnCount()), m_bSchool(schoolColumn) {
  // Each field is checked, so the last field named "总分" becomes the total column and the last
  // rank-formula field the rank column; either stays -1 when no field matches.
  for (int i = 0; i < m_nFields; ++i) {
    const CFieldRecord* field = table.GetField(i);
    if (!field) continue;
    if (field->m_szName == "总分") m_nTotalCol = i;
    if (formula::GetFormulaKind(field->m_szFormula) == formula::FormulaKind::Rank) m_nRankCol = i;
  }
  // Ranks are shown only when the table shows rank columns and both columns were found; otherwise
  // the rank field is read like any other.
  m_bRanks = table.m_bShowsRankColumns && m_nTotalCol >= 0 && m_nRankCol >= 0;
  // Without `ranksAsShown` m_ranks stays empty and Text reads the live rank from the cell each
  // time.
  if (!m_bRanks || !ranksAsShown) return;
  // One rank per row, taken from the total column's cell; a missing row or cell keeps 0.
  m_ranks.resize(static_cast<std::size_t>(table.GetRowCount()));
  for (int r = 0; r < table.GetRowCount(); ++r) {
    const CDataRow* row = table.GetRow(r);
    const CDataCell* cell = row ? row->GetCell(m_nTotalCol) : nullptr;
    m_ranks[static_cast<std::size_t>(r)] = cell ? cell->m_nGradeRank : 0;
  }
}

int CStudentTexts::Rows() const { return m_table.GetRowCount(); }

const CDataRow* CStudentTexts::Row(int row) const { return m_table.GetRow(row); }

// Static, so the grid can use it without a CStudentTexts; a null row or a row without a school
// gives kNone.
const std::string& CStudentTexts::SchoolName(const CDataRow* row) {
  return row && row->m_pSchool ? row->m_pSchool->m_strName : kNone;
}

const std::string& CStudentTexts::Text(int row, int field, std::string& scratch) const {
  return Text(Row(row), row, field, scratch);
}

// With a rank column at 5 and the total at 4, field 5 reads cell 4 and formats its grade rank into
// `scratch`, e.g. 12 gives "12". Other fields return the stored text itself, and a field outside
// 0..m_nFields-1 or a null row gives kNone.
const std::string& CStudentTexts::Text(const CDataRow* r, int row, int field, std::string& scratch) const {
  const bool rank = m_bRanks && field == m_nRankCol;
  const CDataCell* cell = r && field >= 0 && field < m_nFields ? r->GetCell(rank ? m_nTotalCol : field) : nullptr;
  if (!rank) return cell ? cell->m_strText : kNone;
  // A rank field whose total cell is missing shows empty, through `scratch` like any made text.
  if (!cell) return scratch = std::string();
  return scratch = core::FormatInt(m_ranks.empty() ? cell->m_nGradeRank : m_ranks[static_cast<std::size_t>(row)]);
}

// Returns a copy, so the local `scratch` may go. With the school column, grid column 3 is field 2.
std::string CStudentTexts::CellText(int row, int col) const {
  const CDataRow* r = Row(row);
  if (m_bSchool && col == 0) return SchoolName(r);
  std::string scratch;
  return Text(row, m_bSchool ? col - 1 : col, scratch);
}

// ---- the grid ----------------------------------------------------------------------

CStudentTableGrid::CStudentTableGrid(QWidget* parent) : CGridCtrl(0, 0, 0, 0, CGridProfile::Tovik(), parent) {}

CStudentTableGrid::~CStudentTableGrid() = default;

void CStudentTableGrid::ShowTable(const CCjTable& table, bool schoolColumn, bool ranksAsShown) {
  // The rows of the table before go before anything of the new one comes
  // in: none of them may be made from the new table.
  ReleaseTable();
  // The texts must exist before the columns are counted, since the count comes from them.
  m_texts = std::make_unique<CStudentTexts>(table, schoolColumn, ranksAsShown);
  const int first = schoolColumn ? 1 : 0;
  // For example, 8 fields with the school column give 9 columns.
  const int columns = m_texts->Fields() + first;
  SetColumnCount(columns);
  SetFixedRowCount(1);
  if (schoolColumn) SetItemText(0, 0, "学校");
  for (int i = 0; i < m_texts->Fields(); ++i) {
    const CFieldRecord* field = table.GetField(i);
    SetItemText(0, i + first, field ? field->m_szName : std::string());
  }
  // The rows below take their format from the heading row.
  for (int c = 0; c < columns; ++c) SetItemFormat(0, c, kCellFormat);
  // One row per student plus the heading: 100000 students give 100001 rows, none made yet.
  SetRowCountDeferred(table.GetRowCount() + 1);
}

// The texts go first, so that no GetItemText during the emptying reads the table that is about to
// go.
void CStudentTableGrid::ReleaseTable() {
  m_texts.reset();
  SetRowCount(0);
  SetColumnCount(0);
  m_arColWeights.clear();
}

// Width is weight × client width / total weight: with a client width of 900 and a display width of
// 80 plus 10 for the school column, d is 90 and the school column gets 10 × 900 / 90 = 100. If d
// is 0 or less every column gets 0; a kept negative weight is stored as 0.
void CStudentTableGrid::ShareWidthsByFields(bool keepWeights) {
  if (!m_texts) return;
  const int first = m_texts->HasSchoolColumn() ? 1 : 0;
  const int columns = GetColumnCount();
  const int cw = GetClientWidth();
  const CCjTable& table = m_texts->Table();
  const int d = table.GetDisplayWidth() + (first ? 10 : 0);
  if (keepWeights) m_arColWeights.assign(static_cast<std::size_t>(columns), 0);
  for (int c = 0; c < columns; ++c) {
    const int weight = first && c == 0 ? 10 : table.GetColumnDisplayWidth(c - first);
    if (keepWeights) m_arColWeights[static_cast<std::size_t>(c)] = static_cast<unsigned>(weight > 0 ? weight : 0);
    SetColumnWidth(c, d > 0 ? weight * cw / d : 0);
  }
}

// Only body rows not yet made read from the texts, at row - 1 since grid row 0 is the heading; the
// heading and made rows answer from the base grid.
std::string CStudentTableGrid::GetItemText(int row, int col) const {
  if (m_texts && row >= 1 && row <= m_texts->Rows() && IsValid(row, col) && !IsRowMade(row))
    return m_texts->CellText(row - 1, col);
  return CGridCtrl::GetItemText(row, col);
}

// Rows outside the body are ignored; a cell the grid does not have is skipped.
void CStudentTableGrid::OnRowCellsMade(int row) {
  if (!m_texts || row < 1 || row > m_texts->Rows()) return;
  const CDataRow* r = m_texts->Row(row - 1);
  const int first = m_texts->HasSchoolColumn() ? 1 : 0;
  auto fill = [this, row](int col, const std::string& text) {
    if (CGridCell* cell = GetCell(row, col)) {
      cell->m_strText = text;
      cell->m_nFormat = kCellFormat;
    }
  };
  if (first) fill(0, CStudentTexts::SchoolName(r));
  std::string scratch;
  // One `scratch` serves every field: fill copies the text into the cell before the next call
  // overwrites it.
  for (int i = 0; i < m_texts->Fields(); ++i) fill(i + first, m_texts->Text(row - 1, i, scratch));
}
