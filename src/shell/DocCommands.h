#pragma once
// The grade document's commands: the file commands and the other commands
// the document carries, with their enabling rules. The document itself has
// no windows; this target gives it its place in the command route and opens
// the dialogs its commands need.
#include "app/DocFileCommands.h"

class CMyDoc;

class CDocCommands : public CDocFileCommands<CMyDoc> {
 public:
  // `parent` owns the dialogs the commands open.
  CDocCommands(CMyDoc& doc, QWidget* parent);

  // 32806: the current class's grade, slot, students and head teacher.
  void OnClassProperties();
  // 32826: sets, changes or removes the file password.
  void OnSetPassword();

 private:
  void OnUpdateNeedsGrade(CCmdUI& ui) const;
  void OnUpdateNeedsClass(CCmdUI& ui) const;
};
