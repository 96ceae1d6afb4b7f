#pragma once
// What the window that owns a grid wants of it, beyond the profile of the
// program it runs in: which right-button menus it offers and where, the
// columns whose texts follow a rule, whether the pointer may select, which
// workbook layout it writes. The window sets it; the grid reads only this,
// never who its owner is.
#include <string>

#include "platform/ui/PopupMenu.h"

struct CGridPolicy {
  // False for a page that is only read: the left button neither selects,
  // sizes nor edits (the keys still move the focus).
  bool bMouseInput = true;
  // ExportSortTableToExcel writes the grid: two heading rows over the columns.
  bool bSortTableExport = false;
  // Each row defines a field (name, type, length, decimals, full score,
  // formula): a character type empties and locks the decimals and full
  // score, a number type frees them, and the sizes are whole numbers.
  bool bFieldDefinitions = false;
  // In a bound grid, the heading of the column that holds only 男 or 女: a
  // number typed there reads odd as 男, even as 女.
  std::string strGenderHeading;

  // Right-button menus, where the profile allows them. Without a table
  // bound, the top row's headings offer `columnMenu` and the left column's
  // `rowMenu` (the corner neither).
  CMenuSpec columnMenu;
  CMenuSpec rowMenu;
  // With a table bound, the heading row offers `fieldMenu` and a filled cell
  // of the field named `strRecordField` offers `recordMenu`.
  CMenuSpec fieldMenu;
  std::string strRecordField;
  CMenuSpec recordMenu;
};
