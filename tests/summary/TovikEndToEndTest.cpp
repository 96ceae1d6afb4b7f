// Tovik from start to end through the real frame: a new summary, grade
// files imported into schools chosen in the school choice, the tree and the
// tables of its nodes, saving and reopening with the progress window and
// the password prompt, the all-students ranking and the comparison groups.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>

#include "ProgressWatcher.h"
#include "TovikTestSupport.h"
#include "app/InputPassword.h"
#include "platform/core/FileIo.h"
#include "platform/core/Gbk.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/PrintDriver.h"
#include "summary/AllStudentList.h"
#include "summary/MessageShow.h"
#include "summary/NewDlg.h"
#include "summary/SchoolChoice.h"
#include "summary/SchoolGroupMyDefine.h"
#include "summary/SummaryCommandIds.h"
#include "support/GradeTestSupport.h"

namespace {

// A new summary of 高三年级 made through the new-file dialog.
void NewSummary(StartedTovik& t, DialogAnswers& answers) {
  answers.When<CNewDlg>([](CNewDlg* d) {
    QVERIFY(!d->m_btnOk->isEnabled());
    QTest::mouseClick(d->m_radioGrade[2], Qt::LeftButton);
    QTest::mouseClick(d->m_btnOk, Qt::LeftButton);
  });
  QVERIFY(t.frame->ExecuteCommand(ID_FILE_NEW));
  QVERIFY(answers.Done());
}

// Imports a grade file into the school typed in the school choice.
void Import(StartedTovik& t, DialogAnswers& answers, ScriptedFiles& files, const std::string& path, int category,
            const QString& school) {
  files.openPaths.push_back(path);
  answers.When<CSchoolChoice>([category, school](CSchoolChoice* d) {
    PickComboEntry(d->m_cbCategory, category);
    QVERIFY(d->m_cbSchool->isEnabled());
    d->m_cbSchool->lineEdit()->clear();
    TypeInto(d->m_cbSchool->lineEdit(), school);
    ClickButton(d, "1");
  });
  QVERIFY(t.frame->ExecuteCommand(ID_IMPORT_CLASSES));
  QVERIFY(answers.Done());
}

// A started Tovik on a new summary with a grade file imported into the
// first school of the first category.
struct FirstSchoolTovik {
  explicit FirstSchoolTovik(const std::string& grades) {
    NewSummary(t, answers);
    Import(t, answers, files, grades, 0, QStringLiteral("汀州第一中学"));
  }
  ScriptedFiles files;
  RecordedMessages messages;
  DialogAnswers answers;
  StartedTovik t{answers};
};

// A 高三年级 grade file of one class over these fields, with `rows` rows of
// which the first holds `first`; "" when it could not be written.
std::string WriteOneClassFile(const QString& path, const std::vector<CFieldRecord>& fields,
                              const std::vector<std::string>& first, int rows) {
  ::CMyDoc velmar;
  CGradeCj& g = *velmar.GetGrade(11);
  for (const CFieldRecord& field : fields) g.AddFieldCopy(field);
  auto table = std::make_unique<CCjTable>();
  table->SetColumnCount(static_cast<int>(fields.size()));
  table->SetRowCount(rows);
  for (std::size_t c = 0; c < first.size(); ++c) table->SetText(0, static_cast<int>(c), first[c]);
  g.AttachClass(std::move(table), 0);
  velmar.m_nCurGrade = 11;
  const std::string file = path.toStdString();
  return velmar.WriteGradeFile(file) ? file : std::string();
}

}  // namespace

class TovikEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ClearTovikSettings(); }

  void newImportTreeAndNodeTables() {
    QTemporaryDir dir;
    const std::string first = WriteGradeFile(dir.filePath("甲.cj"), 11, {{{95, 80}}, {{90, 90}}});
    const std::string second = WriteGradeFile(dir.filePath("乙.cj"), 11, {{{90, 70}}});
    ScriptedFiles files;
    RecordedMessages messages;
    DialogAnswers answers;
    StartedTovik t(answers);
    QVERIFY(t.ok);
    NewSummary(t, answers);
    QCOMPARE(t.frame->windowTitle(), QStringLiteral("高三年级成绩统计 [ 新文件 ]"));
    QCOMPARE(t.tree()->topLevelItemCount(), 2);
    QCOMPARE(t.tree()->topLevelItem(0)->text(0), QStringLiteral("省重点中学"));
    QVERIFY(!t.frame->QueryCommand(tovik::ID_ALL_STUDENTS_RANKING).IsEnabled());

    // A short name is refused in the dialog, which stays open.
    files.openPaths.push_back(first);
    answers.When<CSchoolChoice>([&](CSchoolChoice* d) {
      QCOMPARE(d->findChild<QLabel*>("1040")->text(), QString::fromStdString(first));
      QVERIFY(!d->m_cbSchool->isEnabled());
      ClickButton(d, "1");  // no category: nothing happens
      QVERIFY(d->isVisible());
      PickComboEntry(d->m_cbCategory, 1);
      QCOMPARE(d->m_cbSchool->count(), 10);
      TypeInto(d->m_cbSchool->lineEdit(), QStringLiteral("一中"));
      ClickButton(d, "1");
      QVERIFY(d->isVisible());
      d->m_cbSchool->lineEdit()->clear();
      TypeInto(d->m_cbSchool->lineEdit(), QStringLiteral("   "));
      ClickButton(d, "1");
      d->m_cbSchool->lineEdit()->clear();
      TypeInto(d->m_cbSchool->lineEdit(), QStringLiteral(" 临川实验中学 "));
      ClickButton(d, "1");
    });
    QVERIFY(t.frame->ExecuteCommand(ID_IMPORT_CLASSES));
    QVERIFY(answers.Done());
    QCOMPARE(messages.texts, (std::vector<std::string>{"学校名不规范,请重输", "请选择或输入学校名"}));
    QCOMPARE(files.filters.back(), std::string("学生成绩文件 (*.cj)|*.cj||"));
    Import(t, answers, files, second, 1, QStringLiteral("汀州第四中学"));

    // The tree: category, school (new one last), classes.
    QTreeWidgetItem* city = t.tree()->topLevelItem(1);
    QCOMPARE(city->childCount(), 11);
    QTreeWidgetItem* added = city->child(10);
    QCOMPARE(added->text(0), QStringLiteral("临川实验中学"));
    QVERIFY(added->isExpanded());
    QCOMPARE(added->childCount(), 2);
    QCOMPARE(added->child(1)->text(0), QStringLiteral("(2)班"));
    QVERIFY(!city->child(1)->isExpanded());
    QVERIFY(t.frame->QueryCommand(tovik::ID_ALL_STUDENTS_RANKING).IsEnabled());
    // 名次, of full score 0, is no subject and has no bands.
    QCOMPARE(t.frame->GetBandMenu()->actions().size(), 3);  // 语文, 数学, 总分

    // A class: its stored texts, read-only.
    ClickItem(t.tree(), added->child(0));
    QCOMPARE(t.view()->m_title.m_strText, std::string("临川实验中学高三年级(1)班成绩表"));
    QCOMPARE(t.grid()->GetRowCount(), 3);
    QCOMPARE(GridRow(t.grid(), 0), (QStringList{"姓名", "语文", "数学", "总分", "名次"}));
    QCOMPARE(GridRow(t.grid(), 1).at(3), QStringLiteral("95"));
    QVERIFY(!t.grid()->IsEditable());

    // The school: every student by total, with competition ranks.
    ClickItem(t.tree(), added);
    QCOMPARE(t.view()->m_title.m_strText, std::string("临川实验中学高三年级成绩分析表"));
    QCOMPARE(t.grid()->GetRowCount(), 5);
    QStringList ranks;
    for (int r = 1; r < 5; ++r) ranks << QString::fromStdString(t.grid()->GetItemText(r, 4));
    QCOMPARE(ranks, (QStringList{"1", "2", "2", "4"}));

    // The category: "学校" first; equal totals go to the earlier school.
    ClickItem(t.tree(), city);
    QCOMPARE(t.view()->m_title.m_strText, std::string("市重点中学高三年级成绩分析表"));
    QCOMPARE(t.grid()->GetItemText(0, 0), std::string("学校"));
    QCOMPARE(t.grid()->GetRowCount(), 7);
    QCOMPARE(GridRow(t.grid(), 2).mid(0, 1), QStringList{"汀州第四中学"});
    QCOMPARE(t.grid()->GetItemText(4, 5), std::string("2"));
    QCOMPARE(t.grid()->m_arColWeights.front(), 10u);

    // The all-students ranking in its own window.
    QStringList ranking;
    bool escCloses = false;
    answers.When<CAllStudentList>([&ranking, &escCloses](CAllStudentList* d) {
      for (int r = 0; r < d->m_grid->GetRowCount(); ++r) ranking << GridRow(d->m_grid, r).join(QLatin1Char(','));
      // Esc pressed where the user is, in the grid, ends the window.
      d->m_grid->setFocus();
      QTest::keyClick(d->m_grid, Qt::Key_Escape);
      escCloses = !d->isVisible();
      if (!escCloses) d->reject();
    });
    ProgressWatcher progress;
    QVERIFY(t.frame->ExecuteCommand(tovik::ID_ALL_STUDENTS_RANKING));
    QVERIFY(answers.Done());
    QVERIFY(escCloses);
    QCOMPARE(ranking.size(), 7);
    QCOMPARE(ranking.at(0), QStringLiteral("学校,姓名,语文,数学,总分,名次"));
    QCOMPARE(ranking.at(1), QStringLiteral("临川实验中学,学生1-1,47,48,95,1"));
    QCOMPARE(ranking.at(6), QStringLiteral("汀州第四中学,学生1-2,35,35,70,6"));
    QCOMPARE(progress.shown, 1);
    QVERIFY(progress.texts.contains(QStringLiteral("正在对所有学生汇总处理，并排名显示，请稍候")));
    QCOMPARE(t.frame->GetProgressWindow(), nullptr);

    QVERIFY(t.frame->ExecuteCommand(tovik::ID_AVERAGE_COMPARE_CUSTOM));
    QCOMPARE(messages.texts.back(), std::string("111111111"));
  }

  void saveReopenWithProgressAndPassword() {
    QTemporaryDir dir;
    const std::string grades = WriteGradeFile(dir.filePath("甲.cj"), 11, {{{95, 80, 80}}});
    ScriptedFiles files;
    RecordedMessages messages;
    DialogAnswers answers;
    StartedTovik t(answers);
    NewSummary(t, answers);
    Import(t, answers, files, grades, 0, QStringLiteral("汀州第一中学"));
    t.doc->m_strPassword = "abc";
    const std::string saved = dir.filePath("汇总").toStdString();
    files.savePaths.push_back(saved);
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_SAVE));
    QCOMPARE(t.doc->m_strPath, saved + ".cjl");
    QCOMPARE(t.doc->m_bModified, 0);

    QVERIFY(t.frame->ExecuteCommand(ID_FILE_CLOSE));
    QCOMPARE(t.frame->windowTitle(), QStringLiteral("成绩统计"));
    QCOMPARE(t.tree()->topLevelItemCount(), 0);
    QVERIFY(t.grid()->isHidden());

    // Reopen: a wrong password is refused, the right one opens the file
    // while the progress window names the schools read.
    ProgressWatcher progress;
    files.openPaths.push_back(saved + ".cjl");
    answers.When<CInputPassword>([](CInputPassword* d) {
      TypeInto(d->m_editPassword, QStringLiteral("xyz"));
      QTest::keyClick(d->m_editPassword, Qt::Key_Return);
      QVERIFY(d->isVisible());
      TypeInto(d->m_editPassword, QStringLiteral("abc"));
      QTest::keyClick(d->m_editPassword, Qt::Key_Return);
    });
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_OPEN));
    QVERIFY(answers.Done());
    QCOMPARE(messages.Count("密码不对，请重输!"), 1);
    QCOMPARE(t.doc->m_strPath, saved + ".cjl");
    QCOMPARE(t.doc->m_strPassword, std::string("abc"));
    QCOMPARE(progress.shown, 1);
    QVERIFY(progress.texts.contains(QStringLiteral("正在读取的学校:  汀州第一中学")));
    QCOMPARE(progress.values.isEmpty() ? -1 : *std::max_element(progress.values.begin(), progress.values.end()), 100);
    QVERIFY(!t.grid()->isHidden());
    QTreeWidgetItem* school = t.tree()->topLevelItem(0)->child(0);
    QCOMPARE(school->childCount(), 1);
    ClickItem(t.tree(), school->child(0));
    QCOMPARE(t.grid()->GetRowCount(), 4);

    // Cancelling the prompt reads nothing; the document stays empty.
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_CLOSE));
    files.openPaths.push_back(saved + ".cjl");
    answers.When<CInputPassword>([](CInputPassword* d) { d->reject(); });
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_OPEN));
    QVERIFY(answers.Done());
    QVERIFY(t.doc->m_strPath.empty());
    QCOMPARE(t.tree()->topLevelItemCount(), 0);
  }

  // A grade whose fields are named with full-width forms: its formula comes
  // in through the import as written, and the summary saved, reopened and
  // saved again keeps it byte for byte.
  void fieldNamesWithFullWidthFormsKeepTheirFormulas() {
    QTemporaryDir dir;
    const std::string total = "=语文+数学（文）+物理２+英语Ａ";
    ::CMyDoc velmar;
    AddFullWidthNamedGrade(*velmar.GetGrade(11), total);
    velmar.m_nCurGrade = 11;
    const std::string grades = dir.filePath("全角.cj").toStdString();
    QVERIFY(velmar.WriteGradeFile(grades));
    ScriptedFiles files;
    RecordedMessages messages;
    DialogAnswers answers;
    StartedTovik t(answers);
    NewSummary(t, answers);
    Import(t, answers, files, grades, 0, QStringLiteral("汀州第一中学"));
    QCOMPARE(t.doc->m_pFieldSet->GetField(5)->m_szFormula, total);
    const std::string saved = dir.filePath("汇总").toStdString() + ".cjl";
    files.savePaths.push_back(saved);
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_SAVE));
    QCOMPARE(t.doc->m_strPath, saved);
    std::string first;
    QVERIFY(core::ReadWholeFile(saved, first));

    QVERIFY(t.frame->ExecuteCommand(ID_FILE_CLOSE));
    files.openPaths.push_back(saved);
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_OPEN));
    QCOMPARE(t.doc->m_strPath, saved);
    QCOMPARE(t.doc->m_pFieldSet->GetField(5)->m_szFormula, total);
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_SAVE));
    std::string again;
    QVERIFY(core::ReadWholeFile(saved, again));
    QVERIFY(again == first);
  }

  // An imported score is kept as a typed one is kept: "1e2" is the score
  // 100 in every table, and a number the file cannot give back is left
  // empty with the usual word.
  void importedScoresAreKeptAsTyped() {
    QTemporaryDir dir;
    const std::string grades = WriteGradeFile(dir.filePath("甲.cj"), 11, {{{180, 170, 160}}});
    {
      ::CMyDoc written;
      QCOMPARE(written.OpenFile(grades), 1);
      CCjTable& cls = *written.GetGrade(11)->GetClass(0);
      cls.SetText(0, 1, "1e2");
      cls.SetText(1, 1, "99999999999999999999");
      QCOMPARE(written.WriteGradeFile(grades), 1);
    }
    ScriptedFiles files;
    RecordedMessages messages;
    DialogAnswers answers;
    StartedTovik t(answers);
    NewSummary(t, answers);
    Import(t, answers, files, grades, 0, QStringLiteral("汀州第一中学"));
    QCOMPARE(messages.texts, std::vector<std::string>{
                                 "有1项不是数字，已留空。第一项：汀州第一中学(1)班第2行 语文“99999999999999999999”"});
    const CSchool& school = *t.doc->m_categories[0]->m_schools[0];
    QCOMPARE(school.m_classes[0]->GetText(0, 1), std::string("100"));
    QCOMPARE(school.m_classes[0]->GetText(1, 1), std::string());
    QCOMPARE(school.m_max[1], std::string("100"));
  }

  // Export is offered only while a table shows, and writes what it shows.
  void excelExportOfTheShownTable() {
    QTemporaryDir dir;
    const std::string grades = WriteGradeFile(dir.filePath("甲.cj"), 11, {{{95, 80, 80}}});
    ScriptedFiles files;
    RecordedMessages messages;
    DialogAnswers answers;
    StartedTovik t(answers);
    NewSummary(t, answers);
    QVERIFY(!t.frame->QueryCommand(ID_EXPORT_EXCEL).IsEnabled());
    Import(t, answers, files, grades, 0, QStringLiteral("汀州第一中学"));
    QVERIFY(!t.frame->QueryCommand(ID_EXPORT_EXCEL).IsEnabled());
    ClickItem(t.tree(), t.tree()->topLevelItem(0)->child(0)->child(0));
    QVERIFY(t.frame->QueryCommand(ID_EXPORT_EXCEL).IsEnabled());
    const QString xls = dir.filePath("班级Out");  // the name keeps its case
    files.savePaths.push_back(xls.toStdString());
    QVERIFY(t.frame->ExecuteCommand(ID_EXPORT_EXCEL));
    std::string bytes;
    QVERIFY(core::ReadWholeFile((xls + ".xls").toStdString(), bytes));
    QCOMPARE(bytes.substr(0, 4), std::string("\x09\x08\x08\x00", 4));
    QVERIFY(bytes.find("\xD3\xEF\xCE\xC4") != std::string::npos);  // 语文 in GBK
    QVERIFY(messages.texts.empty());
    messages.answers = {IDNO};  // 是否存盘?: let the new summary go
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_CLOSE));
    QVERIFY(!t.frame->QueryCommand(ID_EXPORT_EXCEL).IsEnabled());
  }

  // New, Open and Close start from an empty grid without a title; a node
  // without a table (a school where the fields hold no 总分) shows its own
  // title over an empty grid.
  void viewShowsOnlyWhatIsChosen() {
    QTemporaryDir dir;
    const std::string grades = WriteGradeFile(dir.filePath("甲.cj"), 11, {{{95, 80, 80}}});
    const std::string noTotal = WriteOneClassFile(
        dir.filePath("乙.cj"), {CFieldRecord("姓名", 8), CFieldRecord("语文", 5, 1, 150)}, {"学生甲", "120"}, 2);
    QVERIFY(!noTotal.empty());
    FirstSchoolTovik first(grades);
    ScriptedFiles& files = first.files;
    RecordedMessages& messages = first.messages;
    DialogAnswers& answers = first.answers;
    StartedTovik& t = first.t;
    QTreeWidgetItem* school = t.tree()->topLevelItem(0)->child(0);
    const std::string saved = dir.filePath("汇总.cjl").toStdString();
    files.savePaths.push_back(saved);
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_SAVE));
    auto expectEmpty = [&t](bool hidden) {
      QCOMPARE(t.grid()->GetRowCount(), 0);
      QCOMPARE(t.grid()->GetColumnCount(), 0);
      QCOMPARE(t.view()->m_title.m_strText, std::string());
      QCOMPARE(t.grid()->isHidden(), hidden);
    };

    // Ctrl+N over a shown class: the new summary shows nothing of it.
    ClickItem(t.tree(), school->child(0));
    QCOMPARE(t.grid()->GetRowCount(), 4);
    answers.When<CNewDlg>([](CNewDlg* d) {
      QTest::mouseClick(d->m_radioGrade[2], Qt::LeftButton);
      QTest::mouseClick(d->m_btnOk, Qt::LeftButton);
    });
    QApplication::setActiveWindow(t.frame);
    QVERIFY(QTest::qWaitForWindowActive(t.frame));
    QTest::keyClick(t.frame, Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(answers.Done(), 5000);
    QCOMPARE(t.doc->m_strPath, std::string("新文件"));
    expectEmpty(false);

    // No 总分: the school has no ranked table, only its title.
    Import(t, answers, files, noTotal, 0, QStringLiteral("汀州第一中学"));
    school = t.tree()->topLevelItem(0)->child(0);
    ClickItem(t.tree(), school->child(0));
    QCOMPARE(t.grid()->GetRowCount(), 3);
    ClickItem(t.tree(), school);
    QCOMPARE(t.view()->m_title.m_strText, std::string("汀州第一中学高三年级成绩分析表"));
    QCOMPARE(t.grid()->GetRowCount(), 0);

    // Opening after a shown table, and closing, likewise.
    ClickItem(t.tree(), school->child(0));
    messages.answers.push_back(IDNO);  // 是否存盘? of the new summary
    files.openPaths.push_back(saved);
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_OPEN));
    QCOMPARE(t.doc->m_strPath, saved);
    expectEmpty(false);
    ClickItem(t.tree(), t.tree()->topLevelItem(0)->child(0)->child(0));
    QCOMPARE(t.grid()->GetRowCount(), 4);
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_CLOSE));
    expectEmpty(true);
  }

  // A grade file with a field without a name, as an older Velmar could
  // leave it: the import says so in the words of opening while the summary
  // is as it was, before the school choice opens. Given up there, nothing
  // comes in; chosen, the class comes in with the field as it is.
  void importSaysAFieldWithoutANameFirst() {
    QTemporaryDir dir;
    const std::string unnamed = WriteOneClassFile(
        dir.filePath("甲.cj"), {CFieldRecord("姓名", 8), CFieldRecord("", 5, 1, 150), CFieldRecord("总分", 5, 1, 150)},
        {"学生甲"}, 1);
    QVERIFY(!unnamed.empty());
    ScriptedFiles files;
    RecordedMessages messages;
    DialogAnswers answers;
    StartedTovik t(answers);
    NewSummary(t, answers);
    const std::vector<std::string> said{std::string(kUnnamedFields) + "\n高三年级 第2个字段"};
    QTreeWidgetItem* school = t.tree()->topLevelItem(0)->child(0);
    files.openPaths.push_back(unnamed);
    answers.When<CSchoolChoice>([&](CSchoolChoice* d) {
      QCOMPARE(messages.texts, said);
      QCOMPARE(t.doc->m_pFieldSet->GetCount(), 0);
      ClickButton(d, "2");
    });
    QVERIFY(t.frame->ExecuteCommand(ID_IMPORT_CLASSES));
    QVERIFY(answers.Done());
    QCOMPARE(messages.texts, said);
    QCOMPARE(school->childCount(), 0);
    QVERIFY(!t.frame->QueryCommand(tovik::ID_ALL_STUDENTS_RANKING).IsEnabled());

    messages.texts.clear();
    Import(t, answers, files, unnamed, 0, QStringLiteral("汀州第一中学"));
    QCOMPARE(messages.texts, said);
    school = t.tree()->topLevelItem(0)->child(0);
    QCOMPARE(school->childCount(), 1);
    ClickItem(t.tree(), school->child(0));
    QCOMPARE(GridRow(t.grid(), 0), (QStringList{"姓名", "", "总分"}));
  }

  // A class shows the 名次 its file holds: its copy holds no ranks, so none
  // is made for it. Its school ranks all the school's students in the same
  // column, writing into the class's own cells, and the class still shows
  // what it holds afterwards.
  void aClassShowsTheRanksItHolds() {
    QTemporaryDir dir;
    FirstSchoolTovik first(WriteGradeFile(dir.filePath("甲.cj"), 11, {{{95, 80}, true}, {{90}, true}}));
    StartedTovik& t = first.t;
    QTreeWidgetItem* school = t.tree()->topLevelItem(0)->child(0);
    auto shownRanks = [&t](QTreeWidgetItem* item) {
      ClickItem(t.tree(), item);
      QStringList ranks;
      for (int r = 1; r < t.grid()->GetRowCount(); ++r) ranks << QString::fromStdString(t.grid()->GetItemText(r, 4));
      return ranks;
    };
    QCOMPARE(shownRanks(school->child(0)), (QStringList{"1", "2"}));
    QCOMPARE(shownRanks(school->child(1)), QStringList{"1"});
    QCOMPARE(shownRanks(school), (QStringList{"1", "2", "3"}));
    QCOMPARE(shownRanks(school->child(0)), (QStringList{"1", "2"}));
    QCOMPARE(shownRanks(school->child(1)), QStringList{"1"});
  }

  // A school name typed with blanks of either width around it, or picked
  // from the list where a file stored it so, is the school of that visible
  // name: no second school of the same name appears, and a new school is
  // stored without them.
  void schoolNamesReadWithoutBlanksOfEitherWidth() {
    QTemporaryDir dir;
    const std::string grades = WriteGradeFile(dir.filePath("甲.cj"), 11, {{{95, 80}}});
    ScriptedFiles files;
    RecordedMessages messages;
    DialogAnswers answers;
    StartedTovik t(answers);
    NewSummary(t, answers);
    const CSchoolGroup& city = *t.doc->m_categories[1];
    const std::string storedFifth = "汀州第五中学\u3000";  // as a file may hold it
    city.m_schools[1]->m_strName = storedFifth;
    Import(t, answers, files, grades, 1, QStringLiteral("汀州第四中学\u3000"));
    Import(t, answers, files, grades, 1, QStringLiteral("\u3000临川实验中学 "));
    files.openPaths.push_back(grades);
    answers.When<CSchoolChoice>([&storedFifth](CSchoolChoice* d) {
      PickComboEntry(d->m_cbCategory, 1);
      PickComboEntry(d->m_cbSchool, 1);
      QCOMPARE(d->m_cbSchool->currentText().toStdString(), storedFifth);
      ClickButton(d, "1");
    });
    QVERIFY(t.frame->ExecuteCommand(ID_IMPORT_CLASSES));
    QVERIFY(answers.Done());
    QVERIFY(messages.texts.empty());
    QCOMPARE(city.m_schools.size(), std::size_t(11));
    QCOMPARE(t.tree()->topLevelItem(1)->childCount(), 11);
    for (std::size_t s : {0, 1, 10}) QCOMPARE(city.m_schools[s]->m_classes.size(), std::size_t(1));
    QCOMPARE(city.m_schools[0]->m_strName, std::string("汀州第四中学"));
    QCOMPARE(city.m_schools[1]->m_strName, storedFifth);  // kept as the file wrote it
    QCOMPARE(city.m_schools[10]->m_strName, std::string("临川实验中学"));
  }

  // A large category makes the cells of the rows it shows only, yet shows
  // every student in rank order with the school first, scrolls to the last
  // and exports what it shows, as when every row had its cells.
  void largeCategoryShowsEveryStudent() {
    QTemporaryDir dir;
    // Two schools of 1,000 students with totals 1000 down to 1: each total
    // twice, the earlier school's student first.
    ClassSpec students;
    for (int total = 1000; total >= 1; --total) students.totals.push_back(total);
    ScriptedFiles files;
    RecordedMessages messages;
    DialogAnswers answers;
    StartedTovik t(answers);
    NewSummary(t, answers);
    Import(t, answers, files, WriteGradeFile(dir.filePath("甲.cj"), 11, {students}), 1, QStringLiteral("汀州第四中学"));
    Import(t, answers, files, WriteGradeFile(dir.filePath("乙.cj"), 11, {students}), 1, QStringLiteral("临川实验中学"));
    // The same students in another category too: a ranking of every student
    // ranks them otherwise.
    Import(t, answers, files, WriteGradeFile(dir.filePath("丙.cj"), 11, {students}), 0, QStringLiteral("汀州第一中学"));
    t.frame->resize(900, 600);
    QTreeWidgetItem* city = t.tree()->topLevelItem(1);
    ClickItem(t.tree(), city);
    CGridCtrl* grid = t.grid();
    QCOMPARE(t.view()->m_title.m_strText, std::string("市重点中学高三年级成绩分析表"));
    QCOMPARE(grid->GetRowCount(), 2001);
    QCOMPARE(GridRow(grid, 0), (QStringList{"学校", "姓名", "语文", "数学", "总分", "名次"}));
    QTRY_VERIFY(grid->IsRowMade(1));
    QVERIFY(grid->GetDeferredRowCount() > 1900);
    QCOMPARE(GridRow(grid, 1), (QStringList{"汀州第四中学", "学生1-1", "500", "500", "1000", "1"}));
    QCOMPARE(GridRow(grid, 2), (QStringList{"临川实验中学", "学生1-1", "500", "500", "1000", "1"}));
    QCOMPARE(GridRow(grid, 3).at(5), QStringLiteral("3"));
    QCOMPARE(GridRow(grid, 2000), (QStringList{"临川实验中学", "学生1-1000", "0", "1", "1", "1999"}));
    QCOMPARE(grid->GetItemFormat(1, 3), 0x8025u);

    // To the last student with End, as a user goes there.
    CRect first;
    QVERIFY(grid->GetCellRect(1, 1, &first));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      QPoint((first.left + first.right) / 2, (first.top + first.bottom) / 2));
    QTest::keyClick(grid, Qt::Key_End);
    QCOMPARE(grid->GetFocusCell(), CGridCellAddress(2000, 1));
    QVERIFY(grid->GetVisibleNonFixedCellRange().InRange(2000, 1));
    QTRY_VERIFY(grid->IsRowMade(2000));
    QCOMPARE(grid->GetCell(2000, 1)->m_strText, std::string("学生1-1000"));
    QCOMPARE(grid->GetCell(2000, 5)->m_strText, std::string("1999"));
    // Another ranking of the same rows (全体学生排名表) leaves the ranks
    // shown, made or not, as they were when the category was chosen.
    QVERIFY(!grid->IsRowMade(1000));
    const QString unmade = QString::fromStdString(grid->GetItemText(1000, 5));
    QVERIFY(t.doc->BuildAllStudentsTable() > 0);
    QCOMPARE(QString::fromStdString(grid->GetItemText(1000, 5)), unmade);
    QCOMPARE(grid->GetCell(2000, 5)->m_strText, std::string("1999"));
    const int waiting = grid->GetDeferredRowCount();
    QVERIFY(waiting > 1900);

    // Printing is not offered for the summary's tables: nothing opens.
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_PRINT));
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    QCOMPARE(GetAppMainWindow(), static_cast<QWidget*>(t.frame));
    QVERIFY(!QApplication::activeModalWidget());

    // The export writes every student without making their rows, byte for
    // byte as from the same table with every row made.
    auto exported = [&](const QString& name) {
      const QString path = dir.filePath(name);
      files.savePaths.push_back(path.toStdString());
      t.frame->UpdateCommandStates();
      std::string bytes;
      if (t.frame->ExecuteCommand(ID_EXPORT_EXCEL)) core::ReadWholeFile(path.toStdString(), bytes);
      return bytes;
    };
    const std::string workbook = exported(QStringLiteral("类别.xls"));
    QCOMPARE(grid->GetDeferredRowCount(), waiting);
    QVERIFY(workbook.find(core::Utf8ToGbk("学生1-1000")) != std::string::npos);
    for (int r = 0; r < grid->GetRowCount(); ++r) QVERIFY(grid->GetCell(r, 0));
    QCOMPARE(grid->GetDeferredRowCount(), 0);
    QVERIFY(exported(QStringLiteral("全部.xls")) == workbook);
    QVERIFY(messages.texts.empty());
  }

  void closingAsksToSaveOnce() {
    RecordedMessages messages;
    messages.answers.push_back(IDNO);
    DialogAnswers answers;
    StartedTovik t(answers);
    NewSummary(t, answers);
    QVERIFY(t.frame->close());
    QCOMPARE(messages.texts, (std::vector<std::string>{"是否存盘?"}));
  }

  void comparisonGroups() {
    QTemporaryDir dir;
    const std::string grades = WriteGradeFile(dir.filePath("甲.cj"), 11, {{{95}}});
    ScriptedFiles files;
    RecordedMessages messages;
    DialogAnswers answers;
    StartedTovik t(answers);
    NewSummary(t, answers);
    Import(t, answers, files, grades, 0, QStringLiteral("汀州第一中学"));
    auto addSchool = [](CSchoolGroupMyDefine* d, DialogAnswers& inner, int schoolIndex) {
      inner.When<CSchoolChoice>([schoolIndex](CSchoolChoice* c) {
        QVERIFY(c->findChild<QLabel*>("1040")->text().isEmpty());
        PickComboEntry(c->m_cbCategory, 0);
        PickComboEntry(c->m_cbSchool, schoolIndex);
        ClickButton(c, "1");
      });
      ClickItem(d->m_tree, d->m_tree->topLevelItem(1));
      QVERIFY(d->m_btnAdd->isEnabled() && !d->m_btnDelete->isEnabled());
      QTest::mouseClick(d->m_btnAdd, Qt::LeftButton);
      QVERIFY(inner.Done());
    };
    DialogAnswers inner;
    answers.When<CSchoolGroupMyDefine>([&](CSchoolGroupMyDefine* d) {
      QCOMPARE(d->m_tree->topLevelItemCount(), 10);
      QCOMPARE(d->m_tree->topLevelItem(9)->text(0), QStringLiteral("第十分组"));
      QVERIFY(!d->m_btnAdd->isEnabled() && !d->m_btnDelete->isEnabled());
      addSchool(d, inner, 0);
      addSchool(d, inner, 0);
      addSchool(d, inner, 2);
      QTreeWidgetItem* group = d->m_tree->topLevelItem(1);
      QCOMPARE(group->childCount(), 3);
      QVERIFY(group->isExpanded());
      // "删除" takes out the first member of that name only.
      ClickItem(d->m_tree, group->child(1));
      QVERIFY(d->m_btnDelete->isEnabled() && !d->m_btnAdd->isEnabled());
      QTest::mouseClick(d->m_btnDelete, Qt::LeftButton);
      QCOMPARE(d->m_tree->topLevelItem(1)->childCount(), 2);
      QTest::keyClick(d->m_tree, Qt::Key_Return);  // Enter does not close
      QVERIFY(d->isVisible());
      ClickButton(d, "2");
    });
    QVERIFY(t.frame->ExecuteCommand(tovik::ID_DEFINE_GROUPS));
    QVERIFY(answers.Done());
    const auto& members = t.doc->m_groups[1]->m_schools;
    QCOMPARE(members.size(), std::size_t(2));
    QCOMPARE(members[0]->m_strName, std::string("汀州第一中学"));
    QCOMPARE(members[1]->m_strName, std::string("汀州第三中学"));
    QVERIFY(messages.texts.empty());
  }
};

QTEST_MAIN(TovikEndToEndTest)
#include "TovikEndToEndTest.moc"
