/*
 * Turns the averages of the current grade into scaled bar charts and lays them out in pixels.
 * CGradeChartSource reads one subject per numeric field with a positive full score, and one class
 * average per occupied slot. BuildSeries reads those averages, drops the non-positive ones, sorts
 * and scales each subject through ScaleSeries, and sets the shared bar spacing and total size.
 * SetBarHeightAndMargin and SetColumnSpacing recompute the totals later, and Geometry places one
 * chart's bars using the current sizes. LayoutScroller and PainterLeft place the whole content
 * inside the scroller window.
 */
#include "reports/core/ChartData.h"

#include <algorithm>

#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace cardchart {

IChartSource::State CGradeChartSource::GetChartInput(CChartInput& input) const {
  const CGradeCj* grade = m_doc.GetCurGrade();
  // With no grade or no class the input is left untouched and Unchanged keeps the charts as they
  // are.
  if (!grade || m_doc.GetClassCount() < 1) return State::Unchanged;
  input.subjects.clear();
  for (int f = 0; f < grade->GetFieldCount(); ++f) {
    const CFieldRecord* field = grade->GetField(f);
    if (!field->IsNumeric() || !(field->m_dFullScore > 0)) continue;
    CChartSubject subject;
    subject.name = field->m_szName;
    // Scans every slot rather than the class chain; a free slot gives a null class and is skipped.
    for (int slot = 0; slot < CGradeCj::kSlots; ++slot) {
      if (const CCjTable* cls = grade->GetClass(slot))
        subject.groups.push_back(CChartGroup{cls->m_strLabel, cls->FormulaAver(field->m_szName)});
    }
    input.subjects.push_back(std::move(subject));
  }
  return State::Ready;
}

bool ScaleSeries(CChartSeries& series) {
  // Collects only the indices of positive values; the stable sort then orders them from highest to
  // lowest while keeping equal values in their input order.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < series.values.size(); ++i)
    if (series.values[i] > 0) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return series.values[a] > series.values[b]; });
  CChartSeries sorted;
  sorted.title = series.title;
  for (std::size_t i : order) {
    // An index beyond the labels gets an empty label.
    sorted.labels.push_back(i < series.labels.size() ? series.labels[i] : std::string());
    sorted.values.push_back(series.values[i]);
  }
  series = std::move(sorted);
  if (series.values.empty()) return false;
  const float max = series.values.front();
  const float min = series.values.back();
  // The base lifts the scale so small differences stay visible: with max 90 and min 60 the base is
  // 30, giving 100% for 90 and (60−30)·100/60 = 50% for 60. A negative base, or all values equal,
  // falls back to 0, and then each percent is v·100/max. Because max > 0, max − base is never 0.
  float base = 2 * min - max;
  if (base < 0 || max == min) base = 0;
  for (float v : series.values) series.percents.push_back(static_cast<unsigned>((v - base) * 100 / (max - base)));
  return true;
}

void CChartData::BuildSeries(const CChartInput& input) {
  m_series.clear();
  m_nCharts = 0;
  m_nMaxBars = 0;
  for (const CChartSubject& subject : input.subjects) {
    CChartSeries series;
    series.title = subject.name + "平均分比较表";
    for (const CChartGroup& group : subject.groups) {
      // An average the class or school statistics formatted themselves.
      const double a = core::ReadNumber(group.average);
      if (a > 0) {
        series.labels.push_back(group.label);
        series.values.push_back(static_cast<float>(a));
      }
    }
    // A subject without a positive average has no scale: no chart.
    if (!ScaleSeries(series)) continue;
    const int bars = static_cast<int>(series.values.size());
    // Spacing is the client width less 50, divided among the bars and clamped to [50, 150]: a
    // client of 850 with 4 bars gives 200, clamped to 150. It is recomputed for each chart, so the
    // last chart's value remains.
    if (m_nClientWidth > 0) m_nSpacing = std::clamp((m_nClientWidth - 50) / bars, kMinSpacing, kMaxSpacing);
    m_nTotalWidth = std::max(m_nTotalWidth, bars * m_nSpacing + 40);
    m_nMaxBars = std::max(m_nMaxBars, bars);
    m_series.push_back(std::move(series));
    ++m_nCharts;
  }
  // Every chart is painted with the last chart's spacing: the width must
  // hold the widest chart at that spacing, not only at its own.
  if (m_nCharts > 0) m_nTotalWidth = std::max(m_nTotalWidth, m_nMaxBars * m_nSpacing + 40);
  // Total height is one band per chart plus one trailing margin.
  m_nTotalHeight = m_nCharts * m_nChartHeight + m_nMargin;
}

int CChartData::SetBarHeightAndMargin(int barHeight, int margin) {
  m_nBarHeight = barHeight;
  m_nMargin = margin;
  // With bar height 150 and margin 50 this gives 370, the default.
  m_nChartHeight = barHeight + 2 * margin + 120;
  m_nTotalHeight = m_nCharts * m_nChartHeight + m_nMargin;
  return m_nTotalHeight;
}

int CChartData::SetColumnSpacing(int spacing) {
  m_nSpacing = spacing;
  // Unlike BuildSeries, the total width is set outright from the widest chart at the new spacing.
  m_nTotalWidth = m_nMaxBars * m_nSpacing + 40;
  return m_nTotalWidth;
}

CChartGeometry CChartData::Geometry(int chart) const {
  CChartGeometry g;
  if (chart < 0 || chart >= m_nCharts) return g;
  const CChartSeries& series = m_series[static_cast<std::size_t>(chart)];
  const int c = m_nChartHeight, m = m_nMargin, b = m_nBarHeight, s = m_nSpacing;
  const int n = static_cast<int>(series.values.size());
  // The baseline of a chart sits margin + 24 pixels above the bottom of its band: chart 0 with the
  // defaults gives 370 − 50 − 24 = 296. d moves the title and labels with the margin and is 0 at
  // margin 50.
  const int y0 = (chart + 1) * c - m - 24;
  const int d = (m - 50) / 8;
  g.baseline = y0;
  g.title = PixelRect{0, y0 - b - 100 - d, s * n + 40, y0 - b - 70 - d};
  g.ruleFrom = PixelPoint{0, (chart + 1) * c};
  g.ruleTo = PixelPoint{s * n + 40, (chart + 1) * c};
  for (int j = 0; j < n; ++j) {
    const std::size_t k = static_cast<std::size_t>(j);
    CChartBar bar;
    // Bar j starts at j·s + s/2, so with s = 150 the bars start at 75, 225 and so on; each front
    // face is 40 pixels wide.
    const int x = j * s + s / 2;
    // The percent scales the bar height: 50% of 150 puts the top 75 pixels above the baseline.
    const int top = y0 - static_cast<int>(series.percents[k]) * b / 100;
    const int right = x + 40;
    bar.front = PixelRect{x, top, right, y0};
    bar.label = PixelPoint{x, y0 + d + 10};
    bar.value = PixelPoint{x + 5, top - 35};
    bar.valueText = core::TrimLeft(core::FormatFixed(series.values[k], 10, 2));
    // The top and side faces are shifted 10 pixels up and right to draw depth; each polygon
    // repeats its first point to close itself.
    const PixelPoint topFace[5] = {{x, top}, {x + 10, top - 10}, {right + 9, top - 10}, {right - 1, top}, {x, top}};
    const PixelPoint sideFace[5] = {
        {right + 9, top - 10}, {right + 9, y0 - 11}, {right - 1, y0 - 1}, {right - 1, top}, {right + 9, top - 10}};
    std::copy(std::begin(topFace), std::end(topFace), bar.topFace);
    std::copy(std::begin(sideFace), std::end(sideFace), bar.sideFace);
    g.bars.push_back(bar);
  }
  return g;
}

int PainterLeft(int contentWidth, int clientWidth, int scrollX) {
  // The 2 is the painter's extra width. Content of 600 in a client of 802 is centred at (802 −
  // 602)/2 = 100; wider content follows the scroll position instead.
  if (contentWidth + 2 < clientWidth) return (clientWidth - contentWidth - 2) / 2;
  return -scrollX;
}

CScrollerLayout LayoutScroller(int contentWidth, int contentHeight, int clientWidth, int clientHeight, int barExtent) {
  CScrollerLayout l;
  l.hBar = clientWidth < contentWidth;
  l.vBar = clientHeight < contentHeight;
  // Each bar is decided against the full client, and only then does the other dimension lose the
  // bar's thickness.
  l.clientWidth = clientWidth - (l.vBar ? barExtent : 0);
  l.clientHeight = clientHeight - (l.hBar ? barExtent : 0);
  // A range of content - client + 100 with a page of 100 lets the position
  // reach content - client + 1.
  if (l.hBar) l.hMax = std::max(0, contentWidth - l.clientWidth + 1);
  if (l.vBar) l.vMax = std::max(0, contentHeight - l.clientHeight + 1);
  // The painter is two pixels larger than the content in both directions, placed as at scroll
  // position 0.
  l.painter = RectAt(PainterLeft(contentWidth, l.clientWidth, 0), 0, contentWidth + 2, contentHeight + 2);
  return l;
}

}  // namespace cardchart
