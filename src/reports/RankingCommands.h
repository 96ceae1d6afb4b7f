#pragma once
// The grade document's commands for score bands and top-N tables, the ranking table, student selection, display by condition, the query list and regrouping.
#include "platform/ui/CmdTarget.h"

class CMainFrame;
class CMyDoc;

class CRankingCommands : public CCmdTarget {
 public:
  CRankingCommands(CMyDoc& doc, CMainFrame& frame);

 private:
  CMyDoc& m_doc;
  CMainFrame& m_frame;
};
