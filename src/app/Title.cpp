/*
 * Draws a title's text centred along the top of its rectangle in a normal-weight 黑体 font, with
 * Noto Sans CJK SC as the fallback.
 */
#include "app/Title.h"

#include <QFont>
#include <QPainter>

void CTitle::Draw(QPainter& painter) const {
  // A 40-pixel rectangle gets a 30-pixel font, and a 1-pixel rectangle gets 0, so nothing is
  // drawn.
  const int height = m_rect.Height() * 3 / 4;
  if (height <= 0 || m_strText.empty()) return;
  QFont font;
  font.setFamilies({QStringLiteral("黑体"), QStringLiteral("Noto Sans CJK SC")});
  font.setPixelSize(height);
  font.setWeight(QFont::Normal);
  painter.save();
  painter.setFont(font);
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.drawText(m_rect.ToQRect(), Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(m_strText));
  painter.restore();
}
