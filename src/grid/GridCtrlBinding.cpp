// A grid bound to a class table: every stored text is written through into
// the table. The table recalculates its own formula columns
// (formula::CClassRecalc); the grid shows the cells that changed.
#include <QCoreApplication>
#include <QStatusTipEvent>
#include <algorithm>
#include <optional>

#include "grid/GridCtrl.h"
#include "grid/core/BindingRules.h"
#include "model/CjTable.h"
#include "model/ClassRecalc.h"
#include "model/FormulaEngine.h"
#include "model/GradeCj.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace {

constexpr unsigned kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr COLORREF kOverFullScore = RGB(255, 0, 0);
constexpr COLORREF kScoreText = RGB(0, 0, 0);

// A score above its field's full score shows in red.
COLORREF ScoreColour(const CFieldRecord& field, const std::string& text) {
  return binding::IsOverFullScore(field, text) ? kOverFullScore : kScoreText;
}

}  // namespace

bool CGridCtrl::IsBound() const { return m_pTable && GetProfile().bBinding; }

// A table without owner grade is shown but never written back, so nothing is
// recalculated in it either.
bool CGridCtrl::Recalculates() const { return IsBound() && m_pTable->m_pGrade && GetProfile().bRecalculation; }

void CGridCtrl::MarkDocumentModified() {
  if (m_pTable && m_pTable->m_pGrade) m_pTable->m_pGrade->MarkDocumentModified();
}

bool CGridCtrl::LoadTable(CCjTable* table) {
  if (!GetProfile().bBinding) return true;
  EndEditing();
  if (!table) {
    m_pTable = nullptr;
    return true;
  }
  if (table->m_pGrade) m_strTitle = table->m_pGrade->m_strName + table->m_strLabel + "成绩表";
  // The class shown again (its fields or results changed) keeps the user's
  // place; another class starts afresh.
  const bool sameTable = table == m_pTable;
  const CGridCellAddress focus = sameTable ? GetFocusCell() : CGridCellAddress(-1, -1);
  m_pTable = table;
  // The old rows go before the table's texts come in, so that no old text
  // is ever written into the new table. A row's cells are made and filled
  // from the table when the row is first shown or asked for
  // (OnRowCellsMade): a whole grade has ten thousand rows, and the user
  // sees a few dozen of them.
  SetRowCount(0);
  SetColumnCount(table->GetColumnCount());
  SetRowCountDeferred(table->GetRowCount() + 1);
  SetFixedRowCount(1);
  SetFixedColumnCount(0);

  std::vector<int> display(static_cast<std::size_t>(table->GetColumnCount()));
  for (int c = 0; c < table->GetColumnCount(); ++c)
    display[static_cast<std::size_t>(c)] = table->GetColumnDisplayWidth(c);
  m_bUserColumnWidths = false;
  const std::vector<int> widths = binding::ComputeColumnWidths(display, frameGeometry().width() - 20);
  for (int c = 0; c < table->GetColumnCount(); ++c) {
    SetColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    const CFieldRecord* field = table->GetField(c);
    SetItemText(0, c, field ? field->m_szName : std::string());
    SetItemFormat(0, c, kCellFormat);
  }
  if (IsValid(focus) && focus.row >= GetFixedRowCount()) SetFocusCell(focus);
  if (!sameTable) ScrollToOrigin();
  return true;
}

// A row of the table shown, as storing each text would leave it: the text,
// centred, and a score above its full score in red. The table already holds
// these texts, so nothing is written back.
void CGridCtrl::OnRowCellsMade(int row) {
  if (!GetProfile().bBinding || !m_pTable || row < 1 || row > m_pTable->GetRowCount()) return;
  const int cols = std::min(GetColumnCount(), m_pTable->GetColumnCount());
  for (int c = 0; c < cols; ++c) {
    CGridCell* cell = GetCell(row, c);
    if (!cell) continue;
    cell->m_strText = m_pTable->GetText(row - 1, c);
    cell->m_nFormat = kCellFormat;
    const CFieldRecord* field = m_pTable->GetField(c);
    if (field && field->IsNumeric()) cell->m_crText = ScoreColour(*field, cell->m_strText);
  }
}

bool CGridCtrl::FitColumnsToFieldWidths() {
  if (!GetProfile().bBinding) return true;
  if (!m_pTable) return false;
  ResetScrollBars();
  const int cols = std::min(GetColumnCount(), m_pTable->GetColumnCount());
  std::vector<int> display(static_cast<std::size_t>(std::max(cols, 0)));
  for (int c = 0; c < cols; ++c) display[static_cast<std::size_t>(c)] = m_pTable->GetColumnDisplayWidth(c);
  const std::vector<int> widths = binding::ComputeColumnWidths(display, GetClientWidth() - 1);
  for (int c = 0; c < cols; ++c) SetColumnWidth(c, widths[static_cast<std::size_t>(c)]);
  viewport()->update();
  return true;
}

std::string CGridCtrl::GetColumnFieldName(int nCol) const {
  if (!IsBound()) return std::string();
  const CFieldRecord* field = m_pTable->GetField(nCol);
  return field ? field->m_szName : std::string();
}

bool CGridCtrl::OnItemTextStored(int row, int col) {
  if (!GetProfile().bBinding) return true;
  if (!m_pTable || !m_pTable->m_pGrade) return false;
  if (row < 1) return true;
  const std::string text = GetItemText(row, col);
  // Only cells the table has are written: a grid row or column beyond it
  // must not make the table grow. The document changes only when a text
  // really does, so showing a class leaves it unmodified.
  if (row - 1 < m_pTable->GetRowCount() && col < m_pTable->GetColumnCount() &&
      m_pTable->GetText(row - 1, col) != text) {
    m_pTable->SetText(row - 1, col, text);
    MarkDocumentModified();
  }
  const CFieldRecord* field = m_pTable->GetField(col);
  if (field && field->IsNumeric()) SetItemFgColour(row, col, ScoreColour(*field, text));
  return true;
}

std::string CGridCtrl::FormatFieldText(int nCol, const std::string& text) const {
  if (!IsBound()) return text;
  return formula::CFormulaEngine(formula::CCjTableRowSource(*m_pTable, 1)).FormatFieldText(nCol, text);
}

bool CGridCtrl::IsNumericColumn(int nCol) const {
  if (!IsBound()) return false;
  const CFieldRecord* field = m_pTable->GetField(nCol);
  return field && field->IsNumeric();
}

namespace {
// 长度, 小数位 and 最大值 of a grid of field definitions.
bool IsFieldSizeColumn(int nCol) { return nCol >= 2 && nCol <= 4; }
constexpr int kFullScoreColumn = 4;

// What a field-definition cell keeps of a typed number: a full score as
// it reads, a length or decimals as the whole number it is (whether the
// field holds them is the dialog's to judge, with the row's size). None
// for what is no such number: "5.5" is refused, not cut to 5, as the
// dialog's check of the row would refuse it.
std::optional<std::string> FieldSizeText(int nCol, const std::string& text) {
  if (nCol == kFullScoreColumn) {
    const std::optional<double> value = core::ReadUserNumber(text);
    if (value) return FormatFullScore(*value);
    return std::nullopt;
  }
  const std::optional<int> value = core::ReadUserInt(text);
  if (value) return core::FormatInt(*value);
  return std::nullopt;
}
}  // namespace

bool CGridCtrl::AcceptsEditText(int, int nCol, const std::string& text, std::string& why) const {
  if (!IsBound() && m_policy.bFieldDefinitions && IsFieldSizeColumn(nCol) && !FieldSizeText(nCol, text)) {
    why = core::FormatMessage(nCol == kFullScoreColumn ? "%s只能填数字" : "%s只能填整数", {GetItemText(0, nCol)});
    return false;
  }
  std::string number;
  if (!IsNumericColumn(nCol) || core::ReadNumberText(text, number)) return true;
  why = core::FormatMessage("%s只能填数字或留空", {m_pTable->GetField(nCol)->m_szName});
  return false;
}

void CGridCtrl::ShowStatusMessage(const std::string& text) {
  // The tip travels up to the main window, whichever program owns the grid.
  QStatusTipEvent tip(QString::fromStdString(text));
  QCoreApplication::sendEvent(this, &tip);
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, const std::string& editText) {
  std::string text = editText;
  if (IsNumericColumn(nCol)) {
    // Full-width digits read as the number they are; text that is no
    // number is never stored (the editor refuses it first).
    std::string number;
    if (!core::ReadNumberText(text, number)) return;
    if (number != core::Trim(text)) text = number;
  }
  if (!IsBound() && m_policy.bFieldDefinitions) {
    // 字段名 类型 长度 小数位 最大值 计算公式.
    if (text == "字符型") {
      for (int c : {3, 4}) {
        SetItemText(nRow, c, std::string());
        SetItemState(nRow, c, GetItemState(nRow, c) | GVIS_READONLY);
        RedrawCell(nRow, c);
      }
    } else if (text == "数值型") {
      for (int c : {3, 4}) ClearCellReadOnly(nRow, c);
    }
    if (IsFieldSizeColumn(nCol)) {
      // The editor refused what is no number; nothing else is made one.
      const std::optional<std::string> value = FieldSizeText(nCol, text);
      if (!value) return;
      text = *value;
    }
  }
  if (IsBound() && !m_policy.strGenderHeading.empty() && GetItemText(0, nCol) == m_policy.strGenderHeading &&
      text != "男" && text != "女") {
    // Typed as a number, odd or even; full-width digits too.
    const std::optional<int> n = core::ReadUserInt(text);
    text = !n || *n <= 0 ? std::string() : (*n % 2 != 0 ? "男" : "女");
  }
  if (text == GetItemText(nRow, nCol)) return;
  text = FormatFieldText(nCol, text);
  SetItemText(nRow, nCol, text);
  if (IsBound()) RecalcDependentCells(nRow, nCol);
}

void CGridCtrl::ShowRecalculated(const formula::CClassRecalc& recalc) {
  if (!recalc.Changed()) return;
  for (const auto& [row, col] : recalc.Changes()) {
    if (row + 1 >= GetRowCount() || col >= GetColumnCount()) continue;
    SetItemText(row + 1, col, m_pTable->GetText(row, col));
    RedrawCell(row + 1, col);
  }
  MarkDocumentModified();
}

void CGridCtrl::RecalcDependentCells(int nRow, int nCol) {
  if (!Recalculates() || !IsValid(nRow, nCol) || nRow < GetFixedRowCount()) return;
  formula::CClassRecalc recalc(*m_pTable);
  recalc.RecalcAfterEdit(nRow - 1, nCol);
  ShowRecalculated(recalc);
}

void CGridCtrl::RecalcAllFormulas() {
  if (!Recalculates()) return;
  formula::CClassRecalc recalc(*m_pTable);
  recalc.RecalcAll();
  ShowRecalculated(recalc);
}

int CGridCtrl::FindFieldColumn(const std::string& name) const {
  if (!IsBound()) return -1;
  return formula::CFormulaEngine(formula::CCjTableRowSource(*m_pTable, 1)).FindFieldColumn(name);
}
