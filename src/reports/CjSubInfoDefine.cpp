/*
 * Runs one dialog in three modes chosen by m_strMode; the caller sets the mode, m_pDoc and
 * m_nField before showing it. On the first show, "Define" fills band definitions, "Report" fills
 * the band counts of field m_nField, and "PrevN_NUM" fills the top-N table. Any other mode, or no
 * current grade, leaves the grid empty. Only "Define" writes anything back: 确定 ends the edit and
 * hands the rows to bands::SaveBandDefinitions, and the dialog stays open if that call refuses
 * them.
 */
#include "reports/CjSubInfoDefine.h"

#include <QPushButton>
#include <QTimer>

#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"
#include "reports/core/Bands.h"
#include "reports/core/TopN.h"

namespace {
// Dialog 110 in pixels (its dialog units at 1.6 pixels each).
constexpr int kDialogWidth = 590;
constexpr int kDialogHeight = 314;
}  // namespace

CCjSubInfoDefine::CCjSubInfoDefine(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("总分及分数段设数"));
  resize(kDialogWidth, kDialogHeight);
  m_pGrid = new CGridCtrl(0, 0, 0, 0, CGridProfile::Velmar(), this);
  // The grid leaves an 11 px margin on each side of the 590 px dialog and ends above the buttons
  // at y 280.
  m_pGrid->Create(CRect(11, 11, 579, 270), this, IDC_GRID);
  m_btnOK = new QPushButton(QStringLiteral("确定"), this);
  m_btnOK->setGeometry(152, 280, 80, 22);
  m_btnCancel = MakeReportButton("取消", this);
  m_btnCancel->setGeometry(320, 280, 80, 22);
  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CCjSubInfoDefine::~CCjSubInfoDefine() = default;

void CCjSubInfoDefine::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_bInitDone) return;
  m_bInitDone = true;
  OnInitDialog();
}

void CCjSubInfoDefine::OnInitDialog() {
  const CGradeCj* grade = m_pDoc ? m_pDoc->GetCurGrade() : nullptr;
  if (!grade) return;
  if (m_strMode == "Define") {
    FillBandDefinitions();
  } else if (m_strMode == "Report" && m_nField >= 0) {
    FillBandReport();
    setWindowTitle(QString::fromStdString(bands::BandReportCaption(*grade, m_nField)));
  } else if (m_strMode == "PrevN_NUM") {
    // In this mode m_bounds holds the top-N list; in "Report" it holds the band bounds.
    m_bounds.assign(topn::TopNList().begin(), topn::TopNList().end());
    FillTopNReport();
  }
}

void CCjSubInfoDefine::FillBandDefinitions() {
  ShowReportTable(*m_pGrid, bands::BuildBandDefinitions(*m_pDoc->GetCurGrade(), m_pGrid->GetClientWidth()),
                  ReportGridCells::FreshCells);
  FitReportWindow(*this, *m_pGrid, ColumnFit::Widen);
}

void CCjSubInfoDefine::FillBandReport() {
  const CGradeCj& grade = *m_pDoc->GetCurGrade();
  m_bounds.clear();
  // Only a band subject adds bounds; for any other field m_bounds stays empty, although the report
  // is still built.
  if (bands::IsBandSubject(grade, m_nField))
    for (int b : bands::ParseBandText(grade.GetField(m_nField)->m_szBands))
      m_bounds.push_back(static_cast<unsigned>(b));
  ShowReportTable(*m_pGrid, bands::BuildBandReport(grade, m_nField), ReportGridCells::FreshCells);
  FitReportWindow(*this, *m_pGrid, ColumnFit::Share);
}

void CCjSubInfoDefine::FillTopNReport() {
  CGradeCj& grade = *m_pDoc->GetCurGrade();
  ShowReportTable(*m_pGrid, topn::BuildTopNReport(grade), ReportGridCells::FreshCells);
  FitReportWindow(*this, *m_pGrid, ColumnFit::Share);
  // Shown over the dialog, once it is up, so the user sees what is empty.
  if (topn::FindTopNOrder(grade) == topn::TopNOrder::None)
    QTimer::singleShot(0, this, [] { AfxMessageBox(topn::kNeedsOrder, MB_ICONEXCLAMATION); });
}

bool CCjSubInfoDefine::SaveBandDefinitions() {
  CGradeCj* grade = m_pDoc ? m_pDoc->GetCurGrade() : nullptr;
  if (!grade) return true;
  std::vector<bands::CBandDefinition> rows;
  // Row 0 is the header and is skipped; columns 1 and 2 of each later row form one definition, in
  // grid order.
  for (int r = 1; r < m_pGrid->GetRowCount(); ++r)
    rows.push_back({m_pGrid->GetItemText(r, 1), m_pGrid->GetItemText(r, 2)});
  const std::string refused = bands::SaveBandDefinitions(*grade, rows);
  // An empty reply means every row was stored; otherwise the reply is the message to show.
  if (refused.empty()) return true;
  AfxMessageBox(refused, MB_ICONEXCLAMATION);
  return false;
}

void CCjSubInfoDefine::OnOK() {
  // Ending the edit first puts a cell that is still being typed into the grid before the rows are
  // read.
  m_pGrid->EndEditing();
  if (m_strMode == "Define" && !SaveBandDefinitions()) return;
  accept();
}
