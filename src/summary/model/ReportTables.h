#pragma once
// Tovik's report tables across the schools of the summary: the comparison of
// subject averages, of excellent and pass rates and highest scores (one page
// per school category), the subjects' full scores and band texts for
// editing, and the score-band and top-N tables per school grouped by
// category. Each builder makes a plain table (texts, formats, colours,
// merged blocks, fixed rows and columns, widths, title); the dialogs only
// copy it into their grids.
#include <cstdint>
#include <string>
#include <vector>

#include "model/BandText.h"
#include "model/ReportTable.h"

class CCjTable;
class CSchool;
class FieldSet;

namespace tovik {

class CMyDoc;

// Rows of the schools and of the category's summary.
constexpr std::uint32_t kSchoolRowColour = 0x00FFFFFFu;  // RGB(255, 255, 255)
constexpr std::uint32_t kSummaryRowColour = kReportTotalColour;

using ::BandLabels;
using ::ParseBandText;

// ---- comparison of the schools of one category (one page per category) ----

enum class CompareMode { Average, Rate };
// "AVER_REPORT" / "PER_GOOD2OVER_MAX"; any other text is no mode.
bool ParseCompareMode(const std::string& text, CompareMode& mode);

// Grade name + "平均分比较表  [ " or "优秀率、及格率、最高分 比较表  [ " +
// category name + " ]".
std::string CompareTitle(const CMyDoc& doc, int page, CompareMode mode);

// 学校 and one column per numeric field: the schools' averages and, with more
// than one school, the category's in a light yellow "<name>综合" row. Every
// column (clientWidth − 1) / (numeric fields + 1) wide. A page out of range
// gives an empty table.
CReportTable BuildAverageTable(const CMyDoc& doc, int page, int clientWidth);

// Two heading rows: 学校, then per subject (a numeric field with a full
// score above 0) "%s ( 总分 %d )" over
// 优秀率, 及格率, 最高分; a school's rates in per cent of its students (empty
// without students), its highest score (empty when "0"); a light yellow 综合
// row for the category when it has more than one school.
CReportTable BuildRateTable(const CMyDoc& doc, int page);
// "%7.2f%%" of count × 100 / students, left-trimmed; "" without students.
std::string FormatRate(std::uint32_t count, int students);

// ---- score bands -----------------------------------------------------------

// A school's students in each band of a column (band 0 from the first bound
// up, band i from bound i to bound i−1 less one, the last below the last
// bound; an empty cell reads 0). No bound, no band.
std::vector<int> CountSchoolBands(const CSchool& school, int col, const std::vector<int>& bounds);

// The fields whose full scores and bands are edited: every numeric field,
// whatever its full score (a full score set to 0 by mistake can be set back
// where it was set), in field order.
std::vector<int> BandSubjects(const FieldSet& fields);
// 科目, 最高分, 分段信息 and one row per edited field (name, full score, band
// text left-aligned); one empty row when there is no subject. Widths 1/10,
// 1/10 and 8/10 of clientWidth. The full score shows as stored
// (FormatFullScore), so that a row left as it was keeps it.
CReportTable BuildBandDefinitions(const FieldSet& fields, int clientWidth);

// One edited row of the definitions table.
struct CBandDefinition {
  std::string fullScore;
  std::string bands;
};
// Stores the rows into the fields in the order the table listed them (a
// missing row leaves its field as it was; a new band text is stored in its
// ASCII forms), then recomputes the statistics of every category. A new
// full score the field cannot hold, or a band text (new or kept) that is
// no list of bounds (CheckBandDefinition), is refused: the answer is the
// message naming the first such subject, and nothing is stored; "" when
// stored.
std::string SaveBandDefinitions(CMyDoc& doc, const std::vector<CBandDefinition>& rows);

// "分段统计人数表 [ 科目: %s 满分: %d]"; "" for a field out of range.
std::string BandReportTitle(const FieldSet& fields, int field);
// 类别, 学校, 总人数 and one column per band; one row per school that holds a
// class table, grouped by category, with a light yellow 合计 row for a
// category of more than one school that has students; column 0 merged over
// the category's rows and naming it. A negative field, one out of range or
// one that is no subject (full score 0) gives an empty table.
CReportTable BuildBandReport(const CMyDoc& doc, int field);

// ---- top N -------------------------------------------------------------------

// 10, 20, 50, 100, 200, 500.
const std::vector<int>& TopNList();
// Rows among the first min(n, rows) of the all-students table that belong to
// the school; 0 without a table.
int CountSchoolInTopN(const CCjTable* allStudents, const CSchool* school, int n);
// Rebuilds the all-students ranking, then 类别, 学校, 前10名 ... 前500名 with
// the schools' counts, grouped as in the band report.
CReportTable BuildTopNReport(CMyDoc& doc);

}  // namespace tovik
