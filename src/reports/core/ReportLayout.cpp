/*
 * Computes the report window's rectangle, the column widths of an evenly shared client area, and
 * the enabled state and focus of the step buttons.
 */
#include "reports/core/ReportLayout.h"

CReportRect ComputeReportRect(int screenWidth, int screenHeight) {
  const int w = screenWidth;
  const int h = screenHeight - 30;
  // Example: a 1280-wide screen yields a rectangle of 128..1152 in x.
  if (w <= 800) return CReportRect{0, 0, w, h};
  return CReportRect{w / 10, h / 10, 9 * w / 10, 9 * h / 10};
}

int EvenColumnWidth(int clientWidth, int columns) { return columns > 0 ? clientWidth / columns : 0; }

CStepButtons ComputeStepButtons(int prev, int next) {
  CStepButtons b;
  b.prevEnabled = prev >= 0;
  b.nextEnabled = next >= 0;
  b.focus = b.nextEnabled ? StepFocus::Next : b.prevEnabled ? StepFocus::Prev : StepFocus::Close;
  return b;
}
