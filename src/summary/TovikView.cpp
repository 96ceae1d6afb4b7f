/*
 * Shows the tree selection's table in a read-only grid under a drawn title, over a tiled
 * background. For each selection the view builds a table from the document and hands it to the
 * grid. It has the grid release the table before freeing it. Edit commands reach the grid first,
 * which handles copy and select-all, then the view's registered handlers. The first paint links
 * the frame to the document and defers opening the command-line file or the start dialog to the
 * event loop.
 */
#include "summary/TovikView.h"

#include <QPainter>
#include <QTimer>

#include "grid/GridCtrl.h"
#include "grid/core/ExcelTable.h"
#include "model/CjTable.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/PrintDriver.h"
#include "summary/NodeTable.h"
#include "summary/TovikFrame.h"
#include "summary/model/TovikDoc.h"

namespace tovik {

CMyView::CMyView(CMainFrame& frame, CMyDoc& doc, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_doc(doc), m_tile(QStringLiteral(":/bitmaps/138.png")) {
  resize(100, 100);
  RegisterCommands();
}

CMyView::~CMyView() { ReleaseTable(); }

void CMyView::RegisterCommands() {
  // Print, preview and the field moves apply only once the summary has a grade, that is, while
  // m_nGrade is not negative.
  auto gradeSet = [this](CCmdUI& ui) { ui.Enable(m_doc.m_nGrade >= 0); };
  // Printing is not offered for the summary's tables.
  OnCommand(ID_FILE_PRINT, [] {});
  OnUpdateCommand(ID_FILE_PRINT, gradeSet);
  OnCommand(ID_FILE_PRINT_PREVIEW, [] {});
  OnUpdateCommand(ID_FILE_PRINT_PREVIEW, gradeSet);
  OnCommand(ID_FILE_PRINT_SETUP, [] {});
  OnCommand(ID_MOVE_FIELD_LEFT, [this] { OnMoveField(true); });
  // Column 0 cannot move left and the last column cannot move right.
  OnUpdateCommand(ID_MOVE_FIELD_LEFT, [this](CCmdUI& ui) { ui.Enable(m_pGrid && m_pGrid->GetFocusColumn() > 0); });
  OnCommand(ID_MOVE_FIELD_RIGHT, [this] { OnMoveField(false); });
  OnUpdateCommand(ID_MOVE_FIELD_RIGHT, [this](CCmdUI& ui) {
    ui.Enable(m_pGrid && m_pGrid->GetFocusColumn() < m_pGrid->GetColumnCount() - 1);
  });
}

void CMyView::OnMoveField(bool left) {
  if (m_doc.m_nGrade < 0 || !m_pGrid) return;
  // A focus column of 3 sends "MoveLeft(3)" to the document, which does the move.
  const char* format = left ? "MoveLeft(%s)" : "MoveRight(%s)";
  m_doc.ExecuteCommand(core::FormatMessage(format, {core::FormatInt(m_pGrid->GetFocusColumn())}));
}

// ---- creation and drawing ------------------------------------------------------

void CMyView::OnInitialUpdate() {
  const int w = width();
  const int h = height();
  // On a 1200-pixel width the unit is 100: the title takes y 20..80, and the grid starts at y 100
  // and stops 44 pixels above the bottom.
  m_title.m_rect = CRect(0, (w / 12) / 5, w, (w / 12) * 4 / 5);
  if (!m_pGrid) {
    m_pGrid = new CStudentTableGrid(this);
    // If creation fails, the frame link and window title below are skipped.
    if (!m_pGrid->Create(CRect(0, w / 12, w, h - 44), this, kGridId)) return;
    m_pGrid->SetEditable(false);
    m_pGrid->EnableDragAndDrop(false);
    m_pGrid->m_strRole = kGridRole;
  }
  m_frame.m_pRightView = this;
  // The frame becomes the application's main window only when none is set.
  if (!GetAppMainWindow()) SetAppMainWindow(&m_frame);
  m_frame.setWindowTitle(QString::fromUtf8(kMainTitle));
  if (!m_doc.m_strPath.empty()) m_doc.UpdateTitle();
}

void CMyView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!m_tile.isNull()) painter.drawTiledPixmap(rect(), m_tile);
  if (!m_bFirstDrawDone) {
    // The start dialog and the command-line file wait until this paint is
    // over: a modal dialog must not run inside a paint.
    m_bFirstDrawDone = true;
    m_frame.m_pDoc = &m_doc;
    // A zero-delay timer runs OnFirstDraw from the event loop after this paint has returned.
    QTimer::singleShot(0, this, [this] { OnFirstDraw(); });
  }
  // The title is drawn after the tile so it stays on top.
  m_title.Draw(painter);
}

void CMyView::OnFirstDraw() {
  if (!m_strCommandLinePath.empty()) {
    // The path is taken and cleared before opening, so it is used once.
    const std::string path = m_strCommandLinePath;
    m_strCommandLinePath.clear();
    m_doc.OpenFileByPath(path);
  } else if (m_doc.m_strPath.empty()) {
    // Without a command-line file, the start dialog is offered only when the document has no path
    // yet.
    m_doc.ShowStartDialog();
  }
  // Command states are refreshed because opening a file or the dialog may change which commands
  // apply.
  m_frame.UpdateCommandStates();
}

void CMyView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutGrid();
}

void CMyView::LayoutGrid() {
  const int w = width();
  const int h = height();
  // After a resize the unit is width/15. At 1500 pixels the title takes y 20..80 and the grid
  // fills from y 100 to the bottom, so the first layout's 44-pixel margin is not kept.
  m_title.m_rect = CRect(0, (w / 15) / 5, w, (w / 15) * 4 / 5);
  if (!m_pGrid) return;
  m_pGrid->setGeometry(CRect(0, w / 15, w, h).ToQRect());
  // The scroll bars are reset to the grid's new size.
  m_pGrid->ResetScrollBars();
  update();
}

void CMyView::InvalidateTitle() { update(m_title.m_rect.ToQRect()); }

void CMyView::SetTitleText(const std::string& text) {
  m_title.m_strText = text;
  InvalidateTitle();
}

void CMyView::ShowNodeTitle() {
  m_title.m_strText = m_doc.m_strTableTitle;
  InvalidateTitle();
}

// ---- tables ------------------------------------------------------------------------

void CMyView::ShowNodeTable() {
  // The grid lets go of the old table before a new one is built and assigned.
  ReleaseTable();
  m_pTable = BuildNodeTable(m_doc);
  ShowNodeTitle();
  // A node without a table (a school without 总分) must not show the
  // previous node's students under its own title.
  if (m_pTable) FillGrid();
  LayoutGrid();
  // Every selection builds a table afresh: it starts at its first row and
  // column, not where the previous node's table was scrolled to.
  if (m_pGrid) m_pGrid->ScrollToOrigin();
}

void CMyView::OnUpdate() {
  if (!m_doc.m_hSelItem) {
    ReleaseTable();
    SetTitleText(std::string());
    return;
  }
  // The scroll places and focus are saved first because ShowNodeTable scrolls the rebuilt table to
  // its origin.
  const int row = m_pGrid ? m_pGrid->GetScrollPos32(SB_VERT) : 0;
  const int column = m_pGrid ? m_pGrid->GetScrollPos32(SB_HORZ) : 0;
  const CGridCellAddress focus = m_pGrid ? m_pGrid->GetFocusCell() : CGridCellAddress();
  ShowNodeTable();
  if (!m_pGrid) return;
  m_pGrid->SetScrollPos32(SB_VERT, row);
  m_pGrid->SetScrollPos32(SB_HORZ, column);
  // The old focus is restored only if it still lies in the rebuilt table and is not a fixed
  // heading cell.
  if (m_pGrid->IsValid(focus) && !m_pGrid->IsFixedCell(focus.row, focus.col)) m_pGrid->SetFocusCell(focus);
}

void CMyView::ReleaseTable() {
  if (m_pGrid) {
    m_pGrid->ReleaseTable();
    // The grid's viewport is repainted so the released rows vanish at once.
    m_pGrid->viewport()->update();
  }
  m_pTable.reset();
}

void CMyView::FillGrid() {
  if (!m_pGrid) return;
  // The second argument tells the grid whether the table's origin is "outschool".
  m_pGrid->ShowTable(*m_pTable, m_pTable->m_strOrigin == "outschool", true);
  m_pGrid->ShareWidthsByFields(true);
  m_pGrid->viewport()->update();
}

bool CMyView::ExportShownTable(const std::string& path, std::string* error) const {
  if (!m_pTable || !m_pGrid) return false;
  // With 8 grid columns and 7 fields, first is 1, so column 0 has no field and is written as a
  // label.
  const int first = m_pGrid->GetColumnCount() - m_pTable->GetColumnCount();  // 学校 before the fields
  CExcelTable excel;
  // On this path the function returns false without filling `error`.
  if (!excel.Open(path)) return false;
  excel.WriteBOF();
  for (int r = 0; r < m_pGrid->GetRowCount(); ++r) {
    for (int c = 0; c < m_pGrid->GetColumnCount(); ++c) {
      const std::string text = m_pGrid->GetItemText(r, c);
      const CFieldRecord* field = c >= first ? m_pTable->GetField(c - first) : nullptr;
      // Row 0 holds headings and is always written as labels; empty cells are not written at all.
      if (r > 0 && field && field->m_chType == FIELD_NUM && !text.empty())
        excel.WriteNumber(r, c, core::ReadCellNumber(text));
      else if (!text.empty()) excel.WriteLabel(r, c, text);
    }
  }
  return excel.WriteEOFAndClose(error);
}

void CMyView::ClearView() {
  // The shown table may borrow rows of classes that are about to go.
  ReleaseTable();
  if (m_pGrid) m_pGrid->hide();
  SetTitleText(std::string());
}

void CMyView::ShowGrid() {
  // A new or opened summary shows nothing until a tree item is chosen: the
  // table and title of the document before belong to it alone.
  ReleaseTable();
  SetTitleText(std::string());
  // Layout runs before show so the grid appears at the view's current size.
  LayoutGrid();
  if (m_pGrid) m_pGrid->show();
}

// ---- commands ----------------------------------------------------------------------

bool CMyView::OnCmdMsg(unsigned id, CCmdUI* ui) {
  // Edit commands go to the grid first; whatever it declines goes to the view's handlers.
  if (GridCmdMsg(id, ui)) return true;
  return OwnCmdMsg(id, ui);
}

bool CMyView::GridCmdMsg(unsigned id, CCmdUI* ui) {
  if (id != ID_EDIT_CUT && id != ID_EDIT_COPY && id != ID_EDIT_PASTE && id != ID_EDIT_CLEAR && id != ID_EDIT_SELECT_ALL)
    return false;
  // With no grid or a hidden one, the edit commands fall through to the view's own handlers.
  if (!m_pGrid || m_pGrid->isHidden()) return false;
  if (ui) {
    const bool selected = m_pGrid->IsValid(m_pGrid->GetSelectedCellRange());
    switch (id) {
      case ID_EDIT_COPY: ui->Enable(selected); break;
      case ID_EDIT_SELECT_ALL: ui->Enable(m_pGrid->GetRowCount() > m_pGrid->GetFixedRowCount()); break;
      default: ui->Enable(false); break;  // the summary's grid is read-only
    }
    // Claiming the query keeps other targets from enabling cut, paste or clear.
    return true;
  }
  // When executing, cut, paste and clear are claimed but do nothing.
  if (id == ID_EDIT_COPY) m_pGrid->OnEditCopy();
  else if (id == ID_EDIT_SELECT_ALL) m_pGrid->OnEditSelectAll();
  return true;
}

}  // namespace tovik
