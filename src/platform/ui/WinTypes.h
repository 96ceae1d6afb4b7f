/*
 * Defines COLORREF with RGB packing and unpacking, and CPoint, CSize and CRect with conversions to
 * and from Qt's point and rectangle types. The DrawText flags and system colour indices are plain
 * numbers, read by the grid's drawing and by GetSysColor.
 */
#pragma once
// Value types with the window system's conventions that the widgets were
// written against: CRect's right and bottom are exclusive, colours are
// 0x00BBGGRR.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <cstdint>

using COLORREF = std::uint32_t;
constexpr COLORREF RGB(int r, int g, int b) {
  // Each channel is masked to 8 bits before shifting, so RGB(0x12, 0x34, 0x56) is 0x00563412 and
  // an out-of-range 300 wraps to 44.
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }
inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

class CPoint {
 public:
  int x = 0;
  int y = 0;
  CPoint() = default;
  CPoint(int px, int py) : x(px), y(py) {}
  explicit CPoint(const QPoint& p) : x(p.x()), y(p.y()) {}
  QPoint ToQPoint() const { return QPoint(x, y); }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const CPoint& o) const { return !(*this == o); }
};

class CSize {
 public:
  int cx = 0;
  int cy = 0;
  CSize() = default;
  CSize(int w, int h) : cx(w), cy(h) {}
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

class CRect {
 public:
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  CRect() = default;
  CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  static CRect FromQRect(const QRect& q) {
    // QRect's right() is inclusive, so the exclusive edge is computed from the width: QRect(10,
    // 20, 30, 40) becomes CRect(10, 20, 40, 60).
    return CRect(q.left(), q.top(), q.left() + q.width(), q.top() + q.height());
  }
  QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // An inverted rectangle counts as empty, as does a zero-sized one.
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  // The right and bottom edges lie outside: in CRect(0, 0, 10, 10) the point (10, 5) is not
  // contained.
  bool PtInRect(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  // Each side moves outward by the amount, so the width grows by 2 * dx: inflating CRect(0, 0, 10,
  // 10) by 2, 3 gives CRect(-2, -3, 12, 13).
  void InflateRect(int dx, int dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
  }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Each field reads only the same field of a and b, so either may be this rectangle; without
  // overlap the result becomes all zeros and false is returned.
  bool IntersectRect(const CRect& a, const CRect& b) {
    left = std::max(a.left, b.left);
    top = std::max(a.top, b.top);
    right = std::min(a.right, b.right);
    bottom = std::min(a.bottom, b.bottom);
    if (IsRectEmpty()) {
      *this = CRect();
      return false;
    }
    return true;
  }
  bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const CRect& o) const { return !(*this == o); }
};

// DrawText format flags kept in cells and used by the grid's drawing.
constexpr unsigned DT_TOP = 0x0000;
// DT_TOP and DT_LEFT are zero, so they are the defaults and cannot be tested for with a mask.
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_EXPANDTABS = 0x0040;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;

// System colours the widgets follow.
enum SysColor {
  COLOR_WINDOW = 5,
  COLOR_WINDOWTEXT = 8,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_BTNHIGHLIGHT = 20,
  COLOR_3DDKSHADOW = 21,
  COLOR_INFOTEXT = 23,
  COLOR_INFOBK = 24
};
// The colour from the application's palette.
COLORREF GetSysColor(int index);
