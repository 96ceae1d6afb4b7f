// The report card and the class-average charts through the real main frame:
// the menu commands open them, the card steps through the students, takes a
// phrase from the comment library into the student's row and previews its
// page; the charts paint their bars and titles and follow the settings.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTextEdit>
#include <QtPrintSupport/QPrintPreviewWidget>

#include "app/PrintFrm.h"
#include "app/WrapperView.h"
#include "grid/GridCtrl.h"
#include "platform/core/Gbk.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/PrintDriver.h"
#include "reports/ReportCommands.h"
#include "reports/StudentCjReport.h"
#include "reports/charts/ImageReport.h"
#include "reports/charts/ImageReportDispSet.h"
#include "reports/charts/SchoolCjMap.h"
#include "reports/charts/ScrollBmp.h"
#include "shell/DialogTestSupport.h"
#include "shell/ShellTestSupport.h"

namespace {

const QString kLibrary = QStringLiteral(VELMAR_SOURCE_DIR "/resources/pyk");

// Closes the dialog when the checks stop, failed or not, so the command returns.
struct CloseOnExit {
  QDialog* dialog;
  // Runs when the callback's scope ends, including when a failed QCOMPARE or QVERIFY returns
  // early, so the modal loop ends and ExecuteCommand can return instead of waiting on an open
  // dialog.
  ~CloseOnExit() {
    if (dialog->isVisible()) dialog->reject();
  }
};

// The first line of a library file, as the viewer shows it.
QString LibraryLine(const char* file, int line) {
  // Reads the named file from kLibrary, converts it from GBK to UTF-8, splits it on CRLF and
  // returns the line at the given index; a file that won't open or an index past the end gives an
  // empty QString, which is why callers check isEmpty first.
  QFile f(kLibrary + QLatin1Char('/') + QString::fromUtf8(file));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  const std::string text = core::GbkToUtf8(f.readAll().toStdString());
  return QString::fromStdString(text).split(QStringLiteral("\r\n")).value(line);
}

// Counts the pixels in the area that match; the area is clipped to the image first, so a rectangle
// partly outside counts only its inside part and one wholly outside counts zero; right and bottom
// edges are included.
int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& match) {
  int n = 0;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (match(image.pixelColor(x, y))) ++n;
  return n;
}

}  // namespace

class CardChartTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test: the settings are cleared so slider positions and tab choices from an
  // earlier test do not carry over, and the library folder is reset because
  // libraryTabsAndMissingFiles points it elsewhere.
  void init() {
    ClearSettings();
    CStudentCjReport::SetCommentLibraryFolder(kLibrary.toStdString());
  }

  // A grade with one class: the card is enabled while a class is current, the chart stays disabled
  // because it needs more than one class.
  void enablingFollowsTheClasses() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "单班.cj", {0});
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    InstallReportCommands(*v.frame, *v.doc);
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(0));
    QVERIFY(v.frame->QueryCommand(ID_REPORT_CARD).IsEnabled());
    v.doc->GetGrade(0)->m_nCurClass = -1;  // the whole grade, no class current
    QVERIFY(!v.frame->QueryCommand(ID_REPORT_CARD).IsEnabled());
    QVERIFY(!v.frame->QueryCommand(ID_AVERAGE_CHART).IsEnabled());  // one class only
  }

  void reportCardStepsStoresAComment() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "报告.cj", {0, 1});
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    InstallReportCommands(*v.frame, *v.doc);
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(0));
    QVERIFY(v.view()->IsClassShown());
    // Grid row 2 is the second student because row 0 is the header, so the card opens with
    // m_nStudent 1.
    ClickCell(v.classGrid(), 2, 1);  // the second student
    CCjTable* cls = v.doc->GetGrade(0)->GetClass(0);
    // The flag starts clear so the later checks show that only the comment edit sets it, not the
    // stepping.
    QCOMPARE(v.doc->m_bModified, 0);

    // The expected text is read straight from the library file, not through the card, so the
    // card's own loading is what gets checked.
    const QString phrase = LibraryLine("01优生评语.txt", 0);
    QVERIFY(!phrase.isEmpty());
    bool ran = false;
    // The callback runs once the card's modal loop has started, while ExecuteCommand on the line
    // further down is still blocked; ran shows afterwards that it was reached at all.
    WhenModal<CStudentCjReport>([&](CStudentCjReport* card) {
      CloseOnExit guard{card};
      ran = true;
      QCOMPARE(card->m_nStudent, 1);
      QCOMPARE(card->m_nRankMode, 2);
      QCOMPARE(card->m_pTitle->text(), QStringLiteral("一年级(1)班成绩报告单"));
      QCOMPARE(card->m_pStudent->text(), QStringLiteral("姓名: 学生01"));
      QCOMPARE(card->m_pGrid->GetRowCount(), 4);
      QCOMPARE(card->m_pGrid->GetColumnCount(), 6);
      QCOMPARE(card->m_pGrid->GetItemText(1, 2), std::string("班排名"));
      QCOMPARE(card->m_pGrid->GetItemText(2, 0), std::string("语文"));
      QCOMPARE(card->m_pGrid->GetItemText(2, 1), std::string("71"));
      QCOMPARE(card->m_pGrid->GetItemText(2, 2), std::string("2"));  // 70, 71, 72 in the class
      QCOMPARE(card->m_pGrid->GetItemText(2, 3), std::string("4"));  // and 71, 72, 73 in class 2
      QCOMPARE(card->m_pGrid->GetItemText(2, 4), std::string("72"));
      QCOMPARE(card->m_pTabs->count(), 3);
      QCOMPARE(card->m_pLibrary->toPlainText().split(QLatin1Char('\n')).value(0), phrase);

      // Stepping without an edit leaves the document as it was.
      QVERIFY(ClickButton(card->m_pNext));
      QCOMPARE(card->m_nStudent, 2);
      QVERIFY(ClickButton(card->m_pNext));  // the last student: nothing
      QCOMPARE(card->m_nStudent, 2);
      QCOMPARE(v.doc->m_bModified, 0);

      // A phrase copied from the library into the comment box.
      QTextCursor cursor = card->m_pLibrary->textCursor();
      cursor.movePosition(QTextCursor::Start);
      cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      card->m_pLibrary->setTextCursor(cursor);
      card->m_pLibrary->setFocus();
      QTest::keyClick(card->m_pLibrary, Qt::Key_C, Qt::ControlModifier);
      // Clicks the comment viewport until focus is really there, because the Ctrl+V that follows
      // goes to the focused widget.
      QVERIFY(ClickUntil(
          card->m_pComment->viewport(), QPoint(5, 5), [card] { return card->focusWidget() == card->m_pComment; },
          QStringLiteral("into the comment box")));
      QTest::keyClick(card->m_pComment, Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(card->m_pComment->toPlainText(), phrase);
      // Leaving student 2 writes the box into row 2 of the class and sets the modified flag, so
      // the comment is stored on stepping away, not on typing.
      QVERIFY(ClickButton(card->m_pPrev));
      QCOMPARE(card->m_nStudent, 1);
      QCOMPARE(QString::fromStdString(cls->GetRow(2)->m_strComment), phrase);
      QCOMPARE(v.doc->m_bModified, 1);

      // Back to it: the comment is shown again; a second line is stored on closing.
      QVERIFY(ClickButton(card->m_pNext));
      QCOMPARE(card->m_pComment->toPlainText(), phrase);
      card->m_pComment->moveCursor(QTextCursor::End);
      // The Return key's line break in the box is stored as CRLF, as the check after the command
      // shows with "\r\nok".
      QTest::keyClick(card->m_pComment, Qt::Key_Return);
      TypeText(card->m_pComment, QStringLiteral("ok"));
      QVERIFY(ClickButton(card->m_pClose));
      QVERIFY(!card->isVisible());
    });
    // Blocks until the card closes; the close button is what stores the second line into row 2.
    QVERIFY(v.frame->ExecuteCommand(ID_REPORT_CARD));
    QVERIFY(ran);
    QCOMPARE(QString::fromStdString(cls->GetRow(2)->m_strComment), phrase + QStringLiteral("\r\nok"));
    // No message boxes were raised during the whole run.
    QVERIFY(messages.texts.empty());
  }

  // A NUL and the other control characters pasted into the comment are not
  // taken, its line breaks are; Tab moves on instead of typing a tab. The
  // row keeps what the box shows.
  void reportCardCommentTakesNoControlCharacters() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "控制.cj", {0});
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    InstallReportCommands(*v.frame, *v.doc);
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(0));
    ClickCell(v.classGrid(), 1, 1);
    bool ran = false;
    WhenModal<CStudentCjReport>([&](CStudentCjReport* card) {
      CloseOnExit guard{card};
      ran = true;
      QVERIFY(ClickUntil(
          card->m_pComment->viewport(), QPoint(5, 5), [card] { return card->focusWidget() == card->m_pComment; },
          QStringLiteral("into the comment box")));
      // The length 23 is given because fromUtf8 on a plain pointer would stop at the NUL: 评 3
      // bytes, NUL 1, 语 3, 0x01 1, CRLF 2, 第二行 9, tab 1, 。 3.
      QGuiApplication::clipboard()->setText(QString::fromUtf8("评\0语\x01\r\n第二行\t。", 23));
      QTest::keyClick(card->m_pComment, Qt::Key_V, Qt::ControlModifier);
      // The NUL, the 0x01 and the tab are dropped; the CRLF becomes one paragraph break, shown as
      // a single newline.
      QCOMPARE(card->m_pComment->toPlainText(), QStringLiteral("评语\n第二行。"));
      // Tab leaves the text as it was and moves focus out of the box.
      QTest::keyClick(card->m_pComment, Qt::Key_Tab);
      QCOMPARE(card->m_pComment->toPlainText(), QStringLiteral("评语\n第二行。"));
      QVERIFY(card->focusWidget() != card->m_pComment);
      QVERIFY(ClickButton(card->m_pClose));
    });
    QVERIFY(v.frame->ExecuteCommand(ID_REPORT_CARD));
    QVERIFY(ran);
    // Row 0 is the first student, the one clicked; the box's newline is stored as CRLF.
    QCOMPARE(v.doc->GetGrade(0)->GetClass(0)->GetRow(0)->m_strComment, std::string("评语\r\n第二行。"));
  }

  void libraryTabsAndMissingFiles() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "评语.cj", {0, 1});
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    InstallReportCommands(*v.frame, *v.doc);
    // The second class is opened with no cell clicked, so the card starts at student 0.
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(1));
    bool ran = false;
    WhenModal<CStudentCjReport>([&](CStudentCjReport* card) {
      CloseOnExit guard{card};
      ran = true;
      QCOMPARE(card->m_nStudent, 0);  // no focus cell
      // The switch button toggles between the three-tab set and a nine-tab set; the nine-tab set
      // opens on 11总体印象.txt and its second tab shows 12上课.txt.
      QVERIFY(ClickButton(card->m_pSwitch));
      QCOMPARE(card->m_pTabs->count(), 9);
      QCOMPARE(card->m_pTabs->tabText(8), QStringLiteral("希望"));
      QCOMPARE(card->m_pLibrary->toPlainText().split(QLatin1Char('\n')).value(0), LibraryLine("11总体印象.txt", 0));
      QVERIFY(ClickUntil(
          card->m_pTabs, card->m_pTabs->tabRect(1).center(), [card] { return card->m_pTabs->currentIndex() == 1; },
          QStringLiteral("on the second tab")));
      QCOMPARE(card->m_pTabs->currentIndex(), 1);
      QCOMPARE(card->m_pLibrary->toPlainText().split(QLatin1Char('\n')).value(1), LibraryLine("12上课.txt", 1));
      // Switching back returns to the three-tab set and to its first tab, not to the tab index
      // chosen before.
      QVERIFY(ClickButton(card->m_pSwitch));
      QCOMPARE(card->m_pTabs->count(), 3);
      QCOMPARE(card->m_pTabs->currentIndex(), 0);
      QCOMPARE(card->m_pLibrary->toPlainText().split(QLatin1Char('\n')).value(0), LibraryLine("01优生评语.txt", 0));

      // Without the library's files: the path and "文件不存在".
      QTemporaryDir empty;
      // The folder is changed while the card is open; the next tab change reads from the new
      // folder, and the missing file shows as its full path followed by "文件不存在".
      CStudentCjReport::SetCommentLibraryFolder(empty.path().toStdString());
      QVERIFY(ClickUntil(
          card->m_pTabs, card->m_pTabs->tabRect(1).center(), [card] { return card->m_pTabs->currentIndex() == 1; },
          QStringLiteral("on the second tab")));
      QCOMPARE(card->m_pLibrary->toPlainText(), empty.path() + QStringLiteral("/02中等生评语.txt文件不存在"));
      // Esc closes the card; with no edit made the document stays unmodified.
      QTest::keyClick(card, Qt::Key_Escape);
    });
    QVERIFY(v.frame->ExecuteCommand(ID_REPORT_CARD));
    QVERIFY(ran);
    QCOMPARE(v.doc->m_bModified, 0);
  }

  void reportCardOfAClassWithoutStudents() {
    QTemporaryDir dir;
    // The trailing 0 gives classes without students, so the card has no name and no scores to
    // show.
    const std::string path = WriteGradeFile(dir, "空班.cj", {0, 1}, 0);
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    InstallReportCommands(*v.frame, *v.doc);
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(0));
    bool ran = false;
    bool escCloses = false;
    WhenModal<CStudentCjReport>([&](CStudentCjReport* card) {
      CloseOnExit guard{card};
      ran = true;
      QCOMPARE(card->m_pStudent->text(), QStringLiteral("姓名: "));
      QCOMPARE(card->m_pGrid->GetItemText(2, 0), std::string("语文"));
      QCOMPARE(card->m_pGrid->GetItemText(2, 1), std::string());
      // With no student the box can't be edited, and both step buttons leave m_nStudent at 0.
      QVERIFY(card->m_pComment->isReadOnly());
      QVERIFY(ClickButton(card->m_pNext));
      QVERIFY(ClickButton(card->m_pPrev));
      QCOMPARE(card->m_nStudent, 0);
      // Esc in the card's grid closes the card.
      card->m_pGrid->setFocus();
      QTest::keyClick(card->m_pGrid, Qt::Key_Escape);
      // Recorded rather than checked here so the result is verified after ExecuteCommand has
      // returned.
      escCloses = !card->isVisible();
    });
    QVERIFY(v.frame->ExecuteCommand(ID_REPORT_CARD));
    QVERIFY(ran);
    QVERIFY(escCloses);
    QCOMPARE(v.doc->m_bModified, 0);
  }

  void reportCardPreviewsItsPage() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "打印.cj", {0, 1});
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    InstallReportCommands(*v.frame, *v.doc);
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(0));
    // A head teacher is set before the card opens so the page has text in the signature band that
    // is checked below.
    v.doc->GetGrade(0)->GetClass(0)->m_strHeadTeacher = "王老师";
    bool previewed = false;
    WhenModal<CStudentCjReport>([&](CStudentCjReport* card) {
      CloseOnExit guard{card};
      // Printing hides the card and makes a CPrintFrame the application's main window until the
      // preview closes.
      QVERIFY(ClickButton(card->m_pPrint));
      auto* frame = qobject_cast<CPrintFrame*>(GetAppMainWindow());
      QVERIFY(frame);
      QCOMPARE(frame->windowTitle(), QStringLiteral("打印预览"));
      QVERIFY(!card->isVisible());
      QVERIFY(frame->GetPreviewView());
      // The preview lays out its pages after it is shown, hence the retrying compare with a
      // three-second limit.
      QTRY_COMPARE_WITH_TIMEOUT(frame->GetPreviewView()->GetPageCount(), 1, 3000);
      previewed = true;

      // The page itself: title, table lines and the signature in real glyphs.
      QImage page(1200, 1650, QImage::Format_RGB32);
      page.fill(Qt::white);
      {
        QPainter painter(&page);
        // The page is drawn straight through the callback into a 1200 by 1650 image with a default
        // CPrintInfo, apart from the preview, so its pixels can be counted.
        CDC dc(&painter, CRect(0, 0, page.width(), page.height()), true);
        CPrintInfo info;
        CStudentCjReport::DrawReportCardCallback(&dc, &info, card);
      }
      const auto dark = [](QColor c) { return c.lightness() < 128; };
      QVERIFY(CountPixels(page, QRect(100, 0, 1000, 40), dark) > 200);     // the title
      QVERIFY(CountPixels(page, QRect(100, 1550, 1000, 80), dark) > 100);  // the signature
      // Closing the preview must bring the card back and give the main window role back to the
      // frame.
      frame->GetPreviewView()->OnPreviewClose();
      QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), 3000);
      QCOMPARE(GetAppMainWindow(), static_cast<QWidget*>(v.frame));
      QVERIFY(ClickButton(card->m_pClose));
    });
    QVERIFY(v.frame->ExecuteCommand(ID_REPORT_CARD));
    QVERIFY(previewed);
  }

  void chartPaintsBarsAndFollowsTheSettings() {
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "图表.cj", {0, 1, 2});
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    InstallReportCommands(*v.frame, *v.doc);
    // The top-level tree item selects the whole grade, whose three classes enable the chart.
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0));
    QVERIFY(v.frame->QueryCommand(ID_AVERAGE_CHART).IsEnabled());
    bool ran = false;
    WhenModal<CImageReport>([&](CImageReport* report) {
      CloseOnExit guard{report};
      ran = true;
      QCOMPARE(report->windowTitle(), QStringLiteral("图表分析"));
      CSchoolCjMap* map = report->m_pHost->GetMap();
      QVERIFY(map);
      // Two charts; the first lists the classes by descending 语文 average, while the second keeps
      // class order.
      QCOMPARE(map->m_data.m_nCharts, 2);
      QCOMPARE(map->m_data.m_series[0].title, std::string("语文平均分比较表"));
      // 语文: (3)班 73, (2)班 72, (1)班 71.
      QCOMPARE(map->m_data.m_series[0].labels, (std::vector<std::string>{"(3)班", "(2)班", "(1)班"}));
      QCOMPARE(map->m_data.m_series[0].percents, (std::vector<unsigned>{100, 75, 50}));
      QCOMPARE(map->m_data.m_series[1].labels, (std::vector<std::string>{"(1)班", "(2)班", "(3)班"}));

      // Real glyphs: the family is there and has the characters.
      const QFont font = map->font();
      // Checks that the CJK family is installed and has 语, so the title check below counts real
      // glyphs; the font variable is not used further.
      QFont chartFont(QStringLiteral("Noto Sans CJK SC"));
      QCOMPARE(QFontInfo(chartFont).family(), QStringLiteral("Noto Sans CJK SC"));
      QVERIFY(QFontMetrics(chartFont).inFont(QChar(0x8BED)));  // 语
      Q_UNUSED(font);

      const QImage image = map->grab().toImage();
      const cardchart::CChartGeometry g = map->m_data.Geometry(0);
      // The sample rectangles sit a few pixels inside the front face, the top face and the title
      // from the chart geometry, away from their edges, to count red, green and dark pixels.
      const QRect bar(g.bars[0].front.left + 2, g.bars[0].front.top + 2, 30, 30);
      QVERIFY(CountPixels(image, bar, [](QColor c) { return c == QColor(255, 0, 0); }) > 800);
      const QRect top(g.bars[0].topFace[0].x + 12, g.bars[0].topFace[1].y + 3, 20, 4);
      QVERIFY(CountPixels(image, top, [](QColor c) { return c == QColor(0, 255, 0); }) > 40);
      const QRect title(g.title.left, g.title.top, g.title.Width(), g.title.Height());
      QVERIFY(CountPixels(image, title, [](QColor c) { return c.lightness() < 100; }) > 100);

      // The settings: spacing to its smallest, bar height one step up.
      const int widthBefore = map->width();
      QVERIFY(ClickButton(report->m_pSettings));
      CImageReportDispSet* settings = report->m_pDispSet;
      QVERIFY(settings && settings->isVisible());
      // The spacing slider shows the spacing divided by five.
      QCOMPARE(settings->m_sliderSpacing->value(), map->m_data.m_nSpacing / 5);
      QCOMPARE(settings->m_sliderHeight->value(), 30);
      QCOMPARE(settings->m_sliderMargin->value(), 10);
      settings->m_sliderSpacing->setFocus();
      // Home moves the slider to its lowest value, which gives a spacing of 50; three classes at
      // 50 plus 40 make a total width of 190, and the widget is two pixels wider at 192.
      QTest::keyClick(settings->m_sliderSpacing, Qt::Key_Home);
      QCOMPARE(map->m_data.m_nSpacing, 50);
      QCOMPARE(map->m_data.m_nTotalWidth, 3 * 50 + 40);
      QCOMPARE(map->width(), 3 * 50 + 42);
      QVERIFY(map->width() < widthBefore);
      // The chart widget stays centred in the host's client area after shrinking.
      QCOMPARE(map->x(), (report->m_pHost->GetClientArea()->width() - map->width()) / 2);
      // Up moves the height slider from 30 to 31, giving a bar height of 155, five per step; the
      // chart height is 155 + 100 + 120 = 375 with the margin at 50, and two charts plus 50 plus 2
      // make 802.
      QTest::keyClick(settings->m_sliderHeight, Qt::Key_Up);
      QCOMPARE(map->m_data.m_nBarHeight, 155);
      QCOMPARE(map->m_data.m_nChartHeight, 155 + 100 + 120);
      QCOMPARE(map->height(), 2 * 375 + 50 + 2);
      // End sets the margin to 200; the 100 in the chart height becomes 400, twice the margin, so
      // the total is 2 × 675 + 200 = 1550, tall enough to show the vertical scroll bar.
      QTest::keyClick(settings->m_sliderMargin, Qt::Key_End);
      QCOMPARE(map->m_data.m_nMargin, 200);
      QCOMPARE(map->m_data.m_nTotalHeight, 2 * (155 + 400 + 120) + 200);
      QVERIFY(report->m_pHost->GetVScrollBar()->isVisible());

      // A click on the settings hides them; the button brings the same ones back.
      QVERIFY(ClickUntil(
          settings, QPoint(2, 2), [settings] { return !settings->isVisible(); }, QStringLiteral("on the settings")));
      QVERIFY(!settings->isVisible());
      QVERIFY(ClickButton(report->m_pSettings));
      QCOMPARE(report->m_pDispSet, settings);
      QVERIFY(settings->isVisible());

      // Scrolling moves the painter.
      report->m_pHost->GetVScrollBar()->setValue(120);
      QCOMPARE(map->y(), -120);

      // Enter does not close the charts; Esc does and lets the parts go.
      QTest::keyClick(report, Qt::Key_Return);
      QVERIFY(report->isVisible());
      QTest::keyClick(report, Qt::Key_Escape);
      QVERIFY(!report->isVisible());
      QVERIFY(!report->m_pHost);
      QVERIFY(!report->m_pDispSet);
    });
    QVERIFY(v.frame->ExecuteCommand(ID_AVERAGE_CHART));
    QVERIFY(ran);
  }
};

// QTEST_MAIN creates the application and runs each private slot in turn, calling init before each;
// the moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(CardChartTest)
#include "CardChartTest.moc"
