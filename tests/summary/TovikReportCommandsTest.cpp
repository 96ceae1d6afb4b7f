// Tovik's report commands through the real frame: their enabling, the
// comparison tables, the band report of each subject, the top-N table, the
// band settings and the school-average charts stepping through the
// categories.
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>
#include <algorithm>
#include <functional>

#include "TovikTestSupport.h"
#include "app/ViewPrintPreview.h"
#include "app/WrapperView.h"
#include "platform/core/FileIo.h"
#include "platform/core/Gbk.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/PrintDriver.h"
#include "reports/charts/ImageReport.h"
#include "reports/charts/SchoolCjMap.h"
#include "reports/charts/ScrollBmp.h"
#include "summary/CjSubInfoDefine.h"
#include "summary/CjfxTable.h"
#include "summary/NewDlg.h"
#include "summary/SchoolChoice.h"
#include "summary/SchoolGroupMyDefine.h"
#include "summary/SummaryCommandIds.h"
#include "summary/TovikChartSource.h"
#include "summary/TovikReportCommands.h"

namespace {

// The five commands that need class tables in the summary. They are disabled with no file and on a
// new empty summary, enabled once schools are imported, and disabled again after close.
const unsigned kClassCommands[] = {tovik::ID_AVERAGE_COMPARISON, tovik::ID_RATES_AND_MAXIMA,
                                   tovik::ID_TOP_N_DISTRIBUTION, tovik::ID_SUMMARY_BAND_SETTINGS,
                                   tovik::ID_SCHOOL_AVERAGE_CHART};

// A started Tovik with the report commands joined as the program joins them.
struct ReportTovik : StartedTovik {
  // Adds a CReportCommands over the started document to the frame, so its ids answer QueryCommand
  // and ExecuteCommand.
  explicit ReportTovik(DialogAnswers& answers) : StartedTovik(answers) {
    frame->AddDocumentCommands(std::make_unique<tovik::CReportCommands>(*doc, frame));
  }
};

// Answers the new-summary dialog by clicking the third grade button (index 2) and then OK.
void NewSummary(StartedTovik& t, DialogAnswers& answers) {
  answers.When<CNewDlg>([](CNewDlg* d) {
    QTest::mouseClick(d->m_radioGrade[2], Qt::LeftButton);
    QTest::mouseClick(d->m_btnOk, Qt::LeftButton);
  });
  QVERIFY(t.frame->ExecuteCommand(ID_FILE_NEW));
  QVERIFY(answers.Done());
}

// Queues path as the next file to open. It then answers the school choice with the given category
// index and the school name, typed into the combo's cleared edit, and clicks the button named "1".
void Import(StartedTovik& t, DialogAnswers& answers, ScriptedFiles& files, const std::string& path, int category,
            const QString& school) {
  files.openPaths.push_back(path);
  answers.When<CSchoolChoice>([category, school](CSchoolChoice* d) {
    PickComboEntry(d->m_cbCategory, category);
    d->m_cbSchool->lineEdit()->clear();
    TypeInto(d->m_cbSchool->lineEdit(), school);
    ClickButton(d, "1");
  });
  QVERIFY(t.frame->ExecuteCommand(ID_IMPORT_CLASSES));
  QVERIFY(answers.Done());
}

// Two schools in the second category ("市重点中学"), none in the first:
// 语文 and 数学 average 44.5 and 49.5, 总分 89 and 99.
void ImportTwoSchools(StartedTovik& t, DialogAnswers& answers, ScriptedFiles& files, const QTemporaryDir& dir) {
  const std::string fourth = WriteGradeFile(dir.filePath("四中.cj"), 11, {{{96, 80}}, {{90, 90}}});
  const std::string lin = WriteGradeFile(dir.filePath("临川.cj"), 11, {{{100, 98}}});
  Import(t, answers, files, fourth, 1, QStringLiteral("汀州第四中学"));
  Import(t, answers, files, lin, 1, QStringLiteral("临川实验中学"));
}

// A started Tovik on a new summary of the two schools, where most cases
// begin.
struct TwoSchoolTovik {
  TwoSchoolTovik() {
    NewSummary(t, answers);
    ImportTwoSchools(t, answers, files, dir);
  }
  QTemporaryDir dir;
  ScriptedFiles files;
  RecordedMessages messages;
  DialogAnswers answers;
  ReportTovik t{answers};
};

// Counts pixels of exactly the given colour inside area, after clipping it to the image; an area
// wholly outside counts 0. The loops are inclusive because QRect's right and bottom are inclusive.
int CountPixels(const QImage& image, const QRect& area, QColor colour) {
  int n = 0;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.pixelColor(x, y) == colour) ++n;
  return n;
}

// Types into a grid cell with real keys and ends the edit with Enter.
void TypeIntoCell(CGridCtrl* grid, int row, int col, const QString& text) {
  CRect rect;
  grid->EnsureVisible(row, col);
  grid->GetCellRect(row, col, &rect);
  // Clicks the centre of the cell to make it current before typing.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
  // The first character, sent as a key to the grid, opens the in-place editor, and the rest goes
  // to that editor. toLatin1 suits only Latin-1 text, such as the digits and dashes used here.
  QTest::keyClick(grid, text.at(0).toLatin1());
  QWidget* editor = grid->GetInPlaceEditor();
  QVERIFY(editor);
  QTest::keyClicks(editor, text.mid(1));
  // Return ends the edit and keeps the typed text.
  QTest::keyClick(editor, Qt::Key_Return);
}

// The shown table written by 导出当前表到EXCEL.
std::string ExportShownTable(StartedTovik& t, ScriptedFiles& files, const QTemporaryDir& dir) {
  // Queues this path as the answer to the export's save dialog.
  const std::string path = dir.filePath(QStringLiteral("当前表.xls")).toStdString();
  files.savePaths.push_back(path);
  t.frame->UpdateCommandStates();
  // Returns an empty string when the command does not run; the result is also empty if the file
  // cannot be read.
  if (!t.frame->ExecuteCommand(ID_EXPORT_EXCEL)) return std::string();
  std::string bytes;
  core::ReadWholeFile(path, bytes);
  return bytes;
}

// The workbook holds GBK bytes, so the UTF-8 text is converted before searching.
bool Holds(const std::string& workbook, const char* text) {
  return workbook.find(core::Utf8ToGbk(text)) != std::string::npos;
}

// The primary screen minus 30 pixels of height. The rates table is expected to fill exactly this
// rectangle.
QRect WorkArea() {
  const QRect s = QGuiApplication::primaryScreen()->geometry();
  return QRect(0, 0, s.width(), s.height() - 30);
}

}  // namespace

class TovikReportCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ClearTovikSettings(); }

  void enablingFollowsClassTables() {
    QTemporaryDir dir;
    ScriptedFiles files;
    RecordedMessages messages;
    DialogAnswers answers;
    ReportTovik t(answers);
    auto enabled = [&t](unsigned id) { return t.frame->QueryCommand(id).IsEnabled(); };
    for (unsigned id : kClassCommands) QVERIFY2(!enabled(id), qPrintable(QString::number(id)));
    NewSummary(t, answers);
    for (unsigned id : kClassCommands) QVERIFY2(!enabled(id), qPrintable(QString::number(id)));
    // The band items have no rule; only the first sixteen fields have a report.
    QVERIFY(enabled(ID_BAND_REPORT_FIRST));
    QVERIFY(enabled(ID_BAND_REPORT_LAST));
    QVERIFY(!enabled(ID_BAND_REPORT_LAST + 1));

    ImportTwoSchools(t, answers, files, dir);
    for (unsigned id : kClassCommands) {
      QVERIFY2(enabled(id), qPrintable(QString::number(id)));
      t.frame->UpdateCommandStates();
      QVERIFY(t.frame->GetAction(id)->isEnabled());
    }

    messages.answers.push_back(IDNO);  // "是否存盘?": let the new summary go
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_CLOSE));
    for (unsigned id : kClassCommands) QVERIFY2(!enabled(id), qPrintable(QString::number(id)));
    QCOMPARE(messages.texts, std::vector<std::string>{"是否存盘?"});
  }

  void averageTableRect() {
    struct Case {
      CRect area, expected;
    };
    // Up to 800 x 570 the area is kept whole. Beyond that, each edge moves in by a tenth, with
    // truncation. For 1024 x 738: left 102, top 73, right 1024 * 0.9 = 921, bottom 738 * 0.9 =
    // 664. For 801 wide: right 720.
    for (const Case& c :
         {Case{CRect(0, 0, 800, 570), CRect(0, 0, 800, 570)}, Case{CRect(0, 0, 801, 570), CRect(80, 57, 720, 513)},
          Case{CRect(0, 0, 1024, 738), CRect(102, 73, 921, 664)}}) {
      const CRect r = tovik::CReportCommands::AverageTableRect(c.area);
      QCOMPARE(r.ToQRect(), c.expected.ToQRect());
    }
  }

  void commandsOpenTheirDialogs() {
    TwoSchoolTovik given;
    RecordedMessages& messages = given.messages;
    DialogAnswers& answers = given.answers;
    ReportTovik& t = given.t;

    // The comparison tables: the average one from its toolbar button.
    const QRect area = WorkArea();
    // The average table is expected in the shrunken middle rectangle, and the rates table in the
    // whole work area.
    const QRect middle = tovik::CReportCommands::AverageTableRect(CRect::FromQRect(area)).ToQRect();
    struct TableCase {
      unsigned id;
      std::string mode;
      QRect rect;
    };
    for (const TableCase& c : {TableCase{tovik::ID_AVERAGE_COMPARISON, "AVER_REPORT", middle},
                               TableCase{tovik::ID_RATES_AND_MAXIMA, "PER_GOOD2OVER_MAX", area}}) {
      bool seen = false;
      // Checks the table's mode, document and window rectangle, and that its grid has rows beyond
      // the heading, then closes it with its own close button.
      answers.When<tovik::CCjfxTable>([&](tovik::CCjfxTable* d) {
        seen = true;
        QCOMPARE(d->m_strMode, c.mode);
        QCOMPARE(d->m_pDoc, t.doc);
        QCOMPARE(d->m_rcWindow.ToQRect(), c.rect);
        QVERIFY(d->GetGrid()->GetRowCount() > 1);
        QTest::mouseClick(d->GetButton(tovik::CCjfxTable::IDC_CLOSE), Qt::LeftButton);
      });
      // Clicking the toolbar button, rather than calling ExecuteCommand, also checks that the
      // action is wired to the command.
      QWidget* button = t.frame->GetToolBar()->widgetForAction(t.frame->GetAction(c.id));
      QVERIFY(button);
      QTest::mouseClick(button, Qt::LeftButton);
      // Retries, because the dialog may be handled after the click returns.
      QTRY_VERIFY(answers.Done());
      QVERIFY(seen);
      QVERIFY(!QApplication::activeModalWidget());
    }

    // The band dialog in each of its modes; the band items from the menu.
    QList<QAction*> bandItems = t.frame->GetBandMenu()->actions();
    // 名次, of full score 0, is no subject and has no bands.
    QCOMPARE(bandItems.size(), 3);  // 语文, 数学, 总分
    struct BandCase {
      std::function<void()> run;
      std::string mode;
      int field;
      QString title;
    };
    const QString defined = QStringLiteral("总分及分数段设数");
    // The two subject items from the band menu give a Report with field 1 or 3 and the subject in
    // the title. Top-N and band settings open the same dialog with field -1 and a shared title.
    const BandCase cases[] = {
        {[&] { bandItems[0]->trigger(); }, "Report", 1, QStringLiteral("分段统计人数表 [ 科目: 语文 满分: 150]")},
        {[&] { bandItems[2]->trigger(); }, "Report", 3, QStringLiteral("分段统计人数表 [ 科目: 总分 满分: 300]")},
        {[&] { QVERIFY(t.frame->ExecuteCommand(tovik::ID_TOP_N_DISTRIBUTION)); }, "PrevN_NUM", -1, defined},
        {[&] { QVERIFY(t.frame->ExecuteCommand(tovik::ID_SUMMARY_BAND_SETTINGS)); }, "Define", -1, defined},
    };
    for (const BandCase& c : cases) {
      bool seen = false;
      answers.When<tovik::CCjSubInfoDefine>([&](tovik::CCjSubInfoDefine* d) {
        seen = true;
        QCOMPARE(d->m_strMode, c.mode);
        QCOMPARE(d->m_nField, c.field);
        QCOMPARE(d->m_pDoc, t.doc);
        QCOMPARE(d->windowTitle(), c.title);
        // Cancel is used, so no case changes the bands.
        QTest::mouseClick(d->GetCancelButton(), Qt::LeftButton);
      });
      c.run();
      QTRY_VERIFY(answers.Done());
      QVERIFY(seen);
    }

    // The band settings' OK stores what the grid holds.
    answers.When<tovik::CCjSubInfoDefine>([](tovik::CCjSubInfoDefine* d) {
      CGridCtrl* grid = d->GetGrid();
      // Row 3 is 总分 and column 2 holds its band text. After OK the text is stored as m_bands[3].
      grid->SetItemText(3, 2, "200-0");  // 总分
      QTest::mouseClick(d->GetOkButton(), Qt::LeftButton);
    });
    QVERIFY(t.frame->ExecuteCommand(tovik::ID_SUMMARY_BAND_SETTINGS));
    QTRY_VERIFY(answers.Done());
    QCOMPARE(t.doc->m_pFieldSet->m_bands[3], std::string("200-0"));
    QVERIFY(messages.texts.empty());
  }

  // Whatever command changes the summary, the node chosen in the tree stays
  // chosen, and the view and its export show that node as it is now.
  void changesKeepTheChosenNodeCurrent_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("exported");
    // Import adds 临川实验中学, giving the city table 5 rows with it first. Bands and groups add no
    // students, so 3 rows remain with 汀州第四中学 first.
    QTest::newRow("导入班级表") << QStringLiteral("import") << 5 << QStringLiteral("临川实验中学");
    QTest::newRow("统计用分数段设定") << QStringLiteral("bands") << 3 << QStringLiteral("汀州第四中学");
    QTest::newRow("自定义比较学校") << QStringLiteral("groups") << 3 << QStringLiteral("汀州第四中学");
  }
  void changesKeepTheChosenNodeCurrent() {
    QFETCH(QString, command);
    QFETCH(int, rows);
    QFETCH(QString, exported);
    QTemporaryDir dir;
    ScriptedFiles files;
    RecordedMessages messages;
    DialogAnswers answers;
    ReportTovik t(answers);
    NewSummary(t, answers);
    Import(t, answers, files, WriteGradeFile(dir.filePath("四中.cj"), 11, {{{96, 80}}}), 1,
           QStringLiteral("汀州第四中学"));
    // The city category's node; with one school its table has 3 rows.
    QTreeWidgetItem* city = t.tree()->topLevelItem(1);
    ClickItem(t.tree(), city);
    QCOMPARE(t.grid()->GetRowCount(), 3);

    // A separate set of answers for the school choice that opens from inside the groups dialog,
    // while the outer handler is still running.
    DialogAnswers inner;
    if (command == "import") {
      Import(t, answers, files, WriteGradeFile(dir.filePath("临川.cj"), 11, {{{100, 98}}}), 1,
             QStringLiteral("临川实验中学"));
    } else if (command == "bands") {
      answers.When<tovik::CCjSubInfoDefine>([](tovik::CCjSubInfoDefine* d) {
        TypeIntoCell(d->GetGrid(), 1, 2, QStringLiteral("-100-60-"));
        QTest::mouseClick(d->GetOkButton(), Qt::LeftButton);
      });
      QVERIFY(t.frame->ExecuteCommand(tovik::ID_SUMMARY_BAND_SETTINGS));
    } else {
      // A school typed in the school choice joins the first category.
      answers.When<CSchoolGroupMyDefine>([&inner](CSchoolGroupMyDefine* d) {
        inner.When<CSchoolChoice>([](CSchoolChoice* c) {
          PickComboEntry(c->m_cbCategory, 0);
          c->m_cbSchool->lineEdit()->clear();
          TypeInto(c->m_cbSchool->lineEdit(), QStringLiteral("青石桥实验中学"));
          ClickButton(c, "1");
        });
        ClickItem(d->m_tree, d->m_tree->topLevelItem(0));
        QTest::mouseClick(d->m_btnAdd, Qt::LeftButton);
        QVERIFY(inner.Done());
        ClickButton(d, "2");
      });
      QVERIFY(t.frame->ExecuteCommand(tovik::ID_DEFINE_GROUPS));
    }
    QTRY_VERIFY(answers.Done());
    QVERIFY(messages.texts.empty());

    // The node is fetched again rather than relying on the pointer taken before the command.
    city = t.tree()->topLevelItem(1);
    QCOMPARE(t.tree()->currentItem(), city);
    QVERIFY(city->isSelected());
    QCOMPARE(t.view()->m_title.m_strText, std::string("市重点中学高三年级成绩分析表"));
    QCOMPARE(t.grid()->GetRowCount(), rows);
    QCOMPARE(t.grid()->GetItemText(1, 0), exported.toStdString());
    // The export of the shown table must hold the same school as its first row.
    const std::string workbook = ExportShownTable(t, files, dir);
    QVERIFY(Holds(workbook, exported.toUtf8().constData()));

    if (command != "groups") return;
    // The new school is in the tree, and choosing it shows its (empty) table.
    QTreeWidgetItem* province = t.tree()->topLevelItem(0);
    // The typed school is the last child of the first category.
    QTreeWidgetItem* made = province->child(province->childCount() - 1);
    QCOMPARE(made->text(0), QStringLiteral("青石桥实验中学"));
    ClickItem(t.tree(), made);
    QCOMPARE(t.view()->m_title.m_strText, std::string("青石桥实验中学高三年级成绩分析表"));
    // The new school has no students, so only the heading row shows.
    QCOMPARE(GridRow(t.grid(), 0), (QStringList{"姓名", "语文", "数学", "总分", "名次"}));
    QCOMPARE(t.grid()->GetRowCount(), 1);
  }

  // A class the school already holds is not imported again and is named;
  // the file's other classes come in.
  void classesAlreadyHeldAreNotImportedAgain() {
    QTemporaryDir dir;
    ScriptedFiles files;
    RecordedMessages messages;
    DialogAnswers answers;
    ReportTovik t(answers);
    NewSummary(t, answers);
    // The second file repeats the first file's two classes and adds a third. The school therefore
    // gains only class 3, and both repeats are named in one message.
    const std::string two = WriteGradeFile(dir.filePath("两班.cj"), 11, {{{96, 80}}, {{90}}});
    const std::string three = WriteGradeFile(dir.filePath("三班.cj"), 11, {{{96, 80}}, {{90}}, {{70}}});
    Import(t, answers, files, two, 1, QStringLiteral("汀州第四中学"));
    Import(t, answers, files, three, 1, QStringLiteral("汀州第四中学"));
    QCOMPARE(messages.texts, std::vector<std::string>{"汀州第四中学(1)班己存在\n汀州第四中学(2)班己存在"});
    QTreeWidgetItem* school = t.tree()->topLevelItem(1)->child(0);
    QCOMPARE(school->text(0), QStringLiteral("汀州第四中学"));
    QCOMPARE(school->childCount(), 3);
    ClickItem(t.tree(), school);
    QCOMPARE(t.grid()->GetRowCount(), 5);  // 2 + 1 + 1 students

    // The same file again adds nothing.
    messages.texts.clear();
    // A third import of the same file gives one message and adds no class or row.
    Import(t, answers, files, three, 1, QStringLiteral("汀州第四中学"));
    QCOMPARE(messages.texts.size(), std::size_t(1));
    QCOMPARE(t.tree()->topLevelItem(1)->child(0)->childCount(), 3);
    QCOMPARE(t.grid()->GetRowCount(), 5);
  }

  // A band text changed in 统计用分数段设定 marks the summary, so that
  // closing asks "是否存盘?"; 取消 goes back with the change kept, 否 closes
  // and the file keeps its bands; OK without a change asks nothing. A new
  // summary whose file choice is given up after 是 stays open too.
  void bandSettingsAskAtClose_data() {
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("change");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("changed, 取消 goes back") << true << true << int(IDCANCEL) << false;
    QTest::newRow("changed, 否 closes") << true << true << int(IDNO) << true;
    QTest::newRow("OK only, nothing asked") << true << false << int(IDCANCEL) << true;
    QTest::newRow("new summary, 是, no file chosen") << false << true << int(IDYES) << false;
  }

  void bandSettingsAskAtClose() {
    QFETCH(bool, saved);
    QFETCH(bool, change);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    TwoSchoolTovik given;
    RecordedMessages& messages = given.messages;
    DialogAnswers& answers = given.answers;
    ReportTovik& t = given.t;
    const std::string path = given.dir.filePath(QStringLiteral("汇总.cjl")).toStdString();
    // A saved summary starts unmodified. An unsaved one stays a new summary named 新文件, still
    // modified from its imports.
    if (saved) {
      given.files.savePaths.push_back(path);
      QVERIFY(t.frame->ExecuteCommand(ID_FILE_SAVE));
      QCOMPARE(t.doc->m_bModified, 0);
    }
    // The bands before the dialog, compared at the end with what the saved file holds.
    const std::vector<std::string> before = t.doc->m_pFieldSet->m_bands;
    answers.When<tovik::CCjSubInfoDefine>([change](tovik::CCjSubInfoDefine* d) {
      QCOMPARE(d->GetGrid()->GetItemText(1, 0), std::string("语文"));
      if (change) TypeIntoCell(d->GetGrid(), 1, 2, QStringLiteral("-100-60-"));
      QTest::mouseClick(d->GetOkButton(), Qt::LeftButton);
    });
    QVERIFY(t.frame->ExecuteCommand(tovik::ID_SUMMARY_BAND_SETTINGS));
    QTRY_VERIFY(answers.Done());
    // Only a saved summary whose OK changed nothing stays unmodified. A new summary is marked
    // already, and a changed band marks the other.
    QCOMPARE(t.doc->m_bModified, saved && !change ? 0 : 1);

    messages.texts.clear();
    // One answer is queued for the "是否存盘?" question that close may ask.
    messages.answers = {answer};
    // close returns whether the frame closed. With 取消, or with 是 and no file chosen, it stays open
    // with the change kept.
    QCOMPARE(t.frame->close(), closed);
    QCOMPARE(messages.Count("是否存盘?"), saved && !change ? 0 : 1);
    if (!closed) {
      QVERIFY(t.frame->isVisible());
      QCOMPARE(t.doc->m_bModified, 1);
      QCOMPARE(t.doc->m_pFieldSet->m_bands[1], std::string("-100-60-"));
      QCOMPARE(t.doc->m_strPath, saved ? path : std::string("新文件"));
    }
    if (!saved) return;
    // Reads the saved file into a separate document. Its bands match those from before the dialog,
    // because closing with 否 or OK alone never wrote the change.
    tovik::CMyDoc check;
    QVERIFY(check.OpenFile(path));
    QCOMPARE(check.m_pFieldSet->m_bands, before);
  }

  // A stored band string that cannot be read is said once at opening; its
  // report has no bands, and the settings take it only mended.
  void unreadableStoredBandStringIsSaidOnceAndLeftOut() {
    TwoSchoolTovik given;
    RecordedMessages& messages = given.messages;
    DialogAnswers& answers = given.answers;
    ReportTovik& t = given.t;
    // Commas are not the separator the bands accept, so this string cannot be read.
    t.doc->m_pFieldSet->m_bands[1] = "90,80,70,60";  // as a file from elsewhere holds it
    const std::string path = given.dir.filePath("汇总.cjl").toStdString();
    // Written straight to the file, bypassing the settings dialog, whose OK would refuse this
    // text.
    QCOMPARE(t.doc->WriteSummaryFile(path), 1);
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_CLOSE));
    QVERIFY(messages.texts.empty());

    given.files.openPaths.push_back(path);
    QVERIFY(t.frame->ExecuteCommand(ID_FILE_OPEN));
    QCOMPARE(messages.texts,
             std::vector<std::string>{
                 "下列科目的分段信息无法读取，分数段分析表不列它们的分段，请在“统计用分数段设定”中重填：\n"
                 "高三年级 语文“90,80,70,60”：分段信息只能写正整数，用“-”隔开(如90-80-70-60)"});

    std::vector<std::string> heading;
    // The report for 语文 lists only the three fixed columns, since its unreadable bands are left
    // out.
    answers.When<tovik::CCjSubInfoDefine>([&](tovik::CCjSubInfoDefine* d) {
      for (int c = 0; c < d->GetGrid()->GetColumnCount(); ++c) heading.push_back(d->GetGrid()->GetItemText(0, c));
      QTest::mouseClick(d->GetCancelButton(), Qt::LeftButton);
    });
    t.frame->GetBandMenu()->actions().value(0)->trigger();
    QTRY_VERIFY(answers.Done());
    QCOMPARE(heading, (std::vector<std::string>{"类别", "学校", "总人数"}));

    // The first OK is refused with a message and the dialog stays open. The mended text 90-60 is
    // then accepted by the second OK.
    answers.When<tovik::CCjSubInfoDefine>([&](tovik::CCjSubInfoDefine* d) {
      QTest::mouseClick(d->GetOkButton(), Qt::LeftButton);
      QCOMPARE(messages.texts.back(), std::string("语文的分段信息只能写正整数，用“-”隔开(如90-80-70-60)!"));
      QVERIFY(d->isVisible());
      TypeIntoCell(d->GetGrid(), 1, 2, QStringLiteral("90-60"));
      QTest::mouseClick(d->GetOkButton(), Qt::LeftButton);
    });
    QVERIFY(t.frame->ExecuteCommand(tovik::ID_SUMMARY_BAND_SETTINGS));
    QTRY_VERIFY(answers.Done());
    QCOMPARE(t.doc->m_pFieldSet->m_bands[1], std::string("90-60"));
    // Two messages in all: one at opening and one for the refused OK.
    QCOMPARE(messages.texts.size(), std::size_t(2));
  }

  // Tovik's tables preview their pages in the same frame as Velmar's grids;
  // closing the preview brings the table back.
  void tablesPreviewTheirPages() {
    TwoSchoolTovik given;
    DialogAnswers& answers = given.answers;
    ReportTovik& t = given.t;
    int pages = 0;
    bool previewedItsGrid = false;
    QString title;
    answers.When<tovik::CCjfxTable>([&](tovik::CCjfxTable* d) {
      // While the preview is open it is the application's main window, so it is found there.
      QTest::mouseClick(d->GetButton(tovik::CCjfxTable::IDC_PREVIEW), Qt::LeftButton);
      QPointer<QWidget> preview = GetAppMainWindow();
      auto* view = preview ? preview->findChild<CViewPrintPreview*>() : nullptr;
      if (view && view->GetPreviewView()) {
        previewedItsGrid = view->m_pGrid.data() == d->GetGrid();
        title = preview->windowTitle();
        pages = view->GetPreviewView()->GetPageCount();
        preview->close();
        // Waits until the preview window is actually destroyed.
        QTRY_VERIFY(preview.isNull());
      }
      // Once the preview is gone, the grid's preview flag is cleared.
      QVERIFY(!d->GetGrid()->m_bPreviewOpen);
      QTest::mouseClick(d->GetButton(tovik::CCjfxTable::IDC_CLOSE), Qt::LeftButton);
    });
    QVERIFY(t.frame->ExecuteCommand(tovik::ID_RATES_AND_MAXIMA));
    QTRY_VERIFY(answers.Done());
    QVERIFY(previewedItsGrid);
    QCOMPARE(title, QStringLiteral("汀州册打印预览"));
    QVERIFY(pages >= 1);
    // The frame is the main window again after the preview closes.
    QCOMPARE(GetAppMainWindow(), static_cast<QWidget*>(t.frame));
    QVERIFY(t.frame->isVisible());
  }

  void chartStepsThroughCategories() {
    TwoSchoolTovik given;
    RecordedMessages& messages = given.messages;
    DialogAnswers& answers = given.answers;
    ReportTovik& t = given.t;

    bool seen = false;
    answers.When<CImageReport>([&](CImageReport* report) {
      seen = true;
      // The first category has no students: title and buttons, no chart.
      QCOMPARE(report->windowTitle(), QStringLiteral("各校平均分分析表 [ 省重点中学 ]"));
      QCOMPARE(report->m_pPrev->text(), QStringLiteral("上一类学校"));
      QVERIFY(!report->m_pPrev->isEnabled());
      QVERIFY(report->m_pNext->isEnabled());
      CSchoolCjMap* map = report->m_pHost->GetMap();
      QVERIFY(map && map->isHidden());
      QVERIFY(report->m_pHost->GetHScrollBar()->isHidden());
      QVERIFY(report->m_pHost->GetVScrollBar()->isHidden());

      QTest::mouseClick(report->m_pNext, Qt::LeftButton);
      QCOMPARE(report->windowTitle(), QStringLiteral("各校平均分分析表 [ 市重点中学 ]"));
      QVERIFY(report->m_pPrev->isEnabled());
      QVERIFY(!report->m_pNext->isEnabled());
      QCOMPARE(map->m_nCategory, 1);
      QVERIFY(map->isVisible());
      const cardchart::CChartData& data = map->m_data;
      QCOMPARE(data.m_nCharts, 3);  // 名次 has no average above 0
      const std::vector<std::string> titles{"语文平均分比较表", "数学平均分比较表", "总分平均分比较表"};
      for (int k = 0; k < 3; ++k) {
        const cardchart::CChartSeries& s = data.m_series[static_cast<std::size_t>(k)];
        QCOMPARE(s.title, titles[static_cast<std::size_t>(k)]);
        // The chart lists schools with the highest average first. 临川实验中学 leads here, although in
        // the source's member order it comes last.
        QCOMPARE(s.labels, (std::vector<std::string>{"临川实验中学", "汀州第四中学"}));
        QCOMPARE(s.percents, (std::vector<unsigned>{100, 50}));
      }
      QCOMPARE(data.m_series[2].values, (std::vector<float>{99.0f, 89.0f}));

      const QImage image = map->grab().toImage();
      for (int k = 0; k < 3; ++k) {
        const cardchart::CChartGeometry g = data.Geometry(k);
        for (const cardchart::CChartBar& bar : g.bars) {
          // A 30 x 30 square inset 2 pixels into each bar's front face. More than 800 of its 900
          // pixels must be pure red.
          const QRect front(bar.front.left + 2, bar.front.top + 2, 30, 30);
          QVERIFY(CountPixels(image, front, QColor(255, 0, 0)) > 800);
        }
      }

      // Back to the empty category; Esc closes the charts.
      QTest::mouseClick(report->m_pPrev, Qt::LeftButton);
      QCOMPARE(report->windowTitle(), QStringLiteral("各校平均分分析表 [ 省重点中学 ]"));
      QVERIFY(map->isHidden());
      // Escape closes the report, so ExecuteCommand can return.
      QTest::keyClick(report, Qt::Key_Escape);
    });
    QVERIFY(t.frame->ExecuteCommand(tovik::ID_SCHOOL_AVERAGE_CHART));
    QVERIFY(answers.Done());
    QVERIFY(seen);
    QVERIFY(messages.texts.empty());
  }

  // The source's data, read straight from the document.
  void chartSourceData() {
    TwoSchoolTovik given;
    ReportTovik& t = given.t;

    tovik::CTovikChartSource source(*t.doc);
    // Two categories. Asking for the name of index 2, out of range, gives an empty string, and the
    // source starts at category 0.
    QCOMPARE(source.GetCategoryCount(), 2);
    QCOMPARE(source.GetCategoryName(1), std::string("市重点中学"));
    QCOMPARE(source.GetCategoryName(2), std::string());
    QCOMPARE(source.GetCategory(), 0);

    cardchart::CChartInput input;
    input.subjects.resize(1);
    // Category 0 has no schools, so the state is Empty and input keeps the one subject it was
    // given.
    QCOMPARE(source.GetChartInput(input), cardchart::IChartSource::State::Empty);
    QCOMPARE(input.subjects.size(), std::size_t(1));  // untouched

    // Indexes outside 0..1 are ignored, and the category stays 0.
    for (int outside : {-1, 2}) {
      source.SetCategory(outside);
      QCOMPARE(source.GetCategory(), 0);
    }
    source.SetCategory(1);
    QCOMPARE(source.GetChartInput(input), cardchart::IChartSource::State::Ready);
    // Every numeric field, every school in member order (the imported one last).
    QCOMPARE(input.subjects.size(), std::size_t(4));
    // 名次 is part of the input here, although the chart shows only three subjects.
    QCOMPARE(input.subjects[3].name, std::string("名次"));
    const CSchoolGroup& city = *t.doc->m_categories[1];
    const std::vector<cardchart::CChartGroup>& groups = input.subjects[0].groups;
    QCOMPARE(groups.size(), city.m_schools.size());
    for (std::size_t i = 0; i < groups.size(); ++i) QCOMPARE(groups[i].label, city.m_schools[i]->m_strName);
    QCOMPARE(groups.back().label, std::string("临川实验中学"));
    // Averages come as text with one decimal place.
    QCOMPARE(groups.back().average, std::string("49.5"));
    const CSchool* fourth = city.FindLastSchool("汀州第四中学");
    QVERIFY(fourth);
    // The fourth school's place in member order, used to pick its entry in the 总分 groups.
    const std::size_t at = static_cast<std::size_t>(std::find(city.m_schools.begin(), city.m_schools.end(), fourth) -
                                                    city.m_schools.begin());
    QCOMPARE(input.subjects[2].groups[at].average, std::string("89.0"));
  }
};

QTEST_MAIN(TovikReportCommandsTest)
#include "TovikReportCommandsTest.moc"
