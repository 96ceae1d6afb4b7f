// The print-preview frames answer the keyboard as their toolbar says: the
// underlined letter of 关闭(C) and 打印(P), with Alt or alone, and Esc to
// close. Both frames are driven with key events sent to the window, as a
// keyboard sends them; the same program runs on a real X server too.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtPrintSupport/QPrinter>
#include <QtTest>

#include "app/PrintFrm.h"
#include "app/ViewPrintPreview.h"
#include "app/WrapperView.h"
#include "grid/GridCtrl.h"
#include "platform/ui/PrintDriver.h"
#include "support/PrintDialogSupport.h"

namespace {

// The window takes the keyboard as a window the user clicked would.
bool Activate(QWidget* window) {
  window->raise();
  window->activateWindow();
  return QTest::qWaitForWindowActive(window);
}

// A key as the keyboard delivers it: to the window, which hands it to its
// focus or to a shortcut.
void PressKey(QWidget* window, QKeyCombination key) {
  QTest::keyClick(window->windowHandle(), key.key(), key.keyboardModifiers());
}

}  // namespace

Q_DECLARE_METATYPE(QKeyCombination)

class PreviewKeysTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

 private slots:
  void initTestCase() { CViewPrintPreview::RegisterTemplate(); }

  void keys_data() {
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<bool>("prints");
    QTest::newRow("Esc") << QKeyCombination(Qt::Key_Escape) << false;
    QTest::newRow("C") << QKeyCombination(Qt::Key_C) << false;
    QTest::newRow("Alt+C") << QKeyCombination(Qt::ALT, Qt::Key_C) << false;
    QTest::newRow("P") << QKeyCombination(Qt::Key_P) << true;
    QTest::newRow("Alt+P") << QKeyCombination(Qt::ALT, Qt::Key_P) << true;
  }

  // The report card's frame: the key ends the preview (after printing, for
  // 打印) and gives the card back.
  void printFrameAnswersTheKeys_data() { keys_data(); }
  void printFrameAnswersTheKeys() {
    QFETCH(QKeyCombination, key);
    QFETCH(bool, prints);
    PdfDialog pdf(m_dir.filePath(QStringLiteral("card %1.pdf").arg(QTest::currentDataTag())));
    QDialog owner;
    owner.setWindowTitle(QStringLiteral("成绩报告单"));
    owner.show();
    auto draw = [](CDC* dc, CPrintInfo* info, void*) {
      dc->DrawText(QStringLiteral("张三成绩报告单"), info->m_rectDraw, DT_CENTER);
    };
    QPointer<CPrintFrame> frame = new CPrintFrame(draw, &owner, nullptr, 0);
    QVERIFY(frame->GetPreviewView());
    QVERIFY(Activate(frame));
    PressKey(frame, key);
    QTRY_VERIFY(frame.isNull());
    QVERIFY(owner.isVisible());
    QCOMPARE(pdf.asked, prints ? 1 : 0);
    QCOMPARE(QFile::exists(pdf.path), prints);
    SetAppMainWindow(nullptr);
  }

  // A grid's preview frame: the key ends the preview and shows the window
  // the grid hid.
  void gridPreviewAnswersTheKeys_data() { keys_data(); }
  void gridPreviewAnswersTheKeys() {
    QFETCH(QKeyCombination, key);
    QFETCH(bool, prints);
    PdfDialog pdf(m_dir.filePath(QStringLiteral("grid %1.pdf").arg(QTest::currentDataTag())));
    QWidget main;
    auto* grid = new CGridCtrl(3, 2, 1, 0, CGridProfile::Velmar(), &main);
    grid->SetItemText(0, 0, "姓名");
    grid->SetItemText(1, 0, "张三");
    main.resize(300, 200);
    main.show();
    SetAppMainWindow(&main);
    grid->PrintPreview();
    QPointer<QWidget> preview = GetAppMainWindow();
    QVERIFY(preview && preview != &main);
    QVERIFY(!main.isVisible());
    QVERIFY(Activate(preview));
    PressKey(preview, key);
    QTRY_VERIFY(preview.isNull());
    QVERIFY(main.isVisible());
    QCOMPARE(GetAppMainWindow(), &main);
    QVERIFY(!grid->m_bPreviewOpen);
    QCOMPARE(pdf.asked, prints ? 1 : 0);
    SetAppMainWindow(nullptr);
  }

  // The other buttons' letters work as they say: N turns the page.
  void theOtherLettersWorkToo() {
    QWidget main;
    auto* grid = new CGridCtrl(200, 2, 1, 0, CGridProfile::Velmar(), &main);
    for (int r = 0; r < 200; ++r) grid->SetItemText(r, 0, "行" + std::to_string(r));
    main.show();
    SetAppMainWindow(&main);
    grid->PrintPreview();
    QPointer<QWidget> preview = GetAppMainWindow();
    auto* view = preview->findChild<CViewPrintPreview*>();
    QVERIFY(view && view->GetPreviewView());
    QVERIFY(view->GetPreviewView()->GetPageCount() >= 2);
    QVERIFY(Activate(preview));
    QCOMPARE(view->GetPreviewView()->GetCurrentPage(), 1);
    PressKey(preview, QKeyCombination(Qt::ALT, Qt::Key_N));
    QCOMPARE(view->GetPreviewView()->GetCurrentPage(), 2);
    PressKey(preview, QKeyCombination(Qt::Key_V));
    QCOMPARE(view->GetPreviewView()->GetCurrentPage(), 1);
    PressKey(preview, QKeyCombination(Qt::Key_Escape));
    QTRY_VERIFY(preview.isNull());
    SetAppMainWindow(nullptr);
  }
};

QTEST_MAIN(PreviewKeysTest)
#include "PreviewKeysTest.moc"
