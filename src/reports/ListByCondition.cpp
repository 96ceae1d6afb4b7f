/*
 * Lets the user build a row condition over the grade's data and see the rows that match it. The
 * caller sets m_pGrade, and may set m_nWantedWidth, before showing the dialog. On the first show
 * the window widens if asked, the source table is copied into m_pWork, the grid and field list are
 * created, and ShowMatches runs once with the condition text as it stands. add, 且 and 或 change the
 * condition text through condition:: helpers, which either edit it or return an error. 显示 checks
 * the whole condition before filtering, and preview and print set the title first.
 */
#include "reports/ListByCondition.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "platform/ui/MessageBox.h"
#include "reports/core/SelectionCondition.h"

namespace {
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 440;
// This is the bottom of the condition row; the grid starts 12 px below it.
constexpr int kConditionBottom = 74;
}  // namespace

CListByCondition::CListByCondition(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("根据条件显示"));
  resize(kDefaultWidth, kDefaultHeight);
  m_pField = new QComboBox(this);
  m_pField->setEditable(true);
  m_pField->setGeometry(15, 12, 110, 24);
  m_pCompare = new QComboBox(this);
  for (const char* c : {">=", ">", "=", "<", "<="}) m_pCompare->addItem(QString::fromUtf8(c));
  // No operator is picked at the start, so its text stays empty until the user chooses one.
  m_pCompare->setCurrentIndex(-1);
  m_pCompare->setGeometry(130, 12, 60, 24);
  m_pValue = new QLineEdit(this);
  m_pValue->setGeometry(195, 12, 70, 24);
  m_btnAdd = MakeReportButton("add", this);
  m_btnAdd->setGeometry(270, 12, 50, 24);
  m_btnAnd = MakeReportButton("且", this);
  m_btnAnd->setGeometry(325, 12, 40, 24);
  m_btnOr = MakeReportButton("或", this);
  m_btnOr->setGeometry(370, 12, 40, 24);
  m_btnShow = MakeReportButton("显示", this);
  m_btnShow->setGeometry(415, 12, 60, 24);
  m_btnPreview = MakeReportButton("打印预览", this);
  m_btnPreview->setGeometry(480, 12, 75, 24);
  m_btnPrint = MakeReportButton("打印", this);
  m_btnPrint->setGeometry(560, 12, 60, 24);
  FitButtonRow({m_btnAdd, m_btnAnd, m_btnOr, m_btnShow, m_btnPreview, m_btnPrint});
  auto* label = new QLabel(QStringLiteral("条件"), this);
  label->setGeometry(15, kConditionBottom - 24, 40, 24);
  m_pCondition = new QLineEdit(this);
  // The label and condition field share the row from y 50 to 74.
  m_pCondition->setGeometry(60, kConditionBottom - 24, 560, 24);
  connect(m_btnAdd, &QPushButton::clicked, this, [this] { OnAddTerm(); });
  connect(m_btnAnd, &QPushButton::clicked, this, [this] { OnAnd(); });
  connect(m_btnOr, &QPushButton::clicked, this, [this] { OnOr(); });
  connect(m_btnShow, &QPushButton::clicked, this, [this] { ShowMatches(); });
  connect(m_btnPreview, &QPushButton::clicked, this, [this] { OnPrintPreview(); });
  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
}

CListByCondition::~CListByCondition() = default;

QPushButton* CListByCondition::GetButton(int id) const {
  switch (id) {
    case 1004: return m_btnAdd;
    case 1048: return m_btnAnd;
    case 1049: return m_btnOr;
    case 1045: return m_btnShow;
    // 1031 and 1032 match the preview and print ids of the report dialogs.
    case 1031: return m_btnPreview;
    case 1032: return m_btnPrint;
    default: return nullptr;
  }
}

void CListByCondition::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_bInitDone) return;
  m_bInitDone = true;
  OnInitDialog();
}

void CListByCondition::keyPressEvent(QKeyEvent* event) {
  // Enter is swallowed so that it does not trigger a button, but Escape still reaches QDialog and
  // closes the dialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

void CListByCondition::OnInitDialog() {
  // The window is only widened here, never narrowed below its default.
  if (m_nWantedWidth > width()) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // A table wider than the screen gets the whole screen width.
    const int wanted = std::min(m_nWantedWidth, area.width());
    // The window is centred, with its top margin half the side margin: on a 1920 x 1040 area with
    // a wanted width of 1200, x = 360, y = 180, and the height is max(440, 1040 − 30 − 360) = 650.
    const int x = (area.width() - wanted) / 2;
    const int y = x / 2;
    setGeometry(area.left() + x, area.top() + y, wanted, std::max(kDefaultHeight, area.height() - 30 - 2 * y));
  }
  // Without a grade the window is sized but gets no grid, and the buttons then do nothing.
  if (!m_pGrade) return;
  CopySourceTable();
  CreateGrid();
  ShowMatches();
}

void CListByCondition::CopySourceTable() { m_pWork = condition::CopySourceTable(*m_pGrade); }

void CListByCondition::CreateGrid() {
  // This guard stops a second grid from being created, and no grid is made without a work table.
  if (m_pGrid || !m_pWork) return;
  const int top = kConditionBottom + 12;
  m_pGrid = new CGridCtrl(0, 0, 0, 0, CGridProfile::Velmar(), this);
  // The grid fills the dialog below the condition row, with 15 px margins.
  m_pGrid->Create(CRect(15, top, width() - 15, height() - 15), this, IDC_GRID);
  m_pGrid->SetEditable(false);
  m_pGrid->m_strRole = kRole;
  // The field list offers the work table's columns; a column without a field record is left out.
  for (int c = 0; c < m_pWork->GetColumnCount(); ++c)
    if (const CFieldRecord* field = m_pWork->GetField(c)) m_pField->addItem(QString::fromStdString(field->m_szName));
  // No field is picked at the start, just as with the operator.
  m_pField->setCurrentIndex(-1);
}

void CListByCondition::ShowMatches() {
  if (!m_pGrid || !m_pWork) return;
  const std::string text = m_pCondition->text().toStdString();
  // A condition that cannot be read would quietly select every row or none:
  // say why, and leave the rows shown as they are.
  const std::string fault = condition::CheckCondition(*m_pWork, text);
  if (!fault.empty()) {
    AfxMessageBox(fault);
    m_pCondition->setFocus();
    return;
  }
  ShowReportTable(*m_pGrid, condition::BuildMatches(*m_pWork, text, m_pGrid->GetClientWidth()),
                  ReportGridCells::FreshCells);
  FitReportWindow(*this, *m_pGrid, ColumnFit::Widen);
}

void CListByCondition::OnAddTerm() {
  std::string cond = m_pCondition->text().toStdString();
  std::string error;
  int part = 0;
  // On failure, part tells which input is at fault: 0 for the field, 1 for the operator, anything
  // else for the value.
  if (!condition::AddTerm(cond, m_pField->currentText().toStdString(), m_pCompare->currentText().toStdString(),
                          m_pValue->text().toStdString(), error, part)) {
    AfxMessageBox(error);
    QWidget* focus = part == 0   ? static_cast<QWidget*>(m_pField)
                     : part == 1 ? static_cast<QWidget*>(m_pCompare)
                                 : static_cast<QWidget*>(m_pValue);
    focus->setFocus();
    return;
  }
  // The text is replaced only on success; a failed add leaves the condition as typed.
  m_pCondition->setText(QString::fromStdString(cond));
}

void CListByCondition::AppendJoin(const char* word) {
  std::string cond = m_pCondition->text().toStdString();
  std::string error;
  // A refused join leaves the condition text unchanged.
  if (!condition::AppendJoin(cond, word, error)) {
    AfxMessageBox(error);
    return;
  }
  m_pCondition->setText(QString::fromStdString(cond));
}

void CListByCondition::OnAnd() { AppendJoin("且"); }

void CListByCondition::OnOr() { AppendJoin("或"); }

void CListByCondition::PlacePrintTitle() {
  // The title is rebuilt before every preview or print, so it follows the grade.
  if (m_pGrid && m_pGrade) m_pGrid->m_strTitle = condition::PrintTitle(*m_pGrade);
}

void CListByCondition::OnPrintPreview() {
  if (!m_pGrid) return;
  PlacePrintTitle();
  m_pGrid->PrintPreview();
}

void CListByCondition::OnPrint() {
  if (!m_pGrid) return;
  PlacePrintTitle();
  m_pGrid->Print();
}
