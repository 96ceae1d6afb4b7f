#include "grid/TitleTip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

#include "grid/GridCtrl.h"

CTitleTip::CTitleTip() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setObjectName(QStringLiteral("CTitleTip"));
}

CTitleTip::~CTitleTip() = default;

bool CTitleTip::Create(QWidget* pParentWnd) {
  m_pParent = pParentWnd;
  return true;
}

void CTitleTip::Show(CRect rectTitle, const QString& text, int xOffset, const CRect* hoverRect, const LOGFONT* font) {
  if (rectTitle.IsRectEmpty() || !m_pParent) return;
  m_rectHover = hoverRect ? *hoverRect : rectTitle;
  if (isVisible() || !QApplication::focusWidget()) return;
  m_strText = QStringLiteral(" ") + text + QStringLiteral(" ");
  auto* grid = qobject_cast<CGridCtrl*>(m_pParent.data());
  m_font = font ? MakeGridFont(*font) : (grid ? grid->OnGetFont() : m_pParent->font());
  const QFontMetrics fm(m_font);
  const int width = fm.horizontalAdvance(m_strText);
  CRect tipRect = rectTitle;
  tipRect.left += xOffset;
  tipRect.right = tipRect.left + width + xOffset;
  // Only a text that does not fit its cell, within the cell's grid line,
  // gets a tip.
  if (tipRect.right <= rectTitle.right - 1 - xOffset) return;
  QWidget* area = TargetArea();
  const QPoint topLeft = area->mapToGlobal(QPoint(tipRect.left, tipRect.top));
  setGeometry(QRect(topLeft, QSize(tipRect.Width() + 2, std::max(rectTitle.Height(), fm.height() + 2))));
  // Qt's X11 windows give a native window the input shape this flag asks for
  // only when the flag changes on it; until then the tip takes every click
  // over the cell. So the flag is set afresh once on each native window,
  // before it is first mapped: setting it again on a later showing would
  // make the tip take clicks for a moment.
  winId();
  if (QWindow* window = windowHandle(); window && window != m_pShapedWindow) {
    const Qt::WindowFlags flags = window->flags();
    window->setFlags(flags & ~Qt::WindowTransparentForInput);
    window->setFlags(flags | Qt::WindowTransparentForInput);
    m_pShapedWindow = window;
  }
  show();
  raise();
  update();
}

void CTitleTip::Hide() {
  if (isVisible()) hide();
}

void CTitleTip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(GetSysColor(COLOR_INFOBK)));
  p.setPen(ToQColor(GetSysColor(COLOR_INFOTEXT)));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setFont(m_font);
  p.drawText(rect().adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, m_strText);
}

QWidget* CTitleTip::TargetArea() const {
  auto* grid = qobject_cast<CGridCtrl*>(m_pParent.data());
  return grid ? grid->viewport() : m_pParent.data();
}

namespace {

// Takes a pointer event from the tip and sends the one `make` builds, at the
// same place on the screen, to `area`.
template <typename Make>
void PassTo(QWidget* area, QSinglePointEvent* e, Make make) {
  e->accept();
  if (!area) return;
  const QPointF global = e->globalPosition();
  auto passed = make(area->mapFromGlobal(global), global);
  QApplication::sendEvent(area, &passed);
}

}  // namespace

void CTitleTip::PassOn(QMouseEvent* e) {
  PassTo(TargetArea(), e, [e](const QPointF& local, const QPointF& global) {
    return QMouseEvent(e->type(), local, local, global, e->button(), e->buttons(), e->modifiers());
  });
}

void CTitleTip::mousePressEvent(QMouseEvent* e) {
  Hide();
  PassOn(e);
}

void CTitleTip::mouseReleaseEvent(QMouseEvent* e) { PassOn(e); }

void CTitleTip::mouseDoubleClickEvent(QMouseEvent* e) {
  Hide();
  PassOn(e);
}

// The grid decides whether the pointer has left the cell.
void CTitleTip::mouseMoveEvent(QMouseEvent* e) { PassOn(e); }

void CTitleTip::wheelEvent(QWheelEvent* e) {
  PassTo(TargetArea(), e, [e](const QPointF& local, const QPointF& global) {
    return QWheelEvent(local, global, e->pixelDelta(), e->angleDelta(), e->buttons(), e->modifiers(), e->phase(),
                       e->inverted(), e->source());
  });
}
