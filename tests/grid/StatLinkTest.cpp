// The link label driven by real mouse events on the offscreen platform: its
// colours, the hover timer, the hand cursor, and clicks that go to the
// desktop through the shell-open hook.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "PointerSupport.h"
#include "grid/StatLink.h"
#include "platform/ui/ShellOpen.h"

namespace {
// Records what the desktop is asked to open and answers as told.
struct DesktopScript {
  // Every target handed to the hook, in call order; the tests compare it with the list they
  // expect, so an empty list means the link opened nothing.
  std::vector<std::string> opened;
  // What the hook answers the link; false plays a desktop that refuses the target.
  bool accept = true;
  ShellOpenHook old;
  // The lambda captures this, so the script must stay in place while it is installed; the hook it
  // replaces is kept and put back by the destructor, which limits the script to the scope of one
  // test.
  DesktopScript() {
    old = SetShellOpenHook([this](const std::string& target) {
      opened.push_back(target);
      return accept;
    });
  }
  ~DesktopScript() { SetShellOpenHook(old); }
};

// A shown, active window holding the link at (10, 10), 200 by 40, and a second child below it that
// the pointer moves onto to leave the link.
struct LinkHost {
  // Declared first so the window exists before the two children are made with it as parent;
  // destroying it through the unique_ptr also deletes both children.
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  CStaticLink* link = new CStaticLink(window.get());
  QWidget* elsewhere = new QWidget(window.get());

  // The target defaults to empty, and the data test shows that a link with an empty target falls
  // back to its caption.
  explicit LinkHost(const QString& caption = QStringLiteral("访问主页"), const QString& target = QString()) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(28);
    font.setBold(true);
    link->setFont(font);
    link->setText(caption);
    link->m_target.SetText(target);
    link->setGeometry(10, 10, 200, 40);
    elsewhere->setGeometry(10, 120, 100, 50);
    window->resize(300, 200);
    window->show();
    QApplication::setActiveWindow(window.get());
    (void)QTest::qWaitForWindowActive(window.get());
  }
  // Both report whether the pointer got there, and the tests wrap them in QVERIFY; (20, 20) lies
  // inside the link, and (5, 5) in the other child lies outside it.
  bool Over() { return PointerTo(link, QPoint(20, 20)); }
  bool Away() { return PointerTo(elsewhere, QPoint(5, 5)); }
  // Sends the click straight to the link at the hover point, not through the pointer.
  void Click() { QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(20, 20)); }
  // Whether the drawn text shows the colour: the strokes of a large bold
  // face carry it in full.
  bool Shows(COLORREF colour) const {
    // Looks for an exact pixel match anywhere in a grab; antialiased edges blend colours, so the
    // test relies on the solid strokes of the 28 px bold face.
    const QImage shot = link->grab().toImage();
    const QColor wanted = ToQColor(colour);
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.pixelColor(x, y) == wanted) return true;
    return false;
  }
};
}  // namespace

class StatLinkTest : public QObject {
  Q_OBJECT

 private slots:
  // The resting state: the unvisited colour is drawn, the hover colour is not, and the cursor is a
  // hand.
  void drawnBlueWithAHandCursor() {
    LinkHost host;
    QCOMPARE(host.link->m_crText, CStaticLink::g_colorUnvisited);
    QVERIFY(host.Shows(RGB(0, 0, 255)));
    QVERIFY(!host.Shows(RGB(255, 0, 0)));
    QCOMPARE(host.link->cursor().shape(), Qt::PointingHandCursor);
  }

  void redWhileTheMouseIsOverBlueAfterItLeaves() {
    LinkHost host;
    QVERIFY(host.Over());
    QVERIFY(host.link->m_bHover);
    QVERIFY(host.Shows(RGB(255, 0, 0)));
    // The timer notices the pointer left, not the crossing event: the link
    // stays lit through a Leave while the pointer is still over it.
    QEvent leave(QEvent::Leave);
    // Sent directly, without moving the pointer, so only the crossing event changes.
    QApplication::sendEvent(host.link, &leave);
    QVERIFY(host.link->m_bHover);
    QVERIFY(host.Away());
    // Polls for up to a second while the hover timer notices the pointer has gone; the timer id
    // then returns to 0.
    QTRY_VERIFY_WITH_TIMEOUT(!host.link->m_bHover, 1000);
    QCOMPARE(host.link->m_nHoverTimer, 0);
    QVERIFY(host.Shows(RGB(0, 0, 255)));
    QVERIFY(!host.Shows(RGB(255, 0, 0)));
  }

  // Moves inside the link must keep the timer started on entry, with the same id each time, and
  // each leave must stop it, so three visits never stack timers.
  void eachVisitRunsExactlyOneTimer() {
    LinkHost host;
    for (int visit = 0; visit < 3; ++visit) {
      QVERIFY(host.Over());
      const int timer = host.link->m_nHoverTimer;
      QVERIFY(timer != 0);
      QTest::mouseMove(host.link, QPoint(60, 25));
      QTest::mouseMove(host.link, QPoint(30, 15));
      QCOMPARE(host.link->m_nHoverTimer, timer);
      QTest::qWait(250);  // ticks while the pointer is inside change nothing
      QVERIFY(host.link->m_bHover);
      QCOMPARE(host.link->m_nHoverTimer, timer);
      QVERIFY(host.Away());
      QTRY_COMPARE_WITH_TIMEOUT(host.link->m_nHoverTimer, 0, 1000);
      QVERIFY(!host.link->m_bHover);
    }
  }

  // After a click the link is drawn purple until the pointer leaves, then returns to blue.
  void clickOpensTheTargetAndTurnsPurpleUntilTheMouseLeaves() {
    DesktopScript desktop;
    LinkHost host(QStringLiteral("联系作者"), QStringLiteral("mailto:velmar@example.com"));
    QVERIFY(host.Over());
    host.Click();
    QCOMPARE(desktop.opened, (std::vector<std::string>{"mailto:velmar@example.com"}));
    QCOMPARE(host.link->m_crText, CStaticLink::g_colorVisited);
    QVERIFY(host.Shows(RGB(128, 0, 128)));
    QVERIFY(host.Away());
    QTRY_VERIFY_WITH_TIMEOUT(!host.link->m_bHover, 1000);
    QCOMPARE(host.link->m_crText, CStaticLink::g_colorUnvisited);
    QVERIFY(host.Shows(RGB(0, 0, 255)));
  }

  // An explicit target is opened as it stands, an empty one takes the caption, and with neither
  // nothing is opened.
  void targetsFromTheCaptionOrNothing_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("opened");
    QTest::newRow("own target") << "主页"
                                << "https://velmar.example.org/"
                                << "https://velmar.example.org/";
    QTest::newRow("empty target: the caption") << "help.chm"
                                               << ""
                                               << "help.chm";
    QTest::newRow("no target, no caption: nothing") << ""
                                                    << ""
                                                    << "";
  }

  void targetsFromTheCaptionOrNothing() {
    QFETCH(QString, caption);
    QFETCH(QString, target);
    QFETCH(QString, opened);
    DesktopScript desktop;
    LinkHost host(caption, target);
    QVERIFY(host.Over());
    host.Click();
    // The hook is never called when nothing is opened, so the expected list is empty rather than
    // holding one empty string.
    const std::vector<std::string> expected =
        opened.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{opened.toStdString()};
    QCOMPARE(desktop.opened, expected);
    // A caption used as the target is stored back into the target.
    QCOMPARE(host.link->m_target.GetText(), opened);
    // With nothing opened the link keeps its hover colour; otherwise it turns visited.
    QCOMPARE(host.link->m_crText, opened.isEmpty() ? CStaticLink::g_colorOver : CStaticLink::g_colorVisited);
  }

  // A refused target leaves the hover colour, and a second click asks the desktop again.
  void refusedTargetKeepsTheColour() {
    DesktopScript desktop;
    desktop.accept = false;
    LinkHost host(QStringLiteral("坏链接"), QStringLiteral("https://velmar.example.org/missing"));
    QVERIFY(host.Over());
    host.Click();
    QCOMPARE(desktop.opened.size(), size_t(1));
    QCOMPARE(host.link->m_crText, CStaticLink::g_colorOver);
    host.Click();
    QCOMPARE(desktop.opened.size(), size_t(2));
  }

  // A default CLinkTarget has no text, so Navigate fails without calling the hook; SetText returns
  // the target, so calls chain.
  void emptyTargetNavigatesNowhere() {
    DesktopScript desktop;
    CLinkTarget target;
    QVERIFY(!target.Navigate());
    QVERIFY(desktop.opened.empty());
    QCOMPARE(target.SetText(QStringLiteral("a.html")).GetText(), QStringLiteral("a.html"));
  }

  // A link showing a pixmap draws exactly as a plain QLabel with the same pixmap, even with the
  // pointer over it.
  void pictureLabelKeepsItsNormalDrawing() {
    QPixmap picture(32, 32);
    picture.fill(QColor(30, 160, 90));
    QWidget window;
    window.resize(100, 60);
    auto* link = new CStaticLink(&window);
    auto* plain = new QLabel(&window);
    for (QLabel* label : {static_cast<QLabel*>(link), plain}) label->setPixmap(picture);
    link->setGeometry(0, 0, 40, 40);
    plain->setGeometry(50, 0, 40, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(link, QPoint(10, 10));
    QCOMPARE(link->grab().toImage(), plain->grab().toImage());
  }
};

// QTEST_MAIN supplies main with an application object; the moc include provides the Q_OBJECT code
// for a class defined in this .cpp.
QTEST_MAIN(StatLinkTest)
#include "StatLinkTest.moc"
