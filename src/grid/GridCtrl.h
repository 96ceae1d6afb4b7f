#pragma once
// The spreadsheet-like grid window of both programs. The cells, selection,
// merged blocks and geometry live in CGridModel (grid/core); this class adds
// the window: painting, scroll bars, mouse, keyboard, timers, the in-place
// editors and the title tip. Qt's event handlers translate each event and
// call the grid's own handlers (OnLButtonDown, OnKeyDown, OnChar, ...).
#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/GridPolicy.h"
#include "grid/core/GridKeys.h"
#include "grid/core/GridModel.h"
#include "grid/core/GridNavigation.h"
#include "platform/ui/CDC.h"
#include "platform/ui/PrintDriver.h"
#include "platform/ui/WinTypes.h"

class CCjTable;
namespace formula {
class CClassRecalc;
}
class CTitleTip;
class CInPlaceEditor;
class CGridDropTarget;
class CNonNumberFields;
class QMimeData;

// Drop effects of the drag-and-drop handlers.
using DROPEFFECT = unsigned;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;

// Mouse flags of the button handlers.
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;
constexpr unsigned MK_SHIFT = 0x0004;
constexpr unsigned MK_CONTROL = 0x0008;

// Edit styles of the in-place edit box.
constexpr unsigned ES_LEFT = 0x0000;
constexpr unsigned ES_CENTER = 0x0001;
constexpr unsigned ES_RIGHT = 0x0002;

// Scroll codes of the scroll handlers.
enum ScrollCode {
  SB_LINEUP = 0,         // one line up
  SB_LINELEFT = 0,       // one column left
  SB_LINEDOWN = 1,       // one line down
  SB_LINERIGHT = 1,      // one column right
  SB_PAGEUP = 2,         // one page up
  SB_PAGELEFT = 2,       // one page left
  SB_PAGEDOWN = 3,       // one page down
  SB_PAGERIGHT = 3,      // one page right
  SB_THUMBPOSITION = 4,  // thumb released at a position
  SB_THUMBTRACK = 5,     // thumb being dragged
  SB_TOP = 6,            // to the start
  SB_LEFT = 6,           // to the left end
  SB_BOTTOM = 7,         // to the end
  SB_RIGHT = 7,          // to the right end
  SB_ENDSCROLL = 8       // scrolling ended
};

constexpr int GRID_AUTOSCROLL_TIMER = 513;
constexpr int GRID_AUTOSCROLL_PERIOD = 25;
constexpr int GRID_INPLACE_EDIT_ID = 8;
constexpr COLORREF GRID_LINE_COLOUR = RGB(0, 0, 0);

// The block sent with every notification to the owner.
struct CGridNotify {
  QWidget* hwndFrom = nullptr;
  int idFrom = 0;
  int code = 0;
  int iRow = -1;
  int iColumn = -1;
};

// A QFont for a cell's font description.
QFont MakeGridFont(const LOGFONT& lf);

class CGridCtrl;

// The view of a grid's print-preview frame. The program supplies the frames
// through a template; the grid hands the view itself and the window it hid,
// and starts the preview.
class IGridPreviewView {
 public:
  virtual ~IGridPreviewView() = default;
  // The frame that holds the view (a top-level window, not yet shown).
  virtual QWidget* GetFrame() = 0;
  virtual void SetPreviewSource(CGridCtrl* grid, QWidget* hiddenMain) = 0;
  virtual void DoFilePrintPreview() = 0;
};
// Makes a new, hidden preview frame and answers its view.
using GridPreviewTemplate = std::function<IGridPreviewView*()>;

class CGridCtrl : public QAbstractScrollArea, public CGridModel {
  Q_OBJECT

 public:
  CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0,
            const CGridProfile& profile = CGridProfile{}, QWidget* parent = nullptr);
  ~CGridCtrl() override;

  // Creation: places the grid in its parent, gives it its control id and
  // every row and column the default size.
  bool Create(const CRect& rect, QWidget* parent, int nID);
  int GetDlgCtrlID() const { return m_nID; }

  // ------------------------------------------------------------ drawing
  virtual void OnDraw(CDC* pDC);
  void EraseBkgnd(CDC* pDC);
  virtual bool DrawFixedCell(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBk = false);
  virtual bool DrawCell(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBk = false);
  bool RedrawCell(int nRow, int nCol, CDC* pDC = nullptr);
  bool RedrawCell(const CGridCellAddress& cell, CDC* pDC = nullptr) { return RedrawCell(cell.row, cell.col, pDC); }
  bool RedrawRow(int row);
  bool RedrawColumn(int col);
  bool InvalidateCellRect(const CGridCellAddress& cell);

  // ------------------------------------------------------------ geometry
  using CGridModel::GetCellFromPt;
  using CGridModel::GetCellRect;
  // Right and bottom exclusive, as every CRect: Width() is the cell's width.
  bool GetCellRect(int nRow, int nCol, CRect* pRect) const;
  bool GetCellRect(const CGridCellAddress& cell, CRect* pRect) const { return GetCellRect(cell.row, cell.col, pRect); }
  CGridCellAddress GetCellFromPt(CPoint point, bool bAllowFixedCellCheck = true) const;
  bool IsCellVisible(const CGridCellAddress& cell) const { return CGridModel::IsCellVisible(cell.row, cell.col); }
  void EnsureVisible(int nRow, int nCol);
  void EnsureVisible(const CGridCellAddress& cell) { EnsureVisible(cell.row, cell.col); }

  // ------------------------------------------------------------ scrolling and sizing
  int GetScrollPos32(int nBar, bool bGetTrackPos = false) const override;
  bool SetScrollPos32(int nBar, int nPos, bool bRedraw = true);
  void ResetScrollBars();
  // A table newly shown starts at its first row and column.
  void ScrollToOrigin();
  void OnHScroll(int nSBCode);
  void OnVScroll(int nSBCode);
  void OnSize(int nType, int cx, int cy);
  bool AutoSizeColumn(int nCol);
  bool AutoSizeRow(int nRow);
  virtual CSize GetCellExtent(int nRow, int nCol, CDC* pDC = nullptr);
  // The font a cell of `lf` is drawn and measured in; bold for fixed cells.
  QFont CellFont(const LOGFONT& lf, bool bold) const;
  CSize GetTextExtent(const std::string& text, bool bBold = true) const;
  int GetClientWidth() const override;
  int GetClientHeight() const override;

  // ------------------------------------------------------------ font and colours
  void OnSetFont(const LOGFONT& lf);
  QFont OnGetFont() const { return m_fontGrid; }
  void OnSysColorChange();

  // ------------------------------------------------------------ interaction
  CGridCellAddress SetFocusCell(CGridCellAddress cell) override;
  using CGridModel::SetFocusCell;
  bool GoToCell(int nRow, int nCol);
  virtual void OnFixedRowClick(CGridCellAddress& cell);
  virtual void OnFixedColumnClick(CGridCellAddress& cell);
  virtual void OnEditCell(int nRow, int nCol, unsigned nChar);
  virtual void CreateInPlaceEditControl(const CRect& rect, unsigned dwStyle, int nID, int nRow, int nCol,
                                        const std::string& text, unsigned nChar);

  void OnLButtonDown(unsigned nFlags, CPoint point);
  void OnLButtonUp(unsigned nFlags, CPoint point);
  void OnLButtonDblClk(unsigned nFlags, CPoint point);
  void OnMouseMove(unsigned nFlags, CPoint point);
  void OnRButtonDown(unsigned nFlags, CPoint point);
  void OnMouseWheel(unsigned nFlags, int zDelta, CPoint point);
  void OnTimer(int nIDEvent);
  void OnCaptureChanged();
  // Answers whether the key was the grid's; owners call it to move the focus.
  bool OnKeyDown(unsigned nChar, unsigned nRepCnt = 1, unsigned nFlags = 0);
  void OnChar(unsigned nChar, unsigned nRepCnt = 1, unsigned nFlags = 0);
  // End of an in-place edit; the editor hands over its result.
  void OnEndInPlaceEdit(const CGridDispInfo& info, QWidget* editor);

  // ------------------------------------------------------------ in-place editors
  // The open editor, if any. Editors register themselves when they open.
  QWidget* GetInPlaceEditor() const { return m_pEditor; }
  void AttachInPlaceEditor(QWidget* editor);
  // Commits an open editor's text now (no move to another cell).
  void EndEditing();
  // Modifier keys as of the event being handled (or as told by an editor).
  void SetKeyModifiers(Qt::KeyboardModifiers m) { m_keyModifiers = m; }
  CTitleTip* GetTitleTip() const { return m_pTitleTip.get(); }

  // ------------------------------------------------------------ binding to a class table
  // Binds the grid to the class table and fills it: one column per field,
  // a heading row of field names, one row per student. An open edit is
  // stored first. Always true.
  bool LoadTable(CCjTable* table);
  // Spreads the client width over the columns by the fields' display
  // widths; false when unbound.
  virtual bool FitColumnsToFieldWidths();
  // Name of the field shown in a column of a bound grid; empty when unbound.
  virtual std::string GetColumnFieldName(int nCol) const;
  // The text as column nCol's field stores it.
  std::string FormatFieldText(int nCol, const std::string& text) const;
  virtual void OnEndEditCell(int nRow, int nCol, const std::string& text);
  // Whether column nCol of a bound grid holds a numeric field, whose cells
  // take numbers or nothing.
  bool IsNumericColumn(int nCol) const;
  // Whether an in-place editor may end with `text` in (nRow, nCol); when
  // not, `why` says so in a few words for the status bar.
  bool AcceptsEditText(int nRow, int nCol, const std::string& text, std::string& why) const;
  // A short note in the status bar of the window around the grid.
  void ShowStatusMessage(const std::string& text);
  // Recalculates, in grid row nRow, every formula column that names the
  // field of column nCol, and their dependents.
  void RecalcDependentCells(int nRow, int nCol);
  // Every formula column for every row, each column after the ones it names.
  void RecalcAllFormulas();
  // Column of the named field (the last when names repeat); -1 when none or unbound.
  int FindFieldColumn(const std::string& name) const;

  // ------------------------------------------------------------ clipboard, drag and drop
  virtual bool CutSelectedText();
  virtual bool ClearSelectedText();
  // The selection as text/plain (new; the caller owns it); null without a
  // valid selection.
  virtual QMimeData* CopyTextFromGrid();
  // Writes the text from the start cell on; false when the start cell is
  // invalid or not editable, or the data holds no text.
  virtual bool PasteTextToGrid(CGridCellAddress start, const QMimeData* data);
  virtual void OnEditCut();
  virtual void OnEditClear();
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnEditSelectAll();
  virtual void OnBeginDrag();
  // Drop side: keyState carries MK_CONTROL; points are client coordinates.
  DROPEFFECT OnDragEnter(const QMimeData* data, unsigned keyState, CPoint point);
  DROPEFFECT OnDragOver(const QMimeData* data, unsigned keyState, CPoint point);
  void OnDragLeave();
  // The effect really done: NONE when refused, COPY when a move could not
  // place every field (so the source keeps its cells).
  DROPEFFECT OnDrop(const QMimeData* data, DROPEFFECT dropEffect, CPoint point);

  // ------------------------------------------------------------ other additions
  // The grade view's "向下序列填充": counts the focus cell's text down its column.
  void FillSeriesDown();
  static std::string IncrementNumberText(const std::string& text);
  void RemoveScrollBarStyles();

  // ------------------------------------------------------------ printing
  // Prints the whole grid after the print dialog.
  void Print();
  // Opens the grid's print preview, or brings the open one to the front.
  void PrintPreview();
  // The print job without a dialog, onto the given printer. False when
  // nothing was printed.
  bool PrintTo(QPrinter& printer, bool preview = false);
  CPrintCallbacks GetPrintCallbacks();
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintColumnHeadings(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintHeader(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintFooter(CDC* pDC, CPrintInfo* pInfo);
  // The preview frames of every grid; set once by the program.
  static void SetPreviewTemplate(GridPreviewTemplate previewTemplate);
  // Called by the preview view when its preview has ended.
  void OnPreviewClosed() { m_bPreviewOpen = false; }

  // ------------------------------------------------------------ Excel export
  // The bound table, column by column: field names, then texts or numbers
  // by field type. False when the grid is not bound or the file could not
  // be written; then `error` (when given) says why the file could not be.
  // A profile without workbooks writes nothing and answers true.
  bool ExportTableToExcel(const std::string& path, std::string* error = nullptr);
  // The ranking table: two heading rows of labels, then labels for the
  // columns whose heading spans both rows and numbers for the others. False
  // when the policy does not ask for it or the file could not be written
  // (`error`, when given, says why).
  bool ExportSortTableToExcel(const std::string& path, std::string* error = nullptr);

  QFont m_fontPrinter;
  CSize m_sizePrintChar;
  CSize m_sizePaper;
  CSize m_sizePrintPage;
  int m_nPrintPageHeight = 0;
  std::vector<int> m_printPageStarts;  // first data row (0-based) of every page

  // Members beyond the model's.
  CCjTable* m_pTable = nullptr;
  // What the owning window wants of this grid; it sets it after creating it.
  CGridPolicy m_policy;
  void* m_pPreviewTemplate = nullptr;
  bool m_bPreviewOpen = false;
  // Esc with no editor open closes the window around the grid (the ranking
  // and report-card windows ask for it); elsewhere the grid keeps Esc, so a
  // dialog with a grid is never closed by a key meant for the grid.
  bool m_bEscClosesWindow = false;
  COLORREF m_crSysWindowText = 0;
  COLORREF m_crSysWindow = 0;
  COLORREF m_crSysButtonFace = 0;
  COLORREF m_crSysButtonShadow = 0;
  QFont m_fontGrid;
  CPoint m_ptButtonDown;
  CPoint m_ptLastMouse;
  int m_nAutoScrollTimer = 0;

 signals:
  // The notification to the owner (CGridNotify codes GVN_*).
  void gridNotify(const CGridNotify& notify);
  // A left-button release over a valid cell.
  void gridCommand(int id);

 protected:
  // Model hooks.
  long SendMessageToParent(int row, int col, int code) override;
  void OnCellChanged(int row, int col) override;
  void OnFocusMoved(const CGridCellAddress& oldCell, const CGridCellAddress& newCell) override;
  void OnLayoutChanged() override;
  void OnBeforeStructureChange() override;
  void MeasureHeading(const std::string& text, int& width, int& height) const override;
  // The write-through of a bound grid.
  bool OnItemTextStored(int row, int col) override;
  void OnRowCellsMade(int row) override;
  // Runs the drag; answers the effect the target reported. Takes the data.
  virtual Qt::DropAction DoDragDrop(QMimeData* data, Qt::DropActions allowed);

  // Qt events.
  bool event(QEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  // Qt sends a second press before the double-click event where Windows sent
  // only the double click; the double click then sees the mode from before
  // that press. -1 once the button is released.
  int m_nModeBeforePress = -1;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;

  bool ShiftHeld() const { return (m_keyModifiers & Qt::ShiftModifier) != 0; }
  bool ControlHeld() const { return (m_keyModifiers & Qt::ControlModifier) != 0; }

 private:
  void OnScroll(int bar, int nSBCode);
  void OnScrollAction(int bar, int action);
  void TakeFocusEndingEdit();
  void ShowTitleTipAt(CPoint point);
  void HideTitleTip();
  void SetMouseCursorForMode();
  void ScrollAfterKey(unsigned vk, bool shift, bool lineChange);
  void DrawGridLines(CDC* pDC, const CGridCellRange& visible, const GridRect& visRect);
  void PrintCellStrip(CDC* pDC, int firstRow, int lastRow, int top, bool fixed);
  CRect PrintedBlockPart(const CRect& block) const;
  static unsigned MouseFlags(const QMouseEvent* e);
  bool IsBound() const;
  bool Recalculates() const;
  // Shows the cells a recalculation of the bound table changed.
  void ShowRecalculated(const formula::CClassRecalc& recalc);
  void MarkDocumentModified();
  // Fields bound for numeric cells that hold no number are stored empty and
  // counted in `left`.
  int PasteText(const CGridCellAddress& start, const std::string& text, bool* allPlaced, CNonNumberFields* left);
  void SetDropHighlight(const CGridCellAddress& cell, bool on);

  int m_nID = 100;
  // The rows [first, last) of the strip being printed; none when equal.
  int m_nPrintStripFirst = 0;
  int m_nPrintStripLast = 0;
  // The user has set a column's width (border drag or double click): a bound
  // grid keeps the widths until its table is loaded again or the grid itself
  // is resized. A scroll bar coming or going resizes only the viewport.
  bool m_bUserColumnWidths = false;
  QSize m_sizeLastOuter;
  bool m_bDestroying = false;
  bool m_bCommitting = false;
  QPointer<QWidget> m_pEditor;
  std::unique_ptr<CTitleTip> m_pTitleTip;
  QTimer m_autoScrollTimer;
  CWheelAccumulator m_wheel;
  Qt::KeyboardModifiers m_keyModifiers = Qt::NoModifier;
  CPoint m_ptCursor;         // last pointer position seen, also outside the window
  int m_nResizeTarget = -1;  // row or column being resized
  int m_nBandPos = -1;       // resize band position while resizing
  mutable LOGFONT m_lfCached;
  mutable QFont m_fontCached;
  mutable bool m_bFontCached = false;
  CShapedTextCache m_shapedText;
  std::unique_ptr<CGridDropTarget> m_dropTarget;
};
