#include "reports/ReportButton.h"

#include <QPushButton>

QPushButton* MakeReportButton(const char* text, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}
