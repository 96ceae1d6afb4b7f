#include "shell/AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "grid/StatLink.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("关于 学生岚溪簿"));
  auto* layout = new QHBoxLayout(this);
  auto* icon = new QLabel(this);
  icon->setPixmap(QIcon(QStringLiteral(":/icons/velmar.png")).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  layout->addWidget(icon);
  auto* column = new QVBoxLayout;
  column->addWidget(new QLabel(QStringLiteral("青石桥学生岚溪簿 V2009"), this));
  column->addWidget(new QLabel(QStringLiteral("版权所有 (C) 2009"), this));
  // The link widgets come from grid/StatLink.h and are kept through QLabel pointers.
  m_pMailLink = new CStaticLink(this);
  m_pMailLink->setText(QStringLiteral("联系作者"));
  m_pWebLink = new CStaticLink(this);
  m_pWebLink->setText(QStringLiteral("访问主页"));
  column->addWidget(m_pMailLink, 0, Qt::AlignLeft);
  column->addWidget(m_pWebLink, 0, Qt::AlignLeft);
  layout->addLayout(column);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setOrientation(Qt::Vertical);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons, 0, Qt::AlignTop);
  // Must stay after both links are created, since OnInitDialog dereferences them.
  OnInitDialog();
}

void CAboutDlg::OnInitDialog() {
  // Each target text is the class's UTF-8 constant converted to a QString.
  m_pMailLink->m_target.SetText(QString::fromUtf8(kMailTarget));
  m_pWebLink->m_target.SetText(QString::fromUtf8(kWebTarget));
}
