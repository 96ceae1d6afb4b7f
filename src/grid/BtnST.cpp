/*
 * Draws a push button with its own look: a background colour picked by hover, press and focus
 * state, a hand-drawn frame, an optional icon beside or centred in the button, and a centred,
 * word-wrapped caption. paintEvent copies Qt's button state into the m_b* flags and then calls
 * OnDrawBackground, OnDrawBorder, DrawIcon and DrawCaption in that order, each drawing through a
 * CDC that wraps the painter. Hover is tracked only for flat buttons: enter and move events set
 * it, while leave, focus loss, window deactivation and disabling clear it. SetIcon keeps up to two
 * icons, each with the smallest size it offers, and the colour slots are reset from the palette at
 * construction and on every palette change.
 */
#include "grid/BtnST.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace {
// Room the frame takes at the left before the icon's own margin.
constexpr int kFrameRoom = 4;

// The palette is read again at each call, so these helpers follow palette changes without caching
// anything.
COLORREF PaletteColour(QPalette::ColorRole role) { return FromQColor(QApplication::palette().color(role)); }
COLORREF ButtonText() { return PaletteColour(QPalette::ButtonText); }
COLORREF Light3d() { return PaletteColour(QPalette::Midlight); }

// A one-pixel edge inside rect: top and left in tl, right and bottom in br
// (the corners top-right and bottom-left belong to br).
void Edge(CDC* dc, const CRect& r, COLORREF tl, COLORREF br) {
  // Example for r = (0,0,10,5): the top strip covers x 0..8 of row 0 and the left strip covers y
  // 0..3 of column 0, both in tl. The right column x 9, y 0..4, and the bottom row y 4, x 0..9,
  // are in br, so the pixels (9,0) and (0,4) get br.
  dc->FillSolidRect(CRect(r.left, r.top, r.right - 1, r.top + 1), tl);
  dc->FillSolidRect(CRect(r.left, r.top, r.left + 1, r.bottom - 1), tl);
  dc->FillSolidRect(CRect(r.right - 1, r.top, r.right, r.bottom), br);
  dc->FillSolidRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), br);
}

// The smallest size the icon offers; an empty size when it offers none.
QSize NaturalSize(const QIcon& icon) {
  const QList<QSize> sizes = icon.availableSizes();
  if (sizes.isEmpty()) return QSize();
  // Compares by area, and on a tie the first size listed wins; for sizes 32x32 and 16x16 the
  // result is 16x16.
  return *std::min_element(sizes.begin(), sizes.end(), [](const QSize& a, const QSize& b) {
    return a.width() * a.height() < b.width() * b.height();
  });
}
}  // namespace

CBtnST::CBtnST(QWidget* parent) : QPushButton(parent) { Init(); }

CBtnST::CBtnST(const QString& caption, QWidget* parent) : QPushButton(caption, parent) { Init(); }

CBtnST::~CBtnST() { FreeResources(); }

void CBtnST::Init() {
  // Every move over the button decides the hover, not only presses.
  setMouseTracking(true);
  // Both constructors share this, so the colour slots are never left zeroed.
  SetDefaultColors();
  // A click always leaves the focus on the button, even one made by a
  // shortcut or by code; connected first so the owner sees it focused.
  connect(this, &QAbstractButton::clicked, this, [this] {
    setFocus(Qt::OtherFocusReason);
    update();
  });
}

void CBtnST::SetDefaultColors() {
  // All three looks get the same face and text colours, so by default only the frame changes
  // between looks. Any colours an owner wrote into m_arColors are overwritten here, including on a
  // palette change.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF text = ButtonText();
  m_arColors[BTNST_COLOR_BK_IN] = face;
  m_arColors[BTNST_COLOR_FG_IN] = text;
  m_arColors[BTNST_COLOR_BK_OUT] = face;
  m_arColors[BTNST_COLOR_FG_OUT] = text;
  m_arColors[BTNST_COLOR_BK_FOCUS] = face;
  m_arColors[BTNST_COLOR_FG_FOCUS] = text;
}

void CBtnST::FreeResources() {
  // Both entries go back to a null icon and an empty size, and paintEvent skips the icon while
  // entry 0 is null.
  for (STRUCT_ICONS& icon : m_icons) icon = STRUCT_ICONS();
}

int CBtnST::SetIcon(const QIcon& iconOver, const QIcon& iconNormal) {
  // The old icons are dropped first, so a null iconOver leaves the button with no icon and returns
  // 0.
  FreeResources();
  int result = 0;
  if (!iconOver.isNull()) {
    const QIcon* given[2] = {&iconOver, &iconNormal};
    // The loop stops at the first failure. Example: iconOver offers 16x16 and iconNormal offers no
    // sizes; entry 0 is stored, entry 1 fails, FreeResources clears both and the result is 1. A
    // null iconNormal is skipped, leaving entry 1 empty so DrawIcon falls back to entry 0.
    for (int i = 0; i < 2 && result == 0; ++i) {
      if (given[i]->isNull()) continue;
      const QSize size = NaturalSize(*given[i]);
      if (size.isEmpty()) {
        FreeResources();
        result = 1;
      } else {
        m_icons[i] = STRUCT_ICONS{*given[i], size};
      }
    }
  }
  update();
  return result;
}

// Always returns 0; with repaint false the new border shows only at the next paint.
int CBtnST::SetThinPressedBorder(bool on, bool repaint) {
  m_bThinPressedBorder = on;
  if (repaint) update();
  return 0;
}

int CBtnST::SetFlatBorder(bool on, bool repaint) {
  m_bFlatBorder = on;
  if (repaint) update();
  return 0;
}

// Answers the background slot, and the text slot is this plus one because each FG entry follows
// its BK entry in the enum. Hover or press outranks focus: a focused button under the mouse uses
// BK_IN.
int CBtnST::ColorSlot() const {
  if (m_bHover || m_bPressed) return BTNST_COLOR_BK_IN;
  return m_bFocused ? BTNST_COLOR_BK_FOCUS : BTNST_COLOR_BK_OUT;
}

void CBtnST::paintEvent(QPaintEvent*) {
  // The flags are refreshed at each paint, and the draw methods read only these flags. A checked
  // checkable button counts as pressed, so it keeps the sunken look.
  m_bCheckBox = isCheckable();
  m_bChecked = m_bCheckBox && isChecked();
  m_bPressed = isDown() || m_bChecked;
  m_bFocused = hasFocus();
  m_bDisabled = !isEnabled();
  m_bDefault = isDefault();

  QPainter painter(this);
  painter.setFont(font());
  const CRect item = CRect::FromQRect(rect());
  CDC dc(&painter, item);

  // Each step gets its own copy of the full rectangle, because OnDrawBackground may shrink its
  // rectangle by one pixel and the border must still start from the outer edge.
  CRect background = item;
  OnDrawBackground(&dc, &background);
  CRect border = item;
  OnDrawBorder(&dc, &border);

  const QString title = text();
  CRect caption = item;
  // With a title, DrawIcon moves the caption's left edge past the icon, so the caption is centred
  // in the space that remains.
  if (!m_icons[0].hIcon.isNull()) DrawIcon(&dc, !title.isEmpty(), item, &caption);
  if (!title.isEmpty()) DrawCaption(&dc, title, caption);

  // Only non-flat buttons show the dotted focus rectangle. The width and height passed are one
  // less because a one-pixel pen outline covers one extra pixel: for an 80-wide button, focus
  // spans 2..78 and drawRect(2, …, 75, …) covers x 2..77.
  if (!m_bFlat && m_bFocused) {
    CRect focus = item;
    focus.DeflateRect(2, 2);
    painter.setPen(QPen(ToQColor(ButtonText()), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(focus.left, focus.top, focus.Width() - 1, focus.Height() - 1);
  }
}

void CBtnST::OnDrawBackground(CDC* pDC, CRect* pRect) {
  // Non-flat buttons that are focused or default get a black outline, and the fill shrinks by one
  // pixel so it leaves that outline visible.
  if (!m_bFlat && (m_bFocused || m_bDefault)) {
    pDC->FrameRect(*pRect, RGB(0, 0, 0));
    pRect->DeflateRect(1, 1);
  }
  pDC->FillSolidRect(*pRect, m_arColors[ColorSlot()]);
}

void CBtnST::OnDrawBorder(CDC* pDC, CRect* pRect) {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  // The pressed look is used while pressed, or always when m_bThinPressedBorder is false. A flat
  // button then gets a sunken edge (shadow at top-left) if m_bFlatBorder is set; a thin non-flat
  // one gets a single shadow frame; otherwise a black frame with a window-coloured ring inside.
  if (m_bPressed || !m_bThinPressedBorder) {
    if (m_bFlat) {
      if (m_bFlatBorder) Edge(pDC, *pRect, shadow, highlight);
    } else if (m_bThinPressedBorder) {
      pDC->FrameRect(*pRect, shadow);
    } else {
      pDC->FrameRect(*pRect, RGB(0, 0, 0));
      CRect inner = *pRect;
      inner.DeflateRect(1, 1);
      pDC->FrameRect(inner, GetSysColor(COLOR_WINDOW));
    }
    return;
  }
  // Not pressed: a flat button shows a raised edge only while hovered, and a non-flat one gets two
  // rings, highlight over dark shadow outside and midlight over shadow inside.
  if (m_bFlat) {
    if (m_bHover && m_bFlatBorder) Edge(pDC, *pRect, highlight, shadow);
    return;
  }
  Edge(pDC, *pRect, highlight, GetSysColor(COLOR_3DDKSHADOW));
  CRect inner = *pRect;
  inner.DeflateRect(1, 1);
  Edge(pDC, inner, Light3d(), shadow);
}

void CBtnST::DrawIcon(CDC* pDC, bool bHasTitle, const CRect& rpItem, CRect* rpCaption) {
  // A checkable button switches to the over icon only while down or checked, never just on hover.
  const bool over = m_bCheckBox ? m_bPressed : (m_bHover || m_bPressed);
  const int index = (over || m_icons[1].hIcon.isNull()) ? 0 : 1;
  const STRUCT_ICONS& icon = m_icons[index];
  const int width = icon.size.width();
  const int height = icon.size.height();

  CRect image;
  if (bHasTitle) {
    // Example with a title: item left 0, margin x 3 and icon width 16 give image.left 0+4+3 = 7
    // and caption left 7+16+3 = 26. With item height 24 and icon height 16, the icon's top is 4.
    image.left = rpItem.left + kFrameRoom + m_ptImageMargin.x;
    image.top = rpItem.top + (rpItem.Height() - height) / 2;
    rpCaption->left = image.left + width + m_ptImageMargin.x;
  } else {
    image.left = rpItem.left + (rpItem.Width() - width) / 2;
    image.top = rpItem.top + (rpItem.Height() - height) / 2;
  }
  image.right = image.left + width;
  image.bottom = image.top + height;
  // The icon moves by the same shift as the caption while held, so both appear pushed in together.
  if (m_bPressed && !m_bCheckBox) image.OffsetRect(m_ptPressedShift.x, m_ptPressedShift.y);

  // QIcon::Disabled lets the icon engine produce its greyed form when the button is disabled.
  icon.hIcon.paint(pDC->GetPainter(), image.ToQRect(), Qt::AlignCenter, m_bDisabled ? QIcon::Disabled : QIcon::Normal);
}

void CBtnST::DrawCaption(CDC* pDC, const QString& title, CRect captionRect) {
  if (m_bPressed && !m_bCheckBox) captionRect.OffsetRect(m_ptPressedShift.x, m_ptPressedShift.y);
  QPainter* painter = pDC->GetPainter();
  const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
  const QRect area = captionRect.ToQRect();
  // The wrapped text is measured inside the area first, because drawing uses AlignTop. Example:
  // area height 30 and measured height 14 place the text 8 pixels down, centring it vertically.
  const QRect measured = QFontMetrics(painter->font()).boundingRect(area, flags, title);
  const QRect centred(area.left(), area.top() + (area.height() - measured.height()) / 2, area.width(),
                      measured.height());
  // Disabled text is drawn twice: in highlight one pixel down and right, then in shadow on top,
  // which gives an engraved look.
  if (m_bDisabled) {
    painter->setPen(ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT)));
    painter->drawText(centred.translated(1, 1), flags, title);
    painter->setPen(ToQColor(GetSysColor(COLOR_BTNSHADOW)));
    painter->drawText(centred, flags, title);
    return;
  }
  // ColorSlot()+1 is the text colour of the current look.
  painter->setPen(ToQColor(m_arColors[ColorSlot() + 1]));
  painter->drawText(centred, flags, title);
}

void CBtnST::TrackHover(bool inside, Qt::MouseButtons buttons) {
  // A drag that began elsewhere does not light the button up.
  if ((buttons & Qt::LeftButton) && !m_bHover) return;
  // A non-flat button never sets m_bHover, so only flat buttons ever take the hover look.
  if (!m_bFlat) return;
  if (!inside) {
    CancelHover();
    return;
  }
  // Unless m_bTrackInactive is set, a button in an inactive window does not light up.
  if (!m_bTrackInactive && !isActiveWindow()) return;
  // Repaints only when the state changes, so repeated move events cost nothing.
  if (!m_bHover) {
    m_bHover = true;
    update();
  }
}

void CBtnST::CancelHover() {
  // Clears the hover from leave, focus loss, window deactivation and disabling, and repaints only
  // when the state changes.
  if (!m_bHover) return;
  m_bHover = false;
  update();
}

void CBtnST::enterEvent(QEnterEvent* e) {
  QPushButton::enterEvent(e);
  // The enter event carries no button state, so the current buttons are read from the application.
  TrackHover(true, QGuiApplication::mouseButtons());
}

void CBtnST::leaveEvent(QEvent* e) {
  QPushButton::leaveEvent(e);
  CancelHover();
}

void CBtnST::mouseMoveEvent(QMouseEvent* e) {
  QPushButton::mouseMoveEvent(e);
  // While a button is held, Qt keeps sending moves to the widget even outside it, so the position
  // is tested against the rectangle.
  TrackHover(rect().contains(e->position().toPoint()), e->buttons());
}

void CBtnST::focusOutEvent(QFocusEvent* e) {
  QPushButton::focusOutEvent(e);
  // Losing focus clears the hover even if the pointer is still over the button.
  CancelHover();
}

bool CBtnST::event(QEvent* e) {
  // The window passes its deactivation down to its children.
  if (e->type() == QEvent::WindowDeactivate) CancelHover();
  return QPushButton::event(e);
}

void CBtnST::changeEvent(QEvent* e) {
  QPushButton::changeEvent(e);
  switch (e->type()) {
    case QEvent::EnabledChange:
      // Qt has already handed the focus to the next widget in the chain.
      if (!isEnabled()) CancelHover();
      break;
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
      // The default colours are read again from the new palette, replacing any set by the owner.
      SetDefaultColors();
      update();
      break;
    default: break;
  }
}
