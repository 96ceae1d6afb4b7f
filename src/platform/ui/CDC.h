#pragma once
// A thin drawing context over QPainter with the window system's rectangle
// conventions (right and bottom exclusive), used by the widgets' paint code.
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QString>
#include <vector>

#include "platform/ui/WinTypes.h"

// One line of text shaped in one font: where Qt's rectangle layout places it
// and the glyphs it draws there.
struct CShapedLine {
  QList<QGlyphRun> runs;
  qreal advance = 0;  // what the line is placed by
  qreal width = 0;    // what it covers, the ink past the advance included
  qreal height = 0;
  bool bOneLine = false;  // false: the text needs the full layout
};

// Lines a window draws again and again (a grid's scores, names and
// headings), shaped once per font. The window owns it and lends it to the
// drawing context of each paint.
class CShapedTextCache {
 public:
  const CShapedLine& Get(const QString& text, const QFont& font, QPaintDevice* device);

 private:
  static constexpr std::size_t kFonts = 8;
  static constexpr qsizetype kLines = 8192;
  struct Entry {
    QFont font;
    int dpi;
    QHash<QString, CShapedLine> lines;
  };
  std::vector<Entry> m_fonts;
};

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

  // Texts drawn through this context are shaped once in `cache` (owned by
  // the caller; null: shaped at every draw).
  void SetShapedTextCache(CShapedTextCache* cache) { m_pShapedText = cache; }

  int SaveDC();
  void RestoreDC(int saved);

 private:
  QPainter* m_pPainter;
  CRect m_rectClip;
  bool m_bPrinting;
  COLORREF m_crText = 0;
  int m_nSaved = 0;
  CShapedTextCache* m_pShapedText = nullptr;
  std::vector<COLORREF> m_savedText;
};

// Qt alignment and flags for DrawText format bits.
int DrawTextFlags(unsigned format);
