#pragma once
// Plain pixel geometry of the report card and the charts: rectangles with
// exclusive right and bottom, as the window code uses them.
namespace cardchart {

struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint& o) const { return x == o.x && y == o.y; }
};

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const PixelRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// A rectangle from its corner and size.
inline PixelRect RectAt(int x, int y, int width, int height) { return PixelRect{x, y, x + width, y + height}; }

// The work area the full-screen reports use: the screen less 30 pixels at the
// bottom for the task bar.
constexpr int kTaskBarAllowance = 30;

}  // namespace cardchart
