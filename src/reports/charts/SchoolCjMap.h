#pragma once
// The painter of the average charts: holds the bars of every subject and
// paints all charts one under the other. It lives inside CScrollBmp, which
// moves it to scroll.
#include <QWidget>

#include "reports/core/ChartData.h"

class CMyDoc;

class CSchoolCjMap : public QWidget {
  Q_OBJECT

 public:
  explicit CSchoolCjMap(QWidget* parent = nullptr);
  ~CSchoolCjMap() override;

  // Fills the charts from the source; answers what the source had.
  cardchart::IChartSource::State BuildSeries();
  // Sets both, repaints; the new total height.
  int SetBarHeightAndMargin(int barHeight, int margin);
  // Sets it, repaints; the new total width.
  int SetColumnSpacing(int spacing);

  int m_nCategory = 0;  // Tovik: the school category shown
  CMyDoc* m_pDoc = nullptr;
  cardchart::IChartSource* m_pSource = nullptr;
  cardchart::CChartData m_data;

  static constexpr unsigned kFront = 0x0000FF;  // COLORREF RGB(255,0,0)
  static constexpr unsigned kTop = 0x00FF00;    // RGB(0,255,0)
  static constexpr unsigned kSide = 0x787878;   // RGB(120,120,120)

 protected:
  void paintEvent(QPaintEvent* event) override;
};
