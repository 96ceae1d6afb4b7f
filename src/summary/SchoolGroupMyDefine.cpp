/*
 * Edits the document's school comparison groups as a tree of groups and their member schools. The
 * tree is rebuilt from m_pDoc->m_groups after every change. Each rebuild clears the selection and
 * disables both buttons, so the user selects again before the next change. Selecting a group item
 * enables 增加, which adds a school picked with CSchoolChoice to that group; selecting a member
 * enables 删除, which removes it from its group.
 */
#include "summary/SchoolGroupMyDefine.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "summary/SchoolChoice.h"
#include "summary/model/TovikDoc.h"

CSchoolGroupMyDefine::CSchoolGroupMyDefine(QWidget* parent)
    : QDialog(parent),
      m_btnDelete(new QPushButton(QStringLiteral("删除"))),
      m_btnAdd(new QPushButton(QStringLiteral("增加"))),
      m_tree(new QTreeWidget) {
  setWindowTitle(QStringLiteral("自定义学校比较组"));
  m_btnDelete->setObjectName(QStringLiteral("1005"));
  m_btnAdd->setObjectName(QStringLiteral("1004"));
  m_tree->setObjectName(QStringLiteral("1065"));
  m_tree->setHeaderHidden(true);
  m_tree->setIconSize(QSize(16, 16));
  // With auto-default off, no button becomes the default when focused, so Enter does not press 增加,
  // 删除 or 取消.
  m_btnAdd->setAutoDefault(false);
  m_btnDelete->setAutoDefault(false);
  auto* cancel = new QPushButton(QStringLiteral("取消"));
  cancel->setObjectName(QStringLiteral("2"));
  cancel->setAutoDefault(false);
  auto* side = new QVBoxLayout;
  side->addWidget(m_btnAdd);
  side->addWidget(m_btnDelete);
  side->addStretch();
  side->addWidget(cancel);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_tree);
  layout->addLayout(side);

  connect(m_btnAdd, &QPushButton::clicked, this, &CSchoolGroupMyDefine::OnAdd);
  connect(m_btnDelete, &QPushButton::clicked, this, &CSchoolGroupMyDefine::OnDelete);
  connect(cancel, &QPushButton::clicked, this, &CSchoolGroupMyDefine::reject);
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (!m_bFilling) OnSelchangedTree(current);
  });
}

void CSchoolGroupMyDefine::showEvent(QShowEvent* event) {
  if (!m_bInitialised) {
    m_bInitialised = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void CSchoolGroupMyDefine::OnInitDialog() {
  // Image 0 or 1 of bitmap 182 when the item is shown normally, image 1
  // while it is selected.
  const QPixmap image0(QStringLiteral(":/bitmaps/182_0.png"));
  const QPixmap image1(QStringLiteral(":/bitmaps/182_1.png"));
  m_images[0] = QIcon();
  m_images[0].addPixmap(image0, QIcon::Normal);
  m_images[0].addPixmap(image1, QIcon::Selected);
  m_images[1] = QIcon(image1);
  m_plain = QIcon(image0);
  FillTree();
}

void CSchoolGroupMyDefine::FillTree() {
  m_bFilling = true;
  m_tree->clear();
  if (m_pDoc) {
    for (const auto& group : m_pDoc->m_groups) {
      auto* item = new QTreeWidgetItem(m_tree, {QString::fromStdString(group->m_strName)});
      item->setIcon(0, m_plain);
      // Only group items are recorded in the document; a member item is tied to its group through
      // its parent item.
      group->m_hTreeItem = item;
      for (const CSchool* school : group->m_schools) {
        auto* member = new QTreeWidgetItem(item, {QString::fromStdString(school->m_strName)});
        member->setIcon(0, m_plain);
      }
      item->setExpanded(!group->m_schools.empty());
    }
  }
  m_tree->setCurrentItem(nullptr);
  m_bFilling = false;
  m_btnAdd->setEnabled(false);
  m_btnDelete->setEnabled(false);
}

void CSchoolGroupMyDefine::OnSelchangedTree(QTreeWidgetItem* selected) {
  if (!m_pDoc || !selected) return;
  bool groupHit = false;
  // The selected item's picture follows the walk over the groups, as the
  // selection's images always have: the last group decides it.
  for (const auto& group : m_pDoc->m_groups) {
    if (group->m_hTreeItem == selected) {
      selected->setIcon(0, m_images[1]);
      m_pCurGroup = group.get();
      groupHit = true;
    } else {
      selected->setIcon(0, m_images[0]);
      // A member item takes its parent's group. With groups A and B and A's item selected, A sets
      // m_images[1] and then B sets m_images[0], so the icon ends as m_images[0].
      if (group->m_hTreeItem == selected->parent()) m_pCurGroup = group.get();
    }
  }
  // A group item enables only 增加, and a member item enables only 删除.
  m_btnAdd->setEnabled(groupHit);
  m_btnDelete->setEnabled(!groupHit);
}

void CSchoolGroupMyDefine::OnAdd() {
  if (!m_pDoc || !m_pCurGroup) return;
  CSchoolChoice choice(this);
  choice.m_pDoc = m_pDoc;
  if (choice.exec() != QDialog::Accepted || !choice.m_pSchool) return;
  // CSchoolChoice may already have added a new school to the chosen category before it becomes a
  // member here.
  m_pCurGroup->AddMember(choice.m_pSchool);
  FillTree();
}

void CSchoolGroupMyDefine::OnDelete() {
  QTreeWidgetItem* selected = m_tree->currentItem();
  if (!m_pCurGroup || !selected) return;
  const std::string name = selected->text(0).toStdString();
  auto& members = m_pCurGroup->m_schools;
  // Only the first member whose name equals the item's text is removed; when none matches, the
  // tree is still refilled.
  for (auto it = members.begin(); it != members.end(); ++it) {
    if ((*it)->m_strName == name) {
      members.erase(it);
      break;
    }
  }
  FillTree();
}
