#pragma once
// Rules of a grid bound to a class table that need no window: the colour of
// a score and the share of the width each column gets.
#include <string>
#include <vector>

#include "model/FieldRecord.h"

namespace binding {

// Red marks a score above its field's full score: only numeric fields with a
// full score above 0, never the field named "排名". The integer part of the
// text is compared with the full score's integer part (100.9 against 100 is
// not above).
bool IsOverFullScore(const CFieldRecord& record, const std::string& text);

// Spreads `available` pixels over the columns in proportion to their display
// widths (truncating). When every display width is 0 the columns share it
// equally; a negative `available` counts as 0.
std::vector<int> ComputeColumnWidths(const std::vector<int>& displayWidths, int available);

}  // namespace binding
