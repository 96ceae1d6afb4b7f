/*
 * Loads the query presets into the parallel vectors m_names and m_texts, lists the names, and
 * shows the text of the selected row in an editable box. Edits in the box are never written back
 * to m_texts, and OK and Cancel only close the dialog. OnSelChange is also called directly after
 * row 0 is set, so the first text shows whether or not setting the row emitted a change.
 */
#include "reports/SqlReportDefine.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "reports/core/SelectionCondition.h"

CSqlReportDefine::CSqlReportDefine(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("自定义查询表"));
  auto* layout = new QGridLayout(this);
  m_pList = new QListWidget(this);
  m_pText = new QPlainTextEdit(this);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  layout->addWidget(new QLabel(QStringLiteral("菜单项:"), this), 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("列表查询内容:"), this), 0, 1);
  layout->addWidget(m_pList, 1, 0);
  layout->addWidget(m_pText, 1, 1);
  layout->addWidget(ok, 2, 0);
  layout->addWidget(cancel, 2, 1);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  AddPresets();
  // Row i of the list shows m_names[i], so its text is m_texts[i].
  for (const std::string& name : m_names) m_pList->addItem(QString::fromStdString(name));
  connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnSelChange(); });
  m_pList->setCurrentRow(0);
  OnSelChange();
}

CSqlReportDefine::~CSqlReportDefine() = default;

void CSqlReportDefine::AddPresets() {
  for (const condition::CQueryPreset& p : condition::QueryPresets()) {
    m_names.push_back(p.name);
    m_texts.push_back(p.text);
  }
}

void CSqlReportDefine::OnSelChange() {
  const int i = m_pList->currentRow();
  // With no current row (-1) or a row past the texts, the box keeps its previous text.
  if (i < 0 || i >= static_cast<int>(m_texts.size())) return;
  m_pText->setPlainText(QString::fromStdString(m_texts[static_cast<std::size_t>(i)]));
}
