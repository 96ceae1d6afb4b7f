/*
 * Runs the editor of a class-analysis template. The constructor makes the grid, the width-mode
 * box, six icon buttons and OK/Cancel, and binds their clicks and the grid's menu commands. Before
 * the first show the controls are laid out from m_rcWindow; on the first show the template (or an
 * empty table) is loaded together with its text lengths. Row and column edits keep m_textLengths
 * in step with the data columns, where column c has entry c - 1 and column 0 is the heading strip.
 * OK and the report icon both store through SaveTemplate, which refuses while any cell fails to
 * read.
 */
#include "reports/ReportSet.h"

#include <QComboBox>
#include <QIcon>
#include <QPushButton>

#include "grid/BtnST.h"
#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "model/DataTable.h"
#include "platform/ui/ContextMenus.h"
#include "platform/ui/MessageBox.h"
#include "reports/AnalysisReportDlg.h"
#include "reports/core/ClassAnalysis.h"
#include "reports/core/TemplateCheck.h"

namespace {
// Format of columns inserted from the menu: centred, single line.
constexpr unsigned kInsertedColumnFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
// Row 0 and column 0 are kept as 10 px heading strips.
constexpr int kHeadingStrip = 10;

QIcon DialogIcon(int id) { return QIcon(QStringLiteral(":/dialog/%1.png").arg(id)); }
}  // namespace

CReportSet::CReportSet(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("班级分析表设置窗口"));
  m_pGrid = new CGridCtrl(0, 0, 0, 0, CGridProfile::Velmar(), this);
  m_pGrid->Create(CRect(12, 12, 112, 112), this, IDC_GRID);
  m_pWidthMode = new QComboBox(this);
  m_pWidthMode->addItem(QStringLiteral("展开字段"));
  m_pWidthMode->addItem(QStringLiteral("压缩字段"));
  auto imageButton = [this](int icon) {
    auto* b = new CBtnST(this);
    b->setAutoDefault(false);
    b->SetIcon(DialogIcon(icon), DialogIcon(icon));
    b->SetThinPressedBorder(true, false);
    return b;
  };
  // Each icon also becomes the dialog's own as it is loaded; the report
  // sheet is the last.
  m_btnAddRow = imageButton(151);
  m_btnAddColumn = imageButton(153);
  m_btnDeleteRow = imageButton(154);
  m_btnDeleteColumn = imageButton(155);
  m_btnMerge = imageButton(156);
  m_btnOkAndShow = imageButton(161);
  setWindowIcon(DialogIcon(161));
  m_btnAddRow->setToolTip(QStringLiteral("添加行"));
  m_btnAddColumn->setToolTip(QStringLiteral("添加列"));
  m_btnDeleteRow->setToolTip(QStringLiteral("删除行"));
  m_btnDeleteColumn->setToolTip(QStringLiteral("删除列"));
  m_btnMerge->setToolTip(QStringLiteral("合并/拆分单元格"));
  m_btnOkAndShow->setToolTip(QStringLiteral("班级成绩分析表"));
  m_btnOk = new QPushButton(QStringLiteral("OK"), this);
  m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);

  // activated fires only on a user's pick, so the setCurrentIndex calls made elsewhere never run
  // this handler.
  connect(m_pWidthMode, qOverload<int>(&QComboBox::activated), this, [this] { OnWidthModeChange(); });
  connect(m_btnAddRow, &QPushButton::clicked, this, [this] { OnAddRow(); });
  connect(m_btnAddColumn, &QPushButton::clicked, this, [this] { OnAddColumn(); });
  connect(m_btnDeleteRow, &QPushButton::clicked, this, [this] { OnDeleteRow(); });
  connect(m_btnDeleteColumn, &QPushButton::clicked, this, [this] { OnDeleteColumn(); });
  connect(m_btnMerge, &QPushButton::clicked, this, [this] { OnMergeCells(); });
  connect(m_btnOkAndShow, &QPushButton::clicked, this, [this] { OnOkAndShow(); });
  connect(m_btnOk, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The menu's delete commands share the buttons' handlers.
  OnCommand(ID_INSERT_ROW_BEFORE, [this] { OnInsertRowBefore(); });
  OnCommand(ID_INSERT_ROW_AFTER, [this] { OnInsertRowAfter(); });
  OnCommand(ID_INSERT_COLUMN_BEFORE, [this] { OnInsertColumnBefore(); });
  OnCommand(ID_INSERT_COLUMN_AFTER, [this] { OnInsertColumnAfter(); });
  OnCommand(ID_DELETE_COLUMN_MENU, [this] { OnDeleteColumn(); });
  OnCommand(ID_DELETE_ROW_MENU, [this] { OnDeleteRow(); });
}

CReportSet::~CReportSet() = default;

// Ids other than the six image buttons, such as the grid and the width box, give nullptr.
CBtnST* CReportSet::GetImageButton(int id) const {
  switch (id) {
    case IDC_ADD_ROW: return m_btnAddRow;
    case IDC_ADD_COLUMN: return m_btnAddColumn;
    case IDC_DELETE_ROW: return m_btnDeleteRow;
    case IDC_DELETE_COLUMN: return m_btnDeleteColumn;
    case IDC_MERGE: return m_btnMerge;
    case IDC_OK_AND_SHOW: return m_btnOkAndShow;
    default: return nullptr;
  }
}

// Layout runs before the window appears, and only until the first show has run OnInitDialog.
void CReportSet::setVisible(bool visible) {
  if (visible && !m_bInitDone) PlaceControls();
  QDialog::setVisible(visible);
}

void CReportSet::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (m_bInitDone) return;
  m_bInitDone = true;
  OnInitDialog();
}

// The grid leaves 30 px of width and 100 of height, and the controls share one row 78 px above the
// bottom: with w = 700 the box is 100 wide, the icons start at 122, 175 and 229, each 43 wide, and
// OK and Cancel start at 507 and 595.
void CReportSet::PlaceControls() {
  setGeometry(m_rcWindow.ToQRect());
  const int w = m_rcWindow.Width();
  const int h = m_rcWindow.Height();
  m_pGrid->setGeometry(12, 12, w - 30, h - 100);
  m_pGrid->m_strRole = "CReportSet";
  // The grid's column and row menus are the template's own.
  m_pGrid->m_policy.columnMenu = TemplateColumnMenu();
  m_pGrid->m_policy.rowMenu = TemplateRowMenu();
  const int y = h - 78;
  m_pWidthMode->setGeometry(12, y, w / 7, m_pWidthMode->sizeHint().height());
  CBtnST* order[] = {m_btnAddRow, m_btnAddColumn, m_btnDeleteRow, m_btnDeleteColumn, m_btnMerge, m_btnOkAndShow};
  for (int k = 0; k < 6; ++k) order[k]->setGeometry(w / 7 + 22 + (k * w) / 13, y, w / 16, h / 16);
  m_btnOk->setGeometry(w - w / 4 - 18, y, w / 10, h / 16);
  m_btnCancel->setGeometry(w - w / 8 - 18, y, w / 10, h / 16);
  FitButtonRow({m_btnOk, m_btnCancel});
}

// Loads the cells and the text lengths that expanded mode sizes columns from; with no template
// both are empty.
void CReportSet::OnInitDialog() {
  if (m_pTemplate) {
    ShowReportTable(*m_pGrid, BuildTemplateEditorTable(*m_pTemplate));
    m_textLengths = TemplateTextLengths(*m_pTemplate);
  } else {
    ShowReportTable(*m_pGrid, CReportTable());
    m_textLengths.clear();
  }
  m_pGrid->SetRowHeight(0, kHeadingStrip);
  m_pGrid->SetColumnWidth(0, kHeadingStrip);
  // Each opening starts in expanded mode, set directly because activated does not fire for this.
  m_pWidthMode->setCurrentIndex(0);
  SetColumnWidthMode(0);
  // The template opens whole when the screen has room for it.
  FitReportWindow(*this, *m_pGrid, ColumnFit::Widen, 0);
  // Reset so that only the report icon asks for the analysis.
  m_bShowReport = 0;
}

int CReportSet::WidthMode() const { return m_pWidthMode->currentIndex(); }

// Column 0 is never resized. Mode 0 sizes each data column from its stored text length, using 0
// past the list, then widens columns whose text needs more; mode 1 gives every data column the
// same width and needs at least one; any other mode only resets the scroll bars.
void CReportSet::SetColumnWidthMode(int mode) {
  const int n = m_pGrid->GetColumnCount();
  if (mode == 0) {
    for (int c = 1; c < n; ++c) {
      const std::size_t i = static_cast<std::size_t>(c - 1);
      m_pGrid->SetColumnWidth(c, ExpandedColumnWidth(i < m_textLengths.size() ? m_textLengths[i] : 0));
    }
    FitColumnsToText(*m_pGrid, ColumnFit::Widen);
  } else if (mode == 1 && n > 1) {
    const int width = CompressedColumnWidth(m_pGrid->GetClientWidth(), n);
    for (int c = 1; c < n; ++c) m_pGrid->SetColumnWidth(c, width);
  }
  m_pGrid->ResetScrollBars();
}

void CReportSet::OnWidthModeChange() {
  SetColumnWidthMode(WidthMode());
  Redraw();
}

// Only compressed widths depend on the column count, so expanded widths are left alone after a
// column is added or removed.
void CReportSet::RespreadInCompressedMode() {
  if (WidthMode() != 1) return;
  m_pWidthMode->setCurrentIndex(1);
  SetColumnWidthMode(1);
}

void CReportSet::Redraw() {
  m_pGrid->ResetScrollBars();
  m_pGrid->viewport()->update();
}

void CReportSet::OnAddRow() {
  m_pGrid->SetRowCount(m_pGrid->GetRowCount() + 1);
  Redraw();
}

void CReportSet::OnAddColumn() {
  m_pGrid->SetColumnCount(m_pGrid->GetColumnCount() + 1);
  m_textLengths.push_back(0);
  RespreadInCompressedMode();
  Redraw();
}

void CReportSet::OnDeleteRow() {
  // Nothing is redrawn when the grid deletes no row.
  if (!m_pGrid->DeleteRow(m_pGrid->GetFocusRow())) return;
  Redraw();
}

void CReportSet::OnDeleteColumn() {
  const int col = m_pGrid->GetFocusColumn();
  if (!m_pGrid->DeleteColumn(col)) return;
  // Removing the heading column, or a column with no entry, leaves the lengths as they are.
  if (col >= 1 && static_cast<std::size_t>(col - 1) < m_textLengths.size())
    m_textLengths.erase(m_textLengths.begin() + (col - 1));
  RespreadInCompressedMode();
  Redraw();
}

void CReportSet::OnMergeCells() {
  m_pGrid->MergeSelection(false);
  Redraw();
}

void CReportSet::InsertRowAt(int position, int height) {
  const int row = m_pGrid->InsertRow(std::string(), position);
  // A negative row means nothing was inserted; a height of 0 keeps the grid's default.
  if (row >= 0 && height > 0) m_pGrid->SetRowHeight(row, height);
  Redraw();
}

void CReportSet::InsertColumnAt(int position, int width) {
  const int col = m_pGrid->InsertColumn(std::string(), kInsertedColumnFormat, position);
  if (col < 0) return;
  if (width > 0) m_pGrid->SetColumnWidth(col, width);
  if (col >= 1) {
    // The position is clamped to the list's end: column 5 with three lengths appends at index 3.
    const std::size_t at = std::min(static_cast<std::size_t>(col - 1), m_textLengths.size());
    m_textLengths.insert(m_textLengths.begin() + static_cast<std::ptrdiff_t>(at), 0);
  }
  RespreadInCompressedMode();
  Redraw();
}

void CReportSet::OnInsertRowBefore() {
  const int row = m_pGrid->GetFocusRow();
  // Without a focus row the position is -1 and the height 0; otherwise the new row takes the focus
  // row's place and height.
  InsertRowAt(row >= 0 ? row : -1, row >= 0 ? m_pGrid->GetRowHeight(row) : 0);
}

void CReportSet::OnInsertRowAfter() {
  const int row = m_pGrid->GetFocusRow();
  // Without a focus cell, or after the last row, the row goes at the end.
  if (row < 0 || row == m_pGrid->GetRowCount() - 1) {
    OnAddRow();
    return;
  }
  InsertRowAt(row + 1, m_pGrid->GetRowHeight(row));
}

void CReportSet::OnInsertColumnBefore() {
  const int col = m_pGrid->GetFocusColumn();
  InsertColumnAt(col >= 0 ? col : -1, col >= 0 ? m_pGrid->GetColumnWidth(col) : 0);
}

void CReportSet::OnInsertColumnAfter() {
  const int col = m_pGrid->GetFocusColumn();
  // Same end rule as for rows: the column is appended when there is no focus column or the last
  // column has focus.
  if (col < 0 || col == m_pGrid->GetColumnCount() - 1) {
    OnAddColumn();
    return;
  }
  InsertColumnAt(col + 1, m_pGrid->GetColumnWidth(col));
}

bool CReportSet::SaveTemplate() {
  // Ends any cell edit so its text is part of what is read.
  m_pGrid->EndEditing();
  // With no template there is nothing to store, and closing goes ahead.
  if (!m_pTemplate) return true;
  CReportTable editor = ReadReportTable(*m_pGrid);
  int row = 0;
  int col = 0;
  // An empty fault means every cell was read; otherwise row and col are set to the cell that
  // failed.
  const std::string fault = ReadClassTemplateEditor(editor, m_fieldNames, row, col);
  if (!fault.empty()) {
    AfxMessageBox(fault);
    m_pGrid->SetFocusCell(row, col);
    m_pGrid->EnsureVisible(row, col);
    m_pGrid->setFocus();
    return false;
  }
  StoreTemplateFromEditor(editor, *m_pTemplate);
  return true;
}

void CReportSet::OnOkAndShow() {
  if (!SaveTemplate()) return;
  // Set only after the template is stored, so a failed save neither closes the dialog nor asks for
  // the report.
  m_bShowReport = 1;
  accept();
}

void CReportSet::OnOK() {
  if (!SaveTemplate()) return;
  accept();
}
