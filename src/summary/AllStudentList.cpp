#include "summary/AllStudentList.h"

#include <QPushButton>

#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "model/CjTable.h"
#include "platform/core/Text.h"
#include "summary/model/School.h"

namespace {
constexpr unsigned kCellFormat = 0x8025;  // centred, vertically centred, single line, end ellipsis
}

CAllStudentList::CAllStudentList(QWidget* parent)
    : QDialog(parent),
      m_grid(new CGridCtrl(0, 0, 0, 0, CGridProfile::Tovik(), this)),
      m_btnOk(new QPushButton(QStringLiteral("确定"), this)),
      m_btnCancel(new QPushButton(QStringLiteral("取消"), this)) {
  setWindowTitle(QStringLiteral("全体学生排名表"));
  m_grid->Create(CRect(12, 12, 112, 112), this, 1080);
  m_grid->m_bEscClosesWindow = true;
  m_grid->setObjectName(QStringLiteral("1080"));
  connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CAllStudentList::showEvent(QShowEvent* event) {
  if (!m_bInitialised) {
    m_bInitialised = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void CAllStudentList::OnInitDialog() {
  if (!m_rcWindow.IsRectEmpty()) setGeometry(m_rcWindow.ToQRect());
  const int w = width();
  const int h = height();
  m_grid->setGeometry(CRect(12, 12, w - 30, h - 55).ToQRect());
  m_grid->SetEditable(false);
  if (m_pTable) {
    FillGrid(*m_grid, *m_pTable);
    FitReportWindow(*this, *m_grid, ColumnFit::Widen);
  }
  m_btnOk->hide();
  m_btnCancel->hide();
}

void CAllStudentList::FillGrid(CGridCtrl& grid, const CCjTable& table) {
  const int n = table.GetRowCount();
  const int f = table.GetFieldCount();
  grid.SetRowCount(n + 1);
  grid.SetColumnCount(f + 1);
  grid.SetFixedRowCount(1);
  const int cw = grid.GetClientWidth();
  const int d = table.GetDisplayWidth() + 10;
  int totalCol = -1;
  int rankCol = -1;
  grid.SetItemText(0, 0, "学校");
  grid.SetColumnWidth(0, d > 0 ? 10 * cw / d : 0);
  for (int i = 0; i < f; ++i) {
    const CFieldRecord* field = table.GetField(i);
    grid.SetItemText(0, i + 1, field->m_szName);
    if (field->m_szName == "总分") totalCol = i;
    if (core::StartsWith(field->m_szFormula, "=index")) rankCol = i;
    grid.SetColumnWidth(i + 1, d > 0 ? table.GetColumnDisplayWidth(i) * cw / d : 0);
  }
  const bool showRanks = table.m_bShowsRankColumns && totalCol >= 0 && rankCol >= 0;
  for (int j = 0; j < n; ++j) {
    const CDataRow* row = table.GetRow(j);
    grid.SetItemText(j + 1, 0, row && row->m_pSchool ? row->m_pSchool->m_strName : std::string());
    for (int i = 0; i < f; ++i) {
      const std::string text = showRanks && i == rankCol ? table.GetRankText(j, totalCol, 2) : table.GetText(j, i);
      grid.SetItemText(j + 1, i + 1, text);
    }
  }
  for (int r = 0; r <= n; ++r)
    for (int c = 0; c <= f; ++c) grid.SetItemFormat(r, c, kCellFormat);
  grid.ResetScrollBars();
}
