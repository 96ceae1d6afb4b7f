// Edit commands and dragging of the grid. Only selecting everything is the
// grid's own; the clipboard and drag and drop are added with their code.
#include "grid/GridCtrl.h"

bool CGridCtrl::CutSelectedText() { return false; }
bool CGridCtrl::ClearSelectedText() { return false; }
void CGridCtrl::OnEditCut() {}
void CGridCtrl::OnEditClear() {}
void CGridCtrl::OnEditCopy() {}
void CGridCtrl::OnEditPaste() {}
void CGridCtrl::OnEditSelectAll() { SelectAllCells(); }
void CGridCtrl::OnBeginDrag() {}
