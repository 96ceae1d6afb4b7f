#pragma once
// The tip that shows the whole text of a cell too narrow for it while the
// pointer rests on the cell. It lets the mouse through, so a click on it
// reaches the cell beneath; the grid hides it when the pointer leaves the
// hover area, on a key, a press or a scroll. Where the window system still
// hands the tip a pointer event, the tip passes it on to the grid as if it
// were not there.
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>

#include "grid/core/GridCell.h"
#include "platform/ui/WinTypes.h"

class CTitleTip : public QWidget {
  Q_OBJECT

 public:
  CTitleTip();
  ~CTitleTip() override;

  bool Create(QWidget* pParentWnd);
  // rectTitle and hoverRect in the parent's client coordinates.
  void Show(CRect rectTitle, const QString& text, int xOffset = 0, const CRect* hoverRect = nullptr,
            const LOGFONT* font = nullptr);
  void Hide();
  CRect HoverRect() const { return m_rectHover; }
  QString Text() const { return m_strText; }

  QPointer<QWidget> m_pParent;
  QPointer<QWindow> m_pShapedWindow;  // the native window whose input shape was set
  CRect m_rectHover;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  // The grid's client area: the tip is placed over it, and passed-on events
  // go to it.
  QWidget* TargetArea() const;
  void PassOn(QMouseEvent* e);

  QString m_strText;
  QFont m_font;
};
