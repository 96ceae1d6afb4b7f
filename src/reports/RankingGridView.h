#pragma once
// Shows a plain report grid (texts, formats, colours, header blocks, fixed
// rows and columns, widths) in a grid window, replacing what it showed.
class CGridCtrl;
class CRankingGrid;
class QPushButton;
class QWidget;

void ShowRankingGrid(CGridCtrl& grid, const CRankingGrid& table);

// A push button that Enter never presses by itself.
QPushButton* MakeReportButton(const char* text, QWidget* parent);
