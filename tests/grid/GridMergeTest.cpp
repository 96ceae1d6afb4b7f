// The grid's additions for the program's tables: the series fill, merged
// heading blocks under the edit commands, and grids without scroll bars.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QtTest>

#include "GridBindingFixture.h"
#include "GridTestSupport.h"

// Each slot builds its own GridHost, whose data cells start out as 60 + row + column, so untouched
// cells can be checked against those numbers.
class GridMergeTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives a start text put at (1, 2) and the three texts expected below it in rows 2 to
  // 4; "009" keeps its width of three digits while "99" grows to "100".
  void fillSeriesDown_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("below");
    QTest::newRow("41") << "41" << QStringList{"42", "43", "44"};
    QTest::newRow("009") << "009" << QStringList{"010", "011", "012"};
    QTest::newRow("99") << "99" << QStringList{"100", "101", "102"};
    QTest::newRow("letter") << "A" << QStringList{"B", "C", "D"};
    QTest::newRow("number inside text") << "学号9" << QStringList{"学号10", "学号11", "学号12"};
    QTest::newRow("no digits or letters") << "一班" << QStringList{"一班", "一班", "一班"};
    QTest::newRow("empty") << "" << QStringList{"1", "2", "3"};
  }
  void fillSeriesDown() {
    QFETCH(QString, start);
    QFETCH(QStringList, below);
    // Five rows make data rows 1 to 4, so a fill from row 1 reaches exactly the three cells that
    // each data row lists.
    GridHost h(5, 3);
    h.grid->SetItemText(1, 2, start.toStdString());
    h.Click(1, 2);
    h.grid->FillSeriesDown();
    QStringList filled;
    for (int r = 2; r < 5; ++r) filled << QString::fromStdString(h.grid->GetItemText(r, 2));
    QCOMPARE(filled, below);
    QCOMPARE(h.grid->GetItemText(1, 2), start.toStdString());
    // The fill touches only the focus column: (2, 1) keeps its built text 60 + 2 + 1 = 63.
    QCOMPARE(h.grid->GetItemText(2, 1), std::string("63"));
  }

  void fillFromTheLastRowOrWithoutFocusChangesNothing() {
    GridHost h(5, 3);
    // Row 4 is the last data row of a five-row grid, so there is nothing below it to fill and (4,
    // 1) keeps 61 + 4 = 65.
    h.Click(4, 1);
    h.grid->FillSeriesDown();
    QCOMPARE(h.grid->GetItemText(4, 1), std::string("65"));
    // With no focus cell the fill has no start, so column 1 must still read 61 + r in every row.
    h.grid->SetFocusCell(-1, -1);
    h.grid->FillSeriesDown();
    for (int r = 1; r < 5; ++r) QCOMPARE(h.grid->GetItemText(r, 1), std::to_string(61 + r));
  }

  void fillOnABoundGridWritesThroughAndRecalculates() {
    BoundClass b(GradeFields(), {{"", "", "80", "80", "80", "", "", "", ""},
                                 {"", "", "", "70", "70", "", "", "", ""},
                                 {"", "", "", "90", "90", "", "", "", ""}});
    b.Click(1, kChinese);
    b.grid->FillSeriesDown();
    // The totals follow from the filled scores: 80+80+80 = 240, 81+70+70 = 221, 82+90+90 = 262,
    // and the ranks 2, 3, 1 order them from the highest total down.
    QCOMPARE(b.Column(kChinese), QStringList({"80", "81", "82"}));
    QCOMPARE(b.Column(kTotal), QStringList({"240.0", "221.0", "262.0"}));
    QCOMPARE(b.Column(kRank), QStringList({"2", "3", "1"}));
    QCOMPARE(b.doc.m_bModified, 1);
  }

  void mergedBlocksUnderTheEditCommands() {
    GridHost h(6, 5);
    h.grid->MergeCells(1, 1, 1, 1, true);  // locked 2 x 2 heading block
    h.grid->MergeCellsPlain(1, 3, 0, 1);   // unlocked block
    QCOMPARE(h.grid->GetMergedRange(2, 2), CGridCellRange(1, 1, 2, 2));
    QMimeData data;
    data.setText(QStringLiteral("a\tb\tc\td"));
    // One line of four tab-separated values pasted at (1, 3) is accepted even though it starts on
    // a merged block that is not locked.
    QVERIFY(h.grid->PasteTextToGrid(CGridCellAddress(1, 3), &data));
    QCOMPARE(h.grid->GetItemText(1, 3), std::string("a"));
    QCOMPARE(h.grid->GetItemText(1, 4), std::string("b"));
    QMimeData block;
    block.setText(QStringLiteral("x\ty\nz\tw"));
    QVERIFY(!h.grid->PasteTextToGrid(CGridCellAddress(1, 1), &block));  // locked start
    // A 2 x 2 paste below the locked block succeeds, and the locked block's covered cell (2, 1)
    // keeps its 63.
    QVERIFY(h.grid->PasteTextToGrid(CGridCellAddress(3, 1), &block));
    QCOMPARE(h.grid->GetItemText(3, 1), std::string("x"));
    QCOMPARE(h.grid->GetItemText(2, 1), std::string("63"));
    // The selection spans the locked block, the unlocked one and the plain cells beside them; the
    // clear empties all of them except the locked block.
    h.grid->SetSelectedRange(1, 1, 2, 4);
    QVERIFY(h.grid->ClearSelectedText());
    QCOMPARE(h.grid->GetItemText(1, 1), std::string("62"));  // locked: kept
    QCOMPARE(h.grid->GetItemText(1, 3), std::string());
    QCOMPARE(h.grid->GetItemText(2, 4), std::string());
  }

  void noScrollBars() {
    // Forty rows of 25 px make 1000 px, far more than a window 150 px high, so the vertical bar
    // shows before the styles are removed.
    GridHost h(40, 12, nullptr, QSize(200, 150));
    QVERIFY(h.grid->verticalScrollBar()->isVisible());
    h.grid->RemoveScrollBarStyles();
    h.grid->ResetScrollBars();
    // Lets the grid lay itself out again before the bars' visibility is read.
    QApplication::processEvents();
    QVERIFY(!h.grid->verticalScrollBar()->isVisible());
    QVERIFY(!h.grid->horizontalScrollBar()->isVisible());
  }
};

QTEST_MAIN(GridMergeTest)
#include "GridMergeTest.moc"
