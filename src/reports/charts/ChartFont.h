#pragma once
// The font the charts and the printed report card draw their texts in.
#include <QFont>
#include <QFontMetrics>
#include <algorithm>

// Noto Sans CJK SC, normal weight, whose line (cell) is `cellHeight` pixels
// high, as the window system sizes a font by a positive height.
inline QFont ChartFont(int cellHeight) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setWeight(QFont::Normal);
  font.setPixelSize(cellHeight);
  const int line = QFontMetrics(font).height();
  if (line > cellHeight) font.setPixelSize(std::max(1, cellHeight * cellHeight / line));
  return font;
}
