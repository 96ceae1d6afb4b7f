/*
 * Holds the summary's field records as owned copies, with a parallel vector of band strings, and
 * derives default score bands from each numeric record's full score. The total-score field takes
 * its bands from a preset list chosen by its full score. Every other numeric field gets a bound
 * every 10 points, from just below its full score down to 50. Band strings are filled only while
 * none exist.
 */
#include "summary/model/FieldSet.h"

#include <algorithm>
#include <memory>

#include "model/FormulaEngine.h"
#include "model/LengthString.h"
#include "platform/core/Number.h"

namespace {

// Presets for the total score, chosen by its full score.
struct TotalPreset {
  int from;
  const char* bands;
};

constexpr TotalPreset kTotalPresets[] = {
    {900,
     "--890--860--830--800--780--760--740--720--700--680--660--640--620--600--590--570--570--560--550--540"
     "--530--520--510--500--"},
    {700, "-660-650-640-630-620-610-600-590-580-570-560-550-540-530-520-510-500-480-450-420-390-360-330-300-"},
    {600, "-590-580-570-560-550-540-530-520-510-500-480-450-420-390-360-330-300-"},
    {500, "--480--450--420--390--360--330--300--260--220--"},
    {400, "--480--450--420--390--360--330--300--260--220---"},
};

// The full score as an integer, kept within a range where the band
// arithmetic cannot overflow.
int WholeFullScore(double fullScore) {
  // The negated test also sends NaN to 0.
  if (!(fullScore > 0.0)) return 0;
  return static_cast<int>(std::min(fullScore, 1.0e9));
}

std::string TotalBands(int m) {
  // Presets run from the highest threshold down, so the first threshold m reaches is taken; a
  // total under 400 gets "".
  for (const TotalPreset& preset : kTotalPresets) {
    if (m < preset.from) continue;
    const std::string bands = preset.bands;
    // The cut starts at the full score less 60, rounded down to tens. For example, m = 650 picks
    // the 600 preset and looks for "-590"; when that is absent the whole preset is kept.
    const int k = (m - 60) / 10 * 10;
    const std::size_t at = bands.find("-" + core::FormatInt(k));
    return at == std::string::npos ? bands : bands.substr(at);
  }
  return std::string();
}

std::string SubjectBands(int m) {
  std::string bands = "-";
  // A band string must fit the file's 255-byte string; a very large full
  // score stops at the last bound that still fits.
  for (int v = (m - 10) / 10 * 10; v >= 50; v -= 10) {
    const std::string bound = "-" + core::FormatInt(v) + "-";
    if (bands.size() + bound.size() + 1 > kMaxLengthStringBytes) break;
    bands += bound;
  }
  return bands + "-";
}

}  // namespace

FieldSet::~FieldSet() = default;

const CFieldRecord* FieldSet::GetField(int i) const {
  return i >= 0 && i < GetCount() ? m_records[static_cast<std::size_t>(i)].get() : nullptr;
}

void FieldSet::DeleteAll() {
  m_records.clear();
  m_bands.clear();
}

void FieldSet::ReadFormulas() { formula::ReadFieldFormulas(m_records); }

int FieldSet::AddCopy(const CFieldRecord& record) {
  auto copy = std::make_unique<CFieldRecord>();
  copy->CopyFrom(record);
  m_records.push_back(std::move(copy));
  // The count is one past the new record's index.
  return GetCount();
}

std::string FieldSet::DefaultBands(const CFieldRecord& record) {
  if (!record.IsNumeric() || !(record.m_dFullScore > 0.0)) return std::string();
  const int m = WholeFullScore(record.m_dFullScore);
  return record.m_szName == kTotalName ? TotalBands(m) : SubjectBands(m);
}

void FieldSet::SetDefaultBands() {
  // Existing bands are kept as they are; otherwise one string per record is added, in record
  // order.
  if (!m_bands.empty()) return;
  for (const auto& record : m_records) m_bands.push_back(DefaultBands(*record));
}

int FieldSet::FindLastField(const std::string& name) const {
  // The scan runs from the end, so among duplicate names the last index wins.
  for (int i = GetCount() - 1; i >= 0; --i)
    if (m_records[static_cast<std::size_t>(i)]->m_szName == name) return i;
  return -1;
}

bool FieldSet::SameColumns(const CFieldRecordArray& records) const {
  // Only names and types are compared; full scores and other record data may differ.
  if (records.size() != m_records.size()) return false;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i]->m_szName != m_records[i]->m_szName || records[i]->m_chType != m_records[i]->m_chType) return false;
  return true;
}
