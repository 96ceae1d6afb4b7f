#pragma once
// A thin drawing context over QPainter with the window system's rectangle
// conventions (right and bottom exclusive), used by the widgets' paint code.
#include <QFont>
#include <QPainter>
#include <QString>
#include <vector>

#include "platform/ui/WinTypes.h"

class CDC {
 public:
  explicit CDC(QPainter* painter, const CRect& clip, bool printing = false);

  QPainter* GetPainter() const { return m_pPainter; }
  bool IsPrinting() const { return m_bPrinting; }
  CRect GetClipBox() const { return m_rectClip; }

  void FillSolidRect(const CRect& rect, COLORREF colour);
  // Outline of the rectangle, one unit wide, inside it.
  void FrameRect(const CRect& rect, COLORREF colour);
  // A line from (x1, y1) up to but not including (x2, y2), one unit wide.
  void DrawLine(int x1, int y1, int x2, int y2, COLORREF colour);
  // A rule covering the given strip of whole units. However the painter
  // scales, it is never thinner than one pixel of the device it lands on.
  void FillRule(const CRect& strip, COLORREF colour);
  // How far a rule may reach beyond its strip, in the painter's units: half
  // of the one-device-pixel width FillRule keeps, and at least a unit on a
  // printer's page (0 where a unit is a pixel). A clip around ruled cells
  // leaves this much room, or the rules on its edges are cut away.
  double RuleOverhang() const;
  // A sunken edge: shadow top-left, highlight bottom-right.
  void DrawSunkenInnerEdge(const CRect& rect);

  void SetTextColor(COLORREF colour) { m_crText = colour; }
  COLORREF GetTextColor() const { return m_crText; }
  void SelectFont(const QFont& font);
  // Text laid out by DrawText format flags within the rectangle.
  void DrawText(const QString& text, const CRect& rect, unsigned format);

  int SaveDC();
  void RestoreDC(int saved);

 private:
  QPainter* m_pPainter;
  CRect m_rectClip;
  bool m_bPrinting;
  COLORREF m_crText = 0;
  int m_nSaved = 0;
  std::vector<COLORREF> m_savedText;
};

// Qt alignment and flags for DrawText format bits.
int DrawTextFlags(unsigned format);
