/*
 * Turns keys into focus moves and wheel deltas into whole scroll steps, using only the model's
 * counts and focus cell. NextCellForKey copies the focus cell and moves it within the non-fixed
 * rows and columns. It marks a row wrap, or a key left to the caller. CWheelAccumulator keeps a
 * signed remainder between calls.
 */
#include "grid/core/GridNavigation.h"

#include <algorithm>
#include <cstdint>

#include "grid/core/GridKeys.h"
#include "grid/core/GridModel.h"

GridKeyMove NextCellForKey(const CGridModel& g, unsigned vk, bool shift) {
  GridKeyMove m;
  m.next = g.GetFocusCell();
  CGridCellAddress& n = m.next;
  const int lastRow = g.GetRowCount() - 1, lastCol = g.GetColumnCount() - 1;
  const int firstRow = g.GetFixedRowCount(), firstCol = g.GetFixedColumnCount();
  switch (vk) {
    case VK_TAB:
      if (!shift) {
        if (n.col < lastCol) {
          ++n.col;
        } else if (n.row < lastRow) {
          ++n.row;
          n.col = firstCol;
          m.lineChange = true;
        } else {
          m.defaultHandling = true;
        }
      } else {
        if (n.col > firstCol) {
          --n.col;
        } else if (n.col == firstCol && n.row > firstRow) {
          --n.row;
          n.col = lastCol;
          m.lineChange = true;
        } else {
          m.defaultHandling = true;
        }
      }
      break;
    case VK_DOWN:
      if (n.row < lastRow) ++n.row;
      break;
    case VK_UP:
      if (n.row > firstRow) --n.row;
      break;
    case VK_RIGHT:
      if (n.col < lastCol) ++n.col;
      break;
    case VK_LEFT:
      if (n.col > firstCol) --n.col;
      break;
    // Home and End change only the row and keep the column.
    case VK_HOME: n.row = firstRow; break;
    case VK_END: n.row = lastRow; break;
    default: m.defaultHandling = true; break;
  }
  return m;
}

int CWheelAccumulator::Add(int delta, int wheelLines) {
  if (delta == 0) return 0;
  if ((delta > 0 && m_nPending < 0) || (delta < 0 && m_nPending > 0)) m_nPending = 0;
  // With -1, each notch of 120 counts as one page step. Other values are clamped to 0..1000, so 0
  // or any other negative yields no steps.
  const long long lines = wheelLines == -1 ? 1 : std::clamp(wheelLines, 0, 1000);
  m_nPending += static_cast<long long>(delta) * lines;
  // Division truncates toward zero, so the remainder keeps the sign of the pending total. With
  // delta 50 and 3 lines, 150 gives 1 step and keeps 30.
  const long long steps = m_nPending / 120;
  m_nPending -= steps * 120;
  return static_cast<int>(steps);
}
