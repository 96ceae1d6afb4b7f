// The grade view: showing classes and whole grades, the row commands, the
// subject commands with their command texts, sorting, layout, and grids that
// let go of their tables.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <map>

#include "ShellTestSupport.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/PopupMenu.h"

namespace {

// Texts of column c of the table.
std::vector<std::string> Column(const CCjTable* t, int c) {
  std::vector<std::string> out;
  for (int r = 0; r < t->GetRowCount(); ++r) out.push_back(t->GetText(r, c));
  return out;
}
// Gathers what a widget is asked to paint.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};
}  // namespace

class GradeViewTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  std::string m_path;

  // A started program showing class (2)班 of a two-class grade, focus on
  // the cell (row, 1).
  std::unique_ptr<StartedVelmar> ShowClass(int row = 1) {
    auto v = std::make_unique<StartedVelmar>(QStringList{QString::fromStdString(m_path)});
    ClickTreeItem(v->tree(), v->tree()->topLevelItem(0)->child(1));
    ClickCell(v->classGrid(), row, 1);
    return v;
  }
  CCjTable* Class(StartedVelmar& v) { return v.doc->GetGrade(0)->GetClass(1); }

 private slots:
  void init() {
    ClearSettings();
    m_path = WriteGradeFile(m_dir, "视图.cj", {0, 1});
  }

  void insertRowPutsTheTableRowInFirst() {
    ScriptedDialogs dialogs;
    auto v = ShowClass(2);
    CCjTable* t = Class(*v);
    QCOMPARE(v->doc->m_bModified, 0);
    // An edit still open in row 2 belongs to student 1, before and after.
    TypeIntoFocus(QStringLiteral("99"));
    QVERIFY(v->frame->ExecuteCommand(ID_INSERT_ROW));
    QCOMPARE(t->GetRowCount(), 4);
    QCOMPARE(v->classGrid()->GetRowCount(), 5);
    QCOMPARE(Column(t, 0), (std::vector<std::string>{"学生10", "", "学生11", "学生12"}));
    for (int r = 0; r < t->GetRowCount(); ++r) QCOMPARE(v->classGrid()->GetItemText(r + 1, 0), t->GetText(r, 0));
    // The bound grid stores the score in the field's format.
    QCOMPARE(QString::fromStdString(t->GetText(2, 1)).trimmed(), QStringLiteral("99.0"));
    QCOMPARE(t->GetText(0, 1), std::string("71"));
    QCOMPARE(v->doc->m_bModified, 1);
  }

  void appendAndDeleteRows() {
    ScriptedDialogs dialogs;
    auto v = ShowClass(1);
    CCjTable* t = Class(*v);
    QVERIFY(v->frame->ExecuteCommand(ID_APPEND_ROW));
    QCOMPARE(t->GetRowCount(), 4);
    QCOMPARE(v->classGrid()->GetRowCount(), 5);
    QCOMPARE(v->doc->m_bModified, 1);
    v->doc->m_bModified = 0;
    ClickCell(v->classGrid(), 1, 1);
    QVERIFY(v->frame->ExecuteCommand(ID_DELETE_ROW));
    QCOMPARE(Column(t, 0), (std::vector<std::string>{"学生11", "学生12", ""}));
    QCOMPARE(v->classGrid()->GetRowCount(), 4);
    QCOMPARE(v->doc->m_bModified, 1);
  }

  void rowCommandsNeedAShownClass() {
    ScriptedDialogs dialogs;
    auto v = ShowClass(1);
    ClickTreeItem(v->tree(), v->tree()->topLevelItem(0));
    for (unsigned id : {ID_INSERT_ROW, ID_APPEND_ROW, ID_DELETE_ROW, ID_FILL_SERIES_DOWN})
      QVERIFY(!v->frame->ExecuteCommand(id));
    QCOMPARE(Class(*v)->GetRowCount(), 3);
    QCOMPARE(v->doc->m_bModified, 0);
    // The hidden class grid no longer holds the class.
    QVERIFY(v->classGrid()->m_pTable == nullptr);
  }

  void subjectCommandsCarryTheirTexts() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    auto v = ShowClass(1);
    CGradeCj* g = v->doc->GetGrade(0);
    const std::string formula = "=if(语文>=60,\"及格\",\"不及格\")";
    dialogs.fieldAnswers.push_back([&](CFieldDialogData& d) {
      d.m_strName = "评定";
      d.m_chType = 'C';
      d.m_nLength = 6;
      d.m_strFormula = formula;
      d.m_strTeacher = " 王老师　";  // read as a name: blanks of both widths go
    });
    QVERIFY(v->frame->ExecuteCommand(ID_INSERT_FIELD_AFTER));
    QCOMPARE(dialogs.fieldCaptions.back(), std::string("插入字段!"));
    QCOMPARE(dialogs.fieldSeen.back().m_nLength, 5);
    QCOMPARE(dialogs.fieldSeen.back().m_dMaximum, 100.0);
    QCOMPARE(g->GetFieldCount(), 4);
    QCOMPARE(g->GetField(2)->m_szName, std::string("评定"));
    QCOMPARE(g->GetField(2)->m_szFormula, formula);
    QCOMPARE(Class(*v)->m_teachers[2], std::string("王老师"));
    QCOMPARE(v->classGrid()->GetColumnCount(), 4);

    // Modify: refused names and formulas keep the dialog coming back; the
    // formula with commas and parentheses arrives whole.
    ClickCell(v->classGrid(), 1, 2);
    const std::string formula2 = "=if(数学>=90,(数学+语文),语文)";
    dialogs.fieldAnswers.push_back([](CFieldDialogData& d) { d.m_strName = "评(定)"; });
    dialogs.fieldAnswers.push_back([&](CFieldDialogData& d) {
      d.m_strName = "评定";
      d.m_strFormula = "=数学 语文";
    });
    dialogs.fieldAnswers.push_back([&](CFieldDialogData& d) { d.m_strFormula = formula2; });
    QVERIFY(v->frame->ExecuteCommand(ID_MODIFY_FIELD));
    QCOMPARE(dialogs.fieldCaptions.back(), std::string("修改字段!"));
    QCOMPARE(dialogs.fieldSeen.back().m_strFormula, std::string("=数学 语文"));  // typed values come back
    QCOMPARE(dialogs.fieldSeen[dialogs.fieldSeen.size() - 2].m_strName, std::string("评(定)"));
    QCOMPARE(messages.texts,
             (std::vector<std::string>{"字段名不能含有“(”!", "计算公式有误：“数学”和“语文”之间缺少运算符"}));
    QCOMPARE(g->GetField(2)->m_szFormula, formula2);
    QCOMPARE(Class(*v)->m_teachers[2], std::string("王老师"));

    // Cancel sends nothing.
    QVERIFY(v->frame->ExecuteCommand(ID_INSERT_FIELD_BEFORE));
    QCOMPARE(g->GetFieldCount(), 4);

    QVERIFY(v->frame->ExecuteCommand(ID_MOVE_FIELD_LEFT));
    QCOMPARE(g->GetField(1)->m_szName, std::string("评定"));
    ClickCell(v->classGrid(), 1, 1);
    QVERIFY(v->frame->ExecuteCommand(ID_DELETE_FIELD));
    QCOMPARE(g->GetFieldCount(), 3);
    QCOMPARE(g->GetField(1)->m_szName, std::string("语文"));
    QCOMPARE(messages.texts.size(), std::size_t(2));
  }

  // The subject commands read a typed formula as a file's is read: the
  // grade's names as written, full-width digits and operators as ASCII.
  void subjectCommandsReadNamesBeforeFullWidthForms() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    auto v = ShowClass(1);
    CGradeCj* g = v->doc->GetGrade(0);
    ClickCell(v->classGrid(), 1, 2);
    dialogs.fieldAnswers.push_back([](CFieldDialogData& d) { d.m_strName = "数学（文）"; });
    QVERIFY(v->frame->ExecuteCommand(ID_MODIFY_FIELD));
    QCOMPARE(g->GetField(2)->m_szName, std::string("数学（文）"));
    dialogs.fieldAnswers.push_back([](CFieldDialogData& d) {
      d.m_strName = "总分";
      d.m_strFormula = "=（语文+数学（文））＋１０";
    });
    QVERIFY(v->frame->ExecuteCommand(ID_INSERT_FIELD_AFTER));
    QCOMPARE(messages.texts, std::vector<std::string>{});
    QCOMPARE(g->GetFieldCount(), 4);
    QCOMPARE(g->GetField(3)->m_szFormula, std::string("=(语文+数学（文）)+10"));
    QCOMPARE(Class(*v)->GetText(0, 3), std::string("160.0"));  // 71 + 79 + 10

    ClickCell(v->classGrid(), 1, 3);
    dialogs.fieldAnswers.push_back([](CFieldDialogData& d) { d.m_strFormula = "=数学（文）＊２"; });
    QVERIFY(v->frame->ExecuteCommand(ID_MODIFY_FIELD));
    QCOMPARE(messages.texts, std::vector<std::string>{});
    QCOMPARE(g->GetField(3)->m_szFormula, std::string("=数学（文）*2"));
    QCOMPARE(Class(*v)->GetText(0, 3), std::string("158.0"));
  }

  // A name a file holds that no door takes now stays while the field is
  // otherwise changed; a new name must be one every condition can read.
  void subjectCommandsKeepAStoredName() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    auto v = ShowClass(1);
    CGradeCj* g = v->doc->GetGrade(0);
    g->GetField(2)->SetName("60");
    ClickCell(v->classGrid(), 1, 2);
    dialogs.fieldAnswers.push_back([](CFieldDialogData& d) { d.m_strName = "物理或历史"; });
    dialogs.fieldAnswers.push_back([](CFieldDialogData& d) {
      d.m_strName = "60";
      d.m_nLength = 6;
    });
    QVERIFY(v->frame->ExecuteCommand(ID_MODIFY_FIELD));
    QCOMPARE(dialogs.fieldSeen.size(), std::size_t(2));
    QCOMPARE(messages.texts, std::vector<std::string>{"字段名不能含有“或”!"});
    QCOMPARE(g->GetField(2)->m_szName, std::string("60"));
    QCOMPARE(g->GetField(2)->m_nWidth, 6);
  }

  void moveCommandsFollowTheFocusColumn() {
    ScriptedDialogs dialogs;
    auto v = ShowClass(1);
    ClickCell(v->classGrid(), 1, 0);
    QVERIFY(!v->frame->QueryCommand(ID_MOVE_FIELD_LEFT).IsEnabled());
    QVERIFY(v->frame->QueryCommand(ID_MOVE_FIELD_RIGHT).IsEnabled());
    ClickCell(v->classGrid(), 1, 2);
    QVERIFY(v->frame->QueryCommand(ID_MOVE_FIELD_LEFT).IsEnabled());
    QVERIFY(!v->frame->QueryCommand(ID_MOVE_FIELD_RIGHT).IsEnabled());
  }

  // The subject menu asks the view's update handlers before it shows: the
  // moves that cannot be done are greyed and picking one does nothing.
  void subjectMenuGreysTheMovesThatCannotBeDone() {
    ScriptedDialogs dialogs;
    auto v = ShowClass(1);
    CGridCtrl* grid = v->classGrid();
    std::map<unsigned, bool> enabled;
    const PopupMenuHook old = SetPopupMenuHook([&](const CMenuSpec& menu, const QPoint&, QWidget*) -> unsigned {
      for (const CMenuItemSpec& item : menu.items) enabled[item.id] = item.enabled;
      return ID_MOVE_FIELD_RIGHT;
    });
    const std::string last = grid->GetItemText(0, grid->GetColumnCount() - 1);
    CRect r;
    grid->GetCellRect(0, grid->GetColumnCount() - 1, &r);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    QVERIFY(!enabled.at(ID_MOVE_FIELD_RIGHT));
    QVERIFY(enabled.at(ID_MOVE_FIELD_LEFT));
    QCOMPARE(grid->GetItemText(0, grid->GetColumnCount() - 1), last);
    grid->GetCellRect(0, 0, &r);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    QVERIFY(!enabled.at(ID_MOVE_FIELD_LEFT));
    QVERIFY(enabled.at(ID_MOVE_FIELD_RIGHT));
    SetPopupMenuHook(old);
  }

  // Ctrl+S while a score is being typed stores the score, then saves.
  void frameShortcutsStoreTheOpenEditFirst() {
    ScriptedDialogs dialogs;
    auto fileText = [this] {
      QFile file(QString::fromStdString(m_path));
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QVERIFY(!fileText().contains("99.0"));
    auto v = ShowClass(2);
    TypeIntoFocus(QStringLiteral("99"));
    QVERIFY(v->classGrid()->GetInPlaceEditor());
    PressInFocus(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!v->classGrid()->GetInPlaceEditor());
    QCOMPARE(QString::fromStdString(Class(*v)->GetText(1, 1)).trimmed().toDouble(), 99.0);
    QCOMPARE(v->doc->m_bModified, 0);
    QVERIFY(fileText().contains("99.0"));
  }

  // The keys that edit text stay with the text being typed: Delete removes
  // one character, Ctrl+V pastes into the box and Ctrl+C copies the text
  // selected in it; none touches the cells.
  void textKeysStayInTheOpenEdit() {
    ScriptedDialogs dialogs;
    auto v = ShowClass(2);
    const std::string below = Class(*v)->GetText(2, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    TypeIntoFocus(QStringLiteral("98"));
    auto* edit = qobject_cast<QLineEdit*>(v->classGrid()->GetInPlaceEditor());
    QVERIFY(edit);
    // As the frame's idle update leaves them a moment after the editor
    // opened: its own Delete and Ctrl+V are live and must not get the keys.
    v->frame->UpdateCommandStates();
    QVERIFY(v->frame->GetAction(ID_EDIT_PASTE)->isEnabled());
    QVERIFY(v->frame->GetAction(ID_EDIT_CLEAR)->isEnabled());
    QVERIFY(v->frame->GetAction(ID_EDIT_COPY)->isEnabled());
    edit->setCursorPosition(1);
    PressInFocus(Qt::Key_Delete);
    QVERIFY(v->classGrid()->GetInPlaceEditor());
    QCOMPARE(edit->text(), QStringLiteral("9"));
    PressInFocus(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("95"));
    edit->setSelection(0, 1);
    PressInFocus(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("9"));
    QVERIFY(v->classGrid()->GetInPlaceEditor() == edit);
    edit->end(false);
    PressInFocus(Qt::Key_Return);
    QCOMPARE(QString::fromStdString(Class(*v)->GetText(1, 1)).trimmed().toDouble(), 95.0);
    QCOMPARE(Class(*v)->GetText(2, 1), below);
  }

  // Paste starts at the focus cell: a cell that cannot change takes none.
  void pasteNeedsAFocusCellThatCanChange() {
    ScriptedDialogs dialogs;
    auto v = ShowClass(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("88"));
    QVERIFY(v->frame->QueryCommand(ID_EDIT_PASTE).IsEnabled());
    v->classGrid()->SetCellReadOnly(1, 1);
    QVERIFY(!v->frame->QueryCommand(ID_EDIT_PASTE).IsEnabled());
  }

  void sortByTheFocusColumn() {
    ScriptedDialogs dialogs;
    auto v = ShowClass(1);
    ClickCell(v->classGrid(), 1, 2);
    QVERIFY(v->frame->ExecuteCommand(ID_SORT_ASCENDING));
    QCOMPARE(Column(Class(*v), 2), (std::vector<std::string>{"77", "78", "79"}));
    QCOMPARE(v->classGrid()->GetItemText(1, 2), std::string("77"));
    ClickTreeItem(v->tree(), v->tree()->topLevelItem(0));
    QVERIFY(!v->frame->QueryCommand(ID_SORT_DESCENDING).IsEnabled());
    ClickCell(v->gradeGrid(), 1, 1);
    QVERIFY(v->frame->ExecuteCommand(ID_SORT_DESCENDING));
    QCOMPARE(v->gradeGrid()->GetItemText(1, 1), v->doc->GetGrade(0)->m_pGradeTable->GetText(0, 1));
  }

  void narrowTablesAreCentred() {
    ScriptedDialogs dialogs;
    auto v = ShowClass(1);
    const int w = v->view()->width();
    const int d = Class(*v)->GetDisplayWidth() * 14;
    QVERIFY(d < w - 50);
    const int m = ((w - d) / 2) / 2;
    QCOMPARE(v->classGrid()->geometry().left(), m);
    QCOMPARE(v->classGrid()->geometry().top(), w / 15);
    QCOMPARE(v->classGrid()->geometry().right() + 1, w - m);
  }

  // Another class with the same fields keeps the grid's place: the view
  // draws its new title, and neither its background nor what lies under the
  // grid's cells, which the grid covers itself.
  void switchingClassesRedrawsOnlyTheTitle() {
    ScriptedDialogs dialogs;
    auto v = ShowClass(1);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    PaintLog view(v->view());
    PaintLog grid(v->classGrid()->viewport());
    ClickTreeItem(v->tree(), v->tree()->topLevelItem(0)->child(0));
    QCOMPARE(v->classGrid()->m_pTable, v->doc->GetGrade(0)->GetClass(0));
    QTRY_VERIFY(!grid.painted.isEmpty());
    QCOMPARE(grid.painted, QRegion(v->classGrid()->viewport()->rect()));
    const QRect title = v->view()->m_title.m_rect.ToQRect();
    QVERIFY(view.painted.intersects(title));
    // At most the grid's frame asks for what lies under it.
    const QRect cells(v->classGrid()->viewport()->mapTo(v->view(), QPoint()), v->classGrid()->viewport()->size());
    QVERIFY2(view.painted.subtracted(title).subtracted(v->classGrid()->geometry()).isEmpty(),
             "the view drew its background");
    QVERIFY2(!view.painted.intersects(cells), "the view drew under the grid's cells");
  }

  // Deleting, inserting and pasting rows refresh the class's rank column as
  // an edit does.
  void rowCommandsRefreshTheRankColumn() {
    ScriptedDialogs dialogs;
    CMyDoc doc;
    CGradeCj& grade = *doc.GetGrade(0);
    grade.AddFieldCopy(CFieldRecord("姓名", 8));
    grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 150));
    CFieldRecord total("总分", 5, 1, 150);
    total.SetFormula("=语文");
    grade.AddFieldCopy(total);
    CFieldRecord rank("排名", 4);
    rank.SetFormula("=index(总分)");
    grade.AddFieldCopy(rank);
    auto table = std::make_unique<CCjTable>();
    table->SetColumnCount(4);
    const std::vector<std::vector<std::string>> rows = {
        {"甲", "90", "90.0", "1"}, {"乙", "80", "80.0", "2"}, {"丙", "70", "70.0", "3"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) table->SetText(r, c, rows[r][c]);
    grade.AttachClass(std::move(table), 0);
    doc.m_nCurGrade = 0;
    const std::string path = m_dir.filePath(QStringLiteral("排名.cj")).toStdString();
    QVERIFY(doc.WriteGradeFile(path));

    StartedVelmar v(QStringList{QString::fromStdString(path)});
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(0));
    CCjTable* t = v.doc->GetGrade(0)->GetClass(0);
    auto shown = [&] {
      std::vector<std::string> out;
      for (int r = 1; r < v.classGrid()->GetRowCount(); ++r) out.push_back(v.classGrid()->GetItemText(r, 3));
      return out;
    };
    ClickCell(v.classGrid(), 1, 1);
    QVERIFY(v.frame->ExecuteCommand(ID_DELETE_ROW));
    QCOMPARE(Column(t, 3), (std::vector<std::string>{"1", "2"}));
    QCOMPARE(shown(), Column(t, 3));

    ClickCell(v.classGrid(), 1, 0);
    QVERIFY(v.frame->ExecuteCommand(ID_INSERT_ROW));
    QCOMPARE(Column(t, 3), (std::vector<std::string>{"", "1", "2"}));
    QGuiApplication::clipboard()->setText(QStringLiteral("戊\t100"));
    ClickCell(v.classGrid(), 1, 0);
    QVERIFY(v.frame->ExecuteCommand(ID_EDIT_PASTE));
    QCOMPARE(Column(t, 3), (std::vector<std::string>{"1", "2", "3"}));
    QCOMPARE(shown(), Column(t, 3));
  }

  void gridsLetGoOnCloseCancelledNewAndFailedOpen() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    auto v = ShowClass(1);
    QVERIFY(v->classGrid()->m_pTable != nullptr);
    QVERIFY(v->frame->ExecuteCommand(ID_FILE_CLOSE));
    QVERIFY(!v->classGrid()->m_pTable && !v->gradeGrid()->m_pTable);
    QVERIFY(v->classGrid()->isHidden() && v->gradeGrid()->isHidden());
    QCOMPARE(v->view()->m_title.m_strText, std::string());
    QCOMPARE(v->tree()->topLevelItem(0)->text(0), QStringLiteral("目前没有班级"));
    for (unsigned id : {ID_INSERT_ROW, ID_APPEND_ROW, ID_DELETE_ROW, ID_SORT_ASCENDING})
      QVERIFY(!v->frame->ExecuteCommand(id));

    QVERIFY(v->doc->OpenFileByPath(m_path));
    ClickTreeItem(v->tree(), v->tree()->topLevelItem(0)->child(0));
    QVERIFY(v->frame->ExecuteCommand(ID_FILE_NEW));  // the wizard is cancelled
    QVERIFY(!v->classGrid()->m_pTable);

    QVERIFY(v->doc->OpenFileByPath(m_path));
    const std::string bad = m_dir.filePath(QStringLiteral("坏.cj")).toStdString();
    QFile file(QString::fromStdString(bad));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a grade file");
    file.close();
    dialogs.openPaths.push_back(bad);
    QVERIFY(v->frame->ExecuteCommand(ID_FILE_OPEN));
    QVERIFY(v->doc->m_strPath.empty());
    QVERIFY(!v->classGrid()->m_pTable && !v->gradeGrid()->m_pTable);
  }

  // A class scrolled down: another class and another file start at their
  // first row and column; the same class drawn again keeps its place.
  void aNewTableStartsAtItsFirstRow() {
    m_path = WriteGradeFile(m_dir, "长.cj", {0, 1}, 60);
    const std::string other = WriteGradeFile(m_dir, "另一个.cj", {0, 1}, 60);
    auto v = ShowClass(1);
    CGridCtrl* grid = v->classGrid();
    auto scrollDown = [grid] {
      for (int i = 0; i < 10; ++i) grid->OnVScroll(SB_LINEDOWN);
      return grid->GetTopleftNonFixedCell().row;
    };
    auto atStart = [grid] {
      return grid->GetTopleftNonFixedCell() == CGridCellAddress(1, 0) && grid->verticalScrollBar()->value() == 0 &&
             grid->horizontalScrollBar()->value() == 0;
    };
    const int top = scrollDown();
    QCOMPARE(top, 11);
    v->view()->Refresh();
    QCOMPARE(grid->GetTopleftNonFixedCell().row, top);
    ClickTreeItem(v->tree(), v->tree()->topLevelItem(0)->child(0));
    QVERIFY(atStart());
    QCOMPARE(scrollDown(), 11);
    QVERIFY(v->doc->OpenFileByPath(other));
    ClickTreeItem(v->tree(), v->tree()->topLevelItem(0)->child(0));
    QCOMPARE(grid->m_pTable, v->doc->GetGrade(0)->GetClass(0));
    QVERIFY(atStart());
  }
};

QTEST_MAIN(GradeViewTest)
#include "GradeViewTest.moc"
