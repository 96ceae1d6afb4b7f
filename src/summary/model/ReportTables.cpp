/*
 * Builds the report tables that compare the schools of one category, and those that group every
 * school by category, each as a plain CReportTable filled cell by cell. The comparison builders
 * read the per-field statistic lists of CSchool and CSchoolGroup through At, so a list shorter
 * than the field set gives empty cells. The band and top-N reports share FillSchoolRows, which
 * writes one row per school that has class tables, plus a category total row. BuildTopNReport
 * rebuilds the document's all-students ranking first, because CountSchoolInTopN only reads the
 * first rows of that table.
 */
#include "summary/model/ReportTables.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "model/CjTable.h"
#include "model/FieldRecord.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "summary/model/FieldSet.h"
#include "summary/model/School.h"
#include "summary/model/TovikDoc.h"

namespace tovik {

namespace {

// A full score shown as "%d": truncated, kept within the int range (a full
// score read from a damaged file may be anything).
int TruncateScore(double v) {
  // A NaN or infinite full score shows as 0, and values past either end of int are clamped before
  // the cast, since casting an out-of-range double to int is undefined behaviour.
  if (!std::isfinite(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// Formats whole numbers for cells and titles; int counts widen to long long without loss.
std::string Int(long long v) { return core::FormatInt(v); }

// Statistic lists are read by field index; an entry that was never computed
// reads as empty or 0.
std::string At(const std::vector<std::string>& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : std::string();
}
std::uint32_t At(const std::vector<std::uint32_t>& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : 0u;
}

// Maps a page index to a category; a negative or too large page gives nullptr, which every
// comparison builder and CompareTitle treat as no category.
const CSchoolGroup* Category(const CMyDoc& doc, int page) {
  if (page < 0 || static_cast<std::size_t>(page) >= doc.m_categories.size()) return nullptr;
  return doc.m_categories[static_cast<std::size_t>(page)].get();
}

// Field indices in field-set order, used as column order by the average table and the band editor.
std::vector<int> NumericFields(const FieldSet& fields) {
  std::vector<int> out;
  for (int j = 0; j < fields.GetCount(); ++j)
    if (fields.GetField(j)->IsNumeric()) out.push_back(j);
  return out;
}

// A field with a full score of 0 is no subject: every score would be
// excellent and pass.
std::vector<int> Subjects(const FieldSet& fields) {
  std::vector<int> out;
  for (int j = 0; j < fields.GetCount(); ++j)
    if (fields.GetField(j)->IsSubject()) out.push_back(j);
  return out;
}

// The rows of the band and top-N tables: per category, one row per school
// that holds a class table (its name in column 1, then `values` from column
// `firstCol`), a light yellow 合计 row when the category has more than one
// school and students, and column 0 merged over the category's rows with its
// name. `studentColumn` puts the student counts in column 2.
void FillSchoolRows(CReportTable& t, const CMyDoc& doc, bool studentColumn, std::size_t valueCount,
                    const std::function<std::vector<int>(const CSchool&)>& values) {
  // Values start after the school name, and after the student count when there is one: column 3
  // with the count, column 2 without.
  const int firstCol = studentColumn ? 3 : 2;
  // k is the last row written; row 0 is the heading, so the first school lands on row 1, and k
  // carries on across categories.
  int k = 0;
  for (const auto& category : doc.m_categories) {
    const int first = k + 1;
    std::vector<long long> totals(valueCount, 0);
    for (const CSchool* school : category->m_schools) {
      // A school without class tables gets no row and adds nothing to the totals, though it still
      // counts in the school count tested below.
      if (school->m_classes.empty()) continue;
      ++k;
      // Grows the table one row at a time and never shrinks it below the two rows the builders
      // start with.
      t.Resize(std::max(t.GetRowCount(), k + 1), t.GetColumnCount());
      t.Set(k, 1, school->m_strName);
      if (studentColumn) t.Set(k, 2, Int(school->m_nStudents));
      const std::vector<int> v = values(*school);
      // A values list shorter than valueCount leaves the rest of the row blank and adds nothing to
      // those totals.
      for (std::size_t i = 0; i < valueCount && i < v.size(); ++i) {
        t.Set(k, firstCol + static_cast<int>(i), Int(v[i]));
        totals[i] += v[i];
      }
    }
    // A 合计 row needs more than one school and at least one student; it shows the totals summed
    // above.
    if (category->m_schools.size() > 1 && category->m_nStudents > 0) {
      ++k;
      t.Resize(std::max(t.GetRowCount(), k + 1), t.GetColumnCount());
      t.Set(k, 1, "合计", kReportCentred, kSummaryRowColour);
      if (studentColumn) t.Set(k, 2, Int(category->m_nStudents), kReportCentred, kSummaryRowColour);
      for (std::size_t i = 0; i < valueCount; ++i)
        t.Set(k, firstCol + static_cast<int>(i), Int(totals[i]), kReportCentred, kSummaryRowColour);
    }
    // Example: a category with schools on rows 1 and 2 and its 合计 on row 3 has first 1 and k 3, so
    // a span starts at row 1 in column 0; a category that took a single row needs no span.
    if (k > first) t.m_spans.push_back(CReportSpan{first, 0, k - first, 0, false});
    // Skipped when the category produced no row, so no name is written over the next category's
    // row.
    if (k >= first) t.Set(first, 0, category->m_strName);
  }
}

}  // namespace

// ---- comparison ----------------------------------------------------------------------

bool ParseCompareMode(const std::string& text, CompareMode& mode) {
  // Only exact, case-sensitive matches are accepted; on false, mode is left untouched.
  if (text == "AVER_REPORT") mode = CompareMode::Average;
  else if (text == "PER_GOOD2OVER_MAX") mode = CompareMode::Rate;
  else return false;
  return true;
}

// An out-of-range page still gives a title, with nothing between the brackets.
std::string CompareTitle(const CMyDoc& doc, int page, CompareMode mode) {
  const CSchoolGroup* category = Category(doc, page);
  return CMyDoc::GradeName(doc.m_nGrade) +
         (mode == CompareMode::Average ? "平均分比较表  [ " : "优秀率、及格率、最高分 比较表  [ ") +
         (category ? category->m_strName : std::string()) + " ]";
}

CReportTable BuildAverageTable(const CMyDoc& doc, int page, int clientWidth) {
  CReportTable t;
  const CSchoolGroup* category = Category(doc, page);
  if (!category) return t;
  const auto& schools = category->m_schools;
  const int n = static_cast<int>(schools.size());
  // With a single school there is no 综合 row, and the table holds just the heading and that school.
  const bool summary = n > 1;
  const std::vector<int> fields = NumericFields(*doc.m_pFieldSet);

  // Rows are the heading, n schools and the optional summary; columns are 学校 plus one per numeric
  // field.
  t.Resize(n + 1 + (summary ? 1 : 0), static_cast<int>(fields.size()) + 1);
  t.m_nFixedRows = 1;
  t.Set(0, 0, "学校");
  for (int i = 0; i < n; ++i)
    t.Set(i + 1, 0, schools[static_cast<std::size_t>(i)]->m_strName, kReportCentred, kSchoolRowColour);
  if (summary) t.Set(n + 1, 0, category->m_strName + "综合", kReportCentred, kSummaryRowColour);
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const int c = static_cast<int>(f) + 1;
    const int j = fields[f];
    t.Set(0, c, doc.m_pFieldSet->GetField(j)->m_szName);
    for (int i = 0; i < n; ++i)
      t.Set(i + 1, c, At(schools[static_cast<std::size_t>(i)]->m_avg, j), kReportCentred, kSchoolRowColour);
    if (summary) t.Set(n + 1, c, At(category->m_avg, j), kReportCentred, kSummaryRowColour);
  }
  // Example: a client width of 801 with 7 numeric fields gives 800 / 8 = 100 per column.
  const int width = (clientWidth - 1) / (static_cast<int>(fields.size()) + 1);
  // A client width of 0 can give a negative width, which is clamped to 0.
  t.m_widths.assign(static_cast<std::size_t>(t.GetColumnCount()), std::max(width, 0));
  t.m_strTitle = CompareTitle(doc, page, CompareMode::Average);
  return t;
}

std::string FormatRate(std::uint32_t count, int students) {
  // Example: 45 excellent of 60 students gives 45 × 100 / 60 = 75, shown as "75.00%"; no students
  // gives an empty cell rather than a division by zero.
  if (students <= 0) return std::string();
  return core::TrimLeft(core::FormatFixed(count * 100.0 / students, 7, 2)) + "%";
}

CReportTable BuildRateTable(const CMyDoc& doc, int page) {
  CReportTable t;
  const CSchoolGroup* category = Category(doc, page);
  if (!category) return t;
  const auto& schools = category->m_schools;
  const int n = static_cast<int>(schools.size());
  const bool summary = n > 1;
  const std::vector<int> fields = Subjects(*doc.m_pFieldSet);
  const int k = static_cast<int>(fields.size());

  // Rows are two heading rows, the schools from row 2 and the optional 综合 row; columns are 学校 plus
  // three per subject.
  t.Resize(n + 2 + (summary ? 1 : 0), 3 * k + 1);
  t.m_nFixedRows = 2;
  t.m_nFixedCols = 1;
  // Every column is 54 wide except the school-name column, which is 90.
  t.m_widths.assign(static_cast<std::size_t>(t.GetColumnCount()), 54);
  t.m_widths[0] = 90;
  t.m_spans.push_back(CReportSpan{0, 0, 1, 0, true});
  t.Set(0, 0, "学校");
  for (int i = 0; i < n; ++i) t.Set(i + 2, 0, schools[static_cast<std::size_t>(i)]->m_strName);
  if (summary) t.Set(n + 2, 0, "综合");

  // "0" is the adding up's starting text when no score above 0 was seen, so it shows as an empty
  // cell.
  auto highest = [](const std::string& max) { return max == "0" ? std::string() : max; };
  for (int f = 0; f < k; ++f) {
    // Subject f takes columns 1 + 3f to 3 + 3f: f = 0 gives columns 1 to 3, and f = 1 gives 4 to
    // 6.
    const int c = 1 + 3 * f;
    const int j = fields[static_cast<std::size_t>(f)];
    const CFieldRecord* record = doc.m_pFieldSet->GetField(j);
    t.m_spans.push_back(CReportSpan{0, c, 0, 2, true});
    t.Set(0, c, record->m_szName + " ( 总分 " + Int(TruncateScore(record->m_dFullScore)) + " )");
    t.Set(1, c, "优秀率");
    t.Set(1, c + 1, "及格率");
    t.Set(1, c + 2, "最高分");
    for (int i = 0; i < n; ++i) {
      const CSchool& s = *schools[static_cast<std::size_t>(i)];
      // Rates are taken over all of the school's students, not only those with a score in this
      // subject.
      t.Set(i + 2, c, FormatRate(At(s.m_excellent, j), s.m_nStudents), kReportCentred, kSchoolRowColour);
      t.Set(i + 2, c + 1, FormatRate(At(s.m_pass, j), s.m_nStudents), kReportCentred, kSchoolRowColour);
      t.Set(i + 2, c + 2, highest(At(s.m_max, j)), kReportCentred, kSchoolRowColour);
    }
    if (summary) {
      const int r = n + 2;
      t.Set(r, c, FormatRate(At(category->m_excellent, j), category->m_nStudents), kReportCentred, kSummaryRowColour);
      t.Set(r, c + 1, FormatRate(At(category->m_pass, j), category->m_nStudents), kReportCentred, kSummaryRowColour);
      t.Set(r, c + 2, highest(At(category->m_max, j)), kReportCentred, kSummaryRowColour);
    }
  }
  t.m_strTitle = CompareTitle(doc, page, CompareMode::Rate);
  return t;
}

// ---- score bands ---------------------------------------------------------------------

std::vector<int> CountSchoolBands(const CSchool& school, int col, const std::vector<int>& bounds) {
  // The school counts up to an excluded high score, 0 meaning no upper end.
  return CountBands(bounds,
                    [&](int low, int high) { return school.CountInRange(col, low, high == INT_MAX ? 0 : high + 1); });
}

std::vector<int> BandSubjects(const FieldSet& fields) { return NumericFields(fields); }

CReportTable BuildBandDefinitions(const FieldSet& fields, int clientWidth) {
  CReportTable t;
  t.Resize(2, 3);
  t.m_nFixedRows = 1;
  t.m_nFixedCols = 1;
  t.Set(0, 0, "科目");
  t.Set(0, 1, "最高分");
  t.Set(0, 2, "分段信息");
  // Example: a client width of 1000 gives widths of 100, 100 and 800.
  t.m_widths = {clientWidth / 10, clientWidth / 10, clientWidth * 8 / 10};
  int r = 0;
  for (int j : BandSubjects(fields)) {
    ++r;
    // Row 1 exists from the start, so with no numeric field the table keeps one empty row.
    t.Resize(std::max(t.GetRowCount(), r + 1), 3);
    const CFieldRecord* record = fields.GetField(j);
    t.Set(r, 0, record->m_szName);
    // Shown as stored, so that a row left as it was keeps its full score.
    t.Set(r, 1, FormatFullScore(record->m_dFullScore));
    // A field beyond the band list has no band text and shows an empty cell.
    t.Set(r, 2, j < static_cast<int>(fields.m_bands.size()) ? fields.m_bands[static_cast<std::size_t>(j)] : "",
          kReportLeft);
  }
  return t;
}

std::string SaveBandDefinitions(CMyDoc& doc, const std::vector<CBandDefinition>& rows) {
  const FieldSet& fields = *doc.m_pFieldSet;
  // These are working copies of every field's full score and band text. They go to
  // ApplyBandSettings only after every row has passed, so a refused row leaves the document
  // unchanged.
  std::vector<double> fullScores;
  std::vector<std::string> bands;
  for (int j = 0; j < fields.GetCount(); ++j) {
    fullScores.push_back(fields.GetField(j)->m_dFullScore);
    bands.push_back(j < static_cast<int>(fields.m_bands.size()) ? fields.m_bands[static_cast<std::size_t>(j)]
                                                                : std::string());
  }
  const std::vector<int> subjects = BandSubjects(fields);
  // Row r belongs to the r-th edited subject; extra rows are ignored, and subjects with no row
  // keep their values.
  for (std::size_t r = 0; r < subjects.size() && r < rows.size(); ++r) {
    const auto j = static_cast<std::size_t>(subjects[r]);
    // A band text kept as it was is read as a typed one: no report guesses
    // at either.
    const bool newBands = rows[r].bands != bands[j];
    // Every row is checked, whether kept or new, and the first message found ends the save.
    const std::string fault =
        CheckBandDefinition(*fields.GetField(subjects[r]), rows[r].fullScore, rows[r].bands, fullScores[j]);
    if (!fault.empty()) return fault;
    // Only a changed text is rewritten in ASCII number forms; an untouched one is stored exactly
    // as before.
    if (newBands) bands[j] = core::AsciiNumberForms(rows[r].bands);
  }
  doc.ApplyBandSettings(fullScores, bands);
  return std::string();
}

std::string BandReportTitle(const FieldSet& fields, int field) {
  const CFieldRecord* record = fields.GetField(field);
  // A field out of range has no record and gives an empty title.
  if (!record) return std::string();
  return "分段统计人数表 [ 科目: " + record->m_szName + " 满分: " + Int(TruncateScore(record->m_dFullScore)) + "]";
}

CReportTable BuildBandReport(const CMyDoc& doc, int field) {
  CReportTable t;
  const FieldSet& fields = *doc.m_pFieldSet;
  // A field with a full score of 0 is no subject and has no bands.
  if (field < 0 || field >= fields.GetCount() || !fields.GetField(field)->IsSubject()) return t;
  // A field with no stored band text is parsed from an empty string.
  const std::vector<int> bounds =
      ParseBandText(field < static_cast<int>(fields.m_bands.size()) ? fields.m_bands[static_cast<std::size_t>(field)]
                                                                    : std::string());
  const std::vector<std::string> labels = BandLabels(bounds);
  // The table starts with a heading row and one spare row, and FillSchoolRows grows it; columns
  // are 类别, 学校, 总人数 and then one per band label.
  t.Resize(2, 3 + static_cast<int>(labels.size()));
  t.m_nFixedRows = 1;
  t.Set(0, 0, "类别");
  t.Set(0, 1, "学校");
  t.Set(0, 2, "总人数");
  for (std::size_t i = 0; i < labels.size(); ++i) t.Set(0, 3 + static_cast<int>(i), labels[i]);
  // The band counts start in column 3, after the school's student count in column 2.
  FillSchoolRows(t, doc, true, labels.size(),
                 [&](const CSchool& school) { return CountSchoolBands(school, field, bounds); });
  t.m_strTitle = BandReportTitle(fields, field);
  return t;
}

// ---- top N ---------------------------------------------------------------------------------

const std::vector<int>& TopNList() {
  // The list is built once on first use, and the returned reference stays valid for the rest of
  // the run.
  static const std::vector<int> list{10, 20, 50, 100, 200, 500};
  return list;
}

int CountSchoolInTopN(const CCjTable* allStudents, const CSchool* school, int n) {
  if (!allStudents) return 0;
  // The top n are taken as the first n rows. This relies on the table being in ranking order, as
  // BuildAllStudentsTable builds it.
  const int m = std::min(n, allStudents->GetRowCount());
  int count = 0;
  for (int i = 0; i < m; ++i) {
    const CDataRow* row = allStudents->GetRow(i);
    // Rows are matched to the school through the m_pSchool pointer set by AddClass, so two schools
    // with the same name are still counted apart.
    if (row && row->m_pSchool == school) ++count;
  }
  return count;
}

CReportTable BuildTopNReport(CMyDoc& doc) {
  // The ranking is rebuilt on each call so the counts follow the current data.
  doc.BuildAllStudentsTable();
  const std::vector<int>& list = TopNList();
  CReportTable t;
  t.Resize(2, 2 + static_cast<int>(list.size()));
  t.m_nFixedRows = 1;
  t.Set(0, 0, "类别");
  t.Set(0, 1, "学校");
  for (std::size_t m = 0; m < list.size(); ++m) t.Set(0, 2 + static_cast<int>(m), "前" + Int(list[m]) + "名");
  const CCjTable* all = doc.m_pAllStudents.get();
  // There is no student column here, so the counts start at column 2, one per TopNList entry.
  FillSchoolRows(t, doc, false, list.size(), [&](const CSchool& school) {
    std::vector<int> counts;
    for (int n : list) counts.push_back(CountSchoolInTopN(all, &school, n));
    return counts;
  });
  return t;
}

}  // namespace tovik
