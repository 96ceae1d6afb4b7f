#pragma once
// The summary document's commands in the command route, with their
// enabling rules: the file commands, the password, import and export, the
// all-students ranking, the comparison groups and the custom comparison.
// The per-school report tables, the band settings and the chart join the
// route after these (CFrameWnd::AddDocumentCommands).
#include "app/DocFileCommands.h"

namespace tovik {

class CMyDoc;
class CMyView;

class CDocCommands : public CDocFileCommands<CMyDoc> {
 public:
  // `parent` owns the dialogs the commands open.
  CDocCommands(CMyDoc& doc, QWidget* parent);

  // The enabling rule of every report command: some school holds a class.
  static void UpdateNeedsClassTables(const CMyDoc& doc, CCmdUI& ui);

  // 32836: every student ranked, in a window over the screen's middle.
  void OnAllStudentsRanking();
  // 32881: the comparison-group editor.
  void OnDefineGroups();
  // 32778: the shown node table to an Excel workbook.
  void OnExportExcel();

 private:
  CMyView* ShownView() const;
};

}  // namespace tovik
