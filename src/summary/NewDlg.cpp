/*
 * Shows the grade choice and a read-only tree of the starting categories and schools for a new
 * summary. The caller fills m_categoryNames and m_schoolNames before exec(), and the tree is built
 * from them on the first show. Selecting an item resolves it to m_nSelCategory and m_nSelSchool
 * and sets which school buttons are enabled. The chosen grade comes back in m_nGrade.
 */
#include "summary/NewDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/MessageBox.h"

CNewDlg::CNewDlg(QWidget* parent)
    : QDialog(parent),
      m_tree(new QTreeWidget),
      m_radioGrade{new QRadioButton(QStringLiteral("高一年级")), new QRadioButton(QStringLiteral("高二年级")),
                   new QRadioButton(QStringLiteral("高三年级"))},
      m_btnAdd(new QPushButton(QStringLiteral("增加学校"))),
      m_btnDelete(new QPushButton(QStringLiteral("删除学校"))),
      m_btnInsert(new QPushButton(QStringLiteral("插入学校"))),
      m_btnOk(new QPushButton(QStringLiteral("确定"))) {
  setWindowTitle(QStringLiteral("新建"));
  auto* gradeBox = new QGroupBox(QStringLiteral("年级选择"));
  auto* gradeLayout = new QHBoxLayout(gradeBox);
  for (int i = 0; i < 3; ++i) {
    m_radioGrade[i]->setObjectName(QString::number(1079 + i));
    gradeLayout->addWidget(m_radioGrade[i]);
    // The three buttons map to grades 9, 10 and 11, in the order 高一年级, 高二年级, 高三年级.
    const int grade = 9 + i;
    connect(m_radioGrade[i], &QRadioButton::clicked, this, [this, grade] { OnGrade(grade); });
  }

  auto* schoolBox = new QGroupBox(QStringLiteral("学校列表"));
  auto* schoolLayout = new QHBoxLayout(schoolBox);
  m_tree->setObjectName(QStringLiteral("1065"));
  m_tree->setHeaderHidden(true);
  m_tree->setRootIsDecorated(true);
  schoolLayout->addWidget(m_tree);
  auto* side = new QVBoxLayout;
  m_btnAdd->setObjectName(QStringLiteral("1004"));
  m_btnDelete->setObjectName(QStringLiteral("1005"));
  m_btnInsert->setObjectName(QStringLiteral("1006"));
  side->addWidget(m_btnAdd);
  side->addWidget(m_btnDelete);
  side->addWidget(m_btnInsert);
  side->addStretch();
  schoolLayout->addLayout(side);

  auto* cancel = new QPushButton(QStringLiteral("取消"));
  m_btnOk->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_btnOk);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gradeBox);
  layout->addWidget(schoolBox);
  layout->addLayout(buttons);

  connect(m_btnOk, &QPushButton::clicked, this, &CNewDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CNewDlg::reject);
  connect(m_tree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnSelchangedTree(current); });
}

void CNewDlg::showEvent(QShowEvent* event) {
  if (!m_bInitialised) {
    m_bInitialised = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void CNewDlg::OnInitDialog() {
  m_tree->clear();
  m_hSchoolItems.clear();
  // At most kCategories categories, and kSchools schools per category, are shown; names beyond
  // these are dropped. With 12 category names, only the first 10 get items.
  const std::size_t categories = std::min<std::size_t>(m_categoryNames.size(), kCategories);
  for (std::size_t c = 0; c < categories; ++c) {
    auto* item = new QTreeWidgetItem(m_tree, {QString::fromStdString(m_categoryNames[c])});
    m_hCategoryItems[c] = item;
    // Each shown category gets a row of school items, empty when m_schoolNames has no entry for
    // it, so m_hSchoolItems stays index-aligned with m_hCategoryItems.
    m_hSchoolItems.emplace_back();
    if (c < m_schoolNames.size()) {
      const auto& names = m_schoolNames[c];
      for (std::size_t s = 0; s < names.size() && s < static_cast<std::size_t>(kSchools); ++s)
        m_hSchoolItems.back().push_back(new QTreeWidgetItem(item, {QString::fromStdString(names[s])}));
    }
    item->setExpanded(true);
  }
  m_btnAdd->setEnabled(false);
  m_btnDelete->setEnabled(false);
  m_btnInsert->setEnabled(false);
  // OK starts enabled only when the caller preset a grade; otherwise OnGrade enables it.
  m_btnOk->setEnabled(m_nGrade != 0);
}

void CNewDlg::OnGrade(int grade) {
  m_nGrade = grade;
  m_btnOk->setEnabled(true);
}

void CNewDlg::OnSelchangedTree(QTreeWidgetItem* item) {
  m_nSelCategory = -1;
  m_nSelSchool = -1;
  // A category item sets only m_nSelCategory, while a school item sets both indices; the third
  // school of the second category gives 1 and 2. The loop never goes past the shown categories, so
  // m_hCategoryItems is indexed within its bounds.
  for (std::size_t c = 0; c < m_hSchoolItems.size(); ++c) {
    if (m_hCategoryItems[c] == item) m_nSelCategory = static_cast<int>(c);
    for (std::size_t s = 0; s < m_hSchoolItems[c].size(); ++s)
      if (m_hSchoolItems[c][s] == item) {
        m_nSelCategory = static_cast<int>(c);
        m_nSelSchool = static_cast<int>(s);
      }
  }
  // An item that matches nothing, such as a null current item, leaves both indices at -1 and the
  // buttons as they were.
  if (m_nSelCategory < 0) return;
  const bool school = m_nSelSchool >= 0;
  m_btnAdd->setEnabled(!school);
  m_btnDelete->setEnabled(school);
  m_btnInsert->setEnabled(school);
}

void CNewDlg::accept() {
  // The grade is also checked here, so a call to accept with no grade shows the message and keeps
  // the dialog open.
  if (m_nGrade == 0) {
    AfxMessageBox("请选择学级");
    return;
  }
  QDialog::accept();
}
