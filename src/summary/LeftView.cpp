/*
 * Builds the document's tree of categories, schools and classes, and passes the user's selection
 * to the document and the right-hand view. Each node keeps the pointer of its own item, and that
 * pointer is how a selection is matched back to its node.
 */
#include "summary/LeftView.h"

#include "app/TreePane.h"

#include "summary/NodeTable.h"
#include "summary/TovikFrame.h"
#include "summary/TovikView.h"
#include "summary/model/TovikDoc.h"

namespace tovik {

CLeftView::CLeftView(CMainFrame& frame, CMyDoc& doc, QWidget* parent)
    : QTreeWidget(parent), m_frame(frame), m_doc(doc) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (!m_bFilling) OnSelchanged(current);
  });
}

void CLeftView::OnInitialUpdate() {
  m_frame.m_pLeftView = this;
  FillTree();
}

void CLeftView::FillTree() {
  // While this flag is set, the clearing and refilling below cannot reach OnSelchanged, so items
  // that come and go do not touch the document's selection or the right-hand view.
  m_bFilling = true;
  // The chosen node stays chosen: found by its old item before the items go.
  void** chosen = FindNodeItem(m_doc, m_doc.m_hSelItem);
  clear();
  // The old items are gone: no object may answer to a handle of theirs.
  m_doc.m_hSelItem = nullptr;
  for (const auto& category : m_doc.m_categories) {
    auto* categoryItem = new QTreeWidgetItem(this, {QString::fromStdString(category->m_strName)});
    category->m_hTreeItem = categoryItem;
    for (CSchool* school : category->m_schools) {
      auto* schoolItem = new QTreeWidgetItem(categoryItem, {QString::fromStdString(school->m_strName)});
      school->m_hTreeItem = schoolItem;
      for (const auto& cls : school->m_classes) {
        auto* classItem = new QTreeWidgetItem(schoolItem, {QString::fromStdString(cls->m_strLabel)});
        cls->m_hTreeItem = classItem;
      }
      schoolItem->setExpanded(!school->m_classes.empty());
    }
    categoryItem->setExpanded(!category->m_schools.empty());
  }
  // chosen points at the node's own item field, which the loop has just set to the new item. The
  // new current item is set while filling, so the right view is not refreshed.
  if (chosen) {
    m_doc.m_hSelItem = *chosen;
    setCurrentItem(static_cast<QTreeWidgetItem*>(*chosen));
  }
  m_bFilling = false;
  m_bFilled = 1;
  ::WidenPaneToLabels(*this);
}

void CLeftView::OnSelchanged(QTreeWidgetItem* selected) {
  m_doc.m_hSelItem = selected;
  if (m_frame.m_pRightView) m_frame.m_pRightView->ShowNodeTable();
}

void CLeftView::focusInEvent(QFocusEvent* event) {
  if (currentItem()) {
    QTreeWidget::focusInEvent(event);
    return;
  }
  // Skipping QTreeWidget's handler keeps the focus from making an item current; the viewport is
  // repainted to show the focus.
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

}  // namespace tovik
