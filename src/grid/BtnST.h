#pragma once
// The flat tool button of the analysis template editors: an icon beside a
// centred (possibly wrapping) caption, no frame at rest, a raised frame
// while the mouse is over it and a sunken frame with the contents moved
// one pixel while it is held.
#include <QIcon>
#include <QPushButton>
#include <QSize>

#include "platform/ui/CDC.h"
#include "platform/ui/WinTypes.h"

class CBtnST : public QPushButton {
  Q_OBJECT

 public:
  // Slots of m_arColors: background and text for each look.
  enum {
    BTNST_COLOR_BK_IN = 0,  // background, mouse over or pressed
    BTNST_COLOR_FG_IN,      // text, mouse over or pressed
    BTNST_COLOR_BK_OUT,     // background, normal
    BTNST_COLOR_FG_OUT,     // text, normal
    BTNST_COLOR_BK_FOCUS,   // background, focused
    BTNST_COLOR_FG_FOCUS,   // text, focused
    BTNST_MAX_COLORS        // count of the colours above
  };

  struct STRUCT_ICONS {
    QIcon hIcon;
    QSize size;
  };

  explicit CBtnST(QWidget* parent = nullptr);
  explicit CBtnST(const QString& caption, QWidget* parent = nullptr);
  ~CBtnST() override;

  // Entry 0 is shown while the mouse is over the button or it is held,
  // entry 1 otherwise (entry 0 when entry 1 is null). Returns 0, or 1 when
  // an icon has no readable size (then the button keeps no icon at all).
  int SetIcon(const QIcon& iconOver, const QIcon& iconNormal = QIcon());
  int SetThinPressedBorder(bool on, bool repaint = true);
  int SetFlatBorder(bool on, bool repaint = true);

  CPoint m_ptImageMargin{3, 3};
  CPoint m_ptPressedShift{1, 1};
  bool m_bFlat = true;
  bool m_bHover = false;
  bool m_bPressed = false;
  bool m_bFocused = false;
  bool m_bDisabled = false;
  bool m_bDefault = false;
  bool m_bCheckBox = false;
  // false: the border always has the pressed look; true: only while held.
  bool m_bThinPressedBorder = false;
  bool m_bFlatBorder = true;
  COLORREF m_arColors[BTNST_MAX_COLORS] = {};
  bool m_bTrackInactive = true;
  bool m_bChecked = false;
  STRUCT_ICONS m_icons[2];

 protected:
  virtual void OnDrawBackground(CDC* pDC, CRect* pRect);
  virtual void OnDrawBorder(CDC* pDC, CRect* pRect);
  virtual void DrawIcon(CDC* pDC, bool bHasTitle, const CRect& rpItem, CRect* rpCaption);
  virtual void DrawCaption(CDC* pDC, const QString& title, CRect captionRect);

  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void Init();
  void SetDefaultColors();
  void FreeResources();
  void TrackHover(bool inside, Qt::MouseButtons buttons);
  void CancelHover();
  // The background and text colour slots of the current look.
  int ColorSlot() const;
};
