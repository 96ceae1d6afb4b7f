// The About box's two links: the project's own mail and web targets, drawn
// as links and handed to the desktop when clicked.
#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "app/AboutDlg.h"
#include "grid/StatLink.h"
#include "platform/ui/ShellOpen.h"

class AboutDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void linksOpenTheirTargets() {
    std::vector<std::string> opened;
    // The hook records each target in place of opening it and answers true, so clicking opens
    // nothing on the desktop.
    const ShellOpenHook old = SetShellOpenHook([&](const std::string& target) {
      opened.push_back(target);
      return true;
    });
    CAboutDlg about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.windowTitle(), QStringLiteral("关于 学生岚溪簿"));
    QVERIFY(QString::fromUtf8(CAboutDlg::kMailTarget).startsWith(QStringLiteral("mailto:")));
    QVERIFY(QString::fromUtf8(CAboutDlg::kWebTarget).startsWith(QStringLiteral("https://")));

    // Each link starts in the unvisited colour with a hand cursor. One click turns it to the
    // visited colour and passes its target to the hook: mail first, then web, the order the final
    // comparison expects.
    for (CStaticLink* link : {about.m_pMailLink, about.m_pWebLink}) {
      QVERIFY(link->isVisible());
      QCOMPARE(link->m_crText, CStaticLink::g_colorUnvisited);
      QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
      QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
      QCOMPARE(link->m_crText, CStaticLink::g_colorVisited);
    }
    // The previous hook is put back before the recorded targets are checked.
    SetShellOpenHook(old);
    QCOMPARE(opened, (std::vector<std::string>{CAboutDlg::kMailTarget, CAboutDlg::kWebTarget}));
  }
};

QTEST_MAIN(AboutDlgTest)
#include "AboutDlgTest.moc"
