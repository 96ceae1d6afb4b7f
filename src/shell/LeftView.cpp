/*
 * Builds the grade tree from the document and keeps it in step with the document's current grade
 * and class. FillTree rebuilds the items and stores each handle by grade index and class slot.
 * SelectCurrent then copies the document's choice into the tree. A user's selection goes the other
 * way: OnSelchanging and OnSelchanged set the document's current grade and class and refresh the
 * grade view. The m_bFilling flag stops selection changes made by the code from being taken as the
 * user's choice. The selected item shows the second icon and every other item shows the first.
 */
#include "shell/LeftView.h"

#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <algorithm>

#include "app/TreePane.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "shell/MainFrm.h"
#include "shell/VelmarView.h"

CLeftView::CLeftView(CMainFrame& frame, CMyDoc& doc, QWidget* parent)
    : QTreeWidget(parent), m_frame(frame), m_doc(doc) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setIconSize(QSize(16, 16));
  m_images[0] = QIcon(QStringLiteral(":/bitmaps/159_0.png"));
  m_images[1] = QIcon(QStringLiteral(":/bitmaps/159_1.png"));
  // Selections made while m_bFilling is set, as in FillTree and SelectCurrent, return here, so
  // only the user's choice changes the document; SelectCurrent sets the icons itself.
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (m_bFilling) return;
    OnSelchanging(previous);
    OnSelchanged(current);
  });
}

void CLeftView::OnInitialUpdate() { FillTree(); }

void CLeftView::ClearItemHandles() {
  for (auto& item : m_gradeItems) item = nullptr;
  for (auto& row : m_classItems)
    for (auto& item : row) item = nullptr;
}

QTreeWidgetItem* CLeftView::GetGradeItem(int grade) const {
  return grade >= 0 && grade < kGradeItems ? m_gradeItems[grade] : nullptr;
}

QTreeWidgetItem* CLeftView::GetClassItem(int grade, int slot) const {
  if (grade < 0 || grade >= kGradeItems || slot < 0 || slot >= kClassItems) return nullptr;
  return m_classItems[grade][slot];
}

void CLeftView::FillTree() {
  m_bFilling = true;
  ClearItemHandles();
  clear();
  int count = 0;
  int lastGrade = -1;
  int lastSlot = -1;
  // Handles exist only for the first kGradeItems grades and kClassItems slots, so grades or
  // classes past those bounds get no item.
  for (int g = 0; g < m_doc.m_nGradeCount && g < kGradeItems; ++g) {
    const CGradeCj* grade = m_doc.GetGrade(g);
    if (!grade) continue;
    for (int k = 0; k < CGradeCj::kSlots && k < kClassItems; ++k) {
      const CCjTable* cls = grade->GetClass(k);
      if (!cls) continue;
      lastGrade = g;
      lastSlot = k;
      ++count;
      // A grade item is created at the grade's first class, so a grade with no classes gets no
      // item.
      if (!m_gradeItems[g]) {
        m_gradeItems[g] = new QTreeWidgetItem(this, {QString::fromStdString(grade->m_strName)});
        m_gradeItems[g]->setIcon(0, m_images[0]);
      }
      auto* item = new QTreeWidgetItem(m_gradeItems[g], {QString::fromStdString(cls->m_strLabel)});
      item->setIcon(0, m_images[0]);
      m_classItems[g][k] = item;
    }
    if (m_gradeItems[g]) m_gradeItems[g]->setExpanded(true);
  }
  if (count == 0) {
    auto* none = new QTreeWidgetItem(this, {QString::fromUtf8(kNoClasses)});
    none->setIcon(0, m_images[0]);
  }
  // With exactly one class in the whole document, that class becomes current, so SelectCurrent
  // below selects it.
  if (count == 1) {
    m_doc.SetCurGrade(lastGrade);
    m_doc.GetGrade(lastGrade)->m_nCurClass = lastSlot;
  }
  if (count > 0) m_bFilled = true;
  setCurrentItem(nullptr);
  m_bFilling = false;
  SelectCurrent();
  WidenPaneToLabels(*this);
}

void CLeftView::SelectCurrent() {
  const CGradeCj* grade = m_doc.GetCurGrade();
  QTreeWidgetItem* item = nullptr;
  if (grade)
    item =
        grade->m_nCurClass >= 0 ? GetClassItem(m_doc.m_nCurGrade, grade->m_nCurClass) : GetGradeItem(m_doc.m_nCurGrade);
  if (item == currentItem()) return;
  // Saving and restoring the flag lets SelectCurrent run inside FillTree without ending its fill
  // state early.
  const bool filling = m_bFilling;
  m_bFilling = true;
  OnSelchanging(currentItem());
  setCurrentItem(item);
  if (item) {
    item->setIcon(0, m_images[1]);
    scrollToItem(item);
  }
  m_bFilling = filling;
}

bool CLeftView::FindSelection(int& grade, int& cls) const {
  QTreeWidgetItem* selected = currentItem();
  if (!selected) return false;
  QTreeWidgetItem* parent = selected->parent();
  // A class item is looked for only under the grade whose item is its parent, so the other grades'
  // slots are skipped.
  for (int i = 0; i < CMyDoc::kGrades; ++i) {
    if (m_gradeItems[i] && selected == m_gradeItems[i]) {
      grade = i;
      cls = -1;
      return true;
    }
    if (parent != m_gradeItems[i]) continue;
    for (int k = 0; k < kClassItems; ++k) {
      if (m_classItems[i][k] && m_classItems[i][k] == selected) {
        grade = i;
        cls = k;
        return true;
      }
    }
  }
  return false;
}

void CLeftView::OnSelchanging(QTreeWidgetItem* leaving) {
  if (leaving) leaving->setIcon(0, m_images[0]);
}

void CLeftView::OnSelchanged(QTreeWidgetItem* selected) {
  if (!selected) return;
  selected->setIcon(0, m_images[1]);
  int grade = -1;
  int cls = -1;
  if (!FindSelection(grade, cls)) return;
  CGradeCj* g = m_doc.GetGrade(grade);
  if (!g) return;
  m_doc.SetCurGrade(grade);
  g->m_nCurClass = cls;
  if (m_frame.m_pRightView) m_frame.m_pRightView->Refresh();
  m_frame.UpdateCommandStates();
}

void CLeftView::focusInEvent(QFocusEvent* event) {
  if (currentItem()) {
    QTreeWidget::focusInEvent(event);
    return;
  }
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}
