#pragma once
// The keyboard map's cell moves and the wheel's step counting, apart from
// any window.
#include "grid/core/GridCell.h"

class CGridModel;

struct GridKeyMove {
  CGridCellAddress next;         // the focus cell when nothing moves
  bool lineChange = false;       // Tab or Shift+Tab wrapped to another row
  bool defaultHandling = false;  // the key is not the grid's
};

// Next focus cell for Tab, Shift+Tab, the arrows, Home and End.
GridKeyMove NextCellForKey(const CGridModel& grid, unsigned vk, bool shift);

// Counts wheel notches into scroll steps. Deltas below a notch (high
// resolution wheels, touch pads) add up until they make a whole step;
// turning the wheel the other way drops what was pending.
class CWheelAccumulator {
 public:
  // Signed number of steps: lines when wheelLines > 0 (positive = up),
  // pages when wheelLines is -1.
  int Add(int delta, int wheelLines);

 private:
  long long m_nPending = 0;
};
