// Tovik's start-up and frame: menus, toolbar, panes, command states, the
// About box, the start list with the sample file, the command line; and the
// sample file itself, which must be what its recipe makes.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>

#include <csignal>

#include "TovikTestSupport.h"
#include "app/NewWizard.h"
#include "grid/StatLink.h"
#include "model/GradeFileParser.h"
#include "model/LengthString.h"
#include "platform/core/FileIo.h"
#include "platform/core/Gbk.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "summary/AboutDlg.h"
#include "summary/SummaryCommandIds.h"
#include "summary/model/SummaryFile.h"

namespace {

// The sample summary kept with the resources. Most cases copy it into a temporary folder first, so
// that opening, saving or overwriting a copy leaves the resource itself unchanged.
const QString kSampleResource = QStringLiteral(VELMAR_SOURCE_DIR "/resources/示例文件.cjl");

// Writes n entries, File1 to Filen, under the "Recent File List" group of the program's settings,
// each naming a path under /tmp that need not exist. With n = 0 nothing is written, and together
// with the clearing in init the list stays empty.
void FillRecentFiles(int n) {
  QSettings settings(QString::fromUtf8(CTovikApp::kRegistryKey), QString::fromUtf8(CTovikApp::kAppName));
  settings.beginGroup(QStringLiteral("Recent File List"));
  // Keys count from 1, so n = 10 writes File1 through File10.
  for (int i = 1; i <= n; ++i)
    settings.setValue(QStringLiteral("File%1").arg(i), QStringLiteral("/tmp/近%1.cjl").arg(i));
}

}  // namespace

class TovikFrameTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every case, so recent files and other settings left by an earlier case cannot
  // change what the start list or the dialogs show.
  void init() { ClearTovikSettings(); }

  void startsWithToviksMenusToolbarAndPanes() {
    DialogAnswers answers;
    StartedTovik t(answers);
    QVERIFY(t.ok);
    // Exactly one title passed through the dialog answers while starting with no file, and it is
    // this one. Any other dialog at start-up fails here.
    QCOMPARE(answers.seenTitles, (std::vector<QString>{QStringLiteral("中小学岚溪簿")}));
    QStringList menus;
    for (QAction* a : t.frame->menuBar()->actions()) menus << a->text();
    QCOMPARE(menus,
             (QStringList{"文件操作(&F)", "班级管理", "成绩报表(&V)", "图表分析", "报表设置(&S)", "系统帮助(&H)"}));
    QList<unsigned> toolbar;
    // A separator is recorded as 0 and every other button as the command id held in its data. The
    // comparison therefore checks both the order of the buttons and where the groups break.
    for (QAction* a : t.frame->GetToolBar()->actions()) toolbar << (a->isSeparator() ? 0u : a->data().toUInt());
    QCOMPARE(toolbar, (QList<unsigned>{57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 32841, 32842, 32836, 32840, 0,
                                       57607, 0, 57664}));
    QCOMPARE(t.frame->GetAction(32836)->statusTip(), QStringLiteral("全体学生汇总表"));
    QCOMPARE(t.frame->GetAction(32840)->text(), QStringLiteral("前N名分布情况"));
    QVERIFY(!t.frame->GetAction(32840)->isCheckable());  // no key sounds here
    QCOMPARE(t.frame->windowTitle(), QStringLiteral("泽川市学生汀州录 V2009"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("各校汀州册"));
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // The left pane of the splitter takes a seventh of the primary screen's width, by integer
    // division; for example, 1920 / 7 gives 274.
    QCOMPARE(t.frame->GetSplitter()->sizes().at(0), screenWidth / 7);
    QCOMPARE(t.frame->GetSplitter()->widget(1), static_cast<QWidget*>(t.view()));

    // Nothing open: only the file commands that need no file.
    struct Row {
      unsigned id;
      bool enabled;
    } rows[] = {{ID_FILE_NEW, true},      {ID_FILE_OPEN, true},     {ID_FILE_SAVE, false},
                {ID_FILE_CLOSE, false},   {ID_SET_PASSWORD, false}, {ID_IMPORT_CLASSES, true},
                {ID_DELETE_CLASS, false}, {ID_EXPORT_EXCEL, false}, {ID_FILE_PRINT, false},
                {32836, false},           {32881, false},           {32882, false}};
    for (const Row& row : rows)
      QVERIFY2(t.frame->QueryCommand(row.id).IsEnabled() == row.enabled, qPrintable(QString::number(row.id)));
  }

  void aboutBoxHasThreeLinks() {
    DialogAnswers answers;
    StartedTovik t(answers);
    QStringList seen;
    // The handler collects the title, every label's text, and the targets of those links named
    // 1073, 1074 and 1075 that exist. It then accepts the box so that ExecuteCommand can return.
    answers.When<tovik::CAboutDlg>([&seen](tovik::CAboutDlg* d) {
      seen << d->windowTitle();
      for (QLabel* label : d->findChildren<QLabel*>()) seen << label->text();
      for (const char* id : {"1073", "1074", "1075"})
        if (auto* link = d->findChild<CStaticLink*>(QString::fromLatin1(id))) seen << link->m_target.GetText();
      d->accept();
    });
    QVERIFY(t.frame->ExecuteCommand(ID_APP_ABOUT));
    QVERIFY(answers.Done());
    // The title is always the first entry, because it is added before any label.
    QCOMPARE(seen.at(0), QStringLiteral("关于 各校学生汀州册"));
    QVERIFY(seen.contains(QStringLiteral("泽川市学生汀州录 V2009")));
    for (const char* target :
         {tovik::CAboutDlg::kMailTarget, tovik::CAboutDlg::kWebTarget, tovik::CAboutDlg::kDownloadTarget})
      QVERIFY(seen.contains(QString::fromUtf8(target)));
  }

  // With 0 or 9 recent files the sample is offered; with 10 it is not. The sample therefore needs
  // a free place among ten.
  void startListOffersTheSampleWhenThereIsRoom_data() {
    QTest::addColumn<int>("recent");
    QTest::addColumn<bool>("offered");
    QTest::newRow("none") << 0 << true;
    QTest::newRow("nine") << 9 << true;
    QTest::newRow("ten") << 10 << false;
  }
  void startListOffersTheSampleWhenThereIsRoom() {
    QFETCH(int, recent);
    QFETCH(bool, offered);
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The sample is copied into a fresh folder, and that folder becomes the working folder. The
    // path opened later must lie in it, which shows that the start list looks for the sample in
    // the current folder.
    QVERIFY(QFile::copy(kSampleResource, dir.filePath(QStringLiteral("示例文件.cjl"))));
    QDir::setCurrent(dir.path());
    FillRecentFiles(recent);
    RecordedMessages messages;
    DialogAnswers answers;
    QStringList listed;
    // Records every entry, then chooses to open, selects the last row and accepts. When the sample
    // is offered it is that last row, so picking the last row opens it.
    answers.When<CNewWizard>([&listed](CNewWizard* d) {
      for (int i = 0; i < d->m_list->count(); ++i) listed << d->m_list->item(i)->text();
      QTest::mouseClick(d->m_radioOpen, Qt::LeftButton);
      d->m_list->setCurrentRow(d->m_list->count() - 1);
      d->accept();
    });
    StartedTovik t(answers, {}, false);
    // Restores the previous working folder straight after start-up. Later cases then do not run
    // inside a folder that is removed when dir goes out of scope.
    QDir::setCurrent(previous);
    // The start list holds every recent file plus one entry for the sample when offered: 9 recent
    // files give 10 entries, while 10 recent files stay at 10.
    QCOMPARE(static_cast<int>(t.app->m_startList.size()), offered ? recent + 1 : recent);
    QCOMPARE(listed.contains(QStringLiteral("多所学校成绩比较示例文件")), offered);
    if (offered) {
      // Picking it opens the sample.
      QCOMPARE(QString::fromStdString(t.doc->m_strPath), QDir(dir.path()).filePath(QStringLiteral("示例文件.cjl")));
      QCOMPARE(t.tree()->topLevelItemCount(), 2);
      // Only the first ten characters are compared, the part of the title that comes before the
      // text that follows the bracket.
      QCOMPARE(t.frame->windowTitle().left(10), QStringLiteral("高三年级成绩统计 ["));
    }
  }

  void commandLineFileOpensAtTheFirstPaint() {
    RecordedMessages messages;
    DialogAnswers answers;
    // The list given here serves as the command line. The file named there is opened with no
    // dialog at all, as the empty seenTitles below confirms.
    StartedTovik t(answers, {kSampleResource});
    QCOMPARE(t.doc->m_strPath, kSampleResource.toStdString());
    QVERIFY(answers.seenTitles.empty());
    QVERIFY(t.frame->QueryCommand(32836).IsEnabled());
    // Opening from the command line also puts the file at the head of the recent file list.
    QCOMPARE(t.app->GetRecentFileList().GetEntry(0), kSampleResource.toStdString());

    // A path that does not exist yields a message naming it and leaves no file open. The same
    // answers and messages carry over from the first start.
    StartedTovik missing(answers, {QStringLiteral("/nonexistent/缺.cjl")});
    QCOMPARE(messages.texts.back(), std::string("/nonexistent/缺.cjl 不存在!"));
    QVERIFY(missing.doc->m_strPath.empty());
  }

  // The program ignores the file-size signal, so a limit fails a save
  // instead of ending it; a damaged summary says under its message where
  // the reading stopped.
  void damagedFileSaysWhereItStopped() {
    // Resets SIGXFSZ to its default first. The check after start-up then shows that starting the
    // program set it to ignored, rather than the setting being inherited from the test runner.
    std::signal(SIGXFSZ, SIG_DFL);
    QTemporaryDir dir;
    std::string bytes;
    QVERIFY(core::ReadWholeFile(kSampleResource.toStdString(), bytes));
    const std::string path = dir.filePath(QStringLiteral("坏.cjl")).toStdString();
    // Dropping the last byte gives a summary cut short inside its data.
    QVERIFY(core::SaveFileAtomically(path, bytes.substr(0, bytes.size() - 1)));
    RecordedMessages messages;
    DialogAnswers answers;
    StartedTovik t(answers, {QString::fromStdString(path)});
    struct sigaction action {};
    // A null new action only reads the current setting.
    sigaction(SIGXFSZ, nullptr, &action);
    QVERIFY(action.sa_handler == SIG_IGN);
    QVERIFY(t.doc->m_strPath.empty());
    QCOMPARE(messages.texts.size(), std::size_t(1));
    // The single message must begin with the damaged-file text. The next check requires it to give
    // the byte position as well.
    QVERIFY2(core::StartsWith(messages.texts[0], "文件已损坏，无法读取!\n读取停在 "), messages.texts[0].c_str());
    QVERIFY2(messages.texts[0].find("（字节位置 ") != std::string::npos, messages.texts[0].c_str());
  }

  // A summary whose reading left something in doubt (bytes after the
  // document) may still hold schools that were not read: the first save
  // over it asks, offering to save elsewhere. Cancel leaves the file byte
  // for byte, Yes saves elsewhere and leaves it, No saves over it; after a
  // save nothing asks again, nor does a summary that opened without a word.
  void aSaveOverASummaryThatOpenedWithAWordAsksFirst() {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("存疑.cjl")).toStdString(),
                      clean = dir.filePath(QStringLiteral("完好.cjl")).toStdString(),
                      elsewhere = dir.filePath(QStringLiteral("另存.cjl")).toStdString();
    std::string sample;
    QVERIFY(core::ReadWholeFile(kSampleResource.toStdString(), sample));
    QVERIFY(core::SaveFileAtomically(clean, sample));
    // Bytes appended after a complete sample leave the reading in doubt. The clean copy is the
    // bare sample and must open without a word.
    const std::string old = sample + "学校";
    QVERIFY(core::SaveFileAtomically(path, old));
    // Each question asked in this case must match this text word for word.
    const std::string question = gradefile::SaveOverDoubtQuestion(path, "学校、班级和学生");
    RecordedMessages messages;
    ScriptedFiles files;
    DialogAnswers answers;
    StartedTovik t(answers, {QString::fromStdString(path)});
    QCOMPARE(t.doc->m_strPath, path);
    QCOMPARE(messages.texts.size(), std::size_t{1});
    QVERIFY(core::StartsWith(messages.texts[0], summarytext::kDoubtfulEnd));
    // Clears what was recorded, queues the given answers for the message boxes in order, then runs
    // the command. An empty list is passed where no question is expected.
    const auto run = [&](unsigned id, std::deque<int> said) {
      messages.texts.clear();
      messages.types.clear();
      messages.answers = std::move(said);
      t.frame->ExecuteCommand(id);
    };

    run(ID_FILE_SAVE, {IDCANCEL});
    QCOMPARE(messages.texts, std::vector<std::string>{question});
    QCOMPARE(messages.types, std::vector<unsigned>{MB_YESNOCANCEL});
    QVERIFY(FileBytesOrNone(path) == old);

    // First Yes leads to a save dialog answered with the doubtful file itself, so the question
    // comes again. The second Yes leads to a dialog answered with elsewhere. Elsewhere then holds
    // the sample without the appended bytes, and the doubtful file is untouched.
    files.savePaths = {path, elsewhere};
    run(ID_FILE_SAVE, {IDYES, IDYES});
    QCOMPARE(messages.texts, (std::vector<std::string>{question, question}));
    QVERIFY(files.savePaths.empty());
    QVERIFY(FileBytesOrNone(path) == old);
    QCOMPARE(t.doc->m_strPath, elsewhere);
    QVERIFY(FileBytesOrNone(elsewhere) == sample);
    run(ID_FILE_SAVE, {});
    QVERIFY(messages.texts.empty());

    // Reopening the doubtful file puts it back in doubt. No then saves over it, replacing its
    // bytes with the plain sample.
    files.openPaths = {path};
    run(ID_FILE_OPEN, {});
    QCOMPARE(t.doc->m_strPath, path);
    run(ID_FILE_SAVE, {IDNO});
    QCOMPARE(messages.texts, std::vector<std::string>{question});
    QVERIFY(FileBytesOrNone(path) == sample);
    run(ID_FILE_SAVE, {});
    QVERIFY(messages.texts.empty());

    // The clean copy opened without a word, so its save asks nothing and rewrites the same bytes.
    files.openPaths = {clean};
    run(ID_FILE_OPEN, {});
    run(ID_FILE_SAVE, {});
    QVERIFY(messages.texts.empty());
    QVERIFY(FileBytesOrNone(clean) == sample);

    // A name whose NUL was left out on reading is shown as a save writes it:
    // nothing of the summary was left unread, so the save does not ask.
    const std::string nul = dir.filePath(QStringLiteral("空字符.cjl")).toStdString();
    // The first category's name is looked up in its GBK form, the encoding the file holds.
    const std::string category = t.doc->m_categories.front()->m_strName;
    std::string held = sample;
    const std::size_t at = held.find(core::Utf8ToGbk(category));
    QVERIFY(at != std::string::npos);
    // A NUL is inserted just before the name, and the byte four places earlier is raised by one.
    // The file then opens with the held-NUL message, and a save writes back bytes equal to the
    // sample.
    held.insert(at, 1, '\0');
    held[at - 4] = static_cast<char>(held[at - 4] + 1);
    QVERIFY(core::SaveFileAtomically(nul, held));
    files.openPaths = {nul};
    run(ID_FILE_OPEN, {});
    QCOMPARE(t.doc->m_strPath, nul);
    QCOMPARE(messages.texts.size(), std::size_t{1});
    QVERIFY(core::StartsWith(messages.texts[0], kTextHeldNul));
    run(ID_FILE_SAVE, {});
    QVERIFY(messages.texts.empty());
    QVERIFY(FileBytesOrNone(nul) == sample);
  }

  // A file dropped on the table opens as one dropped anywhere on the window,
  // and the file manager is told a copy.
  void aFileDroppedOnTheTableOpens() {
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("甲.cjl")), second = dir.filePath(QStringLiteral("乙.cjl"));
    QVERIFY(QFile::copy(kSampleResource, first));
    QVERIFY(QFile::copy(kSampleResource, second));
    RecordedMessages messages;
    DialogAnswers answers;
    StartedTovik t(answers, {first});
    QCOMPARE(t.doc->m_strPath, first.toStdString());
    QWidget* cells = t.grid()->viewport();
    // DropFile must report a copy action, which is what the file manager is told.
    QCOMPARE(DropFile(cells, cells->rect().center(), second), Qt::CopyAction);
    // Retries until the event loop has opened the dropped file, since the open need not finish
    // inside the drop call.
    QTRY_COMPARE(t.doc->m_strPath, second.toStdString());
    QVERIFY(messages.texts.empty());
  }

  // A node's table starts at its first row, not where the previous node's
  // table was scrolled to.
  void anotherNodeStartsAtItsFirstRow() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("甲.cjl"));
    QVERIFY(QFile::copy(kSampleResource, file));
    RecordedMessages messages;
    DialogAnswers answers;
    StartedTovik t(answers, {file});
    // A short window makes the category's table taller than the view, so the vertical bar gets a
    // range.
    t.frame->resize(900, 420);
    QTreeWidgetItem* category = t.tree()->topLevelItem(0);
    QVERIFY(category && category->childCount() > 0);
    ClickItem(t.tree(), category);
    QScrollBar* bar = t.grid()->verticalScrollBar();
    // Waits for layout to give the bar its range before scrolling.
    QTRY_VERIFY(bar->maximum() > 0);
    t.grid()->OnVScroll(SB_BOTTOM);
    QVERIFY(t.grid()->GetScrollPos32(SB_VERT) > 0);
    ClickItem(t.tree(), category->child(0));
    // Both scroll positions start at zero for the child node, even though the category's table was
    // left scrolled to the bottom.
    QCOMPARE(t.grid()->GetScrollPos32(SB_VERT), 0);
    QCOMPARE(t.grid()->GetScrollPos32(SB_HORZ), 0);
  }

  // Every file dialog opens in the folder of the open summary, not in the
  // folder the program was started from.
  void fileDialogsOpenInTheOpenFilesFolder_data() {
    QTest::addColumn<unsigned>("id");
    QTest::newRow("open") << unsigned{ID_FILE_OPEN};
    QTest::newRow("save as") << unsigned{ID_FILE_SAVE_AS};
    QTest::newRow("import classes") << unsigned{ID_IMPORT_CLASSES};
    QTest::newRow("export to Excel") << unsigned{ID_EXPORT_EXCEL};
  }
  void fileDialogsOpenInTheOpenFilesFolder() {
    QFETCH(unsigned, id);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("汇总.cjl"));
    QVERIFY(QFile::copy(kSampleResource, path));
    // The working folder must differ from the temporary folder. Otherwise a dialog that simply
    // opened in the start folder would also pass.
    QVERIFY(QFileInfo(QDir::currentPath()).canonicalFilePath() != QFileInfo(dir.path()).canonicalFilePath());
    RecordedMessages messages;
    DialogAnswers answers;
    StartedTovik t(answers, {path});
    QCOMPARE(QString::fromStdString(t.doc->m_strPath), path);
    QString seen;
    // Records the dialog's folder in canonical form, so that symbolic links in the temporary path
    // cannot break the comparison, then rejects the dialog.
    answers.When<QFileDialog>([&seen](QFileDialog* d) {
      seen = QFileInfo(d->directory().absolutePath()).canonicalFilePath();
      d->reject();
    });
    // Export needs a table on show: a class of the sample's first school.
    if (id == ID_EXPORT_EXCEL) ClickItem(t.tree(), t.tree()->topLevelItem(0)->child(0)->child(0));
    // Refreshes command states after the click, so that export is enabled before it is run.
    t.frame->UpdateCommandStates();
    QVERIFY(t.frame->ExecuteCommand(id));
    QVERIFY(answers.Done());
    QCOMPARE(seen, QFileInfo(dir.path()).canonicalFilePath());
  }
};

QTEST_MAIN(TovikFrameTest)
#include "TovikFrameTest.moc"
