// Velmar's start-up, main frame, tree, command states, key sounds, recent
// and dropped files, About, help and the close prompt, through the real
// frame on the offscreen platform.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenuBar>
#include <QMimeData>
#include <QPalette>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include <csignal>

#include "DialogTestSupport.h"
#include "ShellTestSupport.h"
#include "model/GradeFileParser.h"
#include "model/LengthString.h"
#include "platform/core/FileIo.h"
#include "platform/core/Gbk.h"
#include "platform/core/InPlaceSaveSeam.h"
#include "platform/core/Text.h"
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

  // Saves the system refuses name the file and say why; the typed score
  // stays and the document stays modified. A file-size limit fails the save
  // instead of ending the program.
  void refusedSavesSayWhyAndKeepTheEdits() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "限.cj", {0});
    std::string before;
    QVERIFY(core::ReadWholeFile(path, before));
    std::signal(SIGXFSZ, SIG_DFL);
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    struct sigaction action {};
    sigaction(SIGXFSZ, nullptr, &action);
    QVERIFY(action.sa_handler == SIG_IGN);
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(0));
    ClickCell(v.classGrid(), 1, 1);
    TypeIntoFocus(QStringLiteral("77"));
    PressInFocus(Qt::Key_Return);
    QCOMPARE(v.doc->m_bModified, 1);

    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    QTest::keyClick(v.frame, Qt::Key_S, Qt::ControlModifier);
    setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY(chmod(path.c_str(), 0444) == 0);
    QTest::keyClick(v.frame, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(messages.texts, (std::vector<std::string>{"无法保存文件 " + path + "\n文件太大，原文件没有改动",
                                                       "无法保存文件 " + path + "\n文件是只读的，原文件没有改动"}));
    QCOMPARE(v.doc->m_bModified, 1);
    QVERIFY(QString::fromStdString(v.classGrid()->GetItemText(1, 1)).startsWith(QStringLiteral("77")));
    std::string after;
    QVERIFY(core::ReadWholeFile(path, after));
    QVERIFY(after == before);
  }

  // A save in place that waits for another program to let go of the file
  // shows the busy cursor and says so in the status bar while it waits (the
  // seam stands in for a folder that takes no new file and shortens the
  // wait). When the lock stays taken the save fails and says the file was
  // left as it was; when the other program lets go, it saves. Either way the
  // window is ready again afterwards.
  void aSaveThatWaitsForAnotherProgramShowsItWaits() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "占用.cj", {0});
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    v.doc->m_bModified = 1;
    QStatusBar* bar = v.frame->statusBar();
    int holder = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    QVERIFY(holder >= 0 && flock(holder, LOCK_EX) == 0);

    struct Seen {
      QString status;
      bool busy = false;
    };
    std::vector<Seen> seen;
    core::InPlaceSaveSeam seam;
    seam.folderClosed = true;
    bool letGo = false;
    seam.whileWaiting = [&] {
      const QCursor* cursor = QGuiApplication::overrideCursor();
      seen.push_back({bar->currentMessage(), cursor && cursor->shape() == Qt::WaitCursor});
      if (letGo && holder >= 0) close(holder);
      if (letGo) holder = -1;
    };
    for (bool otherLetsGo : {false, true}) {
      seen.clear();
      letGo = otherLetsGo;
      seam.lockWait = std::chrono::milliseconds(otherLetsGo ? 600000 : 0);
      core::SetInPlaceSaveSeam(&seam);
      QTest::keyClick(v.frame, Qt::Key_S, Qt::ControlModifier);
      core::SetInPlaceSaveSeam(nullptr);
      QCOMPARE(seen.size(), std::size_t{1});
      QCOMPARE(seen[0].status, QStringLiteral("正在等待其他程序释放文件…"));
      QVERIFY(seen[0].busy);
      QCOMPARE(bar->currentMessage(), QStringLiteral("就绪"));
      QVERIFY(!QGuiApplication::overrideCursor());
      QCOMPARE(v.doc->m_bModified, otherLetsGo ? 0 : 1);
    }
    QCOMPARE(messages.texts, std::vector<std::string>{"无法保存文件 " + path + "\n文件正被占用，原文件没有改动"});
  }

  // While a save waits for another program's lock, the window goes on
  // painting: a panel hidden and a window taken away from over the frame
  // during the wait leave no picture behind in what the frame shows (the
  // other program lets go only once they are gone, so a window that stopped
  // painting fails the save). What the user does meanwhile waits for the
  // save: a key typed into the class grid and a close of the window reach
  // neither until the save is over; then the key is typed and the window
  // closes, asking about the edit the key made.
  void aSaveThatWaitsKeepsPaintingAndHoldsInputAndClose() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "占用.cj", {0});
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(0));
    ClickCell(v.classGrid(), 1, 1);
    TypeIntoFocus(QStringLiteral("77"));
    PressInFocus(Qt::Key_Return);
    QCOMPARE(v.doc->m_bModified, 1);
    v.classGrid()->SetFocusCell(CGridCellAddress(2, 2));

    // What the frame's window shows, as the window system has it, and what
    // the view paints there itself (the panel and the window below lie over
    // it but are none of its own).
    const auto shown = [&](QPoint at) {
      return v.frame->screen()->grabWindow(v.frame->winId()).toImage().pixelColor(at);
    };
    const auto painted = [&](QPoint at) {
      return v.view()->grab().toImage().pixelColor(v.view()->mapFrom(v.frame, at));
    };
    const QRect view(v.view()->mapTo(v.frame, QPoint(0, 0)), v.view()->size());
    const QPoint underPanel = view.center(), underCover = view.center() + QPoint(0, view.height() / 4);
    // The window shows the view's picture before anything covers it.
    QTRY_COMPARE(shown(underPanel), painted(underPanel));
    QTRY_COMPARE(shown(underCover), painted(underCover));
    QWidget panel(v.frame);
    panel.setAutoFillBackground(true);
    panel.setPalette(QPalette(Qt::red));
    panel.setGeometry(QRect(underPanel - QPoint(40, 20), QSize(80, 40)));
    panel.show();
    QWidget cover(v.frame, Qt::Tool | Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    cover.setPalette(QPalette(Qt::blue));
    cover.setGeometry(QRect(v.frame->mapToGlobal(underCover) - QPoint(40, 20), QSize(80, 40)));
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QTRY_COMPARE(shown(underPanel), QColor(Qt::red));

    int holder = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    QVERIFY(holder >= 0 && flock(holder, LOCK_EX) == 0);
    int tries = 0;
    bool repainted = false, heldInput = true;
    QColor lastPanel, lastCover, panelPainted, coverPainted;
    core::InPlaceSaveSeam seam;
    seam.folderClosed = true;
    seam.lockWait = std::chrono::milliseconds(20000);
    seam.whileWaiting = [&] {
      if (holder < 0) return;
      if (tries++ == 0) {
        panel.hide();
        cover.hide();
        QTest::keyClick(v.classGrid(), Qt::Key_5);
        v.frame->close();
      }
      heldInput = heldInput && v.frame->isVisible() && !v.classGrid()->GetInPlaceEditor() && messages.texts.empty();
      lastPanel = shown(underPanel);
      lastCover = shown(underCover);
      panelPainted = painted(underPanel);
      coverPainted = painted(underCover);
      if (tries == 1 || lastPanel != panelPainted || lastCover != coverPainted) return;
      repainted = true;
      close(holder);
      holder = -1;
    };
    core::SetInPlaceSaveSeam(&seam);
    QTest::keyClick(v.frame, Qt::Key_S, Qt::ControlModifier);
    core::SetInPlaceSaveSeam(nullptr);
    if (holder >= 0) close(holder);
    QVERIFY(tries > 1);
    QVERIFY2(heldInput, "a key or a close reached the window while the save waited");
    QVERIFY2(repainted,
             qPrintable(QStringLiteral("the frame was not painted again while the save waited (%1 tries; "
                                       "under the panel %2, painted %3; under the window %4, painted %5)")
                            .arg(tries)
                            .arg(lastPanel.name(), panelPainted.name(), lastCover.name(), coverPainted.name())));
    QCOMPARE(v.doc->m_bModified, 0);
    QVERIFY(messages.texts.empty());

    // The key and the close come once the save is over.
    messages.answers = {IDNO};
    QTRY_VERIFY(!v.frame->isVisible());
    QCOMPARE(messages.texts, std::vector<std::string>{"是否存盘?"});
    QVERIFY(QString::fromStdString(v.classGrid()->GetItemText(2, 2)).startsWith(QLatin1Char('5')));
    CMyDoc saved;
    std::string bytes;
    QVERIFY(core::ReadWholeFile(path, bytes));
    QCOMPARE(saved.ReadGradeFile(bytes), 1);
    // The file holds the document as it was when saved: the key's edit is
    // the one cell it lacks.
    const CCjTable& before = *saved.GetGrade(0)->GetClass(0);
    const CCjTable& now = *v.doc->GetGrade(0)->GetClass(0);
    QStringList differ;
    for (int r = 0; r < now.GetRowCount(); ++r)
      for (int c = 0; c < now.GetColumnCount(); ++c)
        if (before.GetText(r, c) != now.GetText(r, c)) differ << QString::fromStdString(now.GetText(r, c));
    QCOMPARE(differ.size(), 1);
    QVERIFY(differ[0].startsWith(QLatin1Char('5')));
  }

  // A file whose reading left something in doubt (bytes after the
  // document, as a lost block or an unfinished save leaves them) may still
  // hold what was not read: the first save over it asks, offering to save
  // elsewhere. Cancel leaves the file byte for byte; Yes saves elsewhere
  // (also when Save As names the file itself) and leaves it; No saves over
  // it. After a save no save asks again, nor does a save of a file that
  // opened without a word.
  void aSaveOverAFileThatOpenedWithAWordAsksFirst() {
    QTemporaryDir dir;
    const std::string clean = WriteGradeFile(dir, "完好.cj", {0}), path = WriteGradeFile(dir, "存疑.cj", {0});
    const std::string elsewhere = dir.filePath(QStringLiteral("另存.cj")).toStdString(),
                      again = dir.filePath(QStringLiteral("再存.cj")).toStdString();
    std::string old;
    QVERIFY(core::ReadWholeFile(path, old));
    old += "学生";
    QVERIFY(core::SaveFileAtomically(path, old));
    const std::string question = gradefile::SaveOverDoubtQuestion(path, "班级、学生和成绩");
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    QCOMPARE(v.doc->m_strPath, path);
    QCOMPARE(messages.texts.size(), std::size_t{1});
    QVERIFY(core::StartsWith(messages.texts[0], gradefile::kDoubtfulEnd));
    const auto run = [&](unsigned id, std::deque<int> answers) {
      messages.texts.clear();
      messages.types.clear();
      messages.answers = std::move(answers);
      v.doc->m_bModified = 1;
      v.frame->ExecuteCommand(id);
    };
    const auto open = [&](const std::string& file) {
      dialogs.openPaths = {file};
      run(ID_FILE_OPEN, {IDNO});
      QCOMPARE(v.doc->m_strPath, file);
      QCOMPARE(messages.texts.front(), std::string("是否存盘?"));
      messages.texts.erase(messages.texts.begin());
    };

    run(ID_FILE_SAVE, {IDCANCEL});
    QCOMPARE(messages.texts, std::vector<std::string>{question});
    QCOMPARE(messages.types, std::vector<unsigned>{MB_YESNOCANCEL});
    QVERIFY(FileBytesOrNone(path) == old);
    QCOMPARE(v.doc->m_bModified, 1);
    QCOMPARE(dialogs.saveDialogs, 0);

    dialogs.savePaths = {elsewhere};
    run(ID_FILE_SAVE, {IDYES});
    QCOMPARE(messages.texts, std::vector<std::string>{question});
    QVERIFY(FileBytesOrNone(path) == old);
    QCOMPARE(v.doc->m_strPath, elsewhere);
    QCOMPARE(v.doc->m_bModified, 0);
    const std::string saved = FileBytesOrNone(elsewhere);
    QVERIFY(old.compare(0, saved.size(), saved) == 0 && old.size() > saved.size());
    run(ID_FILE_SAVE, {});
    QVERIFY(messages.texts.empty());

    // Save As that names the doubtful file asks too; Yes chooses again.
    open(path);
    dialogs.savePaths = {path, again};
    run(ID_FILE_SAVE_AS, {IDYES});
    QCOMPARE(messages.texts, std::vector<std::string>{question});
    QCOMPARE(dialogs.savePaths.size(), std::size_t{0});
    QVERIFY(FileBytesOrNone(path) == old);
    QVERIFY(FileBytesOrNone(again) == saved);

    open(path);
    run(ID_FILE_SAVE, {IDNO});
    QCOMPARE(messages.texts, std::vector<std::string>{question});
    QVERIFY(FileBytesOrNone(path) == saved);
    QCOMPARE(v.doc->m_bModified, 0);
    run(ID_FILE_SAVE, {});
    QVERIFY(messages.texts.empty());

    open(clean);
    QVERIFY(messages.texts.empty());
    run(ID_FILE_SAVE, {});
    QVERIFY(messages.texts.empty());
    QCOMPARE(v.doc->m_bModified, 0);

    // A text whose NUL was left out on reading is shown as a save writes
    // it: nothing of the file was left unread, so the save does not ask.
    const std::string nul = WriteGradeFile(dir, "空字符.cj", {0});
    std::string held;
    QVERIFY(core::ReadWholeFile(nul, held));
    held[held.find(core::Utf8ToGbk("学生00")) + 5] = '\0';
    QVERIFY(core::SaveFileAtomically(nul, held));
    open(nul);
    QCOMPARE(messages.texts.size(), std::size_t{1});
    QVERIFY(core::StartsWith(messages.texts[0], kTextHeldNul));
    run(ID_FILE_SAVE, {});
    QVERIFY(messages.texts.empty());
    QCOMPARE(v.doc->m_bModified, 0);
    QCOMPARE(v.doc->GetGrade(0)->GetClass(0)->GetText(0, 0), std::string("学生0"));
  }

  // A damaged file says under its message where the reading stopped; a
  // folder that bears a grade file's name is not reported missing.
  void refusedOpensSayWhy() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "坏.cj", {0});
    std::string bytes;
    QVERIFY(core::ReadWholeFile(path, bytes));
    QVERIFY(core::SaveFileAtomically(path, bytes.substr(0, bytes.size() - 2)));
    const std::string folder = dir.filePath(QStringLiteral("x.cj")).toStdString();
    QVERIFY(QDir().mkdir(QString::fromStdString(folder)));
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    {
      StartedVelmar v({QString::fromStdString(path)});
      QVERIFY(v.doc->m_strPath.empty());
    }
    StartedVelmar v({QString::fromStdString(folder)});
    QVERIFY(v.doc->m_strPath.empty());
    // The same folder dropped on the window.
    DropFile(v.frame, v.frame->mapFromGlobal(v.view()->mapToGlobal(QPoint(50, 50))), QString::fromStdString(folder));
    // A dropped file opens once the drop has ended.
    QTRY_COMPARE(messages.texts.size(), std::size_t(3));
    QVERIFY2(core::StartsWith(messages.texts[0], "文件已损坏，无法读取!\n读取停在 "), messages.texts[0].c_str());
    QVERIFY2(messages.texts[0].find("（字节位置 ") != std::string::npos, messages.texts[0].c_str());
    QCOMPARE(messages.texts[1], "无法打开文件 " + folder + "\n这是一个文件夹，不是文件");
    QCOMPARE(messages.texts[2], messages.texts[1]);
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
    WhenModal<QWidget>([&](QWidget* box) {
      title = box->windowTitle();
      modal::Close(box);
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
    messages.answers = {IDNO};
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

  // "是否存盘?" after a score was typed: 是 saves, 否 closes without saving,
  // 取消 goes back with the score still there; going back also follows a
  // Save As given up and a save that fails.
  void closePromptAnswers_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("newFile");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("取消 goes back") << int(IDCANCEL) << false << false << false << false;
    QTest::newRow("否 closes without saving") << int(IDNO) << false << false << true << false;
    QTest::newRow("是 saves and closes") << int(IDYES) << false << false << true << true;
    QTest::newRow("是 on a new file, Save As given up") << int(IDYES) << true << false << false << false;
    QTest::newRow("是, the save fails") << int(IDYES) << false << true << false << false;
  }

  void closePromptAnswers() {
    QFETCH(int, answer);
    QFETCH(bool, newFile);
    QFETCH(bool, saveFails);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "分.cj", {0});
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    dialogs.wizardAnswer = [](CNewFileSettings& settings) {
      settings.m_nGrade = 0;
      settings.m_nClass = 0;
      settings.m_nCount = 3;
      settings.m_fields.push_back(std::make_unique<CFieldRecord>("语文", 5, 1, 100));
      return true;
    };
    StartedVelmar v(newFile ? QStringList() : QStringList{QString::fromStdString(path)});
    if (newFile) QVERIFY(v.frame->ExecuteCommand(ID_FILE_NEW));
    const std::string opened = v.doc->m_strPath;
    TypeIntoCell(v.classGrid(), 1, newFile ? 0 : 1, QStringLiteral("66"));
    QCOMPARE(v.doc->m_bModified, 1);
    const QString moved = dir.path() + QStringLiteral("-gone");
    if (saveFails) QVERIFY(QDir().rename(dir.path(), moved));

    messages.answers = {answer};
    QCOMPARE(v.frame->close(), closed);
    QCOMPARE(messages.Count("是否存盘?"), 1);
    QCOMPARE(messages.types.front(), unsigned(MB_YESNOCANCEL));
    if (saveFails) QVERIFY(QDir().rename(moved, dir.path()));
    if (!closed) {
      QVERIFY(v.frame->isVisible());
      QCOMPARE(v.doc->m_strPath, opened);
      QCOMPARE(v.doc->m_bModified, 1);
      QVERIFY(QString::fromStdString(v.classGrid()->GetItemText(1, newFile ? 0 : 1)).startsWith(QStringLiteral("66")));
    }
    if (newFile) return;
    CMyDoc check;
    QVERIFY(check.OpenFile(path));
    QCOMPARE(QString::fromStdString(check.GetGrade(0)->GetClass(0)->GetText(0, 1)).startsWith(QStringLiteral("66")),
             saved);
  }

  // Every way that closes the open file asks first, and 取消 leaves the file
  // open with the score typed: 退出, the window's close button (Alt+F4), 新建,
  // 打开, a recent file, a file dropped on the window and 关闭.
  void everyPathThatAsksCanGoBack_data() {
    QTest::addColumn<QString>("path");
    for (const char* path : {"退出", "close", "新建", "打开", "recent", "drop", "关闭"}) QTest::newRow(path) << path;
  }

  void everyPathThatAsksCanGoBack() {
    QFETCH(QString, path);
    QTemporaryDir dir;
    const std::string a = WriteGradeFile(dir, "甲.cj", {0});
    const std::string b = WriteGradeFile(dir, "乙.cj", {0, 1});
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(a)});
    v.frame->AddRecentFile(b);
    TypeIntoCell(v.classGrid(), 1, 1, QStringLiteral("66"));
    QCOMPARE(v.doc->m_bModified, 1);

    messages.answers = {IDCANCEL};
    if (path == QStringLiteral("退出")) {
      QVERIFY(v.frame->ExecuteCommand(ID_APP_EXIT));
    } else if (path == QStringLiteral("close")) {
      QVERIFY(!v.frame->close());
    } else if (path == QStringLiteral("新建")) {
      QTest::keyClick(v.frame, Qt::Key_N, Qt::ControlModifier);
    } else if (path == QStringLiteral("打开")) {
      dialogs.openPaths = {b};
      QTest::keyClick(v.frame, Qt::Key_O, Qt::ControlModifier);
    } else if (path == QStringLiteral("recent")) {
      QCOMPARE(v.app->GetRecentFileList().GetEntry(0), b);
      v.frame->GetAction(ID_FILE_MRU_FIRST)->trigger();
    } else if (path == QStringLiteral("drop")) {
      DropFile(v.frame, v.frame->mapFromGlobal(v.view()->mapToGlobal(QPoint(50, 50))), QString::fromStdString(b));
    } else {
      QVERIFY(v.frame->ExecuteCommand(ID_FILE_CLOSE));
    }
    QTRY_COMPARE(messages.texts, std::vector<std::string>{"是否存盘?"});
    QVERIFY(v.frame->isVisible());
    QCOMPARE(dialogs.wizards, 0);
    QCOMPARE(v.doc->m_strPath, a);
    QCOMPARE(v.doc->m_bModified, 1);
    QCOMPARE(v.doc->GetGrade(0)->m_nClassCount, 1);
    QVERIFY(QString::fromStdString(v.classGrid()->GetItemText(1, 1)).startsWith(QStringLiteral("66")));
  }

  // The real box offers 是, 否 and 取消; Esc goes back as 取消 does.
  void theRealPromptOffersYesNoAndCancel() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "真.cj", {0});
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    TypeIntoCell(v.classGrid(), 1, 1, QStringLiteral("66"));
    QStringList buttons;
    WhenModal<QDialog>([&](QDialog* box) {
      for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) buttons << b->text().remove(QLatin1Char('&'));
      QTest::keyClick(box, Qt::Key_Escape);
    });
    QVERIFY(!v.frame->close());
    QVERIFY2(buttons.size() == 3, qPrintable(buttons.join(QLatin1Char('|'))));
    QVERIFY2(buttons.filter(QStringLiteral("是")).size() == 1 && buttons.filter(QStringLiteral("否")).size() == 1 &&
                 buttons.contains(QStringLiteral("取消")),
             qPrintable(buttons.join(QLatin1Char('|'))));
    QVERIFY(v.frame->isVisible());
    QCOMPARE(v.doc->m_bModified, 1);
    // 否 by mouse closes.
    WhenModal<QDialog>([](QDialog* box) {
      for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (b->text().contains(QStringLiteral("否"))) QVERIFY(ClickButton(b));
    });
    QVERIFY(v.frame->close());
  }
};

QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
