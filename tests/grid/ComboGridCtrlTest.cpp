// The drop-down-list grid: value lists per column, checked stores, and the
// editor each column opens.
#include <QtTest>

#include "grid/ComboGridCtrl.h"
#include "grid/GridTestSupport.h"

namespace {
// The list that column 2 accepts.
const std::vector<std::string> kTypes = {"字符型", "数值型"};

// A grid of 6 rows and 4 columns (one fixed row and column) whose column 2
// takes the two type values.
struct ComboHost : GridHost {
  ComboHost() : GridHost(6, 4, new CComboGridCtrl) {
    // Column 2 is not fixed, so the list is taken; it becomes list index 0.
    Combo()->SetColumnList(2, kTypes);
    // This call is qualified with CGridCtrl, so the text is stored without the combo's list check.
    Combo()->CGridCtrl::SetItemText(2, 2, "数值型");
  }
  // grid holds the CComboGridCtrl handed to GridHost in the constructor, which is what makes this
  // downcast hold.
  CComboGridCtrl* Combo() const { return static_cast<CComboGridCtrl*>(grid); }
};
}  // namespace

class ComboGridCtrlTest : public QObject {
  Q_OBJECT

 private slots:
  void startsEmpty() {
    CComboGridCtrl grid;
    QCOMPARE(grid.GetRowCount(), 0);
    QCOMPARE(grid.GetColumnCount(), 0);
    QCOMPARE(grid.GetFixedRowCount(), 0);
    QCOMPARE(grid.GetFixedColumnCount(), 0);
    // A new grid has no rows, no columns and no lists.
    QVERIFY(grid.m_arColumnLists.empty());
  }

  void listsAttachToColumnsThatAreNotFixed() {
    ComboHost h;
    // Lists for fixed columns are refused, and no list is recorded for them.
    QVERIFY(!h.Combo()->SetColumnList(0, kTypes));  // fixed column
    QCOMPARE(h.Combo()->FindColumnList(0), -1);
    QCOMPARE(h.Combo()->FindColumnList(2), 0);
    QCOMPARE(h.Combo()->FindColumnList(3), -1);
    // A second list for the same column is never looked at.
    QVERIFY(h.Combo()->SetColumnList(2, {"甲"}));
    QCOMPARE(h.Combo()->FindColumnList(2), 0);
    h.Combo()->SetItemText(3, 2, "字符型");
    QCOMPARE(h.grid->GetItemText(3, 2), std::string("字符型"));
    QVERIFY(!h.Combo()->SetItemText(3, 2, "甲"));
  }

  void storesOnlyListValues_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stored");
    QTest::newRow("a value") << 3 << 2 << "字符型" << true;
    QTest::newRow("not a value") << 3 << 2 << "日期型" << false;
    QTest::newRow("case and blanks count") << 3 << 2 << "字符型 " << false;
    QTest::newRow("empty is not a value") << 3 << 2 << "" << false;
    // Row 0 is the fixed heading row, so its text is not checked against the list.
    QTest::newRow("heading row takes anything") << 0 << 2 << "类型" << true;
    QTest::newRow("column without a list") << 3 << 3 << "日期型" << true;
  }
  void storesOnlyListValues() {
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(bool, stored);
    ComboHost h;
    // Seeded straight through the base grid, so a refused store can be seen as the seed text left
    // in place.
    h.Combo()->CGridCtrl::SetItemText(row, col, "旧");
    const bool answer = h.Combo()->SetItemText(row, col, text.toStdString());
    QCOMPARE(h.grid->GetItemText(row, col), stored ? text.toStdString() : std::string("旧"));
    // The answer is checked only for refusals; a store may answer either way.
    if (!stored) QVERIFY(!answer);
  }

  void setItemRefusesTheWholeItem() {
    ComboHost h;
    QVERIFY(!h.Combo()->SetItem(nullptr));
    CGridItem item;
    item.row = 9;
    item.col = 2;
    item.mask = GVIF_FORMAT;
    // Row 9 lies outside the 6-row grid, so the item is refused.
    QVERIFY(!h.Combo()->SetItem(&item));

    item.row = 3;
    item.mask = GVIF_TEXT | GVIF_FORMAT | GVIF_FGCLR | GVIF_STATE;
    item.strText = "日期型";
    item.nFormat = DT_RIGHT;
    item.crFgClr = RGB(255, 0, 0);
    item.state = GVIS_READONLY;
    const unsigned format = h.grid->GetItemFormat(3, 2);
    // A text outside the list refuses the whole item: format and text colour below stay as they
    // were.
    QVERIFY(!h.Combo()->SetItem(&item));
    QCOMPARE(h.grid->GetItemFormat(3, 2), format);
    QCOMPARE(h.grid->GetCell(3, 2)->m_crText, CLR_DEFAULT_GRID);

    item.strText = "数值型";
    // With a listed text, every masked part is applied: text, format, colour and read-only state.
    QVERIFY(h.Combo()->SetItem(&item));
    QCOMPARE(h.grid->GetItemText(3, 2), std::string("数值型"));
    QCOMPARE(h.grid->GetItemFormat(3, 2), unsigned(DT_RIGHT));
    QCOMPARE(h.grid->GetCell(3, 2)->m_crText, RGB(255, 0, 0));
    QVERIFY(h.grid->GetItemState(3, 2) & GVIS_READONLY);

    // Without the text bit a list column takes the other parts.
    item.row = 4;
    item.mask = GVIF_BKCLR;
    item.crBkClr = RGB(0, 0, 255);
    QVERIFY(h.Combo()->SetItem(&item));
    QCOMPARE(h.grid->GetCell(4, 2)->m_crBack, RGB(0, 0, 255));
  }

  void listColumnEditsWithTheDropDown() {
    ComboHost h;
    h.Click(2, 2);
    // A click selects the cell and the double-click opens the editor, which for a list column is
    // the drop-down.
    QTest::mouseDClick(h.vp(), Qt::LeftButton, {}, h.Center(2, 2));
    auto* list = qobject_cast<CInPlaceList*>(h.grid->GetInPlaceEditor());
    QVERIFY(list);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemText(0), QStringLiteral("字符型"));
    // The drop-down opens on the cell's current value.
    QCOMPARE(list->currentText(), QStringLiteral("数值型"));
    QTest::keyClick(list, Qt::Key_Up);
    // Up moves to the first value and Return stores it in the cell.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(h.grid->GetItemText(2, 2), std::string("字符型"));
  }

  void otherColumnsEditWithTheEditBox() {
    ComboHost h;
    h.Click(2, 3);
    // A key typed on a column without a list opens the plain edit box.
    QTest::keyClicks(h.grid, "8");
    QVERIFY(qobject_cast<CInPlaceEdit*>(h.grid->GetInPlaceEditor()));
    QTest::keyClick(h.grid->GetInPlaceEditor(), Qt::Key_Return);
    QCOMPARE(h.grid->GetItemText(2, 3), std::string("8"));
  }

  void theGridsOwnStoresAreNotChecked() {
    ComboHost h;
    h.grid->SetItemText(3, 2, "任意");  // as paste and the end of an edit store
    QCOMPARE(h.grid->GetItemText(3, 2), std::string("任意"));
  }
};

// Runs each private slot, feeding the _data rows to their tests.
QTEST_MAIN(ComboGridCtrlTest)
#include "ComboGridCtrlTest.moc"
