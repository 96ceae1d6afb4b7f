/*
 * Edits the teachers table in a grid. The caller sets m_rcWindow and m_pTable before showing. The
 * first setVisible(true) places the controls from m_rcWindow, and the first show event fills the
 * grid from the table. OK copies the grid's cells back through StoreTeacherNames before accepting.
 */
#include "reports/TeacherNameSet.h"

#include <QPushButton>

#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "model/DataTable.h"
#include "reports/AnalysisReportDlg.h"
#include "reports/core/TeacherAnalysis.h"

CTeacherNameSet::CTeacherNameSet(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("各班科任教师"));
  m_pGrid = new CGridCtrl(0, 0, 0, 0, CGridProfile::Velmar(), this);
  m_pGrid->Create(CRect(12, 12, 112, 112), this, IDC_GRID);
  m_btnOk = new QPushButton(QStringLiteral("确定"), this);
  m_btnCancel = new QPushButton(QStringLiteral("取消"), this);
  m_btnOk->setAutoDefault(false);
  m_btnCancel->setAutoDefault(false);
  connect(m_btnOk, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CTeacherNameSet::~CTeacherNameSet() = default;

void CTeacherNameSet::setVisible(bool visible) {
  // This runs before the base shows the window, so it appears at m_rcWindow's size. m_bInitDone is
  // still false on the first show because showEvent sets it only afterwards.
  if (visible && !m_bInitDone) PlaceControls();
  QDialog::setVisible(visible);
}

void CTeacherNameSet::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (m_bInitDone) return;
  m_bInitDone = true;
  FillGrid();
}

void CTeacherNameSet::PlaceControls() {
  setGeometry(m_rcWindow.ToQRect());
  const int w = m_rcWindow.Width();
  const int h = m_rcWindow.Height();
  // The grid takes four fifths of the height. The buttons sit at 17/20 of the height, each an
  // eighth of the width wide, at 2/8 and 5/8 across; for example, w = 800 puts them at x 200 and
  // 500, 100 wide.
  m_pGrid->setGeometry(12, 12, w - 30, h * 4 / 5);
  m_pGrid->m_strRole = "CTeacherNameSet";
  m_btnOk->setGeometry((2 * w) / 8, h * 17 / 20, w / 8, h / 16);
  m_btnCancel->setGeometry((5 * w) / 8, h * 17 / 20, w / 8, h / 16);
}

void CTeacherNameSet::FillGrid() {
  if (!m_pTable) return;
  ShowReportTable(*m_pGrid, BuildTeacherNameTable(*m_pTable));
  SpreadColumnsEvenly(*m_pGrid);
  m_pGrid->ResetScrollBars();
}

void CTeacherNameSet::OnOK() {
  if (m_pTable) {
    // Editing is ended first so the text in the cell being typed in is part of what is read back.
    m_pGrid->EndEditing();
    StoreTeacherNames(ReadReportTable(*m_pGrid), *m_pTable);
  }
  accept();
}
