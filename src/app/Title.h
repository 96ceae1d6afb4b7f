#pragma once
// The centred title above a main view's grid.
#include <string>

#include "platform/ui/WinTypes.h"

class QPainter;

class CTitle {
 public:
  CTitle() = default;
  virtual ~CTitle() = default;

  // The text sits centred at the top of the rectangle, in a font three
  // quarters of the rectangle's height.
  void Draw(QPainter& painter) const;

  std::string m_strText;
  CRect m_rect;
};
