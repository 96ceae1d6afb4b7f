/*
 * Shows the comparison of one school category per page in a read-only grid and steps through the
 * categories with the 上一页 and 下一页 buttons. The window takes m_rcWindow and lays out its controls
 * just before it first becomes visible, and the first show then sets page 0 and fills the grid.
 * Every page change runs the same three steps in order. Fill builds the table of m_nPage for the
 * mode in m_strMode, UpdateNavButtons enables the arrows and moves the focus, and UpdateTitle sets
 * the window title and the grid's title.
 */
#include "summary/CjfxTable.h"

#include <QKeyEvent>
#include <QPushButton>

#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "summary/model/ReportTables.h"
#include "summary/model/TovikDoc.h"

namespace tovik {

CCjfxTable::CCjfxTable(QWidget* parent) : QDialog(parent) {
  m_grid = new CGridCtrl(0, 0, 0, 0, CGridProfile::Tovik(), this);
  m_grid->Create(CRect(12, 12, 112, 112), this, IDC_GRID);
  m_btnPreview = MakeReportButton("打印预览", this);
  m_btnPrint = MakeReportButton("打印", this);
  m_btnCustom = MakeReportButton("自定义分析表", this);
  m_btnPrev = MakeReportButton("上一页", this);
  m_btnNext = MakeReportButton("下一页", this);
  m_btnClose = MakeReportButton("关闭", this);
  connect(m_btnPreview, &QPushButton::clicked, this, [this] { m_grid->PrintPreview(); });
  connect(m_btnPrint, &QPushButton::clicked, this, [this] { m_grid->Print(); });
  connect(m_btnPrev, &QPushButton::clicked, this, [this] { OnPrevPage(); });
  connect(m_btnNext, &QPushButton::clicked, this, [this] { OnNextPage(); });
  connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

CCjfxTable::~CCjfxTable() = default;

QPushButton* CCjfxTable::GetButton(int id) const {
  switch (id) {
    case IDC_PREV: return m_btnPrev;
    case IDC_NEXT: return m_btnNext;
    case IDC_CUSTOM: return m_btnCustom;
    case IDC_PREVIEW: return m_btnPreview;
    case IDC_PRINT: return m_btnPrint;
    case IDC_CLOSE: return m_btnClose;
    default: return nullptr;
  }
}

void CCjfxTable::setVisible(bool visible) {
  // The window takes its rectangle before it first appears.
  if (visible && !m_bInitDone) PlaceControls();
  QDialog::setVisible(visible);
}

void CCjfxTable::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The grid's client width is known once the window is shown.
  if (m_bInitDone) return;
  m_bInitDone = true;
  OnInitDialog();
}

void CCjfxTable::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Enter and Esc are accepted here and go no further, so QDialog never turns them into accept
    // or reject.
    case Qt::Key_Escape: e->accept(); return;
    default: QDialog::keyPressEvent(e);
  }
}

void CCjfxTable::OnInitDialog() {
  m_nPage = 0;
  Fill();
  UpdateNavButtons();
  UpdateTitle();
}

// For a 900 x 600 rectangle the grid is 870 x 480 and the button row sits at y 510 with height 37.
// 自定义分析表 is 150 wide at x 12, the next four buttons start at x 190 and step 112 apart with width
// 100, and 关闭 is 90 wide at x 770.
void CCjfxTable::PlaceControls() {
  setGeometry(m_rcWindow.ToQRect());
  const int w = m_rcWindow.Width();
  const int h = m_rcWindow.Height();
  m_grid->setGeometry(12, 12, w - 30, h * 4 / 5);
  m_grid->SetEditable(false);
  const int y = h * 17 / 20;
  const int bh = h / 16;
  const int x0 = w / 6 + 40;
  m_btnCustom->setGeometry(12, y, w / 6, bh);
  m_btnPrev->setGeometry(x0, y, w / 9, bh);
  m_btnNext->setGeometry(x0 + w / 8, y, w / 9, bh);
  m_btnPreview->setGeometry(x0 + 2 * w / 8, y, w / 9, bh);
  m_btnPrint->setGeometry(x0 + 3 * w / 8, y, w / 9, bh);
  m_btnClose->setGeometry(w - w / 8 - 18, y, w / 10, bh);
  FitButtonRow({m_btnCustom, m_btnPrev, m_btnNext, m_btnPreview, m_btnPrint, m_btnClose});
}

int CCjfxTable::CategoryCount() const { return m_pDoc ? static_cast<int>(m_pDoc->m_categories.size()) : 0; }

// A missing document or a mode that ParseCompareMode rejects leaves the grid as it was; every mode
// other than Average gets the rate table.
void CCjfxTable::Fill() {
  CompareMode mode;
  if (!m_pDoc || !ParseCompareMode(m_strMode, mode)) return;
  if (mode == CompareMode::Average) FillAverageTable();
  else FillRateTable();
}

void CCjfxTable::FillAverageTable() {
  ShowReportTable(*m_grid, BuildAverageTable(*m_pDoc, m_nPage, m_grid->GetClientWidth()));
  FitReportWindow(*this, *m_grid, ColumnFit::Widen);
}

void CCjfxTable::FillRateTable() {
  ShowReportTable(*m_grid, BuildRateTable(*m_pDoc, m_nPage));
  FitReportWindow(*this, *m_grid, ColumnFit::Widen);
}

void CCjfxTable::UpdateTitle() {
  CompareMode mode;
  if (!m_pDoc || !ParseCompareMode(m_strMode, mode)) return;
  const std::string title = CompareTitle(*m_pDoc, m_nPage, mode);
  setWindowTitle(QString::fromStdString(title));
  m_grid->m_strTitle = title;
}

// With three categories, page 0 enables only 下一页 and focuses it, and page 2 enables only 上一页. With
// one category or none, both stay off and the focus goes to 关闭.
void CCjfxTable::UpdateNavButtons() {
  const int c = CategoryCount();
  const bool prev = m_nPage > 0;
  const bool next = m_nPage < c - 1;
  m_btnPrev->setEnabled(prev);
  m_btnNext->setEnabled(next);
  QPushButton* focus = next ? m_btnNext : prev ? m_btnPrev : m_btnClose;
  focus->setFocus(Qt::OtherFocusReason);
}

void CCjfxTable::OnPrevPage() {
  if (m_nPage <= 0) return;
  --m_nPage;
  Fill();
  UpdateNavButtons();
  UpdateTitle();
}

void CCjfxTable::OnNextPage() {
  // The bound is checked before the step, so the page never passes the last category; with no
  // categories it never moves.
  if (m_nPage >= CategoryCount() - 1) return;
  ++m_nPage;
  Fill();
  UpdateNavButtons();
  UpdateTitle();
}

}  // namespace tovik
