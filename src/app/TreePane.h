#pragma once
#include <QTreeWidget>

// Widens the tree's splitter pane until every shown label fits; a pane that
// is wide enough (the user may have dragged it) keeps its width. Both
// programs' trees use it.
void WidenPaneToLabels(QTreeWidget& tree);
