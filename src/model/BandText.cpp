#include "model/BandText.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "model/FieldRecord.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace {
constexpr const char* kBandsNotNumbers = "分段信息只能写正整数，用“-”隔开(如90-80-70-60)";
constexpr const char* kBandsNotDescending = "分段信息的分数要从高到低排列(如90-80-70-60)";

// The one reading of a band text, typed or stored: its bounds, or what is
// wrong with it. A bound equal to the one before it is read (it bounds an
// empty band): the program's own 总分 bands for a full score of 900 hold 570
// twice.
std::string ReadBandText(std::string_view text, std::vector<int>& bounds) {
  bounds.clear();
  const std::string s = core::AsciiNumberForms(text);
  if (core::Trim(s).empty()) return std::string();
  int previous = 0;
  bool any = false;
  for (std::size_t pos = 0; pos <= s.size();) {
    const std::size_t dash = std::min(s.find('-', pos), s.size());
    const std::string piece = core::Trim(std::string_view(s).substr(pos, dash - pos));
    pos = dash + 1;
    if (piece.empty()) continue;
    // Digits only: a sign would be a dash read twice.
    const std::optional<int> bound = core::IsPlainDecimal(piece) ? core::ReadUserInt(piece) : std::nullopt;
    if (!bound) return kBandsNotNumbers;
    if (any && *bound > previous) return kBandsNotDescending;
    // A last bound of 0 bounds nothing, and the bands leave it out.
    if (*bound > 0) bounds.push_back(*bound);
    previous = *bound;
    any = true;
  }
  // Dashes alone stand for no bands, as the program's own default for a
  // full score below 60 ("--") does; a text that holds numbers must bound
  // at least one band.
  if (bounds.empty() && any) return kBandsNotNumbers;
  return std::string();
}
}  // namespace

std::vector<int> ParseBandText(const std::string& text) {
  std::vector<int> bounds;
  if (!ReadBandText(text, bounds).empty()) bounds.clear();
  return bounds;
}

std::string CheckBandText(std::string_view text) {
  std::vector<int> bounds;
  return ReadBandText(text, bounds);
}

void CUnreadableBands::Check(const std::string& place, const std::string& bands) {
  const std::string fault = CheckBandText(bands);
  if (!fault.empty()) m_strLines += "\n" + place + "“" + bands + "”：" + fault;
}

std::string CUnreadableBands::Message() const {
  if (m_strLines.empty()) return std::string();
  return "下列科目的分段信息无法读取，分数段分析表不列它们的分段，请在“统计用分数段设定”中重填：" + m_strLines;
}

std::string CheckBandDefinition(const CFieldRecord& field, const std::string& typedFullScore, const std::string& bands,
                                double& fullScore) {
  const std::string& subject = field.m_szName;
  double value = field.m_dFullScore;
  if (typedFullScore != FormatFullScore(value)) {
    const std::string fault = CheckFullScore(subject, typedFullScore, field.m_nWidth, field.m_nDecimals, value);
    if (!fault.empty()) return fault;
  }
  const std::string fault = CheckBandText(bands);
  if (!fault.empty()) return core::FormatMessage("%s的%s!", {subject, fault});
  fullScore = value;
  return std::string();
}

std::vector<std::string> BandLabels(const std::vector<int>& bounds) {
  std::vector<std::string> labels;
  if (bounds.empty()) return labels;
  labels.push_back(core::FormatMessage("%d以上", {core::FormatInt(bounds[0])}));
  for (std::size_t k = 1; k < bounds.size(); ++k)
    labels.push_back(core::FormatMessage(
        "%d-%d", {core::FormatInt(bounds[k]), core::FormatInt(static_cast<long long>(bounds[k - 1]) - 1)}));
  labels.push_back(core::FormatMessage("%d以下", {core::FormatInt(bounds.back())}));
  return labels;
}

std::vector<int> CountBands(const std::vector<int>& bounds, const std::function<int(int low, int high)>& countInRange) {
  std::vector<int> counts;
  if (bounds.empty()) return counts;
  counts.push_back(countInRange(bounds[0], INT_MAX));
  for (std::size_t k = 1; k < bounds.size(); ++k) counts.push_back(countInRange(bounds[k], bounds[k - 1] - 1));
  counts.push_back(countInRange(0, bounds.back() - 1));
  return counts;
}
