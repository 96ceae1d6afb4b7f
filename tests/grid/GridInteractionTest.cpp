// Mouse, keyboard, scrolling and focus of the grid, driven by real events.
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

#include <numeric>

#include "GridBindingFixture.h"
#include "GridTestSupport.h"
#include "PointerSupport.h"
#include "platform/ui/ContextMenus.h"
#include "platform/ui/PopupMenu.h"

// Declared before any test can ask for them, in every build type.
Q_DECLARE_METATYPE(CGridCellRange)
Q_DECLARE_METATYPE(CGridCellAddress)

class GridInteractionTest : public QObject {
  Q_OBJECT

 private slots:
  void clickMovesFocusAndSelectsOneCell() {
    GridHost h;
    h.Click(2, 2);
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(2, 2));
    QCOMPARE(h.grid->GetSelectedCellRange(), CGridCellRange(2, 2, 2, 2));
    QCOMPARE(h.Count(GVN_ITEMCHANGED), 1);
    h.Click(4, 3, Qt::ShiftModifier);
    QCOMPARE(h.grid->GetSelectedCellRange(), CGridCellRange(2, 2, 4, 3));
    h.Click(6, 5, Qt::ControlModifier);
    // Shift-click widens from the focus (2,2) to (4,3), three rows by two columns or six cells,
    // and the Ctrl-click on (6,5) adds one more for seven, while (3,3) inside the block stays
    // selected.
    QCOMPARE(h.grid->SelectedCells().size(), std::size_t(7));
    QVERIFY(h.grid->GetItemState(3, 3) & GVIS_SELECTED);
  }

  void headerClicksSelectLines_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<CGridCellRange>("range");
    QTest::addColumn<CGridCellAddress>("focus");
    // The default host has rows 0 to 11 and columns 0 to 5, with row 0 and column 0 as headings. A
    // heading click selects every non-heading cell of its line and puts the focus on that line's
    // first such cell; the corner selects them all.
    QTest::newRow("column header") << 0 << 3 << CGridCellRange(1, 3, 11, 3) << CGridCellAddress(1, 3);
    QTest::newRow("row header") << 4 << 0 << CGridCellRange(4, 1, 4, 5) << CGridCellAddress(4, 1);
    QTest::newRow("corner") << 0 << 0 << CGridCellRange(1, 1, 11, 5) << CGridCellAddress(1, 1);
  }
  void headerClicksSelectLines() {
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(CGridCellRange, range);
    QFETCH(CGridCellAddress, focus);
    GridHost h;
    h.Click(row, col);
    QCOMPARE(h.grid->GetSelectedCellRange(), range);
    QCOMPARE(h.grid->GetFocusCell(), focus);
  }

  void dragSelectsABlockAndReleaseOutsideEndsTheMode() {
    GridHost h;
    QTest::mousePress(h.vp(), Qt::LeftButton, {}, h.Center(1, 1));
    // The move is built by hand so that it carries the held left button, and dragging from (1,1)
    // to (3,2) selects the block between them.
    QMouseEvent move(QEvent::MouseMove, h.Center(3, 2), h.vp()->mapToGlobal(h.Center(3, 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h.vp(), &move);
    QCOMPARE(h.grid->GetSelectedCellRange(), CGridCellRange(1, 1, 3, 2));
    QCOMPARE(h.grid->m_nMouseMode, int(MOUSE_SELECT_CELLS));
    // A release far outside the viewport still ends the selecting mode and leaves no auto-scroll
    // timer running.
    QTest::mouseRelease(h.vp(), Qt::LeftButton, {}, QPoint(-50, 500));
    QCOMPARE(h.grid->m_nMouseMode, int(MOUSE_NOTHING));
    QCOMPARE(h.grid->m_nAutoScrollTimer, 0);
  }

  void losingTheWindowEndsAMouseMode() {
    GridHost h;
    QTest::mousePress(h.vp(), Qt::LeftButton, {}, h.Center(2, 2));
    QCOMPARE(h.grid->m_nMouseMode, int(MOUSE_SELECT_CELLS));
    // Deactivation alone, with no release, returns the mouse mode to nothing.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(h.grid, &deactivate);
    QCOMPARE(h.grid->m_nMouseMode, int(MOUSE_NOTHING));
  }

  void columnBorderDragResizesAndDoubleClickAutosizes() {
    GridHost h;
    // Columns 0, 1 and 2 are 60 wide each, so the border is pixel 179, the last one of column 2,
    // whose left edge is 120.
    const int border = 60 + 2 * 60 - 1;  // right edge of column 2
    QTest::mouseMove(h.vp(), QPoint(border, 10));
    QTest::mousePress(h.vp(), Qt::LeftButton, {}, QPoint(border, 10));
    QCOMPARE(h.grid->m_nMouseMode, int(MOUSE_SIZING_COL));
    QMouseEvent move(QEvent::MouseMove, QPoint(border + 40, 10), h.vp()->mapToGlobal(QPoint(border + 40, 10)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h.vp(), &move);
    QTest::mouseRelease(h.vp(), Qt::LeftButton, {}, QPoint(border + 40, 10));
    QCOMPARE(h.grid->GetColumnWidth(2), border + 40 - 120);  // the point less the column's left edge
    // A long text, then a double click on the border sizes the column to it.
    h.grid->SetItemText(5, 2, "这是一段很长很长的成绩备注文字");
    // After the drag column 2 is 179 + 40 - 120 = 99 wide, so its border has moved to 60 + 60 + 99
    // - 1 = 218.
    const int border2 = 60 + 60 + 99 - 1;
    QTest::mouseMove(h.vp(), QPoint(border2, 10));
    QTest::mouseDClick(h.vp(), Qt::LeftButton, {}, QPoint(border2, 10));
    // The double click fits column 2 to the extent of the long text in row 5.
    QCOMPARE(h.grid->GetColumnWidth(2), h.grid->GetCellExtent(5, 2).cx);
    QVERIFY(h.grid->GetColumnWidth(2) > 100);
  }

  void keyboardMap() {
    GridHost h;
    h.Click(1, 5);
    // Tab from the last column of row 1 wraps to the first non-heading cell of row 2, and Backtab
    // wraps back.
    QTest::keyClick(h.grid, Qt::Key_Tab);
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(2, 1));
    QTest::keyClick(h.grid, Qt::Key_Backtab);
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(1, 5));
    // Up on row 1 stays put, since row 0 is a heading.
    QTest::keyClick(h.grid, Qt::Key_Up);
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(1, 5));
    // Left goes to (1,4); Shift+Down then stretches the selection to (2,4) with its anchor kept on
    // row 1.
    QTest::keyClick(h.grid, Qt::Key_Left);
    QTest::keyClick(h.grid, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(h.grid->GetSelectedCellRange(), CGridCellRange(1, 4, 2, 4));
    // End keeps the column and goes to the last row, 11; Home later keeps column 5 and goes back
    // to row 1.
    QTest::keyClick(h.grid, Qt::Key_End);
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(11, 4));
    QTest::keyClick(h.grid, Qt::Key_Tab);
    QTest::keyClick(h.grid, Qt::Key_Tab);  // last cell: stays
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(11, 5));
    QTest::keyClick(h.grid, Qt::Key_Home);
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(1, 5));
  }

  void pageDownWithAllRowsVisibleGoesToTheLastRow() {
    GridHost h(6, 4);
    h.Click(2, 2);
    // With all six rows in view, one PageDown from row 2 lands on row 5, the last.
    QTest::keyClick(h.grid, Qt::Key_PageDown);
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(5, 2));
  }

  void deleteEmptiesEditableCellsOnly() {
    GridHost h;
    h.Click(3, 3);
    h.notes.clear();
    // Delete on an editable cell runs as a one-step edit: the text empties, and one begin and one
    // end label-edit note go out.
    QTest::keyClick(h.grid, Qt::Key_Delete);
    QCOMPARE(h.grid->GetItemText(3, 3), std::string());
    QCOMPARE(h.Count(GVN_BEGINLABELEDIT), 1);
    QCOMPARE(h.Count(GVN_ENDLABELEDIT), 1);
    // On a read-only cell Delete changes nothing and sends no note at all.
    h.grid->SetCellReadOnly(4, 3);
    h.Click(4, 3);
    h.notes.clear();
    QTest::keyClick(h.grid, Qt::Key_Delete);
    QCOMPARE(h.grid->GetItemText(4, 3), std::string("67"));
    QVERIFY(h.notes.empty());
  }

  void downKeyScrollsTheFocusIntoView() {
    GridHost h(60, 4);
    h.Click(1, 1);
    // Thirty Down presses from row 1 reach row 31, past the first screen, so the grid has to
    // scroll to keep it in view.
    for (int i = 0; i < 30; ++i) QTest::keyClick(h.grid, Qt::Key_Down);
    QCOMPARE(h.grid->GetFocusRow(), 31);
    QVERIFY(h.grid->IsCellVisible(CGridCellAddress(31, 1)));
    QVERIFY(h.grid->GetScrollPos32(SB_VERT) > 0);
  }

  void wheelScrollsLinesAndAddsUpPartialNotches() {
    GridHost h(60, 4);
    // With three lines per notch and 25-pixel rows, one full notch of -120 scrolls down 3 × 25 =
    // 75.
    h.grid->m_nWheelLines = 3;
    QWheelEvent notch(QPointF(50, 50), h.vp()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(h.vp(), &notch);
    QCOMPARE(h.grid->GetScrollPos32(SB_VERT), 75);
    // Each +40 is a third of a notch; the grid adds them up, so together they make one notch up
    // and bring the position back to 0.
    for (int i = 0; i < 3; ++i) {
      QWheelEvent part(QPointF(50, 50), h.vp()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 40), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(h.vp(), &part);
    }
    QCOMPARE(h.grid->GetScrollPos32(SB_VERT), 0);
  }

  void scrollBarArrowStepsOneRowAndLineUpStopsAtFirstRow() {
    GridHost h(60, 4);
    // A single arrow step moves one 25-pixel row.
    h.grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(h.grid->GetScrollPos32(SB_VERT), 25);
    h.grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    h.grid->OnVScroll(SB_BOTTOM);
    QCOMPARE(h.grid->GetScrollPos32(SB_VERT), h.grid->m_nVertScrollMax);
    // Once at the bottom, a further page down leaves the position at the maximum.
    h.grid->OnVScroll(SB_PAGEDOWN);
    QCOMPARE(h.grid->GetScrollPos32(SB_VERT), h.grid->m_nVertScrollMax);
  }

  void scrollingDoesNotStealTheFocus() {
    GridHost h(60, 4);
    // A button holds the focus while the grid scrolls and its window resizes, and neither may pull
    // the focus into the grid.
    auto* other = new QPushButton("other", h.window.get());
    other->show();
    other->setFocus();
    QVERIFY(other->hasFocus());
    h.grid->OnVScroll(SB_LINEDOWN);
    h.window->resize(420, 320);
    QApplication::processEvents();
    QVERIFY(other->hasFocus());
  }

  void typingWithoutFocusCellLeavesTheView() {
    GridHost h(60, 4);
    // No focus cell is set, so the typed key opens no editor and the view stays at 200.
    h.grid->SetScrollPos32(SB_VERT, 200);
    QTest::keyClicks(h.grid, "7");
    QCOMPARE(h.grid->GetScrollPos32(SB_VERT), 200);
    QVERIFY(!h.grid->GetInPlaceEditor());
  }

  void dialogKeysStayInTheGrid() {
    GridHost h;
    auto* ok = new QPushButton("确定", h.window.get());
    // A default button would take Return if the grid let it through; the spies count every accept
    // and reject of the dialog.
    ok->setDefault(true);
    QSignalSpy accepted(h.window.get(), &QDialog::accepted);
    QSignalSpy rejected(h.window.get(), &QDialog::rejected);
    h.Click(2, 2);
    // Tab moves between cells instead of leaving the grid for the button.
    QTest::keyClick(h.grid, Qt::Key_Tab);
    QVERIFY(h.grid->hasFocus());
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(2, 3));
    // Return on a cell opens the editor, and Return in the editor commits there without accepting
    // the dialog.
    QTest::keyClick(h.grid, Qt::Key_Return);
    QVERIFY(h.Edit());
    QTest::keyClick(h.Edit(), Qt::Key_Return);
    QCOMPARE(accepted.count(), 0);
    // An open editor takes Esc first; with none open the grid keeps Esc
    // unless its window asks for it.
    QTest::keyClick(h.grid, Qt::Key_Return);
    QVERIFY(h.Edit());
    QTest::keyClick(h.Edit(), Qt::Key_Escape);
    QVERIFY(!h.Edit());
    QCOMPARE(rejected.count(), 0);
    QTest::keyClick(h.grid, Qt::Key_Escape);
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(rejected.count(), 0);
    QVERIFY(h.window->isVisible());
    // Once Esc may close the window, the first Esc still only closes the open editor; a second
    // one, with no editor open, rejects the dialog once.
    h.grid->m_bEscClosesWindow = true;
    QTest::keyClick(h.grid, Qt::Key_Return);
    QVERIFY(h.Edit());
    QTest::keyClick(h.Edit(), Qt::Key_Escape);
    QCOMPARE(rejected.count(), 0);
    QTest::keyClick(h.grid, Qt::Key_Escape);
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(rejected.count(), 1);
  }

  void reportCardIgnoresTheMouseButNotTheKeys() {
    GridHost h;
    // With mouse input off, the click leaves the focus cell empty, yet the keys still move a focus
    // that code has set.
    h.grid->m_policy.bMouseInput = false;
    h.Click(3, 3);
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress());
    h.grid->SetFocusCell(2, 2);
    QTest::keyClick(h.grid, Qt::Key_Down);
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(3, 2));
  }

  void templateEditorOffersLineMenus() {
    GridHost h;
    h.grid->m_policy.columnMenu = TemplateColumnMenu();
    h.grid->m_policy.rowMenu = TemplateRowMenu();
    std::vector<int> shown;
    // The hook records each menu shown and picks its first item only when the host window owns the
    // menu; the dispatcher records the command each pick sends.
    SetPopupMenuHook([&](const CMenuSpec& m, const QPoint&, QWidget* owner) {
      shown.push_back(m.resourceId);
      return owner == h.window.get() ? m.items.front().id : 0u;
    });
    std::vector<unsigned> commands;
    SetCommandDispatcher([&](QWidget*, unsigned id) { commands.push_back(id); });
    // The right clicks go on the column heading, the row heading, a body cell and the corner, in
    // that order; only two menus appear for the four clicks.
    QTest::mouseClick(h.vp(), Qt::RightButton, {}, h.Center(0, 2));
    QTest::mouseClick(h.vp(), Qt::RightButton, {}, h.Center(3, 0));
    QTest::mouseClick(h.vp(), Qt::RightButton, {}, h.Center(3, 3));
    QTest::mouseClick(h.vp(), Qt::RightButton, {}, h.Center(0, 0));
    SetPopupMenuHook({});
    SetCommandDispatcher({});
    QCOMPARE(shown, (std::vector<int>{148, 147}));
    QCOMPARE(commands, (std::vector<unsigned>{32798, 32796}));
    // The focus ends on (3,1), the first non-heading cell of row 3, not on the right-clicked body
    // cell (3,3).
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(3, 1));
  }

  void tovikGridShowsNoMenus() {
    // A grid with the Tovik profile shows no menu on a heading even with both line menus set.
    GridHost h(12, 6, new CGridCtrl(0, 0, 0, 0, CGridProfile::Tovik()));
    h.grid->m_policy.columnMenu = TemplateColumnMenu();
    h.grid->m_policy.rowMenu = TemplateRowMenu();
    int shown = 0;
    SetPopupMenuHook([&](const CMenuSpec&, const QPoint&, QWidget*) {
      ++shown;
      return 0u;
    });
    QTest::mouseClick(h.vp(), Qt::RightButton, {}, h.Center(0, 2));
    SetPopupMenuHook({});
    QCOMPARE(shown, 0);
  }

  // Rows dragged shut at the top: the wheel and the keys still scroll.
  void scrollingStepsOverShutRows() {
    GridHost h(40, 6);
    // Rows 1 to 3 get zero height, and the scroll bars are reset afterwards so that their range
    // takes the shut rows into account.
    for (int r = 1; r <= 3; ++r) h.grid->SetRowHeight(r, 0);
    h.grid->ResetScrollBars();
    QScrollBar* bar = h.grid->verticalScrollBar();
    const QPoint at = h.Center(6, 2);
    QWheelEvent wheel(at, h.vp()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(h.vp(), &wheel);
    // One notch still scrolls the full wheel lines at 25 pixels each, though the three top rows
    // take no space.
    QCOMPARE(bar->value(), h.grid->m_nWheelLines * 25);
    h.grid->OnVScroll(SB_TOP);
    h.grid->SetFocusCell(4, 2);
    for (int i = 0; i < 20; ++i) QTest::keyClick(h.grid, Qt::Key_Down);
    // From row 4, twenty Down presses reach row 24, which must lie wholly in view and not under
    // the fixed rows.
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(24, 2));
    QVERIFY(h.grid->GetUnobstructedNonFixedCellRange().InRange(24, 2));
    for (int i = 0; i < 30; ++i) h.grid->OnVScroll(SB_LINEUP);
    // Thirty line-up steps come all the way back to 0 and do not stick on a shut row.
    QCOMPARE(bar->value(), 0);
  }

  // A width the user drags in a bound grid stays while scroll bars come and
  // go; resizing the grid fits the columns again.
  void draggedWidthsStayUntilTheGridIsResized() {
    BoundClass b(GradeFields(), FourStudents());
    QWidget* vp = b.vp();
    // The real pointer waits outside, so only these events reach the grid.
    QCursor::setPos(b.window->frameGeometry().bottomRight() + QPoint(40, 40));
    QApplication::processEvents();
    auto widths = [&] {
      std::vector<int> w;
      for (int c = 0; c < b.grid->GetColumnCount(); ++c) w.push_back(b.grid->GetColumnWidth(c));
      return w;
    };
    auto total = [](const std::vector<int>& w) { return std::accumulate(w.begin(), w.end(), 0); };
    // Dragging the border pixel, the last one of column 1, sets column 1 to the end point less its
    // left edge, so a width W becomes W - 1 + by: 60 gives W + 59 and -90 gives W - 91.
    auto drag = [&](int by) {
      const int border = static_cast<int>(b.grid->ColumnScreenLeft(2)) - 1;  // 姓名|语文
      const QPoint from(border, b.grid->GetRowHeight(0) / 2), to = from + QPoint(by, 0);
      QTest::mouseMove(vp, from);
      QTest::mousePress(vp, Qt::LeftButton, {}, from);
      QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(vp, &move);
      QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
      QApplication::processEvents();
      QApplication::processEvents();
    };
    const std::vector<int> fitted = widths();
    // Before any drag the fitted columns lie within the viewport.
    QVERIFY(total(fitted) < vp->width());
    drag(60);
    std::vector<int> wider = fitted;
    wider[1] += 59;  // the border is the column's last pixel
    QCOMPARE(widths(), wider);
    // The horizontal bar shows exactly when the dragged widths outgrow the viewport, and its
    // coming or going leaves those widths alone.
    QCOMPARE(b.grid->horizontalScrollBar()->isVisible(), total(wider) > vp->width());
    drag(-90);
    std::vector<int> narrower = wider;
    narrower[1] -= 91;
    QCOMPARE(widths(), narrower);
    QCOMPARE(b.grid->horizontalScrollBar()->isVisible(), total(narrower) > vp->width());
    // After the narrowing the view is back at its left edge.
    QCOMPARE(b.grid->horizontalScrollBar()->value(), 0);
    // Widening the window by 40 fits the columns anew: the widths change, fit inside the viewport,
    // and the bar goes away.
    b.window->resize(b.window->width() + 40, b.window->height());
    QApplication::processEvents();
    QVERIFY(widths() != narrower);
    QVERIFY(total(widths()) < vp->width());
    QVERIFY(!b.grid->horizontalScrollBar()->isVisible());
  }

  // A width set by double-clicking a border stays too: the scroll bar that
  // the wider column brings must not fit the columns back.
  void doubleClickedWidthStaysWhenTheScrollBarComes() {
    std::vector<std::vector<std::string>> rows = FourStudents();
    rows[1][1].clear();
    // Forty wide characters go into the second field of the second student; that text is measured
    // in grid row 2, under the heading row.
    for (int i = 0; i < 40; ++i) rows[1][1] += "长";  // far wider than the window
    BoundClass b(GradeFields(), rows);
    QWidget* vp = b.vp();
    QCursor::setPos(b.window->frameGeometry().bottomRight() + QPoint(40, 40));
    QApplication::processEvents();
    QVERIFY(!b.grid->horizontalScrollBar()->isVisible());
    const int full = b.grid->GetCellExtent(2, 1).cx;
    // Fitting has squeezed column 1 below its text's full extent, and no horizontal bar shows yet.
    QVERIFY(b.grid->GetColumnWidth(1) < full);

    const QPoint border(static_cast<int>(b.grid->ColumnScreenLeft(2)) - 1, b.grid->GetRowHeight(0) / 2);
    // On a real X server the real pointer goes there too, and settles, or
    // its own motion would end the border mode between the two clicks.
    QVERIFY(PointerTo(vp, border));
    QTest::mouseDClick(vp, Qt::LeftButton, {}, border);
    QApplication::processEvents();
    // The double click widens column 1 to the full text and the bar comes with it; the width must
    // then survive the bar's arrival rather than be fitted back.
    QTRY_VERIFY(b.grid->horizontalScrollBar()->isVisible());
    QApplication::processEvents();
    QCOMPARE(b.grid->GetColumnWidth(1), full);
  }

  void tovikWeightsSpreadTheWidthOnlyWhenTheyMatch() {
    GridHost h(5, 3, new CGridCtrl(0, 0, 0, 0, CGridProfile::Tovik()));
    // Two weights for three columns do not match, so column 1 keeps its width of 60 after the
    // resize.
    h.grid->m_arColWeights = {1, 1};
    h.window->resize(500, 300);
    QApplication::processEvents();
    QCOMPARE(h.grid->GetColumnWidth(1), 60);
    // Weights 1, 2 and 1 sum to 4, so column 1 gets two quarters of the viewport width less one
    // pixel: a 401-pixel viewport would give 400 × 2 / 4 = 200.
    h.grid->m_arColWeights = {1, 2, 1};
    h.window->resize(520, 300);
    QApplication::processEvents();
    QCOMPARE(h.grid->GetColumnWidth(1), (h.grid->viewport()->width() - 1) * 2 / 4);
  }
};

// Runs each private slot as a test, with the rows of its _data slot where it has one.
QTEST_MAIN(GridInteractionTest)
#include "GridInteractionTest.moc"
