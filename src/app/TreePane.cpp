/*
 * Measures the widest visible tree label, recursing only into expanded items. It then widens the
 * splitter's first pane to fit that label plus the frames, a scroll bar if the rows overflow, and
 * 4 pixels, taking the room from the second pane.
 */
#include "app/TreePane.h"

#include <QSplitter>
#include <QStyle>
#include <algorithm>

namespace {
// Widest shown label below `parent` (indentation, icon and margins included),
// and how many rows are shown.
int WidestLabel(const QTreeWidget& tree, const QModelIndex& parent, int depth, int& rows) {
  const QAbstractItemModel* model = tree.model();
  int widest = 0;
  for (int r = 0; r < model->rowCount(parent); ++r) {
    const QModelIndex index = model->index(r, 0, parent);
    ++rows;
    // Each level adds one indentation step. A decorated root starts at depth 1 because the expand
    // arrow takes a step.
    widest = std::max(widest, depth * tree.indentation() + tree.sizeHintForIndex(index).width());
    if (tree.isExpanded(index)) widest = std::max(widest, WidestLabel(tree, index, depth + 1, rows));
  }
  return widest;
}
}  // namespace

void WidenPaneToLabels(QTreeWidget& tree) {
  auto* splitter = qobject_cast<QSplitter*>(tree.parentWidget());
  // Only a tree that is the first pane of a splitter with at least two panes is resized.
  if (!splitter || splitter->count() < 2 || splitter->widget(0) != &tree) return;
  int rows = 0;
  const int widest = WidestLabel(tree, QModelIndex(), tree.rootIsDecorated() ? 1 : 0, rows);
  // The height of the first row stands for every row's height.
  const int rowHeight = rows > 0 ? tree.sizeHintForRow(0) : 0;
  const bool overflow = rows * rowHeight > tree.contentsRect().height();
  const int bar = overflow ? tree.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &tree) : 0;
  const int needed = widest + 2 * tree.frameWidth() + bar + 4;
  QList<int> sizes = splitter->sizes();
  // The pane is only ever widened, never narrowed.
  if (sizes[0] >= needed) return;
  const int total = sizes[0] + sizes[1];
  sizes[0] = needed;
  // The view keeps some room even when the window is narrow.
  sizes[1] = std::max(100, total - needed);
  splitter->setSizes(sizes);
}
