/*
 * Builds the per-class band count report for one field, and the table in which the full scores and
 * band texts of the numeric fields are edited and saved back. BuildBandReport parses the field's
 * band text into bounds, turns them into heading labels, then for each class counts the students
 * per band through CountBands and sums them into a total row. BuildBandDefinitions and
 * SaveBandDefinitions both list the fields through EditedFields, so edited row k belongs to the
 * k-th numeric field. The save checks every row before it changes any field.
 */
#include "reports/core/Bands.h"

#include <algorithm>

#include "model/CjTable.h"
#include "model/FieldRecord.h"
#include "model/GradeCj.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace bands {

std::vector<int> CountBands(const CCjTable& table, int col, const std::vector<int>& bounds) {
  // Delegates to the generic ::CountBands, which calls the lambda once per band with that band's
  // low and high bound; the lambda asks the class table how many of its values in column `col`
  // fall in that range.
  return ::CountBands(bounds, [&](int low, int high) { return table.CountInRange(col, low, high); });
}

bool IsBandSubject(const CGradeCj& grade, int field) {
  const CFieldRecord* record = grade.GetField(field);
  return record && record->IsSubject();
}

CReportTable BuildBandReport(const CGradeCj& grade, int field) {
  // A field that fails IsBandSubject leaves the record null, so bounds and labels are empty, the
  // heading holds only the first two columns and the function returns at the check below.
  const CFieldRecord* record = IsBandSubject(grade, field) ? grade.GetField(field) : nullptr;
  const std::vector<int> bounds = record ? ParseBandText(record->m_szBands) : std::vector<int>();
  const std::vector<std::string> labels = BandLabels(bounds);
  CReportTable grid;
  // Two fixed columns plus one per band: three band labels give 5 columns.
  const int cols = 2 + static_cast<int>(labels.size());
  grid.Resize(1, cols);
  grid.m_nFixedRows = 1;
  grid.Set(0, 0, "班级");
  grid.Set(0, 1, "总人数");
  for (std::size_t k = 0; k < labels.size(); ++k) grid.Set(0, 2 + static_cast<int>(k), labels[k]);
  if (!record) return grid;

  long long students = 0;
  std::vector<long long> totals(labels.size(), 0);
  int classRows = 0;
  // Walks the occupied slots through FirstClass and NextClass until a negative slot ends the
  // chain.
  for (int slot = grade.FirstClass(); slot >= 0; slot = grade.NextClass(slot)) {
    const CCjTable* cls = grade.GetClass(slot);
    const int r = grid.AppendRow();
    ++classRows;
    grid.Set(r, 0, cls->m_strLabel);
    const int classStudents = cls->CountStudents();
    grid.Set(r, 1, core::FormatInt(classStudents));
    students += classStudents;
    const std::vector<int> counts = CountBands(*cls, field, bounds);
    for (std::size_t k = 0; k < counts.size(); ++k) {
      grid.Set(r, 2 + static_cast<int>(k), core::FormatInt(counts[k]));
      totals[k] += counts[k];
    }
  }
  // The total row is added only when more than one class was listed; with a single class it would
  // repeat that class's row.
  if (classRows > 1) {
    const int r = grid.AppendRow();
    grid.Set(r, 0, "合计");
    grid.Set(r, 1, core::FormatInt(students));
    for (std::size_t k = 0; k < totals.size(); ++k) grid.Set(r, 2 + static_cast<int>(k), core::FormatInt(totals[k]));
    for (int c = 0; c < cols; ++c) grid.SetBackground(r, c, kReportTotalColour);
  }
  return grid;
}

std::string BandReportCaption(const CGradeCj& grade, int field) {
  const CFieldRecord* record = grade.GetField(field);
  if (!record) return std::string();
  const double full = record->m_dFullScore;
  // The full score is truncated toward zero only inside the int range, since the caption formats
  // it with %d; 150.5 shows as 150, and a value outside the range shows as 0.
  const long long whole = full >= -2147483648.0 && full < 2147483648.0 ? static_cast<long long>(full) : 0;
  return core::FormatMessage("分段统计人数表 [ 科目: %s 满分: %d]", {record->m_szName, core::FormatInt(whole)});
}

namespace {

// Every numeric field, whatever its full score: a full score set to 0 by
// mistake can be set back where it was set.
std::vector<int> EditedFields(const CGradeCj& grade) {
  std::vector<int> fields;
  for (int i = 0; i < grade.GetFieldCount(); ++i)
    if (grade.GetField(i)->IsNumeric()) fields.push_back(i);
  return fields;
}

}  // namespace

CReportTable BuildBandDefinitions(const CGradeCj& grade, int clientWidth) {
  CReportTable grid;
  grid.Resize(2, 3);
  grid.m_nFixedRows = 1;
  grid.m_nFixedCols = 1;
  grid.Set(0, 0, "科目");
  grid.Set(0, 1, "最高分");
  grid.Set(0, 2, "分段信息");
  // A column keeps at least one pixel however narrow the window.
  grid.m_widths = {std::max(1, clientWidth / 10), std::max(1, clientWidth / 10), std::max(1, clientWidth * 8 / 10)};
  // r counts data rows; each numeric field grows the table by one row. With no numeric field the
  // table keeps the single empty data row made by the Resize above.
  int r = 0;
  for (int i : EditedFields(grade)) {
    const CFieldRecord* record = grade.GetField(i);
    ++r;
    grid.Resize(r + 1, 3);
    grid.Set(r, 0, record->m_szName);
    // Shown as stored, so that a row left as it was keeps its full score.
    grid.Set(r, 1, FormatFullScore(record->m_dFullScore));
    grid.Set(r, 2, record->m_szBands, kReportLeft);
  }
  return grid;
}

std::string SaveBandDefinitions(CGradeCj& grade, const std::vector<CBandDefinition>& rows) {
  const std::vector<int> fields = EditedFields(grade);
  // Only the first n pairs are handled: extra edited rows, or fields without an edited row, are
  // ignored.
  const std::size_t n = std::min(fields.size(), rows.size());
  // The first pass checks every row and collects the parsed full scores here; the second pass
  // writes only when no row was refused, so a refusal leaves the grade unchanged.
  std::vector<double> fullScores(n);
  for (std::size_t k = 0; k < n; ++k) {
    const CFieldRecord& record = *grade.GetField(fields[k]);
    if (core::GbkLength(rows[k].bands) > CFieldRecord::kBandsBytes)
      return core::FormatMessage("%s的分段信息太长(最多255字节)!", {record.m_szName});
    // A band text kept as it was is read as a typed one: no report guesses
    // at either.
    const std::string fault = CheckBandDefinition(record, rows[k].fullScore, rows[k].bands, fullScores[k]);
    if (!fault.empty()) return fault;
  }
  for (std::size_t k = 0; k < n; ++k) {
    CFieldRecord* record = grade.GetField(fields[k]);
    record->m_dFullScore = fullScores[k];
    // The band text is replaced only when it changed, so a kept text is not rewritten into its
    // ASCII number forms.
    if (rows[k].bands != record->m_szBands) record->SetBands(core::AsciiNumberForms(rows[k].bands));
  }
  return std::string();
}

}  // namespace bands
