#pragma once
// What a grid does beyond the common behaviour. Velmar's grids take the
// default; Tovik's reduced grid is made with Tovik().

struct CGridProfile {
  bool bBinding = true;           // may be bound to a class table (write-through)
  bool bRecalculation = true;     // formulas recalculated after edits, cut, clear, paste
  bool bContextMenus = true;      // role-dependent right-button menus
  bool bColumnWeights = false;    // the size handler spreads widths by column weights
  bool bPasteSeparators = false;  // paste splits at TAB, comma and line feed runs
  bool bGoToCellScrolls = true;   // GoToCell scrolls and selects, not only moves the focus

  static CGridProfile Velmar() { return CGridProfile{}; }
  static CGridProfile Tovik() {
    CGridProfile p;
    p.bBinding = false;
    p.bRecalculation = false;
    p.bContextMenus = false;
    p.bColumnWeights = true;
    p.bPasteSeparators = true;
    p.bGoToCellScrolls = false;
    return p;
  }
};
