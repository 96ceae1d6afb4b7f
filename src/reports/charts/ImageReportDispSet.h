#pragma once
// The charts' small display settings window: bar height, margin and bar
// spacing on three sliders, each step 5 pixels. Modeless and without a
// caption; a click on it hides it, the frame's "显示设置" shows it again.
#include <QWidget>

class QSlider;
class CScrollBmp;

class CImageReportDispSet : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kStep = 5;

  // `host` is the scroller whose painter the sliders change (not owned).
  CImageReportDispSet(CScrollBmp* host, QWidget* owner);
  ~CImageReportDispSet() override;

  QSlider* m_sliderSpacing = nullptr;  // 1090, horizontal
  QSlider* m_sliderMargin = nullptr;   // 1089, vertical
  QSlider* m_sliderHeight = nullptr;   // 1088, vertical
  CScrollBmp* m_pHost = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void OnInitDialog();
  void OnHScroll();
  void OnVScroll();
};
