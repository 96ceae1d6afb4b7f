// The ranking of every student of the summary.
#include "summary/model/TovikDoc.h"

namespace tovik {

namespace {

// Moves the progress bar in whole percents, never backwards.
class CMergeProgress : public IMergeProgress {
 public:
  CMergeProgress(ISummaryHost& host, std::size_t total) : m_host(host), m_total(total) {}
  void RowMerged(std::size_t merged) override {
    if (m_total == 0) return;
    const int p = static_cast<int>(merged * 100 / m_total);
    if (p > m_shown) {
      m_shown = p;
      m_host.SetProgress(p);
    }
  }

 private:
  ISummaryHost& m_host;
  std::size_t m_total;
  int m_shown = 0;
};

}  // namespace

int CMyDoc::BuildAllStudentsTable() {
  if (m_categories.empty() || m_pFieldSet->GetCount() == 0) return 0;
  if (!m_pAllStudents) m_pAllStudents = std::make_unique<CCjTableView>();
  CCjTableView& table = *m_pAllStudents;
  table.m_strOrigin = "outschool";
  table.m_bShowsRankColumns = true;
  table.SetFieldSet(m_pFieldSet.get());
  table.DetachRows();
  table.SetColumnCount(m_pFieldSet->GetCount());

  m_pHost->BeginProgress("正在对所有学生汇总处理，并排名显示，请稍候");
  // Merging every school at once, in category and school order, gives the
  // order of merging the categories' merged tables: the largest total
  // first, equal totals to the earlier category and then school, and the
  // totals not above 0 last, category by category and school by school.
  const int col = m_pFieldSet->TotalColumn();
  std::vector<RankedRun> runs;
  std::size_t total = 0;
  if (col >= 0)
    for (const auto& category : m_categories)
      for (const CSchool* school : category->m_schools)
        if (!school->m_sortedRows.empty()) {
          runs.push_back({&school->m_sortedRows, &school->SortedKeys()});
          total += school->m_sortedRows.size();
        }
  std::vector<CDataRow*> merged;
  std::vector<double> mergedKeys;
  CMergeProgress progress(*m_pHost, total);
  MergeRankedRuns(runs, merged, mergedKeys, &progress);
  m_pHost->SetProgressText("处理完毕!");
  m_pHost->EndProgress();

  for (CDataRow* row : merged) table.AppendBorrowedRow(row);
  if (col >= 0) WriteCompetitionRanks(merged, mergedKeys, col);
  return static_cast<int>(merged.size());
}

}  // namespace tovik
