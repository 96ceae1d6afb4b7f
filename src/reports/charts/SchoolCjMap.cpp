/*
 * Paints the average charts from m_data. BuildSeries takes a CChartInput from the source and
 * rebuilds m_data only when the source reports Ready. When a source is set, it repaints and
 * returns that state either way, so the scroller can react to Empty. The size setters change
 * m_data, repaint and pass its new total size back. Each paint takes positions from
 * m_data.Geometry(k) for each chart and draws a centred title and a rule line. For each bar it
 * draws a front rectangle, a label, a value text, and top and side faces.
 */
#include "reports/charts/SchoolCjMap.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include "reports/charts/ChartFont.h"

using cardchart::CChartBar;
using cardchart::CChartGeometry;
using cardchart::PixelPoint;

namespace {

// Red comes from the lowest byte, green from the next and blue from the third; the top byte is
// ignored.
QColor FromColorRef(unsigned c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QPolygon Polygon(const PixelPoint (&points)[5]) {
  QPolygon p;
  for (const PixelPoint& pt : points) p << QPoint(pt.x, pt.y);
  return p;
}

// Text with its top-left corner at the point, as the window system draws it.
void TextAt(QPainter& p, const PixelPoint& at, const QString& text) {
  // The large box only fixes the top-left anchor, and it is big enough that labels and values are
  // not cut short.
  p.drawText(QRect(at.x, at.y, 10000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace

CSchoolCjMap::CSchoolCjMap(QWidget* parent) : QWidget(parent) {}

CSchoolCjMap::~CSchoolCjMap() = default;

cardchart::IChartSource::State CSchoolCjMap::BuildSeries() {
  if (!m_pSource) return cardchart::IChartSource::State::Unchanged;
  cardchart::CChartInput input;
  const auto state = m_pSource->GetChartInput(input);
  if (state == cardchart::IChartSource::State::Ready) m_data.BuildSeries(input);
  update();
  return state;
}

int CSchoolCjMap::SetBarHeightAndMargin(int barHeight, int margin) {
  const int height = m_data.SetBarHeightAndMargin(barHeight, margin);
  update();
  return height;
}

int CSchoolCjMap::SetColumnSpacing(int spacing) {
  const int width = m_data.SetColumnSpacing(spacing);
  update();
  return width;
}

void CSchoolCjMap::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // Only the area being repainted is cleared to the window colour before the charts are drawn over
  // it.
  p.fillRect(event->rect(), palette().window());
  p.setFont(ChartFont(24));
  p.setPen(QPen(Qt::black, 1));
  for (int k = 0; k < m_data.m_nCharts; ++k) {
    const CChartGeometry g = m_data.Geometry(k);
    // Series are indexed by chart k, and each chart's labels by bar j, in step with the bars that
    // Geometry(k) gives.
    const QString title = QString::fromStdString(m_data.m_series[static_cast<std::size_t>(k)].title);
    p.drawText(QRect(g.title.left, g.title.top, g.title.Width(), g.title.Height()),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, title);
    p.drawLine(g.ruleFrom.x, g.ruleFrom.y, g.ruleTo.x, g.ruleTo.y);
    const auto& labels = m_data.m_series[static_cast<std::size_t>(k)].labels;
    for (std::size_t j = 0; j < g.bars.size(); ++j) {
      const CChartBar& bar = g.bars[j];
      p.setBrush(FromColorRef(kFront));
      // The outline is drawn inside the rectangle, as the window system does.
      p.drawRect(QRect(bar.front.left, bar.front.top, bar.front.Width() - 1, bar.front.Height() - 1));
      TextAt(p, bar.label, QString::fromStdString(labels[j]));
      TextAt(p, bar.value, QString::fromStdString(bar.valueText));
      p.setBrush(FromColorRef(kTop));
      p.drawPolygon(Polygon(bar.topFace), Qt::OddEvenFill);
      p.setBrush(FromColorRef(kSide));
      p.drawPolygon(Polygon(bar.sideFace), Qt::OddEvenFill);
    }
  }
  // The brush is cleared so that nothing later painted with this painter is filled.
  p.setBrush(Qt::NoBrush);
}
