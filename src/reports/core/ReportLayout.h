#pragma once
// Where the analysis reports sit and how their columns and step buttons are
// laid out.

// The rectangle of the report windows (screen coordinates, right and bottom
// exclusive): the screen less 30 pixels of height; its middle 8/10 in both
// directions when the screen is wider than 800.
struct CReportRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const CReportRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
CReportRect ComputeReportRect(int screenWidth, int screenHeight);

// Width of each of `columns` columns sharing the client width evenly; 0 when
// there is no column (nothing to share).
int EvenColumnWidth(int clientWidth, int columns);

// The prev/next buttons of a report that steps through classes or subjects.
enum class StepFocus { Next, Prev, Close };
struct CStepButtons {
  bool prevEnabled = false;
  bool nextEnabled = false;
  StepFocus focus = StepFocus::Close;
};
// From the previous and next index (-1 = none): the focus goes to the next
// button when it is enabled, else to the previous one, else to the close button.
CStepButtons ComputeStepButtons(int prev, int next);
