#pragma once
// Score bands of a subject: reading the band text of a field record, the
// band labels and counts, the per-class band report, and the table in which
// the full scores and band texts of the subjects are edited.
#include <string>
#include <vector>

#include "model/BandText.h"
#include "model/ReportTable.h"

class CCjTable;
class CGradeCj;

namespace bands {

using ::BandLabels;
using ::ParseBandText;

// Students of the class in each band of the column (an empty cell reads 0).
std::vector<int> CountBands(const CCjTable& table, int col, const std::vector<int>& bounds);

// Whether field i is a subject with bands: numeric with a full score above 0.
bool IsBandSubject(const CGradeCj& grade, int field);

// The band report of one field over the classes of the grade: 班级, 总人数
// and one column per band; a yellow 合计 row when more than one class is
// listed. A field that is no subject gives only the heading 班级, 总人数.
CReportTable BuildBandReport(const CGradeCj& grade, int field);
// "分段统计人数表 [ 科目: %s 满分: %d]".
std::string BandReportCaption(const CGradeCj& grade, int field);

// The numeric fields of the grade, whatever their full scores, with their
// full scores (as stored, FormatFullScore) and band texts under the heading
// 科目, 最高分, 分段信息;
// widths 1/10, 1/10 and 8/10 of clientWidth.
CReportTable BuildBandDefinitions(const CGradeCj& grade, int clientWidth);

// One edited row of the definitions table.
struct CBandDefinition {
  std::string fullScore;
  std::string bands;
};
// Stores the edited rows into the fields in the order the table listed
// them, a new band text in its ASCII forms. A new full score the field
// cannot hold (CheckBandDefinition), a band text (new or kept) that is no
// list of bounds (CheckBandText) or one longer than a record holds is
// refused: the answer is the message naming the first such subject, and then nothing is
// stored; "" when stored.
std::string SaveBandDefinitions(CGradeCj& grade, const std::vector<CBandDefinition>& rows);

}  // namespace bands
