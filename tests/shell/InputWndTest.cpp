// The grade input window: scores typed student by student.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "grid/GridCtrl.h"
#include "model/VelmarDoc.h"
#include "platform/ui/KeySound.h"
#include "shell/CjInputWnd.h"
#include "shell/DialogTestSupport.h"

namespace {

// Collects the key sounds the window asks for: each queued character is appended to sounds, so a
// test can compare the whole sequence, such as "t" after a number that was found and "w" after one
// that was not. Returning true reports the sound as queued.
class RecordingSink : public IKeySoundSink {
 public:
  bool QueueKeySound(char ch) override {
    sounds += ch;
    return true;
  }
  std::string sounds;
};

// The primary template is false; the specialization below is chosen only when G has a
// RecalcDependentCells member callable with (0, 0), so the recalculation test can skip instead of
// failing to compile.
template <class G, class = void>
struct GridRecalculates : std::false_type {};
template <class G>
struct GridRecalculates<G, std::void_t<decltype(std::declval<G&>().RecalcDependentCells(0, 0))>> : std::true_type {};

// One class of three students in 高一年级, shown in a grid of its own window
// (the grade view), and the input window beside it.
struct Fixture {
  // The document owns the grade and, after AttachClass, the class table; grade and table point
  // into it and stay valid for the fixture's lifetime.
  CMyDoc doc;
  CGradeCj* grade = nullptr;
  CCjTable* table = nullptr;
  std::unique_ptr<QWidget> view;
  CGridCtrl* grid = nullptr;
  CCjInputWnd wnd;
  RecordingSink sink;

  // The first field is named by numberField so unknownNumberSoundsW can rename it. The columns are
  // then number 0, name 1, 语文 2, 数学 3, 总分 4, 排名 5 and 备注 6, which is why 数学 is SubjectColumn 3 and
  // column 2 holds 语文.
  explicit Fixture(const char* numberField = "学号") {
    grade = doc.GetGrade(9);
    grade->AddFieldCopy(CFieldRecord(numberField, 8));
    grade->AddFieldCopy(CFieldRecord("姓名", 8));
    grade->AddFieldCopy(CFieldRecord("语文", 5, 1, 150));
    grade->AddFieldCopy(CFieldRecord("数学", 5, 1, 150));
    CFieldRecord total("总分", 5, 1, 300);
    total.SetFormula("=语文+数学");
    grade->AddFieldCopy(total);
    CFieldRecord rank("排名", 5);
    rank.m_chType = FIELD_NUM;
    rank.SetFormula("=index(总分)");
    grade->AddFieldCopy(rank);
    grade->AddFieldCopy(CFieldRecord("备注", 5, 0, 0));  // numeric without a full score
    // The table gets one column per grade field.
    auto t = std::make_unique<CCjTable>();
    t->SetColumnCount(grade->GetFieldCount());
    t->SetRowCount(3);
    const char* numbers[] = {"230101", "230102", "230103"};
    const char* names[] = {"张一", "李二", "王三"};
    for (int r = 0; r < 3; ++r) {
      t->SetText(r, 0, numbers[r]);
      t->SetText(r, 1, names[r]);
      // Every student starts with 90.0 in 数学, the value refusedScores expects to find untouched
      // and recalculatesTheRow adds to: 100 in 语文 gives 190.0.
      t->SetText(r, 3, "90.0");
    }
    // The table is moved into the grade, so t is empty afterwards and the pointer is read back
    // through GetClass(0).
    grade->AttachClass(std::move(t), 0);
    table = grade->GetClass(0);
    doc.m_nCurGrade = 9;

    view = std::make_unique<QWidget>();
    // The grid is parented to view, so destroying view deletes it; grid row r + 1 shows table row
    // r, as the tests read grid row 2 for table row 1.
    grid = new CGridCtrl(0, 0, 0, 0, CGridProfile{}, view.get());
    auto* layout = new QVBoxLayout(view.get());
    layout->addWidget(grid);
    view->resize(500, 300);
    view->show();
    grid->LoadTable(table);

    // The sink is installed before the table is handed over and the window shown, so every sound
    // is recorded.
    wnd.SetKeySoundSink(&sink);
    wnd.SetInputTable(table, grid);
    wnd.show();
    // Key clicks go to the active window; without this, Enter and Escape could land in the grade
    // view.
    QApplication::setActiveWindow(&wnd);
    (void)QTest::qWaitForWindowActive(&wnd);
  }

  // Resets the choice to none and presses Down until the wanted subject shows, as a user would;
  // the name must be one the combo offers or the loop does not end.
  void ChooseSubject(const char* name) {
    wnd.m_comboSubject->setFocus();
    wnd.m_comboSubject->setCurrentIndex(-1);
    while (wnd.m_comboSubject->currentText() != Q(name)) QTest::keyClick(wnd.m_comboSubject, Qt::Key_Down);
  }
  void TypeInto(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    TypeText(box, text);
  }
  // Enter goes to whichever widget has the focus, so it follows the window's own focus moves.
  void Enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
  // A number typed and looked up, then a score typed and stored.
  void Score(const QString& number, const QString& score) {
    // Score relies on the window moving the focus to the score box after a found number; TypeText
    // then types there without a click.
    TypeInto(wnd.m_editNumber, number);
    Enter();
    TypeText(wnd.m_editScore, score);
    Enter();
  }
  // Cell reads the grid, not the table, so comparisons see what the user sees.
  QString Cell(int gridRow, int col) { return QString::fromStdString(grid->GetItemText(gridRow, col)); }
};

}  // namespace

class InputWndTest : public QObject {
  Q_OBJECT

 private slots:
  void offersTypedSubjectsOnly();
  void findsTheStudentAndWritesTheScore();
  void recalculatesTheRow();
  void unknownNumberSoundsW_data();
  void unknownNumberSoundsW();
  void prefixComesBeforeTheNumber();
  void fullWidthNumbersFindTheStudent();
  void scoresAsTheGridKeepsThem_data();
  void scoresAsTheGridKeepsThem();
  void refusedScores_data();
  void refusedScores();
  void enterWithoutFocusOrGridOrSubject();
  void escapeHides();
};

void InputWndTest::offersTypedSubjectsOnly() {
  Fixture f;
  QCOMPARE(f.wnd.windowTitle(), Q("成绩输入窗口"));
  // Only the two hand-typed subjects are offered: 总分 and 排名 carry formulas and 备注 has no full
  // score.
  QCOMPARE(f.wnd.m_comboSubject->count(), 2);
  QCOMPARE(f.wnd.m_comboSubject->itemText(0), Q("语文"));
  QCOMPARE(f.wnd.m_comboSubject->itemText(1), Q("数学"));
  // All three boxes stay disabled until a subject is chosen.
  for (QLineEdit* e : {f.wnd.m_editPrefix, f.wnd.m_editNumber, f.wnd.m_editScore}) QVERIFY(!e->isEnabled());
  f.ChooseSubject("数学");
  for (QLineEdit* e : {f.wnd.m_editPrefix, f.wnd.m_editNumber, f.wnd.m_editScore}) QVERIFY(e->isEnabled());
  QCOMPARE(f.wnd.SubjectColumn(), 3);
  QCOMPARE(f.wnd.NumberColumn(), 0);

  // Another class: the list is rebuilt and the choice is gone.
  f.wnd.SetInputTable(f.table, f.grid);
  // Handing over a table again, even the same one, rebuilds the list and clears the choice, so the
  // boxes are disabled again.
  QVERIFY(f.wnd.m_comboSubject->currentText().isEmpty());
  QVERIFY(!f.wnd.m_editNumber->isEnabled());
  // A table attached to no grade has no fields to offer, so RefillSubjects returns 0 and the combo
  // is empty.
  CCjTable loose;
  f.wnd.SetInputTable(&loose, f.grid);
  QCOMPARE(f.wnd.RefillSubjects(), 0);
  QCOMPARE(f.wnd.m_comboSubject->count(), 0);
}

void InputWndTest::findsTheStudentAndWritesTheScore() {
  MessageRecorder rec;
  Fixture f;
  f.ChooseSubject("语文");
  f.TypeInto(f.wnd.m_editNumber, "230102");
  f.Enter();
  // Finding 230102 queues one "t".
  QCOMPARE(f.sink.sounds, std::string("t"));
  // Focus moves to the score box, and the grid's focus cell becomes grid row 2, that is table row
  // 1 (230102), in column 2 (语文).
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.wnd.m_editScore));
  QCOMPARE(f.wnd.m_nFocus, 4);
  // Leaving the number box showed the student's cell.
  QCOMPARE(f.grid->GetFocusCell(), CGridCellAddress(2, 2));
  TypeText(f.wnd.m_editScore, "85.25");
  f.Enter();
  // The field keeps one decimal place: 85.25 is stored as 85.3 in both the grid and the table.
  QCOMPARE(f.Cell(2, 2), Q("85.3"));
  QCOMPARE(f.table->GetText(1, 2), std::string("85.3"));
  QCOMPARE(f.sink.sounds, std::string("t"));  // a stored score makes no sound
  // After a stored score both boxes are emptied and the focus returns to the number box for the
  // next student.
  QVERIFY(f.wnd.m_editScore->text().isEmpty());
  QVERIFY(f.wnd.m_editNumber->text().isEmpty());
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.wnd.m_editNumber));
  // Only the looked-up student's cell changes.
  QCOMPARE(f.Cell(1, 2), QString());
  QCOMPARE(f.Cell(3, 2), QString());
  // A full-width score, as a Chinese input method types it.
  f.TypeInto(f.wnd.m_editNumber, "230103");
  f.Enter();
  TypeText(f.wnd.m_editScore, QStringLiteral("９２．５"));
  f.Enter();
  QCOMPARE(f.Cell(3, 2), Q("92.5"));
  QVERIFY(rec.messages.empty());
}

void InputWndTest::recalculatesTheRow() {
  // QSKIP ends the test here when the grid has no recalculation member.
  if (!GridRecalculates<CGridCtrl>::value) QSKIP("the grid does not recalculate formulas yet");
  Fixture f;
  f.ChooseSubject("语文");
  f.Score("230103", "100");
  QCOMPARE(f.Cell(3, 2), Q("100.0"));
  // The total is 100.0 + 90.0 = 190.0 and, as the only row with a total, the row ranks 1; the
  // other rows' totals stay empty.
  QCOMPARE(f.Cell(3, 4), Q("190.0"));
  QCOMPARE(f.table->GetText(2, 4), std::string("190.0"));
  QCOMPARE(f.Cell(3, 5).trimmed(), Q("1"));
  QCOMPARE(f.Cell(1, 4), QString());
}

void InputWndTest::unknownNumberSoundsW_data() {
  // Each row names the first field and the number typed; in none of them does the typed number
  // match a student's number in the number field.
  QTest::addColumn<QString>("numberField");
  QTest::addColumn<QString>("number");
  QTest::newRow("not in the class") << "学号"
                                    << "999";
  QTest::newRow("only a part of the number") << "学号"
                                             << "2301";
  QTest::newRow("学籍号 is a number field too, but not this one") << "学籍号"
                                                                  << "23010";
  // With the first field named 考号, even a number that exists is not found, since no field serves
  // as the number field.
  QTest::newRow("no number field at all") << "考号"
                                          << "230101";
}

void InputWndTest::unknownNumberSoundsW() {
  QFETCH(QString, numberField);
  QFETCH(QString, number);
  Fixture f(numberField.toUtf8().constData());
  f.ChooseSubject("语文");
  f.TypeInto(f.wnd.m_editNumber, number);
  f.Enter();
  // An unknown number queues "w", puts 无此学号 in the score box, clears the number box and keeps the
  // typed text in m_strNumber; no cell changes.
  QCOMPARE(f.sink.sounds, std::string("w"));
  QCOMPARE(f.wnd.m_editScore->text(), Q("无此学号"));
  QVERIFY(f.wnd.m_editNumber->text().isEmpty());
  QCOMPARE(f.wnd.m_strNumber, number.toStdString());
  for (int r = 1; r <= 3; ++r) QCOMPARE(f.Cell(r, 2), QString());
}

void InputWndTest::prefixComesBeforeTheNumber() {
  Fixture f;
  f.ChooseSubject("数学");
  // The prefix button takes the first student's number without its last two characters: 230101
  // gives 2301.
  QTest::mouseClick(f.wnd.m_btnPrefix, Qt::LeftButton);
  QCOMPARE(f.wnd.m_editPrefix->text(), Q("2301"));
  // The typed 03 is joined after the prefix 2301 to look up 230103, whose 数学 cell then holds 77.0.
  f.Score("03", "77");
  QCOMPARE(f.wnd.m_strNumber, std::string("230103"));
  QCOMPARE(f.Cell(3, 3), Q("77.0"));
  QCOMPARE(f.sink.sounds, std::string("t"));
  QCOMPARE(f.wnd.m_editPrefix->text(), Q("2301"));  // the prefix stays for the next one

  // A first number of fewer than three characters gives no prefix.
  f.table->SetText(0, 0, "12");
  QTest::mouseClick(f.wnd.m_btnPrefix, Qt::LeftButton);
  QCOMPARE(f.wnd.m_editPrefix->text(), QString());
}

void InputWndTest::fullWidthNumbersFindTheStudent() {
  MessageRecorder rec;
  Fixture f;
  f.ChooseSubject("数学");
  // As a Chinese input method types them, with a blank of either width.
  f.Score(QStringLiteral("２３０１０２　"), "88");
  // Full-width digits become ASCII and the trailing blank, full-width or not, is dropped, so the
  // lookup uses 230102.
  QCOMPARE(f.wnd.m_strNumber, std::string("230102"));
  QCOMPARE(f.Cell(2, 3), Q("88.0"));
  // The prefix box takes full-width digits too: ２３０１ followed by ０３ finds 230103.
  f.TypeInto(f.wnd.m_editPrefix, QStringLiteral("２３０１"));
  f.Score(QStringLiteral("０３"), "66");
  QCOMPARE(f.Cell(3, 3), Q("66.0"));
  // One "t" per stored score.
  QCOMPARE(f.sink.sounds, std::string("tt"));
  QVERIFY(rec.messages.empty());
}

void InputWndTest::scoresAsTheGridKeepsThem_data() {
  // 1e2 reads as 100, leading zeros are dropped, and a negative score or one above 150 is stored
  // without any message.
  QTest::addColumn<QString>("score");
  QTest::addColumn<QString>("kept");
  QTest::newRow("exponent") << "1e2"
                            << "100.0";
  QTest::newRow("leading zeros") << "0000000000000000095"
                                 << "95.0";
  QTest::newRow("negative") << "-5"
                            << "-5.0";
  QTest::newRow("above the full score") << "160"
                                        << "160.0";
}

// Each score is read as the grid reads it, and kept in the field's format.
void InputWndTest::scoresAsTheGridKeepsThem() {
  QFETCH(QString, score);
  QFETCH(QString, kept);
  MessageRecorder rec;
  Fixture f;
  f.ChooseSubject("数学");
  f.Score("230101", score);
  // The grid and the table hold the same text after the store.
  QCOMPARE(f.Cell(1, 3), kept);
  QCOMPARE(QString::fromStdString(f.table->GetText(0, 3)), kept);
  QVERIFY(rec.messages.empty());
}

void InputWndTest::refusedScores_data() {
  QTest::addColumn<QString>("score");
  QTest::addColumn<QString>("message");  // empty: none
  QTest::addColumn<QString>("focus");    // "number" or "score" afterwards
  // Input made only of blanks, ASCII or full-width, counts as no score: nothing is stored, no
  // message is shown and the focus goes back to the number box.
  QTest::newRow("empty changes nothing") << ""
                                         << ""
                                         << "number";
  QTest::newRow("blanks change nothing") << "  "
                                         << ""
                                         << "number";
  QTest::newRow("full-width blanks change nothing") << QString::fromUtf8("\u3000 \u3000") << ""
                                                    << "number";
  // Text that is not one number, or a number with more digits than the field keeps, gives the
  // message and leaves the focus in the score box.
  QTest::newRow("letters refused") << "8x"
                                   << "成绩必须是数字，请重输!"
                                   << "score";
  QTest::newRow("word refused") << "缺考"
                                << "成绩必须是数字，请重输!"
                                << "score";
  QTest::newRow("two points refused") << "8.5.1"
                                      << "成绩必须是数字，请重输!"
                                      << "score";
  QTest::newRow("more digits than are kept") << "99999999999999999999"
                                             << "成绩必须是数字，请重输!"
                                             << "score";
}

void InputWndTest::refusedScores() {
  QFETCH(QString, score);
  QFETCH(QString, message);
  QFETCH(QString, focus);
  MessageRecorder rec;
  Fixture f;
  f.ChooseSubject("数学");
  f.Score("230101", score);
  // The fixture's 90.0 stays in every refused case.
  QCOMPARE(f.Cell(1, 3), Q("90.0"));  // unchanged
  QCOMPARE(f.table->GetText(0, 3), std::string("90.0"));
  // rec.Last() is expected to be empty when no message was shown.
  QCOMPARE(QString::fromStdString(rec.Last()), message);
  QCOMPARE(QApplication::focusWidget(),
           static_cast<QWidget*>(focus == "number" ? f.wnd.m_editNumber : f.wnd.m_editScore));
  if (focus == "score") {
    // The student is still the one looked up: a number now goes in.
    TypeText(f.wnd.m_editScore, "66");
    f.Enter();
    QCOMPARE(f.Cell(1, 3), Q("66.0"));
  }
}

void InputWndTest::enterWithoutFocusOrGridOrSubject() {
  MessageRecorder rec;
  Fixture f;
  // No box had the focus yet.
  f.ChooseSubject("语文");
  // With the focus on the subject combo, Enter stores nothing, shows nothing and sounds nothing.
  QTest::keyClick(f.wnd.m_comboSubject, Qt::Key_Return);
  QVERIFY(rec.messages.empty());
  QVERIFY(f.sink.sounds.empty());
  // No subject chosen: Enter does nothing.
  f.wnd.m_comboSubject->setCurrentIndex(-1);
  // kFocusNumber is set by hand and accept() is called directly, as Enter from the number box
  // would do; with no subject chosen it does nothing.
  f.wnd.m_nFocus = CCjInputWnd::kFocusNumber;
  f.wnd.accept();
  QVERIFY(f.sink.sounds.empty());
  // No grid handed over.
  CCjInputWnd bare;
  // A window never given a table or a grid reports the missing grid as a message when Enter is
  // pressed.
  bare.show();
  QTest::keyClick(&bare, Qt::Key_Return);
  QCOMPARE(rec.Last(), std::string("pGridCtrl==NULL"));
}

void InputWndTest::escapeHides() {
  Fixture f;
  // The spy counts closedByUser emissions; Escape must raise exactly one while hiding the window.
  QSignalSpy closed(&f.wnd, &CCjInputWnd::closedByUser);
  f.ChooseSubject("语文");
  f.TypeInto(f.wnd.m_editNumber, "230101");
  QTest::keyClick(f.wnd.m_editNumber, Qt::Key_Escape);
  QVERIFY(!f.wnd.isVisible());
  QCOMPARE(closed.count(), 1);
}

QTEST_MAIN(InputWndTest)
#include "InputWndTest.moc"
