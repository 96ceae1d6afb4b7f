// Print, preview, print set-up and the Excel export from the real main
// frame, and the frame that previews or prints pages drawn by a caller.
#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QToolBar>
#include <QtPrintSupport/QPrinter>

#include "ShellTestSupport.h"
#include "app/PrintFrm.h"
#include "app/ViewPrintPreview.h"
#include "app/WrapperView.h"
#include "platform/core/FileIo.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/PrintDriver.h"
#include "shell/ExcelExportCommand.h"
#include "support/PrintDialogSupport.h"

namespace {

// Finds the toolbar action whose data holds the command id and clicks its button, as a user would.
// The test fails if no action carries that id.
void ClickToolButton(CMyPreviewView* view, unsigned id) {
  for (QAction* a : view->GetToolBar()->actions()) {
    if (a->data().toUInt() != id) continue;
    QWidget* button = view->GetToolBar()->widgetForAction(a);
    QTest::mouseClick(button, Qt::LeftButton);
    return;
  }
  QFAIL("no such tool button");
}

// Counts visible top-level windows that hold a grid preview. It proves that a second request opens
// no second preview.
int OpenGridPreviews() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->findChild<CViewPrintPreview*>() && w->isVisible()) ++n;
  return n;
}

}  // namespace

class PrintPreviewTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  // Path of the 60-student file that init writes again before every test.
  std::string m_path;

 private slots:
  // Runs before each test slot. Clearing settings keeps one test's saved choices out of the next.
  void init() {
    ClearSettings();
    m_path = WriteGradeFile(m_dir, "打印.cj", {0}, 60);
  }

  // The preview replaces the main frame: the frame is hidden and the preview becomes the program's
  // main window until it is closed.
  void previewFromTheMenuReplacesTheMainFrameUntilClosed() {
    ScriptedDialogs dialogs;
    StartedVelmar v(QStringList{QString::fromStdString(m_path)});
    QVERIFY(v.classGrid()->isVisible());
    QCOMPARE(GetAppMainWindow(), static_cast<QWidget*>(v.frame));
    QVERIFY(v.frame->ExecuteCommand(ID_FILE_PRINT_PREVIEW));

    // QPointer goes null when the preview is deleted, so QTRY_VERIFY can wait for a deletion that
    // does not happen at the click.
    QPointer<QWidget> preview = GetAppMainWindow();
    QVERIFY(preview && preview != v.frame);
    QVERIFY(preview->isVisible());
    QVERIFY(!v.frame->isVisible());
    QCOMPARE(preview->windowTitle(), QStringLiteral("岚溪簿打印预览"));
    auto* view = preview->findChild<CViewPrintPreview*>();
    QVERIFY(view && view->GetPreviewView());
    QCOMPARE(view->m_pGrid.data(), v.classGrid());
    QVERIFY(view->GetPreviewView()->GetPageCount() >= 2);  // 60 students do not fit one page
    // Preview pages match the page starts the grid worked out for printing.
    QCOMPARE(view->GetPreviewView()->GetPageCount(), static_cast<int>(v.classGrid()->m_printPageStarts.size()));
    ClickToolButton(view->GetPreviewView(), ID_PREVIEW_NEXT);
    // One press of Next leads to page 2.
    QCOMPARE(view->GetPreviewView()->GetCurrentPage(), 2);

    // A second request only brings the open preview forward.
    v.classGrid()->PrintPreview();
    QCOMPARE(OpenGridPreviews(), 1);

    ClickToolButton(view->GetPreviewView(), ID_PREVIEW_CLOSE);
    QTRY_VERIFY(preview.isNull());
    QVERIFY(v.frame->isVisible());
    QCOMPARE(GetAppMainWindow(), static_cast<QWidget*>(v.frame));
    // The grid's open-preview flag is cleared on close, so that the next request opens a new
    // preview instead of raising the old one.
    QVERIFY(!v.classGrid()->m_bPreviewOpen);

    // The same grid previews again; the frame's close box ends it as well.
    QVERIFY(v.frame->ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    preview = GetAppMainWindow();
    QVERIFY(preview && preview != v.frame);
    preview->close();
    QTRY_VERIFY(preview.isNull());
    QVERIFY(v.frame->isVisible());
    QVERIFY(!v.classGrid()->m_bPreviewOpen);
  }

  // A class without students previews its page of headings, and closing
  // the preview gives the frame back.
  void previewOfAnEmptyClassShowsItsHeadingsAndCloses() {
    ScriptedDialogs dialogs;
    StartedVelmar v(QStringList{QString::fromStdString(WriteGradeFile(m_dir, "空.cj", {0}, 0))});
    QCOMPARE(v.classGrid()->GetRowCount(), v.classGrid()->GetFixedRowCount());
    QVERIFY(v.frame->ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    QPointer<QWidget> preview = GetAppMainWindow();
    QVERIFY(preview && preview != v.frame);
    auto* view = preview->findChild<CViewPrintPreview*>();
    QVERIFY(view && view->GetPreviewView());
    QCOMPARE(view->GetPreviewView()->GetPageCount(), 1);
    // Grabbing forces the empty page to paint.
    preview->grab();
    ClickToolButton(view->GetPreviewView(), ID_PREVIEW_CLOSE);
    QTRY_VERIFY(preview.isNull());
    QVERIFY(v.frame->isVisible());
    QVERIFY(!v.classGrid()->m_bPreviewOpen);
  }

  // PdfDialog answers the print dialog with a PDF path. Printing happens once, then the preview
  // closes and the frame comes back.
  void printingFromThePreviewPrintsOnceAndCloses() {
    ScriptedDialogs dialogs;
    StartedVelmar v(QStringList{QString::fromStdString(m_path)});
    PdfDialog pdf(m_dir.filePath("preview.pdf"));
    QVERIFY(v.frame->ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    QPointer<QWidget> preview = GetAppMainWindow();
    auto* view = preview->findChild<CViewPrintPreview*>();
    ClickToolButton(view->GetPreviewView(), ID_PREVIEW_PRINT);
    QCOMPARE(pdf.asked, 1);
    QVERIFY(QFile::exists(pdf.path));
    QTRY_VERIFY(preview.isNull());
    QVERIFY(v.frame->isVisible());
  }

  // A device that refuses to begin: a PDF file in a folder that does not
  // exist. Every print path says so, and nothing else changes.
  void aPrintTheDeviceRefusesIsSaid() {
    ScriptedDialogs dialogs;
    RecordedMessages messages;
    StartedVelmar v(QStringList{QString::fromStdString(m_path)});
    const QString path = m_dir.filePath("nowhere/refused.pdf");
    const std::string said = "打印失败: 无法写入文件 " + path.toStdString();
    PdfDialog refusing(path);
    // Saved so that the end of the test can show a failed print changed no cell.
    const std::string before = v.classGrid()->GetItemText(1, 1);

    QVERIFY(v.frame->ExecuteCommand(ID_FILE_PRINT));
    QCOMPARE(messages.texts, std::vector<std::string>{said});
    QVERIFY(v.frame->isVisible());

    // from the grid's preview: said, and the preview ends as after a print
    QVERIFY(v.frame->ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    QPointer<QWidget> preview = GetAppMainWindow();
    ClickToolButton(preview->findChild<CViewPrintPreview*>()->GetPreviewView(), ID_PREVIEW_PRINT);
    QCOMPARE(messages.Count(said), 2);
    QTRY_VERIFY(preview.isNull());
    QVERIFY(v.frame->isVisible());
    QCOMPARE(GetAppMainWindow(), static_cast<QWidget*>(v.frame));

    // from a page preview and a direct print of drawn pages
    QDialog owner;
    owner.show();
    auto draw = [](CDC* dc, CPrintInfo* info, void*) {
      dc->DrawText(QStringLiteral("成绩报告单"), info->m_rectDraw, 0);
    };
    // A last argument of 0 previews the drawn pages and 1 prints them directly. The frame deletes
    // itself, so it is watched through a QPointer.
    QPointer<CPrintFrame> frame = new CPrintFrame(draw, &owner, nullptr, 0);
    ClickToolButton(frame->GetPreviewView(), ID_PREVIEW_PRINT);
    QCOMPARE(messages.Count(said), 3);
    QTRY_VERIFY(frame.isNull());
    QVERIFY(owner.isVisible());
    frame = new CPrintFrame(draw, &owner, nullptr, 1);
    QTRY_VERIFY(frame.isNull());
    QCOMPARE(messages.Count(said), 4);
    QVERIFY(owner.isVisible());

    // Four dialogs were answered, and none of them made a file.
    QCOMPARE(refusing.asked, 4);
    QCOMPARE(messages.texts.size(), std::size_t(4));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(v.classGrid()->GetItemText(1, 1), before);
    QVERIFY(!v.doc->m_bModified);
    SetAppMainWindow(v.frame);
  }

  // A dialog answered with false cancels: the file it names must not appear.
  void printAndPrintSetupFromTheMenu() {
    ScriptedDialogs dialogs;
    StartedVelmar v(QStringList{QString::fromStdString(m_path)});
    {
      PdfDialog cancelled(m_dir.filePath("cancel.pdf"), false);
      QVERIFY(v.frame->ExecuteCommand(ID_FILE_PRINT));
      QCOMPARE(cancelled.asked, 1);
      QVERIFY(!QFile::exists(cancelled.path));
    }
    PdfDialog pdf(m_dir.filePath("menu.pdf"));
    QVERIFY(v.frame->ExecuteCommand(ID_FILE_PRINT));
    QVERIFY(QFile::exists(pdf.path));

    int setups = 0;
    // The hook replaces the page setup dialog. The landscape it sets must stay on the program's
    // printer.
    const PageSetupHook previous = SetPageSetupHook([&](QPrinter& printer) {
      ++setups;
      printer.setPageOrientation(QPageLayout::Landscape);
      return true;
    });
    QVERIFY(v.frame->ExecuteCommand(ID_FILE_PRINT_SETUP));
    QCOMPARE(setups, 1);
    QCOMPARE(GetProgramPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    // Restores portrait and the previous hook, so later tests start from the default page setup.
    GetProgramPrinter().setPageOrientation(QPageLayout::Portrait);
    SetPageSetupHook(previous);
  }

  void excelExportOfTheShownClass() {
    ScriptedDialogs dialogs;
    RecordedMessages messages;
    StartedVelmar v(QStringList{QString::fromStdString(m_path)});
    const QString chosen = m_dir.filePath("成绩Out");
    // The path has no extension, so the export adds ".xls", and the read below uses that name.
    dialogs.savePaths.push_back(chosen.toStdString());
    QVERIFY(v.frame->ExecuteCommand(ID_EXPORT_EXCEL));
    std::string bytes;
    QVERIFY(core::ReadWholeFile((chosen + ".xls").toStdString(), bytes));
    // BOF, 3 columns of heading + 60 students, EOF; the name keeps its case
    QCOMPARE(bytes.substr(0, 4), std::string("\x09\x08\x08\x00", 4));
    QCOMPARE(bytes.substr(bytes.size() - 4), std::string("\x0A\x00\x00\x00", 4));
    QVERIFY(bytes.find("\xD3\xEF\xCE\xC4") != std::string::npos);  // 语文 in GBK
    QVERIFY(messages.texts.empty());

    // cancelled dialog: nothing; unwritable folder: reported
    QVERIFY(v.frame->ExecuteCommand(ID_EXPORT_EXCEL));
    dialogs.savePaths.push_back(m_dir.filePath("nowhere/x.XLS").toStdString());
    QVERIFY(v.frame->ExecuteCommand(ID_EXPORT_EXCEL));
    QCOMPARE(messages.texts.size(), std::size_t(1));
    QVERIFY(messages.texts[0].find("nowhere/x.XLS") != std::string::npos);
    QCOMPARE(dialogs.saveDialogs, 3);
  }

  // Without a table shown the command is disabled; reached anyway, it says
  // why instead of asking for a file it would not write.
  void excelExportNeedsAShownTable() {
    ScriptedDialogs dialogs;
    RecordedMessages messages;
    StartedVelmar v({});
    v.frame->UpdateCommandStates();
    QVERIFY(!v.frame->GetAction(ID_EXPORT_EXCEL)->isEnabled());
    QVERIFY(!v.frame->ExecuteCommand(ID_EXPORT_EXCEL));
    // Calling the handler directly gets past the disabled action and reaches its own guard.
    OnExportExcel(*v.doc, ShownGridOf(v.frame), v.frame);
    QCOMPARE(messages.texts, std::vector<std::string>{"没有显示的表，无法导出!"});
    QCOMPARE(dialogs.saveDialogs, 0);

    // Once a file with a table is open, the same command is enabled.
    QVERIFY(v.doc->OpenFileByPath(m_path));
    v.frame->UpdateCommandStates();
    QVERIFY(v.frame->GetAction(ID_EXPORT_EXCEL)->isEnabled());
  }

  // ".xls" is recognised in any case. Any other ending, ".xlsx" included, gets ".xls" appended.
  void exportPathGetsItsExtension() {
    const std::pair<const char*, const char*> cases[] = {
        {"/a/B/表", "/a/B/表.xls"}, {"/a/b.xls", "/a/b.xls"}, {"/a/b.XLS", "/a/b.XLS"}, {"/a/b.xlsx", "/a/b.xlsx.xls"}};
    for (const auto& c : cases) QCOMPARE(ExcelExportPath(c.first), std::string(c.second));
  }

  // Preview mode hides the owner and makes the frame the main window. Its title is the owner's
  // caption plus " (预览)". The draw callback gets the context pointer passed as the third argument.
  void printFramePreviewsDrawnPagesAndGivesTheOwnerBack() {
    QWidget main;
    main.show();
    SetAppMainWindow(&main);
    QDialog owner;
    owner.setWindowTitle(QStringLiteral("成绩报告单"));
    owner.show();
    int drawn = 0;
    void* seen = nullptr;
    auto draw = [&](CDC* dc, CPrintInfo* info, void* context) {
      ++drawn;
      seen = context;
      dc->DrawText(QStringLiteral("张三成绩报告单"), info->m_rectDraw, DT_CENTER);
    };
    QPointer<CPrintFrame> frame = new CPrintFrame(draw, &owner, &owner, 0);
    QCOMPARE(frame->windowTitle(), QStringLiteral("成绩报告单 (预览)"));
    QCOMPARE(GetAppMainWindow(), static_cast<QWidget*>(frame.data()));
    QVERIFY(!owner.isVisible());
    QVERIFY(frame->GetPreviewView());
    QCOMPARE(frame->GetPreviewView()->GetPageCount(), 1);
    QVERIFY(drawn >= 1);
    QCOMPARE(seen, static_cast<void*>(&owner));
    ClickToolButton(frame->GetPreviewView(), ID_PREVIEW_CLOSE);
    QTRY_VERIFY(frame.isNull());
    QVERIFY(owner.isVisible());
    QCOMPARE(GetAppMainWindow(), &main);

    // an owner without caption; printing from the preview closes it
    QDialog bare;
    bare.show();
    PdfDialog pdf(m_dir.filePath("card.pdf"));
    // An owner with no caption gives the default title.
    frame = new CPrintFrame(draw, &bare, nullptr, 0);
    QCOMPARE(frame->windowTitle(), QStringLiteral("打印预览"));
    ClickToolButton(frame->GetPreviewView(), ID_PREVIEW_PRINT);
    QCOMPARE(pdf.asked, 1);
    QVERIFY(QFile::exists(pdf.path));
    QTRY_VERIFY(frame.isNull());
    QVERIFY(bare.isVisible());
    // Clears the main window, because the local widget set as main is about to be destroyed.
    SetAppMainWindow(nullptr);
  }

  // Mode 1 with its own title builds no preview view. A cancelled print dialog still deletes the
  // frame, the page callback never runs and the owner stays shown.
  void directPrintNeverPreviewsAndCancelStillCloses() {
    QDialog owner;
    owner.show();
    PdfDialog cancelled(m_dir.filePath("direct.pdf"), false);
    int drawn = 0;
    QPointer<CPrintFrame> frame =
        new CPrintFrame([&](CDC*, CPrintInfo*, void*) { ++drawn; }, &owner, nullptr, 1, "直接打印");
    QCOMPARE(frame->windowTitle(), QStringLiteral("直接打印"));
    QVERIFY(!frame->GetPreviewView());
    QTRY_VERIFY(frame.isNull());
    QCOMPARE(cancelled.asked, 1);
    QCOMPARE(drawn, 0);
    QVERIFY(owner.isVisible());
    QVERIFY(!QFile::exists(cancelled.path));
  }
};

QTEST_MAIN(PrintPreviewTest)
#include "PrintPreviewTest.moc"
