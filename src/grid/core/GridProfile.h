#pragma once
// What a grid does beyond the common behaviour, by the program it runs in.
// Velmar's grids take the default; Tovik's reduced grid is made with Tovik().
// What one window wants of its grid is the grid's policy (CGridPolicy).

struct CGridProfile {
  bool bBinding = true;           // may be bound to a class table (write-through)
  bool bRecalculation = true;     // formulas recalculated after edits, cut, clear, paste
  bool bContextMenus = true;      // role-dependent right-button menus
  bool bColumnWeights = false;    // the size handler spreads widths by column weights
  bool bPasteSeparators = false;  // paste splits at TAB, comma and line feed runs
  bool bGoToCellScrolls = true;   // GoToCell scrolls and selects, not only moves the focus
  bool bExcelExport = true;       // the bound table may be written as a workbook

  static CGridProfile Velmar() { return CGridProfile{}; }
  static CGridProfile Tovik() {
    CGridProfile p;
    p.bBinding = p.bRecalculation = p.bContextMenus = p.bGoToCellScrolls = p.bExcelExport = false;
    p.bColumnWeights = p.bPasteSeparators = true;
    return p;
  }
};
