#pragma once
// A printer that keeps what is drawn on it: every text with the box it takes
// on the page and every rule with its width, in device pixels. It measures
// like a PDF printer of the same resolution on A4 (upright or across), so the
// print code lays its pages out as it would for paper; it can also refuse to
// begin, as a printer that is switched off does.
#include <QPaintEngine>
#include <QPainterPath>
#include <QtPrintSupport/QPrintEngine>
#include <QtPrintSupport/QPrinter>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

struct RecordedText {
  QString text;
  QRectF box;  // ascent to descent, advance wide
  QFont font;  // as the painter drew it
};

struct RecordedRule {
  QLineF line;    // along the middle of the rule
  double width;   // across it, in device pixels
  bool stroked;   // drawn with a pen (else filled)
  bool cosmetic;  // a pen that keeps its width however it is scaled
  QColor colour;
  double penWidth;  // the pen as given, logical units
  QTransform transform;
  QRectF clip;    // the painter's clip in device pixels; empty when none
  int order = 0;  // when it was drawn on its page
};

// A background filled over the page: it hides what was drawn before it.
struct RecordedFill {
  QRectF rect;  // device pixels, inside the clip
  int order = 0;
};

struct RecordedPage {
  std::vector<RecordedText> texts;
  std::vector<RecordedRule> rules;
  std::vector<RecordedFill> fills;
};

class RecordingEngine : public QPaintEngine, public QPrintEngine {
 public:
  RecordingEngine(int dpi, bool refuse, QPageLayout::Orientation orientation)
      : QPaintEngine(QPaintEngine::AllFeatures), m_bRefuse(refuse) {
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(orientation);
    pdf.setResolution(dpi);
    m_metrics = {{QPaintDevice::PdmWidth, pdf.width()},
                 {QPaintDevice::PdmHeight, pdf.height()},
                 {QPaintDevice::PdmWidthMM, pdf.widthMM()},
                 {QPaintDevice::PdmHeightMM, pdf.heightMM()},
                 {QPaintDevice::PdmNumColors, pdf.colorCount()},
                 {QPaintDevice::PdmDepth, pdf.depth()},
                 {QPaintDevice::PdmDpiX, pdf.logicalDpiX()},
                 {QPaintDevice::PdmDpiY, pdf.logicalDpiY()},
                 {QPaintDevice::PdmPhysicalDpiX, pdf.physicalDpiX()},
                 {QPaintDevice::PdmPhysicalDpiY, pdf.physicalDpiY()},
                 {QPaintDevice::PdmDevicePixelRatio, 1},
                 {QPaintDevice::PdmDevicePixelRatioScaled, static_cast<int>(QPaintDevice::devicePixelRatioFScale())}};
  }

  std::vector<RecordedPage> pages;

  // ---- painting
  bool begin(QPaintDevice*) override {
    if (m_bRefuse) return false;
    m_state = QPrinter::Active;
    pages.emplace_back();
    return true;
  }
  bool end() override {
    m_state = QPrinter::Idle;
    return true;
  }
  void updateState(const QPaintEngineState& s) override {
    if (s.state() & DirtyTransform) m_transform = s.transform();
    if (s.state() & DirtyPen) m_pen = s.pen();
    if (s.state() & DirtyBrush) m_brush = s.brush();
  }
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    Page().texts.push_back({item.text(), m_transform.mapRect(box), item.font()});
  }
  void drawLines(const QLineF* lines, int count) override {
    if (m_pen.style() == Qt::NoPen) return;
    for (int i = 0; i < count; ++i) Stroke(lines[i]);
  }
  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      const QRectF r = rects[i];
      if (m_brush.style() != Qt::NoBrush) Fill(r);
      if (m_pen.style() != Qt::NoPen) {
        Stroke(QLineF(r.topLeft(), r.topRight()));
        Stroke(QLineF(r.bottomLeft(), r.bottomRight()));
        Stroke(QLineF(r.topLeft(), r.bottomLeft()));
        Stroke(QLineF(r.topRight(), r.bottomRight()));
      }
    }
  }
  void drawPath(const QPainterPath& path) override {
    if (m_brush.style() != Qt::NoBrush) Fill(path.boundingRect());
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
    for (int i = 0; i + 1 < count; ++i) {
      const QLineF edge(points[i], points[i + 1]);
      drawLines(&edge, 1);
    }
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  Type type() const override { return QPaintEngine::User; }

  // ---- printing
  bool newPage() override {
    pages.emplace_back();
    return true;
  }
  bool abort() override {
    m_state = QPrinter::Aborted;
    return true;
  }
  int metric(QPaintDevice::PaintDeviceMetric m) const override {
    const auto it = m_metrics.find(m);
    return it == m_metrics.end() ? 0 : it->second;
  }
  QPrinter::PrinterState printerState() const override { return m_state; }
  void setProperty(PrintEnginePropertyKey key, const QVariant& value) override { m_properties[key] = value; }
  QVariant property(PrintEnginePropertyKey key) const override {
    const auto it = m_properties.find(key);
    return it == m_properties.end() ? QVariant() : it->second;
  }

 private:
  RecordedPage& Page() {
    if (pages.empty()) pages.emplace_back();
    return pages.back();
  }
  double Scale() const {
    return std::min(std::hypot(m_transform.m11(), m_transform.m12()), std::hypot(m_transform.m21(), m_transform.m22()));
  }
  QRectF Clip() const {
    const QPainter* p = painter();
    return p && p->hasClipping() ? p->deviceTransform().mapRect(p->clipBoundingRect()) : QRectF();
  }
  void Stroke(const QLineF& line) {
    const bool cosmetic = m_pen.isCosmetic();
    const double w = m_pen.widthF();
    const double width = cosmetic ? std::max(1.0, w) : w * Scale();
    Page().rules.push_back(
        {m_transform.map(line), width, true, cosmetic, m_pen.color(), w, m_transform, Clip(), ++m_nOrder});
  }
  void Fill(const QRectF& rect) {
    const QRectF r = m_transform.mapRect(rect);
    const QColor c = m_brush.color();
    // Only thin fills are rules; wider ones, and white ones, are backgrounds.
    const double thin = std::min(r.width(), r.height()), length = std::max(r.width(), r.height());
    if (c == Qt::white || thin * 4 > length) {
      const QRectF clip = Clip();
      Page().fills.push_back({clip.isEmpty() ? r : r.intersected(clip), ++m_nOrder});
      return;
    }
    const QLineF mid = r.width() >= r.height() ? QLineF(r.left(), r.center().y(), r.right(), r.center().y())
                                               : QLineF(r.center().x(), r.top(), r.center().x(), r.bottom());
    Page().rules.push_back({mid, thin, false, false, c, 0, m_transform, Clip(), ++m_nOrder});
  }

  bool m_bRefuse;
  int m_nOrder = 0;
  QPrinter::PrinterState m_state = QPrinter::Idle;
  QTransform m_transform;
  QPen m_pen;
  QBrush m_brush;
  std::map<QPaintDevice::PaintDeviceMetric, int> m_metrics;
  std::map<PrintEnginePropertyKey, QVariant> m_properties;
};

// A QPrinter whose pages go to the recorder instead of a file.
class RecordingPrinter : public QPrinter {
 public:
  explicit RecordingPrinter(int dpi, bool refuse = false, QPageLayout::Orientation orientation = QPageLayout::Portrait)
      : QPrinter(QPrinter::HighResolution), engine(dpi, refuse, orientation) {
    setEngines(&engine, &engine);
  }
  RecordingEngine engine;
};
