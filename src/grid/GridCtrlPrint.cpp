// What leaves the grid for paper and for spreadsheet programs: the print
// job, the page drawing, the print preview and the Excel export.
#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QScrollBar>
#include <QSignalBlocker>

#include "grid/GridCtrl.h"
#include "grid/core/ExcelTable.h"
#include "grid/core/PrintLayout.h"
#include "model/CjTable.h"
#include "model/FieldRecord.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace {

// The clip of a strip of ruled cells, grown by what a rule on its edge may
// reach beyond the strip on a scaled device.
QRectF RuleClip(const CDC& dc, const QRect& strip) {
  const double o = dc.RuleOverhang();
  return QRectF(strip).adjusted(-o, -o, o, o);
}

GridPreviewTemplate g_previewTemplate;

constexpr const char* kCjkFamily = "Noto Sans CJK SC";

// The pages are drawn from the grid's unscrolled geometry: cell and block
// rectangles then lie where the printed strips put them, whatever part of
// the grid the window shows. The bars move without scrolling the window.
class CUnscrolledGeometry {
 public:
  explicit CUnscrolledGeometry(QAbstractScrollArea& area)
      : m_h(area.horizontalScrollBar()), m_v(area.verticalScrollBar()), m_hValue(m_h->value()), m_vValue(m_v->value()) {
    Set(0, 0);
  }
  ~CUnscrolledGeometry() { Set(m_hValue, m_vValue); }
  CUnscrolledGeometry(const CUnscrolledGeometry&) = delete;
  CUnscrolledGeometry& operator=(const CUnscrolledGeometry&) = delete;

 private:
  void Set(int h, int v) {
    const QSignalBlocker bh(m_h), bv(m_v);
    m_h->setValue(h);
    m_v->setValue(v);
  }
  QScrollBar* m_h;
  QScrollBar* m_v;
  int m_hValue;
  int m_vValue;
};

QFont PrinterFont(int pixelHeight, int weight) {
  QFont f;
  f.setFamilies({QStringLiteral("Times New Roman"), QString::fromUtf8(kCjkFamily)});
  f.setPixelSize(pixelHeight);
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

// Maps the logical page onto the paper, with the logical origin at
// (originX, originY) of the page.
void SetPageMapping(QPainter* p, const CSize& page, const CSize& paper, int originX, int originY) {
  QTransform t;
  t.scale(static_cast<double>(paper.cx) / page.cx, static_cast<double>(paper.cy) / page.cy);
  t.translate(-originX, -originY);
  p->setTransform(t);
}

}  // namespace

void CGridCtrl::SetPreviewTemplate(GridPreviewTemplate previewTemplate) {
  g_previewTemplate = std::move(previewTemplate);
}

// ---------------------------------------------------------------- the job

CPrintCallbacks CGridCtrl::GetPrintCallbacks() {
  CPrintCallbacks hooks;
  hooks.beginPrinting = [this](CDC* dc, CPrintInfo* info) { OnBeginPrinting(dc, info); };
  hooks.printPage = [this](CDC* dc, CPrintInfo* info) { OnPrint(dc, info); };
  hooks.endPrinting = [this](CDC* dc, CPrintInfo* info) { OnEndPrinting(dc, info); };
  return hooks;
}

bool CGridCtrl::PrintTo(QPrinter& printer, bool preview) {
  EndEditing();
  return RunPrintJob(printer, PrintDocName(), GetPrintCallbacks(), preview).Printed();
}

void CGridCtrl::Print() {
  QPrinter& printer = GetProgramPrinter();
  if (!RunPrintDialog(printer, this)) return;
  EndEditing();
  // A device that will not print is said; the grid stays as it was.
  ReportPrintFailure(RunPrintJob(printer, PrintDocName(), GetPrintCallbacks()));
}

void CGridCtrl::PrintPreview() {
  if (m_bPreviewOpen) {
    if (QWidget* open = GetAppMainWindow()) {
      open->raise();
      open->activateWindow();
    }
    return;
  }
  // A program without preview frames has nothing to show the pages in.
  if (!g_previewTemplate) return;
  EndEditing();
  QWidget* main = GetAppMainWindow();
  if (!main) main = window();
  m_pPreviewTemplate = &g_previewTemplate;
  IGridPreviewView* view = g_previewTemplate();
  if (!view) return;
  main->hide();
  m_bPreviewOpen = true;
  view->SetPreviewSource(this, main);
  QWidget* frame = view->GetFrame();
  // The frame carries its program's name; the grid knows no program.
  SetAppMainWindow(frame);
  // Opened from a modal dialog, the preview must take the input itself.
  if (QApplication::activeModalWidget()) frame->setWindowModality(Qt::ApplicationModal);
  frame->showMaximized();
  view->DoFilePrintPreview();
}

// ---------------------------------------------------------------- layout

void CGridCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  m_printPageStarts.clear();
  if (!pDC || !pInfo) return;
  m_fontPrinter = PrinterFont(9, 400);
  const QFontMetrics fm(m_fontPrinter);
  const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  m_sizePrintChar = CSize(std::max(1, fm.horizontalAdvance(letters) / 52), std::max(1, fm.height()));
  m_sizePaper = CSize(pInfo->m_rectDraw.Width(), pInfo->m_rectDraw.Height());
  const CPrintPageLayout layout = ComputePrintLayout(GetVirtualWidth(), GetFixedRowHeight(), m_sizePrintChar.cx,
                                                     m_sizePrintChar.cy, m_sizePaper.cx, m_sizePaper.cy);
  if (!layout.IsValid()) return;
  m_sizePrintPage = CSize(layout.pageWidth, layout.pageHeight);
  m_nPrintPageHeight = layout.dataHeight;
  std::vector<int> heights;
  for (int r = m_nFixedRowCount; r < m_nRowCount; ++r) heights.push_back(GetRowHeight(r));
  m_printPageStarts = PaginateRows(heights, m_nPrintPageHeight);
  // A table without data rows still prints its page of headings.
  pInfo->SetMaxPage(static_cast<unsigned>(std::max<std::size_t>(1, m_printPageStarts.size())));
  pInfo->m_nCurPage = 1;
}

void CGridCtrl::OnEndPrinting(CDC*, CPrintInfo*) { m_fontPrinter = QFont(); }

// ---------------------------------------------------------------- pages

void CGridCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  if (!pDC || !pInfo || m_sizePrintPage.cx <= 0 || m_sizePrintPage.cy <= 0) return;
  int first = 0, last = 0;
  const int dataRows = m_nRowCount - m_nFixedRowCount;
  const bool onPage = dataRows > 0
                          ? PageRows(m_printPageStarts, dataRows, static_cast<int>(pInfo->m_nCurPage), first, last)
                          : pInfo->m_nCurPage == 1;
  if (!onPage) return;
  const CUnscrolledGeometry unscrolled(*this);
  QPainter* p = pDC->GetPainter();
  p->save();
  const QFont previous = p->font();
  p->setFont(m_fontPrinter);
  const int cx = m_sizePrintChar.cx, cy = m_sizePrintChar.cy;
  const int width = m_sizePrintPage.cx - 8 * cx;
  const CRect page = pInfo->m_rectDraw;

  SetPageMapping(p, m_sizePrintPage, m_sizePaper, -4 * cx, 0);
  pInfo->m_rectDraw = CRect(0, 0, width, 2 * cy);
  PrintHeader(pDC, pInfo);

  SetPageMapping(p, m_sizePrintPage, m_sizePaper, -4 * cx, -3 * cy);
  pInfo->m_rectDraw.bottom = GetFixedRowHeight();
  PrintColumnHeadings(pDC, pInfo);

  SetPageMapping(p, m_sizePrintPage, m_sizePaper, -4 * cx, -3 * cy - GetFixedRowHeight());
  p->save();
  // A row taller than a page's room is cut at the footer; the rules on the
  // edges keep their whole width.
  p->setClipRect(RuleClip(*pDC, QRect(0, 0, width, std::max(0, m_nPrintPageHeight))));
  PrintCellStrip(pDC, m_nFixedRowCount + first, m_nFixedRowCount + last, 0, false);
  p->restore();

  SetPageMapping(p, m_sizePrintPage, m_sizePaper, -4 * cx, 2 * cy - m_sizePrintPage.cy);
  pInfo->m_rectDraw = CRect(0, 0, width, 2 * cy);
  PrintFooter(pDC, pInfo);

  pInfo->m_rectDraw = page;
  p->setFont(previous);
  p->restore();
}

void CGridCtrl::PrintColumnHeadings(CDC* pDC, CPrintInfo*) {
  if (m_nFixedRowCount <= 0) return;
  QPainter* p = pDC->GetPainter();
  p->save();
  p->setFont(m_fontPrinter);
  p->setClipRect(RuleClip(*pDC, QRect(0, 0, GetVirtualWidth(), GetFixedRowHeight())));
  PrintCellStrip(pDC, 0, m_nFixedRowCount, 0, true);
  p->restore();
}

// Rows [firstRow, lastRow) one below the other from `top`, every column
// from the left edge; then the grid lines over them. A merged block is
// drawn as one by the cell drawing and keeps its inner lines out; a block
// the strip cuts is drawn as its part in the strip, closed at the strip's
// end, so a page break leaves no block open and the next page shows its
// label again.
void CGridCtrl::PrintCellStrip(CDC* pDC, int firstRow, int lastRow, int top, bool fixed) {
  if (firstRow >= lastRow) return;
  QPainter* p = pDC->GetPainter();
  p->save();
  m_nPrintStripFirst = firstRow;
  m_nPrintStripLast = lastRow;
  // The unscrolled geometry puts row r at RowTop(r); shift it to `top`.
  const int shift = top - static_cast<int>(RowTop(firstRow));
  p->translate(0, shift);
  for (int r = firstRow; r < lastRow; ++r) {
    const int y = static_cast<int>(RowTop(r)), h = GetRowHeight(r);
    for (int c = 0; c < m_nColumnCount; ++c) {
      const int x = static_cast<int>(ColumnLeft(c)), w = GetColumnWidth(c);
      const CRect rect(x, y, x + w, y + h);
      if (fixed || IsFixedCell(r, c)) DrawFixedCell(pDC, r, c, rect, false);
      else DrawCell(pDC, r, c, rect, false);
    }
  }
  // A line is left out where the cells on both sides of it belong to one
  // merged block, whichever merge made it: plain heading merges set no
  // line flags of their own.
  auto oneBlock = [this](int r1, int c1, int r2, int c2) {
    return r2 < m_nRowCount && c2 < m_nColumnCount && GetMasterCell(r1, c1) == GetMasterCell(r2, c2);
  };
  for (int r = firstRow; r < lastRow; ++r) {
    const int y = static_cast<int>(RowTop(r)), h = GetRowHeight(r);
    const int bottom = y + h - 1;
    for (int c = 0; c < m_nColumnCount; ++c) {
      const int x = static_cast<int>(ColumnLeft(c)), w = GetColumnWidth(c);
      const int right = x + w - 1;
      const CGridCell* cell = GetCell(r, c);
      const bool noBottom = r + 1 < lastRow && ((cell && cell->m_bNoBottomLine) || oneBlock(r, c, r + 1, c));
      const bool noRight = (cell && cell->m_bNoRightLine) || oneBlock(r, c, r, c + 1);
      const int lineLeft = c == 0 ? x : x - 1;
      if (!noBottom) pDC->FillRule(CRect(lineLeft, bottom, right + 1, bottom + 1), GRID_LINE_COLOUR);
      if (r == 0) pDC->FillRule(CRect(lineLeft, y, right + 1, y + 1), GRID_LINE_COLOUR);
      const int lineTop = r == firstRow ? y : y - 1;
      if (!noRight) pDC->FillRule(CRect(right, lineTop, right + 1, bottom + 1), GRID_LINE_COLOUR);
      if (c == 0) pDC->FillRule(CRect(x, lineTop, x + 1, bottom + 1), GRID_LINE_COLOUR);
    }
  }
  m_nPrintStripFirst = m_nPrintStripLast = 0;
  p->restore();
}

CRect CGridCtrl::PrintedBlockPart(const CRect& block) const {
  if (m_nPrintStripFirst >= m_nPrintStripLast) return block;
  CRect part = block;
  part.top = std::max(part.top, static_cast<int>(RowTop(m_nPrintStripFirst)));
  part.bottom =
      std::min(part.bottom, static_cast<int>(RowTop(m_nPrintStripLast - 1)) + GetRowHeight(m_nPrintStripLast - 1));
  return part;
}

void CGridCtrl::PrintHeader(CDC* pDC, CPrintInfo* pInfo) {
  QPainter* p = pDC->GetPainter();
  p->save();
  QFont font;
  font.setFamilies({QStringLiteral("黑体"), QStringLiteral("SimHei"), QString::fromUtf8(kCjkFamily)});
  font.setPixelSize(23);
  pDC->SelectFont(font);
  const COLORREF text = pDC->GetTextColor();
  pDC->SetTextColor(RGB(0, 0, 0));
  // Not clipped: the heading font is taller than the band on some faces.
  pDC->DrawText(QString::fromStdString(m_strTitle), pInfo->m_rectDraw,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  pDC->SetTextColor(text);
  p->restore();
}

void CGridCtrl::PrintFooter(CDC* pDC, CPrintInfo* pInfo) {
  QPainter* p = pDC->GetPainter();
  p->save();
  CRect rect = pInfo->m_rectDraw;
  pDC->FillRule(CRect(rect.left, rect.top, rect.right, rect.top + 1), RGB(0, 0, 0));
  QFont bold = m_fontPrinter;
  bold.setWeight(QFont::Bold);
  pDC->SelectFont(bold);
  const COLORREF text = pDC->GetTextColor();
  pDC->SetTextColor(RGB(0, 0, 0));
  rect.OffsetRect(0, m_sizePrintChar.cy / 2);
  const std::string pageText =
      core::FormatMessage("Page %d of %d", {core::FormatInt(pInfo->m_nCurPage), core::FormatInt(pInfo->GetMaxPage())});
  const unsigned flags = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
  pDC->DrawText(QString::fromStdString(pageText), rect, DT_LEFT | flags);
  const QString when = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  pDC->DrawText(when, rect, DT_RIGHT | flags);
  pDC->SetTextColor(text);
  p->restore();
}

// ---------------------------------------------------------------- Excel

bool CGridCtrl::ExportTableToExcel(const std::string& path, std::string* error) {
  if (!GetProfile().bExcelExport) return true;
  if (!IsBound()) return false;
  CExcelTable excel;
  if (!excel.Open(path)) return false;
  excel.WriteBOF();
  for (int c = 0; c < m_nColumnCount; ++c) {
    const CFieldRecord* field = m_pTable->GetField(c);
    if (!field) continue;
    excel.WriteLabel(0, c, field->m_szName);
    for (int r = 1; r < m_nRowCount; ++r) {
      const std::string text = GetItemText(r, c);
      if (field->m_chType == FIELD_CHAR) excel.WriteLabel(r, c, text);
      else if (field->m_chType == FIELD_NUM) excel.WriteNumber(r, c, core::ReadCellNumber(text));
    }
  }
  return excel.WriteEOFAndClose(error);
}

bool CGridCtrl::ExportSortTableToExcel(const std::string& path, std::string* error) {
  if (!m_policy.bSortTableExport) return false;
  CExcelTable excel;
  if (!excel.Open(path)) return false;
  excel.WriteBOF();
  for (int r = 0; r < m_nRowCount; ++r) {
    for (int c = 0; c < m_nColumnCount; ++c) {
      const CGridCell* cell = GetCell(r, c);
      if (!cell) continue;
      if (r < 2) {
        if (!cell->m_bCovered) excel.WriteLabel(r, c, GetItemText(r, c));
        continue;
      }
      const CGridCell* heading = m_nRowCount > 1 ? GetCell(1, c) : nullptr;
      if (heading && heading->m_bCovered) excel.WriteLabel(r, c, GetItemText(r, c));
      else excel.WriteNumber(r, c, core::ReadCellNumber(GetItemText(r, c)));
    }
  }
  return excel.WriteEOFAndClose(error);
}
