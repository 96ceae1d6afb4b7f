/*
 * Shows the current grade of CMyDoc in one of two grids: the editable class grid for a single
 * class, or the read-only grid for the whole-grade table. OnInitialUpdate creates both grids.
 * ShowCurrentTable picks one from the grade's current class, unloads the other, and records which
 * is shown in m_shown. LayoutGrids sizes the grids and the title. Commands registered in the
 * constructor reach the view through OnCmdMsg, and the edit commands go only to the grid that is
 * shown. Row commands change the class table before the grid; field commands become text commands
 * that the document executes.
 */
#include "shell/VelmarView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

#include "grid/GridCtrl.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ContextMenus.h"
#include "platform/ui/MessageBox.h"
#include "shell/GridCalls.h"
#include "shell/LeftView.h"
#include "shell/MainFrm.h"
#include "shell/ShellDialogs.h"

namespace {
// The class grid's fields that the grid treats apart: 性别 holds only 男 or
// 女, and a student's 学籍号 offers the row menu.
constexpr const char* kGenderField = "性别";
constexpr const char* kStudentNumberField = "学籍号";
}  // namespace

CMyView::CMyView(CMainFrame& frame, CMyDoc& doc, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_doc(doc), m_tile(QStringLiteral(":/bitmaps/138.png")) {
  resize(100, 100);
  RegisterCommands();
}

CMyView::~CMyView() = default;

void CMyView::RegisterCommands() {
  // Shared by the row commands: each needs the current class to be the table shown.
  auto classShown = [this](CCmdUI& ui) { ui.Enable(IsClassShown()); };
  OnCommand(ID_FILL_SERIES_DOWN, [this] { OnFillSeriesDown(); });
  OnUpdateCommand(ID_FILL_SERIES_DOWN, classShown);
  OnCommand(ID_INSERT_ROW, [this] { OnInsertRow(); });
  OnUpdateCommand(ID_INSERT_ROW, classShown);
  OnCommand(ID_APPEND_ROW, [this] { OnAppendRow(); });
  OnUpdateCommand(ID_APPEND_ROW, classShown);
  OnCommand(ID_DELETE_ROW, [this] { OnDeleteRow(); });
  OnUpdateCommand(ID_DELETE_ROW, classShown);

  OnCommand(ID_DELETE_FIELD, [this] { OnDeleteField(); });
  OnCommand(ID_INSERT_FIELD_BEFORE, [this] { OnInsertField(false); });
  OnCommand(ID_INSERT_FIELD_AFTER, [this] { OnInsertField(true); });
  OnCommand(ID_MODIFY_FIELD, [this] { OnModifyField(); });
  OnCommand(ID_MOVE_FIELD_LEFT, [this] { OnMoveField(true); });
  // A field can move left only from column 1 onward, and right only from a column before the last.
  OnUpdateCommand(ID_MOVE_FIELD_LEFT,
                  [this](CCmdUI& ui) { ui.Enable(IsClassShown() && m_pInputGrid->GetFocusColumn() > 0); });
  OnCommand(ID_MOVE_FIELD_RIGHT, [this] { OnMoveField(false); });
  OnUpdateCommand(ID_MOVE_FIELD_RIGHT, [this](CCmdUI& ui) {
    ui.Enable(IsClassShown() && m_pInputGrid->GetFocusColumn() >= 0 &&
              m_pInputGrid->GetFocusColumn() < m_pInputGrid->GetColumnCount() - 1);
  });

  // Sorting needs a current grade and a shown grid with a focus column.
  auto canSort = [this](CCmdUI& ui) {
    const CGridCtrl* grid = GetShownGrid();
    ui.Enable(m_doc.GetCurGrade() && grid && grid->GetFocusColumn() >= 0);
  };
  OnCommand(ID_SORT_ASCENDING, [this] { OnSort(SORT_ASCENDING); });
  OnUpdateCommand(ID_SORT_ASCENDING, canSort);
  OnCommand(ID_SORT_DESCENDING, [this] { OnSort(SORT_DESCENDING); });
  OnUpdateCommand(ID_SORT_DESCENDING, canSort);

  auto gradeCurrent = [this](CCmdUI& ui) { ui.Enable(m_doc.GetCurGrade() != nullptr); };
  OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
  OnUpdateCommand(ID_FILE_PRINT, gradeCurrent);
  OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
  OnUpdateCommand(ID_FILE_PRINT_PREVIEW, gradeCurrent);
  // The printer set-up serves every later print and preview.
  OnCommand(ID_FILE_PRINT_SETUP, [this] { RunPageSetupDialog(this); });
}

// ---- creation and drawing ------------------------------------------------------

void CMyView::OnInitialUpdate() {
  // The title band is w / 12 high and the title sits in its middle three-fifths: for w = 1200 the
  // grid starts at y = 100 and the title runs from 20 to 80.
  const int w = width();
  CRect grid = CRect::FromQRect(rect());
  grid.top = w / 12;
  m_title.m_rect = CRect(0, (w / 12) / 5, grid.right, (w / 12) * 4 / 5);
  // Guarded so a repeated call reuses the grids instead of creating new ones.
  if (!m_pGradeGrid) {
    m_pGradeGrid = new CGridCtrl(0, 0, 0, 0, CGridProfile::Velmar(), this);
    m_pGradeGrid->Create(grid, this, kGridId);
    m_pGradeGrid->SetEditable(false);
    m_pGradeGrid->m_policy.strGenderHeading = kGenderField;
  }
  if (!m_pInputGrid) {
    m_pInputGrid = new CGridCtrl(0, 0, 0, 0, CGridProfile::Velmar(), this);
    m_pInputGrid->Create(grid, this, kGridId);
    m_pInputGrid->SetEditable(true);
    m_pInputGrid->EnableDragAndDrop(true);
    m_pInputGrid->m_strRole = kClassGridRole;
    CGridPolicy& policy = m_pInputGrid->m_policy;
    policy.strGenderHeading = kGenderField;
    policy.fieldMenu = FieldMenu();
    policy.strRecordField = kStudentNumberField;
    policy.recordMenu = StudentRowMenu();
  }
  m_frame.m_pRightView = this;
  if (!GetAppMainWindow()) SetAppMainWindow(&m_frame);
  m_frame.setWindowTitle(QString::fromUtf8(CMyDoc::kTitle));
  // The file is shown here only when neither grid holds a table and no command-line path waits;
  // OnFirstDraw handles that path.
  if (!m_pInputGrid->m_pTable && !m_pGradeGrid->m_pTable && !m_doc.m_strPath.empty() && !m_doc.HasCommandLinePath()) {
    ShowCurrentTable();
    m_doc.UpdateTitle();
  } else {
    m_pInputGrid->hide();
    m_pGradeGrid->hide();
  }
}

void CMyView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!m_tile.isNull()) painter.drawTiledPixmap(rect(), m_tile);
  if (!m_bFirstDrawDone) {
    // The start dialog and the command-line file wait until this paint is
    // over: a modal dialog must not run inside a paint.
    m_bFirstDrawDone = true;
    // The frame gets its document pointer at the first paint.
    m_frame.m_pDoc = &m_doc;
    QTimer::singleShot(0, this, [this] { OnFirstDraw(); });
  }
  m_title.Draw(painter);
  if (m_pInputGrid) {
    painter.setPen(QPen(Qt::black, 1));
    // The line runs along the bottom of m_rcGrid, the place LayoutGrids last gave the class grid.
    painter.drawLine(m_rcGrid.left, m_rcGrid.bottom, m_rcGrid.right, m_rcGrid.bottom);
  }
}

void CMyView::OnFirstDraw() {
  // A command-line file that fails to open falls back to the start dialog. With no file open at
  // all, the start dialog shows.
  if (m_doc.HasCommandLinePath()) {
    if (!m_doc.OpenCommandLinePath()) m_doc.ShowStartDialog();
  } else if (m_doc.m_strPath.empty()) {
    m_doc.ShowStartDialog();
  }
  m_frame.UpdateCommandStates();
}

void CMyView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutGrids();
}

// ---- showing tables ------------------------------------------------------------------

int CMyView::ShowCurrentTable() {
  // Returns 1 once a table is shown, 0 when nothing could be shown.
  CGradeCj* grade = m_doc.GetCurGrade();
  if (!grade || !m_pInputGrid || !m_pGradeGrid) return 0;
  const std::string name = grade->m_strName;
  // Showing a table is not a change of the file.
  const int modified = m_doc.m_bModified;
  std::string title;
  if (grade->m_nCurClass < 0) {
    // With one class and none current, the highest slot that holds a class becomes current: slots
    // 0 to 2 empty and slot 3 filled gives 3.
    if (grade->m_nClassCount == 1) {
      int last = -1;
      for (int k = 0; k < CGradeCj::kSlots; ++k)
        if (grade->GetClass(k)) last = k;
      if (last < 0) return 0;
      grade->m_nCurClass = last;
    } else {
      // The hidden class grid lets go of its class: only the shown grid may
      // hold a table that another command could free.
      gridcalls::UnloadTable(*m_pInputGrid);
      m_frame.SetInputTable(nullptr, nullptr);
      // The grade table is rebuilt before every load, so it reflects the classes as they are now.
      grade->BuildGradeTable();
      m_pGradeGrid->LoadTable(grade->m_pGradeTable.get());
      m_pGradeGrid->show();
      m_pInputGrid->hide();
      title = name + "学生成绩汇总表";
      m_pGradeGrid->m_strTitle = name + "全体学生成绩表";
      m_frame.ShowInputWnd(false);
      m_shown = Shown::Grade;
    }
  }
  // Also reached after the single-class choice above.
  if (grade->m_nCurClass >= 0) {
    CCjTable* cls = grade->GetClass(grade->m_nCurClass);
    // The flag is restored on this path too, although nothing was shown.
    if (!cls) {
      m_doc.m_bModified = modified;
      return 0;
    }
    gridcalls::UnloadTable(*m_pGradeGrid);
    m_pInputGrid->LoadTable(cls);
    m_pGradeGrid->hide();
    m_pInputGrid->show();
    title = name + cls->m_strLabel + "成绩登分统计表";
    m_frame.SetInputTable(cls, m_pInputGrid);
    m_shown = Shown::Class;
  }
  m_title.m_strText = title;
  m_doc.m_bModified = modified;
  if (m_frame.m_pLeftView) m_frame.m_pLeftView->SelectCurrent();
  return 1;
}

void CMyView::Refresh() {
  ShowCurrentTable();
  InvalidateTitle();
  LayoutGrids();
}

void CMyView::ClearView() {
  for (CGridCtrl* grid : {m_pInputGrid, m_pGradeGrid}) {
    if (!grid) continue;
    // The classes may already be gone: the grid lets go first, so that an
    // edit still open lands in the grid alone.
    gridcalls::UnloadTable(*grid);
    grid->EndEditing();
    grid->hide();
  }
  m_frame.SetInputTable(nullptr, nullptr);
  m_frame.ShowInputWnd(false);
  m_shown = Shown::None;
  SetTitleText(std::string());
}

void CMyView::SetTitleText(const std::string& text) {
  m_title.m_strText = text;
  InvalidateTitle();
}

void CMyView::InvalidateTitle() { update(m_title.m_rect.ToQRect()); }

namespace {
// The strip that holds the line drawn along the bottom of the grid's place.
QRect LineStrip(const CRect& grid) { return QRect(grid.left, grid.bottom - 1, grid.Width() + 1, 2); }
}  // namespace

// Only what moved is drawn again: the grids repaint themselves, and a class
// switch, which keeps the place, redraws no background of the view.
void CMyView::LayoutGrids() {
  const int w = width();
  CRect grid = CRect::FromQRect(rect());
  // Here the band is w / 15: for w = 1200 the grid starts at y = 80 and the title runs from 16 to
  // 64.
  grid.top = w / 15;
  const CRect title(0, (w / 15) / 5, w, (w / 15) * 4 / 5);
  if (title != m_title.m_rect) {
    update(m_title.m_rect.ToQRect());
    m_title.m_rect = title;
    update(title.ToQRect());
  }
  if (m_pInputGrid && m_pInputGrid->m_pTable) {
    // Display width × 14 pixels. For w = 1200 and a width of 50, d = 700 and m = (500 / 2) / 2 =
    // 125, so the grid spans 125 to 1075 and its bottom rises by 62.
    const int d = m_pInputGrid->m_pTable->GetDisplayWidth() * 14;
    if (d < w - 50) {
      const int m = ((w - d) / 2) / 2;
      grid.left += m;
      grid.right -= m;
      grid.bottom -= m / 2;
    }
    m_pInputGrid->setGeometry(grid.ToQRect());
    m_pInputGrid->FitColumnsToFieldWidths();
    if (grid != m_rcGrid) {
      update(LineStrip(m_rcGrid));
      m_rcGrid = grid;
      update(LineStrip(grid));
    }
  }
  if (m_pInputGrid) m_pInputGrid->ResetScrollBars();
  // The grade grid takes the same rectangle, which has margins only when the class grid holds a
  // table.
  if (m_pGradeGrid) m_pGradeGrid->setGeometry(grid.ToQRect());
}

void CMyView::ReloadClassGrid() {
  CGradeCj* grade = CurrentGradeWithClass();
  if (!grade || !m_pInputGrid) return;
  CCjTable* cls = grade->GetClass(grade->m_nCurClass);
  if (!cls) return;
  m_pInputGrid->LoadTable(cls);
  LayoutGrids();
  m_pInputGrid->viewport()->update();
}

// ---- state ------------------------------------------------------------------------------

CGradeCj* CMyView::CurrentGradeWithClass() const {
  CGradeCj* grade = m_doc.GetCurGrade();
  // Null while the whole-grade table is current, since m_nCurClass is then negative.
  return grade && grade->m_nCurClass >= 0 ? grade : nullptr;
}

bool CMyView::IsClassShown() const {
  const CGradeCj* grade = CurrentGradeWithClass();
  // The grid must hold exactly the current class, so a pointer left over from an earlier class
  // does not count.
  return grade && m_shown == Shown::Class && m_pInputGrid && m_pInputGrid->m_pTable &&
         m_pInputGrid->m_pTable == grade->GetClass(grade->m_nCurClass);
}

CCjTable* CMyView::ShownClassTable() const { return IsClassShown() ? m_pInputGrid->m_pTable : nullptr; }

CGridCtrl* CMyView::GetShownGrid() const {
  if (IsClassShown()) return m_pInputGrid;
  if (m_shown == Shown::Grade && m_pGradeGrid && m_pGradeGrid->m_pTable) return m_pGradeGrid;
  return nullptr;
}

void CMyView::EndEditing() {
  for (CGridCtrl* grid : {m_pInputGrid, m_pGradeGrid})
    if (grid) grid->EndEditing();
}

void CMyView::FocusShownGrid() {
  if (CGridCtrl* grid = GetShownGrid()) grid->setFocus();
  else setFocus();
}

// ---- routing ------------------------------------------------------------------------------

bool CMyView::OnCmdMsg(unsigned id, CCmdUI* ui) {
  if (GridCmdMsg(id, ui)) return true;
  return OwnCmdMsg(id, ui);
}

bool CMyView::GridCmdMsg(unsigned id, CCmdUI* ui) {
  // Only these five edit commands go to a grid; every other command goes to OwnCmdMsg.
  if (id != ID_EDIT_CUT && id != ID_EDIT_COPY && id != ID_EDIT_PASTE && id != ID_EDIT_CLEAR && id != ID_EDIT_SELECT_ALL)
    return false;
  // Only the grid the user sees answers: a hidden grid's selection is not
  // the user's.
  CGridCtrl* grid = GetShownGrid();
  if (!grid) return false;
  // A non-null ui asks only whether the command is enabled; null runs the command.
  if (ui) {
    const bool selected = grid->IsValid(grid->GetSelectedCellRange());
    const bool editable = grid->IsEditable();
    switch (id) {
      case ID_EDIT_COPY: ui->Enable(selected); break;
      case ID_EDIT_CUT:
      case ID_EDIT_CLEAR: ui->Enable(editable && selected); break;
      case ID_EDIT_PASTE: {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // The paste starts at the focus cell, which must be able to change.
        ui->Enable(editable && grid->IsCellEditable(grid->GetFocusCell()) && data && data->hasText());
        break;
      }
      // Select all needs at least one row below the fixed rows.
      default: ui->Enable(grid->GetRowCount() > grid->GetFixedRowCount()); break;
    }
    return true;
  }
  switch (id) {
    case ID_EDIT_CUT: grid->OnEditCut(); break;
    case ID_EDIT_COPY: grid->OnEditCopy(); break;
    case ID_EDIT_PASTE: grid->OnEditPaste(); break;
    case ID_EDIT_CLEAR: grid->OnEditClear(); break;
    default: grid->OnEditSelectAll(); break;
  }
  return true;
}

// ---- rows -----------------------------------------------------------------------------------

void CMyView::AfterRowChange() {
  // Row changes can move the rows that formulas read, so every formula is recalculated. The file
  // counts as modified.
  m_pInputGrid->RecalcAllFormulas();
  m_pInputGrid->ResetScrollBars();
  m_pInputGrid->viewport()->update();
  m_doc.m_bModified = 1;
}

void CMyView::OnInsertRow() {
  CCjTable* table = ShownClassTable();
  if (!table) return;
  // An open edit is stored first, while the grid's rows still match the
  // table's.
  m_pInputGrid->EndEditing();
  if (m_pInputGrid->GetFocusColumn() < 0) return;
  const int r = m_pInputGrid->GetFocusRow();
  // Grid row r is table row r - 1, because grid row 0 is the heading.
  if (r < 1 || r > table->GetRowCount()) return;
  // The new row takes the height of the row it pushes down.
  const int height = m_pInputGrid->GetRowHeight(r);
  // The table row goes in first, so that the grid never shows a row the
  // table does not have.
  if (table->InsertRow(r - 1) != r - 1) return;
  m_pInputGrid->InsertRow(std::string(), r);
  m_pInputGrid->SetRowHeight(r, height);
  AfterRowChange();
}

void CMyView::OnAppendRow() {
  CCjTable* table = ShownClassTable();
  if (!table) return;
  m_pInputGrid->EndEditing();
  table->AddRow();
  // One grid row per table row, plus the heading row.
  m_pInputGrid->SetRowCount(table->GetRowCount() + 1);
  AfterRowChange();
}

void CMyView::OnDeleteRow() {
  CCjTable* table = ShownClassTable();
  if (!table) return;
  m_pInputGrid->EndEditing();
  if (m_pInputGrid->GetFocusColumn() < 0) return;
  const int r = m_pInputGrid->GetFocusRow();
  if (r < 1 || r > table->GetRowCount()) return;
  // If the table refuses the delete, the grid is left untouched.
  if (!table->DeleteRow(r - 1)) return;
  m_pInputGrid->DeleteRow(r);
  AfterRowChange();
}

void CMyView::OnFillSeriesDown() {
  if (!ShownClassTable()) return;
  m_pInputGrid->FillSeriesDown();
}

// ---- subjects ---------------------------------------------------------------------------------

bool CMyView::RunFieldDialog(CFieldDialogData& data) {
  // The name the field has (none for a new one): a file may hold one that
  // no door takes now, and the field keeps it.
  const std::string kept = data.m_strName;
  // Shows the dialog again after each refusal, until the user cancels or the input passes both
  // checks.
  for (;;) {
    if (!GetShellDialogs().RunFieldDialog(&m_frame, data)) return false;
    // The name is normalized before any check, and the normalized name is the one stored.
    data.m_strName = core::ReadName(data.m_strName);
    std::string refusal = CheckFieldDefinition(data.m_strName, data.m_strFormula, kept);
    // Read as the engine reads it: the fields' names as written, full-width
    // forms elsewhere in ASCII.
    std::string stored;
    // The formula is checked only once the name and definition have passed.
    if (refusal.empty()) refusal = data.TakeFormula(data.m_strName, data.m_strFormula, stored);
    if (refusal.empty()) {
      data.m_strFormula = stored;
      return true;
    }
    AfxMessageBox(refusal);
  }
}

// Builds the text the document executes: prefix, index, name, type, length, decimals, the full
// score as FormatFullScore writes it, the formula, and a closing ')'.
std::string CMyView::FieldCommand(const char* prefix, int n, const CFieldDialogData& data) const {
  return std::string(prefix) + core::FormatInt(n) + "," + data.m_strName + "," + std::string(1, data.m_chType) + "," +
         core::FormatInt(data.m_nLength) + "," + core::FormatInt(data.m_nDecimals) + "," +
         FormatFullScore(data.m_dMaximum) + "," + data.m_strFormula + ")";
}

// -1 matches no field, so every name is returned.
std::vector<std::string> CMyView::FieldNamesExcept(int index) const {
  std::vector<std::string> names;
  const CGradeCj* grade = CurrentGradeWithClass();
  for (int i = 0; grade && i < grade->GetFieldCount(); ++i)
    if (i != index) names.push_back(grade->GetField(i)->m_szName);
  return names;
}

void CMyView::StoreTeacher(int index, const std::string& teacher) {
  CGradeCj* grade = CurrentGradeWithClass();
  // The teachers are part of the file, also when nothing else of the field changed.
  if (grade && grade->SetTeacher(grade->m_nCurClass, index, teacher)) m_doc.m_bModified = 1;
}

void CMyView::OnDeleteField() {
  if (!ShownClassTable()) return;
  // The focus column is taken as the field's index.
  const int n = m_pInputGrid->GetFocusColumn();
  if (n < 0) return;
  m_pInputGrid->EndEditing();
  m_doc.ExecuteCommand("DeleteField(" + core::FormatInt(n) + ")");
}

void CMyView::OnMoveField(bool left) {
  if (!ShownClassTable()) return;
  const int n = m_pInputGrid->GetFocusColumn();
  if (n < 0) return;
  m_pInputGrid->EndEditing();
  m_doc.ExecuteCommand(std::string(left ? "MoveLeft(" : "MoveRight(") + core::FormatInt(n) + ")");
}

void CMyView::OnInsertField(bool after) {
  if (!ShownClassTable()) return;
  const int n = m_pInputGrid->GetFocusColumn();
  if (n < 0) return;
  m_pInputGrid->EndEditing();
  CFieldDialogData data;
  data.m_strCaption = "插入字段!";
  data.m_chType = 'N';
  data.m_nLength = 5;
  data.m_nDecimals = 1;
  data.m_dMaximum = 100;
  data.m_fieldNames = FieldNamesExcept(-1);
  if (!RunFieldDialog(data)) return;
  const char* prefix = after ? "InsertFieldAfter(" : "InsertFieldBefor(";
  // The teacher belongs to the new field's index: n + 1 when inserting after, n when inserting
  // before.
  if (m_doc.ExecuteCommand(FieldCommand(prefix, n, data))) StoreTeacher(after ? n + 1 : n, data.m_strTeacher);
}

void CMyView::OnModifyField() {
  CCjTable* table = ShownClassTable();
  if (!table) return;
  const int n = m_pInputGrid->GetFocusColumn();
  const CGradeCj* grade = CurrentGradeWithClass();
  const CFieldRecord* field = grade ? grade->GetField(n) : nullptr;
  if (!field) return;
  m_pInputGrid->EndEditing();
  CFieldDialogData data;
  data.m_strCaption = "修改字段!";
  data.m_chType = field->m_chType;
  data.m_strName = field->m_szName;
  data.m_nLength = field->m_nWidth;
  data.m_nDecimals = field->m_nDecimals;
  data.m_dMaximum = field->m_dFullScore;
  data.m_strFormula = field->m_szFormula;
  data.m_strStoredFormula = field->m_szFormula;
  data.m_fieldNames = FieldNamesExcept(n);
  // A class may hold fewer teacher entries than fields; a field beyond them starts with no
  // teacher.
  if (n < static_cast<int>(table->m_teachers.size()))
    data.m_strTeacher = table->m_teachers[static_cast<std::size_t>(n)];
  if (!RunFieldDialog(data)) return;
  if (m_doc.ExecuteCommand(FieldCommand("ModiField(", n, data))) StoreTeacher(n, data.m_strTeacher);
}

// ---- sorting and printing -----------------------------------------------------------------------

void CMyView::OnSort(int order) {
  CGradeCj* grade = m_doc.GetCurGrade();
  CGridCtrl* grid = GetShownGrid();
  if (!grade || !grid) return;
  const int col = grid->GetFocusColumn();
  if (col < 0) return;
  grid->EndEditing();
  // The whole-grade table is the grade's own: a report may have rebuilt it
  // since the grid was loaded.
  CCjTable* table = grid == m_pGradeGrid ? grade->m_pGradeTable.get() : grid->m_pTable;
  if (!table) return;
  // The table is sorted, the sort order applied, and then the grid reloads the table to show the
  // new row order.
  table->Sort(col, order);
  table->ApplySortOrder();
  grid->LoadTable(table);
  grid->viewport()->update();
}

void CMyView::OnFilePrint() {
  // Only the grid on view is printed; with none shown the command does nothing.
  if (CGridCtrl* grid = GetShownGrid()) grid->Print();
}

void CMyView::OnFilePrintPreview() {
  if (CGridCtrl* grid = GetShownGrid()) grid->PrintPreview();
}
