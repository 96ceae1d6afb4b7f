#include "summary/AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "grid/StatLink.h"

namespace tovik {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("关于 各校学生汀州册"));
  auto* layout = new QHBoxLayout(this);
  auto* icon = new QLabel(this);
  icon->setPixmap(QIcon(QStringLiteral(":/icons/tovik.png")).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  layout->addWidget(icon);
  auto* column = new QVBoxLayout;
  column->addWidget(new QLabel(QStringLiteral("泽川市学生汀州录 V2009"), this));
  column->addWidget(new QLabel(QStringLiteral("汇总各校成绩文件，比较各校成绩"), this));
  m_pMailLink = new CStaticLink(this);
  m_pMailLink->setObjectName(QStringLiteral("1073"));
  m_pMailLink->setText(QStringLiteral("联系作者"));
  m_pWebLink = new CStaticLink(this);
  m_pWebLink->setObjectName(QStringLiteral("1074"));
  m_pWebLink->setText(QStringLiteral("访问主页"));
  m_pDownloadLink = new CStaticLink(this);
  m_pDownloadLink->setObjectName(QStringLiteral("1075"));
  m_pDownloadLink->setText(QStringLiteral("下载最新版本"));
  column->addWidget(m_pMailLink, 0, Qt::AlignLeft);
  column->addWidget(m_pWebLink, 0, Qt::AlignLeft);
  column->addWidget(m_pDownloadLink, 0, Qt::AlignLeft);
  layout->addLayout(column);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setOrientation(Qt::Vertical);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons, 0, Qt::AlignTop);
  OnInitDialog();
}

void CAboutDlg::OnInitDialog() {
  m_pMailLink->m_target.SetText(QString::fromUtf8(kMailTarget));
  m_pWebLink->m_target.SetText(QString::fromUtf8(kWebTarget));
  m_pDownloadLink->m_target.SetText(QString::fromUtf8(kDownloadTarget));
}

}  // namespace tovik
