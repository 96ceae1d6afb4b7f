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

class CCjTable;
class CSchool;
class FieldSet;

namespace tovik {

class CMyDoc;

// Cell formats: centred or left-aligned, vertically centred, one line, end
// ellipsis.
constexpr unsigned kTableCentred = 0x8025;
constexpr unsigned kTableLeft = 0x8024;
// Colours are 0x00BBGGRR; kTableNoColour keeps the grid's own colour.
constexpr std::uint32_t kTableNoColour = 0xFF000000u;
constexpr std::uint32_t kSchoolRowColour = 0x00FFFFFFu;   // RGB(255, 255, 255)
constexpr std::uint32_t kSummaryRowColour = 0x0080FFFFu;  // RGB(255, 255, 128)

struct CReportCell {
    std::string text;
    unsigned format = kTableCentred;
    std::uint32_t background = kTableNoColour;
};

// A merged block: the master cell, further rows below and further columns
// to the right. `plain` blocks are header blocks (the grid's MergeCellsPlain);
// the others are ordinary unlocked merges.
struct CReportSpan {
    int row = 0;
    int col = 0;
    int rowSpan = 0;
    int colSpan = 0;
    bool plain = false;
    bool operator==(const CReportSpan& o) const
    {
        return row == o.row && col == o.col && rowSpan == o.rowSpan && colSpan == o.colSpan && plain == o.plain;
    }
};

class CReportTable {
public:
    // Keeps the cells that stay inside; new cells are empty.
    void Resize(int rows, int cols);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    // Out of range: a shared empty cell for reading, nothing for writing.
    const CReportCell& Cell(int r, int c) const;
    const std::string& Text(int r, int c) const { return Cell(r, c).text; }
    void Set(int r, int c, const std::string& text, unsigned format = kTableCentred,
             std::uint32_t background = kTableNoColour);
    void SetBackground(int r, int c, std::uint32_t colour);
    // The texts of one row (empty out of range).
    std::vector<std::string> Row(int r) const;

    int m_nFixedRows = 0;
    int m_nFixedCols = 0;
    std::vector<CReportSpan> m_spans;
    std::vector<int> m_widths;  // pixels per column; empty keeps the grid's widths
    std::string m_strTitle;     // window and print title; empty keeps the caption

private:
    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<std::vector<CReportCell>> m_cells;
};

// ---- comparison of the schools of one category (one page per category) ----

enum class CompareMode { Average, Rate };
// "AVER_REPORT" / "PER_GOOD2OVER_MAX"; any other text is no mode.
bool ParseCompareMode(const std::string& text, CompareMode& mode);

// Records of type 'N'.
int CountNumericFields(const FieldSet& fields);

// Grade name + "平均分比较表  [ " or "优秀率、及格率、最高分 比较表  [ " +
// category name + " ]".
std::string CompareTitle(const CMyDoc& doc, int page, CompareMode mode);

// 学校 and one column per numeric field: the schools' averages and, with more
// than one school, the category's in a light yellow "<name>综合" row. Every
// column (clientWidth − 1) / (numeric fields + 1) wide. A page out of range
// gives an empty table.
CReportTable BuildAverageTable(const CMyDoc& doc, int page, int clientWidth);

// Two heading rows: 学校, then per numeric field "%s ( 总分 %d )" over
// 优秀率, 及格率, 最高分; a school's rates in per cent of its students (empty
// without students), its highest score (empty when "0"); a light yellow 综合
// row for the category when it has more than one school.
CReportTable BuildRateTable(const CMyDoc& doc, int page);
// "%7.2f%%" of count × 100 / students, left-trimmed; "" without students.
std::string FormatRate(std::uint32_t count, int students);

// ---- score bands -----------------------------------------------------------

// The bounds written in a band text: every piece between dashes whose
// integer value is positive, in the order written.
std::vector<int> ParseBandBounds(const std::string& text);
// "%d以上", "%d-%d" ..., "%d以下"; no bound, no label.
std::vector<std::string> BandLabels(const std::vector<int>& bounds);
// A school's students in each band of a column (band 0 from the first bound
// up, band i from bound i to bound i−1 less one, the last below the last
// bound; an empty cell reads 0). No bound, no band.
std::vector<int> CountSchoolBands(const CSchool& school, int col, const std::vector<int>& bounds);

// The subjects whose full scores and bands are edited: numeric fields with a
// full score above 0, in field order.
std::vector<int> BandSubjects(const FieldSet& fields);
// 科目, 最高分, 分段信息 and one row per subject (name, full score, band
// text left-aligned); one empty row when there is no subject. Widths 1/10,
// 1/10 and 8/10 of clientWidth.
CReportTable BuildBandDefinitions(const FieldSet& fields, int clientWidth);

// One edited row of the definitions table.
struct CBandDefinition {
    std::string fullScore;
    std::string bands;
};
// Stores the rows into the subjects in the order the table listed them (a
// missing row leaves its subject as it was), then recomputes the statistics
// of every category. 1 when stored.
int SaveBandDefinitions(CMyDoc& doc, const std::vector<CBandDefinition>& rows);

// "分段统计人数表 [ 科目: %s 满分: %d]"; "" for a field out of range.
std::string BandReportTitle(const FieldSet& fields, int field);
// 类别, 学校, 总人数 and one column per band; one row per school that holds a
// class table, grouped by category, with a light yellow 合计 row for a
// category of more than one school that has students; column 0 merged over
// the category's rows and naming it. A negative field or one out of range
// gives an empty table.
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
