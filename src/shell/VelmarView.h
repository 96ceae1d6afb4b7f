#pragma once
// The grade view: the right pane of the main frame. Two grids in the same
// place, one visible at a time: the editable class grid bound to the current
// class and the read-only whole-grade grid; the title above them. It carries
// the row, subject, sort and print commands and, at its first paint, opens
// the command-line file or offers the start dialog.
#include <QPixmap>
#include <QWidget>
#include <string>
#include <vector>

#include "app/Title.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/WinTypes.h"

class CGridCtrl;
class CMainFrame;
class CMyDoc;
class CCjTable;
class CGradeCj;
struct CFieldDialogData;

class CMyView : public QWidget, public CCmdTarget {
  Q_OBJECT

 public:
  static constexpr int kGridId = 100;
  static constexpr const char* kClassGridRole = "ClassCjInputTable";

  CMyView(CMainFrame& frame, CMyDoc& doc, QWidget* parent = nullptr);
  ~CMyView() override;

  void OnInitialUpdate();
  int ShowCurrentTable();
  void Refresh();
  void ClearView();
  void SetTitleText(const std::string& text);
  void InvalidateTitle();
  void LayoutGrids();
  // The document changed the current class's fields: show them again.
  void ReloadClassGrid();

  // The class grid is the one shown (a class of the current grade).
  bool IsClassShown() const;
  // The grid that is shown, null when none is.
  CGridCtrl* GetShownGrid() const;
  void FocusShownGrid();
  // Stores the text of an open cell editor before a command runs.
  void EndEditing();
  bool IsFirstDrawDone() const { return m_bFirstDrawDone; }

  // The class grid first (for the editing commands it answers), then the
  // view's own commands. The frame goes on with the document.
  bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

  // ---- commands ------------------------------------------------------------
  void OnInsertRow();
  void OnAppendRow();
  void OnDeleteRow();
  void OnFillSeriesDown();
  void OnDeleteField();
  void OnInsertField(bool after);
  void OnModifyField();
  void OnMoveField(bool left);
  void OnSort(int order);
  void OnFilePrint();
  void OnFilePrintPreview();

  CGridCtrl* m_pInputGrid = nullptr;
  CGridCtrl* m_pGradeGrid = nullptr;
  CTitle m_title;
  CRect m_rcGrid;  // the class grid's place; a line is drawn along its bottom

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class Shown { None, Class, Grade };

  void RegisterCommands();
  void OnFirstDraw();
  bool GridCmdMsg(unsigned id, CCmdUI* ui);
  CGradeCj* CurrentGradeWithClass() const;
  CCjTable* ShownClassTable() const;
  // Runs the field dialog until its name and formula are acceptable.
  bool RunFieldDialog(CFieldDialogData& data);
  std::string FieldCommand(const char* prefix, int n, const CFieldDialogData& data) const;
  // Names of the current grade's fields but field `index` (-1: all).
  std::vector<std::string> FieldNamesExcept(int index) const;
  void StoreTeacher(int index, const std::string& teacher);
  void AfterRowChange();

  CMainFrame& m_frame;
  CMyDoc& m_doc;
  QPixmap m_tile;
  Shown m_shown = Shown::None;
  bool m_bFirstDrawDone = false;
};
