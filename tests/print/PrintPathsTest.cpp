// Every print path of the programs drawn at printer resolution: onto PDF
// printers of 300 and 1200 dpi and onto the print preview's device. What
// each page drew is read back and must be readable: texts apart from each
// other and inside the rules around them, no rule inside a merged block, and
// no rule thinner than a pixel of the device that shows it.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QtPrintSupport/QPrinter>
#include <functional>
#include <memory>

#include "app/WrapperView.h"
#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "platform/core/Edition.h"
#include "print/PrintRecorder.h"
#include "reports/StudentCjReport.h"
#include "reports/charts/ChartFont.h"
#include "reports/core/RankingTable.h"
#include "shell/ShellTestSupport.h"
#include "summary/model/ReportTables.h"
#include "summary/model/TovikDoc.h"

namespace {

using Texts = std::vector<std::string>;

// A cell of a printed table as it lies on one page: a merged block cut by
// the page's end or start is the part of it on the page.
struct PrintedBox {
  QRectF rect;
  QString label;
  bool merged = false;
};

// A print path: the hooks its job runs, the cells of each page of the
// device it was last laid out for, and the size of one unit of its drawing
// on that device (how far a rule may lie from the edge it draws).
struct PrintPath {
  QString name;
  std::function<CPrintCallbacks()> hooks;
  std::function<std::vector<PrintedBox>(const QPaintDevice&, std::size_t page)> boxes;
  std::function<double(const QPaintDevice&)> unit;
};

// A device the paths print on: a PDF printer, or the preview, which draws
// at its printer's resolution and shows the page scaled to the screen.
struct Device {
  QString name;
  int dpi;
  bool preview;
};

// ---- grids

// A report table shown in a grid of its own, as the report dialogs show it.
struct ReportGrid {
  explicit ReportGrid(const CReportTable& table) {
    window = std::make_unique<QWidget>();
    grid = new CGridCtrl(0, 0, 0, 0, CGridProfile(), window.get());
    grid->resize(800, 400);
    ShowReportTable(*grid, table, ReportGridCells::FreshCells);
    FitColumnsToText(*grid, ColumnFit::Widen);
    for (int r = 0; r < grid->GetRowCount(); ++r) grid->SetRowHeight(r, 25);
    grid->m_strTitle = table.m_strPrintTitle.empty() ? table.m_strTitle : table.m_strPrintTitle;
  }
  std::unique_ptr<QWidget> window;
  CGridCtrl* grid = nullptr;
};

// The cells of a printed grid on one page: the headings below the header
// band and gap, the page's data rows below them, all shifted right by the
// margin and scaled from the logical page to the paper. A merged block is
// one cell, cut to the rows of its band on the page.
std::vector<PrintedBox> GridBoxes(const CGridCtrl& grid, std::size_t page) {
  std::vector<PrintedBox> out;
  if (grid.m_sizePrintPage.cx <= 0 || grid.m_sizePrintPage.cy <= 0) return out;
  const double sx = static_cast<double>(grid.m_sizePaper.cx) / grid.m_sizePrintPage.cx;
  const double sy = static_cast<double>(grid.m_sizePaper.cy) / grid.m_sizePrintPage.cy;
  const int cx = grid.m_sizePrintChar.cx, cy = grid.m_sizePrintChar.cy;
  const int fixed = grid.GetFixedRowCount();
  int first = fixed, last = fixed;
  const std::vector<int>& starts = grid.m_printPageStarts;
  if (page < starts.size()) {
    first = fixed + starts[page];
    last = page + 1 < starts.size() ? fixed + starts[page + 1] : grid.GetRowCount();
  }
  auto top = [&](int r) {
    return static_cast<double>(r < fixed ? 3 * cy + grid.RowTop(r)
                                         : 3 * cy + grid.GetFixedRowHeight() + grid.RowTop(r) - grid.RowTop(first));
  };
  auto band = [&](int bandFirst, int bandLast) {
    for (int r = bandFirst; r < bandLast; ++r)
      for (int c = 0; c < grid.GetColumnCount(); ++c) {
        const CGridCellRange range = grid.GetMergedRange(r, c);
        const int r0 = std::max(range.GetMinRow(), bandFirst), r1 = std::min(range.GetMaxRow(), bandLast - 1);
        if (r != r0 || c != range.GetMinCol()) continue;
        const int c1 = range.GetMaxCol();
        const CGridCellAddress master = grid.GetMasterCell(r, c);
        PrintedBox box;
        box.rect = QRectF(QPointF((4 * cx + grid.ColumnLeft(c)) * sx, top(r0) * sy),
                          QPointF((4 * cx + grid.ColumnLeft(c1) + grid.GetColumnWidth(c1)) * sx,
                                  (top(r1) + grid.GetRowHeight(r1)) * sy));
        box.label = QString::fromStdString(grid.GetItemText(master.row, master.col)).trimmed();
        box.merged = range.GetMinRow() != range.GetMaxRow() || c != c1;
        out.push_back(box);
      }
  };
  band(0, fixed);
  band(first, last);
  return out;
}

double GridUnit(const CGridCtrl& grid) {
  if (grid.m_sizePrintPage.cx <= 0 || grid.m_sizePrintPage.cy <= 0) return 1;
  return std::max(static_cast<double>(grid.m_sizePaper.cx) / grid.m_sizePrintPage.cx,
                  static_cast<double>(grid.m_sizePaper.cy) / grid.m_sizePrintPage.cy);
}

// The report card's page, as its print frame prints it.
PrintPath CardPath(const QString& name, CStudentCjReport* card) {
  auto hooks = [card] {
    CPrintCallbacks h;
    h.beginPrinting = [](CDC*, CPrintInfo* info) { info->SetMaxPage(1); };
    h.printPage = [card](CDC* dc, CPrintInfo* info) { CStudentCjReport::DrawReportCardCallback(dc, info, card); };
    return h;
  };
  auto boxes = [card](const QPaintDevice& device, std::size_t page) {
    std::vector<PrintedBox> out;
    if (page > 0) return out;
    const cardchart::CReportCardPage layout = card->PrintedPage(&device);
    const cardchart::CCardTable table = BuildReportCardTable(
        *card->m_pClass, cardchart::CReportCardColumns(*card->m_pClass), card->m_nStudent, card->m_nRankMode);
    for (const cardchart::CCardCellBox& box : LayoutCardCells(layout.m_rcGrid, table)) {
      const cardchart::CCardCell& cell = table.At(box.row, box.col);
      PrintedBox b;
      b.rect = QRectF(QPointF(box.rect.left, box.rect.top), QPointF(box.rect.right, box.rect.bottom));
      b.label = QString::fromStdString(cell.text).trimmed();
      b.merged = cell.rowSpan != 0 || cell.colSpan != 0;
      out.push_back(b);
    }
    return out;
  };
  auto unit = [card](const QPaintDevice& device) {
    return static_cast<double>(card->PrintedPage(&device).m_nRuleWidth);
  };
  return PrintPath{name, hooks, boxes, unit};
}

PrintPath GridPath(const QString& name, CGridCtrl* grid) {
  return PrintPath{name, [grid] { return grid->GetPrintCallbacks(); },
                   [grid](const QPaintDevice&, std::size_t page) { return GridBoxes(*grid, page); },
                   [grid](const QPaintDevice&) { return GridUnit(*grid); }};
}

// The ranking table of a class of 学号, 姓名, 语文, 数学, 总分: two heading
// rows, the text columns and each subject over its rank columns merged.
CReportTable RankingTable(CGradeCj& grade, int students) {
  grade.AddFieldCopy(CFieldRecord("学号", 10));
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 100));
  grade.AddFieldCopy(CFieldRecord("数学", 5, 1, 100));
  grade.AddFieldCopy(CFieldRecord("总分", 5, 1, 200));
  auto table = std::make_unique<CCjTable>();
  table->SetColumnCount(grade.GetFieldCount());
  table->SetRowCount(students);
  for (int r = 0; r < students; ++r) {
    table->SetText(r, 0, "2009010" + std::to_string(r));
    table->SetText(r, 1, "学生" + std::to_string(r));
    table->SetText(r, 2, std::to_string(90 - r));
    table->SetText(r, 3, std::to_string(70 + r % 5));
    table->SetText(r, 4, std::to_string(160 - r + r % 5));
  }
  grade.AttachClass(std::move(table), 0);
  grade.ComputeGradeRanks();
  CCjTable display;
  ranking::BuildDisplayTable(*grade.GetClass(0), ranking::kRankBoth, false, display);
  CReportTable grid = ranking::BuildRankingGrid(display, ranking::kRankBoth, 800);
  grid.m_strTitle = "初一年级成绩排名情况表";
  return grid;
}

// An analysis table: the subject column merged over its teachers' rows and
// a block of a template's row and column spans below the heading row; or
// only its heading row.
CReportTable AnalysisTable(bool withRows) {
  CReportTable t;
  t.Resize(withRows ? 8 : 1, 6);
  t.m_nFixedRows = 1;
  const Texts heading{"科目", "任课教师", "平均分", "及格率", "优秀率", "最高分"};
  for (int c = 0; c < 6; ++c) t.SetText(0, c, heading[static_cast<std::size_t>(c)]);
  t.m_strTitle = "初一年级各教师成绩分析表";
  if (!withRows) return t;
  const Texts subjects{"语文", "语文", "语文", "数学", "数学", "英语", "英语"};
  for (int r = 1; r < 8; ++r) {
    t.SetText(r, 0, subjects[static_cast<std::size_t>(r - 1)]);
    t.SetText(r, 1, "教师" + std::to_string(r));
    for (int c = 2; c < 6; ++c) t.SetText(r, c, std::to_string(60 + r + c) + ".5");
  }
  t.m_spans.push_back(CReportSpan{1, 0, 2, 0});
  t.m_spans.push_back(CReportSpan{4, 0, 1, 0});
  t.SetText(6, 2, "合并的统计");
  t.m_spans.push_back(CReportSpan{6, 2, 1, 2});
  return t;
}

// A teacher table of 15 subjects, each merged over its seven teachers and the
// whole grade: longer than a page, so page breaks fall inside subjects.
CReportTable SubjectBlocksTable() {
  CReportTable t;
  constexpr int kSubjects = 15, kRows = 8;
  t.Resize(1 + kSubjects * kRows, 6);
  t.m_nFixedRows = 1;
  const Texts heading{"科目", "任课教师", "平均分", "及格率", "优秀率", "最高分"};
  for (int c = 0; c < 6; ++c) t.SetText(0, c, heading[static_cast<std::size_t>(c)]);
  for (int s = 0; s < kSubjects; ++s) {
    const int top = 1 + s * kRows;
    t.SetText(top, 0, "科目" + std::to_string(s + 1));
    t.m_spans.push_back(CReportSpan{top, 0, kRows - 1, 0});
    for (int k = 0; k < kRows; ++k) {
      t.SetText(top + k, 1, k + 1 < kRows ? "教师" + std::to_string(k + 1) : std::string("全年级"));
      for (int c = 2; c < 6; ++c) t.SetText(top + k, c, std::to_string(60 + k + c) + ".5");
    }
  }
  t.m_strTitle = "初一年级各教师成绩分析表";
  return t;
}

// Tovik's rate table of a category of two schools (or of none): 学校 over
// both heading rows, each subject over its three rate columns.
CReportTable TovikRateTable(tovik::CMyDoc& doc, bool withSchools) {
  doc.m_nGrade = 11;
  FieldSet& fields = *doc.m_pFieldSet;
  fields.AddCopy(CFieldRecord("姓名", 8));
  fields.AddCopy(CFieldRecord("语文", 5, 1, 100));
  fields.AddCopy(CFieldRecord("数学", 5, 1, 100));
  fields.AddCopy(CFieldRecord("总分", 6, 1, 200));
  fields.SetDefaultBands();
  auto category = std::make_unique<CSchoolGroup>("省重点中学");
  category->m_pFieldSet = doc.m_pFieldSet.get();
  const std::vector<std::pair<std::string, std::vector<Texts>>> schools{
      {"一中", {{"甲", "95", "85", "180"}, {"乙", "55", "65", "120"}}}, {"二中", {{"丙", "80", "90", "170"}}}};
  for (const auto& [name, rows] : schools) {
    if (!withSchools) break;
    auto school = std::make_unique<CSchool>(name);
    school->m_pFieldSet = doc.m_pFieldSet.get();
    auto table = std::make_unique<CCjTable>();
    table->SetFieldSet(doc.m_pFieldSet.get());
    table->m_strLabel = "(1)班";
    table->SetColumnCount(fields.GetCount());
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        table->SetText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
    school->AddClass(std::move(table));
    school->BuildSortedRows();
    category->AppendSchool(std::move(school));
  }
  category->ComputeStatistics();
  doc.m_categories.push_back(std::move(category));
  CReportTable t = tovik::BuildRateTable(doc, 0);
  t.m_strTitle = tovik::CompareTitle(doc, 0, tovik::CompareMode::Rate);
  return t;
}

// ---- reading back

bool Crosses(const QLineF& rule, const QRectF& area) {
  if (area.isEmpty()) return false;
  const QRectF r = QRectF(rule.p1(), rule.p2()).normalized();
  if (r.width() < 1e-6)
    return r.left() > area.left() && r.left() < area.right() && r.bottom() > area.top() && r.top() < area.bottom();
  return r.top() > area.top() && r.top() < area.bottom() && r.right() > area.left() && r.left() < area.right();
}

// Draws one rule as recorded onto a small image scaled by `zoom`, moved by
// whole pixels so that its middle lies inside: true when some pixel of it
// shows.
bool ShowsAt(const RecordedRule& rule, double zoom) {
  QImage image(9, 9, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  const QPointF mid = (rule.line.p1() + rule.line.p2()) / 2 * zoom;
  const QTransform view =
      QTransform::fromScale(zoom, zoom) * QTransform::fromTranslate(4 - std::floor(mid.x()), 4 - std::floor(mid.y()));
  // The page is clipped as it was drawn: a rule on the clip's edge must
  // still show.
  if (!rule.clip.isEmpty()) p.setClipRect(view.mapRect(rule.clip));
  if (rule.stroked) {
    QPen pen(rule.colour, rule.penWidth, Qt::SolidLine, Qt::FlatCap);
    pen.setCosmetic(rule.cosmetic);
    p.setPen(pen);
    p.setTransform(rule.transform * view);
    p.drawLine(rule.transform.inverted().map(rule.line));
  } else {
    p.setTransform(view);
    const bool across = std::abs(rule.line.dy()) < 1e-6;
    const QRectF r = across ? QRectF(rule.line.x1(), rule.line.y1() - rule.width / 2, rule.line.dx(), rule.width)
                            : QRectF(rule.line.x1() - rule.width / 2, rule.line.y1(), rule.width, rule.line.dy());
    p.fillRect(r, rule.colour);
  }
  p.end();
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
  return false;
}

// True when rules along the edge from `a` to `b` (across or down the page)
// cover it, less what backgrounds filled later hide of them; a rule may lie
// up to `near` from the edge.
bool Ruled(const RecordedPage& page, const std::vector<RecordedRule>& rules, const QPointF& a, const QPointF& b,
           double near) {
  const bool across = std::abs(a.y() - b.y()) < 1e-6;
  const double at = across ? a.y() : a.x();
  const double from = across ? std::min(a.x(), b.x()) : std::min(a.y(), b.y());
  const double to = across ? std::max(a.x(), b.x()) : std::max(a.y(), b.y());
  std::vector<std::pair<double, double>> spans;
  for (const RecordedRule& r : rules) {
    const QLineF& l = r.line;
    if (across ? std::abs(l.dy()) > 1e-6 : std::abs(l.dx()) > 1e-6) continue;
    if (std::abs((across ? l.y1() : l.x1()) - at) > near + r.width / 2) continue;
    const double s = across ? std::min(l.x1(), l.x2()) : std::min(l.y1(), l.y2());
    const double e = across ? std::max(l.x1(), l.x2()) : std::max(l.y1(), l.y2());
    const double mid = across ? l.y1() : l.x1();
    std::vector<std::pair<double, double>> shown{{s - r.width / 2, e + r.width / 2}};
    for (const RecordedFill& f : page.fills) {
      if (f.order < r.order) continue;
      const double f0 = across ? f.rect.top() : f.rect.left(), f1 = across ? f.rect.bottom() : f.rect.right();
      if (f0 > mid - r.width / 2 + 0.01 || f1 < mid + r.width / 2 - 0.01) continue;
      const double h0 = across ? f.rect.left() : f.rect.top(), h1 = across ? f.rect.right() : f.rect.bottom();
      std::vector<std::pair<double, double>> left;
      for (const auto& [p0, p1] : shown) {
        if (h0 > p0) left.emplace_back(p0, std::min(p1, h0));
        if (h1 < p1) left.emplace_back(std::max(p0, h1), p1);
      }
      shown = left;
    }
    spans.insert(spans.end(), shown.begin(), shown.end());
  }
  std::sort(spans.begin(), spans.end());
  double reach = from + near;
  for (const auto& [s, e] : spans)
    if (s <= reach + 0.5) reach = std::max(reach, e);
  return reach >= to - near;
}

// What is wrong with one page; empty when it is readable. Every cell is
// ruled all round, a merged block has no rule inside and shows its label
// in the part of it on the page. On the preview the page is shown at each
// of `zooms`.
QStringList PageFaults(const RecordedPage& page, const std::vector<PrintedBox>& boxes, double unit,
                       const std::vector<double>& zooms) {
  QStringList faults;
  std::vector<RecordedText> texts;
  for (const RecordedText& t : page.texts) {
    if (t.text.trimmed().isEmpty()) continue;
    // A merged block draws its text once for each of its cells.
    const bool again = std::any_of(texts.begin(), texts.end(), [&](const RecordedText& o) {
      return o.text == t.text && (o.box.topLeft() - t.box.topLeft()).manhattanLength() < 1;
    });
    if (!again) texts.push_back(t);
  }
  std::vector<RecordedRule> rules;
  for (const RecordedRule& r : page.rules)
    if (r.colour != QColor(Qt::white)) rules.push_back(r);
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const QRectF both = texts[i].box.intersected(texts[j].box);
      if (both.width() > 1 && both.height() > 1)
        faults << QStringLiteral("texts overlap: %1 / %2").arg(texts[i].text, texts[j].text);
    }
  for (const RecordedText& t : texts)
    for (const RecordedRule& r : rules)
      if (Crosses(r.line, t.box.adjusted(1, 1, -1, -1))) {
        faults << QStringLiteral("a rule crosses the text %1").arg(t.text);
        break;
      }
  const double near = 1.5 * unit + 1;
  for (const PrintedBox& b : boxes) {
    const QRectF& q = b.rect;
    const QString at = QStringLiteral("%1 at %2,%3").arg(b.label).arg(q.left()).arg(q.top());
    if (!Ruled(page, rules, q.topLeft(), q.topRight(), near) ||
        !Ruled(page, rules, q.bottomLeft(), q.bottomRight(), near) ||
        !Ruled(page, rules, q.topLeft(), q.bottomLeft(), near) ||
        !Ruled(page, rules, q.topRight(), q.bottomRight(), near))
      faults << QStringLiteral("a cell not ruled all round: ") + at;
    if (!b.merged) continue;
    const QRectF inside = q.adjusted(2 * unit, 2 * unit, -2 * unit, -2 * unit);
    for (const RecordedRule& r : rules)
      if (Crosses(r.line, inside)) {
        faults << QStringLiteral("a rule crosses the merged block ") + at;
        break;
      }
    const bool labelled = std::any_of(texts.begin(), texts.end(), [&](const RecordedText& t) {
      const QString shown = t.text.trimmed();
      const bool same = shown == b.label || (shown.endsWith(QChar(0x2026)) && b.label.startsWith(shown.chopped(1)));
      return same && q.contains(t.box.center());
    });
    if (!b.label.isEmpty() && !labelled) faults << QStringLiteral("a merged block without its label: ") + at;
  }
  for (const RecordedRule& r : rules) {
    if (zooms.empty() && r.width < 0.999) faults << QStringLiteral("a rule %1 device pixels wide").arg(r.width);
    for (double zoom : zooms)
      if (!ShowsAt(r, zoom)) faults << QStringLiteral("a rule vanishes at zoom %1").arg(zoom);
  }
  if (texts.empty()) faults << QStringLiteral("no text");
  if (rules.empty()) faults << QStringLiteral("no rule");
  faults.removeDuplicates();
  return faults;
}

int PreviewDpi() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  return printer.resolution();
}

// Prints every path on every device and reads the pages back: what cannot
// be read, one line per page.
QStringList UnreadablePages(const std::vector<PrintPath>& paths, const QTemporaryDir& dir) {
  const int previewDpi = PreviewDpi();
  const std::vector<Device> devices{{QStringLiteral("PDF 300 dpi"), 300, false},
                                    {QStringLiteral("PDF 1200 dpi"), 1200, false},
                                    {QStringLiteral("preview"), previewDpi, true}};
  QStringList failures;
  for (const PrintPath& path : paths) {
    for (const Device& device : devices) {
      const QString at = path.name + QStringLiteral(" on ") + device.name;
      // The real device first: the job must go through.
      if (device.preview) {
        CMyPreviewView preview(GetProgramPrinter(),
                               [&](QPrinter* printer) { RunPrintJob(*printer, std::string(), path.hooks(), true); });
        preview.resize(600, 800);
        preview.UpdatePreview();
        // The pages are shown as well as made.
        preview.grab();
        if (preview.GetPageCount() < 1) failures << at + QStringLiteral(": the preview shows no page");
      } else {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(device.dpi);
        pdf.setOutputFileName(dir.filePath(at + QStringLiteral(".pdf")));
        if (!RunPrintJob(pdf, PrintDocName(), path.hooks()).Printed() || QFileInfo(pdf.outputFileName()).size() <= 1000)
          failures << at + QStringLiteral(": not printed");
      }
      // Then the same pages read back.
      RecordingPrinter recorder(device.dpi);
      if (!RunPrintJob(recorder, PrintDocName(), path.hooks(), device.preview).Printed())
        failures << at + QStringLiteral(": not recorded");
      const std::vector<RecordedPage>& pages = recorder.engine.pages;
      if (pages.empty()) failures << at + QStringLiteral(": no page");
      // The preview fits the page to about 800 pixels, and shows it at
      // half that when zoomed out.
      std::vector<double> zooms;
      if (device.preview) zooms = {800.0 / recorder.height(), 400.0 / recorder.height()};
      for (std::size_t p = 0; p < pages.size(); ++p) {
        const QStringList faults = PageFaults(pages[p], path.boxes(recorder, p), path.unit(recorder), zooms);
        if (!faults.isEmpty())
          failures << at + QStringLiteral(", page %1: ").arg(p + 1) + faults.mid(0, 4).join(QStringLiteral("; "));
      }
    }
  }
  return failures;
}

// Whether every page of every path reads back; each that does not is
// warned of.
bool AllPagesReadable(const std::vector<PrintPath>& paths, const QTemporaryDir& dir) {
  const QStringList failures = UnreadablePages(paths, dir);
  for (const QString& f : failures) qWarning("%s", qPrintable(f));
  return failures.isEmpty();
}

// A grade of one class: 姓名 and the given subjects, `students` rows of
// scores.
void FillGrade(CGradeCj& grade, const Texts& subjects, int students) {
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  for (const std::string& s : subjects) grade.AddFieldCopy(CFieldRecord(s, 5, 1, 100));
  auto table = std::make_unique<CCjTable>();
  table->SetColumnCount(grade.GetFieldCount());
  for (int r = 0; r < students; ++r) {
    table->SetText(r, 0, "学生" + std::to_string(r));
    for (std::size_t k = 0; k < subjects.size(); ++k)
      table->SetText(r, static_cast<int>(k) + 1, std::to_string(60 + r + static_cast<int>(k)));
  }
  grade.AttachClass(std::move(table), 0);
  grade.ComputeGradeRanks();
}

// The report card of a class's student, laid out as its window does.
struct Card {
  Card(CMyDoc* doc, CCjTable* cls, int student, int classCount, const char* title) {
    card.m_pDoc = doc;
    card.m_pClass = cls;
    card.m_nStudent = student;
    card.m_nClassCount = classCount;
    card.m_strTitle = title;
    card.OnInitDialog();
  }
  CStudentCjReport card;
};

// The texts the report card printed inside its comment frame: the
// comment's, in reading order, and the signature's.
struct PrintedComment {
  std::vector<RecordedText> comment;
  std::vector<RecordedText> signature;
  QRectF frame;
};

PrintedComment CommentTexts(const RecordingPrinter& recorder, const CStudentCjReport& card) {
  PrintedComment out;
  const cardchart::CReportCardPage layout = card.PrintedPage(&recorder);
  const cardchart::PixelRect& f = layout.m_rcFrame;
  out.frame = QRectF(QPointF(f.left, f.top), QPointF(f.right, f.bottom));
  const cardchart::PixelRect& s = layout.m_rcSignature;
  const QRectF signature(QPointF(s.left, s.top), QPointF(s.right, s.bottom));
  if (recorder.engine.pages.empty()) return out;
  for (const RecordedText& t : recorder.engine.pages[0].texts) {
    if (!out.frame.contains(t.box.center()) || t.text.trimmed().isEmpty()) continue;
    (signature.contains(t.box.center()) ? out.signature : out.comment).push_back(t);
  }
  std::sort(out.comment.begin(), out.comment.end(), [](const RecordedText& a, const RecordedText& b) {
    return std::make_pair(std::round(a.box.top()), a.box.left()) <
           std::make_pair(std::round(b.box.top()), b.box.left());
  });
  return out;
}

}  // namespace

class PrintPathsTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

 private slots:
  void init() {
    ClearSettings();
    core::SetEdition(core::Edition::Velmar);
  }

  void everyPathIsReadableOnEveryDevice() {
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(WriteGradeFile(m_dir, "打印.cj", {0, 1}, 70))});
    QVERIFY(v.ok);
    CGridCtrl* classGrid = v.classGrid();
    QVERIFY(classGrid->GetRowCount() > 60);
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0));
    CGridCtrl* gradeGrid = v.gradeGrid();
    QVERIFY(gradeGrid->GetRowCount() > 130);

    CGradeCj rankingGrade("初一年级");
    const ReportGrid ranking(RankingTable(rankingGrade, 12));
    const ReportGrid analysis(AnalysisTable(true));
    const ReportGrid subjects(SubjectBlocksTable());
    tovik::CMyDoc tovikDoc;
    const ReportGrid tovikRates(TovikRateTable(tovikDoc, true));
    QVERIFY(ranking.grid->GetMergeBlocks().size() >= 4);
    QVERIFY(tovikRates.grid->GetMergeBlocks().size() >= 3);

    CGradeCj& grade = *v.doc->GetGrade(0);
    CCjTable* cls = grade.GetClass(0);
    cls->m_strHeadTeacher = "王老师";
    cls->GetRow(0)->m_strComment = "该生学习认真,\r\n成绩优秀。";
    grade.ComputeGradeRanks();
    Card card(v.doc, cls, 0, 2, "一年级(1)班");
    // Twenty subjects: the table reaches its lowest point and its rows are
    // lower than the student line's font.
    CGradeCj crowded("初一年级");
    crowded.AddFieldCopy(CFieldRecord("姓名", 8));
    for (int k = 0; k < 20; ++k) crowded.AddFieldCopy(CFieldRecord("科目" + std::to_string(k + 1), 5, 1, 100));
    auto crowdedClass = std::make_unique<CCjTable>();
    crowdedClass->SetColumnCount(crowded.GetFieldCount());
    for (int r = 0; r < 3; ++r) {
      crowdedClass->SetText(r, 0, "学生" + std::to_string(r));
      for (int k = 1; k <= 20; ++k) crowdedClass->SetText(r, k, std::to_string(60 + r + k));
    }
    crowded.AttachClass(std::move(crowdedClass), 0);
    crowded.ComputeGradeRanks();
    Card crowdedCard(nullptr, crowded.GetClass(0), 1, 1, "初一年级(1)班");
    QCOMPARE(crowdedCard.card.m_pGrid->GetRowCount(), 22);
    // Long subject names among seven numeric fields.
    CGradeCj longNames("初一年级");
    FillGrade(longNames, {"语文", "数学", "英语", "物理", "化学", "综合实践活动", "信息技术基础"}, 3);
    Card longNamesCard(nullptr, longNames.GetClass(0), 0, 2, "初一年级(1)班");

    const std::vector<PrintPath> paths{
        GridPath(QStringLiteral("class grid"), classGrid),
        GridPath(QStringLiteral("whole-grade grid"), gradeGrid),
        GridPath(QStringLiteral("ranking table"), ranking.grid),
        GridPath(QStringLiteral("analysis table"), analysis.grid),
        GridPath(QStringLiteral("teacher table of 15 subjects"), subjects.grid),
        GridPath(QStringLiteral("Tovik rate table"), tovikRates.grid),
        CardPath(QStringLiteral("report card"), &card.card),
        CardPath(QStringLiteral("report card of 20 subjects"), &crowdedCard.card),
        CardPath(QStringLiteral("report card of long subject names"), &longNamesCard.card),
    };
    QVERIFY2(AllPagesReadable(paths, m_dir), "pages that cannot be read: see above");
    // Page breaks fell inside subjects.
    const std::vector<int>& starts = subjects.grid->m_printPageStarts;
    QVERIFY(starts.size() > 2);
    QVERIFY(std::any_of(starts.begin() + 1, starts.end(),
                        [&](int start) { return subjects.grid->GetCell(1 + start, 0)->m_bCovered; }));
  }

  // Tables without data rows print, and preview, one page of their headings.
  void tablesWithoutRowsPrintTheirHeadings() {
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(WriteGradeFile(m_dir, "空.cj", {0, 1}, 0))});
    QVERIFY(v.ok);
    CGridCtrl* classGrid = v.classGrid();
    QCOMPARE(classGrid->GetRowCount(), classGrid->GetFixedRowCount());
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0));
    CGridCtrl* gradeGrid = v.gradeGrid();
    QCOMPARE(gradeGrid->GetRowCount(), gradeGrid->GetFixedRowCount());

    CGradeCj rankingGrade("初一年级");
    const ReportGrid ranking(RankingTable(rankingGrade, 0));
    const ReportGrid analysis(AnalysisTable(false));
    tovik::CMyDoc tovikDoc;
    const ReportGrid tovikRates(TovikRateTable(tovikDoc, false));
    Card card(v.doc, v.doc->GetGrade(0)->GetClass(0), 0, 2, "一年级(1)班");

    const std::vector<PrintPath> paths{
        GridPath(QStringLiteral("empty class grid"), classGrid),
        GridPath(QStringLiteral("empty whole-grade grid"), gradeGrid),
        GridPath(QStringLiteral("empty ranking table"), ranking.grid),
        GridPath(QStringLiteral("empty analysis table"), analysis.grid),
        GridPath(QStringLiteral("empty Tovik rate table"), tovikRates.grid),
        CardPath(QStringLiteral("report card of a class without students"), &card.card),
    };
    QVERIFY2(AllPagesReadable(paths, m_dir), "pages that cannot be read: see above");
    for (CGridCtrl* grid : {classGrid, gradeGrid, ranking.grid, analysis.grid, tovikRates.grid}) {
      RecordingPrinter recorder(300);
      QVERIFY(RunPrintJob(recorder, PrintDocName(), grid->GetPrintCallbacks()).Printed());
      QCOMPARE(recorder.engine.pages.size(), std::size_t(1));
    }
  }

  // The report card prints its whole comment, clear of the signature line,
  // on paper upright and across: eight short lines, or one long one.
  void theWholeCommentPrintsClearOfTheSignature() {
    CGradeCj grade("初一年级");
    FillGrade(grade, {"语文", "数学", "英语", "物理", "化学", "综合实践活动"}, 2);
    CCjTable* cls = grade.GetClass(0);
    cls->m_strHeadTeacher = "王老师";
    std::string lines, longLine;
    for (const char* n : {"一", "二", "三", "四", "五", "六", "七", "八"})
      lines += std::string(lines.empty() ? "" : "\r\n") + "第" + n + "行评语。";
    for (int k = 0; k < 12; ++k) longLine += "学习认真，成绩优秀，";
    for (const std::string& comment : {lines, longLine})
      for (QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape})
        for (int dpi : {300, 1200}) {
          const QString at = QStringLiteral("%1 lines, %2 dpi, %3")
                                 .arg(comment == lines ? 8 : 1)
                                 .arg(dpi)
                                 .arg(orientation == QPageLayout::Landscape ? "landscape" : "portrait");
          cls->GetRow(0)->m_strComment = comment;
          Card card(nullptr, cls, 0, 1, "初一年级(1)班");
          RecordingPrinter recorder(dpi, false, orientation);
          QVERIFY2(RunPrintJob(recorder, PrintDocName(), CardPath(at, &card.card).hooks()).Printed(), qPrintable(at));
          QCOMPARE(recorder.engine.pages.size(), std::size_t(1));
          const cardchart::CReportCardPage layout = card.card.PrintedPage(&recorder);
          const PrintedComment texts = CommentTexts(recorder, card.card);
          const QRectF& frame = texts.frame;
          const std::vector<RecordedText>& commentTexts = texts.comment;
          const std::vector<RecordedText>& signatureTexts = texts.signature;
          QVERIFY2(!signatureTexts.empty(), qPrintable(at));
          const double gap = layout.Units(5);
          QString printed;
          for (const RecordedText& t : commentTexts) {
            printed += t.text;
            QVERIFY2(frame.contains(t.box), qPrintable(at + QStringLiteral(": outside the frame: ") + t.text));
            for (const RecordedText& sign : signatureTexts)
              QVERIFY2(!t.box.intersects(sign.box.adjusted(-gap, -gap, gap, gap)),
                       qPrintable(at + QStringLiteral(": touches the signature: ") + t.text));
          }
          QString stored = QString::fromStdString(comment);
          stored.remove(QStringLiteral("\r\n"));
          QCOMPARE(printed.remove(QLatin1Char(' ')), stored);
        }
  }

  // The comment prints at the signature's size on the screen's resolution
  // and on paper; only a comment that needs it is smaller, and then still
  // whole in its frame.
  void theCommentPrintsAtTheSignaturesSize_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("isLong");
    for (int dpi : {96, 300, 1200})
      for (bool landscape : {false, true})
        for (bool isLong : {false, true})
          QTest::addRow("%d dpi, %s, %s comment", dpi, landscape ? "landscape" : "portrait", isLong ? "long" : "short")
              << dpi << landscape << isLong;
  }

  void theCommentPrintsAtTheSignaturesSize() {
    QFETCH(int, dpi);
    QFETCH(bool, landscape);
    QFETCH(bool, isLong);
    CGradeCj grade("初一年级");
    // Twenty subjects leave the comment the least room.
    Texts subjects;
    for (int k = 0; k < 20; ++k) subjects.push_back("科目" + std::to_string(k + 1));
    FillGrade(grade, subjects, 2);
    CCjTable* cls = grade.GetClass(0);
    cls->m_strHeadTeacher = "王老师";
    // A long comment: as many short lines as the 255 bytes a comment keeps.
    std::string comment = "该生学习认真，成绩优秀。";
    if (isLong) {
      comment.clear();
      for (int k = 0; k < 31; ++k) comment += std::string(comment.empty() ? "" : "\r\n") + "认真。";
    }
    cls->GetRow(0)->m_strComment = comment;
    Card card(nullptr, cls, 0, 1, "初一年级(1)班");
    RecordingPrinter recorder(dpi, false, landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QVERIFY(RunPrintJob(recorder, PrintDocName(), CardPath(QStringLiteral("card"), &card.card).hooks()).Printed());
    const PrintedComment texts = CommentTexts(recorder, card.card);
    QVERIFY(!texts.signature.empty());
    QVERIFY(!texts.comment.empty());
    const int signatureSize = texts.signature.front().font.pixelSize();
    QVERIFY(signatureSize > 0);
    // Fifteen points of the device, fitted once to its line.
    QCOMPARE(signatureSize, ChartFont(15 * dpi / 72).pixelSize());
    QString printed;
    for (const RecordedText& t : texts.comment) {
      printed += t.text;
      QVERIFY2(texts.frame.contains(t.box), qPrintable(t.text));
      for (const RecordedText& sign : texts.signature) QVERIFY2(!t.box.intersects(sign.box), qPrintable(t.text));
      if (isLong)
        QVERIFY2(t.font.pixelSize() < signatureSize,
                 qPrintable(QStringLiteral("%1 against %2").arg(t.font.pixelSize()).arg(signatureSize)));
      else QCOMPARE(t.font.pixelSize(), signatureSize);
    }
    QString stored = QString::fromStdString(comment);
    stored.remove(QStringLiteral("\r\n"));
    QCOMPARE(printed.remove(QLatin1Char(' ')), stored);
  }

  // A preview of pages that were never laid out shows an empty page, and
  // closing it frees each page once.
  void aPreviewWithoutPagesShowsAnEmptyPage() {
    auto preview = std::make_unique<CMyPreviewView>(
        GetProgramPrinter(), [](QPrinter* printer) { RunPrintJob(*printer, std::string(), CPrintCallbacks(), true); });
    preview->resize(600, 800);
    preview->UpdatePreview();
    preview->grab();
    QCOMPARE(preview->GetPageCount(), 1);
    preview.reset();
  }

  // A printer that will not begin is said; a job without pages is not a
  // failure and says nothing.
  void aPrinterThatRefusesToBeginIsSaid() {
    RecordedMessages messages;
    int drawn = 0;
    CPrintCallbacks hooks;
    hooks.beginPrinting = [](CDC*, CPrintInfo* info) { info->SetMaxPage(1); };
    hooks.printPage = [&](CDC*, CPrintInfo*) { ++drawn; };
    RecordingPrinter off(300, true);
    const CPrintResult refused = RunPrintJob(off, PrintDocName(), hooks);
    QCOMPARE(refused.outcome, PrintOutcome::Failed);
    ReportPrintFailure(refused);
    QCOMPARE(messages.texts, std::vector<std::string>{"打印失败: 没有可用的打印机"});
    QCOMPARE(drawn, 0);
    QVERIFY(off.engine.pages.empty());

    RecordingPrinter on(300);
    const CPrintResult nothing = RunPrintJob(on, PrintDocName(), CPrintCallbacks());
    QCOMPARE(nothing.outcome, PrintOutcome::NothingToPrint);
    ReportPrintFailure(nothing);
    QCOMPARE(messages.texts.size(), std::size_t(1));
  }
};

QTEST_MAIN(PrintPathsTest)
#include "PrintPathsTest.moc"
