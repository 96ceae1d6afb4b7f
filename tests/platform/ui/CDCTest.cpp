// The drawing context's text: a one-line text that fits its rectangle is
// drawn without Qt's rectangle layout, from glyphs shaped once, and must land
// on the very pixels that layout gives it; one that does not fit is cut at
// the rectangle as before.
#include <QFontDatabase>
#include <QImage>
#include <QTest>

#include "platform/ui/CDC.h"

namespace {

// Every picture starts from the same white 160×48 image, so two pictures are equal only when the
// same pixels were painted. Comparing against a fresh Blank() tells whether anything was drawn at
// all.
QImage Blank() {
  QImage image(160, 48, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// The size is set in pixels, not points, so glyph size does not follow the screen's resolution.
// Bold maps to DemiBold. Both sides of each comparison use the same font, whichever family Qt ends
// up choosing.
QFont CellFont(int pixels, bool bold) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(pixels);
  font.setWeight(bold ? QFont::DemiBold : QFont::Normal);
  return font;
}

// What Qt's rectangle layout draws, clipped to the rectangle.
QImage ByQtLayout(const QString& text, const CRect& rect, unsigned format, const QFont& font, QPoint offset) {
  // The clip stops Qt's layout from painting outside the rectangle, which gives the "cut at the
  // rectangle" the drawing context must match.
  QImage image = Blank();
  QPainter painter(&image);
  painter.translate(offset);
  painter.setFont(font);
  painter.setPen(QColor(200, 0, 0));
  painter.setClipRect(rect.ToQRect());
  painter.drawText(rect.ToQRect(), DrawTextFlags(format), text);
  return image;
}

// Draws with the same image, offset and colour as ByQtLayout: RGB(200, 0, 0) here against
// QColor(200, 0, 0) there. It goes through a CDC whose area is the whole image, and the cache,
// null by default, is handed on as given.
QImage ByCDC(const QString& text, const CRect& rect, unsigned format, const QFont& font, QPoint offset,
             CShapedTextCache* cache = nullptr) {
  QImage image = Blank();
  QPainter painter(&image);
  painter.translate(offset);
  CDC dc(&painter, CRect(0, 0, image.width(), image.height()));
  dc.SetShapedTextCache(cache);
  dc.SelectFont(font);
  dc.SetTextColor(RGB(200, 0, 0));
  dc.DrawText(text, rect, format);
  return image;
}

}  // namespace

class CDCTest : public QObject {
  Q_OBJECT

 private slots:
  void wholeLinesLandWhereQtsLayoutPutsThem_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<unsigned>("format");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QPoint>("offset");
    // This is the usual table-cell format: centred both ways, on one line, and cut with an
    // ellipsis when too wide.
    const unsigned cell = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    const QRect r = CRect(10, 5, 130, 29).ToQRect();
    QTest::newRow("score centred") << QStringLiteral("85.5") << r << cell << 12 << false << QPoint();
    QTest::newRow("name centred") << QStringLiteral("张伟杰") << r << cell << 12 << false << QPoint();
    QTest::newRow("heading, bold") << QStringLiteral("学籍号") << r << cell << 12 << true << QPoint();
    QTest::newRow("odd width and height")
        << QStringLiteral("79.5") << CRect(3, 2, 60, 21).ToQRect() << cell << 13 << false << QPoint();
    QTest::newRow("trailing blank") << QStringLiteral("语文 ") << r << cell << 12 << false << QPoint();
    QTest::newRow("left, top") << QStringLiteral("2009000049001") << r << unsigned(DT_SINGLELINE) << 12 << false
                               << QPoint();
    QTest::newRow("right, bottom") << QStringLiteral("100.0") << r << unsigned(DT_RIGHT | DT_BOTTOM | DT_SINGLELINE)
                                   << 12 << false << QPoint();
    QTest::newRow("right, centred, 15 px")
        << QStringLiteral("平均 72.5") << CRect(0, 3, 151, 40).ToQRect()
        << unsigned(DT_RIGHT | DT_VCENTER | DT_SINGLELINE) << 15 << false << QPoint();
    QTest::newRow("bold, 17 px, bottom") << QStringLiteral("体育") << CRect(5, 0, 66, 33).ToQRect()
                                         << unsigned(DT_CENTER | DT_BOTTOM | DT_SINGLELINE) << 17 << true << QPoint();
    QTest::newRow("moved painter") << QStringLiteral("66.0") << r << cell << 12 << false << QPoint(7, 3);
    QTest::newRow("exactly as wide") << QStringLiteral("总分") << CRect(0, 0, 24, 24).ToQRect() << cell << 12 << false
                                     << QPoint();
    // Too wide: cut with an ellipsis inside the rectangle, as before.
    QTest::newRow("too wide, elided") << QStringLiteral("一二三四五六七八九十") << CRect(10, 5, 60, 29).ToQRect()
                                      << cell << 12 << false << QPoint();
    // Only 7 pixels high (top 5, bottom 12) for a 12-pixel font, so the line cannot fit vertically
    // and takes the cut path.
    QTest::newRow("too low") << QStringLiteral("85.5") << CRect(10, 5, 130, 12).ToQRect() << cell << 12 << false
                             << QPoint();
  }

  void wholeLinesLandWhereQtsLayoutPutsThem() {
    QFETCH(QString, text);
    QFETCH(QRect, box);
    const CRect rect = CRect::FromQRect(box);
    QFETCH(unsigned, format);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QPoint, offset);
    const QFont font = CellFont(pixels, bold);
    QString laidOut = text;
    // Qt's rectangle layout does not add the ellipsis itself, so the expected picture is drawn
    // from text already elided to the rectangle's width. A text that fits comes back from
    // elidedText unchanged.
    if (format & DT_END_ELLIPSIS) laidOut = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.Width());
    const QImage expected = ByQtLayout(laidOut, rect, format, font, offset);
    // Keeps the comparison from passing trivially: if neither side drew anything, both images
    // would be blank and equal.
    QVERIFY(expected != Blank());
    QCOMPARE(ByCDC(text, rect, format, font, offset), expected);
    // Shaped once, drawn twice from what was kept, also beside another font.
    CShapedTextCache cache;
    QCOMPARE(ByCDC(text, rect, format, font, offset, &cache), expected);
    // A font of another size and weight must not be drawn from the shapes kept for the first font,
    // so this picture has to differ. The call after it checks that the first font's kept shapes
    // still give the exact picture.
    QVERIFY(ByCDC(text, rect, format, CellFont(pixels + 3, !bold), offset, &cache) != expected);
    QCOMPARE(ByCDC(text, rect, format, font, offset, &cache), expected);
  }
};

QTEST_MAIN(CDCTest)
#include "CDCTest.moc"
