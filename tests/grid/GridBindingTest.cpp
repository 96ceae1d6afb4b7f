// A grid bound to a class table: display, write-through, field rules and the
// recalculation of formula and rank columns after edits and block changes.
#include <algorithm>

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

#include "GridBindingFixture.h"
#include "grid/core/ClipboardText.h"
#include "support/ProgramTestSupport.h"

namespace {
QStringList Q(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << QString::fromUtf8(s);
  return out;
}

// 性别, a score, the rank field that is never red, a field without full score.
std::vector<FieldSpec> RuleFields() {
  return {{"姓名", FIELD_CHAR, 8, 0, 0, ""},  {"性别", FIELD_CHAR, 2, 0, 0, ""},
          {"语文", FIELD_NUM, 5, 1, 100, ""}, {"排名", FIELD_NUM, 5, 0, 100, ""},
          {"加分", FIELD_NUM, 5, 1, 0, ""},   {"总分", FIELD_NUM, 5, 1, 200, "=语文+加分"}};
}

void Drop(QWidget* target, const QPoint& at, const QString& text, Qt::DropActions offered, Qt::KeyboardModifiers mods,
          Qt::DropAction* done = nullptr) {
  QMimeData data;
  data.setText(text);
  data.setData(QString::fromLatin1(kGridCellsFormat), text.toUtf8());
  QDragEnterEvent enter(at, offered, &data, Qt::NoButton, mods);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, offered, &data, Qt::NoButton, mods);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(at), offered, &data, Qt::NoButton, mods);
  QApplication::sendEvent(target, &drop);
  if (done) *done = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}
// Notes which rows of a loaded table the grid has made cells for.
class MadeRowsGrid : public CGridCtrl {
 public:
  MadeRowsGrid() : CGridCtrl(0, 0, 0, 0, CGridProfile::Velmar()) {}
  std::vector<int> made;

 protected:
  void OnRowCellsMade(int row) override {
    made.push_back(row);
    CGridCtrl::OnRowCellsMade(row);
  }
};

}  // namespace

class GridBindingTest : public QObject {
  Q_OBJECT

 private slots:
  void loadShowsTheFieldsWithoutMarkingTheDocument() {
    BoundClass b(GradeFields(), {{"001", "张三", "80", "80", "80", "240.0", "80.0", "1", "优秀"}});
    QCOMPARE(b.grid->GetRowCount(), 2);
    QCOMPARE(b.grid->GetColumnCount(), 9);
    QCOMPARE(b.grid->GetFixedRowCount(), 1);
    QCOMPARE(b.grid->GetFixedColumnCount(), 0);
    QCOMPARE(b.Row(1), Q({"001", "张三", "80", "80", "80", "240.0", "80.0", "1", "优秀"}));
    QCOMPARE(b.grid->GetItemText(0, 5), std::string("总分"));
    QCOMPARE(b.grid->GetItemFormat(1, 1), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    QCOMPARE(b.grid->m_strTitle, std::string("一年级(1)班成绩表"));
    QCOMPARE(b.grid->GetColumnFieldName(0), std::string("学籍号"));
    // Showing a class changes no text of it.
    QCOMPARE(b.doc.m_bModified, 0);
    // 学籍号 (13 wide) shows 9 units, 语文 (5 wide) 5 units.
    QVERIFY(b.grid->FitColumnsToFieldWidths());
    QVERIFY(std::abs(b.grid->GetColumnWidth(0) * 5 - b.grid->GetColumnWidth(2) * 9) <= 9);
  }

  void typedScoresRecalculateTotalAverageRankAndLevel() {
    BoundClass b(GradeFields(), FourStudents());
    const struct {
      int row, col;
      const char* typed;
      QStringList total, average, rank, level;
    } steps[] = {
        {1, kChinese, "80", Q({"80.0", "", "", ""}), Q({"26.7", "", "", ""}), Q({"1", "", "", ""}),
         Q({"不及格", "", "", ""})},
        {1, kMath, "80", Q({"160.0", "", "", ""}), Q({"53.3", "", "", ""}), Q({"1", "", "", ""}),
         Q({"不及格", "", "", ""})},
        {1, kEnglish, "80", Q({"240.0", "", "", ""}), Q({"80.0", "", "", ""}), Q({"1", "", "", ""}),
         Q({"优秀", "", "", ""})},
        {2, kChinese, "210", Q({"240.0", "210.0", "", ""}), Q({"80.0", "70.0", "", ""}), Q({"1", "2", "", ""}),
         Q({"优秀", "及格", "", ""})},
        {3, kMath, "210", Q({"240.0", "210.0", "210.0", ""}), Q({"80.0", "70.0", "70.0", ""}), Q({"1", "2", "2", ""}),
         Q({"优秀", "及格", "及格", ""})},
        {4, kEnglish, "150", Q({"240.0", "210.0", "210.0", "150.0"}), Q({"80.0", "70.0", "70.0", "50.0"}),
         Q({"1", "2", "2", "4"}), Q({"优秀", "及格", "及格", "不及格"})},
    };
    for (const auto& s : steps) {
      b.Type(s.row, s.col, QString::fromUtf8(s.typed));
      QCOMPARE(b.Column(kTotal), s.total);
      QCOMPARE(b.Column(kAverage), s.average);
      QCOMPARE(b.Column(kRank), s.rank);
      QCOMPARE(b.Column(kLevel), s.level);
    }
    QCOMPARE(b.Text(2, kChinese), std::string("210.0"));
    QCOMPARE(b.doc.m_bModified, 1);
  }

  void pasteCutDropAndDeleteRecalculateEveryRow() {
    BoundClass b(GradeFields(), FourStudents());
    // A block of scores from another program, CR LF line ends.
    QGuiApplication::clipboard()->setText(QStringLiteral("80\t80\t80\r\n70\t70\t70\r\n70\t70\t70\r\n50\t50\t50\r\n"));
    b.Click(1, kChinese);
    QTest::keyClick(b.grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(b.Row(2), Q({"002", "李四", "70", "70", "70", "210.0", "70.0", "2", "及格"}));
    QCOMPARE(b.Column(kTotal), Q({"240.0", "210.0", "210.0", "150.0"}));
    QCOMPARE(b.Column(kRank), Q({"1", "2", "2", "4"}));
    QCOMPARE(b.Column(kLevel), Q({"优秀", "及格", "及格", "不及格"}));

    // A cell dragged in from another grid over 赵六's 语文: 100 + 50 + 50.
    Drop(b.vp(), b.Center(4, kChinese), QStringLiteral("100"), Qt::CopyAction, Qt::NoModifier);
    QCOMPARE(b.Column(kTotal), Q({"240.0", "210.0", "210.0", "200.0"}));
    QCOMPARE(b.Column(kRank), Q({"1", "2", "2", "4"}));
    QCOMPARE(b.Column(kLevel), Q({"优秀", "及格", "及格", "及格"}));

    // Cut 张三's 语文 and 数学: the table loses them too.
    b.grid->SetSelectedRange(1, kChinese, 1, kMath);
    b.grid->OnEditCut();
    QCOMPARE(b.Row(1), Q({"001", "张三", "", "", "80", "80.0", "26.7", "4", "不及格"}));
    QCOMPARE(b.Column(kRank), Q({"4", "1", "1", "3"}));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("80\t80"));

    // Delete empties the focus cell and recalculates its row like an edit.
    b.Click(2, kEnglish);
    QTest::keyClick(b.grid, Qt::Key_Delete);
    QCOMPARE(b.Row(2), Q({"002", "李四", "70", "70", "", "140.0", "46.7", "3", "不及格"}));
  }

  void rowsNobodyFilledStayBlank() {
    auto rows = FourStudents();
    rows[1] = {"", "", "", "", "", "0.0", "0.0", "4", "不及格"};  // left by an older recalculation
    rows[3] = {"", "", "", "", "", "", "", "", ""};
    BoundClass b(GradeFields(), rows);
    QGuiApplication::clipboard()->setText(QStringLiteral("80\t80\t80"));
    b.Click(1, kChinese);
    QTest::keyClick(b.grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(b.Column(kTotal), Q({"240.0", "", "", ""}));
    QCOMPARE(b.Column(kRank), Q({"1", "", "", ""}));
    QCOMPARE(b.Column(kLevel), Q({"优秀", "", "不及格", ""}));  // 王五 has a name: calculated
    // Emptying a row's only entry takes its results too.
    b.Click(3, kName);
    QTest::keyClick(b.grid, Qt::Key_Delete);
    b.Click(3, kId);
    QTest::keyClick(b.grid, Qt::Key_Delete);
    QCOMPARE(b.Row(3), Q({"", "", "", "", "", "", "", "", ""}));
  }

  void endEditRules_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("red");
    QTest::newRow("over the full score") << 2 << "101"
                                         << "101.0" << true;
    QTest::newRow("integer part at the full score") << 2 << "100.9"
                                                    << "100.9" << false;
    QTest::newRow("formatted to the field") << 2 << "7"
                                            << "7.0" << false;
    QTest::newRow("too wide: decimals go, never digits") << 2 << "1234.56"
                                                         << "1235" << true;
    QTest::newRow("排名 is never red") << 3 << "150"
                                       << "150" << false;
    QTest::newRow("no full score, never red") << 4 << "500"
                                              << "500.0" << false;
    QTest::newRow("text cut at a whole character") << 0 << "欧阳小明明"
                                                   << "欧阳小明" << false;
    QTest::newRow("性别 odd") << 1 << "1"
                              << "男" << false;
    QTest::newRow("性别 even") << 1 << "2"
                               << "女" << false;
    QTest::newRow("性别 odd again") << 1 << "3"
                                    << "男" << false;
    QTest::newRow("性别 zero") << 1 << "0"
                               << "" << false;
    QTest::newRow("性别 word") << 1 << "abc"
                               << "" << false;
    QTest::newRow("性别 kept") << 1 << "女"
                               << "女" << false;
    QTest::newRow("full width, as an input method types it") << 2 << "９５．５"
                                                             << "95.5" << false;
    QTest::newRow("full width sign") << 4 << "－３"
                                     << "-3.0" << false;
  }
  void endEditRules() {
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, red);
    BoundClass b(RuleFields(), {{"x", "x", "x", "x", "x", "x"}});
    b.Type(1, col, typed);
    QCOMPARE(QString::fromStdString(b.Text(1, col)), stored);
    QCOMPARE(QString::fromStdString(b.table->GetText(0, col)), stored);
    QCOMPARE(b.grid->GetCell(1, col)->m_crText == RGB(255, 0, 0), red);
  }

  // A spreadsheet copies a row whose last cells are empty with a TAB after
  // each field; every one of them empties its cell.
  void aPastedLineEndingInTabEmptiesItsLastCells() {
    const std::vector<FieldSpec> fields = {
        {"学籍号", FIELD_CHAR, 13, 0, 0, ""}, {"姓名", FIELD_CHAR, 8, 0, 0, ""},
        {"语文", FIELD_NUM, 5, 1, 150, ""},   {"数学", FIELD_NUM, 5, 1, 150, ""},
        {"英语", FIELD_NUM, 5, 1, 150, ""},   {"物理", FIELD_NUM, 5, 1, 110, ""},
        {"化学", FIELD_NUM, 5, 1, 100, ""},   {"总分", FIELD_NUM, 6, 1, 750, "=语文+数学+英语+物理+化学"}};
    BoundClass b(fields, {{"20250101", "刘军", "90.0", "90.0", "90.0", "75.0", "68.5", "413.5"}});
    QGuiApplication::clipboard()->setText(QStringLiteral("20250101\t刘军\t103.5\t112\t109.5\t\t\n"));
    b.Click(1, 0);
    QTest::keyClick(b.grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(b.Row(1), Q({"20250101", "刘军", "103.5", "112", "109.5", "", "", "325.0"}));
  }

  // Text that is no number never lands in a numeric cell: pasted or dropped
  // it leaves the cell empty and is told at the end; typed, the editor
  // stays open and the status bar says why.
  void numericCellsTakeNumbersOnly() {
    RecordedMessages messages;
    BoundClass b(GradeFields(), {{"001", "张三", "80", "80", "80", "240.0", "80.0", "1", "优秀"},
                                 {"002", "李四", "70", "70", "70", "210.0", "70.0", "2", "及格"}});
    QGuiApplication::clipboard()->setText(QStringLiteral("缺考\t９５．５\t九十\n60\tfile:///home/a/big.cj"));
    b.Click(1, kChinese);
    QTest::keyClick(b.grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(b.Row(1), Q({"001", "张三", "", "95.5", "", "95.5", "31.8", "2", "不及格"}));
    QCOMPARE(b.Row(2), Q({"002", "李四", "60", "", "70", "130.0", "43.3", "1", "不及格"}));
    QCOMPARE(messages.texts, std::vector<std::string>{"有3项不是数字，已留空。第一项：第1行 语文“缺考”"});

    // A name dragged from a grid onto a score: left empty, and the drag's
    // source keeps it (never a move).
    messages.texts.clear();
    Qt::DropAction done = Qt::IgnoreAction;
    Drop(b.vp(), b.Center(2, kMath), QStringLiteral("王五"), Qt::CopyAction | Qt::MoveAction, Qt::NoModifier, &done);
    QCOMPARE(done, Qt::CopyAction);
    QCOMPARE(b.Text(2, kMath), std::string());
    QTRY_COMPARE(messages.texts, std::vector<std::string>{"有1项不是数字，已留空。第一项：第2行 数学“王五”"});

    QString status;
    struct StatusTips : QObject {
      QString* seen;
      explicit StatusTips(QString* s) : seen(s) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::StatusTip) *seen = static_cast<QStatusTipEvent*>(e)->tip();
        return false;
      }
    } tips(&status);
    b.window->installEventFilter(&tips);
    b.Click(2, kEnglish);
    TypeChars(b.grid, QStringLiteral("缺"));
    QVERIFY(b.Edit());
    TypeChars(b.Edit(), QStringLiteral("考"));
    QTest::keyClick(b.Edit(), Qt::Key_Return);
    QVERIFY(b.Edit());
    QCOMPARE(b.Edit()->text(), QStringLiteral("缺考"));
    QCOMPARE(status, QStringLiteral("英语只能填数字或留空"));
    QCOMPARE(b.Text(2, kEnglish), std::string("70"));
    // Mended, it is taken.
    TypeChars(b.Edit(), QStringLiteral("８８"));
    QTest::keyClick(b.Edit(), Qt::Key_Return);
    QVERIFY(!b.Edit());
    QCOMPARE(b.Text(2, kEnglish), std::string("88.0"));
    QCOMPARE(status, QString());
    // Ended from outside (a click elsewhere), the cell keeps what it had.
    b.Click(1, kEnglish);
    TypeChars(b.grid, QStringLiteral("x"));
    QVERIFY(b.Edit());
    b.grid->EndEditing();
    QVERIFY(!b.Edit());
    QCOMPARE(b.Text(1, kEnglish), std::string());
    QCOMPARE(b.Text(2, kTotal), std::string("148.0"));
    // Emptying a score stays what it always was.
    b.Click(2, kChinese);
    QTest::keyClick(b.grid, Qt::Key_Delete);
    QCOMPARE(b.Text(2, kChinese), std::string());
    QCOMPARE(messages.texts.size(), std::size_t(1));
  }

  // A score is kept only as the number typed: twenty nines are refused as
  // any text that is no score, at the editor and at the paste; "1e2" is the
  // score 100 at both, in the field's format where typed.
  void scoresAreKeptAsTyped() {
    RecordedMessages messages;
    BoundClass b(GradeFields(), {{"001", "张三", "80", "80", "80", "240.0", "80.0", "1", "优秀"},
                                 {"002", "李四", "70", "70", "70", "210.0", "70.0", "2", "及格"}});
    b.Click(1, kChinese);
    TypeChars(b.grid, QStringLiteral("9"));
    QVERIFY(b.Edit());
    TypeChars(b.Edit(), QString(19, QLatin1Char('9')));
    QTest::keyClick(b.Edit(), Qt::Key_Return);
    QVERIFY(b.Edit());  // the box stays open to be mended
    QTest::keyClick(b.Edit(), Qt::Key_Escape);
    QCOMPARE(b.Row(1), Q({"001", "张三", "80", "80", "80", "240.0", "80.0", "1", "优秀"}));

    b.Type(2, kChinese, QStringLiteral("1e2"));
    QCOMPARE(b.Row(2), Q({"002", "李四", "100.0", "70", "70", "240.0", "80.0", "1", "优秀"}));
    b.Type(2, kMath, QStringLiteral("0000000000000000095"));
    QCOMPARE(b.Text(2, kMath), std::string("95.0"));
    b.Type(2, kEnglish, QStringLiteral("-5"));
    QCOMPARE(b.Text(2, kEnglish), std::string("-5.0"));

    QGuiApplication::clipboard()->setText(QStringLiteral("1e2\t99999999999999999999\t200"));
    b.Click(1, kChinese);
    QTest::keyClick(b.grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(b.Row(1), Q({"001", "张三", "100", "", "200", "300.0", "100.0", "1", "优秀"}));
    QCOMPARE(messages.texts,
             std::vector<std::string>{"有1项不是数字，已留空。第一项：第1行 数学“99999999999999999999”"});
  }

  void retypingTheSameTextStoresAndRecalculatesNothing() {
    BoundClass b(RuleFields(), {{"张三", "男", "90.0", "", "", "stale"}});
    b.Type(1, 2, QStringLiteral("90.0"));
    QCOMPARE(b.Text(1, 5), std::string("stale"));
    QCOMPARE(b.doc.m_bModified, 0);
    b.Type(1, 4, QStringLiteral("5"));
    QCOMPARE(b.Text(1, 5), std::string("95.0"));
    QCOMPARE(b.doc.m_bModified, 1);
  }

  void malformedFormulasEmptyTheirCellAndDivisionByZeroGivesZero() {
    BoundClass b({{"甲", FIELD_NUM, 5, 1, 0, ""},
                  {"乙", FIELD_NUM, 5, 1, 0, ""},
                  {"商", FIELD_NUM, 5, 1, 0, "=甲/乙"},
                  {"坏", FIELD_NUM, 5, 1, 0, "=(甲+"},
                  {"等", FIELD_CHAR, 6, 0, 0, "=if(甲>1,\"是\",\"否\""}},
                 {{"", "", "old", "old", "old"}});
    b.Type(1, 0, QStringLiteral("5"));
    // A formula that gives no result leaves no older result behind.
    QCOMPARE(b.Row(1), Q({"5.0", "", "0.0", "", ""}));
    b.Type(1, 1, QStringLiteral("0"));
    QCOMPARE(b.Text(1, 2), std::string("0.0"));
    b.Type(1, 1, QStringLiteral("2"));
    QCOMPARE(b.Text(1, 2), std::string("2.5"));
  }

  void formulasNamingEachOtherEnd() {
    // A real cycle, and a false one: 总分's formula names 分数, which
    // contains the name 分.
    BoundClass b({{"甲", FIELD_NUM, 5, 1, 0, "=乙+1"},
                  {"乙", FIELD_NUM, 5, 1, 0, "=甲+1"},
                  {"语文", FIELD_NUM, 5, 1, 0, ""},
                  {"分数", FIELD_NUM, 5, 1, 0, ""},
                  {"分", FIELD_NUM, 5, 1, 0, "=总分/10"},
                  {"总分", FIELD_NUM, 5, 1, 0, "=语文+分数"}},
                 {{"", "", "", "", "", ""}});
    b.Type(1, 0, QStringLiteral("5"));
    QCOMPARE(b.Row(1), Q({"5.0", "6.0", "", "", "", ""}));
    b.Type(1, 2, QStringLiteral("90"));
    b.Type(1, 3, QStringLiteral("5"));
    QCOMPARE(b.Row(1), Q({"5.0", "6.0", "90.0", "5.0", "9.5", "95.0"}));
    b.grid->RecalcAllFormulas();
    QCOMPARE(b.Text(1, 4), std::string("9.5"));
  }

  void blockRecalculationSeesColumnsToTheRight() {
    // The rank column stands left of the total it ranks.
    BoundClass b({{"名次", FIELD_NUM, 3, 0, 0, "=index(总分)"},
                  {"语文", FIELD_NUM, 5, 1, 0, ""},
                  {"总分", FIELD_NUM, 5, 1, 0, "=语文*2"}},
                 {{"", "", ""}, {"", "", ""}, {"", "", ""}});
    QGuiApplication::clipboard()->setText(QStringLiteral("10\n30\n20"));
    b.Click(1, 1);
    b.grid->OnEditPaste();
    QCOMPARE(b.Column(2), Q({"20.0", "60.0", "40.0"}));
    QCOMPARE(b.Column(0), Q({"3", "1", "2"}));
  }

  void zeroDisplayWidthsShareTheWidth() {
    BoundClass b({{"甲", FIELD_CHAR, 0, 0, 0, ""}, {"乙", FIELD_CHAR, 0, 0, 0, ""}}, {{"a", "b"}});
    QVERIFY(b.grid->FitColumnsToFieldWidths());
    QVERIFY(b.grid->GetColumnWidth(0) > 0);
    QCOMPARE(b.grid->GetColumnWidth(0), b.grid->GetColumnWidth(1));
  }

  // A large class shows at once: the grid makes and fills only the rows on
  // screen; any other row, once reached, shows what the table holds, a score
  // above its full score in red, and rows inserted as the view does (table
  // first, then grid) keep every later row on its student.
  void aLargeTableFillsOnlyTheRowsReached() {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 3000; ++r)
      rows.push_back(
          {std::to_string(r), "学生" + std::to_string(r), r % 7 == 0 ? "160" : "90", "", "", "", "", "", ""});
    auto* grid = new MadeRowsGrid;
    BoundClass b(GradeFields(), rows, grid);
    b.window->repaint();
    QVERIFY(!grid->made.empty());
    for (int row : grid->made)
      QVERIFY2(row == 0 || grid->IsCellVisible(CGridCellAddress(row, 0)), std::to_string(row).c_str());
    QCOMPARE(grid->GetItemText(2941, kName), std::string("学生2940"));
    QVERIFY(std::find(grid->made.begin(), grid->made.end(), 2941) != grid->made.end());
    QCOMPARE(grid->GetCell(2941, kChinese)->m_crText, RGB(255, 0, 0));
    QCOMPARE(grid->GetCell(2942, kChinese)->m_crText, RGB(0, 0, 0));
    QCOMPARE(grid->GetItemFormat(2942, kName), grid->GetItemFormat(1, kName));
    QCOMPARE(b.table->InsertRow(9), 9);
    grid->InsertRow(std::string(), 10);
    QCOMPARE(grid->GetItemText(2500, kName), std::string("学生2498"));
    QCOMPARE(grid->GetItemText(2942, kName), std::string("学生2940"));
    QCOMPARE(b.doc.m_bModified, 0);
  }

  void aTableWithoutGradeIsShownButNotWrittenBack() {
    auto loose = MakeTable(GradeFields(), {{"001", "张三", "80", "80", "80", "", "", "", ""}});
    CGridCtrl grid(0, 0, 0, 0, CGridProfile::Velmar());
    grid.resize(600, 200);
    QVERIFY(grid.LoadTable(loose.get()));
    QCOMPARE(grid.GetItemText(1, kName), std::string("张三"));
    QCOMPARE(grid.m_strTitle, std::string());
    QVERIFY(!grid.SetItemText(1, kName, "李四"));
    QCOMPARE(loose->GetText(0, kName), std::string("张三"));
  }

  void anUnboundGridOnlyStores() {
    CGridCtrl grid(3, 3, 1, 0, CGridProfile::Velmar());
    QVERIFY(!grid.FitColumnsToFieldWidths());
    QCOMPARE(grid.FormatFieldText(1, "85"), std::string("85"));
    QVERIFY(!grid.SetItemText(1, 1, "85"));
    QCOMPARE(grid.GetItemText(1, 1), std::string("85"));
    grid.OnEndEditCell(1, 1, "90");
    QCOMPARE(grid.GetItemText(1, 1), std::string("90"));
    QCOMPARE(grid.FindFieldColumn("语文"), -1);
  }

  void tovikNeverBinds() {
    BoundClass b(GradeFields(), {{"001", "张三", "80", "", "", "", "", "", ""}});
    core::SetEdition(core::Edition::Tovik);
    CGridCtrl grid(2, 2, 1, 0, CGridProfile::Tovik());
    QVERIFY(grid.LoadTable(b.table));
    QVERIFY(grid.m_pTable == nullptr);
    QCOMPARE(grid.GetRowCount(), 2);
    QVERIFY(grid.FitColumnsToFieldWidths());
    QVERIFY(grid.SetItemText(1, 1, "x"));
    core::SetEdition(core::Edition::Velmar);
  }

  void fieldGridRulesOfTheWizard() {
    CGridCtrl* grid = new CGridCtrl(0, 0, 0, 0, CGridProfile::Velmar());
    BoundClass b({}, {}, grid);
    grid->SetRowCount(2);
    grid->SetColumnCount(6);
    grid->SetFixedRowCount(1);
    grid->m_pTable = nullptr;  // the wizard's grid is never bound
    grid->m_policy.bFieldDefinitions = true;
    for (int c = 0; c < 6; ++c) grid->SetColumnWidth(c, 100);
    grid->SetRowHeight(1, 25);
    for (int c = 0; c < 6; ++c) grid->SetItemText(1, c, "1");
    b.Type(1, 1, QStringLiteral("字符型"));
    QCOMPARE(grid->GetItemText(1, 3), std::string());
    QCOMPARE(grid->GetItemText(1, 4), std::string());
    QVERIFY(grid->GetItemState(1, 3) & GVIS_READONLY);
    QVERIFY(grid->GetItemState(1, 4) & GVIS_READONLY);
    b.Type(1, 1, QStringLiteral("数值型"));
    QVERIFY(!(grid->GetItemState(1, 3) & GVIS_READONLY));
    QVERIFY(!(grid->GetItemState(1, 4) & GVIS_READONLY));
    // A length is a whole number: 7.5 is refused in the cell, not cut to 7.
    b.Click(1, 2);
    TypeChars(grid, QStringLiteral("7"));
    QVERIFY(b.Edit());
    TypeChars(b.Edit(), QStringLiteral(".5"));
    QTest::keyClick(b.Edit(), Qt::Key_Return);
    QVERIFY(b.Edit());
    QTest::keyClick(b.Edit(), Qt::Key_Escape);
    QCOMPARE(grid->GetItemText(1, 2), std::string("1"));
    // What is no number is refused, never made 0; full-width digits are digits.
    b.Type(1, 4, QString::fromUtf8("１２０"));
    QCOMPARE(grid->GetItemText(1, 4), std::string("120"));
    b.Click(1, 4);
    TypeChars(grid, QString::fromUtf8("满"));
    QVERIFY(b.Edit());
    TypeChars(b.Edit(), QString::fromUtf8("分"));
    QTest::keyClick(b.Edit(), Qt::Key_Return);
    QVERIFY(b.Edit());  // the box stays open to be mended
    QTest::keyClick(b.Edit(), Qt::Key_Escape);
    QCOMPARE(grid->GetItemText(1, 4), std::string("120"));
    b.Type(1, 5, QStringLiteral("7.5"));
    QCOMPARE(grid->GetItemText(1, 5), std::string("7.5"));
  }
};

QTEST_MAIN(GridBindingTest)
#include "GridBindingTest.moc"
