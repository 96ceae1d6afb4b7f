#include "model/BandText.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "model/FieldRecord.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

std::vector<int> ParseBandText(const std::string& text) {
  std::vector<int> bounds;
  std::string s = core::IsAscii(text) ? text : core::AsciiNumberForms(text);
  if (s.empty() || s.back() != '-') s += '-';
  std::size_t pos = 0;
  while (pos < s.size()) {
    while (pos < s.size() && s[pos] == '-') ++pos;
    if (pos >= s.size()) break;
    const std::size_t dash = s.find('-', pos);  // the text ends with one
    const int value = core::ReadInt(std::string_view(s).substr(pos, dash - pos));
    if (value > 0) bounds.push_back(value);
    pos = dash;
  }
  return bounds;
}

namespace {
constexpr const char* kBandsNotNumbers = "分段信息只能写正整数，用“-”隔开(如90-80-70-60)";
constexpr const char* kBandsNotDescending = "分段信息的分数要从高到低排列(如90-80-70-60)";
}  // namespace

std::string CheckBandText(std::string_view text) {
  const std::string s = core::AsciiNumberForms(text);
  if (core::Trim(s).empty()) return std::string();
  int previous = 0;
  int highest = 0;
  bool any = false;
  for (std::size_t pos = 0; pos <= s.size();) {
    const std::size_t dash = std::min(s.find('-', pos), s.size());
    const std::string piece = core::Trim(std::string_view(s).substr(pos, dash - pos));
    pos = dash + 1;
    if (piece.empty()) continue;
    // Digits only: a sign would be a dash read twice. A last bound of 0
    // bounds nothing, and the bands leave it out.
    const std::optional<int> bound = core::IsPlainDecimal(piece) ? core::ReadUserInt(piece) : std::nullopt;
    if (!bound) return kBandsNotNumbers;
    if (any && *bound >= previous) return kBandsNotDescending;
    if (!any) highest = *bound;
    previous = *bound;
    any = true;
  }
  // At least one band must be bounded.
  return highest > 0 ? std::string() : kBandsNotNumbers;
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
