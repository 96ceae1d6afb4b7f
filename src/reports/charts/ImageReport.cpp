/*
 * Runs the chart frame; DoModal lays it out and builds the charts before exec. Source() answers
 * the caller's m_pSource, or else a CGradeChartSource that OnInitDialog makes from m_pDoc. The
 * scroller, its painter and the stepping buttons all read that same source. Stepping changes the
 * source's category, copies it into the painter's m_nCategory, refreshes the title and buttons,
 * then rebuilds the charts. The settings window and the scroller are deleted on close and again in
 * the destructor.
 */
#include "reports/charts/ImageReport.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "model/VelmarDoc.h"
#include "reports/charts/ImageReportDispSet.h"
#include "reports/charts/SchoolCjMap.h"
#include "reports/charts/ScrollBmp.h"

CImageReport::CImageReport(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("图表分析"));
  setObjectName(QStringLiteral("CImageReport"));
  m_pSettings = new QPushButton(QStringLiteral("显示设置"), this);
  m_pPrev = new QPushButton(QStringLiteral("上一年级"), this);
  m_pNext = new QPushButton(QStringLiteral("下一年级"), this);
  for (QPushButton* b : {m_pSettings, m_pPrev, m_pNext}) b->setAutoDefault(false);
  connect(m_pSettings, &QPushButton::clicked, this, &CImageReport::OnDisplaySettings);
  connect(m_pPrev, &QPushButton::clicked, this, &CImageReport::OnPrevCategory);
  connect(m_pNext, &QPushButton::clicked, this, &CImageReport::OnNextCategory);
}

CImageReport::~CImageReport() { ReleaseChildren(); }

int CImageReport::DoModal() {
  OnInitDialog();
  return exec();
}

// The caller's source comes first; the owned grade source is used only when none was given, and
// the answer is null when neither exists.
cardchart::IChartSource* CImageReport::Source() const { return m_pSource ? m_pSource : m_pGradeSource.get(); }

bool CImageReport::HasCategories() const { return Source() && Source()->GetCategoryCount() > 0; }

void CImageReport::OnInitDialog() {
  if (!m_pSource && m_pDoc) m_pGradeSource = std::make_unique<cardchart::CGradeChartSource>(*m_pDoc);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the frame falls back to 800 by 600, and the taskbar allowance is
  // taken off the height.
  const QRect s = screen ? screen->geometry() : QRect(0, 0, 800, 600);
  const int w = s.width();
  const int h = s.height() - cardchart::kTaskBarAllowance;
  setGeometry(s.left(), s.top(), w, h);

  // The scroller and its charts are built only on the first call; a later call only lays the frame
  // out again.
  if (!m_pHost) {
    m_pHost = new CScrollBmp(this);
    m_pHost->m_pDoc = m_pDoc;
    m_pHost->m_pSource = Source();
    m_pHost->show();
    m_pHost->setGeometry(10, 10, w - 28, h - 110);
    m_pHost->BuildChart();
    // The painter starts on the source's current category so that both agree before any step.
    if (HasCategories() && m_pHost->GetMap()) m_pHost->GetMap()->m_nCategory = Source()->GetCategory();
  }
  int x = 10;
  // The three buttons are 100 wide and 150 apart, at x 10, 160 and 310, 85 pixels above the
  // bottom.
  for (QPushButton* b : {m_pSettings, m_pPrev, m_pNext}) {
    b->setGeometry(x, h - 85, 100, 36);
    x += 150;
  }
  if (HasCategories()) {
    m_pPrev->setText(QStringLiteral("上一类学校"));
    m_pNext->setText(QStringLiteral("下一类学校"));
    UpdateCategoryNav();
  }
}

void CImageReport::UpdateCategoryNav() {
  cardchart::IChartSource* source = Source();
  if (!HasCategories()) return;
  const int index = source->GetCategory();
  setWindowTitle(QStringLiteral("各校平均分分析表 [ ") + QString::fromStdString(source->GetCategoryName(index)) +
                 QStringLiteral(" ]"));
  // With 3 categories, index 0 disables the previous button, index 2 disables the next one, and
  // index 1 enables both.
  m_pPrev->setEnabled(index != 0);
  m_pNext->setEnabled(index != source->GetCategoryCount() - 1);
}

void CImageReport::OnPrevCategory() {
  cardchart::IChartSource* source = Source();
  // At the first category, or with no categories, nothing changes; the next step has the same
  // guard at the last one.
  if (!HasCategories() || source->GetCategory() <= 0) return;
  source->SetCategory(source->GetCategory() - 1);
  if (CSchoolCjMap* map = m_pHost ? m_pHost->GetMap() : nullptr) map->m_nCategory = source->GetCategory();
  UpdateCategoryNav();
  if (m_pHost) {
    m_pHost->BuildChart();
    m_pHost->update();
  }
}

void CImageReport::OnNextCategory() {
  cardchart::IChartSource* source = Source();
  if (!HasCategories() || source->GetCategory() >= source->GetCategoryCount() - 1) return;
  source->SetCategory(source->GetCategory() + 1);
  if (CSchoolCjMap* map = m_pHost ? m_pHost->GetMap() : nullptr) map->m_nCategory = source->GetCategory();
  UpdateCategoryNav();
  if (m_pHost) {
    m_pHost->BuildChart();
    m_pHost->update();
  }
}

void CImageReport::OnDisplaySettings() {
  if (!m_pHost) return;
  // The settings window is made on the first click, then kept and shown again on later clicks.
  if (!m_pDispSet) m_pDispSet = new CImageReportDispSet(m_pHost, this);
  m_pDispSet->show();
  m_pDispSet->raise();
}

void CImageReport::ReleaseChildren() {
  delete m_pDispSet;
  m_pDispSet = nullptr;
  delete m_pHost;
  m_pHost = nullptr;
}

void CImageReport::reject() {
  // Children are deleted before closing, and their pointers are nulled, so the destructor's second
  // release deletes nothing.
  ReleaseChildren();
  QDialog::reject();
}
