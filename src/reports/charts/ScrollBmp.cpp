/*
 * Scrolls the chart painter by moving it inside a client widget under two scroll bars of its own.
 * BuildChart creates the painter once, passes the source and the client width, and builds the
 * series. If the source is Empty it hides the painter and both bars; otherwise it calls Relayout.
 * Relayout asks LayoutScroller for the client, bar and painter rectangles from the content and
 * area sizes. Moving a bar moves the painter through MovePainter.
 */
#include "reports/charts/ScrollBmp.h"

#include <QScrollBar>
#include <QStyle>

#include "reports/charts/SchoolCjMap.h"

CScrollBmp::CScrollBmp(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  m_pClient = new QWidget(this);
  m_pHBar = new QScrollBar(Qt::Horizontal, this);
  m_pVBar = new QScrollBar(Qt::Vertical, this);
  for (QScrollBar* bar : {m_pHBar, m_pVBar}) {
    bar->setSingleStep(1);
    // Arrow steps move one pixel and page steps move 100.
    bar->setPageStep(100);
    bar->hide();
  }
  connect(m_pHBar, &QScrollBar::valueChanged, this, &CScrollBmp::OnHScroll);
  connect(m_pVBar, &QScrollBar::valueChanged, this, &CScrollBmp::OnVScroll);
}

CScrollBmp::~CScrollBmp() = default;

void CScrollBmp::BuildChart() {
  if (!m_pMap) {
    m_pMap = new CSchoolCjMap(m_pClient);
    m_pMap->m_pDoc = m_pDoc;
  }
  m_pMap->m_pSource = m_pSource;
  m_pMap->show();
  // The client width is set before the series are built so that the charts can be sized to it.
  m_pMap->m_data.m_nClientWidth = contentsRect().width();
  if (m_pMap->BuildSeries() == cardchart::IChartSource::State::Empty) {
    m_pMap->hide();
    m_pHBar->hide();
    m_pVBar->hide();
    // With nothing to show, the client fills the whole area and both bars stay hidden.
    m_pClient->setGeometry(contentsRect());
    return;
  }
  Relayout();
}

void CScrollBmp::RelayoutHeight() { Relayout(); }

void CScrollBmp::RelayoutWidth() { Relayout(); }

void CScrollBmp::Relayout() {
  if (!m_pMap) return;
  m_nContentWidth = m_pMap->m_data.m_nTotalWidth;
  m_nContentHeight = m_pMap->m_data.m_nTotalHeight;
  const QRect area = contentsRect();
  // The bar thickness comes from the style, so the client size that LayoutScroller gives leaves
  // exactly that much room for each shown bar.
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const cardchart::CScrollerLayout l =
      cardchart::LayoutScroller(m_nContentWidth, m_nContentHeight, area.width(), area.height(), extent);
  m_nClientWidth = l.clientWidth;
  m_pClient->setGeometry(area.left(), area.top(), l.clientWidth, l.clientHeight);
  m_pHBar->setGeometry(area.left(), area.top() + l.clientHeight, l.clientWidth, extent);
  m_pVBar->setGeometry(area.left() + l.clientWidth, area.top(), extent, l.clientHeight);
  // Each relayout returns to the top-left. Signals are blocked while the bars reset, so the
  // painter is not moved before it gets its new geometry at the end.
  m_nScrollX = 0;
  m_nScrollY = 0;
  for (QScrollBar* bar : {m_pHBar, m_pVBar}) {
    const QSignalBlocker block(bar);
    const bool shown = bar == m_pHBar ? l.hBar : l.vBar;
    bar->setRange(0, bar == m_pHBar ? l.hMax : l.vMax);
    bar->setValue(0);
    bar->setVisible(shown);
  }
  m_pMap->setGeometry(l.painter.left, l.painter.top, l.painter.Width(), l.painter.Height());
}

void CScrollBmp::OnHScroll(int position) {
  m_nScrollX = position;
  MovePainter();
}

void CScrollBmp::OnVScroll(int position) {
  m_nScrollY = position;
  MovePainter();
}

void CScrollBmp::MovePainter() {
  // The horizontal position comes from PainterLeft, which also gets the content and client widths.
  // The vertical offset is just negated: a bar at 120 puts the painter's top at -120.
  if (m_pMap) m_pMap->move(cardchart::PainterLeft(m_nContentWidth, m_nClientWidth, m_nScrollX), -m_nScrollY);
}
