/*
 * Shows one student's report card full-screen in a frameless window: a read-only grid built from
 * the class table, the student line, an editable head-teacher comment, and a read-only comment
 * library chosen by tab. DoModal calls OnInitDialog, which derives the columns and the screen
 * layout, creates the grid, lays out the comment area and shows the current student. Previous,
 * Next and Close store the typed comment into the student's row before moving or closing, and the
 * document is marked modified when the store reports a change. Print opens a preview frame that
 * calls back DrawReportCard. DrawReportCard redraws the card on the device from the grid's texts
 * and spans and the stored comment, with fonts scaled to the device and shrunk until the text
 * fits.
 */
#include "reports/StudentCjReport.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/PrintFrm.h"
#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "model/CjTable.h"
#include "model/LengthString.h"
#include "model/VelmarDoc.h"
#include "platform/core/Text.h"
#include "platform/ui/CDC.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDriver.h"
#include "platform/ui/ProgramFolders.h"
#include "platform/ui/TextBoxFilter.h"
#include "reports/charts/ChartFont.h"
#include "reports/core/CommentLibrary.h"

using namespace cardchart;

namespace {

// The function-local static holds the folder given to SetCommentLibraryFolder. While it is empty,
// the folder is chosen from the program data folders.
std::string& LibraryFolderOverride() {
  static std::string folder;
  return folder;
}

QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Card grids have binding, recalculation and context menus turned off.
CGridProfile CardGridProfile() {
  CGridProfile p;
  p.bBinding = false;
  p.bRecalculation = false;
  p.bContextMenus = false;
  return p;
}

// The line height, in device pixels, of a font of `points` points.
int DeviceCell(int points, const QPaintDevice* device) {
  // Without a device, kScreenDpi is used. For example, 15 points at 96 dpi gives 15*96/72 = 20
  // pixels. Integer division truncates, and the result is never below 1.
  const int dpi = device ? device->logicalDpiY() : kScreenDpi;
  return std::max(1, points * dpi / 72);
}

// A font whose line is `points` high on the device.
QFont DeviceFont(int points, const QPaintDevice* device) { return ChartFont(DeviceCell(points, device)); }

// What the comment box may hold: the comment as the grade file stores it.
std::size_t StoredCommentBytes(const QString& text) {
  // Counts the GBK length of the text plus one extra byte for each newline, so a comment with line
  // breaks counts more than its characters alone.
  const std::string utf8 = text.toStdString();
  return core::GbkLength(utf8) + static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), '\n'));
}

}  // namespace

// The card has no window frame.
CStudentCjReport::CStudentCjReport(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("CStudentCjReport"));
  m_pTitle = new QLineEdit(this);
  m_pStudent = new QLineEdit(this);
  m_pLabel = new QLineEdit(this);
  // The edits lose their frames so they read as plain card text.
  for (QLineEdit* e : {m_pTitle, m_pStudent, m_pLabel}) e->setFrame(false);
  m_pComment = new ui::CLinesEdit(this);
  m_pComment->setObjectName(QStringLiteral("comment"));
  m_pLibrary = new QTextEdit(this);
  m_pLibrary->setReadOnly(true);
  m_pLibrary->setAcceptRichText(false);
  m_pLibrary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_pLibrary->setObjectName(QStringLiteral("library"));
  m_pTabs = new QTabBar(this);
  m_pClose = new QPushButton(QStringLiteral("关闭"), this);
  m_pPrev = new QPushButton(QStringLiteral("上一个"), this);
  m_pNext = new QPushButton(QStringLiteral("下一个"), this);
  m_pPrint = new QPushButton(QStringLiteral("打印"), this);
  m_pSwitch = new QPushButton(QStringLiteral("切换"), this);
  // With autoDefault off, a focused button does not become the dialog's default, so pressing Enter
  // does not click it.
  for (QPushButton* b : {m_pClose, m_pPrev, m_pNext, m_pPrint, m_pSwitch}) b->setAutoDefault(false);
  // Close goes through reject, so the comment is stored on this route as well.
  connect(m_pClose, &QPushButton::clicked, this, &CStudentCjReport::reject);
  connect(m_pPrev, &QPushButton::clicked, this, &CStudentCjReport::OnPrevStudent);
  connect(m_pNext, &QPushButton::clicked, this, &CStudentCjReport::OnNextStudent);
  connect(m_pPrint, &QPushButton::clicked, this, &CStudentCjReport::OnPrint);
  connect(m_pSwitch, &QPushButton::clicked, this, &CStudentCjReport::OnSwitchTabSet);
  connect(m_pTabs, &QTabBar::currentChanged, this, &CStudentCjReport::OnTabChange);
  // Every edit is checked against the stored size limit.
  connect(m_pComment, &QTextEdit::textChanged, this, &CStudentCjReport::OnCommentChanged);
}

CStudentCjReport::~CStudentCjReport() = default;

namespace {
// The card's columns share the grid's width as the page places it; a column
// whose text needs more takes it from the others, and the grid grows right,
// never past the page, only when that width is not enough for all of them.
// The width is the window's own: its viewport takes its size only once the
// card is shown, after the first student is. Paper keeps its own equal
// columns.
void FitCardColumns(CGridCtrl& grid, int pageRight) {
  const int cols = grid.GetColumnCount();
  // A grid with no columns is left as it is.
  if (cols <= 0) return;
  std::vector<int> need(static_cast<std::size_t>(cols));
  // The widths come from the grid's own contents rectangle, not the layout's rectangle.
  const int room = grid.contentsRect().width();
  const int share = std::max(0, room) / cols;
  int needed = 0;
  bool equal = true;  // every text fits an equal share
  for (int c = 0; c < cols; ++c) {
    need[static_cast<std::size_t>(c)] = ColumnTextWidth(grid, c);
    needed += need[static_cast<std::size_t>(c)];
    equal = equal && need[static_cast<std::size_t>(c)] <= share;
  }
  const int spare = std::max(0, room - needed);
  for (int c = 0; c < cols; ++c) {
    const bool last = c == cols - 1;
    // Worked example: room 600 and 4 columns gives a share of 150. If the needs are 100, 120, 140
    // and 130, every column gets 150, and the last gets 600-450 = 150.
    if (equal) grid.SetColumnWidth(c, last ? room - share * (cols - 1) : share);
    else grid.SetColumnWidth(c, need[static_cast<std::size_t>(c)] + spare / cols + (last ? spare % cols : 0));
  }
  if (needed > room) {
    // The grid grows by the shortfall, capped by the space left before pageRight. With needed 700
    // and room 600 it grows by up to 100.
    const int grow = std::min(needed - room, std::max(0, pageRight - (grid.x() + grid.width())));
    grid.resize(grid.width() + grow, grid.height());
  }
  grid.ResetScrollBars();
}
}  // namespace

void CStudentCjReport::SetCommentLibraryFolder(const std::string& folder) { LibraryFolderOverride() = folder; }

std::string CStudentCjReport::CommentLibraryFolder() {
  // A folder set through SetCommentLibraryFolder, if any, takes precedence over the chosen one.
  if (!LibraryFolderOverride().empty()) return LibraryFolderOverride();
  return ChooseCommentFolder(ProgramDataFolders("velmar"));
}

int CStudentCjReport::DoModal() {
  // The card is laid out before it is shown.
  OnInitDialog();
  // Our own loop rather than exec(): the print preview hides the card, and
  // hiding must not end it.
  setWindowModality(Qt::ApplicationModal);
  show();
  QEventLoop loop;
  // The loop ends on finished, which accept, reject and done emit. result() then holds the code
  // they set.
  connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::DialogExec);
  return result();
}

// False when there is no class, when the class has no rows, or when the index is out of range.
bool CStudentCjReport::HasStudent() const {
  return m_pClass && m_nStudent >= 0 && m_nStudent < m_pClass->GetRowCount();
}

void CStudentCjReport::OnInitDialog() {
  if (!m_pClass) return;
  // With one class and no grade ranks kept, only class ranks are shown, whatever mode the caller
  // set.
  if (m_nClassCount == 1 && m_bKeepGradeRanks == 0) m_nRankMode = kRankModeClassOnly;
  m_pColumns = std::make_unique<CReportCardColumns>(*m_pClass);
  m_nNumberColumn = m_pColumns->m_nNumberColumn;
  m_nNameColumn = m_pColumns->m_nNameColumn;
  m_nNumericFields = static_cast<int>(m_pColumns->m_numeric.size());
  // A class without students shows its first row, which may not exist.
  if (m_nStudent < 0 || m_nStudent >= m_pClass->GetRowCount()) m_nStudent = 0;

  const QScreen* screen = QGuiApplication::primaryScreen();
  // The full screen geometry is used, not just the available area. Without a screen, 800x600 is
  // assumed.
  const QRect s = screen ? screen->geometry() : QRect(0, 0, 800, 600);
  // Every position below comes from this layout, which depends on the screen size and the number
  // of numeric fields.
  const CReportCardLayout layout(s.width(), s.height(), m_nNumericFields);
  m_nScreenWidth = layout.m_nScreenWidth;
  m_nScreenHeight = layout.m_nScreenHeight;
  m_nPageWidth = layout.m_nPageWidth;
  m_nRightEdge = layout.m_nRightEdge;
  setGeometry(s.left(), s.top(), m_nScreenWidth, m_nScreenHeight);

  int k = 0;
  // Layout buttons 0 to 3 go to Close, Previous, Next and Print in that order. The switch button
  // is placed by LayoutCommentArea.
  for (QPushButton* b : {m_pClose, m_pPrev, m_pNext, m_pPrint}) b->setGeometry(ToQRect(layout.Button(k++)));
  m_pTitle->setGeometry(ToQRect(layout.TitleEdit()));
  m_pTitle->setText(QString::fromStdString(m_strTitle) + QStringLiteral("成绩报告单"));
  m_pStudent->setGeometry(ToQRect(layout.StudentEdit()));
  CreateGrid(layout);
  m_pLabel->setGeometry(ToQRect(layout.CommentLabel()));
  m_pLabel->setText(QStringLiteral("班主任评语:"));
  LayoutCommentArea(layout);
  ShowStudent();
}

void CStudentCjReport::CreateGrid(const CReportCardLayout& layout) {
  // The grid is created only once.
  if (m_pGrid) return;
  const PixelRect g = layout.Grid();
  m_pGrid = new CGridCtrl(0, 0, 0, 0, CardGridProfile(), this);
  m_pGrid->Create(CRect(g.left, g.top, g.right, g.bottom), this, kGridId);
  m_pGrid->setFrameStyle(QFrame::Box | QFrame::Plain);
  m_rcComment.top = layout.CommentTop();
  m_pGrid->SetEditable(false);
  m_pGrid->m_strRole = kGridRole;
  m_pGrid->m_policy.bMouseInput = false;
  m_pGrid->m_bEscClosesWindow = true;
  m_pGrid->RemoveScrollBarStyles();
  // This table only gives the card's size and merged cells. ShowStudent fills in the texts.
  const CCardTable table = BuildReportCardTable(*m_pClass, *m_pColumns, m_nStudent, m_nRankMode);
  m_pGrid->SetColumnCount(table.cols);
  m_pGrid->SetRowCount(table.rows);
  // The rows share the grid's height (the window's own, as for the columns),
  // so no empty band shows below the last one.
  const int rowHeight = layout.GridRowHeight();
  // The rows share the contents height. For example, with height 300, row height 28 and 7 rows,
  // spare is 104. Each row gets 28+14 = 42, and the last gets 42+6 = 48, which totals 300.
  const int spare = table.rows > 0 ? std::max(0, m_pGrid->contentsRect().height() - rowHeight * table.rows) : 0;
  for (int r = 0; r < table.rows; ++r)
    m_pGrid->SetRowHeight(r, rowHeight + spare / table.rows + (r == table.rows - 1 ? spare % table.rows : 0));
  for (int r = 0; r < table.rows; ++r)
    for (int c = 0; c < table.cols; ++c) {
      m_pGrid->SetItemFormat(r, c, kCardCellFormat);
      const CCardCell& cell = table.At(r, c);
      // Only cells with a row or column span start a merge.
      if (cell.rowSpan || cell.colSpan) m_pGrid->MergeCells(r, c, cell.rowSpan, cell.colSpan, false);
    }
  // These starting widths come from the layout. ShowStudent refits the columns to their texts with
  // FitCardColumns.
  const std::vector<int> widths = layout.ColumnWidths(table.cols);
  for (int c = 0; c < table.cols; ++c) m_pGrid->SetColumnWidth(c, widths[static_cast<std::size_t>(c)]);
  m_pGrid->RemoveScrollBarStyles();
  m_pGrid->show();
}

void CStudentCjReport::LayoutCommentArea(const CReportCardLayout& layout) {
  const PixelRect box = layout.CommentBox();
  m_rcComment = CRect(box.left, box.top, box.right, box.bottom);
  m_pComment->setGeometry(ToQRect(box));
  m_pLibrary->setGeometry(ToQRect(layout.LibraryViewer()));
  m_pTabs->setGeometry(ToQRect(layout.TabControl()));
  m_pSwitch->setGeometry(ToQRect(layout.SwitchButton()));
  // The tabs are refilled first, so the library loaded is the one for tab 0 of the current set.
  FillTabs();
  LoadCommentLibrary();
}

void CStudentCjReport::FillTabs() {
  // The blocker keeps removing and adding tabs from triggering a library load for each change.
  // Callers load the library once afterwards.
  const QSignalBlocker block(m_pTabs);
  while (m_pTabs->count() > 0) m_pTabs->removeTab(0);
  // m_bTabSet chooses which set of categories the tabs list.
  for (const std::string& name : CommentCategories(m_bTabSet)) m_pTabs->addTab(QString::fromStdString(name));
  m_pTabs->setCurrentIndex(0);
}

void CStudentCjReport::ShowStudent() {
  if (!m_pClass || !m_pColumns || !m_pGrid) return;
  m_pStudent->setText(QString::fromStdString(ReportCardStudentLine(*m_pClass, *m_pColumns, m_nStudent)));
  const CCardTable table = BuildReportCardTable(*m_pClass, *m_pColumns, m_nStudent, m_nRankMode);
  // The card table is rebuilt for this student, and it fills the grid only within the sizes of
  // both. Cells covered by a merge keep their old text but get the format again.
  for (int r = 0; r < table.rows && r < m_pGrid->GetRowCount(); ++r)
    for (int c = 0; c < table.cols && c < m_pGrid->GetColumnCount(); ++c) {
      if (!table.At(r, c).covered) m_pGrid->SetItemText(r, c, table.At(r, c).text);
      m_pGrid->SetItemFormat(r, c, kCardCellFormat);
    }
  // Columns may grow up to 19/20 of the page width. For a page 1000 pixels wide, that is 950.
  FitCardColumns(*m_pGrid, 19 * m_nPageWidth / 20);
  // Columns 1 to m_nRankMode are redrawn, so none are redrawn in mode 0.
  for (int c = 1; c <= m_nRankMode; ++c) m_pGrid->RedrawColumn(c);
  m_pGrid->viewport()->update();
  const QString comment =
      HasStudent() ? QString::fromStdString(CommentForDisplay(m_pClass->GetRow(m_nStudent)->m_strComment)) : QString();
  // The last accepted text is reset to this student's comment, so an overflowing edit falls back
  // to this comment and not to the previous student's.
  m_strLastComment = comment;
  m_pComment->setPlainText(comment);
  // Without a student there is no row to keep a comment in.
  m_pComment->setReadOnly(!HasStudent());
}

void CStudentCjReport::OnCommentChanged() {
  const QString text = m_pComment->toPlainText();
  // Text within the limit becomes the new fallback.
  if (StoredCommentBytes(text) <= kMaxLengthStringBytes) {
    m_strLastComment = text;
    return;
  }
  // The grade file keeps at most 255 bytes of a comment: refuse the rest
  // here rather than lose it when saving.
  const QSignalBlocker block(m_pComment);
  // The blocker keeps the reverting setPlainText from re-entering this slot. An edit or paste that
  // overflows is dropped entirely, not cut down, and the cursor goes to the end.
  m_pComment->setPlainText(m_strLastComment);
  m_pComment->moveCursor(QTextCursor::End);
  QApplication::beep();
}

void CStudentCjReport::SaveComment() {
  if (!HasStudent()) return;
  // The document is marked modified only when the store reports a change and a document is set.
  if (cardchart::SaveComment(*m_pClass->GetRow(m_nStudent), m_pComment->toPlainText().toStdString()) && m_pDoc)
    m_pDoc->m_bModified = 1;
}

void CStudentCjReport::OnPrevStudent() {
  // A negative row means there is no student in that direction. Nothing is stored then, and the
  // card stays where it is.
  const int row = m_pClass ? cardchart::ReportCardStepStudent(*m_pClass, m_nStudent, -1) : -1;
  if (row < 0) return;
  // The comment is stored before the index changes, so it goes to the row being left.
  SaveComment();
  m_nStudent = row;
  ShowStudent();
}

void CStudentCjReport::OnNextStudent() {
  const int row = m_pClass ? cardchart::ReportCardStepStudent(*m_pClass, m_nStudent, 1) : -1;
  if (row < 0) return;
  SaveComment();
  m_nStudent = row;
  ShowStudent();
}

void CStudentCjReport::reject() {
  // Escape on a dialog also calls reject, so that route stores the comment too.
  SaveComment();
  QDialog::reject();
}

void CStudentCjReport::OnSwitchTabSet() {
  // Switches the tab set between 0 and 1.
  m_bTabSet = 1 - m_bTabSet;
  FillTabs();
  LoadCommentLibrary();
}

void CStudentCjReport::OnTabChange() { LoadCommentLibrary(); }

void CStudentCjReport::LoadCommentLibrary() {
  const int tab = m_pTabs->currentIndex();
  // With no tabs the index is -1, and category 0 is used instead.
  const std::string path = CommentFilePath(CommentLibraryFolder(), m_bTabSet, tab < 0 ? 0 : tab);
  const CCommentLibraryText text = cardchart::LoadCommentLibrary(path);
  // An unreadable file shows an error and leaves the previous library text in the viewer.
  if (text.state == CommentLoad::Unreadable) {
    AfxMessageBox("文件打开错误!", MB_OK);
    return;
  }
  m_pLibrary->setPlainText(QString::fromStdString(text.text));
}

void CStudentCjReport::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter p(this);
  p.setPen(QPen(Qt::black, 1));
  // A 12-pixel dash every 20 pixels marks the page width down the whole window.
  for (int y = 0; y < height(); y += 20) p.drawLine(m_nPageWidth, y, m_nPageWidth, y + 12);
  // The layout is rebuilt from the stored screen size, with kTaskBarAllowance added to the height,
  // to find the page rectangle filled white below.
  const CReportCardLayout layout(m_nScreenWidth, m_nScreenHeight + kTaskBarAllowance, m_nNumericFields);
  const PixelRect page = layout.Page();
  p.fillRect(ToQRect(page), Qt::white);
}

void CStudentCjReport::OnPrint() {
  // The frame shows itself, hides the card and deletes itself when the
  // preview ends.
  new CPrintFrame(&CStudentCjReport::DrawReportCardCallback, this, this, 0, nullptr);
}

void CStudentCjReport::DrawReportCardCallback(CDC* pDC, CPrintInfo* pInfo, void* context) {
  // The context is the dialog that OnPrint handed to the frame. A null context draws nothing.
  if (context) static_cast<CStudentCjReport*>(context)->DrawReportCard(pDC, pInfo);
}

CCardTable CStudentCjReport::GridTable() const {
  // Without a grid, the table is empty (0x0).
  if (!m_pGrid) return CCardTable(0, 0);
  CCardTable table(m_pGrid->GetRowCount(), m_pGrid->GetColumnCount());
  for (int r = 0; r < table.rows; ++r)
    for (int c = 0; c < table.cols; ++c) {
      const CGridCell* cell = m_pGrid->GetCell(r, c);
      CCardCell& out = table.At(r, c);
      // Texts come from the grid, so the printout matches what is on screen. Spans and covered
      // flags are copied only when the cell exists.
      out.text = m_pGrid->GetItemText(r, c);
      if (cell) {
        out.rowSpan = cell->m_nRowSpan;
        out.colSpan = cell->m_nColSpan;
        out.covered = cell->m_bCovered;
      }
    }
  return table;
}

CReportCardPage CStudentCjReport::PrintedPage(const QPaintDevice* device) const {
  // Without a device, the page size is 0x0 and kScreenDpi is used.
  const int horz = device ? device->width() : 0;
  const int vert = device ? device->height() : 0;
  const int dpi = device ? device->logicalDpiY() : kScreenDpi;
  // The line heights of 32, 18 and 15 point fonts on the device, together with the grid's row
  // count, size the printed page.
  auto height = [device](int points) { return QFontMetrics(DeviceFont(points, device)).height(); };
  return CReportCardPage(horz, vert, height(32), height(18), height(15), m_pGrid ? m_pGrid->GetRowCount() : 0, dpi);
}

namespace {

// The table's font on paper: the student line's size, smaller when a row is
// lower or when the widest text of a column (or of a merged block) would
// not fit between its rules.
QFont CardTableFont(const CReportCardPage& page, const std::vector<CCardCellBox>& boxes, const CCardTable& table) {
  // Starts at 18 points on the device, capped by the row height less four rules. For example, at
  // 600 dpi, 150 is capped to 100 when the row height is 120 and the rule width is 5.
  int size = std::max(1, std::min(18 * page.m_nDpi / 72, page.m_nRowHeight - 4 * page.m_nRuleWidth));
  const int margin = 2 * page.m_nRuleWidth + page.Units(3);
  for (;;) {
    const QFont font = ChartFont(size);
    if (size <= 1) return font;
    const QFontMetricsF fm(font);
    double fits = 1.0;
    for (const CCardCellBox& box : boxes) {
      const double wide = fm.horizontalAdvance(QString::fromStdString(table.At(box.row, box.col).text));
      const int room = box.rect.Width() - 2 * margin;
      // For a text 300 wide in a room of 200, fits becomes 0.667. The next size is min(size-1,
      // size*0.667), so the size always drops and the loop ends at 1 at the latest.
      if (wide > room) fits = std::min(fits, std::max(0.0, room / wide));
    }
    if (fits >= 1.0) return font;
    size = std::max(1, std::min(size - 1, static_cast<int>(size * fits)));
  }
}

// The comment laid out in `area` in the given font: lines that reach down
// to the signature stay left of `besideSignature`. The height it takes.
double LayoutComment(QTextLayout& layout, const QFont& font, const QRectF& area, double signatureTop,
                     double besideSignature) {
  layout.setFont(font);
  QTextOption wrap(Qt::AlignLeft | Qt::AlignTop);
  wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(wrap);
  layout.beginLayout();
  double y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(area.width());
    // Once a line's bottom would pass the signature's top, its width is cut to end at
    // besideSignature. For example, with the area's left at 100 and besideSignature at 700, the
    // width becomes 600.
    if (area.top() + y + line.height() > signatureTop) line.setLineWidth(std::max(0.0, besideSignature - area.left()));
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
  return y;
}

// The whole comment in its area, clear of the signature: in a font of the
// signature's line height `cell15`, as the signature is, smaller when it
// must. The line height is what shrinks: a font already fitted to its line
// is never fitted again.
void DrawComment(QPainter& p, const QString& comment, int cell15, const QRectF& area, const QRectF& signature) {
  QString text = comment;
  // QTextLayout lays out a single paragraph, so newlines become line separators to break lines
  // inside it.
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(text, QFont(), p.device());
  for (int cell = std::max(1, cell15);;) {
    const QFont font = ChartFont(cell);
    const double high = LayoutComment(layout, font, area, signature.top(), signature.left());
    if (high <= area.height() || cell <= 1) break;
    // The line height shrinks by the square root of the height ratio, because a smaller font both
    // lowers the lines and fits more text on each. For example, cell 40 with 900 high in an area
    // of 400 gives 40*0.667 = 26, and each pass drops by at least 1.
    cell = std::max(1, std::min(cell - 1, static_cast<int>(cell * std::sqrt(area.height() / high))));
  }
  // Lines were positioned relative to the origin, so the whole layout is drawn at the area's
  // top-left.
  layout.draw(&p, area.topLeft());
}

}  // namespace

void CStudentCjReport::DrawReportCard(CDC* pDC, CPrintInfo* /*pInfo*/) {
  if (!pDC || !m_pClass) return;
  QPainter* p = pDC->GetPainter();
  const QPaintDevice* device = p->device();
  const int horz = device ? device->width() : 0;
  // Each font is sized so its line height matches its point size at the device's dpi.
  const QFont f32 = DeviceFont(32, device), f18 = DeviceFont(18, device), f15 = DeviceFont(15, device);
  const int h18 = QFontMetrics(f18).height();
  // The table's texts and spans come from the grid, but the comment printed further down comes
  // from the stored row.
  const CCardTable table = GridTable();
  const CReportCardPage page = PrintedPage(device);
  const int rule = page.m_nRuleWidth;
  const COLORREF black = RGB(0, 0, 0);
  // Rules lie inside the rectangles they outline.
  auto frame = [&](const PixelRect& r) {
    pDC->FillRule(CRect(r.left, r.top, r.right, r.top + rule), black);
    pDC->FillRule(CRect(r.left, r.bottom - rule, r.right, r.bottom), black);
    pDC->FillRule(CRect(r.left, r.top, r.left + rule, r.bottom), black);
    pDC->FillRule(CRect(r.right - rule, r.top, r.right, r.bottom), black);
  };

  p->save();
  p->setPen(Qt::black);
  p->setBrush(Qt::NoBrush);
  p->setFont(f32);
  p->drawText(ToQRect(page.m_rcTitle), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
              QString::fromStdString(m_strTitle) + QStringLiteral("成绩报告单"));
  // The rule under the title spans the title rectangle's width at m_nRuleY.
  pDC->FillRule(CRect(page.m_rcTitle.left, page.m_nRuleY, page.m_rcTitle.right, page.m_nRuleY + rule), black);

  p->setFont(f18);
  const QString student = QString::fromStdString(ReportCardStudentLine(*m_pClass, *m_pColumns, m_nStudent));
  p->drawText(QRect(page.m_ptStudent.x, page.m_ptStudent.y, horz, h18), Qt::AlignLeft | Qt::AlignTop, student);

  // The table: equal rows and columns; the grid's own sizes are ignored.
  const PixelRect& g = page.m_rcGrid;
  const std::vector<CCardCellBox> boxes = LayoutCardCells(g, table);
  p->setFont(CardTableFont(page, boxes, table));
  // The outer frame is drawn once. Inside, each box adds a right or bottom rule only when it is
  // flagged, so no two rules are drawn over each other.
  frame(g);
  for (const CCardCellBox& box : boxes) {
    if (box.rightEdge)
      pDC->FillRule(CRect(box.rect.right - rule, box.rect.top, box.rect.right, box.rect.bottom), black);
    if (box.bottomEdge)
      pDC->FillRule(CRect(box.rect.left, box.rect.bottom - rule, box.rect.right, box.rect.bottom), black);
    p->drawText(ToQRect(box.rect), Qt::AlignCenter | Qt::TextSingleLine,
                QString::fromStdString(table.At(box.row, box.col).text));
  }

  p->setFont(f18);
  p->drawText(QRect(page.m_ptLabel.x, page.m_ptLabel.y, horz, h18), Qt::AlignLeft | Qt::AlignTop,
              QStringLiteral("班主任评语:"));
  frame(page.m_rcFrame);
  // The comment as stored in the row, not as typed since the last store:
  // all of it, above the signature line.
  const std::string comment = HasStudent() ? m_pClass->GetRow(m_nStudent)->m_strComment : std::string();
  const QString text = QString::fromStdString(CommentForDisplay(comment));
  const PixelRect& c = page.m_rcComment;
  const QRectF area(c.left, c.top, c.Width(), c.Height());
  p->setFont(f15);
  const QString signature = QStringLiteral("班主任: ") + QString::fromStdString(m_pClass->m_strHeadTeacher);
  const QRect signatureBox =
      p->boundingRect(ToQRect(page.m_rcSignature), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, signature);
  const int gap = page.Units(10);
  // The comment starts at the 15-point line height, the same size as the signature.
  DrawComment(*p, text, DeviceCell(15, device), area, QRectF(signatureBox).adjusted(-gap, -gap, 0, 0));
  p->setFont(f15);
  p->drawText(ToQRect(page.m_rcSignature), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, signature);
  // Undoes the save, returning the painter's pen, brush and font to the frame's state.
  p->restore();
}
