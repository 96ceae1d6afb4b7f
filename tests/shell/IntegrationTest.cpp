// The program's own dialogs through the real main frame: the start dialog
// and the wizard at the first paint, Save As, the file password set and
// asked for, the current class's properties and the grade input window.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "ShellTestSupport.h"
#include "app/InputPassword.h"
#include "app/ModiPassword.h"
#include "app/NewWizard.h"
#include "platform/ui/CommandIds.h"
#include "shell/CjInputWnd.h"
#include "shell/CurTableAttrib.h"
#include "shell/DialogTestSupport.h"
#include "shell/VelmarNew.h"

namespace {

// The same detection as in the input window test: true only when CGridCtrl has a
// RecalcDependentCells member callable with (0, 0). kRecalculates gates the checks that need it.
template <class G, class = void>
struct GridRecalculates : std::false_type {};
template <class G>
struct GridRecalculates<G, std::void_t<decltype(std::declval<G&>().RecalcDependentCells(0, 0))>> : std::true_type {};
constexpr bool kRecalculates = GridRecalculates<CGridCtrl>::value;

// Makes w the active window and waits for it, so the key clicks that follow reach it.
void Activate(QWidget* w) {
  QApplication::setActiveWindow(w);
  (void)QTest::qWaitForWindowActive(w);
}

// Command states are refreshed first so isEnabled reflects the current view; a disabled action
// fails with its id in the message. QVERIFY returns from this helper only, so the calling test
// goes on after a failure here.
void Trigger(CMainFrame* frame, unsigned id) {
  QAction* action = frame->GetAction(id);
  QVERIFY(action);
  frame->UpdateCommandStates();
  QVERIFY2(action->isEnabled(), qPrintable(QString::number(id)));
  action->trigger();
}

// Moves with the arrow keys, so the combo changes as under a user's hand; the index must exist or
// the loop does not end.
void SelectByKeys(QComboBox* combo, int index) {
  combo->setFocus();
  while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
  while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
}

// Ctrl+A and then Delete empty the box first, so the typed text replaces the old value instead of
// extending it.
void Retype(QLineEdit* edit, const QString& text) {
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  TypeText(edit, text);
}

// 一年级: (1)班 and (2)班 over 学号, 姓名, 语文, 数学, 总分 (=语文+数学);
// 三年级: (1)班 over other fields.
std::string WriteSchoolFile(const QTemporaryDir& dir, int rows = 3) {
  // Numbers are 20090, then the slot digit, then the row counted from 1, so slot 1 row 0 is
  // 2009011; names are 生 followed by the slot and the row, such as 生00; each row's 150.0 total
  // equals 80.0 + 70.0. An empty string is returned when writing fails.
  CMyDoc doc;
  CGradeCj& grade = *doc.GetGrade(0);
  grade.AddFieldCopy(CFieldRecord("学号", 8));
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 150));
  grade.AddFieldCopy(CFieldRecord("数学", 5, 1, 150));
  CFieldRecord total("总分", 5, 1, 300);
  total.SetFormula("=语文+数学");
  grade.AddFieldCopy(total);
  grade.SetDefaultBands();
  for (int slot : {0, 1}) {
    auto table = std::make_unique<CCjTable>();
    table->SetColumnCount(grade.GetFieldCount());
    table->SetRowCount(rows);
    for (int r = 0; r < rows; ++r) {
      table->SetText(r, 0, "20090" + std::to_string(slot) + std::to_string(r + 1));
      table->SetText(r, 1, "生" + std::to_string(slot) + std::to_string(r));
      table->SetText(r, 2, "80.0");
      table->SetText(r, 3, "70.0");
      table->SetText(r, 4, "150.0");
    }
    grade.AttachClass(std::move(table), slot);
  }
  // Grade 2 gets fields unlike grade 0's, which classProperties relies on when a move there is
  // refused.
  CGradeCj& other = *doc.GetGrade(2);
  other.AddFieldCopy(CFieldRecord("姓名", 8));
  other.AddFieldCopy(CFieldRecord("英语", 5, 1, 150));
  auto table = std::make_unique<CCjTable>();
  table->SetColumnCount(2);
  table->SetRowCount(2);
  other.AttachClass(std::move(table), 0);
  // The file opens at grade 0.
  doc.m_nCurGrade = 0;
  const std::string path = dir.filePath(QStringLiteral("学校.cj")).toStdString();
  return doc.WriteGradeFile(path) ? path : std::string();
}

// Lists each grade and then its classes indented by two spaces, the form the expected tree lists
// use.
QStringList TreeTexts(CLeftView* tree) {
  QStringList out;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* g = tree->topLevelItem(i);
    out << g->text(0);
    for (int k = 0; k < g->childCount(); ++k) out << QStringLiteral("  ") + g->child(k)->text(0);
  }
  return out;
}

// What the user sees (view, its title, the tree's selection) is what the
// commands act on (the document's current grade and class).
void VerifyShownIsCurrent(const StartedVelmar& v) {
  // A negative m_nCurClass means the whole grade is shown: then the grade grid, the grade title
  // and the grade item must be current; otherwise the class grid must show exactly the current
  // class's table.
  const CGradeCj* grade = v.doc->GetCurGrade();
  QVERIFY(grade);
  if (grade->m_nCurClass >= 0) {
    const CCjTable* cls = grade->GetClass(grade->m_nCurClass);
    QVERIFY(cls);
    QVERIFY(v.classGrid()->isVisible());
    QCOMPARE(v.classGrid()->m_pTable, cls);
    QCOMPARE(v.view()->m_title.m_strText, grade->m_strName + cls->m_strLabel + "成绩登分统计表");
    QCOMPARE(v.tree()->currentItem(), v.tree()->GetClassItem(v.doc->m_nCurGrade, grade->m_nCurClass));
  } else {
    QVERIFY(v.gradeGrid()->isVisible());
    QCOMPARE(v.view()->m_title.m_strText, grade->m_strName + "学生成绩汇总表");
    QCOMPARE(v.tree()->currentItem(), v.tree()->GetGradeItem(v.doc->m_nCurGrade));
  }
  QVERIFY(v.tree()->currentItem());
  v.frame->UpdateCommandStates();
  // Inserting a row is offered only while a class is shown.
  QCOMPARE(v.frame->GetAction(ID_INSERT_ROW)->isEnabled(), grade->m_nCurClass >= 0);
}

// Returns null when the frame has no input window, and the qobject_cast also gives null when its
// widget is not a CCjInputWnd.
CCjInputWnd* InputWnd(CMainFrame* frame) {
  return frame->GetInputWnd() ? qobject_cast<CCjInputWnd*>(frame->GetInputWnd()->GetWidget()) : nullptr;
}

}  // namespace

class IntegrationTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test starts from cleared settings; newFileFromTheStartDialog relies on there being no
  // recent files.
  void init() { ClearSettings(); }

  void newFileFromTheStartDialog();
  void passwordSetSavedAndAskedFor();
  void classProperties_data();
  void classProperties();
  void largeClassKeepsItsStudents();
  void inputWindowTypesScores();
  void theViewTreeAndCurrentClassAgreeAfterImportAndRegroup();
};

void IntegrationTest::newFileFromTheStartDialog() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("新学校.cj"));
  MessageRecorder messages;
  int starts = 0, wizards = 0, saves = 0;
  // Each handler runs when a modal dialog of its type opens; starting with no file brings up the
  // start dialog and then the wizard, and the counters confirm that each appeared once.
  WhenModal<CNewWizard>([&](CNewWizard* start) {
    ++starts;
    Activate(start);
    // No recent files: only "new" can be chosen.
    QVERIFY(start->m_radioNew->isChecked());
    QVERIFY(!start->m_list->isEnabled());
    QTest::keyClick(start, Qt::Key_Return);
  });
  WhenModal<CVelmarNew>([&](CVelmarNew* wizard) {
    ++wizards;
    Activate(wizard);
    QCheckBox* bio = wizard->GetCheckBox(9);  // 生物 off
    // The click lands near the left edge, halfway down, where the box's check mark is drawn.
    QTest::mouseClick(bio, Qt::LeftButton, {}, QPoint(6, bio->height() / 2));
    SelectByKeys(wizard->m_comboGrade, 7);  // 初二年级
    SelectByKeys(wizard->m_comboClass, 4);  // (5)班
    QTest::mouseClick(wizard->m_editCount, Qt::LeftButton);
    TypeText(wizard->m_editCount, QStringLiteral("6"));
    QTest::mouseClick(wizard->m_btnOK, Qt::LeftButton);
    // The first OK moves the wizard to step 2; the second finishes it.
    QCOMPARE(wizard->GetStep(), 2);
    QTest::mouseClick(wizard->m_btnOK, Qt::LeftButton);
  });
  StartedVelmar v({});
  QCOMPARE(starts, 1);
  QCOMPARE(wizards, 1);
  QVERIFY(messages.messages.empty());
  QCOMPARE(v.doc->m_strPath, std::string(CMyDoc::kNewFilePath));
  QCOMPARE(v.doc->m_nCurGrade, 7);
  QVERIFY(v.view()->IsClassShown());
  QCOMPARE(v.view()->m_title.m_strText, std::string("初二年级(5)班成绩登分统计表"));
  // Seven grid rows: a header and the 6 students asked for.
  QCOMPARE(v.classGrid()->GetRowCount(), 7);
  QCOMPARE(TreeTexts(v.tree()), (QStringList{Q("初二年级"), Q("  (5)班")}));

  // Ctrl+S on a new file is Save As; the file dialog gets the path typed.
  WhenModal<QFileDialog>([&](QFileDialog* chooser) {
    ++saves;
    Activate(chooser);
    auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setFocus();
    TypeText(name, path);
    QTest::keyClick(name, Qt::Key_Return);
  });
  Activate(v.frame);
  // The file is still new, so Ctrl+S opens the file dialog, and the typed path becomes the
  // document's path.
  QTest::keyClick(v.frame, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(saves, 1);
  QCOMPARE(QString::fromStdString(v.doc->m_strPath), path);
  QCOMPARE(v.doc->m_bModified, 0);

  // Reading the file back into a fresh document shows what was written.
  CMyDoc back;
  QCOMPARE(back.OpenFile(path.toStdString()), 1);
  QCOMPARE(back.m_nCurGrade, 7);
  const CGradeCj& grade = *back.GetGrade(7);
  QStringList names;
  for (int i = 0; i < grade.GetFieldCount(); ++i) names << QString::fromStdString(grade.GetField(i)->m_szName);
  // 生物 is missing because its box was cleared, and 总分 sums the five subjects that remain.
  QCOMPARE(names, (QStringList{"学籍号", "姓名", "语文", "数学", "英语", "物理", "化学", "总分", "排名"}));
  QCOMPARE(grade.GetField(7)->m_szFormula, std::string("=语文+数学+英语+物理+化学"));
  // One class, in slot 4, labelled (5)班 as chosen with index 4, holding the 6 students.
  QCOMPARE(grade.m_nClassCount, 1);
  QVERIFY(grade.GetClass(4));
  QCOMPARE(grade.GetClass(4)->GetRowCount(), 6);
  QCOMPARE(grade.GetClass(4)->m_strLabel, std::string("(5)班"));
}

void IntegrationTest::passwordSetSavedAndAskedFor() {
  QTemporaryDir dir;
  const std::string path = WriteSchoolFile(dir);
  QVERIFY(!path.empty());
  MessageRecorder messages;
  StartedVelmar v({QString::fromStdString(path)});
  QCOMPARE(v.doc->m_strPath, path);

  // Cancel sets nothing.
  WhenModal<CModiPassword>([](CModiPassword* dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
  // Escape cancels the dialog: the password stays empty and the document unmodified.
  Trigger(v.frame, ID_SET_PASSWORD);
  QCOMPARE(v.doc->m_strPassword, std::string());
  QCOMPARE(v.doc->m_bModified, 0);

  WhenModal<CModiPassword>([](CModiPassword* dlg) {
    Activate(dlg);
    QVERIFY(dlg->m_editOld->isHidden());  // the file has no password yet
    QTest::mouseClick(dlg->m_editNew, Qt::LeftButton);
    TypeText(dlg->m_editNew, QStringLiteral("ab7"));
    QTest::mouseClick(dlg->m_editAgain, Qt::LeftButton);
    TypeText(dlg->m_editAgain, QStringLiteral("ab7"));
    QTest::keyClick(dlg->m_editAgain, Qt::Key_Return);
  });
  // Setting ab7 marks the document modified; the Ctrl+S below saves it and clears the flag.
  Trigger(v.frame, ID_SET_PASSWORD);
  QCOMPARE(v.doc->m_strPassword, std::string("ab7"));
  QCOMPARE(v.doc->m_bModified, 1);
  Activate(v.frame);
  QTest::keyClick(v.frame, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(v.doc->m_bModified, 0);
  // Closing the file leaves the document with no path.
  Trigger(v.frame, ID_FILE_CLOSE);
  QVERIFY(v.doc->m_strPath.empty());

  // Reopened from the File menu's recent files: asked until right.
  int asked = 0;
  // A wrong password gives the message and keeps the dialog open with its box cleared and the file
  // unopened; the right one then opens the file, so the handler runs once.
  WhenModal<CInputPassword>([&](CInputPassword* dlg) {
    ++asked;
    Activate(dlg);
    TypeText(dlg->m_editPassword, QStringLiteral("ab8"));
    QTest::keyClick(dlg->m_editPassword, Qt::Key_Return);
    QCOMPARE(messages.Last(), std::string("密码不对，请重输!"));
    QVERIFY(dlg->isVisible());
    QVERIFY(dlg->m_editPassword->text().isEmpty());
    QVERIFY(v.doc->m_strPath.empty());
    TypeText(dlg->m_editPassword, QStringLiteral("ab7"));
    QTest::keyClick(dlg->m_editPassword, Qt::Key_Return);
  });
  // The saved file is the first recent file, so this command reopens it.
  Trigger(v.frame, ID_FILE_MRU_FIRST);
  QCOMPARE(asked, 1);
  QCOMPARE(v.doc->m_strPath, path);
  QCOMPARE(v.doc->m_strPassword, std::string("ab7"));
  // Both classes of grade 0 are back.
  QCOMPARE(v.doc->GetGrade(0)->m_nClassCount, 2);
}

// The current class is 一年级 (1)班 (3 students, all filled in).
void IntegrationTest::classProperties_data() {
  // Each row picks a grade and a class slot in the dialog, a count and a teacher, and the answers
  // given to the message boxes in order, then states whether the dialog ended with Escape, any
  // refusal, where the class ends up, its row count and the tree's lines.
  QTest::addColumn<int>("grade");
  QTest::addColumn<int>("slot");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QString>("teacher");
  QTest::addColumn<QList<int>>("answers");  // to "是否真的要修改!" and what follows
  QTest::addColumn<bool>("cancel");         // the dialog ends with Esc, not with its OK
  QTest::addColumn<QString>("refusal");
  QTest::addColumn<int>("atGrade");
  QTest::addColumn<int>("atSlot");
  QTest::addColumn<int>("rows");
  QTest::addColumn<QStringList>("tree");

  const QStringList before{Q("一年级"), Q("  (1)班"), Q("  (2)班"), Q("三年级"), Q("  (1)班")};
  QTest::newRow("cancel") << 1 << 3 << "5"
                          << "张" << QList<int>{IDNO} << true << "" << 0 << 0 << 3 << before;
  QTest::newRow("more students") << 0 << 0 << "5"
                                 << "张" << QList<int>{} << false << "" << 0 << 0 << 5 << before;
  // Going from 3 students to 2 asks a second question: OK leaves 2 rows, while Cancel keeps the
  // dialog open and nothing changes.
  QTest::newRow("fewer, confirmed") << 0 << 0 << "2"
                                    << "" << QList<int>{IDYES, IDOK} << false << "" << 0 << 0 << 2 << before;
  QTest::newRow("fewer, declined") << 0 << 0 << "2"
                                   << "" << QList<int>{IDYES, IDCANCEL} << true << "" << 0 << 0 << 3 << before;
  // A free slot moves the class there, so 一年级 then lists (2)班 before the moved (5)班.
  QTest::newRow("free slot") << 0 << 4 << "3"
                             << "" << QList<int>{} << false << "" << 0 << 4 << 3
                             << QStringList{Q("一年级"), Q("  (2)班"), Q("  (5)班"), Q("三年级"), Q("  (1)班")};
  // Slot 1 is taken by (2)班, so the move is refused and the class stays in slot 0.
  QTest::newRow("taken slot") << 0 << 1 << "3"
                              << "张" << QList<int>{} << false << "一年级(2)班己存在" << 0 << 0 << 3 << before;
  // Moving into an empty grade makes that grade appear in the tree with the class, and it becomes
  // the current grade.
  QTest::newRow("empty grade") << 1 << 2 << "3"
                               << "" << QList<int>{} << false << "" << 1 << 2 << 3
                               << QStringList{Q("一年级"),  Q("  (2)班"), Q("二年级"),
                                              Q("  (3)班"), Q("三年级"),  Q("  (1)班")};
  // 三年级's fields differ from the class's, so the move is refused.
  QTest::newRow("grade with other fields")
      << 2 << 3 << "3"
      << "张" << QList<int>{} << false << "三年级的科目与本班不同，不能转入该年级!" << 0 << 0 << 3 << before;
}

void IntegrationTest::classProperties() {
  QFETCH(int, grade);
  QFETCH(int, slot);
  QFETCH(QString, count);
  QFETCH(QString, teacher);
  QFETCH(QList<int>, answers);
  QFETCH(bool, cancel);
  QFETCH(QString, refusal);
  QFETCH(int, atGrade);
  QFETCH(int, atSlot);
  QFETCH(int, rows);
  QFETCH(QStringList, tree);

  QTemporaryDir dir;
  const std::string path = WriteSchoolFile(dir);
  MessageRecorder messages;
  StartedVelmar v({QString::fromStdString(path)});
  // The first class of the first grade is selected, so the dialog opens on 一年级 (1)班.
  ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(0));
  CCjTable* table = v.doc->GetGrade(0)->GetClass(0);
  QVERIFY(v.view()->IsClassShown());

  bool seen = false;
  WhenModal<CCurTableAttrib>([&](CCurTableAttrib* dlg) {
    seen = true;
    Activate(dlg);
    // The grade combo offers 12 grades.
    QCOMPARE(dlg->m_comboGrade->count(), 12);
    QCOMPARE(dlg->m_comboGrade->currentText(), Q("一年级"));
    QCOMPARE(dlg->m_comboClass->currentText(), Q("(1)班"));
    QCOMPARE(dlg->m_editCount->text(), Q("3"));
    SelectByKeys(dlg->m_comboGrade, grade);
    SelectByKeys(dlg->m_comboClass, slot);
    Retype(dlg->m_editCount, count);
    Retype(dlg->m_editTeacher, teacher);
    // The answers are set just before Return, so they go to the confirmation and to any later
    // question, in order.
    messages.answers.assign(answers.begin(), answers.end());
    QTest::keyClick(dlg->m_editTeacher, Qt::Key_Return);
    QCOMPARE(messages.messages.front(), std::string("是否真的要修改!"));
    // No to the question, Cancel to dropping filled rows, or a refusal
    // keeps it open with what was typed.
    const bool open = cancel || !refusal.isEmpty();
    QCOMPARE(dlg->isVisible(), open);
    if (!refusal.isEmpty()) {
      QCOMPARE(QString::fromStdString(messages.Last()), refusal);
      QCOMPARE(dlg->m_comboGrade->currentIndex(), grade);
      QCOMPARE(dlg->m_comboClass->currentIndex(), slot);
      QCOMPARE(dlg->m_editTeacher->text(), teacher);
    }
    // A dialog that is still open is closed with Escape so that Trigger returns.
    if (open) QTest::keyClick(dlg, Qt::Key_Escape);
  });
  Trigger(v.frame, ID_CLASS_PROPERTIES);
  QVERIFY(seen);

  // A change happens only when nothing was cancelled and nothing refused.
  const bool changed = !cancel && refusal.isEmpty();
  if (!refusal.isEmpty()) QCOMPARE(QString::fromStdString(messages.Last()), refusal);
  // The same table object is found at its new grade and slot, and the current grade follows it.
  QCOMPARE(v.doc->GetGrade(atGrade)->GetClass(atSlot), table);
  QCOMPARE(v.doc->m_nCurGrade, atGrade);
  QCOMPARE(table->GetRowCount(), rows);
  // The head teacher was empty in the written file, so it stays empty unless the change went
  // through.
  QCOMPARE(table->m_strHeadTeacher, changed ? teacher.toStdString() : std::string());
  // The first student stays even when rows are dropped.
  QCOMPARE(table->GetText(0, 1), std::string("生00"));
  QCOMPARE(v.doc->m_bModified, changed ? 1 : 0);
  QCOMPARE(TreeTexts(v.tree()), tree);
  // The view shows the class where it is now, with its rows.
  QVERIFY(v.view()->IsClassShown());
  // The grid has one more row than the table, for the header.
  QCOMPARE(v.classGrid()->GetRowCount(), rows + 1);
  QCOMPARE(v.view()->m_title.m_strText, CMyDoc::GradeName(atGrade) + table->m_strLabel + "成绩登分统计表");
  // The input window follows the class to its new place.
  QCOMPARE(InputWnd(v.frame)->m_pTable, table);

  // What changed is written with the next save.
  if (changed) {
    Activate(v.frame);
    QTest::keyClick(v.frame, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(v.doc->m_bModified, 0);
    CMyDoc back;
    QCOMPARE(back.OpenFile(path), 1);
    QVERIFY(back.GetGrade(atGrade)->GetClass(atSlot));
    QCOMPARE(back.GetGrade(atGrade)->GetClass(atSlot)->GetRowCount(), rows);
    QCOMPARE(back.GetGrade(atGrade)->GetClass(atSlot)->m_strHeadTeacher, teacher.toStdString());
  }
}

// A class of more students than the dialog gives a class (a file from
// elsewhere) changes its head teacher and keeps every student; a new count
// is still bounded.
void IntegrationTest::largeClassKeepsItsStudents() {
  // The class has 2100 students, more than the 2000 the count check allows.
  QTemporaryDir dir;
  const std::string path = WriteSchoolFile(dir, 2100);
  MessageRecorder messages;
  StartedVelmar v({QString::fromStdString(path)});
  ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(0));
  CCjTable* table = v.doc->GetGrade(0)->GetClass(0);
  // 2101 is a new count above the limit and is refused, leaving the dialog open; 2100 is the
  // current count and is accepted, which sets the teacher.
  for (const char* count : {"2101", "2100"}) {
    bool seen = false;
    WhenModal<CCurTableAttrib>([&](CCurTableAttrib* dlg) {
      seen = true;
      Activate(dlg);
      QCOMPARE(dlg->m_editCount->text(), Q("2100"));
      Retype(dlg->m_editCount, Q(count));
      Retype(dlg->m_editTeacher, Q("张老师"));
      QTest::keyClick(dlg->m_editTeacher, Qt::Key_Return);
      if (dlg->isVisible()) {  // refused: what was typed stays
        QCOMPARE(dlg->m_editCount->text(), Q(count));
        QCOMPARE(dlg->m_editTeacher->text(), Q("张老师"));
        QTest::keyClick(dlg, Qt::Key_Escape);
      }
    });
    Trigger(v.frame, ID_CLASS_PROPERTIES);
    QVERIFY(seen);
  }
  QCOMPARE(table->GetRowCount(), 2100);
  QCOMPARE(table->m_strHeadTeacher, std::string("张老师"));
  QCOMPARE(v.doc->m_bModified, 1);
  // Only 2101 is a change: warned while typed, refused by the range check.
  auto count = [&](const char* text) { return std::count(messages.messages.begin(), messages.messages.end(), text); };
  QCOMPARE(count("班级人数不合理!"), 1);
  QCOMPARE(count("请输入一个介于 1 和 2000 之间的整数。"), 1);
}

void IntegrationTest::inputWindowTypesScores() {
  QTemporaryDir dir;
  const std::string path = WriteSchoolFile(dir);
  MessageRecorder messages;
  StartedVelmar v({QString::fromStdString(path)});
  CCjInputWnd* wnd = InputWnd(v.frame);
  QVERIFY(wnd);
  // The input window exists from the start but is hidden.
  QVERIFY(wnd->isHidden());
  ClickTreeItem(v.tree(), v.tree()->topLevelItem(0));
  // With the whole grade shown, the command is disabled and the window has no table.
  QVERIFY(!v.frame->QueryCommand(ID_GRADE_INPUT).IsEnabled());  // whole grade shown
  QCOMPARE(wnd->m_pTable, static_cast<CCjTable*>(nullptr));

  // Selecting (2)班 binds its table and the class grid to the window before the window is shown.
  ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(1));
  CCjTable* table = v.doc->GetGrade(0)->GetClass(1);
  QCOMPARE(wnd->m_pTable, table);
  QCOMPARE(wnd->m_pGrid, v.classGrid());
  Trigger(v.frame, ID_GRADE_INPUT);
  QVERIFY(wnd->isVisible());
  // While the window is shown, the command stays disabled.
  QCOMPARE(v.frame->m_bInputShown, static_cast<unsigned char>(1));
  QVERIFY(!v.frame->QueryCommand(ID_GRADE_INPUT).IsEnabled());
  Activate(wnd);

  // Subjects typed by hand only (总分 has a formula).
  QCOMPARE(wnd->m_comboSubject->count(), 2);
  SelectByKeys(wnd->m_comboSubject, 1);
  QCOMPARE(wnd->m_comboSubject->currentText(), Q("数学"));
  // The first number, 2009011, without its last two characters gives the prefix 20090.
  QTest::mouseClick(wnd->m_btnPrefix, Qt::LeftButton);
  QCOMPARE(wnd->m_editPrefix->text(), Q("20090"));
  QTest::mouseClick(wnd->m_editNumber, Qt::LeftButton);
  // 20090 followed by 12 is 2009012, the second student, shown in grid row 2; column 3 is 数学.
  TypeText(wnd->m_editNumber, QStringLiteral("12"));
  QTest::keyClick(wnd->m_editNumber, Qt::Key_Return);
  QCOMPARE(QApplication::focusWidget(), wnd->m_editScore);
  TypeText(wnd->m_editScore, QStringLiteral("95"));
  QTest::keyClick(wnd->m_editScore, Qt::Key_Return);
  QCOMPARE(QString::fromStdString(v.classGrid()->GetItemText(2, 3)).trimmed(), Q("95.0"));

  // A number nobody has.
  TypeText(wnd->m_editNumber, QStringLiteral("99"));
  // The focus went back to the number box after the stored score, so typing needs no click;
  // 2009099 is in no row.
  QTest::keyClick(wnd->m_editNumber, Qt::Key_Return);
  QCOMPARE(wnd->m_editScore->text(), Q("无此学号"));
  // The played list must reach these two values within 3000 ms; QTRY keeps polling until then.
  QTRY_COMPARE_WITH_TIMEOUT(v.played, (std::vector<int>{189, 188}), 3000);

  if (kRecalculates) {
    QCOMPARE(QString::fromStdString(table->GetText(1, 3)).trimmed(), Q("95.0"));
    // 95.0 in 数学 plus 80.0 in 语文 gives 175.0.
    QCOMPARE(QString::fromStdString(table->GetText(1, 4)).trimmed(), Q("175.0"));
    QCOMPARE(v.doc->m_bModified, 1);
  }

  // The list follows every field edit at once; the chosen subject stays
  // chosen while it is offered.
  const auto subjects = [wnd] {
    QStringList items;
    for (int i = 0; i < wnd->m_comboSubject->count(); ++i) items << wnd->m_comboSubject->itemText(i);
    return items;
  };
  // Renaming field 2 to 国语 rebuilds the list at once, and 数学, still offered, stays chosen.
  QVERIFY(v.doc->ExecuteCommand("ModiField(2,国语,N,5,1,150,)"));
  QCOMPARE(subjects(), (QStringList{Q("国语"), Q("数学")}));
  QCOMPARE(wnd->m_comboSubject->currentText(), Q("数学"));
  messages.answers = {IDYES};  // 总分 reads 数学
  // Deleting 数学 removes the chosen subject, so no subject is chosen any more.
  QVERIFY(v.doc->ExecuteCommand("DeleteField(3)"));
  QCOMPARE(subjects(), QStringList{Q("国语")});
  QCOMPARE(wnd->m_comboSubject->currentIndex(), -1);

  // Esc hides it and the command is offered again.
  QTest::keyClick(wnd, Qt::Key_Escape);
  QVERIFY(wnd->isHidden());
  QCOMPARE(v.frame->m_bInputShown, static_cast<unsigned char>(0));
  QVERIFY(v.frame->QueryCommand(ID_GRADE_INPUT).IsEnabled());

  // Opening it lists the fields as they are then.
  CFieldRecord renamed = *v.doc->GetGrade(0)->GetField(2);
  // The field is renamed back while the window is hidden; opening the window lists it as 语文.
  renamed.SetName("语文");
  v.doc->GetGrade(0)->ModifyField(2, renamed);
  Trigger(v.frame, ID_GRADE_INPUT);
  QVERIFY(wnd->isVisible());
  QCOMPARE(subjects(), QStringList{Q("语文")});
  QTest::keyClick(wnd, Qt::Key_Escape);

  // Closing the file takes the class away from it.
  messages.answers = {IDNO};  // no save
  // Closing unbinds the table and the grid and empties the list.
  Trigger(v.frame, ID_FILE_CLOSE);
  QCOMPARE(wnd->m_pTable, static_cast<CCjTable*>(nullptr));
  QCOMPARE(wnd->m_pGrid, static_cast<CGridCtrl*>(nullptr));
  QCOMPARE(wnd->m_comboSubject->count(), 0);

  // The QSKIP comes last, so every check above has run before the test is reported as skipped.
  if (!kRecalculates) QSKIP("the grid's binding and recalculation are not built yet");
}

// An import, a regrouping and new class properties leave the view, its
// title, the tree's selection and the current class in agreement: an
// imported class joins the tree without taking the place of what is shown.
void IntegrationTest::theViewTreeAndCurrentClassAgreeAfterImportAndRegroup() {
  QTemporaryDir dir;
  // The opened file has two classes and the imported one two more, so grade 0 holds 4 classes
  // after the import.
  const std::string path = WriteGradeFile(dir, "本校.cj", {0, 1});
  const std::string other = WriteGradeFile(dir, "外校.cj", {2, 3});
  ScriptedDialogs dialogs;
  MessageRecorder messages;
  StartedVelmar v({QString::fromStdString(path)});
  VerifyShownIsCurrent(v);
  ClickTreeItem(v.tree(), v.tree()->GetClassItem(0, 0));
  QCOMPARE(v.doc->GetGrade(0)->m_nCurClass, 0);
  dialogs.openPaths = {other};
  // dialogs.openPaths names the file that the import picks.
  Trigger(v.frame, ID_IMPORT_CLASSES);
  QCOMPARE(v.doc->GetGrade(0)->m_nClassCount, 4);
  // The import keeps the shown class current instead of switching to an imported one.
  QCOMPARE(v.doc->GetGrade(0)->m_nCurClass, 0);
  VerifyShownIsCurrent(v);

  // The whole grade shown takes in the imported students.
  ClickTreeItem(v.tree(), v.tree()->GetGradeItem(0));
  // A header plus 12 students, 3 in each of the four classes; the third import adds 3 more, making
  // 15.
  QCOMPARE(v.gradeGrid()->GetRowCount(), 1 + 12);
  const std::string third = WriteGradeFile(dir, "三校.cj", {4});
  dialogs.openPaths = {third};
  Trigger(v.frame, ID_IMPORT_CLASSES);
  // With the grade shown, the current class stays -1 after the import.
  QCOMPARE(v.doc->GetGrade(0)->m_nCurClass, -1);
  QCOMPARE(v.gradeGrid()->GetRowCount(), 1 + 15);
  VerifyShownIsCurrent(v);

  ClickTreeItem(v.tree(), v.tree()->GetClassItem(0, 3));
  // The shown class in slot 3 is renumbered 7, and the view, title and tree follow it.
  QCOMPARE(v.doc->ApplyClassProperties(0, 7, 3, "王老师"), int(CMyDoc::CLASS_CHANGED));
  VerifyShownIsCurrent(v);
  QCOMPARE(v.classGrid()->m_pTable->m_nClassNo, 7);

  // Every student's name ends in the digit of the class it goes to.
  for (int s = 0; s < CGradeCj::kSlots; ++s)
    if (CCjTable* cls = v.doc->GetGrade(0)->GetClass(s))
      for (int r = 0; r < cls->GetRowCount(); ++r) cls->SetText(r, 0, "生" + std::to_string(r % 2 + 1));
  // Rows alternate between 生1 and 生2, and the regrouping is expected to return 2, with the view
  // still agreeing and no message shown.
  QCOMPARE(v.doc->RegroupClasses(0, 2, 1), 2);
  VerifyShownIsCurrent(v);
  QVERIFY(messages.messages.empty());
}

QTEST_MAIN(IntegrationTest)
#include "IntegrationTest.moc"
