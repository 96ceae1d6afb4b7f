#pragma once
// What the grade view asks of a grid that the grid has no member for.
#include "grid/GridCtrl.h"

namespace gridcalls {

// The grid forgets its table (the rows it shows stay until the next load).
inline void UnloadTable(CGridCtrl& grid) { grid.m_pTable = nullptr; }

}  // namespace gridcalls
