#include "reports/SelectStudent.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <numeric>
#include <vector>

#include "grid/ReportTableGrid.h"
#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "reports/core/Selection.h"

CSelectStudent::CSelectStudent(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("选择要查看的学生"));
  resize(458, 345);
  m_pTree = new QTreeWidget(this);
  m_pTree->setHeaderHidden(true);
  m_pTree->setGeometry(11, 11, 131, 289);
  m_pList = new QTreeWidget(this);
  m_pList->setRootIsDecorated(false);
  m_pList->setAllColumnsShowFocus(true);
  m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_pList->setGeometry(152, 11, 294, 289);
  m_btnSave = MakeReportButton("保存", this);
  m_btnSave->setGeometry(216, 310, 80, 22);
  connect(m_btnSave, &QPushButton::clicked, this, &CSelectStudent::reject);
  // The checks of the list being left are saved before the new one shows.
  connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem*, QTreeWidgetItem*) {
    SaveChecks();
    ShowSelection();
  });
}

CSelectStudent::~CSelectStudent() = default;

void CSelectStudent::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_bInitDone) return;
  m_bInitDone = true;
  OnInitDialog();
}

void CSelectStudent::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

void CSelectStudent::OnInitDialog() {
  if (!m_pGrade) return;
  FillTree();
  BuildMergedTable();
  ShowSelection();
}

void CSelectStudent::FillTree() {
  const QSignalBlocker block(m_pTree);
  m_pTree->clear();
  m_hClassItems.fill(nullptr);
  m_hRoot = new QTreeWidgetItem(m_pTree, QStringList(QString::fromStdString(m_pGrade->m_strName)));
  for (int slot = m_pGrade->FirstClass(); slot >= 0; slot = m_pGrade->NextClass(slot)) {
    auto* item =
        new QTreeWidgetItem(m_hRoot, QStringList(QString::fromStdString(m_pGrade->GetClass(slot)->m_strLabel)));
    item->setData(0, Qt::UserRole, slot);
    m_hClassItems[static_cast<std::size_t>(slot)] = item;
  }
  m_hRoot->setData(0, Qt::UserRole, -1);
  m_hRoot->setExpanded(true);
  m_pTree->setCurrentItem(nullptr);
}

void CSelectStudent::BuildMergedTable() {
  if (!m_pMerged) m_pMerged = selection::BuildMergedTable(*m_pGrade);
}

void CSelectStudent::ShowSelection() {
  if (!m_pGrade) return;
  const QTreeWidgetItem* item = m_pTree->currentItem();
  m_nClass = item ? item->data(0, Qt::UserRole).toInt() : -1;
  m_pList->clear();
  if (m_nClass < 0) ListAllStudents();
  else ListClass(m_nClass);
}

void CSelectStudent::SetupColumns(int slot) {
  m_columns.clear();
  for (int i : selection::SelectionColumns(*m_pGrade)) m_columns.push_back(static_cast<unsigned>(i));
  QStringList titles;
  for (const std::string& t : selection::ColumnTitles(*m_pGrade, slot)) titles << QString::fromStdString(t);
  m_pList->setColumnCount(titles.size());
  m_pList->setHeaderLabels(titles);
  for (int c = 0; c < titles.size(); ++c) {
    m_pList->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    m_pList->setColumnWidth(c, 80);
  }
}

void CSelectStudent::FillList(int slot) {
  SetupColumns(slot);
  for (const selection::CSelectionItem& row : selection::ListItems(*m_pGrade, m_pMerged.get(), slot)) {
    QStringList texts;
    for (const std::string& t : row.texts) texts << QString::fromStdString(t);
    auto* item = new QTreeWidgetItem(m_pList, texts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
    for (int c = 0; c < texts.size(); ++c) item->setTextAlignment(c, Qt::AlignCenter);
  }
  SpreadColumns();
}

void CSelectStudent::ListClass(int slot) { FillList(slot); }

void CSelectStudent::ListAllStudents() { FillList(-1); }

void CSelectStudent::SpreadColumns() {
  const int n = m_pList->columnCount();
  if (n <= 0) return;
  std::vector<int> need(static_cast<std::size_t>(n));
  const QAbstractItemModel* model = m_pList->model();
  for (int c = 0; c < n; ++c) {
    int widest = m_pList->header()->sectionSizeHint(c);
    for (int r = 0; r < model->rowCount(); ++r)
      widest = std::max(widest, m_pList->sizeHintForIndex(model->index(r, c)).width());
    need[static_cast<std::size_t>(c)] = widest;
  }
  const int total = std::accumulate(need.begin(), need.end(), 0);
  int room = ListRoom();
  if (total > room) {
    WidenBy(total - room);
    room = ListRoom();
  }
  // The columns share the list evenly while every text fits its share;
  // otherwise each gets its widest text and what is left is shared.
  const int share = room / n;
  const bool allFit = *std::max_element(need.begin(), need.end()) <= share;
  const int extra = std::max(0, room - total) / n;
  for (int c = 0; c < n; ++c) m_pList->setColumnWidth(c, allFit ? share : need[static_cast<std::size_t>(c)] + extra);
}

int CSelectStudent::ListRoom() const {
  // The room beside a vertical scroll bar, whether or not the rows need one.
  // The list lays its bars out against the columns' widths of the moment:
  // widening it while its columns are still the first 80 px shows a
  // horizontal bar, which takes the height of rows that just fill the list;
  // the vertical bar they then need narrows the list, so columns shared over
  // the whole width keep the horizontal bar, and 班级 stays behind it.
  // Columns that fit beside the vertical bar never hold up a horizontal
  // one; without the vertical bar the last column takes what is left.
  const QRect inside = m_pList->contentsRect();
  const int bar = m_pList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pList);
  return std::max(0, inside.width() - bar);
}

void CSelectStudent::WidenBy(int dx) {
  const QScreen* s = screen();
  const QRect area = s ? s->availableGeometry() : QRect(0, 0, 800, 600);
  const int decoration = std::max(0, frameGeometry().width() - width());
  dx = std::max(0, std::min(dx, area.width() - decoration - width()));
  if (dx == 0) return;
  resize(width() + dx, height());
  m_pList->resize(m_pList->width() + dx, m_pList->height());
  m_btnSave->move(m_btnSave->x() + dx / 2, m_btnSave->y());
  const QRect g = frameGeometry();
  const int x = std::max(area.left(), std::min(g.left(), area.right() + 1 - g.width()));
  if (x != g.left()) move(x, g.top());
}

void CSelectStudent::SaveChecks() {
  if (!m_pGrade) return;
  std::vector<bool> checks;
  for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
    checks.push_back(m_pList->topLevelItem(i)->checkState(0) == Qt::Checked);
  CDataTable* listed = selection::ListedTable(*m_pGrade, m_pMerged.get(), m_nClass);
  if (selection::SaveChecks(listed, checks) > 0 && m_pDoc) m_pDoc->m_bModified = 1;
}

void CSelectStudent::OnCancel() {
  if (!m_bClosed) {
    m_bClosed = true;
    SaveChecks();
    // The merged table only lends the classes' rows.
    m_pMerged.reset();
  }
  QDialog::reject();
}

void CSelectStudent::reject() { OnCancel(); }
