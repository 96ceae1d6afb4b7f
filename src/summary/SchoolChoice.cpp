/*
 * Lets the user pick a category, then pick or type a school of it, and on OK resolves the name to
 * a school of the document, adding it when new. The category list is filled on the first show and
 * the school list each time a category is activated. accept writes m_strSchool and m_pSchool.
 */
#include "summary/SchoolChoice.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBoxFilter.h"
#include "summary/model/TovikDoc.h"

CSchoolChoice::CSchoolChoice(QWidget* parent)
    : QDialog(parent), m_cbSchool(new QComboBox), m_cbCategory(new QComboBox), m_fileName(new QLabel) {
  setWindowTitle(QStringLiteral("请选择学校"));
  m_cbSchool->setObjectName(QStringLiteral("1084"));
  m_cbCategory->setObjectName(QStringLiteral("1083"));
  m_fileName->setObjectName(QStringLiteral("1040"));
  m_cbSchool->setEditable(true);
  // The combo box itself never adds typed text to the list; a new name reaches the document only
  // through accept.
  m_cbSchool->setInsertPolicy(QComboBox::NoInsert);
  m_cbSchool->setMinimumContentsLength(20);
  ui::TakeNoControlCharacters(m_cbSchool->lineEdit());

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("学校类别:"), m_cbCategory);
  form->addRow(QStringLiteral("学校名称:"), m_cbSchool);
  form->addRow(new QLabel(QStringLiteral("文件名:")));
  form->addRow(m_fileName);
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  cancel->setObjectName(QStringLiteral("2"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &CSchoolChoice::accept);
  connect(cancel, &QPushButton::clicked, this, &CSchoolChoice::reject);
  connect(m_cbCategory, QOverload<int>::of(&QComboBox::activated), this, [this](int) { OnSelchangeCategory(); });
}

void CSchoolChoice::showEvent(QShowEvent* event) {
  if (!m_bInitialised) {
    m_bInitialised = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void CSchoolChoice::OnInitDialog() {
  m_fileName->setText(QString::fromStdString(m_strFileName));
  m_cbCategory->clear();
  if (m_pDoc)
    for (const auto& category : m_pDoc->m_categories)
      m_cbCategory->addItem(QString::fromStdString(category->m_strName));
  // No category starts chosen, and the school box stays disabled until one is activated, so accept
  // does nothing while m_nCategory is -1.
  m_cbCategory->setCurrentIndex(-1);
  m_cbSchool->setEnabled(false);
}

void CSchoolChoice::OnSelchangeCategory() {
  m_cbSchool->setEnabled(true);
  m_nCategory = m_cbCategory->currentIndex();
  m_pCategory = nullptr;
  m_cbSchool->clear();
  // An index outside the document's categories leaves m_pCategory null and the school list empty.
  if (!m_pDoc || m_nCategory < 0 || m_nCategory >= static_cast<int>(m_pDoc->m_categories.size())) return;
  m_pCategory = m_pDoc->m_categories[static_cast<std::size_t>(m_nCategory)].get();
  for (const CSchool* school : m_pCategory->m_schools) m_cbSchool->addItem(QString::fromStdString(school->m_strName));
  m_cbSchool->setCurrentIndex(-1);
  m_cbSchool->setEditText(QString());
}

void CSchoolChoice::accept() {
  if (m_nCategory < 0 || !m_pDoc) return;
  std::string name;
  // CheckSchoolName returns a refusal text, empty when the name passes, and writes a name to name;
  // that name, not the raw text, is stored and looked up.
  const std::string refusal = tovik::CMyDoc::CheckSchoolName(m_cbSchool->currentText().toStdString(), &name);
  if (!refusal.empty()) {
    AfxMessageBox(refusal);
    m_cbSchool->setFocus();
    return;
  }
  m_strSchool = name;
  m_pSchool = m_pDoc->FindOrAddSchool(m_nCategory, name);
  // When FindOrAddSchool yields no school, the dialog stays open with no message.
  if (!m_pSchool) return;
  QDialog::accept();
}
