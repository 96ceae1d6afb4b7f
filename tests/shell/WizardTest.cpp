// The new-file wizard, from the start dialog to a saved grade file.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/NewWizard.h"
#include "grid/ComboGridCtrl.h"
#include "grid/InPlaceList.h"
#include "model/VelmarDoc.h"
#include "platform/core/Number.h"
#include "shell/DialogTestSupport.h"
#include "shell/VelmarNew.h"

namespace {

// Template indexes.
enum {
  // These are the indexes of the wizard's template check boxes in their on-screen order, passed to
  // GetCheckBox. There are 21 of them, one per box that step one shows.
  T_XJH = 0,
  T_KH,
  T_XM,
  T_XB,
  T_YW,
  T_SX,
  T_YY,
  T_WL,
  T_HX,
  T_SW,
  T_ZZ,
  T_LS,
  T_DL,
  T_KX,
  T_SP,
  T_SH,
  T_ZR,
  T_ZF,
  T_PJ,
  T_PM,
  T_DJ
};

// A wizard shown in an active window, with real clicks and keys.
struct Wizard {
  // The dialog is a member, so each Wizard starts from a fresh wizard at step one.
  CVelmarNew dlg;

  Wizard() { Show(&dlg); }
  // The window is activated and waited for, so the simulated clicks and keys go to it and it can
  // take the keyboard focus.
  static void Show(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
  }
  // Clicks six pixels from the left at mid-height, where the box's indicator is, so the tick flips
  // as it would for a user's click.
  void Toggle(int i) {
    QCheckBox* box = dlg.GetCheckBox(i);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  }
  void Toggle(std::initializer_list<int> list) {
    for (int i : list) Toggle(i);
  }
  // Toggles only the ticked boxes, which leaves every template unticked whatever the defaults
  // were.
  void UntickAll() {
    for (int i = 0; i < CVelmarNew::kTemplates; ++i)
      if (dlg.GetCheckBox(i)->isChecked()) Toggle(i);
  }
  // The click empties the edit, so the typed text replaces the count instead of joining the old
  // 60.
  void TypeCount(const QString& text) {
    QTest::mouseClick(dlg.m_editCount, Qt::LeftButton);  // taking the focus empties it
    TypeText(dlg.m_editCount, text);
  }
  void Ok() { QTest::mouseClick(dlg.m_btnOK, Qt::LeftButton); }
  CComboGridCtrl& Grid() { return *dlg.m_pGrid; }
  QString Text(int row, int col) { return QString::fromStdString(Grid().GetItemText(row, col)); }
  // Starts at row 1 to skip the fixed header row, so list entry i is grid row i+1.
  QStringList Column(int col) {
    QStringList out;
    for (int r = 1; r < Grid().GetRowCount(); ++r) out << Text(r, col);
    return out;
  }
  // Adds one to turn a list index into a grid row. A name that is not in column 0 gives indexOf -1
  // and so row 0, the header.
  int Row(const char* name) { return static_cast<int>(Column(0).indexOf(Q(name))) + 1; }
  // Takes the midpoint of the cell's rectangle in viewport coordinates, which is where ClickCell
  // presses the mouse.
  QPoint Center(int row, int col) {
    CRect r;
    Grid().GetCellRect(row, col, &r);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void ClickCell(int row, int col) { QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Center(row, col)); }
  // Types over a cell: the first key starts the edit, Enter ends it. An
  // empty text is a key typed and taken back.
  void EditCell(int row, int col, const QString& text) {
    // An empty text still needs a key to open the editor: "0" is typed and then removed with
    // Backspace, so Enter commits an empty cell.
    ClickCell(row, col);
    TypeText(&Grid(), text.isEmpty() ? QStringLiteral("0") : text.left(1));
    QWidget* editor = Grid().GetInPlaceEditor();
    QVERIFY(editor);
    if (text.isEmpty()) QTest::keyClick(editor, Qt::Key_Backspace);
    TypeText(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
  }
  // Tests the read-only bit of the cell's state; the wizard sets it on the decimals and full-score
  // cells of character fields.
  bool ReadOnly(int row, int col) { return (Grid().GetItemState(row, col) & GVIS_READONLY) != 0; }
  // Faulty cells are painted red and good cells black, so the tests read the text colour to see
  // which columns a check blamed.
  GridColour Colour(int row, int col) { return Grid().GetCell(row, col)->m_crText; }
};

// The ten templates ticked by default, listed in the order step two shows them.
QStringList DefaultNames() {
  return {Q("学籍号"), Q("姓名"), Q("语文"), Q("数学"), Q("英语"),
          Q("物理"),   Q("化学"), Q("生物"), Q("总分"), Q("排名")};
}

// The prompt and wizard of the program's host.
class WizardHost : public CNullDocumentHost {
 public:
  // Runs the real start dialog modally. Only an accepted dialog copies its mode and result into
  // the choice; any other ending gives false.
  bool RunStartDialog(CStartChoice& choice) override {
    CNewWizard dlg;
    dlg.m_startList = startList;
    if (dlg.exec() != QDialog::Accepted) return false;
    choice.m_nMode = dlg.m_nMode;
    choice.m_nResult = dlg.m_nResult;
    return true;
  }
  // On acceptance the dialog's settings are copied out before DeleteTemplates is called on it.
  bool RunNewFileWizard(CNewFileSettings& settings) override {
    CVelmarNew dlg;
    if (dlg.exec() != QDialog::Accepted) return false;
    dlg.FillSettings(settings);
    dlg.DeleteTemplates();
    return true;
  }
  // Answers every save prompt with savePath, so no file dialog opens.
  std::string ChooseSaveFile(const std::string&, const std::string&) override { return savePath; }
  std::vector<std::string> startList;
  std::string savePath;
};

}  // namespace

class WizardTest : public QObject {
  Q_OBJECT

 private slots:
  void stepOneStartsWithTheDefaults();
  void stepOneRefuses_data();
  void stepOneRefuses();
  void stepTwoShowsTheChosenFields();
  void generatedFormulas_data();
  void generatedFormulas();
  void typeListLocksDecimalsAndFullScore();
  void fullWidthCountIsACount();
  void numberCellsTakeNumbersOnly_data();
  void numberCellsTakeNumbersOnly();
  void twoFieldsOfOneNameAreRefused();
  void moveUpAndDown();
  void backToStepOneKeepsTheTicks();
  void stepTwoRefuses_data();
  void stepTwoRefuses();
  void fullWidthFormulasAreStoredInAscii();
  void namesWinOverFullWidthForms_data();
  void namesWinOverFullWidthForms();
  void cancelCreatesNothing();
  void fromStartDialogToSavedFile();
};

// Step one starts with 21 templates, ten of them ticked, 12 grades with 高三年级 chosen, 50 classes
// from (1)班, a count of 60 and OK reading 下一步. Only the subject group is shown, and there is no
// grid yet.
void WizardTest::stepOneStartsWithTheDefaults() {
  Wizard w;
  QCOMPARE(w.dlg.windowTitle(), Q("新建数据库结构"));
  QCOMPARE(w.dlg.GetStep(), 1);
  QCOMPARE(int(w.dlg.m_checkBoxes.size()), 21);
  QStringList ticked;
  for (QCheckBox* b : w.dlg.m_checkBoxes)
    if (b->isChecked()) ticked << b->text();
  QCOMPARE(ticked, DefaultNames());
  QCOMPARE(w.dlg.GetCheckBox(T_DJ)->text(), Q("等级"));
  QCOMPARE(w.dlg.m_comboGrade->count(), 12);
  QCOMPARE(w.dlg.m_comboGrade->currentText(), Q("高三年级"));
  QCOMPARE(w.dlg.m_comboClass->count(), 50);
  QCOMPARE(w.dlg.m_comboClass->currentText(), Q("(1)班"));
  QCOMPARE(w.dlg.m_editCount->text(), Q("60"));
  QCOMPARE(w.dlg.m_btnOK->text(), Q("下一步"));
  QVERIFY(w.dlg.m_groupSubjects->isVisible());
  for (QPushButton* b : {w.dlg.m_btnUp, w.dlg.m_btnDown, w.dlg.m_btnBack}) QVERIFY(!b->isVisible());
  QVERIFY(!w.dlg.m_pGrid);
}

// Each row gives one bad step-one input and the single message it must bring. A full-width zero
// reads as 0, so it gets the same message as "0". 2001 is one above the upper bound of 2000 named
// in its message.
void WizardTest::stepOneRefuses_data() {
  QTest::addColumn<bool>("onlyOneSubject");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QString>("message");
  QTest::newRow("one subject") << true << "60"
                               << "请最少选择两个科目!";
  QTest::newRow("no count") << false << ""
                            << "请输入人数!";
  QTest::newRow("zero") << false << "0"
                        << "人数一定要大于0!";
  QTest::newRow("not a number") << false << "abc"
                                << "请输入一个整数。";
  QTest::newRow("full-width zero") << false << Q("０") << "人数一定要大于0!";
  QTest::newRow("above the class bound") << false << "2001"
                                         << "请输入一个介于 1 和 2000 之间的整数。";
  QTest::newRow("number and letters") << false << "12x"
                                      << "请输入一个整数。";
}

// After a refusal there is exactly one message, and the wizard is still visible at step one.
void WizardTest::stepOneRefuses() {
  QFETCH(bool, onlyOneSubject);
  QFETCH(QString, count);
  QFETCH(QString, message);
  MessageRecorder rec;
  Wizard w;
  if (onlyOneSubject) {
    w.UntickAll();
    w.Toggle(T_YW);
  }
  w.TypeCount(count);
  w.Ok();
  QCOMPARE(rec.Last(), message.toStdString());
  QCOMPARE(rec.messages.size(), std::size_t(1));
  QCOMPARE(w.dlg.GetStep(), 1);
  QVERIFY(w.dlg.isVisible());
  QVERIFY(w.dlg.m_groupSubjects->isVisible());
}

// With the defaults, OK reaches step two without a message: the subject group is hidden and a
// six-column grid with one fixed row appears. The formula column is 18 * 15 = 270 pixels wide.
void WizardTest::stepTwoShowsTheChosenFields() {
  MessageRecorder rec;
  Wizard w;
  w.Ok();
  QVERIFY(rec.messages.empty());
  QCOMPARE(w.dlg.GetStep(), 2);
  QCOMPARE(w.dlg.m_btnOK->text(), Q("确定"));
  QVERIFY(!w.dlg.m_groupSubjects->isVisible());
  QVERIFY(!w.dlg.m_editCount->isVisible());
  QVERIFY(w.dlg.m_btnUp->isVisible());
  QCOMPARE(w.Grid().m_strRole, std::string("ModiField"));
  QCOMPARE(w.Grid().GetDlgCtrlID(), 100);
  QCOMPARE(w.Grid().GetColumnCount(), 6);
  QCOMPARE(w.Grid().GetFixedRowCount(), 1);
  QStringList heads;
  for (int c = 0; c < 6; ++c) heads << w.Text(0, c);
  QCOMPARE(heads, (QStringList{Q("字段名"), Q("类型"), Q("长度"), Q("小数位"), Q("最大值"), Q(" 计算公式")}));
  QCOMPARE(w.Grid().GetColumnWidth(5), 18 * 15);
  QCOMPARE(w.Grid().GetItemFormat(0, 0), 0x8025u);
  QCOMPARE(w.Grid().GetItemFormat(0, 5), 0x8024u);
  // The character field 姓名 has empty, read-only decimals and full score, while the numeric 语文 has
  // 1 decimal, a full score of 150 and both cells editable.
  QCOMPARE(w.Column(0), DefaultNames());
  const int xm = w.Row("姓名"), yw = w.Row("语文");
  QCOMPARE(w.Text(xm, 1), Q("字符型"));
  QCOMPARE(w.Text(xm, 2), Q("8"));
  QCOMPARE(w.Text(xm, 3), QString());
  QCOMPARE(w.Text(xm, 4), QString());
  QVERIFY(w.ReadOnly(xm, 3) && w.ReadOnly(xm, 4));
  QCOMPARE(w.Text(yw, 1), Q("数值型"));
  QCOMPARE(w.Text(yw, 3), Q("1"));
  QCOMPARE(w.Text(yw, 4), Q("150"));
  QVERIFY(!w.ReadOnly(yw, 3) && !w.ReadOnly(yw, 4));
  // The type column takes only its two values from the program.
  // (An unbound grid answers FALSE to every store; what counts is the text.)
  w.Grid().SetItemText(yw, 1, "字符型");
  // The type column keeps 字符型, one of its two values, and refuses 日期型, so the text stays as it
  // was. The header row 0 takes any text.
  QCOMPARE(w.Text(yw, 1), Q("字符型"));
  QVERIFY(!w.Grid().SetItemText(yw, 1, "日期型"));
  QCOMPARE(w.Text(yw, 1), Q("字符型"));
  w.Grid().SetItemText(0, 1, "任何");
  QCOMPARE(w.Text(0, 1), Q("任何"));
}

// Each row ticks only the listed templates and gives the step-two names, formulas (column 5) and
// full scores (column 4). The total adds the ticked subjects and its full score adds theirs: 150 *
// 3 + 100 * 3 = 750. The average divides by the number of subjects.
void WizardTest::generatedFormulas_data() {
  QTest::addColumn<QList<int>>("ticks");  // templates ticked, all others not
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QStringList>("formulas");
  QTest::addColumn<QStringList>("fullScores");
  const QString level = "=if(总分>=600,\"优秀\",if(总分>=450,\"及格\",\"不及格\"))";
  QTest::newRow("defaults")
      << QList<int>{T_XJH, T_XM, T_YW, T_SX, T_YY, T_WL, T_HX, T_SW, T_ZF, T_PM} << DefaultNames()
      << QStringList{"", "", "", "", "", "", "", "", "=语文+数学+英语+物理+化学+生物", "=index(总分)"}
      << QStringList{"", "", "150", "150", "150", "100", "100", "100", "750", ""};
  // With no total, 排名 ranks the average. The average of 语文 and 数学 has a full score of (150 + 150)
  // / 2 = 150.
  QTest::newRow("average without total") << QList<int>{T_XM, T_YW, T_SX, T_PJ, T_PM}
                                         << QStringList{"姓名", "语文", "数学", "平均", "排名"}
                                         << QStringList{"", "", "", "=(语文+数学)/2", "=index(平均)"}
                                         << QStringList{"", "150", "150", "150", ""};
  // The average of six subjects is 总分/6 with a full score of 750 / 6 = 125. The level uses the
  // total when there is one, with thresholds 600 and 450, that is 80% and 60% of 750.
  QTest::newRow("level of the total") << QList<int>{T_YW, T_SX, T_YY, T_WL, T_HX, T_SW, T_ZF, T_PJ, T_DJ}
                                      << QStringList{"语文", "数学", "英语", "物理", "化学",
                                                     "生物", "总分", "平均", "等级"}
                                      << QStringList{"",        "",   "", "", "", "", "=语文+数学+英语+物理+化学+生物",
                                                     "=总分/6", level}
                                      << QStringList{"150", "150", "150", "100", "100", "100", "750", "125", ""};
  // Without a total, the level reads the average: 100 and 75 are 80% and 60% of its full score of
  // 125.
  QTest::newRow("level of the average") << QList<int>{T_YW, T_WL, T_PJ, T_DJ}
                                        << QStringList{"语文", "物理", "平均", "等级"}
                                        << QStringList{"", "", "=(语文+物理)/2",
                                                       "=if(平均>=100,\"优秀\",if(平均>=75,\"及格\",\"不及格\"))"}
                                        << QStringList{"150", "100", "125", ""};
  // Without a total or an average, neither 排名 nor 等级 gets a formula.
  QTest::newRow("no total, no average") << QList<int>{T_XM, T_YW, T_PM, T_DJ}
                                        << QStringList{"姓名", "语文", "排名", "等级"} << QStringList{"", "", "", ""}
                                        << QStringList{"", "150", "", ""};
  // Nothing to add up or divide by: no formula, full score 0.
  QTest::newRow("total and average without subjects")
      << QList<int>{T_XM, T_ZF, T_PJ, T_PM} << QStringList{"姓名", "总分", "平均", "排名"}
      << QStringList{"", "", "", "=index(总分)"} << QStringList{"", "0", "0", ""};
}

// Every box is unticked first, so only the listed ticks count. Reaching step two must bring no
// message.
void WizardTest::generatedFormulas() {
  QFETCH(QList<int>, ticks);
  QFETCH(QStringList, names);
  QFETCH(QStringList, formulas);
  QFETCH(QStringList, fullScores);
  MessageRecorder rec;
  Wizard w;
  w.UntickAll();
  for (int t : ticks) w.Toggle(t);
  w.Ok();
  QVERIFY(rec.messages.empty());
  QCOMPARE(w.Column(0), names);
  QCOMPARE(w.Column(5), formulas);
  QCOMPARE(w.Column(4), fullScores);
}

// The double click opens the type list with its two choices. Up then Return picks 字符型, which
// empties and locks decimals and full score.
void WizardTest::typeListLocksDecimalsAndFullScore() {
  Wizard w;
  w.Ok();
  const int yw = w.Row("语文");
  // A double click is a click followed by the double-click event.
  w.ClickCell(yw, 1);
  QTest::mouseDClick(w.Grid().viewport(), Qt::LeftButton, {}, w.Center(yw, 1));
  auto* list = qobject_cast<CInPlaceList*>(w.Grid().GetInPlaceEditor());
  QVERIFY(list);
  QCOMPARE(list->count(), 2);
  QCOMPARE(list->currentText(), Q("数值型"));
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_Return);
  QCOMPARE(w.Text(yw, 1), Q("字符型"));
  QCOMPARE(w.Text(yw, 3), QString());
  QCOMPARE(w.Text(yw, 4), QString());
  QVERIFY(w.ReadOnly(yw, 3) && w.ReadOnly(yw, 4));
}

// The full-width ３ is read as the count 3. The second OK accepts the dialog with m_nCount set to
// 3.
void WizardTest::fullWidthCountIsACount() {
  MessageRecorder rec;
  Wizard w;
  w.TypeCount(Q("３"));
  w.Ok();
  QVERIFY(rec.messages.empty());
  QCOMPARE(w.dlg.GetStep(), 2);
  w.Ok();
  QCOMPARE(w.dlg.result(), int(QDialog::Accepted));
  QCOMPARE(w.dlg.m_nCount, 3);
}

// An empty kept means the edit is refused. The full score (column 4) takes any number, including
// full-width digits, an exponent (1e2 gives 100) and decimals. Length (2) and decimals (3) take
// only whole numbers, and a 20-digit number is refused in every column.
void WizardTest::numberCellsTakeNumbersOnly_data() {
  QTest::addColumn<int>("col");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("kept");  // empty: refused at once, the cell as it was
  QTest::newRow("full-width full score") << 4 << Q("１２０") << "120";
  QTest::newRow("full score of letters") << 4 << "abc"
                                         << "";
  QTest::newRow("full score with exponent") << 4 << "1e2"
                                            << "100";
  QTest::newRow("full score with decimals") << 4 << "120.5"
                                            << "120.5";
  QTest::newRow("full score of two points") << 4 << "12.5.3"
                                            << "";
  QTest::newRow("full score of more digits than a number keeps") << 4 << "99999999999999999999"
                                                                 << "";
  QTest::newRow("full-width length") << 2 << Q("６") << "6";
  QTest::newRow("decimals in words") << 3 << Q("一") << "";
  // 长度 and 小数位 are read as the row's check reads them: a whole number
  // or nothing, never a number cut to its whole part.
  QTest::newRow("length with decimals") << 2 << "5.5"
                                        << "";
  QTest::newRow("decimals with decimals") << 3 << "0.5"
                                          << "";
  QTest::newRow("full-width decimals") << 3 << Q("２") << "2";
  QTest::newRow("length of letters") << 2 << "abc"
                                     << "";
  QTest::newRow("empty length") << 2 << ""
                                << "";
  QTest::newRow("empty decimals") << 3 << ""
                                  << "";
}

// For a refused edit, the editor stays open and the prompt label shows the column heading plus the
// reason, and Esc puts the old text back. In every case the final OK must accept, with the field
// storing the kept value or the untouched original.
void WizardTest::numberCellsTakeNumbersOnly() {
  QFETCH(int, col);
  QFETCH(QString, typed);
  QFETCH(QString, kept);
  MessageRecorder rec;
  Wizard w;
  w.Ok();
  const int row = w.Row("语文");
  const QString before = w.Text(row, col);
  w.EditCell(row, col, typed);
  const QString heading = w.Text(0, col);
  if (kept.isEmpty()) {
    // The box stays open with the reason shown; Esc gives the cell back.
    QVERIFY(w.Grid().GetInPlaceEditor());
    QCOMPARE(w.dlg.m_labelPrompt->text(), heading + (col == 4 ? Q("只能填数字") : Q("只能填整数")));
    QTest::keyClick(w.Grid().GetInPlaceEditor(), Qt::Key_Escape);
    QCOMPARE(w.Text(row, col), before);
  } else {
    QVERIFY(!w.Grid().GetInPlaceEditor());
    QCOMPARE(w.Text(row, col), kept);
  }
  w.Ok();
  QVERIFY(rec.messages.empty());
  QCOMPARE(w.dlg.result(), int(QDialog::Accepted));
  // m_fields is indexed from 0 while grid data starts at row 1, hence row - 1.
  const CFieldRecord& yw = *w.dlg.m_fields[static_cast<std::size_t>(row - 1)];
  // Picks the member that matches the edited column: 2 is the width, 3 the decimals and 4 the full
  // score.
  const double stored = col == 2 ? yw.m_nWidth : col == 3 ? yw.m_nDecimals : yw.m_dFullScore;
  QCOMPARE(stored, (kept.isEmpty() ? before : kept).toDouble());
}

// Renaming 姓名 to "学籍号 " matches 学籍号 once the blank is trimmed. Both rows turn red in the name
// column, and the wizard stays at step two.
void WizardTest::twoFieldsOfOneNameAreRefused() {
  MessageRecorder rec;
  Wizard w;
  w.Ok();
  const int xm = w.Row("姓名");
  w.EditCell(xm, 0, Q("学籍号 "));
  w.Ok();
  QCOMPARE(QString::fromStdString(rec.Last()),
           Q("科目:学籍号、学籍号错误!\n\n已有名为“学籍号”的字段，字段名不能重复!\n"));
  QCOMPARE(w.dlg.GetStep(), 2);
  QCOMPARE(w.Colour(xm, 0), RGB(255, 0, 0));
  QCOMPARE(w.Colour(w.Row("学籍号"), 0), RGB(255, 0, 0));

  // A name of its own goes through, its blanks dropped.
  rec.messages.clear();
  // The leading full-width space and the trailing ASCII space are dropped, but the full-width
  // digit is kept in the name.
  w.EditCell(xm, 0, Q("　姓名２ "));
  w.Ok();
  QVERIFY(rec.messages.empty());
  QCOMPARE(w.dlg.result(), int(QDialog::Accepted));
  QCOMPARE(w.dlg.m_fields[static_cast<std::size_t>(xm - 1)]->m_szName, std::string("姓名２"));
}

// Pressing Up on the first data row or Down on the last leaves the order as it was.
void WizardTest::moveUpAndDown() {
  Wizard w;
  w.Ok();
  const QStringList before = w.Column(0);
  // The first data row cannot go up, the last cannot go down.
  w.ClickCell(1, 0);
  QTest::mouseClick(w.dlg.m_btnUp, Qt::LeftButton);
  QCOMPARE(w.Column(0), before);
  const int last = w.Grid().GetRowCount() - 1;
  w.ClickCell(last, 2);
  QTest::mouseClick(w.dlg.m_btnDown, Qt::LeftButton);
  QCOMPARE(w.Column(0), before);

  // 姓名 (a character field) goes down below 语文: the lock follows it.
  w.ClickCell(2, 1);
  // Down swaps whole rows, so 姓名 carries its type and its read-only cells, 语文's cells become
  // editable at row 2, and the focus follows to row 3. Up then restores the order and the focus.
  QTest::mouseClick(w.dlg.m_btnDown, Qt::LeftButton);
  QCOMPARE(w.Text(2, 0), Q("语文"));
  QCOMPARE(w.Text(3, 0), Q("姓名"));
  QCOMPARE(w.Text(2, 4), Q("150"));
  QCOMPARE(w.Text(3, 1), Q("字符型"));
  QVERIFY(!w.ReadOnly(2, 3) && !w.ReadOnly(2, 4));
  QVERIFY(w.ReadOnly(3, 3) && w.ReadOnly(3, 4));
  QCOMPARE(w.Grid().GetFocusRow(), 3);
  QTest::mouseClick(w.dlg.m_btnUp, Qt::LeftButton);
  QCOMPARE(w.Column(0), before);
  QCOMPARE(w.Grid().GetFocusRow(), 2);
}

// Back returns to step one with the ticks and the count kept. The next OK rebuilds the rows from
// the templates, so the edited full score of 120 returns to 150.
void WizardTest::backToStepOneKeepsTheTicks() {
  Wizard w;
  w.Toggle(T_DJ);
  w.Ok();
  w.EditCell(w.Row("语文"), 4, "120");
  QCOMPARE(w.Text(w.Row("语文"), 4), Q("120"));
  QTest::mouseClick(w.dlg.m_btnBack, Qt::LeftButton);
  QCOMPARE(w.dlg.GetStep(), 1);
  QCOMPARE(w.dlg.m_btnOK->text(), Q("下一步"));
  QVERIFY(!w.Grid().isVisible());
  QVERIFY(w.dlg.GetCheckBox(T_DJ)->isChecked());
  QCOMPARE(w.dlg.m_editCount->text(), Q("60"));
  w.Toggle(T_SW);
  w.Ok();
  // Refilled from the templates: the edit is gone, the formulas follow the ticks.
  QCOMPARE(w.Text(w.Row("语文"), 4), Q("150"));
  QVERIFY(!w.Column(0).contains(Q("生物")));
  // Without 生物 the total is worth 150 * 3 + 100 * 2 = 650, so the level thresholds become 520 and
  // 390, 80% and 60% of 650.
  QCOMPARE(w.Text(w.Row("总分"), 5), Q("=语文+数学+英语+物理+化学"));
  QCOMPARE(w.Text(w.Row("等级"), 5), Q("=if(总分>=520,\"优秀\",if(总分>=390,\"及格\",\"不及格\"))"));
}

// Each row names a field row, a column, the typed text, the full message and the columns that must
// turn red. A fault in length or decimals marks both columns 2 and 3. The full score allows at
// most 9999.9 and one decimal.
void WizardTest::stepTwoRefuses_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("col");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QList<int>>("redColumns");
  const QString head = "科目:%1错误!\n\n";
  QTest::newRow("decimals equal to length") << "语文" << 3 << "5" << head.arg(Q("语文")) + "长度必须大于小数位数!\n"
                                            << QList<int>{2, 3};
  QTest::newRow("character field of length 0")
      << "姓名" << 2 << "0" << head.arg(Q("姓名")) + "长度必须大于小数位数!\n长度必须在1到64之间!\n"
      << QList<int>{2, 3};
  QTest::newRow("length above 64") << "学籍号" << 2 << "65" << head.arg(Q("学籍号")) + "长度必须在1到64之间!\n"
                                   << QList<int>{2, 3};
  QTest::newRow("decimals above 9") << "数学" << 3 << "10"
                                    << head.arg(Q("数学")) + "长度必须大于小数位数!\n小数位数必须在0到9之间!\n"
                                    << QList<int>{2, 3};
  const QString full = Q("英语的满分只能填0到9999.9之间的数，最多1位小数!\n");
  QTest::newRow("negative full score") << "英语" << 4 << "-1" << head.arg(Q("英语")) + full << QList<int>{4};
  QTest::newRow("full score beyond the field") << "英语" << 4 << "10000" << head.arg(Q("英语")) + full << QList<int>{4};
  QTest::newRow("full score of more decimals than the field")
      << "英语" << 4 << "120.25" << head.arg(Q("英语")) + full << QList<int>{4};
  // Each name carries one forbidden sign, ASCII or full-width, and the message quotes that sign.
  const char* const signed_[][2] = {
      {"物 理", "空格"},      {"语,文", "“,”"}, {"A+B", "“+”"},         {"物\u3000理", "空格"}, {"物理或历史", "“或”"},
      {"语文且数学", "“且”"}, {"A>B", "“>”"},   {"语文＋数学", "“＋”"}, {"语“文”", "““”"},      {"A#B", "“#”"}};
  for (const auto& [name, sign] : signed_)
    QTest::newRow(name) << "姓名" << 0 << Q(name) << head.arg(Q(name)) + Q("字段名不能含有") + Q(sign) + "!\n"
                        << QList<int>{0};
  // Names that read as numbers are refused, whether in ASCII digits, full-width digits or with an
  // exponent.
  for (const char* name : {"60", "８０", "1e2"})
    QTest::newRow(name) << "姓名" << 0 << Q(name)
                        << head.arg(Q(name)) + Q("字段名不能是数（如 60、８０、1e2），条件和公式会把它当作数!\n")
                        << QList<int>{0};
  QTest::newRow("name of 20 bytes") << "姓名" << 0 << Q("一二三四五六七八九十")
                                    << head.arg(Q("一二三四五六七八九十")) + Q("字段名不能超过19个字节!\n")
                                    << QList<int>{0};
  // "=" followed by 199 letters makes 200 characters, one over the limit. The name and formula
  // columns both turn red under one combined message.
  QTest::newRow("formula too long") << "物理" << 5 << "=" + QString(199, 'a')
                                    << head.arg(Q("物理")) + "字段名不能超过19个字节，计算公式不能超过199个字节!\n"
                                    << QList<int>{0, 5};
  // Faults the formula reader finds mark only the formula column, and the message gives the
  // reader's reason.
  QTest::newRow("formula the engine cannot read")
      << "物理" << 5 << Q("=（物理+") << head.arg(Q("物理")) + Q("物理的计算公式有误：算式末尾缺少运算数\n")
      << QList<int>{5};
  QTest::newRow("formula naming no field")
      << "总分" << 5 << Q("=语文+地理")
      << head.arg(Q("总分")) + Q("总分的计算公式有误：“地理”不是本年级的字段名，也不是数\n") << QList<int>{5};
  QTest::newRow("formula with names side by side")
      << "总分" << 5 << Q("=语文 数学") << head.arg(Q("总分")) + Q("总分的计算公式有误：“语文”和“数学”之间缺少运算符\n")
      << QList<int>{5};
  QTest::newRow("formula without =") << "总分" << 5 << Q("（语文+数学）/2")
                                     << head.arg(Q("总分")) + Q("总分：计算公式须以“=”开头\n") << QList<int>{5};
}

// Fields named with full-width forms keep their names in a formula; full-
// width digits and operators around them read as ASCII.
void WizardTest::namesWinOverFullWidthForms_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");
  AddFullWidthFormulaRows();
  QTest::newRow("names") << Q("=语文+数学+英语+物理+物理２+数学（文）") << Q("=语文+数学+英语+物理+物理２+数学（文）");
  QTest::newRow("names inside full-width forms")
      << Q("=（语文+物理２＋数学（文））＋１０") << Q("=(语文+物理２+数学（文）)+10");
}

// 化学 is renamed 物理２ and 生物 is renamed 数学（文）. Their full-width digit and brackets stay in the
// stored formula as parts of names, while the brackets, ＋ and １０ outside names are stored in
// ASCII.
void WizardTest::namesWinOverFullWidthForms() {
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  MessageRecorder rec;
  Wizard w;
  w.Ok();
  w.EditCell(w.Row("化学"), 0, Q("物理２"));
  w.EditCell(w.Row("生物"), 0, Q("数学（文）"));
  const int row = w.Row("总分");
  w.EditCell(row, 5, typed);
  w.Ok();
  QVERIFY2(rec.messages.empty(), rec.messages.empty() ? "" : rec.Last().c_str());
  QCOMPARE(w.dlg.result(), int(QDialog::Accepted));
  QCOMPARE(QString::fromStdString(w.dlg.m_fields[static_cast<std::size_t>(row - 1)]->m_szFormula), stored);
}

// The full-width commas and quotes of the typed formula are stored as their ASCII forms.
void WizardTest::fullWidthFormulasAreStoredInAscii() {
  MessageRecorder rec;
  Wizard w;
  w.Ok();
  const int row = w.Row("物理");
  w.EditCell(row, 5, Q("=if(物理>=60，“及格”，“补考”)"));
  w.Ok();
  QVERIFY(rec.messages.empty());
  QCOMPARE(w.dlg.result(), int(QDialog::Accepted));
  QCOMPARE(w.dlg.m_fields[static_cast<std::size_t>(row - 1)]->m_szFormula,
           std::string("=if(物理>=60,\"及格\",\"补考\")"));
}

// After the edit, a full-score cell shows the number it reads, formatted by FormatFullScore. OK
// must bring the row's message and keep step two, with only redColumns red and another row's cell
// still black.
void WizardTest::stepTwoRefuses() {
  QFETCH(QString, field);
  QFETCH(int, col);
  QFETCH(QString, typed);
  QFETCH(QString, message);
  QFETCH(QList<int>, redColumns);
  MessageRecorder rec;
  Wizard w;
  w.Ok();
  const int row = w.Row(field.toUtf8().constData());
  w.EditCell(row, col, typed);
  // A full score shows as the number it reads.
  QCOMPARE(w.Text(row, col),
           col == 4 ? QString::fromStdString(FormatFullScore(*core::ReadUserNumber(typed.toStdString()))) : typed);
  w.Ok();
  QCOMPARE(QString::fromStdString(rec.Last()), message);
  QCOMPARE(w.dlg.GetStep(), 2);
  QVERIFY(w.dlg.isVisible());
  for (int c : {0, 2, 3, 4, 5}) QCOMPARE(w.Colour(row, c), redColumns.contains(c) ? RGB(255, 0, 0) : RGB(0, 0, 0));
  QCOMPARE(w.Colour(row == 1 ? 2 : 1, 2), RGB(0, 0, 0));  // good rows are black

  // Mended, the same OK goes through.
  rec.messages.clear();
  // The qualified call runs CGridCtrl's own SetItemText. The mended values are an empty formula, a
  // full score of 100, 1 decimal, a length of 8 or the field's own name.
  w.Grid().CGridCtrl::SetItemText(row, col,
                                  col == 5   ? ""
                                  : col == 4 ? "100"
                                  : col == 3 ? "1"
                                  : col == 2 ? "8"
                                             : field.toStdString());
  w.Ok();
  QVERIFY(rec.messages.empty());
  QCOMPARE(w.dlg.result(), int(QDialog::Accepted));
}

// WhenModal runs its lambda once the wizard is shown modally. Esc in the grid, then Cancel if the
// dialog is still open, must leave NewGradeTable returning 0 with no path set and no grade chosen.
void WizardTest::cancelCreatesNothing() {
  WizardHost host;
  CMyDoc doc;
  doc.SetHost(&host);
  WhenModal<CVelmarNew>([](CVelmarNew* dlg) {
    QTest::mouseClick(dlg->m_btnOK, Qt::LeftButton);
    QCOMPARE(dlg->GetStep(), 2);
    QTest::keyClick(dlg->m_pGrid, Qt::Key_Escape);
    if (dlg->isVisible()) QTest::mouseClick(dlg->m_btnCancel, Qt::LeftButton);
  });
  QCOMPARE(doc.NewGradeTable(), 0);
  QVERIFY(doc.m_strPath.empty());
  QCOMPARE(doc.m_nCurGrade, -1);
}

// Return on the start dialog accepts the preset new-file choice. In the wizard, 生物 is unticked and
// 等级 ticked, and five Ups from 高三年级 select 初一年级, which is grade 6. Two Downs pick (3)班, and the
// count is 2000.
void WizardTest::fromStartDialogToSavedFile() {
  MessageRecorder rec;
  WizardHost host;
  host.startList = {"", ""};
  QTemporaryDir dir;
  host.savePath = dir.filePath(QStringLiteral("wizard.cj")).toStdString();
  CMyDoc doc;
  doc.SetHost(&host);

  WhenModal<CNewWizard>([](CNewWizard* start) {
    QVERIFY(start->m_radioNew->isChecked());
    QTest::keyClick(start, Qt::Key_Return);
  });
  WhenModal<CVelmarNew>([](CVelmarNew* dlg) {
    Wizard::Show(dlg);
    auto toggle = [dlg](int i) {
      QCheckBox* box = dlg->GetCheckBox(i);
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    };
    toggle(T_SW);  // off
    toggle(T_DJ);  // on
    dlg->m_comboGrade->setFocus();
    for (int i = 0; i < 5; ++i) QTest::keyClick(dlg->m_comboGrade, Qt::Key_Up);  // 初一年级
    dlg->m_comboClass->setFocus();
    for (int i = 0; i < 2; ++i) QTest::keyClick(dlg->m_comboClass, Qt::Key_Down);  // (3)班
    QTest::mouseClick(dlg->m_editCount, Qt::LeftButton);
    TypeText(dlg->m_editCount, "2000");  // the largest first class
    QTest::mouseClick(dlg->m_btnOK, Qt::LeftButton);
    QCOMPARE(dlg->GetStep(), 2);
    // 英语 one row up.
    CComboGridCtrl* grid = dlg->m_pGrid;
    CRect r;
    grid->GetCellRect(5, 0, &r);
    QCOMPARE(grid->GetItemText(5, 0), std::string("英语"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    QTest::mouseClick(dlg->m_btnUp, Qt::LeftButton);
    QTest::mouseClick(dlg->m_btnOK, Qt::LeftButton);
  });
  // Accepting both dialogs gives 1 and a new document on grade 6 under the new-file path. Save As
  // then writes it to host.savePath.
  QCOMPARE(doc.ShowStartDialog(), 1);
  QVERIFY(rec.messages.empty());
  QCOMPARE(doc.m_strPath, std::string(CMyDoc::kNewFilePath));
  QCOMPARE(doc.m_nCurGrade, 6);
  QCOMPARE(doc.OnFileSaveAs(), 1);

  // Read back from disk, the total's full score is 650 because 生物 is gone. Field 3 is now 英语:
  // numeric, width 5, 1 decimal, full score 150. The one class sits in slot 2 for (3)班 with 2000
  // rows and 10 columns.
  CMyDoc back;
  QCOMPARE(back.OpenFile(host.savePath), 1);
  QCOMPARE(back.m_nCurGrade, 6);
  const CGradeCj& grade = *back.GetGrade(6);
  QStringList names, formulas;
  for (int i = 0; i < grade.GetFieldCount(); ++i) {
    names << QString::fromStdString(grade.GetField(i)->m_szName);
    formulas << QString::fromStdString(grade.GetField(i)->m_szFormula);
  }
  QCOMPARE(names, (QStringList{"学籍号", "姓名", "语文", "英语", "数学", "物理", "化学", "总分", "排名", "等级"}));
  QCOMPARE(formulas[7], Q("=语文+数学+英语+物理+化学"));
  QCOMPARE(formulas[8], Q("=index(总分)"));
  QCOMPARE(formulas[9], Q("=if(总分>=520,\"优秀\",if(总分>=390,\"及格\",\"不及格\"))"));
  QCOMPARE(grade.GetField(7)->m_dFullScore, 650.0);
  QCOMPARE(grade.GetField(3)->m_chType, 'N');
  QCOMPARE(grade.GetField(3)->m_nWidth, 5);
  QCOMPARE(grade.GetField(3)->m_nDecimals, 1);
  QCOMPARE(grade.GetField(3)->m_dFullScore, 150.0);
  QCOMPARE(grade.GetField(1)->m_chType, 'C');
  QCOMPARE(grade.GetField(1)->m_nWidth, 8);
  QCOMPARE(grade.m_nClassCount, 1);
  const CCjTable* table = grade.GetClass(2);
  QVERIFY(table);
  QCOMPARE(table->GetRowCount(), 2000);
  QCOMPARE(table->GetColumnCount(), 10);
  QCOMPARE(table->m_strLabel, std::string("(3)班"));
}

QTEST_MAIN(WizardTest)
#include "WizardTest.moc"
