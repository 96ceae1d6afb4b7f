/*
 * Three sliders edit the chart painter's sizes in steps of kStep. Each slider value times kStep
 * goes to the painter, and then the scroller is laid out again. The start positions come from the
 * host's current sizes. They are set before the value signals are connected, so these first
 * setValue calls push nothing back. The window sits at the bottom-left, above the taskbar
 * allowance.
 */
#include "reports/charts/ImageReportDispSet.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>

#include "reports/charts/SchoolCjMap.h"
#include "reports/charts/ScrollBmp.h"
#include "reports/core/CardChartGeometry.h"

CImageReportDispSet::CImageReportDispSet(CScrollBmp* host, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), m_pHost(host) {
  setObjectName(QStringLiteral("CImageReportDispSet"));
  m_sliderHeight = new QSlider(Qt::Vertical, this);
  m_sliderMargin = new QSlider(Qt::Vertical, this);
  m_sliderSpacing = new QSlider(Qt::Horizontal, this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("柱形图高度设置:"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("科目分析图边距设置:"), this), 0, 1);
  grid->addWidget(m_sliderHeight, 1, 0, Qt::AlignHCenter);
  grid->addWidget(m_sliderMargin, 1, 1, Qt::AlignHCenter);
  grid->addWidget(new QLabel(QStringLiteral("学校水平间距设置:"), this), 2, 0, 1, 2);
  grid->addWidget(m_sliderSpacing, 3, 0, 1, 2);
  OnInitDialog();
  connect(m_sliderSpacing, &QSlider::valueChanged, this, &CImageReportDispSet::OnHScroll);
  connect(m_sliderHeight, &QSlider::valueChanged, this, &CImageReportDispSet::OnVScroll);
  connect(m_sliderMargin, &QSlider::valueChanged, this, &CImageReportDispSet::OnVScroll);
}

CImageReportDispSet::~CImageReportDispSet() = default;

void CImageReportDispSet::OnInitDialog() {
  // In pixels the ranges are: bar height 100 to 300, margin 50 to 200, spacing 50 to 300.
  m_sliderHeight->setRange(20, 60);
  m_sliderMargin->setRange(10, 40);
  m_sliderSpacing->setRange(10, 60);
  if (CSchoolCjMap* map = m_pHost ? m_pHost->GetMap() : nullptr) {
    // Division truncates, so a bar height of 123 starts the slider at 24. A painter value outside
    // the range is clamped by the slider.
    m_sliderHeight->setValue(map->m_data.m_nBarHeight / kStep);
    m_sliderMargin->setValue(map->m_data.m_nMargin / kStep);
    m_sliderSpacing->setValue(map->m_data.m_nSpacing / kStep);
  }
  adjustSize();
  // The bottom-left corner of the work area.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect s = screen ? screen->geometry() : QRect(0, 0, 800, 600);
  // The window's top is the screen's bottom less the allowance and the window's own height. For
  // example, a 1080-high screen and a 200-high window give a top of 880 minus the allowance.
  move(s.left(), s.top() + s.height() - cardchart::kTaskBarAllowance - height());
}

void CImageReportDispSet::OnHScroll() {
  CSchoolCjMap* map = m_pHost ? m_pHost->GetMap() : nullptr;
  if (!map) return;
  map->SetColumnSpacing(m_sliderSpacing->value() * kStep);
  m_pHost->RelayoutWidth();
}

void CImageReportDispSet::OnVScroll() {
  CSchoolCjMap* map = m_pHost ? m_pHost->GetMap() : nullptr;
  if (!map) return;
  // The two vertical sliders share this slot, so both values are sent on every change of either
  // one.
  map->SetBarHeightAndMargin(m_sliderHeight->value() * kStep, m_sliderMargin->value() * kStep);
  m_pHost->RelayoutHeight();
}

void CImageReportDispSet::mousePressEvent(QMouseEvent* event) {
  // Any press on the window hides it; the frame's settings button shows it again.
  hide();
  event->accept();
}
