#include "model/BandText.h"

#include <climits>
#include <string_view>

#include "platform/core/Number.h"
#include "platform/core/Text.h"

std::vector<int> ParseBandText(const std::string& text) {
  std::vector<int> bounds;
  std::string s = text;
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
