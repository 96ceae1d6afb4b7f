#pragma once
// The grade document's commands for the report card and the class-average charts.
#include "platform/ui/CmdTarget.h"

class CMainFrame;
class CMyDoc;

class CCardChartCommands : public CCmdTarget {
 public:
  CCardChartCommands(CMyDoc& doc, CMainFrame& frame);

  // 32820 "成绩报告单": the student at the class grid's focus row first.
  void OnReportCard();
  // 32839 "各班平均分图形分析".
  void OnAverageChart();

 private:
  CMyDoc& m_doc;
  CMainFrame& m_frame;
};
