#pragma once
// Tovik's main view: the right pane of the main frame. A read-only grid
// under a title shows the table of the item selected in the tree (a copy of
// one class, the ranked students of a school or of a category). Nothing
// shown is written back. At its first paint it opens the file named on the
// command line or offers the start dialog.
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <string>

#include "app/Title.h"
#include "platform/ui/CmdTarget.h"
#include "summary/StudentTableGrid.h"

class CCjTable;

namespace tovik {

class CMainFrame;
class CMyDoc;

class CMyView : public QWidget, public CCmdTarget {
  Q_OBJECT

 public:
  static constexpr int kGridId = 100;
  static constexpr const char* kGridRole = "ClassCjInputTable";
  static constexpr const char* kMainTitle = "泽川市学生汀州录 V2009";

  CMyView(CMainFrame& frame, CMyDoc& doc, QWidget* parent = nullptr);
  ~CMyView() override;

  void OnInitialUpdate();
  // Replaces the shown table by the selected item's; a node without one
  // shows its title over an empty grid.
  void ShowNodeTable();
  // The summary changed: the chosen node's table is built again from it and
  // keeps its scrolled place; without a chosen node nothing is shown.
  void OnUpdate();
  // Empties and hides the grid, empties the title and lets go of the shown
  // table.
  void ClearView();
  // After a file was opened or made: the grid shows again, empty and
  // untitled until a tree item is chosen.
  void ShowGrid();
  // Whether a node's table is shown: the Excel export's enabling rule.
  bool HasShownTable() const { return m_pTable != nullptr; }
  // What the grid shows, as a one-sheet workbook: headings and text fields
  // as labels, filled numeric cells as numbers. False when no table is
  // shown or the file could not be written (`error`, when given, says why).
  bool ExportShownTable(const std::string& path, std::string* error = nullptr) const;
  void SetTitleText(const std::string& text);
  void ShowNodeTitle();
  void LayoutGrid();

  // The file the first paint opens instead of offering the start dialog.
  void SetCommandLinePath(const std::string& path) { m_strCommandLinePath = path; }
  bool IsFirstDrawDone() const { return m_bFirstDrawDone; }

  // The grid first (copy and select all), then the view's own commands.
  bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

  CStudentTableGrid* m_pGrid = nullptr;
  CTitle m_title;
  std::unique_ptr<CCjTable> m_pTable;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void RegisterCommands();
  void OnFirstDraw();
  void OnMoveField(bool left);
  bool GridCmdMsg(unsigned id, CCmdUI* ui);
  void InvalidateTitle();
  // The grid lets go of the shown table before the table goes: no rows, no
  // columns.
  void ReleaseTable();
  // Shows m_pTable in the grid, which reads its rows from it as they are
  // shown.
  void FillGrid();

  CMainFrame& m_frame;
  CMyDoc& m_doc;
  QPixmap m_tile;
  std::string m_strCommandLinePath;
  bool m_bFirstDrawDone = false;
};

}  // namespace tovik
