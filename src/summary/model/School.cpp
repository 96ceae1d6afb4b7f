/*
 * Keeps a school's class tables and works out, per field, its highest score, sum, average, and
 * excellent and pass counts; a school group adds up its schools' figures the same way. For
 * ranking, each school sorts its filled rows by the total column into parallel row and key lists.
 * MergeRankedRuns joins such sorted runs through a tournament tree into one list, and
 * WriteCompetitionRanks writes ranks into the total cells of the shared rows. BuildSortedRows must
 * run before a ranked or merged table is built, and a school's statistics must be computed before
 * its group's, since each step reads what the earlier one left.
 */
#include "summary/model/School.h"

#include <algorithm>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "summary/model/FieldSet.h"

namespace {

// A missing cell reads as a static empty string, so the returned reference never dangles.
const std::string& CellText(const CDataRow* row, int col) {
  static const std::string empty;
  const CDataCell* cell = row->GetCell(col);
  return cell ? cell->m_strText : empty;
}

// A school or group without a field set has no fields and so no statistics.
int FieldCount(const FieldSet* fieldSet) { return fieldSet ? fieldSet->GetCount() : 0; }

const CFieldRecord* Field(const FieldSet* fieldSet, int i) { return fieldSet ? fieldSet->GetField(i) : nullptr; }

// The five statistic lists of a school or group, sized to the field count.
struct StatLists {
  std::vector<std::string>& max;
  std::vector<std::string>& sum;
  std::vector<std::string>& avg;
  std::vector<std::uint32_t>& excellent;
  std::vector<std::uint32_t>& pass;

  // Resets every list to the field count, with every entry empty or 0, so fields skipped later
  // because they are not numeric stay blank; a negative count gives empty lists.
  void Size(int fields) {
    const auto n = static_cast<std::size_t>(std::max(fields, 0));
    max.assign(n, std::string());
    sum.assign(n, std::string());
    avg.assign(n, std::string());
    excellent.assign(n, 0);
    pass.assign(n, 0);
  }
};

// A member whose lists are shorter than the field set contributes empty text or 0.
const std::string& EntryOf(const std::vector<std::string>& list, std::size_t i) {
  static const std::string empty;
  return i < list.size() ? list[i] : empty;
}

std::uint32_t EntryOf(const std::vector<std::uint32_t>& list, std::size_t i) { return i < list.size() ? list[i] : 0; }

// One member's statistics as the adding up sees them.
template <typename Member>
void AddUpMember(const Member& m, std::size_t j, std::string& max, double& maxValue, double& sum,
                 std::uint32_t& excellent, std::uint32_t& pass) {
  // Keeps the text of the first member with the strictly largest value. Starting from maxValue 0,
  // a member whose best is 0 or below never replaces the initial "0". Example: members at 95, 98
  // and 98 leave the max text from the second.
  const std::string& memberMax = EntryOf(m.m_max, j);
  const double v = core::ReadCellNumber(memberMax);
  if (v > maxValue) {
    maxValue = v;
    max = core::AsciiNumberForms(memberMax);
  }
  // The member's sum as its own statistics formatted it (rounded, "%8.1f"),
  // worked out again at every load: never text a user or a file gave.
  sum += core::ReadNumber(EntryOf(m.m_sum, j));
  excellent += EntryOf(m.m_excellent, j);
  pass += EntryOf(m.m_pass, j);
}

// A tournament tree over the runs' current rows: each step replays only the
// path of the run that won, log2(runs) comparisons. The order of the merge:
// a total above 0 beats one that is not; among totals above 0 the larger
// wins; otherwise the earlier run. Totals not above 0 all count as 0, so once
// a run reaches them it is drained before the next one; a spent run counts
// as -1 and never wins.
class CTournament {
 public:
  // The leaf count is the smallest power of two that is at least runs: 3 runs give 4 leaves. The
  // spare leaves keep key −1 and never win.
  explicit CTournament(std::size_t runs) {
    while (m_leaves < runs) m_leaves *= 2;
    m_key.assign(m_leaves, -1.0);
    m_tree.assign(2 * m_leaves, 0);
    // Each leaf node holds its own run index; matches compare run indices and look up their keys.
    for (std::size_t i = 0; i < m_leaves; ++i) m_tree[m_leaves + i] = static_cast<std::uint32_t>(i);
  }
  // Sets a run's current total before Build.
  void Place(std::size_t run, double key) { m_key[run] = key > 0.0 ? key : 0.0; }
  // Fills every inner node from the bottom up; it must follow all Place calls and come before
  // Winner, Set and Spend.
  void Build() {
    for (std::size_t i = m_leaves - 1; i >= 1; --i) m_tree[i] = Better(m_tree[2 * i], m_tree[2 * i + 1]);
  }
  // After a run's row is taken, its next key replaces the old one and only that run's path is
  // replayed.
  void Set(std::size_t run, double key) {
    Place(run, key);
    Replay(run);
  }
  void Spend(std::size_t run) {
    m_key[run] = -1.0;
    Replay(run);
  }
  // The root, node 1, holds the overall winner.
  std::size_t Winner() const { return m_tree[1]; }

 private:
  // Written so the compiler can choose without a branch: the winner of a
  // match is unpredictable.
  std::uint32_t Better(std::uint32_t a, std::uint32_t b) const {
    const double ka = m_key[a];
    const double kb = m_key[b];
    // Example: keys 250 and 250 for runs 0 and 1 give run 0, so equal totals keep the earlier
    // school; keys 0 and 0 do the same, which drains one run's zeros before the next.
    const bool aWins = (ka > kb) | ((ka == kb) & (a < b));
    return aWins ? a : b;
  }
  void Replay(std::size_t run) {
    // Walks from the leaf's parent up to the root, replaying each match on that path, log2(leaves)
    // steps in all.
    for (std::size_t at = (m_leaves + run) / 2; at >= 1; at /= 2)
      m_tree[at] = Better(m_tree[2 * at], m_tree[2 * at + 1]);
  }

  // Starts at 1 and is doubled in the constructor until it covers the runs.
  std::size_t m_leaves = 1;
  std::vector<double> m_key;          // per leaf
  std::vector<std::uint32_t> m_tree;  // winners; leaves at m_leaves + run
};

}  // namespace

// ---- CSchool -------------------------------------------------------------------

CSchool::CSchool(const std::string& name) : m_strName(name) {}

CSchool::~CSchool() = default;

// A null table adds nothing and returns the current count.
int CSchool::AddClass(std::unique_ptr<CCjTable> table) {
  if (!table) return static_cast<int>(m_classes.size());
  for (int r = 0; r < table->GetRowCount(); ++r) {
    CDataRow* row = table->GetRow(r);
    // Every row gets its table and school before the table is moved in; get() stays valid after
    // the move because the table object itself does not move. CountSchoolInTopN relies on
    // m_pSchool.
    row->m_pTable = table.get();
    row->m_pSchool = this;
  }
  m_classes.push_back(std::move(table));
  return static_cast<int>(m_classes.size());
}

// Returns the first table with exactly that label, or nullptr.
const CCjTable* CSchool::FindClass(const std::string& label) const {
  for (const auto& table : m_classes)
    if (table->m_strLabel == label) return table.get();
  return nullptr;
}

int CSchool::CountRows() const {
  int rows = 0;
  for (const auto& table : m_classes) rows += table->GetRowCount();
  return rows;
}

void CSchool::ComputeStatistics() {
  const int fields = FieldCount(m_pFieldSet);
  // The old figures are cleared before adding, so a field that is no longer numeric keeps no stale
  // values.
  StatLists{m_max, m_sum, m_avg, m_excellent, m_pass}.Size(fields);
  m_nStudents = 0;
  for (const auto& table : m_classes) {
    // Each class table's own statistics are refreshed first, because AddUpMember reads them.
    table->ComputeTovikFieldStats();
    m_nStudents += table->CountStudents();
  }
  for (int f = 0; f < fields; ++f) {
    const CFieldRecord* field = Field(m_pFieldSet, f);
    if (!field || !field->IsNumeric()) continue;
    const auto j = static_cast<std::size_t>(f);
    // "0" and 0.0 start the search for the highest score, so a field with no score above 0 keeps
    // "0".
    std::string max = "0";
    double maxValue = 0.0;
    double sum = 0.0;
    std::uint32_t excellent = 0;
    std::uint32_t pass = 0;
    for (const auto& table : m_classes) AddUpMember(*table, j, max, maxValue, sum, excellent, pass);
    m_max[j] = max;
    m_excellent[j] = excellent;
    m_pass[j] = pass;
    m_sum[j] = core::TrimLeft(core::FormatFixed(sum, 8, 1));
    // The sum is written even when it is 0. Example: a sum of 900 over 30 students gives an
    // average of "30.0"; with a sum of 0 or no students the average stays empty.
    if (sum > 0 && m_nStudents > 0) m_avg[j] = core::TrimLeft(core::FormatFixed(sum / m_nStudents, 8, 1));
  }
}

int CSchool::BuildSortedRows() {
  // Without a field set or total column nothing is sorted, and the previous sorted lists are kept.
  const int col = m_pFieldSet ? m_pFieldSet->TotalColumn() : -1;
  if (col < 0) return 0;
  struct Entry {
    double key;
    CDataRow* row;
  };
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(CountRows()));
  for (const auto& table : m_classes) {
    // Rows that FilledRows marks as empty are left out of the ranking.
    const std::vector<char> filled = table->FilledRows();
    for (int r = 0; r < table->GetRowCount(); ++r) {
      if (!filled[static_cast<std::size_t>(r)]) continue;  // no student to rank
      CDataRow* row = table->GetRow(r);
      entries.push_back({core::ReadCellNumber(CellText(row, col)), row});
    }
  }
  // One sort per change of the school, instead of an insertion per row.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key > b.key; });
  // The stable sort keeps equal totals in class order, and in row order within a class; the merge
  // later keeps that order when breaking ties.
  m_sortedRows.clear();
  m_sortedKeys.clear();
  m_sortedRows.reserve(entries.size());
  m_sortedKeys.reserve(entries.size());
  for (const Entry& entry : entries) {
    m_sortedRows.push_back(entry.row);
    m_sortedKeys.push_back(entry.key);
  }
  return static_cast<int>(entries.size());
}

// Each value is read from the row's cell in col, not from m_sortedKeys, so the rows must be in
// descending order of that column.
int CSchool::FindInsertPos(double x, int col) const {
  const int n = static_cast<int>(m_sortedRows.size());
  if (n == 0) return -1;
  auto v = [this, col](int k) {
    return core::ReadCellNumber(CellText(m_sortedRows[static_cast<std::size_t>(k)], col));
  };
  int hi = n - 1;
  // Returns −1 when there are no rows or x is not above the smallest value, which is the last one.
  if (!(x > v(hi))) return -1;
  int lo = 0;
  // Invariant: x is above v(hi), and lo only moves to rows whose value is above x; an equal value
  // returns that index at once.
  while (hi - lo > 1) {
    const int mid = (hi + lo) / 2;
    const double at = v(mid);
    if (x < at) lo = mid;
    else if (x > at) hi = mid;
    else return mid;
  }
  while (hi > 0 && x > v(hi - 1)) --hi;
  // The walk back covers row 0, which the loop never tests. Example: with values 90, 80, 70 and x
  // 85, mid 1 (80) sets hi to 1, and 85 is not above 90, so 1 is returned; x 95 walks back to 0.
  return hi;
}

int CSchool::CountInRange(int col, int lo, int hi) const {
  int count = 0;
  for (const auto& table : m_classes) {
    const std::vector<char> filled = table->FilledRows();
    for (int r = 0; r < table->GetRowCount(); ++r) {
      if (!filled[static_cast<std::size_t>(r)]) continue;
      // Scores are read as ints, and hi 0 means no upper end. Example: lo 60 with hi 70 counts 60
      // to 69, and lo 90 with hi 0 counts 90 and up.
      const int v = core::ReadCellInt(CellText(table->GetRow(r), col));
      if (hi != 0 ? (lo <= v && v < hi) : v >= lo) ++count;
    }
  }
  return count;
}

std::unique_ptr<CCjTable> CSchool::BuildRankedTable() const {
  const int col = m_pFieldSet ? m_pFieldSet->TotalColumn() : -1;
  // Returns null without a total column; the table lists m_sortedRows as BuildSortedRows last left
  // them.
  if (col < 0) return nullptr;
  auto table = MakeIndexTable(m_pFieldSet, m_sortedRows);
  // The ranks go into the shared row cells, so they show in the class tables too. Building the
  // category or all-students ranking later writes over the same cells.
  WriteCompetitionRanks(m_sortedRows, m_sortedKeys, col);
  return table;
}

// ---- CSchoolGroup ----------------------------------------------------------------

CSchoolGroup::CSchoolGroup(const std::string& name) : m_strName(name) {}

CSchoolGroup::~CSchoolGroup() = default;

int CSchoolGroup::AddSchool(const std::string& name) {
  // The new school has no class tables yet, so its statistics are zero; the group is aggregated
  // again to include it.
  auto school = std::make_unique<CSchool>(name);
  school->m_pFieldSet = m_pFieldSet;
  school->ComputeStatistics();
  AppendSchool(std::move(school));
  AggregateStatistics();
  return static_cast<int>(m_schools.size());
}

int CSchoolGroup::AppendSchool(std::unique_ptr<CSchool> school) {
  if (school) {
    // The group owns this school; m_schools keeps one order over owned and added members alike.
    m_schools.push_back(school.get());
    m_owned.push_back(std::move(school));
  }
  return static_cast<int>(m_schools.size());
}

int CSchoolGroup::AddMember(CSchool* school) {
  // A school added here is not owned: m_owned does not hold it, so it must outlive the group's use
  // of it.
  if (school) m_schools.push_back(school);
  return static_cast<int>(m_schools.size());
}

void CSchoolGroup::RemoveAll() {
  m_schools.clear();
  m_owned.clear();
}

CSchool* CSchoolGroup::FindLastSchool(const std::string& name) const {
  // A file may hold a name with blanks around it; picked from the list or
  // typed without them, it is still that school.
  const std::string wanted = core::ReadName(name);
  // The search runs from the end, so with duplicate names the latest added school is found.
  for (auto it = m_schools.rbegin(); it != m_schools.rend(); ++it)
    if (core::ReadName((*it)->m_strName) == wanted) return *it;
  return nullptr;
}

bool CSchoolGroup::HasClassTables() const {
  return std::any_of(m_schools.begin(), m_schools.end(), [](const CSchool* s) { return !s->m_classes.empty(); });
}

void CSchoolGroup::ComputeStatistics() {
  // Schools are recomputed only when IsBody() holds; otherwise their stored figures are added up
  // as they are.
  if (IsBody())
    for (CSchool* school : m_schools) school->ComputeStatistics();
  AggregateStatistics();
}

void CSchoolGroup::AggregateStatistics() {
  const int fields = FieldCount(m_pFieldSet);
  StatLists{m_max, m_sum, m_avg, m_excellent, m_pass}.Size(fields);
  m_nStudents = 0;
  for (const CSchool* school : m_schools) m_nStudents += school->m_nStudents;
  for (int f = 0; f < fields; ++f) {
    const CFieldRecord* field = Field(m_pFieldSet, f);
    if (!field || !field->IsNumeric()) continue;
    const auto j = static_cast<std::size_t>(f);
    std::string max = "0";
    double maxValue = 0.0;
    double sum = 0.0;
    std::uint32_t excellent = 0;  // 32-bit: a large category must not wrap at 65536
    std::uint32_t pass = 0;
    for (const CSchool* school : m_schools) AddUpMember(*school, j, max, maxValue, sum, excellent, pass);
    m_max[j] = max;
    m_excellent[j] = excellent;
    m_pass[j] = pass;
    // Unlike a school, the group leaves both sum and average empty when the sum is 0 or it has no
    // students, and its sum is formatted one digit wider.
    if (sum != 0.0 && m_nStudents != 0) {
      m_sum[j] = core::TrimLeft(core::FormatFixed(sum, 9, 1));
      m_avg[j] = core::TrimLeft(core::FormatFixed(sum / m_nStudents, 8, 1));
    }
  }
}

// Both lists are cleared first, so a missing total column leaves them empty; the return value is
// the total column, or −1 without one.
int CSchoolGroup::MergeStudents(std::vector<CDataRow*>& rows, std::vector<double>& keys) const {
  rows.clear();
  keys.clear();
  const int col = m_pFieldSet ? m_pFieldSet->TotalColumn() : -1;
  if (col < 0) return -1;
  std::vector<RankedRun> runs;
  for (const CSchool* school : m_schools)
    if (!school->m_sortedRows.empty()) runs.push_back({&school->m_sortedRows, &school->SortedKeys()});
  MergeRankedRuns(runs, rows, keys);
  return col;
}

std::unique_ptr<CCjTable> CSchoolGroup::BuildMergedTable() const {
  std::vector<CDataRow*> rows;
  std::vector<double> keys;
  const int col = MergeStudents(rows, keys);
  if (col < 0) return nullptr;
  auto table = MakeIndexTable(m_pFieldSet, rows);
  WriteCompetitionRanks(rows, keys, col);
  return table;
}

// ---- rankings ----------------------------------------------------------------------

void MergeRankedRuns(const std::vector<RankedRun>& runs, std::vector<CDataRow*>& rows, std::vector<double>& keys,
                     IMergeProgress* progress) {
  std::size_t total = 0;
  // A run whose rows and keys differ in length is cut to the shorter one, so both outputs grow
  // together.
  for (const RankedRun& run : runs) total += std::min(run.rows->size(), run.keys->size());
  rows.clear();
  keys.clear();
  rows.reserve(total);
  keys.reserve(total);
  // With no runs, both outputs stay empty.
  if (runs.empty()) return;
  std::vector<std::size_t> cursor(runs.size(), 0);
  std::vector<std::size_t> length(runs.size(), 0);
  CTournament tournament(runs.size() + 1);  // at least two leaves, so the root is a match
  for (std::size_t i = 0; i < runs.size(); ++i) {
    length[i] = std::min(runs[i].rows->size(), runs[i].keys->size());
    // An empty run is never placed and stays at −1, so it never wins.
    if (length[i] > 0) tournament.Place(i, (*runs[i].keys)[0]);
  }
  tournament.Build();
  // Example: run A with keys 300, 250, 0 and run B with 280, 0 merge as A300, B280, A250, A0, B0,
  // because A's 0 ties B's 0 and A is earlier.
  while (rows.size() < total) {
    const std::size_t winner = tournament.Winner();
    std::size_t& at = cursor[winner];
    rows.push_back((*runs[winner].rows)[at]);
    keys.push_back((*runs[winner].keys)[at]);
    // Progress gets the count merged so far, after each row.
    if (progress) progress->RowMerged(rows.size());
    // The keys written out are the runs' own values; only the tournament treats totals not above 0
    // as 0. A run that is used up is spent so the others can win.
    if (++at < length[winner]) tournament.Set(winner, (*runs[winner].keys)[at]);
    else tournament.Spend(winner);
  }
}

void WriteCompetitionRanks(const std::vector<CDataRow*>& rows, const std::vector<double>& keys, int col) {
  // Rows and keys are paired up to the length of the shorter list.
  const std::size_t n = std::min(rows.size(), keys.size());
  const auto c = static_cast<std::size_t>(col);
  // The rows lie scattered over the classes: fetch each row, then its cell
  // a few steps ahead of the walk.
  auto cellsOf = [&rows, c](std::size_t k) -> const CDataCell* {
    const CDataCellArray& cells = rows[k]->m_cells;
    return c < cells.size() ? &cells[c] : nullptr;
  };
  double prev = 0.0;
  int rank = 1;
  for (std::size_t k = 0; k < n; ++k) {
    // __builtin_prefetch is only a hint to the processor and changes no result.
    if (k + 16 < n) __builtin_prefetch(rows[k + 16]);
    if (k + 8 < n)
      if (const CDataCell* cell = cellsOf(k + 8)) __builtin_prefetch(cell);
    const double v = keys[k];
    // Competition ranking: a key lower than the previous one takes its 1-based position, and an
    // equal key keeps the rank. Example: keys 300, 280, 280, 250 give ranks 1, 2, 2, 4.
    if (v < prev) rank = static_cast<int>(k) + 1;
    // The rank is stored in the total column's cell; a row without that cell gets none.
    if (CDataCell* cell = rows[k]->GetCell(col)) cell->m_nGradeRank = rank;
    prev = v;
  }
}

// Rows are appended through AppendBorrowedRow, so the view holds the same CDataRow objects as the
// class tables.
std::unique_ptr<CCjTableView> MakeIndexTable(FieldSet* fieldSet, const std::vector<CDataRow*>& rows) {
  auto table = std::make_unique<CCjTableView>();
  table->m_bShowsRankColumns = true;
  table->SetFieldSet(fieldSet);
  table->SetColumnCount(FieldCount(fieldSet));
  for (CDataRow* row : rows) table->AppendBorrowedRow(row);
  return table;
}
