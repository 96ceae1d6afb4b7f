#pragma once
// The grade document's commands: the file commands and the other commands
// the document carries, with their enabling rules. The document itself has
// no windows; this target gives it its place in the command route.
#include "platform/ui/CmdTarget.h"

class CMyDoc;

class CDocCommands : public CCmdTarget {
 public:
  explicit CDocCommands(CMyDoc& doc);

 private:
  void OnUpdateNeedsPath(CCmdUI& ui) const;
  void OnUpdateNeedsGrade(CCmdUI& ui) const;

  CMyDoc& m_doc;
};
