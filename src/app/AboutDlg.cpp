/*
 * Builds the About box: the constructor lays out the icon, two text lines and two links through
 * the static LayOut, keeps the returned links as the mail and web links, then OnInitDialog gives
 * each link its target. LayOut takes the dialog as an argument so that other About boxes can share
 * the same arrangement.
 */
#include "app/AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "grid/StatLink.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("关于 学生岚溪簿"));
  const auto links = LayOut(this, QStringLiteral(":/icons/velmar.png"),
                            {QStringLiteral("青石桥学生岚溪簿 V2009"), QStringLiteral("版权所有 (C) 2009")},
                            {QStringLiteral("联系作者"), QStringLiteral("访问主页")});
  // LayOut returns the links in the order of the given texts, so index 0 is the mail link and
  // index 1 the web link; reordering the texts would swap the targets.
  m_pMailLink = links[0];
  m_pWebLink = links[1];
  // OnInitDialog dereferences both link pointers, so it must run after they are assigned.
  OnInitDialog();
}

std::vector<CStaticLink*> CAboutDlg::LayOut(QDialog* dialog, const QString& icon, const QStringList& lines,
                                            const QStringList& links) {
  // Every widget and layout is parented to the dialog, so Qt deletes them along with it.
  auto* layout = new QHBoxLayout(dialog);
  auto* picture = new QLabel(dialog);
  picture->setPixmap(QIcon(icon).pixmap(32, 32));
  picture->setAlignment(Qt::AlignTop);
  layout->addWidget(picture);
  auto* column = new QVBoxLayout;
  for (const QString& line : lines) column->addWidget(new QLabel(line, dialog));
  std::vector<CStaticLink*> made;
  for (const QString& text : links) {
    made.push_back(new CStaticLink(dialog));
    made.back()->setText(text);
  }
  for (CStaticLink* link : made) column->addWidget(link, 0, Qt::AlignLeft);
  layout->addLayout(column);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
  buttons->setOrientation(Qt::Vertical);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  layout->addWidget(buttons, 0, Qt::AlignTop);
  return made;
}

void CAboutDlg::OnInitDialog() {
  m_pMailLink->m_target.SetText(QString::fromUtf8(kMailTarget));
  m_pWebLink->m_target.SetText(QString::fromUtf8(kWebTarget));
}
