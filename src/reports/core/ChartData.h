#pragma once
// The average bar charts' window-free part: the bars of every subject (one
// per class of a Velmar grade or per school of a Tovik category) sorted and
// scaled, the sizes that the bar height, margin and spacing give, the
// geometry of every bar, and the scroller's layout around the charts.
//
// The charts read a plain input table (subject, then group label and
// average text), so any document can feed them through IChartSource.
#include <string>
#include <vector>

#include "reports/core/CardChartGeometry.h"

class CMyDoc;

namespace cardchart {

// One group's bar before sorting: its label and its average as text.
struct CChartGroup {
  std::string label;
  std::string average;
};

struct CChartSubject {
  std::string name;
  std::vector<CChartGroup> groups;
};

struct CChartInput {
  std::vector<CChartSubject> subjects;
};

// Where the charts take their data from.
class IChartSource {
 public:
  enum class State {
    Unchanged,  // nothing to chart: the charts stay as they are
    Empty,      // nothing to chart: the charts and scroll bars are hidden
    Ready       // the input is filled
  };
  virtual ~IChartSource() = default;
  virtual State GetChartInput(CChartInput& input) const = 0;

  // Groups of groups to step through (Tovik's school categories); a source
  // without any answers 0 and the frame's two stepping buttons do nothing.
  virtual int GetCategoryCount() const { return 0; }
  virtual std::string GetCategoryName(int /*index*/) const { return std::string(); }
  virtual int GetCategory() const { return 0; }
  virtual void SetCategory(int /*index*/) {}
};

// Velmar: one subject per numeric field of the current grade with a full
// score above 0, in field order; one group per occupied class slot, in slot
// order, with the class's average of that field.
class CGradeChartSource : public IChartSource {
 public:
  explicit CGradeChartSource(const CMyDoc& doc) : m_doc(doc) {}
  State GetChartInput(CChartInput& input) const override;

 private:
  const CMyDoc& m_doc;
};

// One chart: bars sorted from the highest average to the lowest.
struct CChartSeries {
  std::string title;
  std::vector<std::string> labels;
  std::vector<float> values;
  std::vector<unsigned> percents;
};

// Where one bar is painted.
struct CChartBar {
  PixelRect front;        // from (x, top) to (x + 40, baseline)
  PixelPoint label;       // the bar's label
  PixelPoint value;       // the value text
  std::string valueText;  // "%10.2f" without the leading blanks
  PixelPoint topFace[5];  // closed polygons
  PixelPoint sideFace[5];
};

struct CChartGeometry {
  int baseline = 0;
  PixelRect title;  // the title, centred
  PixelPoint ruleFrom, ruleTo;
  std::vector<CChartBar> bars;
};

class CChartData {
 public:
  static constexpr int kMinSpacing = 50;
  static constexpr int kMaxSpacing = 150;

  // Fills the charts from the input (every build starts afresh). A subject
  // without a positive average gives no chart.
  void BuildSeries(const CChartInput& input);
  // Sets both; the new total height.
  int SetBarHeightAndMargin(int barHeight, int margin);
  // Sets it; the new total width.
  int SetColumnSpacing(int spacing);
  CChartGeometry Geometry(int chart) const;

  std::vector<CChartSeries> m_series;
  int m_nCharts = 0;
  int m_nMaxBars = 0;
  int m_nBarHeight = 150;
  int m_nMargin = 50;
  int m_nChartHeight = 370;  // bar height + 2 × margin + 120
  int m_nSpacing = 150;
  int m_nTotalWidth = 0;
  int m_nTotalHeight = 0;
  int m_nClientWidth = 0;  // the scroller's client width, given before each build
};

// Sorts the bars from the highest value down (equal values keep their
// order) and gives each its height in percent of the chart's scale.
// Bars with a value of 0 or less are left out; false when none is left.
bool ScaleSeries(CChartSeries& series);

// The scroller's layout around content of the given size.
struct CScrollerLayout {
  bool hBar = false;
  bool vBar = false;
  int clientWidth = 0;  // with the bars that are shown
  int clientHeight = 0;
  int hMax = 0;  // largest scroll position; 0 without the bar
  int vMax = 0;
  PixelRect painter;  // the painter at scroll position 0
};
// `barExtent` is the scroll bars' thickness. A bar shows exactly when the
// client (without bars) is smaller than the content.
CScrollerLayout LayoutScroller(int contentWidth, int contentHeight, int clientWidth, int clientHeight, int barExtent);
// The painter's left edge at a horizontal scroll position: centred while it
// is narrower than the client area.
int PainterLeft(int contentWidth, int clientWidth, int scrollX);

}  // namespace cardchart
