// Velmar's start-up, main frame, tree, command states, key sounds, recent
// and dropped files, About, help and the close prompt, through the real
// frame on the offscreen platform.
#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "ShellTestSupport.h"
#include "platform/core/FileIo.h"
#include "platform/ui/CommandIds.h"

class MainFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ClearSettings(); }

  void startsWithMenuToolbarStatusAndSplitter() {
    ScriptedDialogs dialogs;
    StartedVelmar v({});
    QVERIFY(v.ok);
    QStringList menus;
    for (QAction* a : v.frame->menuBar()->actions()) menus << a->text();
    QCOMPARE(menus, (QStringList{"文件操作(&F)", "班级管理", "表格操作", "成绩报表(&V)", "报表设置(&S)", "系统设置",
                                 "网络服务", "系统帮助(&H)"}));
    QCOMPARE(v.frame->GetToolBar()->actions().size(), 27);
    QCOMPARE(v.frame->GetToolBar()->actions().at(4)->data().toUInt(), ID_EDIT_CUT);
    QCOMPARE(v.frame->statusBar()->currentMessage(), QStringLiteral("就绪"));
    QCOMPARE(v.frame->GetSplitter()->widget(0), static_cast<QWidget*>(v.tree()));
    QCOMPARE(v.frame->GetSplitter()->widget(1), static_cast<QWidget*>(v.view()));
    QCOMPARE(v.frame->windowTitle(), QStringLiteral("青石桥学生岚溪簿 V2009"));
    QCOMPARE(v.frame->GetAction(ID_FILE_SAVE)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(v.frame->GetAction(ID_FILE_SAVE)->toolTip(), QStringLiteral("保存"));
    QCOMPARE(v.frame->GetAction(ID_FILE_SAVE)->statusTip(), QStringLiteral("保存活动文档"));
    QCOMPARE(QApplication::font().family(), QStringLiteral("Noto Sans CJK SC"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    // No file: the start dialog once, however often the view paints.
    QCOMPARE(dialogs.startDialogs, 1);
    v.view()->repaint();
    QTest::qWait(20);
    QCOMPARE(dialogs.startDialogs, 1);
    QCOMPARE(v.tree()->topLevelItemCount(), 1);
    QCOMPARE(v.tree()->topLevelItem(0)->text(0), QStringLiteral("目前没有班级"));
    QVERIFY(v.classGrid()->isHidden() && v.gradeGrid()->isHidden());
  }

  void opensTheFileNamedOnTheCommandLine() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "两班.cj", {0, 1});
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    QCOMPARE(dialogs.startDialogs, 0);
    QCOMPARE(v.doc->m_strPath, path);
    QCOMPARE(v.frame->windowTitle(), QString::fromStdString("青石桥学生岚溪簿 V2009 [ " + path + " ]"));
    QCOMPARE(v.tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* grade = v.tree()->topLevelItem(0);
    QCOMPARE(grade->text(0), QStringLiteral("一年级"));
    QVERIFY(grade->isExpanded());
    QCOMPARE(grade->childCount(), 2);
    QCOMPARE(grade->child(1)->text(0), QStringLiteral("(2)班"));
    QCOMPARE(v.app->GetRecentFileList().GetEntry(0), path);
    QCOMPARE(v.doc->m_bModified, 0);
  }

  void missingCommandLineFileIsReportedThenTheStartList() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    StartedVelmar v({QStringLiteral("/nonexistent/缺.cj")});
    QCOMPARE(messages.texts, (std::vector<std::string>{"/nonexistent/缺.cj 不存在!"}));
    QCOMPARE(dialogs.startDialogs, 1);
    QVERIFY(v.doc->m_strPath.empty());
  }

  void startListOffersTheRecentFiles() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "近.cj", {3});
    {
      ScriptedDialogs first;
      StartedVelmar v({QString::fromStdString(path)});
    }
    ScriptedDialogs dialogs;
    dialogs.startOk = true;
    dialogs.start.m_nMode = 2;
    dialogs.start.m_nResult = 0;
    StartedVelmar v({});
    QCOMPARE(dialogs.startListSeen.size(), std::size_t(10));
    QCOMPARE(dialogs.startListSeen[0], path);
    QCOMPARE(v.doc->m_strPath, path);
    // One class: current as soon as the tree is built, and shown.
    QCOMPARE(v.doc->m_nCurGrade, 0);
    QCOMPARE(v.doc->GetGrade(0)->m_nCurClass, 3);
    QVERIFY(v.view()->IsClassShown());
    QCOMPARE(v.view()->m_title.m_strText, std::string("一年级(4)班成绩登分统计表"));
  }

  void treeSelectionShowsClassOrWholeGradeWithoutModifying() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "选.cj", {0, 1});
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    QTreeWidgetItem* grade = v.tree()->topLevelItem(0);
    ClickTreeItem(v.tree(), grade->child(1));
    QCOMPARE(v.doc->GetGrade(0)->m_nCurClass, 1);
    QVERIFY(!v.classGrid()->isHidden() && v.gradeGrid()->isHidden());
    QCOMPARE(v.view()->m_title.m_strText, std::string("一年级(2)班成绩登分统计表"));
    QCOMPARE(v.classGrid()->GetItemText(1, 0), std::string("学生10"));
    ClickTreeItem(v.tree(), grade);
    QCOMPARE(v.doc->GetGrade(0)->m_nCurClass, -1);
    QVERIFY(v.classGrid()->isHidden() && !v.gradeGrid()->isHidden());
    QCOMPARE(v.view()->m_title.m_strText, std::string("一年级学生成绩汇总表"));
    QCOMPARE(v.gradeGrid()->m_strTitle, std::string("一年级全体学生成绩表"));
    QCOMPARE(v.gradeGrid()->GetRowCount(), 7);
    ClickTreeItem(v.tree(), grade->child(0));
    QCOMPARE(v.doc->m_bModified, 0);
  }

  void commandStates() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "态.cj", {0, 1});
    struct Row {
      unsigned id;
      bool empty, grade, cls;
    };
    const Row table[] = {
        {ID_FILE_NEW, 1, 1, 1},         {ID_FILE_OPEN, 1, 1, 1},
        {ID_FILE_SAVE, 0, 1, 1},        {ID_FILE_SAVE_AS, 0, 1, 1},
        {ID_FILE_CLOSE, 0, 1, 1},       {ID_INSERT_ROW, 0, 0, 1},
        {ID_APPEND_ROW, 0, 0, 1},       {ID_DELETE_ROW, 0, 0, 1},
        {ID_FILL_SERIES_DOWN, 0, 0, 1}, {ID_DELETE_CLASS, 0, 0, 0},
        {ID_GRADE_INPUT, 0, 0, 1},      {ID_KEY_SOUND, 1, 1, 1},
        {ID_APP_ABOUT, 1, 1, 1},        {ID_SYSTEM_HELP, 1, 1, 1},
        {ID_FILE_PRINT, 0, 1, 1},       {ID_FILE_PRINT_PREVIEW, 0, 1, 1},
        {ID_FILE_PRINT_SETUP, 1, 1, 1}, {ID_SORT_ASCENDING, 0, 0, 1},
        {ID_SORT_DESCENDING, 0, 0, 1},  {ID_MOVE_FIELD_LEFT, 0, 0, 1},
        {ID_MOVE_FIELD_RIGHT, 0, 0, 1}, {ID_STORE_CLASSES_SEPARATELY, 0, 1, 1},
        {ID_IMPORT_CLASSES, 1, 1, 1},   {ID_NEW_CLASS, 1, 1, 1},
        {ID_EDIT_UNDO, 0, 0, 0},        {ID_EDIT_CUT, 0, 0, 1},
        {ID_EDIT_COPY, 0, 0, 1},        {ID_APP_EXIT, 1, 1, 1},
        {ID_CLASS_PROPERTIES, 0, 0, 1}, {ID_SET_PASSWORD, 0, 1, 1},
    };
    ScriptedDialogs dialogs;
    StartedVelmar v({});
    auto check = [&](const char* state, bool Row::*column) {
      for (const Row& row : table) {
        const bool enabled = v.frame->QueryCommand(row.id).IsEnabled();
        QVERIFY2(enabled == row.*column, qPrintable(QStringLiteral("%1 in %2").arg(row.id).arg(state)));
        if (QAction* action = v.frame->GetAction(row.id)) {
          v.frame->UpdateCommandStates();
          QCOMPARE(action->isEnabled(), row.*column);
        }
      }
    };
    check("empty", &Row::empty);
    QVERIFY(v.doc->OpenFileByPath(path));
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0));
    check("grade", &Row::grade);
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(0));
    ClickCell(v.classGrid(), 1, 1);
    check("class", &Row::cls);
    QVERIFY(v.frame->GetAction(ID_KEY_SOUND)->isChecked());
    // A disabled command does not run.
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0));
    const int rows = v.doc->GetGrade(0)->GetClass(0)->GetRowCount();
    QVERIFY(!v.frame->ExecuteCommand(ID_APPEND_ROW));
    QCOMPARE(v.doc->GetGrade(0)->GetClass(0)->GetRowCount(), rows);
  }

  void keySoundQueue() {
    ScriptedDialogs dialogs;
    StartedVelmar v({});
    CMainFrame* f = v.frame;
    QCOMPARE(f->QueueKeySound('8'), 1);
    QCOMPARE(f->QueueKeySound('5'), 2);
    QCOMPARE(f->QueueKeySound('x'), 3);
    QCOMPARE(f->QueueKeySound('.'), 4);
    QCOMPARE(f->QueueKeySound('t'), 5);
    for (int i = 0; i < 6; ++i) f->OnKeySoundTimer();
    QCOMPARE(v.played, (std::vector<int>{182, 179, 184, 189}));  // the letter is dropped silently
    // Off: nothing queued, the check mark goes; on again replays nothing.
    v.frame->GetAction(ID_KEY_SOUND)->trigger();
    QVERIFY(!v.frame->GetAction(ID_KEY_SOUND)->isChecked());
    QCOMPARE(v.frame->GetAction(ID_KEY_SOUND)->text(), QStringLiteral("按键声音 [己开]"));
    QCOMPARE(f->QueueKeySound('1'), -1);
    v.frame->GetAction(ID_KEY_SOUND)->trigger();
    QVERIFY(v.frame->GetAction(ID_KEY_SOUND)->isChecked());
    f->OnKeySoundTimer();
    QCOMPARE(v.played.size(), std::size_t(4));
    // The queue never grows past its buffer.
    for (int i = 0; i < 300; ++i) f->QueueKeySound('1');
    QCOMPARE(f->QueueKeySound('2'), 255);
  }

  void typedDigitsSoundOnePerTick() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "声.cj", {0});
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    ClickCell(v.classGrid(), 1, 1);
    TypeIntoFocus(QStringLiteral("85.5"));
    QTRY_COMPARE_WITH_TIMEOUT(v.played, (std::vector<int>{182, 179, 184, 179}), 3000);
  }

  void aboutBoxAndHelp() {
    ScriptedDialogs dialogs;
    StartedVelmar v({});
    QString title;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box) return;
      title = box->windowTitle();
      box->close();
    });
    v.frame->GetAction(ID_APP_ABOUT)->trigger();
    QCOMPARE(title, QStringLiteral("关于 学生岚溪簿"));

    std::vector<std::string> opened;
    const ShellOpenHook old = SetShellOpenHook([&](const std::string& t) {
      opened.push_back(t);
      return true;
    });
    v.frame->GetAction(ID_SYSTEM_HELP)->trigger();
    SetShellOpenHook(old);
    QCOMPARE(opened, (std::vector<std::string>{"help.chm"}));
  }

  void recentFilesOpenAndAMissingOneLeavesTheList() {
    QTemporaryDir dir;
    const std::string a = WriteGradeFile(dir, "甲.cj", {0});
    const std::string b = WriteGradeFile(dir, "乙.cj", {0, 1});
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(a)});
    QVERIFY(v.doc->OpenRecentFile(b));
    v.frame->UpdateCommandStates();
    QAction* first = v.frame->GetAction(ID_FILE_MRU_FIRST);
    QAction* second = v.frame->GetAction(ID_FILE_MRU_FIRST + 1);
    QVERIFY(first->text().startsWith(QStringLiteral("&1 ")));
    QVERIFY(second->isVisible() && second->isEnabled());
    second->trigger();
    QCOMPARE(v.doc->m_strPath, a);
    QCOMPARE(v.app->GetRecentFileList().GetEntry(0), a);
    QFile::remove(QString::fromStdString(b));
    v.frame->GetAction(ID_FILE_MRU_FIRST + 1)->trigger();
    QCOMPARE(messages.texts, (std::vector<std::string>{b + " 不存在!"}));
    QCOMPARE(v.doc->m_strPath, a);
    QCOMPARE(v.app->GetRecentFileList().CountFilled(), 1);
    QVERIFY(!v.frame->GetAction(ID_FILE_MRU_FIRST + 1)->isVisible());
  }

  void ofSeveralDroppedFilesTheFirstOpens() {
    QTemporaryDir dir;
    const std::string a = WriteGradeFile(dir, "一.cj", {0});
    const std::string b = WriteGradeFile(dir, "二.cj", {0, 1});
    ScriptedDialogs dialogs;
    StartedVelmar v({});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(b)), QUrl::fromLocalFile(QString::fromStdString(a))});
    const QPoint at = v.frame->mapFromGlobal(v.view()->mapToGlobal(QPoint(50, 50)));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.frame, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.frame, &drop);
    QTRY_COMPARE(v.doc->m_strPath, b);
  }

  // A file dropped on the class grid opens as one dropped anywhere on the
  // window: no cell takes its path, and the file manager is told a copy.
  void aFileDroppedOnTheClassGridOpens() {
    QTemporaryDir dir;
    const std::string a = WriteGradeFile(dir, "一.cj", {0});
    const std::string b = WriteGradeFile(dir, "二.cj", {0, 1});
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(a)});
    CGridCtrl* grid = v.classGrid();
    QVERIFY(grid->isVisible());
    CRect cell;
    grid->GetCellRect(1, 1, &cell);
    const QPoint at((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    QCOMPARE(DropFile(grid->viewport(), at, QString::fromStdString(b)), Qt::CopyAction);
    QCOMPARE(v.doc->GetGrade(0)->GetClass(0)->GetText(0, 1), std::string("70"));
    QCOMPARE(v.doc->m_bModified, 0);
    QTRY_COMPARE(v.doc->m_strPath, b);
    QCOMPARE(v.doc->GetGrade(0)->m_nClassCount, 2);
    QVERIFY(messages.texts.empty());
  }

  void closingWithChangesAsksOnce() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "关.cj", {0});
    const std::string before = [&] {
      std::string bytes;
      core::ReadWholeFile(path, bytes);
      return bytes;
    }();
    RecordedMessages messages;
    messages.answers = {IDCANCEL};
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    v.doc->m_bModified = 1;
    QVERIFY(v.frame->close());
    QCOMPARE(messages.Count("是否存盘?"), 1);
    QCOMPARE(messages.texts.size(), std::size_t(1));
    std::string after;
    core::ReadWholeFile(path, after);
    QVERIFY(after == before);
  }

  void closingWithOkSaves() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "存.cj", {0});
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    v.doc->GetGrade(0)->GetClass(0)->SetText(0, 0, "改名");
    v.doc->m_bModified = 1;
    QVERIFY(v.frame->close());
    QCOMPARE(messages.Count("是否存盘?"), 1);
    CMyDoc check;
    QVERIFY(check.OpenFile(path));
    QCOMPARE(check.GetGrade(0)->GetClass(0)->GetText(0, 0), std::string("改名"));
  }
};

QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
