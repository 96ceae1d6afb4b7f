/*
 * Builds the ranking dialog once, at its first show. OnInitDialog sizes the dialog to the screen's
 * available area, hides the rank-mode choice for a single class unless grade ranks are kept, and
 * calls Build. Build turns m_pSource into the display table (all rows, or only the selected ones)
 * for m_nRankMode, creates the grid once and fills it. A new choice in the combo box reruns Build
 * with the new mode, reusing the same display table and grid. Preview, print and export act on the
 * grid and do nothing before it exists. Without m_pSource, Build does nothing.
 */
#include "reports/SortTable.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "model/CjTable.h"
#include "reports/core/RankingTable.h"
#include "shell/ExcelExportCommand.h"

CSortTable::CSortTable(QWidget* parent) : QDialog(parent) {
  m_pRankList = new QComboBox(this);
  m_pRankList->addItem(QStringLiteral("显示班级及年级排名"));
  m_pRankList->addItem(QStringLiteral("只显示本表中排名"));
  m_btnPreview = MakeReportButton("打印预览", this);
  m_btnPrint = MakeReportButton("打印", this);
  m_btnExcel = MakeReportButton("导出到Excel", this);
  connect(m_btnPreview, &QPushButton::clicked, this, [this] { OnPrintPreview(); });
  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
  connect(m_btnExcel, &QPushButton::clicked, this, [this] { OnExportExcel(); });
}

CSortTable::~CSortTable() = default;

void CSortTable::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Later shows of the same dialog do not rebuild it.
  if (m_bInitDone) return;
  m_bInitDone = true;
  OnInitDialog();
}

void CSortTable::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

void CSortTable::OnInitDialog() {
  setWindowTitle(QString::fromStdString(m_strTitle));
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  // The window takes the available area's full width and 30 pixels less than its height.
  setGeometry(area.left(), area.top(), area.width(), area.height() - 30);
  // Only the combo box is hidden: m_nRankMode keeps whatever value the caller set.
  if (m_nClassCount == 1 && !m_bKeepGradeRanks) m_pRankList->hide();
  Build();
}

void CSortTable::Build() {
  if (!m_pSource) return;
  if (m_bSelectedOnly) BuildSelectedTable();
  else BuildTable();
  CreateGrid();
  FillGrid();
}

void CSortTable::BuildTable() {
  // The display table is made on the first build and refilled on each rebuild.
  if (!m_pDisplay) m_pDisplay = std::make_unique<CCjTable>();
  ranking::BuildDisplayTable(*m_pSource, m_nRankMode, false, *m_pDisplay);
}

void CSortTable::BuildSelectedTable() {
  if (!m_pDisplay) m_pDisplay = std::make_unique<CCjTable>();
  ranking::BuildDisplayTable(*m_pSource, m_nRankMode, true, *m_pDisplay);
}

void CSortTable::CreateGrid() {
  // The grid is made only once, so the combo box's connection below is also made only once,
  // however often Build reruns.
  if (m_pGrid) return;
  const int w = width();
  const int h = height();
  m_pGrid = new CGridCtrl(0, 0, 0, 0, CGridProfile::Velmar(), this);
  // The grid fills the window with 15-pixel margins and leaves 55 pixels at the bottom for the row
  // of controls placed at b.
  m_pGrid->Create(CRect(15, 15, w - 15, h - 55), this, IDC_GRID);
  m_pGrid->SetEditable(false);
  m_pGrid->m_strRole = kRole;
  m_pGrid->m_policy.bSortTableExport = true;
  m_pGrid->m_bEscClosesWindow = true;
  const int b = h - 55;
  m_pRankList->setGeometry(15, b + 10, 200, 25);
  {
    // The blocker keeps this programmatic change from reaching OnRankModeChange and starting a
    // second Build while this one runs. Mode 1 selects the second item, and every other mode
    // selects the first.
    const QSignalBlocker block(m_pRankList);
    m_pRankList->setCurrentIndex(m_nRankMode == 1 ? 1 : 0);
  }
  connect(m_pRankList, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int index) { OnRankModeChange(index); });
  m_btnPreview->setGeometry(250, b + 10, 100, 25);
  m_btnPrint->setGeometry(380, b + 10, 100, 25);
  m_btnExcel->setGeometry(510, b + 10, 100, 25);
  FitButtonRow({m_btnPreview, m_btnPrint, m_btnExcel});
}

void CSortTable::FillGrid() {
  // The ranking grid is laid out for the grid's client width in the current rank mode.
  ShowReportTable(*m_pGrid, ranking::BuildRankingGrid(*m_pDisplay, m_nRankMode, m_pGrid->GetClientWidth()),
                  ReportGridCells::FreshCells);
  FitReportWindow(*this, *m_pGrid, ColumnFit::Widen);
}

void CSortTable::OnRankModeChange(int index) {
  // An index of -1 (no current item) or a repeat of the current mode does nothing. Otherwise the
  // index becomes the mode: 0 shows class and grade ranks, and 1 shows only ranks within this
  // table.
  if (index < 0 || index == m_nRankMode) return;
  m_nRankMode = index;
  Build();
}

void CSortTable::OnPrintPreview() {
  if (!m_pGrid) return;
  // The title is copied at each call, so the printout uses the current m_strTitle.
  m_pGrid->m_strTitle = m_strTitle;
  m_pGrid->PrintPreview();
}

void CSortTable::OnPrint() {
  if (!m_pGrid) return;
  m_pGrid->m_strTitle = m_strTitle;
  m_pGrid->Print();
}

void CSortTable::OnExportExcel() {
  if (!m_pGrid) return;
  // The callback writes the grid to the path the user picks and passes back success and, through
  // reason, why it failed.
  ExportToChosenWorkbook(this, [this](const std::string& path, std::string* reason) {
    return m_pGrid->ExportSortTableToExcel(path, reason);
  });
}
