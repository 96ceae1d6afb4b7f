#pragma once
// A text label that works as a link: drawn in link colours, a hand cursor
// over it, red while the mouse is over it, and a click hands its target (a
// web or mail address, or a file) to the desktop.
#include <QLabel>
#include <QString>

#include "platform/ui/WinTypes.h"

class CLinkTarget {
 public:
  virtual ~CLinkTarget() = default;

  CLinkTarget& SetText(const QString& text) {
    m_strText = text;
    return *this;
  }
  QString GetText() const { return m_strText; }
  // Hands the target to the desktop. An empty target does nothing and
  // fails; otherwise the desktop's answer.
  virtual bool Navigate();

  QString m_strText;
};

class CStaticLink : public QLabel {
  Q_OBJECT

 public:
  static constexpr COLORREF g_colorUnvisited = RGB(0, 0, 255);
  static constexpr COLORREF g_colorVisited = RGB(128, 0, 128);
  static constexpr COLORREF g_colorOver = RGB(255, 0, 0);
  // How often the pointer is looked for while the link is lit.
  static constexpr int kHoverInterval = 100;

  explicit CStaticLink(QWidget* parent = nullptr, const QString& target = QString());
  ~CStaticLink() override;

  CLinkTarget m_target;
  COLORREF m_crText = g_colorUnvisited;
  bool m_bHover = false;
  int m_nHoverTimer = 0;  // id of the running hover timer, 0 when none

 protected:
  void enterEvent(QEnterEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  void OnHitTest();
  void SetTextColor(COLORREF colour);
};
