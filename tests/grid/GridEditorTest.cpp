// In-place edit box, drop-down list and title tip over a grid, driven by
// real key, mouse and input-method events.
#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>

#include <QScrollBar>

#include "GridTestSupport.h"
#include "PointerSupport.h"
#include "ScreenPointer.h"
#include "platform/ui/ContextMenus.h"
#include "platform/ui/KeySound.h"
#include "platform/ui/PopupMenu.h"

namespace {

struct RecordingSounds : IKeySoundSink {
  std::string queued;
  bool QueueKeySound(char ch) override {
    queued += ch;
    return true;
  }
};

// A grid whose column 2 takes values from a list.
class ListGrid : public CGridCtrl {
 public:
  void CreateInPlaceEditControl(const CRect& rect, unsigned style, int id, int row, int col, const std::string& text,
                                unsigned ch) override {
    if (col != 2) {
      CGridCtrl::CreateInPlaceEditControl(rect, style, id, row, col, text, ch);
      return;
    }
    new CInPlaceList(this, viewport(), rect, 0, static_cast<unsigned>(id), row, col,
                     QStringList{QStringLiteral("字符型"), QStringLiteral("数值型")}, QString::fromStdString(text), ch);
  }
};

// Opens column 2's list on `row`, over `text`, by clicking the cell twice.
CInPlaceList* OpenListByClicks(GridHost& h, int row, const char* text) {
  h.grid->SetItemText(row, 2, text);
  h.Click(row, 2);
  h.Click(row, 2);
  return qobject_cast<CInPlaceList*>(h.grid->GetInPlaceEditor());
}

}  // namespace

class GridEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void clickOnFocusCellOpensWithCaretAtEnd() {
    GridHost h;
    h.Click(2, 2);
    QVERIFY(!h.Edit());
    h.Click(2, 2);
    QVERIFY(h.Edit());
    QCOMPARE(h.Edit()->text(), QStringLiteral("64"));
    QVERIFY(!h.Edit()->hasSelectedText());
    QCOMPARE(h.Edit()->cursorPosition(), 2);
    QTest::keyClick(h.Edit(), Qt::Key_Left);  // a click-started edit keeps arrows for the caret
    QVERIFY(h.Edit());
    QCOMPARE(h.Edit()->cursorPosition(), 1);
    QTest::keyClick(h.Edit(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(2, 3));
    QVERIFY(h.Edit());  // editing goes on in the next cell
    QCOMPARE(h.Edit()->selectedText(), QStringLiteral("65"));
  }

  void typedCharactersStartTheEdit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selected");
    QTest::newRow("digit") << "9"
                           << "9" << false;
    QTest::newRow("parenthesis") << "("
                                 << "(" << false;
    QTest::newRow("exclamation") << "!"
                                 << "!" << false;
    QTest::newRow("letter") << "a"
                            << "a" << false;
    QTest::newRow("blank keeps the text") << " "
                                          << "63" << true;
  }
  void typedCharactersStartTheEdit() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, selected);
    GridHost h;
    h.Click(1, 2);
    QTest::keyClicks(h.grid, typed);
    QVERIFY(h.Edit());
    QCOMPARE(h.Edit()->text(), text);
    QCOMPARE(h.Edit()->hasSelectedText(), selected);
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(1, 2));  // "(" is not the Down key
  }

  void typingAScoreQueuesKeySoundsAndEnterStoresIt() {
    RecordingSounds sounds;
    SetKeySoundSink(&sounds);
    GridHost h;
    h.Click(3, 1);
    QTest::keyClicks(h.grid, "9");
    TypeText(h.Edit(), QStringLiteral("8.5分"));
    h.notes.clear();
    QTest::keyClick(h.Edit(), Qt::Key_Return);
    SetKeySoundSink(nullptr);
    QVERIFY(!h.grid->GetInPlaceEditor());
    QCOMPARE(h.grid->GetItemText(3, 1), std::string("98.5分"));
    QCOMPARE(sounds.queued, std::string("98.5"));
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(3, 1));
    QCOMPARE(h.Count(GVN_ENDLABELEDIT), 1);
    QVERIFY(h.grid->hasFocus());
  }

  void arrowEndsATypedEditAndGoesOn() {
    GridHost h;
    h.Click(2, 2);
    QTest::keyClicks(h.grid, "7");
    QTest::keyClick(h.Edit(), Qt::Key_Down);
    QCOMPARE(h.grid->GetItemText(2, 2), std::string("7"));
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(3, 2));
    QVERIFY(h.Edit());
    QCOMPARE(h.Edit()->text(), QStringLiteral("65"));
    QTest::keyClick(h.Edit(), Qt::Key_Tab);
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(3, 3));
    QVERIFY(h.Edit());
  }

  void escapeRestoresAndStillNotifies() {
    GridHost h;
    h.Click(2, 2);
    QTest::keyClicks(h.grid, "5");
    h.notes.clear();
    QTest::keyClick(h.Edit(), Qt::Key_Escape);
    QVERIFY(!h.grid->GetInPlaceEditor());
    QCOMPARE(h.grid->GetItemText(2, 2), std::string("64"));
    QCOMPARE(h.Count(GVN_ENDLABELEDIT), 1);
  }

  // A NUL or another control character pasted into the box never reaches
  // the cell, so the cell shows what a save keeps.
  void pasteWhileEditingTakesNoControlCharacters() {
    GridHost h;
    h.Click(2, 1);
    h.Click(2, 1);
    QVERIFY(h.Edit());
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8("AB\0CD\x01"
                          "E\tF",
                          9));
    QTest::keyClick(h.Edit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(h.Edit()->text(), QStringLiteral("63ABCDEF"));
    QCOMPARE(h.Edit()->cursorPosition(), 8);
    QTest::keyClick(h.Edit(), Qt::Key_Return);
    QCOMPARE(h.grid->GetItemText(2, 1), std::string("63ABCDEF"));
  }

  void altLetterTypesNothing() {
    GridHost h;
    h.Click(2, 2);
    h.Click(2, 2);
    QTest::keyClick(h.Edit(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(h.Edit()->text(), QStringLiteral("64"));
  }

  void boxWidensUpToTheGridsRightEdge() {
    GridHost h;
    h.Click(1, 4);
    QTest::keyClicks(h.grid, "x");
    const int before = h.Edit()->width();
    TypeText(h.Edit(), QStringLiteral("语文数学英语物理化学生物历史地理政治"));
    QVERIFY(h.Edit()->width() > before);
    QCOMPARE(h.Edit()->geometry().right() + 1, h.vp()->width());
  }

  void inputMethodCommitOpensTheEditorWithTheText() {
    GridHost h;
    h.Click(2, 1);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("语文"));
    QApplication::sendEvent(h.grid, &commit);
    QVERIFY(h.Edit());
    QCOMPARE(h.Edit()->text(), QStringLiteral("语文"));
    QTest::keyClick(h.Edit(), Qt::Key_Return);
    QCOMPARE(h.grid->GetItemText(2, 1), std::string("语文"));
  }

  void structuralChangesCommitTheOpenEditorFirst() {
    GridHost h;
    h.Click(3, 2);
    QTest::keyClicks(h.grid, "8");
    h.grid->InsertRow("新", 1);
    QVERIFY(!h.grid->GetInPlaceEditor());
    QCOMPARE(h.grid->GetItemText(4, 2), std::string("8"));
    h.Click(5, 2);
    QTest::keyClicks(h.grid, "1");
    h.grid->SetRowCount(3);  // the edited row goes away after its text was stored
    QVERIFY(!h.grid->GetInPlaceEditor());
    QCOMPARE(h.grid->GetRowCount(), 3);
  }

  void aResultForAVanishedCellIsDropped() {
    GridHost h;
    CGridDispInfo info;
    info.item.row = 40;
    info.item.col = 2;
    info.item.strText = "1";
    info.item.lParam = VK_DOWN;
    h.notes.clear();
    h.grid->OnEndInPlaceEdit(info, nullptr);
    QVERIFY(h.notes.empty());
    QVERIFY(!h.grid->GetInPlaceEditor());
  }

  void destroyingTheGridClosesTheEditorWithoutCommitting() {
    auto h = std::make_unique<GridHost>();
    h->Click(2, 2);
    QTest::keyClicks(h->grid, "5");
    QVERIFY(h->Edit());
    int ends = 0;
    QPointer<QWidget> editor = h->grid->GetInPlaceEditor();
    QObject::connect(h->grid, &CGridCtrl::gridNotify,
                     [&](const CGridNotify& n) { ends += n.code == GVN_ENDLABELEDIT; });
    delete h->grid;
    QCOMPARE(ends, 0);
    QVERIFY(editor.isNull());
  }

  void dropDownListPicksAValue() {
    auto* grid = new ListGrid;
    GridHost h(6, 4, grid);
    h.grid->SetItemText(2, 2, "字符型");
    h.Click(2, 2);
    QTest::mouseDClick(h.vp(), Qt::LeftButton, {}, h.Center(2, 2));
    auto* list = qobject_cast<CInPlaceList*>(h.grid->GetInPlaceEditor());
    QVERIFY(list);
    QCOMPARE(list->currentText(), QStringLiteral("字符型"));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), QStringLiteral("数值型"));
    QVERIFY(h.grid->GetInPlaceEditor());  // Enter acts on release
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!h.grid->GetInPlaceEditor());
    QCOMPARE(h.grid->GetItemText(2, 2), std::string("数值型"));
  }

  // A real double click arrives as press, release, press, double click,
  // release, where the grid expects the double click in place of the second
  // press: the second press must not keep a double click on a column border
  // from fitting the column to its text.
  void doubleClickOnAColumnBorderFitsTheColumn() {
    GridHost h(6, 4);
    h.grid->SetItemText(2, 1, "语文语文语文语文语文语文");
    CRect cell;
    h.grid->GetCellRect(0, 1, &cell);
    const QPoint border(cell.right - 1, cell.top + cell.Height() / 2);
    QTest::mouseMove(h.vp(), border);
    QTest::mousePress(h.vp(), Qt::LeftButton, {}, border);
    QTest::mouseRelease(h.vp(), Qt::LeftButton, {}, border);
    QTest::mousePress(h.vp(), Qt::LeftButton, {}, border);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, border, h.vp()->mapToGlobal(border), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(h.vp(), &dbl);
    QTest::mouseRelease(h.vp(), Qt::LeftButton, {}, border);
    QVERIFY(h.grid->GetColumnWidth(1) > 60);
  }

  // Arrows work inside the list; only Ctrl with an arrow ends the edit and
  // moves on. Nothing reaches the grid while the list is open.
  void dropDownListKeepsTheArrows() {
    GridHost h(6, 4, new ListGrid);
    auto* list = OpenListByClicks(h, 2, "字符型");
    QVERIFY(list);
    QTest::keyClick(list, Qt::Key_Right);
    QCOMPARE(list->currentText(), QStringLiteral("数值型"));
    QTest::keyClick(list, Qt::Key_Right);
    QTest::keyClick(list, Qt::Key_Left);
    QCOMPARE(list->currentText(), QStringLiteral("字符型"));
    QTest::keyClick(list, Qt::Key_Right);
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(2, 2));
    QCOMPARE(h.grid->GetInPlaceEditor(), list);
    QTest::keyClick(list, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(h.grid->GetItemText(2, 2), std::string("数值型"));
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(2, 3));
  }

  // The drop-down opened with the mouse takes the focus to its own list:
  // the edit goes on there, and a pick with the keys ends it.
  void dropDownListOpensWithTheMouse() {
    GridHost h(6, 4, new ListGrid);
    QPointer<CInPlaceList> list = OpenListByClicks(h, 2, "字符型");
    QVERIFY(list);
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 5, list->height() / 2));
    QTRY_VERIFY(list && list->view()->isVisible());
    QCOMPARE(h.grid->GetInPlaceEditor(), list.data());
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QTRY_VERIFY(!list || !list->view()->isVisible());
    QCOMPARE(h.grid->GetItemText(2, 2), std::string("字符型"));  // the pick is not stored yet
    if (list) QCOMPARE(list->currentText(), QStringLiteral("数值型"));
    if (list) QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(h.grid->GetItemText(2, 2), std::string("数值型"));
  }

  void dropDownListEscapeRestoresAndUnknownInitialStays() {
    GridHost h(6, 4, new ListGrid);
    auto* list = OpenListByClicks(h, 3, "其他");
    QVERIFY(list);
    QCOMPARE(list->WindowText(), QStringLiteral("其他"));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Escape);
    QCOMPARE(h.grid->GetItemText(3, 2), std::string("其他"));
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(3, 2));
  }

  void titleTipShowsCutOffTextOnly() {
    GridHost h;
    h.grid->SetItemText(2, 2, "一段放不下的很长的评语文字");
    h.MoveTo(h.Center(2, 3));
    CTitleTip* tip = h.grid->GetTitleTip();
    QVERIFY(!tip->isVisible());  // "65" fits
    h.MoveTo(h.Center(2, 2));
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->Text().trimmed(), QStringLiteral("一段放不下的很长的评语文字"));
    QVERIFY(tip->testAttribute(Qt::WA_TransparentForMouseEvents));
    CRect cell;
    h.grid->GetCellRect(2, 2, &cell);
    QCOMPARE(tip->pos(), h.vp()->mapToGlobal(QPoint(cell.left, cell.top)));
    h.MoveTo(h.Center(4, 4));
    QVERIFY(!tip->isVisible());
    h.MoveTo(h.Center(2, 2));
    QVERIFY(tip->isVisible());
    QTest::mousePress(h.vp(), Qt::LeftButton, {}, h.Center(2, 2));  // reaches the cell beneath
    QVERIFY(!tip->isVisible());
    QTest::mouseRelease(h.vp(), Qt::LeftButton, {}, h.Center(2, 2));
    QCOMPARE(h.grid->GetFocusCell(), CGridCellAddress(2, 2));
  }

  // With the real pointer resting on a cut-off cell, the tip that maps under
  // the pointer must not take itself away: the window system's crossing
  // events it causes do not count, only leaving the cell does.
  void titleTipStaysUnderTheRealPointer() {
    GridHost h;
    h.grid->SetItemText(2, 2, "一段放不下的很长的评语文字");
    CTitleTip* tip = h.grid->GetTitleTip();
    // The pointer settles each time: a move the window system delivers late
    // would otherwise decide what the checks see.
    QVERIFY(PointerSettles(h.vp(), h.Center(4, 4), [tip] { return !tip->isVisible(); }));
    QVERIFY(PointerSettles(h.vp(), h.Center(2, 2), [tip] { return tip->isVisible(); }));
    QVERIFY(QTest::qWaitForWindowExposed(tip));
    QApplication::processEvents();
    QVERIFY(tip->isVisible());
    // A Leave while the pointer is still over the cell changes nothing.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(h.vp(), &leave);
    QVERIFY(tip->isVisible());
    // Leaving the cell, a key and a press each take it away.
    QVERIFY(PointerSettles(h.vp(), h.Center(4, 4), [tip] { return !tip->isVisible(); }));
    QVERIFY(PointerSettles(h.vp(), h.Center(2, 2), [tip] { return tip->isVisible(); }));
    QTest::keyClick(h.grid, Qt::Key_Down);
    QVERIFY(!tip->isVisible());
  }

  // The pointer rests on a cut-off cell until its tip shows; then a button or
  // the wheel, where the tip lies over the cell, acts on the cell beneath.
  // On the X server the server itself decides which window gets the events.
  void titleTipLetsThePointerThrough_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("tipGone");  // a release over the cell may show it again
    QTest::newRow("click moves the focus") << int(Click) << 2 << 2 << false;
    QTest::newRow("double click opens the editor") << int(DoubleClick) << 2 << 2 << true;
    QTest::newRow("right click opens the line menu") << int(RightClick) << 3 << 0 << false;
    QTest::newRow("wheel scrolls") << int(Wheel) << 2 << 2 << true;
  }
  void titleTipLetsThePointerThrough() {
    QFETCH(int, action);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, tipGone);
    if (ScreenPointer::XServerWithoutTestExtension()) QSKIP("the X server's pointer cannot be driven here");
    const std::string longText = "一段放不下的很长的评语文字";
    GridHost h(40, 6);
    // the template editor's menus: its row headings have one
    h.grid->m_policy.columnMenu = TemplateColumnMenu();
    h.grid->m_policy.rowMenu = TemplateRowMenu();
    h.grid->SetItemText(row, col, longText);
    std::vector<int> menus;
    SetPopupMenuHook([&](const CMenuSpec& m, const QPoint&, QWidget*) {
      menus.push_back(m.resourceId);
      return 0u;
    });
    struct HookReset {
      ~HookReset() { SetPopupMenuHook({}); }
    } hookReset;
    CTitleTip* tip = h.grid->GetTitleTip();
    ScreenPointer pointer;
    // The window manager may still be placing the window: the points are
    // taken afresh until the tip shows. The X server's own motion does not
    // always reach a window that has just been mapped, so the grid is told
    // of the pointer's move as well.
    for (int attempt = 0; attempt < 10 && !tip->isVisible(); ++attempt) {
      for (const QPoint& p : {h.Center(4, 4), h.Center(row, col)}) {
        pointer.MoveTo(h.vp()->mapToGlobal(p));
        QTest::mouseMove(h.vp(), p);
      }
      (void)QTest::qWaitFor([tip] { return tip->isVisible(); }, 300);
    }
    QVERIFY(tip->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(tip));
    QVERIFY(tip->geometry().contains(h.vp()->mapToGlobal(h.Center(row, col))));
    QVERIFY(!h.Edit());
    // The tip's input shape travels on the program's own connection: it has
    // reached the server before the buttons, sent on another, do.
    QGuiApplication::sync();
    switch (action) {
      case Click:
        pointer.Click(Qt::LeftButton);
        QTRY_COMPARE(h.grid->GetFocusCell(), CGridCellAddress(row, col));
        break;
      case DoubleClick:
        pointer.DoubleClick();
        QTRY_VERIFY(h.Edit());
        QCOMPARE(h.Edit()->text(), QString::fromStdString(longText));
        break;
      case RightClick:
        pointer.Click(Qt::RightButton);
        QTRY_COMPARE(menus, std::vector<int>{147});
        break;
      case Wheel:
        pointer.Wheel(-1);
        QTRY_COMPARE(h.grid->verticalScrollBar()->value(), h.grid->m_nWheelLines * 25);
        break;
    }
    if (tipGone) QTRY_VERIFY(!tip->isVisible());
  }

 private:
  enum PointerAction { Click, DoubleClick, RightClick, Wheel };
};

QTEST_MAIN(GridEditorTest)
#include "GridEditorTest.moc"
