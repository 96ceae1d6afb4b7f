#pragma once
// The grade document's commands for the report card and the class-average charts.
#include "platform/ui/CmdTarget.h"

class CMainFrame;
class CMyDoc;

class CCardChartCommands : public CCmdTarget {
 public:
  CCardChartCommands(CMyDoc& doc, CMainFrame& frame);

 private:
  CMyDoc& m_doc;
  CMainFrame& m_frame;
};
