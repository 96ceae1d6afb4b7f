#pragma once
// The grade document's commands for the class, subject and teacher analysis tables and their settings.
#include "platform/ui/CmdTarget.h"

class CMainFrame;
class CMyDoc;

class CAnalysisCommands : public CCmdTarget {
 public:
  CAnalysisCommands(CMyDoc& doc, CMainFrame& frame);

 private:
  CMyDoc& m_doc;
  CMainFrame& m_frame;
};
