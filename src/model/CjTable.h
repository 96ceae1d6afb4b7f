#pragma once
// One class of students: a data table with one column per field of its grade,
// the class's identity and teachers, its statistics, ranks, row filter and the
// aggregate formulas of the analysis templates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/DataTable.h"
#include "model/FieldList.h"

class CGradeCj;

// How a grade attaches a class:
//     table->AttachGrade(grade, grade);   // CGradeCj implements IClassOwner
// which makes the grade's records the table's field list and its class
// template the one EvalClassTemplate evaluates. The grade also sets
// m_nClassNo, m_strLabel and sizes m_teachers. AttachGrade(nullptr, nullptr)
// detaches. A table without an owner uses its own m_fields.
// A temporary table that should see a grade's records without copying them
// (the grade-rank computation) attaches to that grade the same way, borrows
// the classes' rows as a view (CCjTableView) and is simply destroyed
// afterwards.
class CCjTable : public CDataTable {
 public:
  CCjTable();
  ~CCjTable() override;

  void AttachGrade(CGradeCj* grade, const IClassOwner* owner);
  bool HasGrade() const { return m_pOwner != nullptr; }

  // The field list: the owner's records when attached, else m_fields.
  const CFieldRecordArray& Fields() const;
  int GetFieldCount() const;
  // Record i of the field list (the grade's, or Tovik's shared field set);
  // null when i is out of range.
  const CFieldRecord* GetField(int i) const;
  // Exact name lookups over the first column-count records; -1 when none.
  int FindLastField(const std::string& name) const;
  int FindFirstField(const std::string& name) const;

  int GetColumnDisplayWidth(int col) const;
  int GetDisplayWidth() const;

  int SumColumn(int col, double& total) const;                        // 1 / 0; over the students
  int SumColumnByName(const std::string& name, double& total) const;  // column or -1

  int SortByField(const std::string& name, int order);  // column or -1
  using CDataTable::FillRankColumn;
  void FillRankColumn(const std::string& name, int dst);
  int ApplyIndexFormula(int col, const std::string& formula);  // 1

  void ComputeClassRanks();
  void WriteGradeRanks(int col);
  void ComputeFieldStats();

  int FilterRows(const std::string& condition);  // count, 0 when malformed
  int CountInRange(int col, int lo, int hi) const;
  int ApplyFieldChange(int col, const std::string& mask);  // 1 changed, 0 nothing
  int AddCharField(const std::string& name, int width);    // 1 / 0 (name too long)
  int AddFieldCopy(const CFieldRecord& record);            // 1
  void DeleteAllRows();
  // Whether somebody has filled the row: a cell outside the formula columns
  // holds more than blanks. What formulas put into a row does not count.
  // A row nobody filled is no student: no statistic, count, rank or report
  // takes it in (a filled row with an empty score still counts).
  bool IsRowFilled(int row) const;
  // One entry per row: 1 for a filled row, 0 for one nobody filled.
  std::vector<char> FilledRows() const;
  // The students of the class: the rows somebody filled.
  int CountStudents() const;
  // The rows up to and including the last filled one; 0 when none is.
  int CountFilledRows() const;
  int EvalClassTemplate();  // 1 done, 0 no grade or no template

  // The class's static page: a heading with the grade name and label, the
  // field names and every row's cell texts, GBK, each line ending in
  // CR CR LF and the last without one. Texts are HTML-escaped. Replaces
  // the file atomically; 1 written, 0 not (error says why).
  int ExportHtml(const std::string& path, std::string* error = nullptr) const;
  // The page's bytes as ExportHtml writes them.
  std::string BuildHtmlPage() const;

  // ---- Tovik -----------------------------------------------------------
  // The summary's shared field set reaches a class through the same seam
  // as a grade (it has no class template). Null detaches.
  void SetFieldSet(const IClassOwner* fieldSet) { AttachGrade(nullptr, fieldSet); }
  const IClassOwner* GetFieldSet() const { return m_pOwner; }
  // Makes this table a copy of the source's cells (texts only, no ranks)
  // and takes the source's field list when it has none. The row count.
  int CopyTable(const CCjTable& source);
  // Tovik's per-field class statistics: maximum text, sum ("%8.1f"),
  // average ("%8.2f", "" without rows) and the counts of scores at 4/5 and
  // 3/5 of the full score. ComputeFieldStats runs it in Tovik.
  void ComputeTovikFieldStats();

  // Aggregate formulas over this class: sum( aver( max( min( count( per(
  // classname(; any other text comes back without its blanks.
  std::string EvalFormula(const std::string& formula) const;
  // 1 true, 0 false, -1 malformed. Comparisons >= <= > = < joined by 且 and
  // 或 (或 binds looser); operands are field names or numbers.
  int EvalCondition(int row, const std::string& condition) const;
  int CountTrue(const std::string& condition, int& count) const;  // 1 / 0 malformed
  // A number written in the condition (formula::ReadsAsNumber) is that
  // number, even where a field bears its name; else the first field so
  // named gives the row's cell.
  double GetOperandValue(int row, const std::string& operand) const;
  std::string FormulaSum(const std::string& name) const;
  std::string FormulaAver(const std::string& name) const;  // "" over no rows
  std::string FormulaMax(const std::string& name) const;
  std::string FormulaMin(const std::string& name) const;
  std::string FormulaCount(const std::string& condition) const;
  std::string FormulaPer(const std::string& condition) const;  // "" over no rows

  int m_nClassNo = -1;
  std::string m_strLabel;
  std::string m_strHeadTeacher;
  std::vector<std::string> m_teachers;    // per field
  CGradeCj* m_pGrade = nullptr;           // owner grade; set with AttachGrade
  std::unique_ptr<CDataTable> m_pResult;  // class template evaluated here
  int m_nSpare = 0;
  CFieldRecordArray m_fields;      // own records, used without a grade
  std::vector<std::string> m_max;  // per field, by ComputeFieldStats
  std::vector<std::string> m_min;
  std::vector<std::string> m_avg;
  // Tovik
  std::vector<std::string> m_sum;          // per field, by ComputeTovikFieldStats
  std::vector<std::uint32_t> m_excellent;  // scores >= 4/5 of the full score
  std::vector<std::uint32_t> m_pass;       // scores >= 3/5 (the excellent ones too)
  std::string m_strOrigin;                 // "inschool" / "outschool" for ranked tables
  // A ranked table shows, in its rank field ("=index"), the grade rank of
  // "总分" the ranking wrote rather than the field's own text. Set where a
  // ranked table is built.
  bool m_bShowsRankColumns = false;
  void* m_hTreeItem = nullptr;  // the class's item in the summary tree

 private:
  // 1 for each column a user fills, 0 for a formula column.
  std::vector<char> InputColumns() const;
  static bool IsFilled(const CDataRow* row, const std::vector<char>& input);
  // The students among FilledRows' entries.
  static int CountOf(const std::vector<char>& filled);
  // The total of column col over the rows that filled marks.
  double SumOver(int col, const std::vector<char>& filled) const;
  int CountTrue(const std::string& condition, const std::vector<char>& filled, int& count) const;
  void WriteRanks(int col, int type);
  int EvalComparison(int row, const std::string& text) const;
  // Statistics of one column shared by the formulas and ComputeFieldStats.
  std::string MaxText(int col) const;
  std::string MinText(int col) const;
  std::string AverageText(int col, int width, int decimals) const;  // "" over no rows

  const IClassOwner* m_pOwner = nullptr;
};

// A class table over rows that class tables own (the grade-rank table, the
// merged table of a selection, Tovik's ranked tables): like every view it
// cannot make a row, nor copy another table's.
class CCjTableView : public CRowView<CCjTable> {
 public:
  int CopyTable(const CCjTable& source) = delete;
};
