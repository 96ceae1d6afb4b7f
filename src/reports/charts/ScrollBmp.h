#pragma once
// The scrolling window of the average charts: a bordered child that holds
// the painter (CSchoolCjMap) and moves it under two scroll bars of its own.
#include <QFrame>

#include "reports/core/ChartData.h"

class QScrollBar;
class CMyDoc;
class CSchoolCjMap;

class CScrollBmp : public QFrame {
  Q_OBJECT

 public:
  explicit CScrollBmp(QWidget* parent = nullptr);
  ~CScrollBmp() override;

  // (Re)builds the painter's charts and lays the scroller out.
  void BuildChart();
  // After a bar height or margin change, and after a spacing change.
  void RelayoutHeight();
  void RelayoutWidth();

  CSchoolCjMap* GetMap() const { return m_pMap; }
  QScrollBar* GetHScrollBar() const { return m_pHBar; }
  QScrollBar* GetVScrollBar() const { return m_pVBar; }
  // The area the painter is seen through.
  QWidget* GetClientArea() const { return m_pClient; }

  int m_nContentWidth = 0;
  int m_nContentHeight = 0;
  int m_nScrollX = 0;
  int m_nScrollY = 0;
  CMyDoc* m_pDoc = nullptr;
  cardchart::IChartSource* m_pSource = nullptr;

 private:
  void Relayout();
  void OnHScroll(int position);
  void OnVScroll(int position);
  void MovePainter();

  CSchoolCjMap* m_pMap = nullptr;  // owned as a child window
  QWidget* m_pClient = nullptr;
  QScrollBar* m_pHBar = nullptr;
  QScrollBar* m_pVBar = nullptr;
  int m_nClientWidth = 0;
};
