#include "shell/AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/ShellOpen.h"

namespace {
QLabel* MakeLink(QWidget* parent, const QString& text) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setOpenExternalLinks(false);
  label->setProperty("linkText", text);
  QObject::connect(label, &QLabel::linkActivated, [](const QString& target) { ShellOpen(target.toStdString()); });
  return label;
}
}  // namespace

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
  m_pMailLink = MakeLink(this, QStringLiteral("联系作者"));
  m_pWebLink = MakeLink(this, QStringLiteral("访问主页"));
  column->addWidget(m_pMailLink);
  column->addWidget(m_pWebLink);
  layout->addLayout(column);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setOrientation(Qt::Vertical);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons, 0, Qt::AlignTop);
  OnInitDialog();
}

void CAboutDlg::OnInitDialog() {
  auto setTarget = [](QLabel* label, const char* target) {
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(QString::fromUtf8(target), label->property("linkText").toString().toHtmlEscaped()));
  };
  setTarget(m_pMailLink, kMailTarget);
  setTarget(m_pWebLink, kWebTarget);
}
