#include "platform/ui/CDC.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// Device pixels per logical unit along the thinner axis of the painter's
// mapping (1 on a window).
double DeviceScale(const QTransform& t) { return std::min(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22())); }

// One device pixel in the painter's units (0 when the mapping is degenerate).
double DevicePixel(const QTransform& t) {
  const double scale = DeviceScale(t);
  return scale > 0 ? 1.0 / scale : 0.0;
}

}  // namespace

CDC::CDC(QPainter* painter, const CRect& clip, bool printing)
    : m_pPainter(painter), m_rectClip(clip), m_bPrinting(printing) {}

void CDC::FillSolidRect(const CRect& rect, COLORREF colour) {
  if (rect.IsRectEmpty()) return;
  m_pPainter->fillRect(rect.ToQRect(), ToQColor(colour));
}

void CDC::FrameRect(const CRect& rect, COLORREF colour) {
  if (rect.IsRectEmpty()) return;
  FillRule(CRect(rect.left, rect.top, rect.right, rect.top + 1), colour);
  FillRule(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), colour);
  FillRule(CRect(rect.left, rect.top, rect.left + 1, rect.bottom), colour);
  FillRule(CRect(rect.right - 1, rect.top, rect.right, rect.bottom), colour);
}

void CDC::DrawLine(int x1, int y1, int x2, int y2, COLORREF colour) {
  if (y1 == y2) {
    const int l = std::min(x1, x2), r = std::max(x1, x2);
    const int from = x1 <= x2 ? l : l + 1;
    if (r > l) FillRule(CRect(from, y1, from + r - l, y1 + 1), colour);
  } else if (x1 == x2) {
    const int t = std::min(y1, y2), b = std::max(y1, y2);
    const int from = y1 <= y2 ? t : t + 1;
    if (b > t) FillRule(CRect(x1, from, x1 + 1, from + b - t), colour);
  } else {
    m_pPainter->save();
    m_pPainter->setPen(QPen(ToQColor(colour), 0));
    m_pPainter->drawLine(x1, y1, x2, y2);
    m_pPainter->restore();
  }
}

void CDC::FillRule(const CRect& strip, COLORREF colour) {
  if (strip.IsRectEmpty()) return;
  const QTransform t = m_pPainter->deviceTransform();
  // On a window a unit is a pixel: the strip is filled exactly. A printer's
  // page may still be shown scaled down (the preview), so there it is drawn
  // as a line even when a unit is a device pixel.
  if (!m_bPrinting && t.type() <= QTransform::TxTranslate) {
    m_pPainter->fillRect(strip.ToQRect(), ToQColor(colour));
    return;
  }
  // Scaled, a filled strip thinner than a pixel vanishes when rasterised; a
  // stroked line does not. The pen covers the strip and is at least one
  // device pixel wide.
  const bool horizontal = strip.Width() >= strip.Height();
  const double thickness = horizontal ? strip.Height() : strip.Width();
  const double width = std::max(thickness, DevicePixel(t));
  QPen pen(ToQColor(colour), width, Qt::SolidLine, Qt::FlatCap);
  m_pPainter->save();
  m_pPainter->setPen(pen);
  m_pPainter->setBrush(Qt::NoBrush);
  if (horizontal) {
    const double y = strip.top + thickness / 2.0;
    m_pPainter->drawLine(QPointF(strip.left, y), QPointF(strip.right, y));
  } else {
    const double x = strip.left + thickness / 2.0;
    m_pPainter->drawLine(QPointF(x, strip.top), QPointF(x, strip.bottom));
  }
  m_pPainter->restore();
}

double CDC::RuleOverhang() const {
  const QTransform t = m_pPainter->deviceTransform();
  if (!m_bPrinting && t.type() <= QTransform::TxTranslate) return 0;
  // A printed page may still be shown scaled down (the preview), where a
  // thin rule lands on the nearest whole pixel, up to a unit beyond its strip.
  return std::max(1.0, (DevicePixel(t) - 1.0) / 2.0);
}

void CDC::DrawSunkenInnerEdge(const CRect& rect) {
  // rect is exclusive: top/left in the shadow colour, bottom/right in the light colour
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  FillRule(CRect(rect.left, rect.top, rect.right, rect.top + 1), shadow);
  FillRule(CRect(rect.left, rect.top, rect.left + 1, rect.bottom), shadow);
  FillRule(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), light);
  FillRule(CRect(rect.right - 1, rect.top, rect.right, rect.bottom), light);
}

void CDC::SelectFont(const QFont& font) { m_pPainter->setFont(font); }

int DrawTextFlags(unsigned format) {
  int flags = 0;
  if (format & DT_CENTER) flags |= Qt::AlignHCenter;
  else if (format & DT_RIGHT) flags |= Qt::AlignRight;
  else flags |= Qt::AlignLeft;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) flags |= Qt::AlignVCenter;
    else if (format & DT_BOTTOM) flags |= Qt::AlignBottom;
    else flags |= Qt::AlignTop;
  } else {
    flags |= Qt::AlignTop;
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  }
  if (format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
  return flags;
}

namespace {

// The measures Qt's rectangle layout places one line by, and its glyphs.
CShapedLine ShapeLine(const QString& text, const QFont& font, QPaintDevice* device) {
  CShapedLine shaped;
  QTextLayout layout(text, font, device);
  // The glyphs shaped for the layout are the ones drawn.
  layout.setCacheEnabled(true);
  QTextOption option = layout.textOption();
  option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(0x01000000);
  layout.endLayout();
  shaped.bOneLine = line.textLength() == text.size();
  // Qt places the line by its advance and its unrounded height; what it
  // inks may reach past the advance.
  shaped.advance = line.horizontalAdvance();
  shaped.width = std::max(shaped.advance, line.naturalTextWidth());
  shaped.height = line.ascent() + line.descent();
  if (shaped.bOneLine) shaped.runs = line.glyphRuns();
  return shaped;
}

}  // namespace

const CShapedLine& CShapedTextCache::Get(const QString& text, const QFont& font, QPaintDevice* device) {
  const int dpi = device ? device->logicalDpiY() : 0;
  auto it =
      std::find_if(m_fonts.begin(), m_fonts.end(), [&](const Entry& e) { return e.dpi == dpi && e.font == font; });
  if (it == m_fonts.end()) {
    if (m_fonts.size() >= kFonts) m_fonts.pop_back();
    it = m_fonts.insert(m_fonts.begin(), Entry{font, dpi, {}});
  }
  QHash<QString, CShapedLine>& lines = it->lines;
  const auto found = lines.constFind(text);
  if (found != lines.constEnd()) return *found;
  if (lines.size() >= kLines) lines.clear();
  return *lines.insert(text, ShapeLine(text, font, device));
}

namespace {

// A one-line text that fits its rectangle whole, on a painter that maps
// units to pixels as they are, is drawn from its shaped glyphs where Qt's
// rectangle layout would put it, without that layout's clip and its second
// measuring: a grid draws hundreds of such cells in every paint. False
// (nothing drawn) when the text needs the full layout.
bool DrawWholeLine(QPainter& painter, const QString& text, const CRect& rect, unsigned format,
                   CShapedTextCache* cache) {
  if (!(format & DT_SINGLELINE) || (format & DT_EXPANDTABS)) return false;
  if (painter.transform().type() > QTransform::TxTranslate || painter.layoutDirection() == Qt::RightToLeft)
    return false;
  const QFont& font = painter.font();
  if (font.underline() || font.strikeOut() || font.overline()) return false;
  for (const QChar c : text)
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')) return false;
  CShapedLine own;
  const CShapedLine& shaped =
      cache ? cache->Get(text, font, painter.device()) : (own = ShapeLine(text, font, painter.device()));
  const qreal w = rect.Width(), h = rect.Height();
  if (!shaped.bOneLine || shaped.width > w || shaped.height > h) return false;
  qreal x = 0, y = 0;
  if (format & DT_CENTER) x = (w - shaped.advance) / 2;
  else if (format & DT_RIGHT) x = w - shaped.advance;
  if (format & DT_VCENTER) y = (h - shaped.height) / 2;
  else if (format & DT_BOTTOM) y = h - shaped.height;
  const QPointF origin(rect.left + x, rect.top + y);
  for (const QGlyphRun& run : shaped.runs) painter.drawGlyphRun(origin, run);
  return true;
}

}  // namespace

void CDC::DrawText(const QString& text, const CRect& rect, unsigned format) {
  if (text.isEmpty() || rect.IsRectEmpty()) return;
  if (!m_bPrinting) {
    const QPen pen = m_pPainter->pen();
    m_pPainter->setPen(ToQColor(m_crText));
    const bool drawn = DrawWholeLine(*m_pPainter, text, rect, format, m_pShapedText);
    m_pPainter->setPen(pen);
    if (drawn) return;
  }
  QString shown = text;
  if (format & DT_SINGLELINE) shown.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
  if (format & DT_END_ELLIPSIS) {
    const QFontMetrics fm(m_pPainter->font());
    shown = fm.elidedText(shown, Qt::ElideRight, rect.Width());
  }
  m_pPainter->save();
  m_pPainter->setPen(ToQColor(m_crText));
  if (!(format & DT_NOCLIP)) m_pPainter->setClipRect(rect.ToQRect(), Qt::IntersectClip);
  m_pPainter->drawText(rect.ToQRect(), DrawTextFlags(format), shown);
  m_pPainter->restore();
}

int CDC::SaveDC() {
  m_pPainter->save();
  m_savedText.push_back(m_crText);
  return ++m_nSaved;
}

void CDC::RestoreDC(int) {
  if (m_savedText.empty()) return;
  m_pPainter->restore();
  m_crText = m_savedText.back();
  m_savedText.pop_back();
  --m_nSaved;
}
