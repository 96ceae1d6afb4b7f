#pragma once
#include <vector>

class QAbstractButton;
class QPushButton;
class QWidget;

// A push button that Enter never presses by itself.
QPushButton* MakeReportButton(const char* text, QWidget* parent);

// Widens each shown button of a row to its text and moves the buttons after
// it right as far as needed; the window grows (within the screen's available
// area) when the row no longer fits.
void FitButtonRow(const std::vector<QAbstractButton*>& row);
