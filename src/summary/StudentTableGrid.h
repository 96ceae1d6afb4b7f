#pragma once
// The read-only grid over a table of students that Tovik shows: a class
// copied for the main view, or the ranked students of a school, a category
// or the whole summary. A "学校" column may come first; the "=index" column
// of a ranked table shows the rank its ranking has just written.
//
// A category or the whole summary of a city runs past a hundred thousand
// students, of which a window shows a few dozen: as in Velmar's grade grid,
// a row's cells are made and filled from the table only when the row is
// first shown or asked for, and the text of a row not made yet is read from
// the table, so that exporting or measuring the rows makes none.
//
//     CStudentTableGrid grid(parent);
//     grid.ShowTable(table, true, true);  // table stays until ReleaseTable
//     grid.ShareWidthsByFields(false);    // or widths of the owner's own
#include <memory>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"

class CCjTable;
class CDataRow;

// What the grid shows of a table, read straight from the table.
class CStudentTexts {
 public:
  // `ranksAsShown`: the ranks the table has now are kept, since another
  // ranking of the same rows may write its own into the shared cells while
  // the table shows; without it the ranks are read from the cells.
  CStudentTexts(const CCjTable& table, bool schoolColumn, bool ranksAsShown);

  const CCjTable& Table() const { return m_table; }
  int Rows() const;
  // The table's columns; the grid has one more with the school column.
  int Fields() const { return m_nFields; }
  bool HasSchoolColumn() const { return m_bSchool; }
  const CDataRow* Row(int row) const;
  static const std::string& SchoolName(const CDataRow* row);
  // The text of a field of row `row`, in `scratch` when it is made (a rank)
  // rather than stored.
  const std::string& Text(int row, int field, std::string& scratch) const;
  // The same for a row already looked up (`r` is Row(row)).
  const std::string& Text(const CDataRow* r, int row, int field, std::string& scratch) const;
  // The text of the grid cell (row, col) below the heading row.
  std::string CellText(int row, int col) const;

 private:
  const CCjTable& m_table;
  int m_nFields = 0;
  int m_nTotalCol = -1;
  int m_nRankCol = -1;
  bool m_bRanks = false;
  bool m_bSchool = false;
  // The ranks as the table was shown: another ranking of the same rows
  // (全体学生排名表, 前N名) writes its own into the shared cells later.
  std::vector<int> m_ranks;
};

class CStudentTableGrid : public CGridCtrl {
 public:
  static constexpr unsigned kCellFormat = 0x8025;  // centred, vertically centred, single line, end ellipsis

  explicit CStudentTableGrid(QWidget* parent);
  ~CStudentTableGrid() override;

  // The heading row ("学校" first when asked for, then the field names) and
  // one waiting row per student, every cell in kCellFormat. The grid reads
  // the table until ReleaseTable or the next ShowTable: the table must stay
  // until then. Column widths are left to the owner.
  void ShowTable(const CCjTable& table, bool schoolColumn, bool ranksAsShown);
  // Forgets the table and empties the grid (no rows, no columns); call it
  // before the table goes.
  void ReleaseTable();
  // The shown table's texts; null when none is shown.
  const CStudentTexts* Texts() const { return m_texts.get(); }

  // Each column's share of the client width in proportion to its field's
  // display width (the school column counts 10). With `keepWeights` the
  // weights stay in the grid, so that a resize keeps the proportions.
  void ShareWidthsByFields(bool keepWeights);

  // A row not made yet answers from the table without being made.
  std::string GetItemText(int row, int col) const override;

 protected:
  void OnRowCellsMade(int row) override;

 private:
  std::unique_ptr<CStudentTexts> m_texts;
};
