#pragma once
// Schools and school groups of the summary. A category ("body") owns its
// schools, a school owns its class tables; a comparison group ("index") only
// refers to schools of the categories. Statistics roll up class -> school ->
// category; the students of each school are kept sorted by "总分" for the
// rankings.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/CjTable.h"

class FieldSet;

class CSchool {
 public:
  explicit CSchool(const std::string& name);
  ~CSchool();
  CSchool(const CSchool&) = delete;
  CSchool& operator=(const CSchool&) = delete;

  // Takes the class; its rows now belong to this school. The class count.
  int AddClass(std::unique_ptr<CCjTable> table);
  // The school's class of that label; null when it holds none.
  const CCjTable* FindClass(const std::string& label) const;

  // Class statistics, then the school's over its classes. The five lists
  // always have one entry per field afterwards, also without classes.
  void ComputeStatistics();
  // Every student of every class, in descending order of "总分" (equal
  // totals keep class and row order). The number of rows sorted; 0, and
  // the list left as it was, when no field is named "总分".
  int BuildSortedRows();
  // Where a total x goes in the sorted list (descending); -1 = append.
  int FindInsertPos(double x, int col) const;
  // Rows whose column-c value (read as an integer) lies in [lo, hi), or
  // is at least lo when hi is 0.
  int CountInRange(int col, int lo, int hi) const;
  // The school's students ranked; null without a "总分" field. Kind
  // "index": the table shares the class rows and writes their ranks.
  std::unique_ptr<CCjTable> BuildRankedTable() const;

  // The totals of the sorted rows, read once when they were sorted.
  const std::vector<double>& SortedKeys() const { return m_sortedKeys; }
  int CountRows() const;

  std::vector<std::unique_ptr<CCjTable>> m_classes;  // owned, import or file order
  std::string m_strName;
  void* m_hTreeItem = nullptr;  // the school's item in the summary tree
  FieldSet* m_pFieldSet = nullptr;
  int m_nStudents = 0;
  std::vector<CDataRow*> m_sortedRows;  // rows of the classes, by total descending
  std::vector<std::string> m_max;
  std::vector<std::string> m_sum;
  std::vector<std::string> m_avg;
  std::vector<std::uint32_t> m_excellent;
  std::vector<std::uint32_t> m_pass;

 private:
  std::vector<double> m_sortedKeys;
};

class CSchoolGroup {
 public:
  static constexpr const char* kBody = "body";
  static constexpr const char* kIndex = "index";

  explicit CSchoolGroup(const std::string& name);
  ~CSchoolGroup();
  CSchoolGroup(const CSchoolGroup&) = delete;
  CSchoolGroup& operator=(const CSchoolGroup&) = delete;

  bool IsBody() const { return m_strKind == kBody; }

  // A category's new school, sharing the category's field set; its
  // statistics and the category's are brought up to date at once, so a
  // report can read every school by field index. The member count.
  int AddSchool(const std::string& name);
  // Takes a school read or built elsewhere (statistics untouched).
  int AppendSchool(std::unique_ptr<CSchool> school);
  // A comparison group's member (not owned).
  int AddMember(CSchool* school);
  // Empties the member list; schools the group owns are deleted.
  void RemoveAll();
  // The last member whose name reads as `name` does (core::ReadName: blanks
  // of either width around it dropped); null when none.
  CSchool* FindLastSchool(const std::string& name) const;
  bool HasClassTables() const;

  // A category computes its schools first; then both kinds add up their
  // members' statistics.
  void ComputeStatistics();
  // Only the adding up, for when just one member changed.
  void AggregateStatistics();

  // The members' students merged by total (equal totals: the earlier
  // school first; totals not above 0 last, school by school); null without
  // a "总分" field. The table shares the rows and writes their ranks.
  std::unique_ptr<CCjTable> BuildMergedTable() const;
  // The merge alone, with the totals; -1 without a "总分" field.
  int MergeStudents(std::vector<CDataRow*>& rows, std::vector<double>& keys) const;

  std::vector<CSchool*> m_schools;  // member order
  std::string m_strName;
  void* m_hTreeItem = nullptr;
  FieldSet* m_pFieldSet = nullptr;
  std::string m_strKind = kBody;
  int m_nStudents = 0;
  std::vector<std::string> m_max;
  std::vector<std::string> m_sum;
  std::vector<std::string> m_avg;
  std::vector<std::uint32_t> m_excellent;
  std::vector<std::uint32_t> m_pass;

 private:
  std::vector<std::unique_ptr<CSchool>> m_owned;  // a category's schools
};

// ---- shared by the three rankings ------------------------------------------

// A list of rows in descending order of their totals.
struct RankedRun {
  const std::vector<CDataRow*>* rows = nullptr;
  const std::vector<double>* keys = nullptr;
};

// Merges the runs with a heap: the largest total above 0 first, the earlier
// run on equal totals; once no total above 0 is left, the runs are drained
// in run order. `onRow` (may be null) hears the count of rows merged so far.
class IMergeProgress {
 public:
  virtual ~IMergeProgress() = default;
  virtual void RowMerged(std::size_t merged) = 0;
};
void MergeRankedRuns(const std::vector<RankedRun>& runs, std::vector<CDataRow*>& rows, std::vector<double>& keys,
                     IMergeProgress* progress = nullptr);

// Competition ranks (1, 2, 2, 4) along the rows, written into the grade rank
// of each row's column-col cell.
void WriteCompetitionRanks(const std::vector<CDataRow*>& rows, const std::vector<double>& keys, int col);

// A ranked table of kind "index" over the field set, sharing the rows and
// showing its rank columns.
std::unique_ptr<CCjTableView> MakeIndexTable(FieldSet* fieldSet, const std::vector<CDataRow*>& rows);
