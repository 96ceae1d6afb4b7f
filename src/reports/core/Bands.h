#pragma once
// Score bands of a subject: reading the band text of a field record, the
// band labels and counts, the per-class band report, and the table in which
// the full scores and band texts of the subjects are edited.
#include <string>
#include <vector>

#include "reports/core/RankingGrid.h"

class CCjTable;
class CGradeCj;

namespace bands {

// Bounds written in the band text, highest first: every piece between
// dashes whose integer value is positive, in the order written.
std::vector<int> ParseBandText(const std::string& text);

// Column titles of the bands: "%d以上", "%d-%d" ..., "%d以下". No bound, no band.
std::vector<std::string> BandLabels(const std::vector<int>& bounds);

// Students of the class in each band of the column: band 0 from the first
// bound up, band k from bound k up to bound k-1 less one, the last band from
// 0 up to the last bound less one (an empty cell reads 0). No bound, no band.
std::vector<int> CountBands(const CCjTable& table, int col, const std::vector<int>& bounds);

// Whether field i is a subject with bands: numeric with a full score above 0.
bool IsBandSubject(const CGradeCj& grade, int field);

// The band report of one field over the classes of the grade: 班级, 总人数
// and one column per band; a yellow 合计 row when more than one class is
// listed. A field that is no subject gives only the heading 班级, 总人数.
CRankingGrid BuildBandReport(const CGradeCj& grade, int field);
// "分段统计人数表 [ 科目: %s 满分: %d]".
std::string BandReportCaption(const CGradeCj& grade, int field);

// The subjects of the grade with their full scores and band texts under the
// heading 科目, 最高分, 分段信息; widths 1/10, 1/10 and 8/10 of clientWidth.
CRankingGrid BuildBandDefinitions(const CGradeCj& grade, int clientWidth);

// One edited row of the definitions table.
struct CBandDefinition {
    std::string fullScore;
    std::string bands;
};
// Stores the edited rows into the subjects in the order the table listed
// them. A band text longer than a record holds is refused: the answer is the
// name of the first such subject, and then nothing is stored; "" when stored.
std::string SaveBandDefinitions(CGradeCj& grade, const std::vector<CBandDefinition>& rows);

}  // namespace bands
