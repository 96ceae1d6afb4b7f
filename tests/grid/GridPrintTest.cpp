// Printing a grid onto PDF files and images, its preview's grid side, and
// the Excel export of bound and ranking grids.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QtPrintSupport/QPrinter>
#include <map>
#include <set>

#include "grid/GridBindingFixture.h"
#include "grid/GridTestSupport.h"
#include "platform/core/FileIo.h"
#include "platform/core/Gbk.h"

namespace {

// Remembers which cells each page drew, and the footers' page numbers.
class RecordingGrid : public CGridCtrl {
 public:
  // Built with the same zero arguments GridHost uses for its own grids; GridHost places it in its
  // window.
  RecordingGrid() : CGridCtrl(0, 0, 0, 0) {}
  // Rows are recorded only while printing, so screen painting during setup does not add to any
  // page's set.
  bool DrawFixedCell(CDC* dc, int row, int col, CRect rect, bool erase) override {
    if (dc->IsPrinting()) fixedRows[m_page].insert(row);
    return CGridCtrl::DrawFixedCell(dc, row, col, rect, erase);
  }
  bool DrawCell(CDC* dc, int row, int col, CRect rect, bool erase) override {
    if (dc->IsPrinting()) dataRows[m_page].insert(row);
    return CGridCtrl::DrawCell(dc, row, col, rect, erase);
  }
  // The page number is stored before the base class draws, so every DrawCell and DrawFixedCell
  // call for this page lands in this page's set.
  void OnPrint(CDC* dc, CPrintInfo* info) override {
    m_page = static_cast<int>(info->m_nCurPage);
    CGridCtrl::OnPrint(dc, info);
  }
  void PrintFooter(CDC* dc, CPrintInfo* info) override {
    footers.push_back({static_cast<int>(info->m_nCurPage), static_cast<int>(info->GetMaxPage())});
    CGridCtrl::PrintFooter(dc, info);
  }
  // Keyed by the print info's current page; the tests read them from page 1 on.
  std::map<int, std::set<int>> fixedRows, dataRows;
  std::vector<std::pair<int, int>> footers;

 private:
  // Stays 0 until the first OnPrint call.
  int m_page = 0;
};

// Counts the "/Type /Page" markers in the file's bytes, skipping those followed by "s" (the marker
// is 11 bytes long, so at + 11 is the next byte), which leaves out the "/Pages" nodes; -1 when the
// file cannot be opened.
int PdfPageCount(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray data = f.readAll();
  int n = 0;
  for (qsizetype at = data.indexOf("/Type /Page"); at >= 0; at = data.indexOf("/Type /Page", at + 1))
    if (data.mid(at + 11, 1) != "s") ++n;
  return n;
}

// Gives an empty array when the file cannot be opened.
QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every PDF test prints to A4 portrait, so page heights and page counts are the same across the
// tests.
void SetPdf(QPrinter& printer, const QString& path) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
}

// Runs one page onto an image as a printer would, answers the image.
QImage PrintPageImage(CGridCtrl* grid, unsigned page, QSize size = QSize(1240, 1754)) {
  // The default size has the A4 shape: 1240 / 1754 is about 0.707, as is 210 / 297.
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  CDC dc(&painter, CRect(0, 0, size.width(), size.height()), true);
  CPrintInfo info;
  info.m_rectDraw = CRect(0, 0, size.width(), size.height());
  // Runs the printer's order of begin, one page, end; the page number is set only after
  // OnBeginPrinting, just before OnPrint reads it.
  grid->OnBeginPrinting(&dc, &info);
  info.m_nCurPage = page;
  grid->OnPrint(&dc, &info);
  grid->OnEndPrinting(&dc, &info);
  return image;
}

// The area is clipped to the image first, so a band computed past the image's edge reads no pixels
// outside it.
int DarkPixels(const QImage& image, const QRect& area) {
  int n = 0;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  return n;
}

// Records the grid and the hidden main window handed to it and counts how often the preview was
// started; the frame's title is set here so a test can check that the grid leaves it unchanged.
class FakePreview : public IGridPreviewView {
 public:
  FakePreview() { frame.setWindowTitle(QStringLiteral("预览框")); }
  QWidget* GetFrame() override { return &frame; }
  void SetPreviewSource(CGridCtrl* g, QWidget* hidden) override {
    grid = g;
    hiddenMain = hidden;
  }
  void DoFilePrintPreview() override { ++started; }
  QWidget frame;
  CGridCtrl* grid = nullptr;
  QWidget* hiddenMain = nullptr;
  int started = 0;
};

// Columns 0, 1 and 7 are text fields and columns 2 to 6 are numeric, which decides whether the
// export writes a text or a number cell.
std::vector<FieldSpec> EightFields() {
  return {{"学籍号", FIELD_CHAR, 13, 0, 0, ""}, {"姓名", FIELD_CHAR, 8, 0, 0, ""},  {"语文", FIELD_NUM, 5, 1, 150, ""},
          {"数学", FIELD_NUM, 5, 1, 150, ""},   {"英语", FIELD_NUM, 5, 1, 150, ""}, {"物理", FIELD_NUM, 5, 1, 100, ""},
          {"化学", FIELD_NUM, 5, 1, 100, ""},   {"评语", FIELD_CHAR, 20, 0, 0, ""}};
}

// Row and column stay -1 for records that are not cells, and either text or number is filled, by
// the record's type.
struct Record {
  int type, row, col;
  std::string text;
  double number;
};

// Walks the bytes as a chain of records: a two-byte type, a two-byte body length, then the body,
// with the next record at at + 4 + length; it stops once fewer than four bytes are left.
std::vector<Record> ParseWorkbook(const std::string& bytes) {
  std::vector<Record> out;
  // Reads little-endian: the bytes 0x04, 0x02 give 0x0204.
  auto u16 = [&](std::size_t at) {
    return static_cast<int>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8));
  };
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    const int type = u16(at), len = u16(at + 2);
    Record r{type, -1, -1, {}, 0};
    // For a text cell the text's byte length sits at offset 10 and its GBK bytes start at offset
    // 12; they are converted to UTF-8 for comparing.
    if (type == 0x0204) {
      r.row = u16(at + 4);
      r.col = u16(at + 6);
      r.text = core::GbkToUtf8(bytes.substr(at + 12, static_cast<std::size_t>(u16(at + 10))));
    } else if (type == 0x0203) {
      r.row = u16(at + 4);
      r.col = u16(at + 6);
      // The eight bytes are copied straight into the double, in the host's byte order.
      std::memcpy(&r.number, bytes.data() + at + 10, 8);
    }
    out.push_back(r);
    at += 4 + static_cast<std::size_t>(len);
  }
  return out;
}

}  // namespace

class GridPrintTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test slot, so each one starts under the same edition.
  void init() { core::SetEdition(core::Edition::Velmar); }

  void twoHundredRowsPaginateWithHeadingsOnEveryPage() {
    auto* grid = new RecordingGrid;
    // Row 0 is the heading, which leaves 200 data rows of 25 units each.
    GridHost h(201, 6, grid);
    grid->m_strTitle = "一年级(1)班成绩表";
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    SetPdf(printer, dir.filePath("grid.pdf"));
    QVERIFY(grid->PrintTo(printer));

    // Each data row is 25 high, so this many rows fit on a page.
    const int perPage = grid->m_nPrintPageHeight / 25;
    QVERIFY(perPage > 0);
    // Rounds up: with 45 rows per page, (200 + 44) / 45 = 5 pages.
    const int pages = (200 + perPage - 1) / perPage;
    QCOMPARE(static_cast<int>(grid->m_printPageStarts.size()), pages);
    QCOMPARE(PdfPageCount(dir.filePath("grid.pdf")), pages);
    QCOMPARE(static_cast<int>(grid->footers.size()), pages);
    for (int p = 1; p <= pages; ++p) {
      QVERIFY2(grid->fixedRows[p].count(0) == 1, "the heading row is printed on every page");
      const std::set<int>& rows = grid->dataRows[p];
      // Page p holds data rows 1 + (p - 1) * perPage to min(200, p * perPage); with 45 per page,
      // page 5 holds rows 181 to 200.
      QCOMPARE(*rows.begin(), 1 + (p - 1) * perPage);
      QCOMPARE(*rows.rbegin(), std::min(200, p * perPage));
      QCOMPARE(grid->footers[static_cast<std::size_t>(p - 1)], std::make_pair(p, pages));
    }
  }

  void chineseTextReachesThePdfInACjkFont() {
    GridHost h(5, 4);
    h.grid->m_strTitle = "成绩表";
    h.grid->SetItemText(1, 1, "张三丰");
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    SetPdf(printer, dir.filePath("cjk.pdf"));
    QVERIFY(h.grid->PrintTo(printer));
    QCOMPARE(PdfPageCount(dir.filePath("cjk.pdf")), 1);
    // The bytes of the PDF must contain "CJK", which the name of the font used for the Chinese
    // text is expected to contain.
    QVERIFY(FileBytes(dir.filePath("cjk.pdf")).contains("CJK"));
  }

  void pageShowsTitleHeadingsAndCells() {
    GridHost h(5, 4);
    h.grid->m_strTitle = "";
    const QImage blank = PrintPageImage(h.grid, 1);
    h.grid->m_strTitle = "一年级成绩表";
    const QImage titled = PrintPageImage(h.grid, 1);
    // Print units are turned into image pixels by the image's width over the printed page's width.
    const int cy = h.grid->m_sizePrintChar.cy;
    const double scale = 1240.0 / h.grid->m_sizePrintPage.cx;
    const QRect header(0, 0, 1240, static_cast<int>(2 * cy * scale));
    // Without a title, the band two text lines high at the top of the page must be blank.
    QCOMPARE(DarkPixels(blank, header), 0);
    QVERIFY(DarkPixels(titled, header) > 50);
    // headings and data rows below the gap
    const int dataTop = static_cast<int>((3 * cy + 25) * scale);
    QVERIFY(DarkPixels(titled, QRect(0, static_cast<int>(3 * cy * scale), 1240, static_cast<int>(25 * scale))) > 50);
    QVERIFY(DarkPixels(titled, QRect(0, dataTop, 1240, static_cast<int>(4 * 25 * scale))) > 100);
  }

  void oneRowTallerThanThePageGetsItsOwnPrintedPage() {
    auto* grid = new RecordingGrid;
    GridHost h(4, 3, grid);
    // Row 2 alone is far taller than an A4 page, yet it must get its own page rather than stall
    // the pagination; rows 1 and 3 each go on a page of their own around it.
    grid->SetRowHeight(2, 5000);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    SetPdf(printer, dir.filePath("tall.pdf"));
    QVERIFY(grid->PrintTo(printer));
    QCOMPARE(PdfPageCount(dir.filePath("tall.pdf")), 3);
    QCOMPARE(grid->dataRows[1], (std::set<int>{1}));
    QCOMPARE(grid->dataRows[2], (std::set<int>{2}));
    QCOMPARE(grid->dataRows[3], (std::set<int>{3}));
  }

  void gridWithoutDataRowsPrintsOnePageOfHeadings() {
    // Only the heading row and no data rows, which must still give one page.
    GridHost h(1, 4);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    SetPdf(printer, dir.filePath("none.pdf"));
    QVERIFY(h.grid->PrintTo(printer));
    QCOMPARE(PdfPageCount(dir.filePath("none.pdf")), 1);
  }

  void printingLeavesTheScrollPositionAndPrintsMergedBlocksWhole() {
    GridHost h(60, 4);
    h.grid->MergeCells(1, 1, 1, 1, true);
    h.grid->SetItemText(1, 1, "合并");
    // Scrolled to the bottom, while page 1 must still start from row 1 and the scroll position
    // must come back unchanged.
    h.grid->verticalScrollBar()->setValue(h.grid->verticalScrollBar()->maximum());
    const int before = h.grid->verticalScrollBar()->value();
    QVERIFY(before > 0);
    const QImage page = PrintPageImage(h.grid, 1);
    QCOMPARE(h.grid->verticalScrollBar()->value(), before);
    // No grid line crosses the block's inside: the vertical rule between
    // columns 1 and 2 is absent over rows 1-2 but present over row 3.
    const double s = 1240.0 / h.grid->m_sizePrintPage.cx;
    const int cx = h.grid->m_sizePrintChar.cx, cy = h.grid->m_sizePrintChar.cy;
    // Columns 0 and 1 are 60 wide each, so the rule after column 1 is on unit 119, shifted by 4 *
    // cx; adding 0.5 rounds to the nearest pixel.
    const int x = static_cast<int>((4 * cx + 119 + 0.5) * s);
    const int dataTop = 3 * cy + 25;
    // Reads a strip three pixels wide around that rule and trims two pixels off each end, so
    // horizontal rules at the row edges are not counted.
    auto column = [&](int top, int bottom) {
      return DarkPixels(
          page, QRect(x - 1, static_cast<int>((dataTop + top) * s) + 2, 3, static_cast<int>((bottom - top) * s) - 4));
    };
    // Units 0 to 12 lie inside row 1, within the merged block, and units 50 to 75 are row 3, below
    // it.
    QCOMPARE(column(0, 12), 0);
    QVERIFY(column(50, 75) > 0);
  }

  void printAfterTheDialogAndNothingWhenCancelled() {
    GridHost h(5, 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("dialog.pdf");
    bool answer = false;
    int asked = 0;
    // The hook stands in for the print dialog: it points the printer at the PDF path and answers
    // as `answer` says; the previous hook is restored at the end.
    const PrintDialogHook previous = SetPrintDialogHook([&](QPrinter& printer) {
      ++asked;
      SetPdf(printer, path);
      return answer;
    });
    h.grid->Print();
    QCOMPARE(asked, 1);
    // A cancelled dialog must leave no file.
    QVERIFY(!QFile::exists(path));
    answer = true;
    h.grid->Print();
    QCOMPARE(PdfPageCount(path), 1);
    SetPrintDialogHook(previous);
  }

  void previewHidesTheMainWindowOnceAndTheFlagEndsIt() {
    GridHost h(10, 3);
    std::vector<std::unique_ptr<FakePreview>> made;
    // `made` owns each preview, and the grid gets only a raw pointer to it.
    CGridCtrl::SetPreviewTemplate([&]() -> IGridPreviewView* {
      made.push_back(std::make_unique<FakePreview>());
      return made.back().get();
    });
    // The preview hides this window while it is open.
    SetAppMainWindow(h.window.get());
    h.grid->PrintPreview();
    QCOMPARE(made.size(), std::size_t(1));
    QVERIFY(h.grid->m_bPreviewOpen);
    QVERIFY(!h.window->isVisible());
    QCOMPARE(made[0]->hiddenMain, static_cast<QWidget*>(h.window.get()));
    QCOMPARE(made[0]->grid, h.grid);
    QCOMPARE(made[0]->started, 1);
    // While the preview is open its frame takes the main window's place.
    QCOMPARE(GetAppMainWindow(), &made[0]->frame);
    // The frame keeps the title its program gave it.
    QCOMPARE(made[0]->frame.windowTitle(), QStringLiteral("预览框"));
    // A second request while the preview is open must build no new view.
    h.grid->PrintPreview();  // open already: only brought to the front
    QCOMPARE(made.size(), std::size_t(1));
    // Clears the open flag, so the next request builds a second view.
    h.grid->OnPreviewClosed();
    h.grid->PrintPreview();
    QCOMPARE(made.size(), std::size_t(2));
    // Resets the shared template and main window so later tests see neither.
    CGridCtrl::SetPreviewTemplate(nullptr);
    SetAppMainWindow(nullptr);
  }

  void boundClassExportsColumnByColumn() {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 40; ++r)
      rows.push_back({"2009" + std::to_string(r), "学生" + std::to_string(r), std::to_string(90 + r % 10), "85.5",
                      r == 3 ? "" : "70", "60", "abc", "良好"});
    BoundClass b(EightFields(), rows);
    QTemporaryDir dir;
    const std::string path = dir.filePath("class.xls").toStdString();
    QVERIFY(b.grid->ExportTableToExcel(path));
    std::string bytes;
    QVERIFY(core::ReadWholeFile(path, bytes));
    std::vector<Record> recs = ParseWorkbook(bytes);
    // One record before the cells, the record for code page 936, eight columns of a heading plus
    // 40 rows each (8 x 41), and one closing record.
    QCOMPARE(recs.size(), std::size_t(2 + 8 * 41 + 1));
    QCOMPARE(recs.front().type, 0x0809);
    QCOMPARE(recs[1].type, 0x0042);  // code page 936
    // With the code-page record removed, column c's heading sits at 1 + c * 41 and its row r at 1
    // + c * 41 + r, which checks that the export goes column by column.
    recs.erase(recs.begin() + 1);
    QCOMPARE(recs.back().type, 0x000A);
    for (int c = 0; c < 8; ++c) {
      const Record& head = recs[static_cast<std::size_t>(1 + c * 41)];
      QCOMPARE(head.type, 0x0204);
      QCOMPARE(head.row, 0);
      QCOMPARE(head.col, c);
      QCOMPARE(head.text, EightFields()[static_cast<std::size_t>(c)].name);
      for (int r = 1; r <= 40; ++r) QCOMPARE(recs[static_cast<std::size_t>(1 + c * 41 + r)].row, r);
    }
    // Column 1 (姓名), sheet row 5, is data row r = 4, so its text is "学生4".
    const Record& name = recs[1 + 41 + 5];
    QCOMPARE(name.type, 0x0204);
    QCOMPARE(name.text, std::string("学生4"));
    QCOMPARE(recs[1 + 3 * 41 + 1].number, 85.5);
    // Column 4 (英语), sheet row 4, is data row r = 3, whose value was left empty; it is still
    // written as a number cell holding 0.
    const Record& empty = recs[1 + 4 * 41 + 4];
    QCOMPARE(empty.type, 0x0203);
    QCOMPARE(empty.number, 0.0);
    QCOMPARE(recs[1 + 6 * 41 + 1].number, 0.0);  // "abc" in a numeric field
  }

  void exportRefusalsAndFailures() {
    BoundClass b(EightFields(), {{"1", "甲", "90", "80", "70", "60", "50", "好"}});
    QTemporaryDir dir;
    // a folder that does not exist, a read-only file: reported with the
    // reason, no file and the old one as it was
    std::string error;
    // A folder that does not exist is refused with its reason as the message.
    QVERIFY(!b.grid->ExportTableToExcel(dir.filePath("no/such/x.xls").toStdString(), &error));
    QCOMPARE(error, std::string("文件或文件夹不存在"));
    const std::string readOnly = dir.filePath("只读.xls").toStdString();
    QVERIFY(core::SaveFileAtomically(readOnly, "old"));
    // Only the owner's read permission is left, so the export cannot overwrite the file, and its
    // "old" contents must stay.
    QFile::setPermissions(QString::fromStdString(readOnly), QFileDevice::ReadOwner);
    QVERIFY(!b.grid->ExportTableToExcel(readOnly, &error));
    QCOMPARE(error, std::string("文件是只读的，原文件没有改动"));
    std::string bytes;
    QVERIFY(core::ReadWholeFile(readOnly, bytes) && bytes == "old");
    GridHost h(3, 3);
    // A plain grid with no bound table refuses the export and writes no file.
    QVERIFY(!h.grid->ExportTableToExcel(dir.filePath("plain.xls").toStdString()));
    QVERIFY(!QFile::exists(dir.filePath("plain.xls")));
    CGridCtrl tovik(0, 0, 0, 0, CGridProfile::Tovik());
    // A grid with this profile reports success but creates no file.
    QVERIFY(tovik.ExportTableToExcel(dir.filePath("tovik.xls").toStdString()));
    QVERIFY(!QFile::exists(dir.filePath("tovik.xls")));
  }

  void rankingTableExportsMergedHeadingsOnce() {
    GridHost h(4, 4);
    QTemporaryDir dir;
    const std::string path = dir.filePath("sort.xls").toStdString();
    // Refused while the sort-table export policy is off.
    QVERIFY(!h.grid->ExportSortTableToExcel(path));
    h.grid->m_policy.bSortTableExport = true;
    h.grid->SetFixedRowCount(2);
    h.grid->SetItemText(0, 0, "姓名");
    h.grid->MergeCellsPlain(0, 0, 1, 0);  // 姓名 spans both heading rows
    h.grid->SetItemText(0, 1, "语文");
    h.grid->MergeCellsPlain(0, 1, 0, 1);  // 语文 over two columns
    h.grid->SetItemText(1, 1, "分数");
    h.grid->SetItemText(1, 2, "名次");
    h.grid->SetItemText(0, 3, "总分");
    h.grid->SetItemText(1, 3, "分");
    h.grid->SetItemText(2, 0, "张三");
    h.grid->SetItemText(2, 1, "88.5");
    QVERIFY(h.grid->ExportSortTableToExcel(path));
    std::string bytes;
    QVERIFY(core::ReadWholeFile(path, bytes));
    std::map<std::pair<int, int>, Record> cells;
    for (const Record& r : ParseWorkbook(bytes))
      if (r.row >= 0) cells[{r.row, r.col}] = r;
    QCOMPARE(cells.count({1, 0}), std::size_t(0));  // covered by 姓名
    QCOMPARE(cells.count({0, 2}), std::size_t(0));  // covered by 语文
    QCOMPARE(cells[std::make_pair(0, 1)].text, std::string("语文"));
    QCOMPARE(cells[std::make_pair(2, 0)].type, 0x0204);
    QCOMPARE(cells[std::make_pair(2, 0)].text, std::string("张三"));
    QCOMPARE(cells[std::make_pair(2, 1)].type, 0x0203);
    QCOMPARE(cells[std::make_pair(2, 1)].number, 88.5);
    // Two heading rows of four cells minus the two covered ones give 6, and data rows 2 and 3 give
    // four cells each.
    QCOMPARE(cells.size(), std::size_t(6 + 4 + 4));
  }
};

// Supplies main(), which builds the application and runs every slot of GridPrintTest in order.
QTEST_MAIN(GridPrintTest)
#include "GridPrintTest.moc"
