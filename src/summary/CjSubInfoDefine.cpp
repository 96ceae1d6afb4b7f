/*
 * One dialog serves three modes, chosen by m_strMode before it is shown: editing the band
 * definitions, a band report for field m_nField, and a top-N report. The grid is filled at the
 * first show, once its client width is known. In Define mode, OK stores the edited rows through
 * the document and keeps the dialog open when they are refused.
 */
#include "summary/CjSubInfoDefine.h"

#include <QPushButton>

#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "platform/ui/MessageBox.h"
#include "summary/model/ReportTables.h"
#include "summary/model/TovikDoc.h"

namespace tovik {

CCjSubInfoDefine::CCjSubInfoDefine(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("总分及分数段设数"));
  resize(554, 319);
  m_grid = new CGridCtrl(0, 0, 0, 0, CGridProfile::Tovik(), this);
  m_grid->Create(CRect(10, 11, 543, 274), this, IDC_GRID);
  m_btnOk = new QPushButton(QString::fromUtf8("确定"), this);
  m_btnOk->setGeometry(143, 284, 75, 23);
  m_btnOk->setDefault(true);
  m_btnCancel = new QPushButton(QString::fromUtf8("取消"), this);
  m_btnCancel->setGeometry(300, 284, 75, 23);
  connect(m_btnOk, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CCjSubInfoDefine::~CCjSubInfoDefine() = default;

void CCjSubInfoDefine::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The grid's client width is known once the window is shown.
  if (m_bInitDone) return;
  m_bInitDone = true;
  OnInitDialog();
}

void CCjSubInfoDefine::OnInitDialog() {
  // Without a document every mode leaves the grid empty, as does an unknown mode or a negative
  // field in Report mode.
  if (!m_pDoc) return;
  if (m_strMode == "Define") {
    FillBandDefinitions();
  } else if (m_strMode == "Report") {
    if (m_nField >= 0) FillBandReport();
  } else if (m_strMode == "PrevN_NUM") {
    m_bounds = TopNList();
    FillTopNReport();
  }
}

void CCjSubInfoDefine::FillBandDefinitions() {
  ShowReportTable(*m_grid, BuildBandDefinitions(*m_pDoc->m_pFieldSet, m_grid->GetClientWidth()));
  FitReportWindow(*this, *m_grid, ColumnFit::Widen);
}

bool CCjSubInfoDefine::SaveBandDefinitions() {
  std::vector<CBandDefinition> rows;
  // Row 0 is the header, so rows are read from 1; columns 1 and 2 give the two texts of each
  // definition.
  for (int r = 1; r < m_grid->GetRowCount(); ++r)
    rows.push_back(CBandDefinition{m_grid->GetItemText(r, 1), m_grid->GetItemText(r, 2)});
  const std::string refused = tovik::SaveBandDefinitions(*m_pDoc, rows);
  // An empty answer means the rows were taken; any other text is shown to the user and the save
  // counts as failed.
  if (refused.empty()) return true;
  AfxMessageBox(refused, MB_ICONEXCLAMATION);
  return false;
}

void CCjSubInfoDefine::FillBandReport() {
  const FieldSet& fields = *m_pDoc->m_pFieldSet;
  // A field index past the stored bands gets no bounds instead of an out-of-range read.
  m_bounds = m_nField < static_cast<int>(fields.m_bands.size())
                 ? ParseBandText(fields.m_bands[static_cast<std::size_t>(m_nField)])
                 : std::vector<int>();
  const CReportTable table = BuildBandReport(*m_pDoc, m_nField);
  ShowReportTable(*m_grid, table);
  // Category and school stay in view when the bands scroll.
  FitReportWindow(*this, *m_grid, ColumnFit::Share, 2);
  if (!table.m_strTitle.empty()) setWindowTitle(QString::fromStdString(table.m_strTitle));
}

void CCjSubInfoDefine::FillTopNReport() {
  ShowReportTable(*m_grid, BuildTopNReport(*m_pDoc));
  FitReportWindow(*this, *m_grid, ColumnFit::Share, 2);
}

void CCjSubInfoDefine::OnOK() {
  // A cell still being edited counts with the text typed so far.
  m_grid->EndEditing();
  // A row the field cannot take keeps the dialog open, nothing stored.
  if (m_pDoc && m_strMode == "Define" && !SaveBandDefinitions()) return;
  accept();
}

}  // namespace tovik
