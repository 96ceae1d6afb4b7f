// The flat image button driven by real mouse events on the offscreen
// platform: its frame for each look, the icon and caption moved while held,
// hover rules, the disabled look, clicks and wrapping captions.
#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "PointerSupport.h"
#include "grid/BtnST.h"

namespace {
// Turns a system colour index into a QColor so it can be compared with grabbed pixels.
QColor Sys(int index) { return ToQColor(GetSysColor(index)); }
// Rebuilding the colour from rgb() keeps only the opaque RGB value, which is what pixelColor of a
// grabbed image gives back.
QColor Role(QPalette::ColorRole role) { return QColor(QApplication::palette().color(role).rgb()); }

// A square of one colour, so where the icon was drawn can be found again by colour with Box.
QIcon SolidIcon(const QColor& colour, int size = 16) {
  QPixmap pixmap(size, size);
  pixmap.fill(colour);
  return QIcon(pixmap);
}

// Smallest rectangle holding every pixel the test accepts.
QRect Box(const QImage& image, const std::function<bool(QColor)>& wanted) {
  // A null QRect united with a 1x1 rect gives that rect. So the result stays invalid when no pixel
  // matches, and the tests use isValid() to mean "drawn". Pixels (3,4) and (5,6) give
  // QRect(3,4,3,3).
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (wanted(image.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

// Loose thresholds so that pure Qt::green or Qt::red counts, while face, frame and greyed colours
// do not.
bool IsGreen(QColor c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; }
bool IsRed(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
// Dark pixels, taken to be caption text; the held-button test relies on the sunken frame being
// lighter than this.
bool IsInk(QColor c) { return c.lightness() < 90; }

// An icon that cannot say how big it is.
class SizelessEngine : public QIconEngine {
 public:
  // Only paint and clone are overridden. setIconResults expects SetIcon to answer 1 for an icon
  // built on this engine.
  void paint(QPainter*, const QRect&, QIcon::Mode, QIcon::State) override {}
  QIconEngine* clone() const override { return new SizelessEngine; }
};

struct ButtonHost {
  // window is declared first, so it exists when the two children below are created with it as
  // parent. The children are deleted with the window.
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  CBtnST* button = new CBtnST(QStringLiteral("插入"), window.get());
  QPushButton* other = new QPushButton(QStringLiteral("确定"), window.get());

  // The default 120x40 size is what the tests' pixel arithmetic assumes, e.g. (40 - 16) / 2 = 12
  // for a centred 16-pixel icon.
  explicit ButtonHost(QSize size = QSize(120, 40)) {
    // A fixed 14-pixel font, which the line-count check in longCaptionWrapsCentred builds on.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(14);
    window->setFont(font);
    window->resize(300, 200);
    button->setGeometry(QRect(QPoint(10, 10), size));
    other->setGeometry(10, 150, 80, 30);
    window->show();
    QApplication::setActiveWindow(window.get());
    (void)QTest::qWaitForWindowExposed(window.get());
    (void)QTest::qWaitForWindowActive(window.get());
    // Focus starts on the other button, so tests can see a click hand it to the image button.
    other->setFocus();
  }
  ~ButtonHost() {
    // a test that failed while holding the button must not hold it for the next
    if (QTestPrivate::qtestMouseButtons & Qt::LeftButton) QTest::mouseRelease(button, Qt::LeftButton, {}, Centre());
    // Leaves the pointer on the other button, away from the image button.
    QTest::mouseMove(other, QPoint(5, 5));
  }
  // In button coordinates, as the QTest mouse calls on the button expect.
  QPoint Centre() const { return button->rect().center(); }
  // Whether the button lights up under the pointer now.
  bool CanHover() const {
    // Mirrors the conditions under which the button is expected to light up. A non-flat, disabled
    // or held-down button is expected to show no hover.
    return button->m_bFlat && button->isEnabled() && (button->m_bTrackInactive || window->isActiveWindow()) &&
           !(QGuiApplication::mouseButtons() & Qt::LeftButton);
  }
  // The pointer rests on the button, which shows the hover it can show.
  void Hover() {
    // The predicate waits for m_bHover to equal what CanHover expects, not simply true. If it does
    // not settle, this only warns, and the test's own checks then decide.
    if (!PointerSettles(button, Centre(), [this] { return button->underMouse() && button->m_bHover == CanHover(); }))
      qWarning("the pointer did not settle on the button");
  }
  void Away() {
    // Waits until the other button has the pointer and the image button has dropped its hover.
    if (!PointerSettles(other, QPoint(5, 5), [this] { return other->underMouse() && !button->m_bHover; }))
      qWarning("the pointer did not settle beside the button");
  }
  // Grabs the button alone, so (0, 0) is its top-left frame pixel.
  QImage Shot() const { return button->grab().toImage(); }
};
}  // namespace

class BtnSTTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the three settings, a look ("rest", "hover" or "pressed"), and the colours
  // expected at the top-left corner, the bottom-right corner and pixel (1, 1).
  void frameForEachLook_data() {
    QTest::addColumn<bool>("flat");
    QTest::addColumn<bool>("thin");
    QTest::addColumn<bool>("flatBorder");
    QTest::addColumn<QString>("look");
    QTest::addColumn<QColor>("topLeft");
    QTest::addColumn<QColor>("bottomRight");
    QTest::addColumn<QColor>("inner");  // pixel (1, 1)

    const QColor face = Sys(COLOR_BTNFACE), shadow = Sys(COLOR_BTNSHADOW), light = Sys(COLOR_BTNHIGHLIGHT);
    QTest::newRow("flat at rest: no frame") << true << true << true << "rest" << face << face << face;
    QTest::newRow("flat under the mouse: raised") << true << true << true << "hover" << light << shadow << face;
    QTest::newRow("flat held: sunken") << true << true << true << "pressed" << shadow << light << face;
    QTest::newRow("flat, thin border never set: sunken at rest")
        << true << false << true << "rest" << shadow << light << face;
    QTest::newRow("flat, thin border never set: sunken under the mouse")
        << true << false << true << "hover" << shadow << light << face;
    QTest::newRow("flat without flat border: no frame under the mouse")
        << true << true << false << "hover" << face << face << face;
    QTest::newRow("flat without flat border: no frame held")
        << true << true << false << "pressed" << face << face << face;
    // A raised button draws two lines per side: light then 3D dark shadow at the outer corners,
    // with the midlight colour at (1, 1).
    QTest::newRow("raised: two lines per side")
        << false << true << true << "rest" << light << Sys(COLOR_3DDKSHADOW) << Role(QPalette::Midlight);
    QTest::newRow("raised, held: one shadow frame") << false << true << true << "pressed" << shadow << shadow << face;
    // With the thin pressed border never set, a raised button shows black corners and the window
    // colour inside them.
    QTest::newRow("raised, thin border never set: black and window frames")
        << false << false << true << "rest" << QColor(Qt::black) << QColor(Qt::black) << Sys(COLOR_WINDOW);
  }

  void frameForEachLook() {
    QFETCH(bool, flat);
    QFETCH(bool, thin);
    QFETCH(bool, flatBorder);
    QFETCH(QString, look);
    QFETCH(QColor, topLeft);
    QFETCH(QColor, bottomRight);
    QFETCH(QColor, inner);
    ButtonHost host;
    host.button->m_bFlat = flat;
    host.button->SetThinPressedBorder(thin, false);
    host.button->SetFlatBorder(flatBorder, true);
    // Both hover and pressed start from hover, so the press lands with the pointer already over
    // the button.
    if (look != "rest") host.Hover();
    if (look == "pressed") QTest::mousePress(host.button, Qt::LeftButton, {}, host.Centre());
    // Hover and the shot are both taken while the button is held.
    const bool hover = host.button->m_bHover;
    const QImage shot = host.Shot();
    // The release comes before the checks, because a failing QCOMPARE returns from the test at
    // once.
    if (look == "pressed") QTest::mouseRelease(host.button, Qt::LeftButton, {}, host.Centre());
    // Only flat buttons report hover, and only when the pointer is on them.
    QCOMPARE(hover, flat && look != "rest");
    QCOMPARE(shot.pixelColor(0, 0), topLeft);
    QCOMPARE(shot.pixelColor(shot.width() - 1, shot.height() - 1), bottomRight);
    QCOMPARE(shot.pixelColor(1, 1), inner);
  }

  void heldButtonMovesIconAndCaptionOnePixel() {
    ButtonHost host;
    host.button->SetThinPressedBorder(true, false);
    // SetIcon answers 0 when both icons are taken.
    QCOMPARE(host.button->SetIcon(SolidIcon(Qt::green), SolidIcon(Qt::green)), 0);
    host.Hover();
    const QImage rest = host.Shot();
    const QRect icon = Box(rest, IsGreen);
    // The icon sits 7 pixels from the left and is centred vertically: (40 - 16) / 2 = 12.
    QCOMPARE(icon, QRect(7, (40 - 16) / 2, 16, 16));
    const QRect caption = Box(rest, IsInk);
    QVERIFY(caption.isValid());
    // icon.right() is 7 + 16 - 1 = 22, so the caption must begin at x 26 or further right.
    QVERIFY2(caption.left() >= icon.right() + 1 + 3, "the caption stands right of the icon");

    QTest::mousePress(host.button, Qt::LeftButton, {}, host.Centre());
    const QImage held = host.Shot();
    // While held, the icon moves one pixel right and one pixel down.
    QCOMPARE(Box(held, IsGreen), icon.translated(1, 1));
    // the sunken frame is not ink-dark, so the ink box is the caption's
    QCOMPARE(Box(held, IsInk), caption.translated(1, 1));
    QTest::mouseRelease(host.button, Qt::LeftButton, {}, host.Centre());
  }

  void iconWithoutCaptionIsCentred() {
    ButtonHost host;
    host.button->setText(QString());
    host.button->SetIcon(SolidIcon(Qt::green));
    // With no caption, the icon is centred both ways: ((120 - 16) / 2, (40 - 16) / 2) = (52, 12).
    QCOMPARE(Box(host.Shot(), IsGreen), QRect((120 - 16) / 2, (40 - 16) / 2, 16, 16));
  }

  void firstIconUnderTheMouseSecondAtRest() {
    ButtonHost host;
    host.button->SetIcon(SolidIcon(Qt::red), SolidIcon(Qt::green));
    // At rest the second, green icon is drawn.
    QVERIFY(Box(host.Shot(), IsGreen).isValid());
    host.Hover();
    QVERIFY(Box(host.Shot(), IsRed).isValid());
    // Under the mouse only the first icon is drawn; the second does not show beside it.
    QVERIFY(!Box(host.Shot(), IsGreen).isValid());
    host.Away();
    QVERIFY(!host.button->m_bHover);
    QVERIFY(Box(host.Shot(), IsGreen).isValid());
  }

  void setIconResults() {
    ButtonHost host;
    CBtnST* b = host.button;
    // The stored sizes come from the icons themselves: 24x24 and 20x20.
    QCOMPARE(b->SetIcon(SolidIcon(Qt::green, 24), SolidIcon(Qt::red, 20)), 0);
    QCOMPARE(b->m_icons[0].size, QSize(24, 24));
    QCOMPARE(b->m_icons[1].size, QSize(20, 20));
    // an icon that cannot say its size drops every icon
    QCOMPARE(b->SetIcon(SolidIcon(Qt::green), QIcon(new SizelessEngine)), 1);
    QVERIFY(b->m_icons[0].hIcon.isNull() && b->m_icons[1].hIcon.isNull());
    // After the failure nothing is drawn.
    QVERIFY(!Box(host.Shot(), IsGreen).isValid());
    // no first icon: no icons, and that is no failure
    b->SetIcon(SolidIcon(Qt::green));
    // A null first icon clears both icons even when a second is given, and answers 0.
    QCOMPARE(b->SetIcon(QIcon(), SolidIcon(Qt::green)), 0);
    QVERIFY(b->m_icons[0].hIcon.isNull() && b->m_icons[1].hIcon.isNull());
  }

  void dragFromOutsideDoesNotLightTheButton() {
    ButtonHost host;
    // The left button is held over the other button, so the image button must not light up while
    // the pointer crosses it.
    QTest::mousePress(host.other, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(host.button, host.Centre());
    QVERIFY(!host.button->m_bHover);
    QTest::mouseRelease(host.other, Qt::LeftButton, {}, QPoint(5, 5));
    host.Hover();
    // Once the button is released, entering the image button lights it as usual.
    QVERIFY(host.button->m_bHover);
  }

  void heldButtonDraggedOutLosesHoverUntilReleased() {
    ButtonHost host;
    host.Hover();
    QTest::mousePress(host.button, Qt::LeftButton, {}, host.Centre());
    QVERIFY(host.button->m_bHover);
    QTest::mouseMove(host.button, QPoint(200, 100));
    // Dragging a held button out clears its hover; coming back while still held does not restore
    // it.
    QVERIFY(!host.button->m_bHover);
    QTest::mouseMove(host.button, host.Centre());
    QVERIFY(!host.button->m_bHover);
    QTest::mouseRelease(host.button, Qt::LeftButton, {}, host.Centre());
  }

  void hoverShownWhileAnotherWindowIsActive() {
    ButtonHost host;
    QWidget active;
    // Beside the button's window, never over it.
    active.setGeometry(QRect(host.window->frameGeometry().bottomRight() + QPoint(40, 40), QSize(100, 100)));
    active.show();
    QApplication::setActiveWindow(&active);
    QVERIFY(QTest::qWaitForWindowActive(&active));
    QVERIFY(!host.window->isActiveWindow());
    host.Hover();
    // This passes only if a fresh button has m_bTrackInactive set, since otherwise CanHover would
    // expect no hover here.
    QVERIFY(host.button->m_bHover);
  }

  void hoverEndsOnFocusLossAndDeactivation() {
    ButtonHost host;
    host.Hover();
    // A click moves the focus onto the button, and the hover stays.
    QTest::mouseClick(host.button, Qt::LeftButton, {}, host.Centre());
    QVERIFY(host.button->hasFocus());
    QVERIFY(host.button->m_bHover);
    host.other->setFocus();
    // Moving the focus away clears the hover even though the pointer stays on the button.
    QVERIFY(!host.button->m_bHover);

    host.Hover();
    host.Away();
    // Leaving and coming back lights the button again before the deactivation check.
    host.Hover();
    QVERIFY(host.button->m_bHover);
    QWidget active;
    // Beside the button's window, never over it.
    active.setGeometry(QRect(host.window->frameGeometry().bottomRight() + QPoint(40, 40), QSize(100, 100)));
    active.show();
    QApplication::setActiveWindow(&active);
    QVERIFY(QTest::qWaitForWindowActive(&active));
    // Hover that is already shown ends when another window becomes active, although a fresh entry
    // while the window is inactive lights the button.
    QVERIFY(!host.button->m_bHover);
  }

  void disabledButtonIsGreyEngravedAndHandsTheFocusOn() {
    ButtonHost host;
    host.button->SetThinPressedBorder(true, false);
    host.button->SetIcon(SolidIcon(Qt::green));
    host.Hover();
    host.button->setFocus();
    host.button->setEnabled(false);
    QVERIFY(!host.button->m_bHover);
    // Disabling the focused button clears its hover and passes the focus to the next widget.
    QVERIFY(host.other->hasFocus());

    const QImage shot = host.Shot();
    QVERIFY2(!Box(shot, IsGreen).isValid(), "the icon is drawn greyed");
    // The same place the enabled icon took: x 7, y 12, 16x16.
    const QRect icon(7, 12, 16, 16);
    const QColor centre = shot.pixelColor(icon.center());
    // A greyed icon: the channels at its centre differ by less than 40.
    QVERIFY(qAbs(centre.red() - centre.green()) < 40 && qAbs(centre.green() - centre.blue()) < 40);
    // The caption area starts at x 26 (22 + 4) and is 120 - 22 - 4 = 94 pixels wide.
    QRect captionArea(icon.right() + 4, 0, 120 - icon.right() - 4, 40);
    const QImage caption = shot.copy(captionArea);
    // engraved: a light copy shows below and right of the shadow-coloured text
    const int face = Sys(COLOR_BTNFACE).lightness();
    const QColor dark = Sys(COLOR_BTNSHADOW);
    // Light pixels are more than 8 lightness above the face colour; dark pixels must equal the
    // shadow colour exactly.
    const QRect lightBox = Box(caption, [&](QColor c) { return c.lightness() > face + 8; });
    const QRect darkBox = Box(caption, [&](QColor c) { return c == dark; });
    QVERIFY(lightBox.isValid() && darkBox.isValid());
    QVERIFY(lightBox.bottom() > darkBox.bottom() && lightBox.right() > darkBox.right());
    QVERIFY2(!Box(caption, IsInk).isValid(), "no caption in the normal text colour");
  }

  void clicksReachTheOwnerAndAFastSecondClickCounts() {
    ButtonHost host;
    QSignalSpy clicked(host.button, &QAbstractButton::clicked);
    QTest::mouseClick(host.button, Qt::LeftButton, {}, host.Centre());
    QVERIFY(host.button->hasFocus());
    QTest::mouseDClick(host.button, Qt::LeftButton, {}, host.Centre());
    // The release ends the fast second click, which must count as a click of its own: two clicked
    // signals in all.
    QTest::mouseRelease(host.button, Qt::LeftButton, {}, host.Centre());
    QCOMPARE(clicked.count(), 2);
  }

  void checkBoxModeFlipsAndLooksHeldWhileChecked() {
    ButtonHost host;
    host.button->setCheckable(true);
    host.button->SetThinPressedBorder(true, false);
    host.button->SetIcon(SolidIcon(Qt::green));
    host.Away();
    const QRect restIcon = Box(host.Shot(), IsGreen);
    QTest::mouseClick(host.button, Qt::LeftButton, {}, host.Centre());
    QVERIFY(host.button->isChecked());
    host.Away();
    const QImage checked = host.Shot();
    // Checked and with the pointer away, the button keeps the shadow-coloured frame it shows while
    // held.
    QCOMPARE(checked.pixelColor(0, 0), Sys(COLOR_BTNSHADOW));
    QCOMPARE(Box(checked, IsGreen), restIcon);  // a check box does not move its contents
    QTest::mouseClick(host.button, Qt::LeftButton, {}, host.Centre());
    QVERIFY(!host.button->isChecked());
  }

  void longCaptionWrapsCentred() {
    ButtonHost host(QSize(70, 90));
    host.button->setText(QStringLiteral("这是一个很长的按钮标题"));
    host.Away();
    const QRect ink = Box(host.Shot(), IsInk);
    QVERIFY(ink.isValid());
    // At 14 pixels a line, ink taller than 28 pixels means at least three lines.
    QVERIFY2(ink.height() > 2 * 14, "the caption runs over several lines");
    // The left and right margins ((70 - 1 - right) is the right one) differ by at most 8 pixels;
    // the next line checks the same for top and bottom.
    QVERIFY(qAbs(ink.left() - (70 - 1 - ink.right())) <= 8);
    QVERIFY(qAbs(ink.top() - (90 - 1 - ink.bottom())) <= 8);
  }

  void systemColourChangeReloadsColours() {
    ButtonHost host;
    const QPalette old = QApplication::palette();
    QPalette changed = old;
    changed.setColor(QPalette::Button, QColor(10, 200, 30));
    QApplication::setPalette(changed);
    // the window system hands the change on through the event loop
    QTRY_COMPARE(host.button->m_arColors[CBtnST::BTNST_COLOR_BK_OUT], RGB(10, 200, 30));
    // Pixel (centre x, 2) lies inside the frame, so it shows the new face colour.
    QCOMPARE(host.Shot().pixelColor(host.Centre().x(), 2), QColor(10, 200, 30));
    // Puts the old palette back for the tests that follow.
    QApplication::setPalette(old);
  }
};

QTEST_MAIN(BtnSTTest)
#include "BtnSTTest.moc"
