#pragma once
// The grid's window-free part: the cells, row heights and column widths,
// fixed rows and columns, merged blocks, the focus cell and the selection,
// and the geometry that follows from the scroll positions and client size.
// The grid window (CGridCtrl) derives from it and supplies the scroll
// positions, the client size and the redraws through the virtual hooks.
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grid/core/GridCell.h"
#include "grid/core/GridProfile.h"

// Mouse modes: what the left button is doing.
enum GridMouseMode {
  MOUSE_NOTHING = 0,          // no button operation
  MOUSE_SELECT_ALL = 1,       // pressed on the corner: every cell
  MOUSE_SELECT_COL = 2,       // pressed on a heading row: whole columns
  MOUSE_SELECT_ROW = 3,       // pressed on a fixed column: whole rows
  MOUSE_SELECT_CELLS = 4,     // pressed on a cell: a block
  MOUSE_OVER_ROW_DIVIDE = 6,  // pointer over a row border
  MOUSE_SIZING_ROW = 7,       // dragging a row border
  MOUSE_OVER_COL_DIVIDE = 8,  // pointer over a column border
  MOUSE_SIZING_COL = 9,       // dragging a column border
  MOUSE_PREPARE_EDIT = 10,    // pressed on the focus cell: the release edits
  MOUSE_PREPARE_DRAG = 11,    // pressed on the selection: a move drags
  MOUSE_DRAGGING = 12         // the selection is being dragged
};

constexpr int GRID_RESIZE_MARGIN = 3;
// Row and column indexes are ints; one more line must still be countable.
// The selection keys hold both whole, so a grid may have as many rows as a
// summary has students.
constexpr int GRID_MAX_LINES = INT_MAX - 1;
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

// Rectangle of client pixels as a CRect holds one: right and bottom lie one
// past the last pixel, so the width is right - left.
struct GridRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// One merged block: master cell, further rows and columns, kind.
struct GridMergeBlock {
  int row = 0;
  int col = 0;
  int rowSpan = 0;
  int colSpan = 0;
  bool lock = false;
  bool plain = false;  // header block made by MergeCellsPlain
};

class CGridModel {
 public:
  using CellRow = std::vector<std::unique_ptr<CGridCell>>;

  explicit CGridModel(const CGridProfile& profile = CGridProfile{});
  virtual ~CGridModel();
  CGridModel(const CGridModel&) = delete;
  CGridModel& operator=(const CGridModel&) = delete;

  const CGridProfile& GetProfile() const { return m_profile; }

  // Counts, rows and columns.
  int GetRowCount() const { return m_nRowCount; }
  int GetColumnCount() const { return m_nColumnCount; }
  int GetFixedRowCount() const { return m_nFixedRowCount; }
  int GetFixedColumnCount() const { return m_nFixedColumnCount; }
  bool SetRowCount(int nRows);
  // As SetRowCount, but the cells of the rows added are made only when they
  // are first reached, and OnRowCellsMade fills them then: a grid over a
  // large table makes and fills the rows it shows, not all of them. Rows
  // inserted or deleted move the waiting rows with them; a change of the
  // columns makes them first.
  bool SetRowCountDeferred(int nRows);
  // Rows added by SetRowCountDeferred whose cells are not made yet.
  int GetDeferredRowCount() const { return m_nDeferredRows; }
  // Whether the row has its cells: false for a row that waits to be made,
  // and for a row the grid does not have.
  bool IsRowMade(int row) const { return row >= 0 && row < m_nRowCount && !IsDeferredRow(row); }
  bool SetColumnCount(int nCols);
  bool SetFixedRowCount(int nFixedRows);
  bool SetFixedColumnCount(int nFixedCols);
  int InsertColumn(const std::string& heading, unsigned format, int position = -1);
  int InsertRow(const std::string& heading, int position = -1);
  bool DeleteColumn(int col);
  bool DeleteRow(int row);
  bool DeleteAllItems();

  // Cells and items.
  CGridCell* GetCell(int row, int col) const;
  virtual CGridCell* CreateCell(int row, int col);
  virtual void EmptyCell(CGridCell* cell, int row, int col);
  bool IsValid(int row, int col) const;
  bool IsValid(const CGridCellAddress& cell) const { return IsValid(cell.row, cell.col); }
  bool IsValid(const CGridCellRange& range) const;
  bool IsFixedCell(int row, int col) const;
  bool IsCellEditable(int row, int col) const;
  bool IsCellEditable(const CGridCellAddress& c) const { return IsCellEditable(c.row, c.col); }
  bool SetCellReadOnly(int row, int col);
  bool ClearCellReadOnly(int row, int col);
  virtual std::string GetItemText(int row, int col) const;
  bool SetItemText(int row, int col, const std::string& text);
  bool SetItemState(int row, int col, unsigned state);
  unsigned GetItemState(int row, int col) const;
  bool SetItemFormat(int row, int col, unsigned format);
  unsigned GetItemFormat(int row, int col) const;
  bool SetItemBkColour(int row, int col, GridColour colour);
  bool SetItemFgColour(int row, int col, GridColour colour);
  bool SetItemFont(int row, int col, const LOGFONT& font);
  LOGFONT GetItemFont(int row, int col) const;

  // Sizes.
  int GetRowHeight(int row) const;
  int GetColumnWidth(int col) const;
  bool SetRowHeight(int row, int height);
  bool SetColumnWidth(int col, int width);
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  int GetVirtualHeight() const;
  int GetVirtualWidth() const;
  // Pixel offset of a row's top (column's left) from the grid's origin,
  // for 0..count; answered from cached running sums.
  long long RowTop(int row) const;
  long long ColumnLeft(int col) const;

  // Colours and flags.
  void SetTextColor(GridColour c) { m_crCellText = c; }
  void SetTextBkColor(GridColour c) { m_crCellBack = c; }
  GridColour GetTextColor() const { return m_crCellText; }
  GridColour GetTextBkColor() const { return m_crCellBack; }
  GridColour GetFixedBkColor() const { return m_crFixedBack; }
  void SetEditable(bool editable) { m_bEditable = editable; }
  bool IsEditable() const { return m_bEditable; }
  void EnableDragAndDrop(bool allow) { m_bAllowDragAndDrop = allow; }

  // Merging.
  void MergeCells(int row, int col, int rowSpan, int colSpan, bool lock);
  void MergeCellsPlain(int row, int col, int rowSpan, int colSpan);
  void UnmergeCells(int row, int col);
  void MergeSelection(bool lock);
  // The block a cell belongs to (master to end cell, within the grid); the
  // cell alone when it is not merged.
  CGridCellRange GetMergedRange(int row, int col) const;
  CGridCellAddress GetMasterCell(int row, int col) const;
  std::vector<GridMergeBlock> GetMergeBlocks() const;

  // Focus and selection.
  CGridCellAddress GetFocusCell() const { return m_cellFocus; }
  int GetFocusRow() const { return m_cellFocus.row; }
  int GetFocusColumn() const { return m_cellFocus.col; }
  virtual CGridCellAddress SetFocusCell(CGridCellAddress cell);
  CGridCellAddress SetFocusCell(int row, int col) { return SetFocusCell(CGridCellAddress(row, col)); }
  void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRedraw = false);
  void SelectAllCells();
  void SelectColumns(CGridCellAddress cell);
  void SelectRows(CGridCellAddress cell);
  void SelectCells(CGridCellAddress cell);
  void OnSelecting(const CGridCellAddress& cell);
  CGridCellRange GetSelectedCellRange() const;
  void ResetSelectedRange();
  // Row in the low 32 bits, column in the high 32 bits.
  static std::uint64_t SelectionKey(int row, int col) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32);
  }
  const std::map<std::uint64_t, CGridCellAddress>& SelectedCells() const { return m_mapSelected; }

  // Geometry at the current scroll positions and client size.
  virtual int GetScrollPos32(int bar, bool getTrackPos = false) const;
  virtual int GetClientWidth() const { return m_nClientWidth; }
  virtual int GetClientHeight() const { return m_nClientHeight; }
  CGridCellAddress GetTopleftNonFixedCell() const;
  bool GetCellOrigin(int row, int col, int& x, int& y) const;
  bool GetCellRect(int row, int col, GridRect& rect) const;
  // Rectangle of a cell's merged block (master to end cell), the master moved
  // down and right to the first visible non-fixed cell.
  bool GetBlockRect(int row, int col, GridRect& rect, bool fixedStart = false) const;
  CGridCellAddress GetCellFromPt(int x, int y, bool allowFixed = true) const;
  // The rectangle, when asked for, runs from (0, 0) to where the visible
  // cells end.
  CGridCellRange GetVisibleNonFixedCellRange(GridRect* rect = nullptr) const;
  CGridCellRange GetUnobstructedNonFixedCellRange() const;
  CGridCellAddress GetBottomRightNonFixedCell() const;
  bool IsCellVisible(int row, int col) const;
  bool MouseOverRowResizeArea(int x, int y) const;
  bool MouseOverColumnResizeArea(int x, int y) const;
  // The row (column) a press at the point would resize, -1 for none.
  int GetRowResizeTarget(int x, int y) const;
  int GetColumnResizeTarget(int x, int y) const;
  // Client position of a row's top (column's left) edge; may lie outside.
  long long RowScreenTop(int row) const;
  long long ColumnScreenLeft(int col) const;
  // Pixels one line scroll moves on the bar: forward, the first line from
  // the top-left one on that has a size; back, the nearest such line above
  // it. Lines of size 0 are stepped over, so scrolling never stalls on them.
  // 0 when there is no such line.
  int LineScrollStep(int bar, bool forward) const;
  // The scroll maxima (ranges exclude the page) and pages for the present
  // client size; false when the bars are to be left as they are.
  bool ComputeScrollRanges(int& hMax, int& vMax, int& hPage, int& vPage) const;
  // Tovik's widths by weight; false (nothing changed) unless there is one
  // weight per column, the weights sum above 0 and the client has width.
  bool ApplyColumnWeights(int clientWidth);

  // Test and window support: the scroll positions and client size the
  // geometry uses when no window supplies them.
  void SetViewState(int scrollX, int scrollY, int clientWidth, int clientHeight);

  // Members in the grid's own naming.
  std::vector<unsigned> m_arColWeights;
  std::string m_strRole;  // the owner's label for the grid; the grid never reads it
  std::string m_strTitle;
  GridColour m_crCellText = 0x000000;
  GridColour m_crCellBack = 0xFFFFFF;
  GridColour m_crGridBack = 0x808080;
  GridColour m_crFixedText = 0x000000;
  GridColour m_crFixedBack = 0xC0C0C0;
  bool m_bEditable = true;
  bool m_bAllowDragAndDrop = false;
  int m_nRowCount = 0;
  int m_nFixedRowCount = 0;
  int m_nColumnCount = 0;
  int m_nFixedColumnCount = 0;
  std::vector<unsigned> m_arRowHeights;
  std::vector<unsigned> m_arColWidths;
  int m_nCellMargin = 0;
  int m_nDefColumnWidth = 30;
  int m_nDefRowHeight = 10;
  int m_nVertScrollMax = 0;
  int m_nHorzScrollMax = 0;
  LOGFONT m_lfGrid;
  std::vector<CellRow> m_arRows;
  int m_nMouseMode = MOUSE_NOTHING;
  CGridCellAddress m_cellButtonDown;
  CGridCellAddress m_cellSelectionStart;
  CGridCellAddress m_cellFocus;
  int m_nWheelLines = 3;
  std::map<std::uint64_t, CGridCellAddress> m_mapSelected;
  std::map<std::uint64_t, CGridCellAddress> m_mapPrevSelected;
  CGridCellAddress m_cellLastDragOver;

 protected:
  // Hooks for the window.
  virtual long SendMessageToParent(int row, int col, int code) { return 0; }
  virtual void OnCellChanged(int row, int col) {}
  virtual void OnFocusMoved(const CGridCellAddress& oldCell, const CGridCellAddress& newCell) {}
  virtual void OnLayoutChanged() {}
  virtual void OnBeforeStructureChange() {}
  // The cells of a row added by SetRowCountDeferred were just made, with the
  // format of the row above them when they were added.
  virtual void OnRowCellsMade(int row) {}
  // The write-through of a stored text; answers what SetItemText returns.
  virtual bool OnItemTextStored(int row, int col) { return !m_profile.bBinding; }
  // Width and height of a heading measured bold, margins included.
  virtual void MeasureHeading(const std::string& text, int& width, int& height) const;

 private:
  void MarkSizesChanged() const { m_bSumsDirty = true; }
  void RebuildSums() const;
  std::unique_ptr<CGridCell> MakeCell(int row, int col);
  void DestroyCell(std::unique_ptr<CGridCell>& cell, int row, int col);
  bool GrowRows(int nRows, bool deferred);
  // A row added by SetRowCountDeferred has no cells until these make them.
  bool IsDeferredRow(int row) const {
    return m_nDeferredRows > 0 && m_nColumnCount > 0 && m_arRows[static_cast<std::size_t>(row)].empty();
  }
  void MakeDeferredRow(int row);
  void MakeDeferredRows();
  void ForgetDeferredRows(int from, int to);
  void ClearBlockFlags(const std::vector<GridMergeBlock>& blocks);
  void ApplyBlocks(const std::vector<GridMergeBlock>& blocks);
  bool BlockFree(int row, int col, int rowSpan, int colSpan) const;

  CGridProfile m_profile;
  int m_nScrollX = 0;
  int m_nScrollY = 0;
  int m_nClientWidth = 0;
  int m_nClientHeight = 0;
  int m_nMergedBlocks = 0;                  // blocks present; 0 lets structural changes skip the block walk
  int m_nDeferredRows = 0;                  // rows whose cells are not made yet
  std::vector<unsigned> m_deferredFormats;  // per column, the format those rows' cells start with
  mutable bool m_bSumsDirty = true;
  mutable std::vector<long long> m_rowTops;
  mutable std::vector<long long> m_colLefts;
};
