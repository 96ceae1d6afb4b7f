/*
 * Holds two window-free rules. IsOverFullScore compares the integer read from a cell's text with
 * the truncated full score of its numeric field. ComputeColumnWidths shares a pixel budget in
 * proportion to the display widths; each share is truncated, so the shares never add up to more
 * than the budget.
 */
#include "grid/core/BindingRules.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Number.h"

namespace binding {

bool IsOverFullScore(const CFieldRecord& record, const std::string& text) {
  // The negated comparison also turns away a full score that is NaN.
  if (!record.IsNumeric() || record.m_szName == "排名" || !(record.m_dFullScore > 0.0)) return false;
  return static_cast<double>(core::ReadCellInt(text)) > std::trunc(record.m_dFullScore);
}

std::vector<int> ComputeColumnWidths(const std::vector<int>& displayWidths, int available) {
  std::vector<int> widths(displayWidths.size(), 0);
  if (widths.empty()) return widths;
  const long long room = std::max(available, 0);
  long long total = 0;
  for (int w : displayWidths) total += std::max(w, 0);
  for (std::size_t c = 0; c < widths.size(); ++c) {
    // Example: display widths {1, 2} over 100 pixels give a total of 3 and shares 33 and 66,
    // leaving 1 pixel unused; a negative display width counts as 0.
    const long long share =
        total > 0 ? room * std::max(displayWidths[c], 0) / total : room / static_cast<long long>(widths.size());
    widths[c] = static_cast<int>(share);
  }
  return widths;
}

}  // namespace binding
