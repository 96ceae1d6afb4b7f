// Where the file and folder dialogs open: in the folder the user last worked
// in (the open document's, or the one last chosen in a dialog), never in the
// folder the program was started from.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "ShellTestSupport.h"
#include "platform/core/FileIo.h"
#include "platform/ui/CommandIds.h"
#include "shell/DialogTestSupport.h"

namespace {

QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// Runs `open` and answers its file dialog with `answer`; the folder the
// dialog showed when it opened.
QString FolderShownBy(
    const std::function<void()>& open,
    const std::function<void(QFileDialog*)>& answer = [](QFileDialog* d) { d->reject(); }) {
  QString seen;
  WhenModal<QFileDialog>([&seen, answer](QFileDialog* d) {
    seen = Canonical(d->directory().absolutePath());
    answer(d);
  });
  open();
  return seen;
}

}  // namespace

class FileDialogFolderTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ClearSettings(); }

  void dialogsOpenInTheFolderLastUsed() {
    QTemporaryDir first, second, third;
    const QString chosen = second.filePath(Q("乙.cj"));
    QVERIFY(core::SaveFileAtomically(chosen.toStdString(), "x"));
    CDefaultShellDialogs dialogs;
    const std::string filter = "学生成绩文件 (*.cj)|*.cj||";

    NoteUsedFile(first.filePath(Q("甲.cj")).toStdString());
    std::string result;
    QCOMPARE(FolderShownBy([&] { result = dialogs.ChooseOpenFile(nullptr, filter); },
                           [&chosen](QFileDialog* d) {
                             d->selectFile(chosen);
                             static_cast<QDialog*>(d)->accept();  // QFileDialog::accept, with its checks
                           }),
             Canonical(first.path()));
    QCOMPARE(QString::fromStdString(result), chosen);

    // The file chosen there sets where the next dialog opens.
    QCOMPARE(FolderShownBy([&] { result = dialogs.ChooseSaveFile(nullptr, "cj", filter); }), Canonical(second.path()));
    QVERIFY(result.empty());

    // So does a folder chosen in the folder dialog.
    QCOMPARE(FolderShownBy([&] { result = dialogs.BrowseFolder(nullptr, "请选择路径: "); },
                           [&third](QFileDialog* d) {
                             d->setDirectory(third.path());
                             static_cast<QDialog*>(d)->accept();  // QFileDialog::accept, with its checks
                           }),
             Canonical(second.path()));
    QCOMPARE(Canonical(QString::fromStdString(result)), Canonical(third.path()));
    QCOMPARE(FolderShownBy([&] { dialogs.ChooseOpenFile(nullptr, filter); }), Canonical(third.path()));

    // A folder that is gone falls back to the home folder.
    NoteUsedFolder(third.path().toStdString() + "/不在");
    QCOMPARE(QString::fromStdString(FileDialogFolder()), QDir::homePath());
  }

  void everyFileCommandOpensInTheOpenFilesFolder_data() {
    QTest::addColumn<unsigned>("id");
    QTest::newRow("open") << ID_FILE_OPEN;
    QTest::newRow("save as") << ID_FILE_SAVE_AS;
    QTest::newRow("import classes") << ID_IMPORT_CLASSES;
    QTest::newRow("export to Excel") << ID_EXPORT_EXCEL;
    QTest::newRow("store classes separately") << ID_STORE_CLASSES_SEPARATELY;
  }
  void everyFileCommandOpensInTheOpenFilesFolder() {
    QFETCH(unsigned, id);
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "学校.cj", {0, 1});
    QVERIFY(!path.empty());
    // The program is started elsewhere (the test's own folder).
    QVERIFY(Canonical(QDir::currentPath()) != Canonical(dir.path()));
    RecordedMessages messages;
    StartedVelmar v({QString::fromStdString(path)});
    QCOMPARE(v.doc->m_strPath, path);
    v.frame->UpdateCommandStates();
    QCOMPARE(FolderShownBy([&] { QVERIFY(v.frame->ExecuteCommand(id)); }), Canonical(dir.path()));
  }

  void withoutAnyFileTheLastRecentFilesFolder() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "上次.cj", {0});
    {
      RecordedMessages messages;
      StartedVelmar first({QString::fromStdString(path)});
    }
    NoteUsedFolder(std::string());
    DialogAnswerStart();
    StartedVelmar v({});
    QCOMPARE(FolderShownBy([&] { QVERIFY(v.frame->ExecuteCommand(ID_FILE_OPEN)); }), Canonical(dir.path()));
  }

 private:
  // The start dialog of a program started without a file is cancelled.
  static void DialogAnswerStart() {
    WhenModal<QDialog>([](QDialog* d) { d->reject(); });
  }
};

QTEST_MAIN(FileDialogFolderTest)
#include "FileDialogFolderTest.moc"
