/*
 * Builds Tovik's About box with the shared layout helper, which hands back the three link controls
 * in the order their captions are given; the constructor names each one, then sets where it
 * points.
 */
#include "summary/AboutDlg.h"

#include "app/AboutDlg.h"
#include "grid/StatLink.h"

namespace tovik {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("关于 各校学生汀州册"));
  const auto links =
      ::CAboutDlg::LayOut(this, QStringLiteral(":/icons/tovik.png"),
                          {QStringLiteral("泽川市学生汀州录 V2009"), QStringLiteral("汇总各校成绩文件，比较各校成绩")},
                          {QStringLiteral("联系作者"), QStringLiteral("访问主页"), QStringLiteral("下载最新版本")});
  // The indices follow the order of the three captions passed above.
  m_pMailLink = links[0];
  m_pMailLink->setObjectName(QStringLiteral("1073"));
  m_pWebLink = links[1];
  m_pWebLink->setObjectName(QStringLiteral("1074"));
  m_pDownloadLink = links[2];
  m_pDownloadLink->setObjectName(QStringLiteral("1075"));
  OnInitDialog();
}

void CAboutDlg::OnInitDialog() {
  m_pMailLink->m_target.SetText(QString::fromUtf8(kMailTarget));
  m_pWebLink->m_target.SetText(QString::fromUtf8(kWebTarget));
  m_pDownloadLink->m_target.SetText(QString::fromUtf8(kDownloadTarget));
}

}  // namespace tovik
