// Cut, copy, clear and paste of cell blocks as text, and drag and drop
// between grids and from other programs.
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QStyleHints>
#include <QTimer>
#include <QtTest>

#include "GridTestSupport.h"
#include "grid/core/ClipboardText.h"
#include "platform/core/Edition.h"
#include "platform/core/Text.h"

namespace {

// Sends enter, move and drop at one point, as a drag ending there does; the
// text comes from grid cells unless `fromGrid` is false (another program).
Qt::DropAction Drop(QWidget* target, const QPoint& at, const QString& text, Qt::DropActions offered,
                    Qt::KeyboardModifiers mods, bool fromGrid = true) {
  // The plain text is always set, and for grid sources the grid's own format carries the same text
  // as UTF-8; that format is what textFromAnotherProgramAndRefusedCells uses to tell a grid's
  // cells from another program's text.
  QMimeData data;
  data.setText(text);
  if (fromGrid) data.setData(QString::fromLatin1(kGridCellsFormat), text.toUtf8());
  QDragEnterEvent enter(at, offered, &data, Qt::NoButton, mods);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, offered, &data, Qt::NoButton, mods);
  QApplication::sendEvent(target, &move);
  // A refused move gets a leave event and no drop, as with a refused drag, so the target can undo
  // what enter and move set up.
  if (!move.isAccepted()) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(target, &leave);
    return Qt::IgnoreAction;
  }
  QDropEvent drop(QPointF(at), offered, &data, Qt::NoButton, mods);
  QApplication::sendEvent(target, &drop);
  // The result is the action the target chose while handling the drop, or IgnoreAction if it
  // refused the drop.
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// A grid whose drag ends where the test says, instead of in the window
// system's drag loop.
class DragGrid : public CGridCtrl {
 public:
  // With no target the drag ends nowhere and reports IgnoreAction, as a drag dropped outside any
  // window would.
  QWidget* target = nullptr;
  QPoint at;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
  QString dragged;
  // Counts the calls to DoDragDrop, so a test can tell whether mouse movement started a drag at
  // all.
  int drags = 0;

 protected:
  // Owns `data` and deletes it once the replayed drop returns; the grid still gets back the action
  // the target chose.
  Qt::DropAction DoDragDrop(QMimeData* data, Qt::DropActions allowed) override {
    ++drags;
    dragged = data->text();
    const Qt::DropAction done = target ? Drop(target, at, dragged, allowed, mods) : Qt::IgnoreAction;
    delete data;
    return done;
  }
};

void Press(QWidget* vp, const QPoint& p) {
  QMouseEvent e(QEvent::MouseButtonPress, p, vp->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &e);
}
void DragTo(QWidget* vp, const QPoint& p) {
  // No button changes on a move, but the left button is reported held, so the grid sees the
  // movement as a drag.
  QMouseEvent e(QEvent::MouseMove, p, vp->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &e);
}
void Release(QWidget* vp, const QPoint& p) {
  QMouseEvent e(QEvent::MouseButtonRelease, p, vp->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &e);
}

// Presses on a selected cell of the block (1,1)-(2,2) other than the focus
// cell and drags far enough to start the drag.
void DragBlock(GridHost& h) {
  // The focus cell (1,1) is set apart from the pressed cell (2,2), so a test can tell which one
  // the grid reports as the drag's cell.
  h.grid->SetFocusCell(1, 1);
  h.grid->SetSelectedRange(1, 1, 2, 2);
  h.grid->setFocus();
  const QPoint from = h.Center(2, 2);
  Press(h.vp(), from);
  // One pixel beyond the start distance puts the move past the threshold, so the drag starts
  // within this move.
  DragTo(h.vp(), from + QPoint(QApplication::startDragDistance() + 1, 0));
  // With a DragGrid the drag has already ended inside the move above, so this release comes after
  // the drop.
  Release(h.vp(), from);
}

}  // namespace

// Each slot builds its own GridHost, and literals such as "62" or "语文" in the expectations are the
// texts that host starts its cells with.
class GridClipboardTest : public QObject {
  Q_OBJECT

 private slots:
  void copyGivesTabsAndLineFeeds() {
    GridHost h;
    // An empty cell copies as a single space, the " " field in the expected text.
    h.grid->SetItemText(1, 2, "");
    h.grid->SetItemText(2, 1, "语文");
    h.grid->SetSelectedRange(1, 1, 2, 3);
    // A selection hole copies as nothing, leaving two tabs side by side ("语文\t\t65"), unlike the
    // space an empty cell gives.
    h.grid->SetItemState(2, 2, h.grid->GetItemState(2, 2) & ~GVIS_SELECTED);  // a Ctrl-click hole
    h.grid->SetFocusCell(1, 1);
    QTest::keyClick(h.grid, Qt::Key_C, Qt::ControlModifier);
    // Cells are joined by tabs and rows by line feeds, with no line feed after the last row.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("62\t \t64\n语文\t\t65"));
  }

  void paste_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("col");
    // Each entry compares rows 1 to 3 from column `col`; fewer than three cells are listed where
    // the grid has fewer columns left.
    QTest::addColumn<QStringList>("rows");  // rows 1..3, columns col..col+2, "|" between cells
    QTest::newRow("CR LF from another program") << "1\t2\r\n3\t4\r\n"
                                                << 1 << QStringList{"1|2|64", "3|4|65", "64|65|66"};
    QTest::newRow("a final line feed touches no further row") << "1\n"
                                                              << 1 << QStringList{"1|63|64", "63|64|65", "64|65|66"};
    QTest::newRow("an empty line empties its first cell")
        << "1\n\n3" << 1 << QStringList{"1|63|64", "|64|65", "3|65|66"};
    // A lone space field pastes as an empty cell, so a copied empty cell pastes back empty.
    QTest::newRow("a copied empty cell pastes empty") << " \t5" << 1 << QStringList{"|5|64", "63|64|65", "64|65|66"};
    // The block starts at column 4 and only two columns fit, so "c" is not placed anywhere.
    QTest::newRow("surplus columns are dropped") << "a\tb\tc" << 4 << QStringList{"a|b", "66|67", "67|68"};
    QTest::newRow("two TABs enclose an empty field") << "a\t\tc" << 1 << QStringList{"a||c", "63|64|65", "64|65|66"};
    // What another program's text holds besides: a NUL ends it, and no
    // control character is taken into a cell.
    QTest::newRow("control characters are no text") << QStringLiteral("A\u0001B\u001B\tC\u007FD\u0085\n\u000B") << 1
                                                    << QStringList{"AB|CD|64", "|64|65", "64|65|66"};
    // The length of 7 keeps the NUL inside the string; "CD", the tab and "5" after it are all
    // dropped.
    QTest::newRow("a NUL ends the text") << QString::fromUtf8("AB\0CD\t5", 7) << 1
                                         << QStringList{"AB|63|64", "63|64|65", "64|65|66"};
  }
  void paste() {
    QFETCH(QString, text);
    QFETCH(int, col);
    QFETCH(QStringList, rows);
    GridHost h;
    QGuiApplication::clipboard()->setText(text);
    // The clicked cell is where the paste starts.
    h.Click(1, col);
    QTest::keyClick(h.grid, Qt::Key_V, Qt::ControlModifier);
    for (int r = 0; r < rows.size(); ++r) {
      QStringList cells;
      // Bounded by the column count, so a block near the last column reads back fewer than three
      // cells.
      for (int c = col; c < std::min(col + 3, h.grid->GetColumnCount()); ++c)
        cells << QString::fromStdString(h.grid->GetItemText(r + 1, c));
      QCOMPARE(cells.join('|'), rows[r]);
    }
  }

  void pasteBeyondTheLastRowAndLongFields() {
    GridHost h(4, 4);
    const std::string longField(300, 'x');
    std::string chinese;
    for (int i = 0; i < 150; ++i) chinese += "成";
    QMimeData data;
    data.setText(QString::fromStdString(longField + "\t" + chinese + "\n1\n2\n3\n4"));
    QVERIFY(h.grid->PasteTextToGrid(CGridCellAddress(1, 1), &data));
    // A 300-byte field is cut to 255 bytes.
    QCOMPARE(h.grid->GetItemText(1, 1), std::string(255, 'x'));
    // The 150 two-byte characters are cut to 127 whole characters (254 bytes), not split at byte
    // 255.
    QCOMPARE(core::GbkLength(h.grid->GetItemText(1, 2)), std::size_t(254));  // 127 whole characters
    QCOMPARE(h.grid->GetItemText(3, 1), std::string("2"));
    // "3" and "4" would go to rows 4 and 5 of a four-row grid; they are dropped, and the paste
    // adds no rows.
    QCOMPARE(h.grid->GetRowCount(), 4);
  }

  void lockedCellsAreSkippedReadOnlyCellsOnlyByCutAndClear() {
    GridHost h;
    h.grid->MergeCells(2, 2, 0, 1, true);  // (2,2)-(2,3) locked
    h.grid->SetCellReadOnly(1, 2);
    QMimeData data;
    data.setText(QStringLiteral("a\tb\tc\nd\te\tf"));
    QVERIFY(h.grid->PasteTextToGrid(CGridCellAddress(1, 1), &data));
    QCOMPARE(h.grid->GetItemText(1, 2), std::string("b"));   // read-only, written by paste
    // The merged span (2,2)-(2,3) is skipped as a whole, so neither "e" nor "f" is written.
    QCOMPARE(h.grid->GetItemText(2, 2), std::string("64"));  // locked, skipped
    QCOMPARE(h.grid->GetItemText(2, 3), std::string("65"));
    QCOMPARE(h.grid->GetItemText(2, 1), std::string("d"));
    h.grid->SetSelectedRange(1, 1, 2, 3);
    // Clearing empties only the cells paste could write, minus read-only ones: (1,2) keeps "b" and
    // the locked cells keep their text.
    QVERIFY(h.grid->ClearSelectedText());
    QCOMPARE(h.grid->GetItemText(1, 1), std::string());
    QCOMPARE(h.grid->GetItemText(1, 2), std::string("b"));
    QCOMPARE(h.grid->GetItemText(2, 2), std::string("64"));
    QCOMPARE(h.grid->GetItemText(1, 3), std::string());
    // A locked or read-only start cell refuses the paste.
    QVERIFY(!h.grid->PasteTextToGrid(CGridCellAddress(2, 2), &data));
    QVERIFY(!h.grid->PasteTextToGrid(CGridCellAddress(1, 2), &data));
  }

  void aGridThatIsNotEditableOnlyCopies() {
    GridHost h;
    h.grid->SetEditable(false);
    h.grid->SetSelectedRange(1, 1, 1, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    h.grid->OnEditCut();
    // Cut on a grid that is not editable writes nothing to the clipboard, not even a copy.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(!h.grid->CutSelectedText());
    QVERIFY(!h.grid->ClearSelectedText());
    h.grid->OnEditCopy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("62\t63"));
    QCOMPARE(h.grid->GetItemText(1, 1), std::string("62"));
  }

  void nothingSelectedCopiesNothing() {
    GridHost h;
    h.grid->ResetSelectedRange();
    // With no selection there is no data object at all, not an empty one.
    QVERIFY(h.grid->CopyTextFromGrid() == nullptr);
  }

  void tovikSplitsAtCommasAndSeparatorRuns() {
    core::SetEdition(core::Edition::Tovik);
    GridHost h(4, 5, new CGridCtrl(0, 0, 0, 0, CGridProfile::Tovik()));
    QMimeData data;
    // In this profile the comma is also a separator, and the two tabs count as one, unlike in the
    // default grid, where "a\t\tc" leaves an empty middle cell.
    data.setText(QStringLiteral("a,b\t\tc"));
    QVERIFY(h.grid->PasteTextToGrid(CGridCellAddress(1, 1), &data));
    // The edition is reset before the checks, since a failing QCOMPARE returns from the slot and
    // would leave Tovik set for later slots.
    core::SetEdition(core::Edition::Velmar);
    QCOMPARE(h.grid->GetItemText(1, 3), std::string("c"));
    QCOMPARE(h.grid->GetItemText(1, 2), std::string("b"));
  }

  void aDragStartsOnlyPastTheDragDistance() {
    auto* grid = new DragGrid;
    GridHost h(6, 5, grid);
    grid->EnableDragAndDrop(true);
    grid->SetFocusCell(1, 1);
    grid->SetSelectedRange(1, 1, 2, 2);
    grid->setFocus();
    const QPoint from = h.Center(2, 2);
    Press(h.vp(), from);
    // A one-pixel move stays under the start distance and starts no drag.
    DragTo(h.vp(), from + QPoint(1, 0));
    QCOMPARE(grid->drags, 0);
    // Clearing the notes leaves only those sent by the move that starts the drag, so the counts
    // and front() below see only them.
    h.notes.clear();
    // A move of exactly the start distance is enough to start the drag.
    DragTo(h.vp(), from + QPoint(QApplication::startDragDistance(), 0));
    Release(h.vp(), from);
    QCOMPARE(grid->drags, 1);
    // The dragged text is the selected block, built as a copy would build it.
    QCOMPARE(grid->dragged, QStringLiteral("62\t63\n63\t64"));
    QCOMPARE(h.Count(GVN_BEGINDRAG), 1);
    // The drag reports the focus cell (1,1), though the press was on (2,2).
    QCOMPARE(h.notes.front().iRow, 1);
    QCOMPARE(h.notes.front().iColumn, 1);
    QCOMPARE(grid->m_nMouseMode, int(MOUSE_NOTHING));
    // With no target the drop went nowhere, so the source keeps its text.
    QCOMPARE(grid->GetItemText(1, 1), std::string("62"));  // dropped nowhere: nothing moves
  }

  void theWindowSystemsDragLoopEndsWithoutMovingAnything() {
    GridHost h(6, 5);
    h.grid->EnableDragAndDrop(true);
    // On a real X server the loop waits for the real button; the user
    // cancelling it is what ends it here, so the test never waits on it.
    QTimer canceller;
    // Cancelling every 20 ms ends the window system's drag loop, which would otherwise wait for a
    // real button release.
    QObject::connect(&canceller, &QTimer::timeout, [] { QDrag::cancel(); });
    canceller.start(20);
    DragBlock(h);
    canceller.stop();
    QCOMPARE(h.Count(GVN_BEGINDRAG), 1);
    QCOMPARE(h.grid->m_nMouseMode, int(MOUSE_NOTHING));
    QCOMPARE(h.grid->GetItemText(2, 2), std::string("64"));
  }

  void dropsBetweenGrids_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QString>("source");  // source (1,1) (1,2) after the drop
    QTest::addColumn<QString>("target");  // target at (row,col) (row,col+1) after
    QTest::newRow("move empties the source") << 3 << 1 << false << "|"
                                             << "62|63";
    QTest::newRow("Ctrl copies") << 3 << 1 << true << "62|63"
                                 << "62|63";
    // At column 4 the block's second column falls past the last column, so the move is done as a
    // copy: the source keeps its text and only "62" is placed.
    QTest::newRow("a move not placed in full is a copy") << 3 << 4 << false << "62|63"
                                                         << "62|";
    // Row 0 refuses the drop and keeps its own texts.
    QTest::newRow("the heading takes no drop") << 0 << 1 << false << "62|63"
                                               << "语文|数学";
  }
  void dropsBetweenGrids() {
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, ctrl);
    QFETCH(QString, source);
    QFETCH(QString, target);
    GridHost to(6, 5);
    to.grid->EnableDragAndDrop(true);
    auto* grid = new DragGrid;
    GridHost from(6, 5, grid);
    grid->EnableDragAndDrop(true);
    // Drops go to the other grid's viewport, at the centre of the cell (row, col).
    grid->target = to.vp();
    grid->at = to.Center(row, col);
    grid->mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    DragBlock(from);
    QCOMPARE(grid->drags, 1);
    auto pair = [](CGridCtrl* g, int r, int c) {
      // A right neighbour past the last column reads as empty, giving "62|" for a block cut off at
      // the edge.
      const std::string right = c + 1 < g->GetColumnCount() ? g->GetItemText(r, c + 1) : std::string();
      return QString::fromStdString(g->GetItemText(r, c) + "|" + right);
    };
    QCOMPARE(pair(grid, 1, 1), source);
    QCOMPARE(pair(to.grid, row, col), target);
    // No drop highlight is left on the target cell once the drop ends.
    QCOMPARE(to.grid->GetItemState(row, col) & GVIS_DROPHILITED, 0u);
  }

  void aMoveOntoAnOverlappingBlockKeepsWhatWasPlaced() {
    auto* grid = new DragGrid;
    GridHost h(6, 5, grid);
    grid->EnableDragAndDrop(true);
    grid->target = h.vp();
    grid->at = h.Center(2, 2);
    DragBlock(h);
    QCOMPARE(grid->drags, 1);
    // The block lands with its top-left cell at the drop cell (2,2): (1,1)'s "62" goes to (2,2)
    // and (2,2)'s "64" to (3,3), and only the source cells outside the new block are emptied.
    QCOMPARE(grid->GetItemText(1, 1), std::string());
    QCOMPARE(grid->GetItemText(1, 2), std::string());
    QCOMPARE(grid->GetItemText(2, 1), std::string());
    QCOMPARE(grid->GetItemText(2, 2), std::string("62"));
    QCOMPARE(grid->GetItemText(3, 3), std::string("64"));
  }

  void textFromAnotherProgramAndRefusedCells() {
    GridHost h(6, 5);
    h.grid->EnableDragAndDrop(true);
    h.grid->SetCellReadOnly(3, 3);
    // Only cells dragged from a grid drop into cells: a path or a web page's
    // text from another program is no score.
    for (const QString& text : {QStringLiteral("甲\t乙"), QStringLiteral("file:///home/a/big.cj")})
      QCOMPARE(Drop(h.vp(), h.Center(2, 2), text, Qt::CopyAction | Qt::MoveAction, Qt::NoModifier, false),
               Qt::IgnoreAction);
    QCOMPARE(h.grid->GetItemText(2, 2), std::string("64"));
    // Cells from another grid's copy come in as a copy.
    QCOMPARE(Drop(h.vp(), h.Center(2, 2), QStringLiteral("甲\t乙"), Qt::CopyAction, Qt::NoModifier), Qt::CopyAction);
    QCOMPARE(h.grid->GetItemText(2, 3), std::string("乙"));
    // Unlike paste, a drop onto a read-only cell is refused.
    QCOMPARE(Drop(h.vp(), h.Center(3, 3), QStringLiteral("x"), Qt::CopyAction, Qt::NoModifier), Qt::IgnoreAction);
    QCOMPARE(h.grid->GetItemText(3, 3), std::string("66"));
    // Column 0 refuses the drop as well.
    QCOMPARE(Drop(h.vp(), h.Center(3, 0), QStringLiteral("x"), Qt::CopyAction, Qt::NoModifier), Qt::IgnoreAction);
    h.grid->EnableDragAndDrop(false);
    QCOMPARE(Drop(h.vp(), h.Center(2, 2), QStringLiteral("x"), Qt::CopyAction, Qt::NoModifier), Qt::IgnoreAction);
    // (2,2) still holds "甲" from the copy above, so the drop refused while drag and drop was off
    // changed nothing.
    QCOMPARE(h.grid->GetItemText(2, 2), std::string("甲"));
  }
};

QTEST_MAIN(GridClipboardTest)
#include "GridClipboardTest.moc"
