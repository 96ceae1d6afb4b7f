/*
 * Gives the class, subject and teacher analysis dialogs their shared shell. The constructor builds
 * a read-only grid and six buttons. Just before the first show, the controls are placed inside
 * m_rcWindow, which the caller must set by then. The first showEvent then runs the subclass's
 * OnInitDialog once. The step buttons call the subclass's OnPrevStep/OnNextStep, and preview and
 * print go to the grid; each of these acts only while the grid still carries this dialog's role.
 * "自定义分析表" ends the dialog with Accepted, "关闭" with reject, and Return, Enter and Escape are
 * swallowed.
 */
#include "reports/AnalysisReportDlg.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"

void SpreadColumnsEvenly(CGridCtrl& grid) {
  // The scroll bar the rows will need is counted before the width is shared.
  const int width = EvenColumnWidth(ShareableWidth(grid), grid.GetColumnCount());
  for (int c = 0; c < grid.GetColumnCount(); ++c) grid.SetColumnWidth(c, width);
  // Once every column has the same width, the window is refitted around the grid, widening rather
  // than shrinking.
  FitReportWindow(*grid.window(), grid, ColumnFit::Widen);
}

CRect ReportWindowRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen, an 800 x 600 area at the origin is used.
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  const CReportRect r = ComputeReportRect(area.width(), area.height());
  // ComputeReportRect gives offsets inside the area, so they are shifted by the area's top-left
  // corner; an area starting at y 40 with r.top 20 puts the window top at 60.
  return CRect(area.left() + r.left, area.top() + r.top, area.left() + r.right, area.top() + r.bottom);
}

CAnalysisReportDlg::CAnalysisReportDlg(const char* role, QWidget* parent) : QDialog(parent), m_strRole(role) {
  m_pGrid = new CGridCtrl(0, 0, 0, 0, CGridProfile::Velmar(), this);
  // This rectangle is only a start; PlaceControls sets the real geometry.
  m_pGrid->Create(CRect(12, 12, 112, 112), this, IDC_GRID);
  // Enter must never press a button by itself: the report stays open.
  auto button = [this](const char* text) { return MakeReportButton(text, this); };
  m_btnPreview = button("打印预览");
  m_btnPrint = button("打印");
  m_btnCustom = button("自定义分析表");
  m_btnPrev = button("前一班级");
  m_btnNext = button("后一班级");
  m_btnClose = button("关闭");
  connect(m_btnPreview, &QPushButton::clicked, this, [this] { OnPrintPreview(); });
  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
  // Accepted is how the caller learns that the user wants the settings dialog next.
  connect(m_btnCustom, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(m_btnPrev, &QPushButton::clicked, this, [this] {
    if (HasOwnRole()) OnPrevStep();
  });
  connect(m_btnNext, &QPushButton::clicked, this, [this] {
    if (HasOwnRole()) OnNextStep();
  });
  connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

CAnalysisReportDlg::~CAnalysisReportDlg() = default;

QPushButton* CAnalysisReportDlg::GetButton(int id) const {
  switch (id) {
    case IDC_PREV: return m_btnPrev;
    case IDC_NEXT: return m_btnNext;
    case IDC_CUSTOM: return m_btnCustom;
    case IDC_PREVIEW: return m_btnPreview;
    case IDC_PRINT: return m_btnPrint;
    // Id 2 stands for the close button, which has no entry in the enum.
    case 2: return m_btnClose;
    default: return nullptr;
  }
}

void CAnalysisReportDlg::PlaceControls() {
  setGeometry(m_rcWindow.ToQRect());
  const int w = m_rcWindow.Width();
  const int h = m_rcWindow.Height();
  // The grid takes the width less 30 px and four fifths of the height: a 1000 x 700 window gives a
  // 970 x 560 grid at (12, 12).
  m_pGrid->setGeometry(12, 12, w - 30, h * 4 / 5);
  m_pGrid->SetEditable(false);
  // The grid gets the dialog's role here; HasOwnRole compares against this copy.
  m_pGrid->m_strRole = m_strRole;
  // The button row sits at 17/20 of the height and is 1/16 of it tall: for h = 700, y = 595 and bh
  // = 43.
  const int y = h * 17 / 20;
  const int bh = h / 16;
  m_btnCustom->setGeometry(12, y, w / 6, bh);
  // Step, preview and print buttons begin at w/6 + 40, are w/9 wide and sit w/8 apart, while close
  // is anchored w/8 + 18 from the right edge; for w = 1000 they start at 206, 331, 456, 581 and
  // 857.
  m_btnPrev->setGeometry(w / 6 + 40, y, w / 9, bh);
  m_btnNext->setGeometry(w / 6 + w / 8 + 40, y, w / 9, bh);
  m_btnPreview->setGeometry(w / 6 + (2 * w) / 8 + 40, y, w / 9, bh);
  m_btnPrint->setGeometry(w / 6 + (3 * w) / 8 + 40, y, w / 9, bh);
  m_btnClose->setGeometry(w - w / 8 - 18, y, w / 10, bh);
  FitButtonRow({m_btnCustom, m_btnPrev, m_btnNext, m_btnPreview, m_btnPrint, m_btnClose});
}

bool CAnalysisReportDlg::HasOwnRole() const { return m_pGrid->m_strRole == m_strRole; }

void CAnalysisReportDlg::ApplyStepButtons(const CStepButtons& buttons) {
  m_btnPrev->setEnabled(buttons.prevEnabled);
  m_btnNext->setEnabled(buttons.nextEnabled);
  // Focus goes to close when the report asks for neither step button.
  QPushButton* focus = buttons.focus == StepFocus::Next   ? m_btnNext
                       : buttons.focus == StepFocus::Prev ? m_btnPrev
                                                          : m_btnClose;
  focus->setFocus(Qt::OtherFocusReason);
}

void CAnalysisReportDlg::ShowTitles(const CReportTable& table) {
  setWindowTitle(QString::fromStdString(table.m_strTitle));
  // The window shows the screen title, while the grid keeps the print title for preview and print.
  m_pGrid->m_strTitle = table.m_strPrintTitle;
}

void CAnalysisReportDlg::setVisible(bool visible) {
  // The window takes its rectangle before it first appears.
  if (visible && !m_bInitDone) PlaceControls();
  QDialog::setVisible(visible);
}

void CAnalysisReportDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Later hides and shows skip OnInitDialog, so stepping state and column widths survive.
  if (m_bInitDone) return;
  m_bInitDone = true;
  OnInitDialog();
}

void CAnalysisReportDlg::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Escape is swallowed too, so only the buttons can close the report.
    case Qt::Key_Escape: e->accept(); return;
    default: QDialog::keyPressEvent(e);
  }
}

void CAnalysisReportDlg::OnPrintPreview() {
  if (HasOwnRole()) m_pGrid->PrintPreview();
}

void CAnalysisReportDlg::OnPrint() {
  if (HasOwnRole()) m_pGrid->Print();
}
