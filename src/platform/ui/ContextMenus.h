#pragma once
// The right-button menus of the programs' grids, kept as menu resources are:
// the window that owns a grid hands it the ones it wants (CGridPolicy).
#include "platform/ui/PopupMenu.h"

// The class grid: a subject's heading, and a student's number.
CMenuSpec FieldMenu();
CMenuSpec StudentRowMenu();
// The analysis template editor: a column heading, and a row heading.
CMenuSpec TemplateColumnMenu();
CMenuSpec TemplateRowMenu();
