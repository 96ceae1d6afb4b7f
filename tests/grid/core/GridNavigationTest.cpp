/*
 * Checks NextCellForKey, which answers the next focus cell for a key together with whether the
 * move crossed a line and whether the key is left to default handling. Also checks the StartKey
 * encoding and CWheelAccumulator, which turns wheel deltas into whole steps.
 */
#include <gtest/gtest.h>

#include "grid/core/GridKeys.h"
#include "grid/core/GridModel.h"
#include "grid/core/GridNavigation.h"

namespace {

// Normal cells are rows 1–4, columns 1–3. Tab wraps from (2,3) to (3,1) and Shift+Tab from (2,1)
// to (1,3), both marked as line changes; at the last or first normal cell they stay put and fall
// to default handling. Arrows stop at the edges without default handling, Home and End jump to
// rows 1 and 4, and a letter changes nothing.
TEST(GridNavigation, KeyMapMovesWithinTheNormalCells) {
  CGridModel g;
  g.SetRowCount(5);
  g.SetColumnCount(4);
  g.SetFixedRowCount(1);
  g.SetFixedColumnCount(1);
  struct Case {
    int row, col;
    unsigned vk;
    bool shift;
    int nrow, ncol;
    bool line, def;
  } cases[] = {
      {2, 1, VK_TAB, false, 2, 2, false, false},  {2, 3, VK_TAB, false, 3, 1, true, false},
      {4, 3, VK_TAB, false, 4, 3, false, true},   {2, 2, VK_TAB, true, 2, 1, false, false},
      {2, 1, VK_TAB, true, 1, 3, true, false},    {1, 1, VK_TAB, true, 1, 1, false, true},
      {1, 2, VK_UP, false, 1, 2, false, false},   {2, 1, VK_LEFT, false, 2, 1, false, false},
      {4, 2, VK_DOWN, false, 4, 2, false, false}, {2, 3, VK_RIGHT, false, 2, 3, false, false},
      {3, 2, VK_HOME, false, 1, 2, false, false}, {1, 2, VK_END, false, 4, 2, false, false},
      {2, 2, VK_DOWN, false, 3, 2, false, false}, {2, 2, 'A', false, 2, 2, false, true},
  };
  for (const auto& k : cases) {
    g.SetFocusCell(k.row, k.col);
    const GridKeyMove m = NextCellForKey(g, k.vk, k.shift);
    EXPECT_EQ(CGridCellAddress(k.nrow, k.ncol), m.next) << k.row << "," << k.col << " key " << k.vk;
    EXPECT_EQ(k.line, m.lineChange) << k.vk;
    EXPECT_EQ(k.def, m.defaultHandling) << k.vk;
  }
}

// Raw VK_DOWN and VK_PRIOR share their codes with '(' and '!', so StartKey must map keys to values
// no typed character uses, and StartKeyCode recovers the key.
TEST(GridNavigation, StartKeysNeverCollideWithTypedCharacters) {
  EXPECT_NE(StartKey(VK_DOWN), static_cast<unsigned>('('));
  EXPECT_NE(StartKey(VK_PRIOR), static_cast<unsigned>('!'));
  EXPECT_FALSE(IsStartKey('('));
  EXPECT_TRUE(IsStartKey(StartKey(VK_LEFT)));
  EXPECT_EQ(VK_LEFT, StartKeyCode(StartKey(VK_LEFT)));
}

// A full notch of 120 gives as many steps as lines, signed by the delta, and lines -1 gives one
// step per notch. Partial deltas add up, so three 40s with 3 lines give a step each. A 60 followed
// by -60 discards the pending 60 before counting back.
TEST(GridNavigation, WheelStepsAccumulatePartialNotches) {
  struct Case {
    std::vector<int> deltas;
    int lines;
    std::vector<int> steps;
  } cases[] = {
      {{-120}, 3, {-3}},
      {{120}, 3, {3}},
      {{240}, -1, {2}},
      {{-120}, -1, {-1}},
      {{40, 40, 40}, 3, {1, 1, 1}},
      {{30, 30, 30, 30}, 1, {0, 0, 0, 1}},
      {{60, -60, -60}, 1, {0, 0, -1}},  // turning back drops the pending half notch
      {{60}, -1, {0}},
  };
  for (const auto& k : cases) {
    CWheelAccumulator acc;
    // A fresh accumulator per case, so no remainder carries from one case to the next.
    for (std::size_t i = 0; i < k.deltas.size(); ++i) EXPECT_EQ(k.steps[i], acc.Add(k.deltas[i], k.lines)) << i;
  }
}

}  // namespace
