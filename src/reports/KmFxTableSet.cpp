/*
 * Edits the analysis template of m_pGrade that m_strMode picks; the caller sets both before
 * showing the dialog. On the first show the template fills a grid of row number, title and
 * formula, and the columns and window are then sized. Append, insert, delete and the moves change
 * only grid rows; after each one, AfterRowCommand resizes the columns and renumbers the rows. 确定
 * reads the grid back and checks the formulas against the grade's field names. It writes the
 * template only when no fault comes back; otherwise it leaves the dialog open with the focus on
 * the faulty formula.
 */
#include "reports/KmFxTableSet.h"

#include <QPushButton>

#include "grid/BtnST.h"
#include "grid/ComboGridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "grid/core/GridKeys.h"
#include "model/DataTable.h"
#include "model/GradeCj.h"
#include "platform/ui/MessageBox.h"
#include "reports/AnalysisReportDlg.h"
#include "reports/core/SubjectAnalysis.h"
#include "reports/core/TemplateCheck.h"

namespace {
// The dialog's frame in pixels (241 x 166 dialog units at the usual 1.5 and
// 1.625 pixels per unit).
QRect Units(int x, int y, int w, int h) { return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8); }
}  // namespace

CKmFxTableSet::CKmFxTableSet(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("字段更改"));
  // 241 x 166 units come to 361 x 269 px, because the integer division truncates.
  resize(Units(0, 0, 241, 166).size());
  m_pGrid = new CComboGridCtrl(this);
  m_pGrid->Create(CRect::FromQRect(Units(7, 7, 227, 131)), this, IDC_GRID);
  m_pGrid->EnableDragAndDrop(true);
  auto button = [this](const char* text, int x) {
    auto* b = new CBtnST(QString::fromUtf8(text), this);
    // With autoDefault off, none of these buttons becomes the default for Enter.
    b->setAutoDefault(false);
    b->SetFlatBorder(true, false);
    b->SetThinPressedBorder(true, false);
    b->setGeometry(Units(x, 145, 29, 14));
    return b;
  };
  // From left to right the buttons read 追加, 插入, 删除, 上移, 下移, 30 units apart, whatever order they
  // are created in.
  m_btnMoveUp = button("上移", 97);
  m_btnMoveDown = button("下移", 127);
  m_btnInsert = button("插入", 37);
  m_btnDelete = button("删除", 67);
  m_btnAppend = button("追加", 7);
  m_btnOk = new QPushButton(QStringLiteral("确定"), this);
  m_btnOk->setGeometry(Units(172, 145, 29, 14));
  m_btnCancel = new QPushButton(QStringLiteral("取消"), this);
  m_btnCancel->setGeometry(Units(205, 145, 29, 14));
  connect(m_btnAppend, &QPushButton::clicked, this, [this] { OnAppend(); });
  connect(m_btnInsert, &QPushButton::clicked, this, [this] { OnInsert(); });
  connect(m_btnDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(m_btnMoveUp, &QPushButton::clicked, this, [this] { OnMoveUp(); });
  connect(m_btnMoveDown, &QPushButton::clicked, this, [this] { OnMoveDown(); });
  connect(m_btnOk, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CKmFxTableSet::~CKmFxTableSet() = default;

CBtnST* CKmFxTableSet::GetButton(int id) const {
  switch (id) {
    case IDC_APPEND: return m_btnAppend;
    case IDC_INSERT: return m_btnInsert;
    case IDC_DELETE: return m_btnDelete;
    case IDC_MOVE_UP: return m_btnMoveUp;
    case IDC_MOVE_DOWN: return m_btnMoveDown;
    default: return nullptr;
  }
}

// Null when there is no grade or when the mode has no template; OnInitDialog and OnOK then do
// nothing.
CDataTable* CKmFxTableSet::Template() const { return m_pGrade ? TemplateForMode(*m_pGrade, m_strMode) : nullptr; }

void CKmFxTableSet::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (m_bInitDone) return;
  m_bInitDone = true;
  OnInitDialog();
}

void CKmFxTableSet::OnInitDialog() {
  const CDataTable* tmpl = Template();
  // Without a template for the mode the dialog stays empty.
  if (!tmpl) return;
  const CReportTable table = BuildFormulaEditorTable(*tmpl);
  ShowReportTable(*m_pGrid, table);
  SetColumnWidths();
  NumberRows();
  // The formulas show whole: the dialog opens large enough for them.
  FitReportWindow(*this, *m_pGrid, ColumnFit::Widen, 0);
  FillGridWidth();
  setWindowTitle(QStringLiteral("修改科目分析表的结构"));
  m_pGrid->ResetScrollBars();
}

void CKmFxTableSet::SetColumnWidths() {
  const int w = m_pGrid->GetClientWidth();
  // The columns start at shares of 2:5:18 of the client width, so 500 px gives 40, 100 and 360
  // before they widen to fit the text.
  m_pGrid->SetColumnWidth(0, (2 * w) / 25);
  m_pGrid->SetColumnWidth(1, (5 * w) / 25);
  m_pGrid->SetColumnWidth(2, (18 * w) / 25);
  FitColumnsToText(*m_pGrid, ColumnFit::Widen);
  FillGridWidth();
}

void CKmFxTableSet::FillGridWidth() {
  // The formula column takes what the others leave: no empty strip shows
  // beside the table, also where a scroll bar was allowed for but the rows
  // fit without one.
  const int spare = ShareableWidth(*m_pGrid) - m_pGrid->GetVirtualWidth();
  // Only the formula column grows; a table that is already too wide keeps its widths and scrolls.
  if (spare > 0) m_pGrid->SetColumnWidth(2, m_pGrid->GetColumnWidth(2) + spare);
}

void CKmFxTableSet::NumberRows() {
  // Numbers start at 1 below the header. The qualified call uses CGridCtrl's own SetItemText, not
  // the combo grid's.
  for (int r = 1; r < m_pGrid->GetRowCount(); ++r) m_pGrid->CGridCtrl::SetItemText(r, 0, std::to_string(r));
}

void CKmFxTableSet::AfterRowCommand(bool redraw) {
  SetColumnWidths();
  m_pGrid->ResetScrollBars();
  if (redraw) m_pGrid->viewport()->update();
  // Renumbering comes last, so rows after an insert or delete get numbers that follow on.
  NumberRows();
}

void CKmFxTableSet::OnAppend() {
  // The new row is empty and goes at the end; it needs no explicit redraw here.
  m_pGrid->SetRowCount(m_pGrid->GetRowCount() + 1);
  AfterRowCommand(false);
}

void CKmFxTableSet::OnInsert() {
  const int row = m_pGrid->GetFocusRow();
  // With no focused row, Insert behaves like Append.
  if (row < 0) {
    OnAppend();
    return;
  }
  // The inserted row takes the height of the focused row at whose index it goes in.
  const int height = m_pGrid->GetRowHeight(row);
  const int inserted = m_pGrid->InsertRow(std::string(), row);
  if (inserted >= 0) m_pGrid->SetRowHeight(inserted, height);
  AfterRowCommand(true);
}

void CKmFxTableSet::OnDelete() {
  const int row = m_pGrid->GetFocusRow();
  if (row < 0) return;
  m_pGrid->DeleteRow(row);
  AfterRowCommand(true);
}

void CKmFxTableSet::SwapRows(int a, int b) {
  // Only the title and formula columns swap; column 0 keeps its numbering.
  for (int c = 1; c <= 2; ++c) {
    const std::string first = m_pGrid->GetItemText(a, c);
    m_pGrid->CGridCtrl::SetItemText(a, c, m_pGrid->GetItemText(b, c));
    m_pGrid->CGridCtrl::SetItemText(b, c, first);
  }
}

void CKmFxTableSet::OnMoveUp() {
  const int r = m_pGrid->GetFocusRow();
  // Row 1 is the first data row and cannot go higher; r < 2 also covers no focus (-1) and the
  // header.
  if (r < 2) return;
  SwapRows(r - 1, r);
  // The focus follows the moved row.
  m_pGrid->OnKeyDown(VK_UP);
  m_pGrid->RedrawRow(r - 1);
  m_pGrid->RedrawRow(r);
  m_pGrid->setFocus(Qt::OtherFocusReason);
  AfterRowCommand(true);
}

void CKmFxTableSet::OnMoveDown() {
  const int r = m_pGrid->GetFocusRow();
  // The last row cannot go lower, and r < 1 covers the header and no focus.
  if (r < 1 || r >= m_pGrid->GetRowCount() - 1) return;
  SwapRows(r, r + 1);
  // As with moving up, the focus follows the row down.
  m_pGrid->OnKeyDown(VK_DOWN);
  m_pGrid->RedrawRow(r);
  m_pGrid->RedrawRow(r + 1);
  m_pGrid->setFocus(Qt::OtherFocusReason);
  AfterRowCommand(true);
}

void CKmFxTableSet::OnOK() {
  CDataTable* tmpl = Template();
  if (!tmpl) return;
  m_pGrid->EndEditing();
  CReportTable editor = ReadReportTable(*m_pGrid);
  // When a fault is reported, ReadFormulaTemplateEditor sets row to the faulty row.
  int row = 0;
  const std::string fault = ReadFormulaTemplateEditor(editor, GradeFieldNames(*m_pGrade), row);
  if (!fault.empty()) {
    // The dialog stays open on the faulty formula; the template is untouched.
    AfxMessageBox(fault);
    m_pGrid->SetFocusCell(row, 2);
    m_pGrid->EnsureVisible(row, 2);
    m_pGrid->setFocus();
    return;
  }
  // The template is written only after the whole editor has passed the check.
  StoreFormulaTemplate(editor, *tmpl);
  accept();
}
