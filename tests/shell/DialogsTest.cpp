// The start dialog, the field dialog and the class-properties dialog.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>

#include "app/NewWizard.h"
#include "model/CjTable.h"
#include "platform/core/Edition.h"
#include "platform/core/Text.h"
#include "shell/CurTableAttrib.h"
#include "shell/DialogTestSupport.h"
#include "shell/FieldDefine.h"
#include "shell/WholeSpinBox.h"

namespace {

// Selects everything with Ctrl+A, deletes it, then types through TypeText, so each character
// reaches the widget as a key event. The box's validator and any live check see the text as a
// user's typing would build it. Setting the text directly would skip them.
void Retype(QWidget* box, const QString& text) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Delete);
  TypeText(box, text);
}

// Overload for spin boxes, picked over the QWidget one for QAbstractSpinBox pointers. It clears
// through selectAll() instead of Ctrl+A, then deletes and types key by key the same way.
void Retype(QAbstractSpinBox* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  TypeText(box, text);
}

// Return is sent to a child of the dialog, as a user pressing it in that box. The tests then read
// result() or isVisible() to learn whether OK was taken or refused.
void PressOk(QWidget* inDialog) { QTest::keyClick(inDialog, Qt::Key_Return); }

// Twelve names in order. FillClass sets m_nGrade to 7, so classDialogShowsTheClass expects entry
// 7, 初二年级, to be current.
std::vector<std::string> GradeNames() {
  return {"一年级",   "二年级",   "三年级",   "四年级",   "五年级",   "六年级",
          "初一年级", "初二年级", "初三年级", "高一年级", "高二年级", "高三年级"};
}

// A field dialog as the grade view opens it to modify 语文.
void FillChinese(CFieldDefine& dlg) {
  // These members are set before show(). The dialog loads them into its boxes, and on OK or Escape
  // the tests compare them with these values: length 5, 1 decimal and full score 150 are the
  // baseline that every refused case must leave untouched.
  dlg.m_strCaption = "修改字段!";
  dlg.m_chType = 'N';
  dlg.m_strName = "语文";
  dlg.m_nLength = 5;
  dlg.m_nDecimals = 1;
  dlg.m_dMaximum = 150;
  dlg.m_strFormula = "";
  dlg.m_strTeacher = "李老师";
}

// The rectangle is in viewport coordinates, so clicks on it are sent to list->viewport() and not
// to the list itself.
QRect ItemRect(QListWidget* list, int row) { return list->visualItemRect(list->item(row)); }

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after every test function. tovikNamesItsSampleFile switches the edition, which changes
  // dialog texts (新建年级表 instead of 新建成绩表), so this puts Velmar back before the next test.
  void cleanup() { core::SetEdition(core::Edition::Velmar); }

  // start dialog
  void shortensLongPaths_data();
  // Each X_data slot fills rows with QTest::addColumn and newRow, and the slot X reads one row per
  // run with QFETCH by column name.
  void shortensLongPaths();
  void emptyStartListOffersOnlyNew();
  void startListEntriesKeepTheirIndex();
  void radioButtonsSwitchTheList();
  void doubleClickOpens();
  void tovikNamesItsSampleFile();

  // field dialog
  void fieldDialogShowsTheField();
  void switchingToCharacterZeroesAndLocks();
  void fieldDialogRefuses_data();
  void fieldDialogRefuses();
  void fieldDialogTakesWhatTheFieldHolds_data();
  void fieldDialogTakesWhatTheFieldHolds();
  void fieldDialogKeepsTheStoredFullScore();
  void fieldDialogReadsSizesAsTheWizardDoes_data();
  void fieldDialogReadsSizesAsTheWizardDoes();
  void fieldDialogArrowsStepWithinTheBounds();
  void fieldDialogStoresFullWidthFormulasInAscii();
  void fieldDialogReadsNamesBeforeFullWidthForms_data();
  void fieldDialogReadsNamesBeforeFullWidthForms();
  void fieldDialogRefusesUnreadableFormulas_data();
  void fieldDialogRefusesUnreadableFormulas();
  void fieldDialogTakesTheReadableFormsOfTheGrade();
  void fieldDialogCancelWritesNothingBack();
  void fieldDialogReadsFullWidthNumbers();
  void fieldDialogRefusesTakenNames_data();
  void fieldDialogRefusesTakenNames();

  // class properties
  void classDialogShowsTheClass();
  void countBoxLiveCheck_data();
  void countBoxLiveCheck();
  void classDialogOk_data();
  void classDialogOk();
  void classDialogCancelWritesNothingBack();
  void filledRowsAreCounted();
  void classDialogTakesAFullWidthCount();
  void classDialogTakesNoControlCharacters();
};

// ------------------------------------------------------------------ start dialog

void DialogsTest::shortensLongPaths_data() {
  // Rows pair a path with what ShortenPath must give back. Together they fix the rule: keep as
  // many leading folders as fit, then ".../" and the last part, under 45 characters.
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("shown");
  const QString sixty = "/home/teacher/documents/school/2009/grades/term1/a/三年级.cj";
  // A short path comes back unchanged.
  QTest::newRow("short stays") << "/home/t/a.cj"
                               << "/home/t/a.cj";
  // A slash and 44 x make 45 characters in a single part, so no folder can be cut and it comes
  // back whole.
  QTest::newRow("45 stays") << QString(44, 'x').prepend('/') << QString(44, 'x').prepend('/');
  // Keeping "/home/teacher/documents/school/" gives 31 + 3 + 7 = 41 characters. Adding "2009/"
  // would give 46, not below 45, so the cut happens before 2009.
  QTest::newRow("long keeps leading folders and last part") << sixty << "/home/teacher/documents/school/.../三年级.cj";
  // Backslashes split folders too. Keeping "teacher" would give "C:\Documents and
  // Settings\teacher\...\2009.cj", exactly 45 characters, so it is dropped and the result is 37.
  QTest::newRow("backslashes") << "C:\\Documents and Settings\\teacher\\My Documents\\grades\\2009.cj"
                               << "C:\\Documents and Settings\\...\\2009.cj";  // 45 is not below 45
  // A slash and 60 y is one part of 61 characters; no cut brings it below 45, so it stays whole.
  QTest::newRow("no cut short enough") << "/" + QString(60, 'y') << "/" + QString(60, 'y');
}

void DialogsTest::shortensLongPaths() {
  QFETCH(QString, path);
  QFETCH(QString, shown);
  QCOMPARE(CNewWizard::ShortenPath(path), shown);
  // Every shortened result is under 45 characters; only a row that expects the path unchanged may
  // be longer.
  QVERIFY(CNewWizard::ShortenPath(path).size() < 45 || shown == path);
}

void DialogsTest::emptyStartListOffersOnlyNew() {
  CNewWizard dlg;
  // Three empty entries count as no recent file at all.
  dlg.m_startList = {"", "", ""};
  dlg.show();
  // The one row is the browse item. With nothing to open, the list is disabled and New is
  // preselected, so Return accepts with mode 0.
  QCOMPARE(dlg.m_list->count(), 1);
  QCOMPARE(dlg.m_list->item(0)->text(), Q("在电脑中查找..."));
  QVERIFY(!dlg.m_list->isEnabled());
  QVERIFY(dlg.m_radioNew->isChecked());
  QCOMPARE(dlg.m_radioNew->text(), Q("新建成绩表"));
  PressOk(dlg.m_radioNew);
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(dlg.m_nMode, 0);
}

void DialogsTest::startListEntriesKeepTheirIndex() {
  CNewWizard dlg;
  // The empty middle entry shows no row, yet a.cj and c.cj keep their indexes 0 and 2 in
  // m_startList.
  dlg.m_startList = {"/data/a.cj", "", "/data/c.cj"};
  dlg.show();
  // With at least one file, Open is preselected (mode 2) but no row is selected yet.
  QVERIFY(dlg.m_radioOpen->isChecked());
  QCOMPARE(dlg.m_nMode, 2);
  // Three rows: the browse item at row 0, a.cj at row 1, c.cj at row 2.
  QCOMPARE(dlg.m_list->count(), 3);
  QVERIFY(dlg.m_list->selectedItems().isEmpty());
  // The empty entry is skipped, yet the file chosen is entry 2.
  QTest::mouseClick(dlg.m_list->viewport(), Qt::LeftButton, {}, ItemRect(dlg.m_list, 2).center());
  QCOMPARE(dlg.m_list->currentItem()->text(), Q("/data/c.cj"));
  PressOk(dlg.m_list);
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(dlg.m_nMode, 2);
  // m_nResult is the index in m_startList, which still counts the empty entry 1. Row 2 thus gives
  // index 2.
  QCOMPARE(dlg.m_nResult, 2);
}

void DialogsTest::radioButtonsSwitchTheList() {
  CNewWizard dlg;
  dlg.m_startList = {"/data/a.cj"};
  dlg.show();
  // Clicks inside the button, 8 pixels from its left edge at mid-height, to switch to New. This
  // disables the list and sets mode 0.
  QTest::mouseClick(dlg.m_radioNew, Qt::LeftButton, {}, QPoint(8, dlg.m_radioNew->height() / 2));
  QVERIFY(dlg.m_radioNew->isChecked());
  QVERIFY(!dlg.m_radioOpen->isChecked());
  QVERIFY(!dlg.m_list->isEnabled());
  QCOMPARE(dlg.m_nMode, 0);
  QTest::mouseClick(dlg.m_radioOpen, Qt::LeftButton, {}, QPoint(8, dlg.m_radioOpen->height() / 2));
  QVERIFY(!dlg.m_radioNew->isChecked());
  QVERIFY(dlg.m_list->isEnabled());
  // Switching back to Open makes row 0, the browse item, current, so OK then gives a negative
  // m_nResult.
  QCOMPARE(dlg.m_list->currentRow(), 0);
  QCOMPARE(dlg.m_nMode, 2);
  PressOk(dlg.m_list);
  QCOMPARE(dlg.m_nMode, 2);
  QVERIFY(dlg.m_nResult < 0);  // the browse item

  // A fresh dialog with Return pressed straight after show(), before any row is clicked.
  CNewWizard none;
  none.m_startList = {"/data/a.cj"};
  none.show();
  PressOk(none.m_list);  // open chosen, no item selected: browse
  QCOMPARE(none.m_nMode, 2);
  QVERIFY(none.m_nResult < 0);
}

void DialogsTest::doubleClickOpens() {
  CNewWizard dlg;
  dlg.m_startList = {"/data/a.cj", "/data/b.cj"};
  dlg.show();
  // Row 1 is a.cj, entry 0 of m_startList, since row 0 is the browse item.
  const QPoint at = ItemRect(dlg.m_list, 1).center();
  QTest::mouseClick(dlg.m_list->viewport(), Qt::LeftButton, {}, at);
  // The double click alone accepts the dialog, with no OK pressed.
  QTest::mouseDClick(dlg.m_list->viewport(), Qt::LeftButton, {}, at);
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(dlg.m_nResult, 0);
}

void DialogsTest::tovikNamesItsSampleFile() {
  // Set before the dialog is built, since the texts checked below depend on it. cleanup() restores
  // Velmar.
  core::SetEdition(core::Edition::Tovik);
  CNewWizard dlg;
  dlg.m_strStartDir = "/opt/tovik";
  // m_strStartDir is the folder of the second entry. That entry's row, row 2 after the browse item
  // and a.cjl, shows a descriptive name instead of its path.
  dlg.m_startList = {"/data/a.cjl", "/opt/tovik/示例文件.cjl"};
  dlg.show();
  QCOMPARE(dlg.m_radioNew->text(), Q("新建年级表"));
  QCOMPARE(dlg.m_list->item(2)->text(), Q("多所学校成绩比较示例文件"));
}

// ------------------------------------------------------------------ field dialog

void DialogsTest::fieldDialogShowsTheField() {
  CFieldDefine dlg;
  FillChinese(dlg);
  dlg.show();
  QCOMPARE(dlg.windowTitle(), Q("修改字段!"));
  // Type 'N' shows as 数值型, and for it the decimals and full-score boxes are enabled.
  QCOMPARE(dlg.m_comboType->currentText(), Q("数值型"));
  QVERIFY(dlg.m_spinDecimals->isEnabled());
  QVERIFY(dlg.m_editMaximum->isEnabled());
  QCOMPARE(dlg.m_editName->text(), Q("语文"));
  QCOMPARE(dlg.m_spinLength->text(), "5");
  QCOMPARE(dlg.m_spinDecimals->text(), "1");
  QCOMPARE(dlg.m_editMaximum->text(), Q("150"));
  QCOMPARE(dlg.m_editTeacher->text(), Q("李老师"));

  Retype(dlg.m_editName, Q(" 语文2 "));
  Retype(dlg.m_editMaximum, "120");
  Retype(dlg.m_editFormula, "=a+b");
  // OK is pressed from the formula box, the last one retyped.
  PressOk(dlg.m_editFormula);
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(dlg.m_strName, std::string("语文2"));  // blanks around dropped
  QCOMPARE(dlg.m_chType, 'N');
  QCOMPARE(dlg.m_dMaximum, 120.0);
  QCOMPARE(dlg.m_strFormula, std::string("=a+b"));
  // A box left alone writes back the value it was loaded with.
  QCOMPARE(dlg.m_strTeacher, std::string("李老师"));
}

void DialogsTest::switchingToCharacterZeroesAndLocks() {
  CFieldDefine dlg;
  FillChinese(dlg);
  dlg.show();
  // 字符型 sits just above 数值型 in the combo, so Up selects it. The switch disables decimals and full
  // score and sets both to 0, while the length stays 5.
  dlg.m_comboType->setFocus();
  QTest::keyClick(dlg.m_comboType, Qt::Key_Up);
  QCOMPARE(dlg.m_comboType->currentText(), Q("字符型"));
  QVERIFY(!dlg.m_spinDecimals->isEnabled());
  QVERIFY(!dlg.m_editMaximum->isEnabled());
  QCOMPARE(dlg.m_spinDecimals->text(), "0");
  QCOMPARE(dlg.m_editMaximum->text(), Q("0"));
  QCOMPARE(dlg.m_spinLength->text(), "5");
  // Going back to 数值型 enables both boxes again.
  QTest::keyClick(dlg.m_comboType, Qt::Key_Down);
  QVERIFY(dlg.m_spinDecimals->isEnabled());
  QVERIFY(dlg.m_editMaximum->isEnabled());
  // Back to 字符型 before OK, so 'C' is stored with zero decimals and a zero full score.
  QTest::keyClick(dlg.m_comboType, Qt::Key_Up);
  PressOk(dlg.m_editName);
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(dlg.m_chType, 'C');
  QCOMPARE(dlg.m_nLength, 5);
  QCOMPARE(dlg.m_nDecimals, 0);
  QCOMPARE(dlg.m_dMaximum, 0.0);
}

// Every row breaks one rule while the other boxes hold valid values. The test checks only the last
// message.
void DialogsTest::fieldDialogRefuses_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("length");
  QTest::addColumn<QString>("decimals");
  QTest::addColumn<QString>("maximum");
  QTest::addColumn<QString>("message");
  // A name of blanks is trimmed to nothing and refused like an empty one.
  QTest::newRow("blank name") << "   "
                              << "5"
                              << "1"
                              << "100"
                              << "字段名不能为空!";
  QTest::newRow("empty name") << ""
                              << "5"
                              << "1"
                              << "100"
                              << "字段名不能为空!";
  // Equal values are refused: the length must be strictly greater than the decimals.
  QTest::newRow("decimals not below length") << "语文"
                                             << "2"
                                             << "2"
                                             << "100"
                                             << "长度必须大于小数位数!";
  // The full score by the one rule, naming the field as typed.
  const QString full = Q("语文的满分只能填0到9999.9之间的数，最多1位小数!");
  // Junk after digits, empty, negative, a number too large for any field, 10000, and two decimals
  // against one all get the same message. Length 5 with 1 decimal gives four whole digits and one
  // decimal place, so 9999.9 is the top.
  for (const char* maximum : {"1x", "", "-5", "99999999999999999999", "10000", "120.25", "abc"})
    QTest::newRow(QByteArray("maximum ").append(maximum).constData()) << "语文"
                                                                      << "5"
                                                                      << "1" << maximum << full;
  // With 0 decimals the five digits are all whole, so the bound becomes 99999 and 120.5 is refused
  // as not whole.
  QTest::newRow("decimal full score of a whole field") << Q("物理") << "5"
                                                       << "0"
                                                       << "120.5" << Q("物理的满分只能填0到99999之间的整数!");
  // The name by the one rule: what a formula or condition would read as its
  // own, in either width, or as a number.
  // The message names the sign it found.
  const char* const signed_[][2] = {
      {"物 理", "空格"},      {"语,文", "“,”"},       {"A+B", "“+”"},         {"物理(文)", "“(”"}, {"语=文", "“=”"},
      {"物\u3000理", "空格"}, {"物理或历史", "“或”"}, {"语文且数学", "“且”"}, {"A>B", "“>”"},      {"A<B", "“<”"},
      {"语文＋数学", "“＋”"}, {"语文，数学", "“，”"}, {"语“文”", "““”"},      {"语\"文", "“\"”"},  {"A#B", "“#”"}};
  // The row's name is the field name itself.
  for (const auto& [name, sign] : signed_)
    QTest::newRow(name) << Q(name) << "5"
                        << "1"
                        << "100" << Q("字段名不能含有") + Q(sign) + "!";
  // ASCII or full-width digits, an exponent form and a decimal all read as a number and are
  // refused.
  for (const char* name : {"60", "８０", "1e2", "90.5"})
    QTest::newRow(name) << Q(name) << "5"
                        << "1"
                        << "100" << Q("字段名不能是数（如 60、８０、1e2），条件和公式会把它当作数!");
  // Ten characters, counted by the row as 20 bytes, one over the 19 the message allows.
  QTest::newRow("name of 20 bytes") << Q("一二三四五六七八九十") << "5"
                                    << "1"
                                    << "100" << Q("字段名不能超过19个字节!");
}

void DialogsTest::fieldDialogTakesWhatTheFieldHolds_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("maximum");
  QTest::addColumn<double>("stored");
  // Unlike the refusals, every row here passes with no message, and the full score is stored as
  // the number read.
  QTest::newRow("decimal") << Q("语文") << "120.5" << 120.5;
  // The exponent form is read as a number, so 1e2 stores 100.
  QTest::newRow("exponent") << Q("语文") << "1e2" << 100.0;
  // Full-width digits and point are read as ASCII, giving 120.5.
  QTest::newRow("full-width") << Q("语文") << Q("１２０．５") << 120.5;
  QTest::newRow("zero") << Q("语文") << "0" << 0.0;
  // Full-width brackets, digits and letters inside a name are taken, even though full-width ＋ and
  // ， are refused.
  QTest::newRow("full-width brackets") << Q("数学（文）") << "150" << 150.0;
  QTest::newRow("full-width digit") << Q("物理２") << "100" << 100.0;
  QTest::newRow("full-width letter") << Q("英语Ａ") << "100" << 100.0;
  // Digits after a word are fine; only a name that is wholly a number is refused.
  QTest::newRow("digits after a word") << Q("物理2") << "100" << 100.0;
}

void DialogsTest::fieldDialogTakesWhatTheFieldHolds() {
  QFETCH(QString, name);
  QFETCH(QString, maximum);
  QFETCH(double, stored);
  // The recorder answers and records every message box while it lives. An empty list after OK
  // means nothing was refused.
  MessageRecorder rec;
  CFieldDefine dlg;
  FillChinese(dlg);
  dlg.show();
  Retype(dlg.m_editName, name);
  Retype(dlg.m_editMaximum, maximum);
  PressOk(dlg.m_editName);
  QVERIFY(rec.messages.empty());
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  // Compared as typed, since none of these names has blanks to trim.
  QCOMPARE(dlg.m_strName, name.toStdString());
  QCOMPARE(dlg.m_dMaximum, stored);
}

// A full score a file holds shows as it is, and a field otherwise changed
// keeps it.
void DialogsTest::fieldDialogKeepsTheStoredFullScore() {
  MessageRecorder rec;
  CFieldDefine dlg;
  FillChinese(dlg);
  // Far beyond the 9999.9 a typed full score may take for length 5 and 1 decimal.
  dlg.m_dMaximum = 1e20;
  dlg.show();
  // Shown in plain digits, with no exponent.
  QCOMPARE(dlg.m_editMaximum->text(), Q("100000000000000000000"));
  Retype(dlg.m_editTeacher, Q("王老师"));
  PressOk(dlg.m_editName);
  QVERIFY(rec.messages.empty());
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  // Only the teacher changed, so the stored full score passes OK as it was, with no message.
  QCOMPARE(dlg.m_dMaximum, 1e20);
}

void DialogsTest::fieldDialogRefuses() {
  QFETCH(QString, name);
  QFETCH(QString, length);
  QFETCH(QString, decimals);
  QFETCH(QString, maximum);
  QFETCH(QString, message);
  MessageRecorder rec;
  CFieldDefine dlg;
  FillChinese(dlg);
  dlg.show();
  // The boxes are retyped in this order, then OK is pressed from the name box.
  Retype(dlg.m_editName, name);
  Retype(dlg.m_spinLength, length);
  Retype(dlg.m_spinDecimals, decimals);
  Retype(dlg.m_editMaximum, maximum);
  PressOk(dlg.m_editName);
  QCOMPARE(rec.Last(), message.toStdString());
  // A refusal keeps the dialog open.
  QVERIFY(dlg.isVisible());
  // Nothing was written back.
  QCOMPARE(dlg.m_strName, std::string("语文"));
  QCOMPARE(dlg.m_nLength, 5);
  QCOMPARE(dlg.m_dMaximum, 150.0);
}

void DialogsTest::fieldDialogStoresFullWidthFormulasInAscii() {
  CFieldDefine dlg;
  FillChinese(dlg);
  dlg.show();
  // As a Chinese input method types it.
  Retype(dlg.m_editFormula, Q("=if(总分>=600，“优秀”，“良”)"));
  PressOk(dlg.m_editFormula);
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(dlg.m_strFormula, std::string("=if(总分>=600,\"优秀\",\"良\")"));
}

// Full-width digits and operators are read as ASCII, the grade's names as
// they are written: 插入字段 and 修改字段 take what the same text in a file
// computes.
void DialogsTest::fieldDialogReadsNamesBeforeFullWidthForms_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");
  // Shared rows in which only digits, brackets and operators change.
  AddFullWidthFormulaRows();
  // Names found in m_fieldNames stay as written, full-width parts and all.
  QTest::newRow("names with full-width forms")
      << Q("=语文+数学（文）+物理２+英语Ａ") << Q("=语文+数学（文）+物理２+英语Ａ");
  // The outer （ ＋ ）／ become ASCII, while those inside 数学（文） and 物理２ stay, because names are
  // matched before any width is changed.
  QTest::newRow("names inside full-width forms") << Q("=（数学（文）＋物理２）／２") << Q("=(数学（文）+物理２)/2");
  QTest::newRow("a stored formula edited") << Q("=语文+１５") << Q("=语文+15");
}

void DialogsTest::fieldDialogReadsNamesBeforeFullWidthForms() {
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  MessageRecorder rec;
  CFieldDefine dlg;
  FillChinese(dlg);
  // The dialog edits 总分. m_fieldNames lists the grade's fields the formula may name.
  dlg.m_strName = "总分";
  dlg.m_fieldNames = {"姓名", "语文", "数学", "数学（文）", "物理", "物理２", "英语Ａ"};
  // A formula the field already holds, now edited.
  dlg.m_strFormula = dlg.m_strStoredFormula = "=语文+10";
  dlg.show();
  Retype(dlg.m_editFormula, typed);
  PressOk(dlg.m_editName);
  // On failure, prints the last message shown.
  QVERIFY2(rec.messages.empty(), rec.messages.empty() ? "" : rec.Last().c_str());
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(QString::fromStdString(dlg.m_strFormula), stored);
}

void DialogsTest::fieldDialogRefusesUnreadableFormulas_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("message");
  // Each row breaks one reading rule, and the message names the spot it found.
  QTest::newRow("bracket left open") << Q("=（语文+数学/2") << Q("计算公式有误：括号不配对：缺少“)”");
  // ＋＋ is turned to ASCII first, so the message quotes "+".
  QTest::newRow("two operators") << Q("=语文＋＋数学") << Q("计算公式有误：运算符“+”前面缺少运算数");
  QTest::newRow("condition without comparison")
      << Q("=if(总分，“优秀”，“良”)") << Q("计算公式有误：条件“总分”中缺少比较符号（>=、<=、>、=、<）");
  // 数学 is in m_fieldNames but 物理 is not.
  QTest::newRow("no such field") << Q("=数学+物理") << Q("计算公式有误：“物理”不是本年级的字段名，也不是数");
  QTest::newRow("names side by side") << Q("=数学 总分") << Q("计算公式有误：“数学”和“总分”之间缺少运算符");
  // A formula that does not start with = is refused before anything else is read.
  QTest::newRow("without =") << Q("（数学+总分）/2") << Q("计算公式须以“=”开头");
}

void DialogsTest::fieldDialogRefusesUnreadableFormulas() {
  QFETCH(QString, typed);
  QFETCH(QString, message);
  MessageRecorder rec;
  CFieldDefine dlg;
  FillChinese(dlg);
  // Only these names count as fields. 语文 comes from FillChinese as the dialog's own name.
  dlg.m_fieldNames = {"姓名", "数学", "总分"};
  dlg.show();
  Retype(dlg.m_editFormula, typed);
  PressOk(dlg.m_editName);
  QCOMPARE(QString::fromStdString(rec.Last()), message);
  QVERIFY(dlg.isVisible());
  // What was typed stays for mending; nothing was written back.
  QCOMPARE(dlg.m_editFormula->text(), typed);
  QCOMPARE(dlg.m_strFormula, std::string());
  QCOMPARE(dlg.focusWidget(), static_cast<QWidget*>(dlg.m_editFormula));
}

// Every form the engine reads passes, as typed with full-width punctuation
// too; the field's own formula, kept as it is, is not judged by its names.
void DialogsTest::fieldDialogTakesTheReadableFormsOfTheGrade() {
  // ≥, ＞, 且, full-width brackets and quotes, blanks inside quotes and nested if all pass. 语文
  // passes as the dialog's own name, and the unchanged stored formula passes even though 旧科目 is
  // not a field.
  const QString typed[] = {
      Q("=（数学+总分）/2"),
      Q("=语文*0.5+数学"),  // the dialog's own (new) name
      Q("=index（总分）"),   Q("=if(总分≥600，“优 秀”，if(数学＞90且总分>=500，“良”，总分/3))"),
      Q("=数学+旧科目"),  // as stored
  };
  for (const QString& formula : typed) {
    // A fresh recorder and dialog for each formula. The recorder's destructor restores the
    // previous hook at the end of each pass.
    MessageRecorder rec;
    CFieldDefine dlg;
    FillChinese(dlg);
    dlg.m_fieldNames = {"姓名", "数学", "总分"};
    dlg.m_strFormula = dlg.m_strStoredFormula = "=数学+旧科目";
    dlg.show();
    Retype(dlg.m_editFormula, formula);
    PressOk(dlg.m_editName);
    // On failure, prints the formula that was refused.
    QVERIFY2(rec.messages.empty(), qPrintable(formula));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
  }
}

// 字段长度 and 小数位数 are read whole as typed, as the wizard's cells read
// them, and refused with the wizard's words: never cut, never clamped.
void DialogsTest::fieldDialogReadsSizesAsTheWizardDoes_data() {
  QTest::addColumn<bool>("decimalsBox");  // else the length box
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("stored");       // -1: refused
  QTest::addColumn<QString>("message");  // what the refusal says
  // When two rules fail, the messages are joined with a newline, first notBelow, then the range.
  const QString notWhole = Q("长度和小数位只能填整数!");
  const QString notBelow = Q("长度必须大于小数位数!");
  const QString length = Q("长度必须在1到64之间!");
  const QString decimals = Q("小数位数必须在0到9之间!");
  // 语文 of length 5 and 1 decimal: the other box keeps its value.
  QTest::newRow("length 5.5") << false << "5.5" << -1 << notWhole;
  QTest::newRow("length 300") << false << "300" << -1 << length;
  // 0 is neither above 1 decimal nor within 1 to 64, so both messages appear.
  QTest::newRow("length 0") << false << "0" << -1 << notBelow + "\n" + length;
  QTest::newRow("length abc") << false << "abc" << -1 << notWhole;
  QTest::newRow("length empty") << false << "" << -1 << notWhole;
  QTest::newRow("length 65") << false << "65" << -1 << length;
  // Full-width digits are read as ASCII digits.
  QTest::newRow("length full-width") << false << Q("５") << 5 << "";
  // U+3000 and the ASCII space are trimmed, and 64 is the top length taken.
  QTest::newRow("length full-width with blanks") << false << Q("\u3000６４ ") << 64 << "";
  QTest::newRow("decimals 1.5") << true << "1.5" << -1 << notWhole;
  // 10 is not below length 5 and is outside 0 to 9: both messages.
  QTest::newRow("decimals 10") << true << "10" << -1 << notBelow + "\n" + decimals;
  QTest::newRow("decimals 0.5") << true << "0.5" << -1 << notWhole;
  QTest::newRow("decimals abc") << true << "abc" << -1 << notWhole;
  QTest::newRow("decimals empty") << true << "" << -1 << notWhole;
  // -1 is below length 5, so only the range fails.
  QTest::newRow("decimals -1") << true << "-1" << -1 << decimals;
  // 5 equals the length of 5, so only notBelow fails.
  QTest::newRow("decimals 5") << true << "5" << -1 << notBelow;
  QTest::newRow("decimals full-width") << true << Q("２") << 2 << "";
  QTest::newRow("decimals 0") << true << "0" << 0 << "";
}

void DialogsTest::fieldDialogReadsSizesAsTheWizardDoes() {
  QFETCH(bool, decimalsBox);
  QFETCH(QString, typed);
  QFETCH(int, stored);
  QFETCH(QString, message);
  MessageRecorder rec;
  CFieldDefine dlg;
  FillChinese(dlg);
  dlg.show();
  // Picks the QAbstractSpinBox overload of Retype.
  QAbstractSpinBox* box = decimalsBox ? dlg.m_spinDecimals : dlg.m_spinLength;
  Retype(box, typed);
  // Every key went in: the box shows what was typed.
  QCOMPARE(box->text(), typed);
  // Leaving the box rewrites nothing either.
  QTest::keyClick(box, Qt::Key_Tab);
  QCOMPARE(box->text(), typed);
  PressOk(dlg.m_editName);
  if (stored < 0) {
    QCOMPARE(QString::fromStdString(rec.Last()), message);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.m_nLength, 5);
    QCOMPARE(dlg.m_nDecimals, 1);
    // The typed text stays for mending and focus returns to that box.
    QCOMPARE(box->text(), typed);  // left for mending
    QCOMPARE(dlg.focusWidget(), static_cast<QWidget*>(box));
    return;
  }
  QVERIFY2(rec.messages.empty(), rec.Last().c_str());
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  // The tested box writes the value read; the other keeps FillChinese's 5 or 1.
  QCOMPARE(decimalsBox ? dlg.m_nDecimals : dlg.m_nLength, stored);
  QCOMPARE(decimalsBox ? dlg.m_nLength : dlg.m_nDecimals, decimalsBox ? 5 : 1);
}

// The arrows step a whole number within the bounds and leave a text that
// is no number alone; a size a file holds beyond the bounds is kept as it is.
void DialogsTest::fieldDialogArrowsStepWithinTheBounds() {
  MessageRecorder rec;
  CFieldDefine dlg;
  FillChinese(dlg);
  // 100 is beyond the 1 to 64 a typed length may take. The box shows it, and OK keeps it with no
  // message.
  dlg.m_nLength = 100;  // as an older version stored it
  dlg.show();
  QCOMPARE(dlg.m_spinLength->text(), "100");
  // Up steps the 1 decimal to 2.
  QTest::keyClick(dlg.m_spinDecimals, Qt::Key_Up);
  QCOMPARE(dlg.m_spinDecimals->text(), "2");
  Retype(dlg.m_spinDecimals, "9");
  // 9 is the top, so Up leaves it.
  QTest::keyClick(dlg.m_spinDecimals, Qt::Key_Up);
  QCOMPARE(dlg.m_spinDecimals->text(), "9");
  Retype(dlg.m_spinDecimals, "0");
  // 0 is the bottom, so Down leaves it.
  QTest::keyClick(dlg.m_spinDecimals, Qt::Key_Down);
  QCOMPARE(dlg.m_spinDecimals->text(), "0");
  Retype(dlg.m_spinDecimals, "1.5");
  // Text that is no whole number is not stepped.
  QTest::keyClick(dlg.m_spinDecimals, Qt::Key_Up);
  QCOMPARE(dlg.m_spinDecimals->text(), "1.5");
  Retype(dlg.m_spinDecimals, Q("１"));
  // Full-width １ reads as 1 and steps to an ASCII "2".
  QTest::keyClick(dlg.m_spinDecimals, Qt::Key_Up);
  QCOMPARE(dlg.m_spinDecimals->text(), "2");
  PressOk(dlg.m_editName);
  QVERIFY2(rec.messages.empty(), rec.Last().c_str());
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(dlg.m_nLength, 100);
  // The length box was never touched, so 100 is written back as shown.
  QCOMPARE(dlg.m_nDecimals, 2);
}

void DialogsTest::fieldDialogReadsFullWidthNumbers() {
  MessageRecorder rec;
  CFieldDefine dlg;
  FillChinese(dlg);
  dlg.show();
  // As a Chinese input method types them.
  Retype(dlg.m_spinLength, Q("６"));
  Retype(dlg.m_spinDecimals, Q("２"));
  Retype(dlg.m_editMaximum, Q("１２０"));
  PressOk(dlg.m_editName);
  QVERIFY(rec.messages.empty());
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(dlg.m_nLength, 6);
  QCOMPARE(dlg.m_nDecimals, 2);
  QCOMPARE(dlg.m_dMaximum, 120.0);
}

void DialogsTest::fieldDialogRefusesTakenNames_data() {
  // The name loaded into the dialog before the user types.
  QTest::addColumn<QString>("given");  // the field's name as a file holds it
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("message");
  QTest::newRow("another field's name") << Q("语文") << "数学"
                                        << "已有名为“数学”的字段，字段名不能重复!";
  // Blanks of both widths are trimmed before comparing with the names in m_fieldNames.
  QTest::newRow("with blanks of both widths")
      << Q("语文") << Q("\u3000数学 ") << "已有名为“数学”的字段，字段名不能重复!";
  QTest::newRow("its own name") << Q("语文") << Q("语文") << "";
  QTest::newRow("a new name") << Q("语文") << Q("语文一") << "";
  // Older versions took names no door takes now: the field keeps its own.
  QTest::newRow("a stored number kept") << "60"
                                        << " 60 "
                                        << "";
  // Once the name changes, the number rule applies again.
  QTest::newRow("a stored number changed") << "60"
                                           << "70" << Q("字段名不能是数（如 60、８０、1e2），条件和公式会把它当作数!");
  QTest::newRow("a stored sign kept") << Q("物理或历史") << Q("物理或历史") << "";
  QTest::newRow("a stored sign changed") << Q("物理或历史") << Q("物理或化学") << Q("字段名不能含有“或”!");
}

void DialogsTest::fieldDialogRefusesTakenNames() {
  QFETCH(QString, given);
  QFETCH(QString, name);
  QFETCH(QString, message);
  MessageRecorder rec;
  CFieldDefine dlg;
  FillChinese(dlg);
  dlg.m_strName = given.toStdString();
  dlg.m_fieldNames = {"姓名", "数学"};
  dlg.show();
  Retype(dlg.m_editName, name);
  PressOk(dlg.m_editName);
  QCOMPARE(rec.Last(), message.toStdString());
  QCOMPARE(dlg.isVisible(), !message.isEmpty());
  // An accepted name is compared with core::ReadName of the typed text, the same reading the
  // dialog stores; a refused one leaves the loaded name.
  QCOMPARE(dlg.m_strName, message.isEmpty() ? core::ReadName(name.toStdString()) : given.toStdString());
}

void DialogsTest::fieldDialogCancelWritesNothingBack() {
  CFieldDefine dlg;
  FillChinese(dlg);
  dlg.show();
  // Name, type and teacher are all changed before Escape.
  Retype(dlg.m_editName, Q("数学"));
  dlg.m_comboType->setFocus();
  QTest::keyClick(dlg.m_comboType, Qt::Key_Up);
  Retype(dlg.m_editTeacher, Q("王"));
  // Escape rejects, and no member takes any of the typed values.
  QTest::keyClick(dlg.m_editTeacher, Qt::Key_Escape);
  QCOMPARE(dlg.result(), int(QDialog::Rejected));
  QCOMPARE(dlg.m_strName, std::string("语文"));
  QCOMPARE(dlg.m_chType, 'N');
  QCOMPARE(dlg.m_nDecimals, 1);
  QCOMPARE(dlg.m_dMaximum, 150.0);
  QCOMPARE(dlg.m_strTeacher, std::string("李老师"));
}

// ------------------------------------------------------------------ class properties

namespace {
void FillClass(CCurTableAttrib& dlg) {
  dlg.m_gradeNames = GradeNames();
  // Grade 7 is 初二年级. Class 2 shows as (3)班, the combo counting classes from 0.
  dlg.m_nGrade = 7;
  dlg.m_nClass = 2;
  dlg.m_nCount = 45;
  dlg.m_strHeadTeacher = "赵";
}
}  // namespace

void DialogsTest::classDialogShowsTheClass() {
  CCurTableAttrib dlg;
  FillClass(dlg);
  dlg.show();
  // Twelve grade names and fifty classes, (1)班 to (50)班.
  QCOMPARE(dlg.m_comboGrade->count(), 12);
  QCOMPARE(dlg.m_comboGrade->currentText(), Q("初二年级"));
  QCOMPARE(dlg.m_comboClass->count(), 50);
  QCOMPARE(dlg.m_comboClass->currentText(), Q("(3)班"));
  QCOMPARE(dlg.m_comboClass->itemText(49), Q("(50)班"));
  QCOMPARE(dlg.m_editCount->text(), Q("45"));
  QCOMPARE(dlg.m_editTeacher->text(), Q("赵"));
}

void DialogsTest::countBoxLiveCheck_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("left");
  QTest::addColumn<int>("warnings");
  // What is no count yet stays for OK to judge: the box is never emptied.
  QTest::newRow("letter stays") << "12a"
                                << "12a" << 0;
  QTest::newRow("full-width digit stays") << Q("３") << Q("３") << 0;
  QTest::newRow("blank stays") << " 3"
                               << " 3" << 0;
  QTest::newRow("exponent stays") << "3e"
                                  << "3e" << 0;
  QTest::newRow("full-width over the bound warns") << Q("２５００") << Q("２５００") << 1;
  QTest::newRow("over the bound warns") << "2500"
                                        << "2500" << 1;
  // 2000 is the top taken without a warning.
  QTest::newRow("the bound itself") << "2000"
                                    << "2000" << 0;
  QTest::newRow("a class the wizard could make") << "250"
                                                 << "250" << 0;
  QTest::newRow("point is allowed") << "3.5"
                                    << "3.5" << 0;
}

void DialogsTest::countBoxLiveCheck() {
  QFETCH(QString, typed);
  QFETCH(QString, left);
  QFETCH(int, warnings);
  MessageRecorder rec;
  CCurTableAttrib dlg;
  FillClass(dlg);
  dlg.show();
  Retype(dlg.m_editCount, typed);
  QCOMPARE(dlg.m_editCount->text(), left);
  QCOMPARE(int(rec.messages.size()), warnings);
  // The warning's text is checked only when a warning is expected.
  if (warnings) QCOMPARE(rec.Last(), std::string("班级人数不合理!"));
}

void DialogsTest::classDialogOk_data() {
  QTest::addColumn<QString>("count");
  QTest::addColumn<int>("filledRows");
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<bool>("accepted");
  // sure is shown first on OK and answered Yes or No; range and the empty-count message follow
  // after a Yes.
  const QString sure = "是否真的要修改!", range = "请输入一个介于 1 和 2000 之间的整数。";
  const QString shrink = "学生数减少后，第20行以后已填写的学生将被删除，是否继续?";
  // IDNO at the confirmation keeps the dialog open with nothing written.
  QTest::newRow("No keeps it open") << "50" << 0 << QList<int>{IDNO} << QStringList{sure} << false;
  QTest::newRow("Yes takes it") << "50" << 0 << QList<int>{IDYES} << QStringList{sure} << true;
  QTest::newRow("200 accepted") << "200" << 0 << QList<int>{IDYES} << QStringList{sure} << true;
  QTest::newRow("250 accepted") << "250" << 0 << QList<int>{IDYES} << QStringList{sure} << true;
  QTest::newRow("2000 accepted") << "2000" << 0 << QList<int>{IDYES} << QStringList{sure} << true;
  // Typing 2001 raises the live warning, answered IDOK. On OK, sure is asked and then the range
  // refuses it.
  QTest::newRow("2001 refused") << "2001" << 0 << QList<int>{IDOK, IDYES} << QStringList{"班级人数不合理!", sure, range}
                                << false;
  // 0 passes the live check but not the range check on OK.
  QTest::newRow("0 refused") << "0" << 0 << QList<int>{IDYES} << QStringList{sure, range} << false;
  QTest::newRow("empty refused") << "" << 0 << QList<int>{IDYES} << QStringList{sure, "请输入一个整数。"} << false;
  // Shrinking to 20 with 30 filled rows asks about deleting rows; IDCANCEL keeps the dialog open,
  // IDOK goes on.
  QTest::newRow("shrink over filled rows, cancelled")
      << "20" << 30 << QList<int>{IDYES, IDCANCEL} << QStringList{sure, shrink} << false;
  QTest::newRow("shrink over filled rows, confirmed")
      << "20" << 30 << QList<int>{IDYES, IDOK} << QStringList{sure, shrink} << true;
  // No row past 30 is filled, so the shrink question is not asked.
  QTest::newRow("shrink over empty rows only") << "30" << 30 << QList<int>{IDYES} << QStringList{sure} << true;
}

void DialogsTest::classDialogOk() {
  QFETCH(QString, count);
  QFETCH(int, filledRows);
  QFETCH(QList<int>, answers);
  QFETCH(QStringList, messages);
  QFETCH(bool, accepted);
  MessageRecorder rec;
  // Answers are used front first; an empty queue answers IDOK, or IDYES for a Yes/No box.
  for (int a : answers) rec.answers.push_back(a);
  CCurTableAttrib dlg;
  FillClass(dlg);
  dlg.m_nFilledRows = filledRows;
  dlg.show();
  Retype(dlg.m_editCount, count);
  Retype(dlg.m_editTeacher, Q("钱"));
  dlg.m_comboGrade->setFocus();
  // Down moves the grade from 7 to 8, checked after an accept.
  QTest::keyClick(dlg.m_comboGrade, Qt::Key_Down);
  PressOk(dlg.m_editTeacher);
  QStringList shown;
  for (const std::string& m : rec.messages) shown << QString::fromStdString(m);
  QCOMPARE(shown, messages);
  QCOMPARE(dlg.isVisible(), !accepted);
  if (accepted) {
    QCOMPARE(dlg.m_nCount, count.toInt());
    QCOMPARE(dlg.m_nGrade, 8);
    QCOMPARE(dlg.m_nClass, 2);
    QCOMPARE(dlg.m_strHeadTeacher, std::string("钱"));
  } else {
    // On refusal the typed count stays in the box and no member changes.
    QCOMPARE(dlg.m_editCount->text(), count);  // the typed values stay
    QCOMPARE(dlg.m_nCount, 45);
    QCOMPARE(dlg.m_nGrade, 7);
  }
}

void DialogsTest::classDialogCancelWritesNothingBack() {
  CCurTableAttrib dlg;
  FillClass(dlg);
  dlg.show();
  Retype(dlg.m_editCount, "60");
  Retype(dlg.m_editTeacher, Q("孙"));
  // Escape rejects, so the count and teacher typed are not written back.
  QTest::keyClick(dlg.m_editTeacher, Qt::Key_Escape);
  QCOMPARE(dlg.result(), int(QDialog::Rejected));
  QCOMPARE(dlg.m_nCount, 45);
  QCOMPARE(dlg.m_strHeadTeacher, std::string("赵"));
  QCOMPARE(dlg.m_nGrade, 7);
  QCOMPARE(dlg.m_nClass, 2);
}

void DialogsTest::classDialogTakesAFullWidthCount() {
  MessageRecorder rec;
  CCurTableAttrib dlg;
  FillClass(dlg);
  dlg.show();
  Retype(dlg.m_editCount, Q("５０"));
  PressOk(dlg.m_editTeacher);
  // Full-width ５０ raises no live warning; only the confirmation is shown, and 50 is stored.
  QCOMPARE(rec.messages, std::vector<std::string>{"是否真的要修改!"});
  QVERIFY(!dlg.isVisible());
  QCOMPARE(dlg.m_nCount, 50);
}

// A NUL and other control characters pasted into 班主任 are not taken: the
// box shows, and OK stores, what a save keeps.
void DialogsTest::classDialogTakesNoControlCharacters() {
  MessageRecorder rec;
  CCurTableAttrib dlg;
  FillClass(dlg);
  dlg.show();
  dlg.m_editTeacher->setFocus();
  QTest::keyClick(dlg.m_editTeacher, Qt::Key_End);
  // 13 bytes: 王, 老 and 师 take three each, plus the NUL, \x01, \r and \n. The explicit size keeps
  // the NUL from ending the string.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("王\0老\x01师\r\n", 13));
  // The paste lands after 赵 since End was pressed first. The control characters are dropped and
  // the rest is kept.
  QTest::keyClick(dlg.m_editTeacher, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(dlg.m_editTeacher->text(), Q("赵王老师"));
  PressOk(dlg.m_editTeacher);
  QVERIFY(!dlg.isVisible());
  QCOMPARE(dlg.m_strHeadTeacher, std::string("赵王老师"));
}

void DialogsTest::filledRowsAreCounted() {
  CCjTable table;
  table.SetColumnCount(3);
  // With no field records, the row count alone bounds the search; no cell is filled yet, so the
  // count is 0.
  table.SetRowCount(10);
  QCOMPARE(CCurTableAttrib::CountFilledRows(table), 0);
  table.SetText(3, 2, "88");
  table.SetText(6, 0, "  ");  // blanks hold nothing
  // The count runs up to the last row with a non-blank cell: row 3 gives 4, and the blanks in row
  // 6 are ignored.
  QCOMPARE(CCurTableAttrib::CountFilledRows(table), 4);
  // What a formula put into a row is no student.
  auto level = std::make_unique<CFieldRecord>("等级", 6);
  level->SetFormula("=if(语文>=60,\"及格\",\"不及格\")");
  table.m_fields.push_back(std::make_unique<CFieldRecord>("学号", 10));
  table.m_fields.push_back(std::move(level));
  table.m_fields.push_back(std::make_unique<CFieldRecord>("语文", 5, 1, 100));
  // Text in the formula column of row 8 leaves the count at 4.
  table.SetText(8, 1, "不及格");
  QCOMPARE(CCurTableAttrib::CountFilledRows(table), 4);
}

// QTEST_MAIN builds main() to run every private slot of DialogsTest. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
