/*
 * Layout helpers for report dialogs: a button factory, and a row fitter. The fitter measures each
 * visible button's text, widens buttons that are too narrow, pushes the following buttons right to
 * keep a gap, and grows the window when the row's right edge no longer fits.
 */
#include "reports/ReportButton.h"

#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

QPushButton* MakeReportButton(const char* text, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

namespace {
// Measures a button's text without its '&' markers, plus two style margins, the icon width and 4
// px when there is an icon, and 2 px: 50 px of text with 6 px margins gives 64.
int TextWidth(const QAbstractButton& b) {
  QString text = b.text();
  text.remove(QLatin1Char('&'));
  const int margin = b.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &b);
  return b.fontMetrics().horizontalAdvance(text) + 2 * margin + (b.icon().isNull() ? 0 : b.iconSize().width() + 4) + 2;
}
}  // namespace

void FitButtonRow(const std::vector<QAbstractButton*>& row) {
  std::vector<QAbstractButton*> shown;
  for (QAbstractButton* b : row)
    if (b && !b->isHidden()) shown.push_back(b);
  if (shown.empty()) return;
  // Sorted by x so the buttons are placed left to right whatever order the caller gave.
  std::sort(shown.begin(), shown.end(),
            [](const QAbstractButton* a, const QAbstractButton* b) { return a->x() < b->x(); });
  constexpr int kGap = 4;
  // Starting one gap left of the first button leaves that button where it is.
  int right = shown.front()->x() - kGap;
  for (QAbstractButton* b : shown) {
    // A button moves right only when it would come within 4 px of the previous one, and it never
    // moves left or narrows: A at 10 widened to 80 ends at 90, so B at 75 moves to 94.
    const int x = std::max(b->x(), right + kGap);
    const int w = std::max(b->width(), TextWidth(*b));
    b->setGeometry(x, b->y(), w, b->height());
    right = x + w;
  }
  QWidget* window = shown.front()->window();
  // A 12 px margin is kept right of the last button; only the width changes, capped at the
  // screen's available width, or uncapped when the window has no screen.
  const int wanted = right + 12;
  if (wanted <= window->width()) return;
  const QScreen* screen = window->screen();
  const int most = screen ? screen->availableGeometry().width() : wanted;
  window->resize(std::min(wanted, most), window->height());
}
