#pragma once
class QPushButton;
class QWidget;

// A push button that Enter never presses by itself.
QPushButton* MakeReportButton(const char* text, QWidget* parent);
