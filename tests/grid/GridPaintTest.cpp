// What the grid puts on the screen: real Chinese glyphs, focus and
// selection marks, header edges, merged blocks and colours.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include "GridTestSupport.h"

namespace {

QImage Grab(GridHost& h) {
  h.vp()->repaint();
  return h.vp()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int DarkPixels(const QImage& img, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 110 ? 1 : 0;
  return n;
}

QRect Inner(const CRect& r) { return QRect(r.left + 2, r.top + 2, r.Width() - 4, r.Height() - 4); }

QColor At(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }

}  // namespace

class GridPaintTest : public QObject {
  Q_OBJECT

 private slots:
  void chineseTextIsDrawnWithRealGlyphs() {
    GridHost h;
    h.grid->SetItemText(2, 2, "语文");
    h.grid->SetItemFormat(2, 2, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    const QFont font = MakeGridFont(h.grid->GetItemFont(2, 2));
    QCOMPARE(font.family(), QStringLiteral("Noto Sans CJK SC"));
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.supportsCharacter(U'语'));
    QVERIFY(raw.supportsCharacter(U'文'));
    QVERIFY(QFontMetrics(font).inFontUcs4(U'语'));

    const QImage shot = Grab(h);
    CRect cell;
    h.grid->GetCellRect(2, 2, &cell);
    // A cell's rectangle is as wide and high as the cell.
    QCOMPARE(cell.Width(), h.grid->GetColumnWidth(2));
    QCOMPARE(cell.Height(), h.grid->GetRowHeight(2));
    const int drawn = DarkPixels(shot, Inner(cell));

    // The same text painted with QPainter in the same font.
    QImage ref(cell.Width(), cell.Height(), QImage::Format_RGB32);
    ref.fill(Qt::white);
    {
      QPainter p(&ref);
      p.setFont(font);
      p.setPen(Qt::black);
      p.drawText(ref.rect().adjusted(h.grid->m_nCellMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("语文"));
    }
    const int expected = DarkPixels(ref, ref.rect().adjusted(2, 2, -2, -2));
    QVERIFY2(expected > 20, qPrintable(QString::number(expected)));
    QVERIFY2(drawn > expected * 7 / 10 && drawn < expected * 13 / 10,
             qPrintable(QStringLiteral("grid %1, reference %2").arg(drawn).arg(expected)));
    // A tofu box would be a hollow rectangle: far fewer strokes than the glyphs.
    CRect empty;
    h.grid->GetCellRect(2, 4, &empty);
    h.grid->SetItemText(2, 4, "");
    QCOMPARE(DarkPixels(Grab(h), Inner(empty)), 0);
  }

  void focusFrameSelectionAndFocusedSelectedCell() {
    GridHost h;
    h.grid->SetSelectedRange(3, 1, 4, 2);
    h.grid->SetFocusCell(3, 1);
    const QImage shot = Grab(h);
    CRect focused, selected, plain;
    h.grid->GetCellRect(3, 1, &focused);
    h.grid->GetCellRect(4, 2, &selected);
    h.grid->GetCellRect(5, 3, &plain);
    const QColor highlight = ToQColor(GetSysColor(COLOR_HIGHLIGHT));
    QCOMPARE(At(shot, focused.left, focused.top + 3), QColor(Qt::black));  // frame inside the cell
    QCOMPARE(At(shot, focused.left + 3, focused.top + 3), ToQColor(h.grid->GetTextBkColor()));
    QCOMPARE(At(shot, selected.left + 2, selected.top + 2), highlight);
    QCOMPARE(At(shot, plain.left + 2, plain.top + 2), ToQColor(h.grid->GetTextBkColor()));
    QCOMPARE(At(shot, plain.right - 1, plain.top + 5), QColor(Qt::black));  // grid line: the cell's last pixel
  }

  void headersOfTheFocusLineLookPressed() {
    GridHost h;
    h.grid->SetFocusCell(3, 2);
    const QImage shot = Grab(h);
    CRect pressed, raised;
    h.grid->GetCellRect(0, 2, &pressed);
    h.grid->GetCellRect(0, 3, &raised);
    QCOMPARE(At(shot, pressed.left + 3, pressed.top), ToQColor(GetSysColor(COLOR_BTNSHADOW)));
    QCOMPARE(At(shot, raised.left + 3, raised.top), ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT)));
    QCOMPARE(At(shot, raised.right - 1, raised.top + 3), ToQColor(GetSysColor(COLOR_3DDKSHADOW)));
  }

  void mergedBlockHasNoInnerLines() {
    GridHost h;
    h.grid->MergeCells(2, 2, 1, 1, false);
    h.grid->SetItemText(2, 2, "合并");
    const QImage shot = Grab(h);
    CRect master, end;
    h.grid->GetCellRect(2, 2, &master);
    h.grid->GetCellRect(3, 3, &end);
    QVERIFY(At(shot, master.right - 1, master.top + 3) != QColor(Qt::black));    // inner vertical line gone
    QVERIFY(At(shot, master.left + 3, master.bottom - 1) != QColor(Qt::black));  // inner horizontal line gone
    QCOMPARE(At(shot, end.right - 1, end.top + 3), QColor(Qt::black));           // outer edge kept
    QCOMPARE(At(shot, end.left + 3, end.bottom - 1), QColor(Qt::black));
    // The text is drawn once over the whole block, so a click on a covered cell edits the master.
    h.Click(3, 3);
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(2, 2));
  }

  void ownerColoursSurviveASystemColourChange() {
    GridHost h;
    h.grid->SetTextBkColor(RGB(1, 2, 3));
    QPalette pal = QApplication::palette();
    const QPalette saved = pal;
    pal.setColor(QPalette::Button, QColor(10, 200, 30));
    QApplication::setPalette(pal);
    QApplication::processEvents();
    QCOMPARE(h.grid->GetTextBkColor(), RGB(1, 2, 3));
    QCOMPARE(h.grid->GetFixedBkColor(), RGB(10, 200, 30));
    QApplication::setPalette(saved);
  }

  void paintingCostsWhatIsVisible() {
    // A whole grade in one grid paints only the rows on screen.
    GridHost h(3000, 12);
    h.grid->SetScrollPos32(SB_VERT, 25 * 1500);
    const CGridCellRange vr = h.grid->GetVisibleNonFixedCellRange();
    QVERIFY(vr.GetMaxRow() - vr.GetMinRow() < 20);
    QVERIFY(vr.GetMinRow() > 1400);
    Grab(h);
  }
};

QTEST_MAIN(GridPaintTest)
#include "GridPaintTest.moc"
