#include "summary/AllStudentList.h"

#include <QPushButton>
#include <algorithm>
#include <functional>
#include <unordered_set>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "model/CjTable.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "summary/ProgressPacer.h"
#include "summary/model/School.h"

namespace {

constexpr unsigned kCellFormat = 0x8025;  // centred, vertically centred, single line, end ellipsis
constexpr const char* kPreparing = "正在对所有学生汇总处理，并排名显示，请稍候";

// What the list shows of a ranked table: the school of each row, then its
// texts; the "=index" column shows the rank among the table.
class CListedTable {
 public:
  explicit CListedTable(const CCjTable& table) : m_table(table) {
    for (int i = 0; i < table.GetFieldCount(); ++i) {
      const CFieldRecord* field = table.GetField(i);
      if (field->m_szName == "总分") m_nTotalCol = i;
      if (core::StartsWith(field->m_szFormula, "=index")) m_nRankCol = i;
    }
    m_bRanks = table.m_bShowsRankColumns && m_nTotalCol >= 0 && m_nRankCol >= 0;
  }
  int Rows() const { return m_table.GetRowCount(); }
  int Fields() const { return m_table.GetFieldCount(); }
  const CDataRow* Row(int row) const { return m_table.GetRow(row); }
  const CSchool* School(int row) const {
    const CDataRow* r = m_table.GetRow(row);
    return r ? r->m_pSchool : nullptr;
  }
  static const std::string& SchoolName(const CSchool* school) { return school ? school->m_strName : kNone; }
  // The text of a field, in `scratch` when it is made rather than stored.
  const std::string& Text(int row, int field, std::string& scratch) const {
    return Text(m_table.GetRow(row), field, scratch);
  }
  const std::string& Text(const CDataRow* row, int field, std::string& scratch) const {
    const CDataCell* cell = row ? row->GetCell(m_bRanks && field == m_nRankCol ? m_nTotalCol : field) : nullptr;
    if (!m_bRanks || field != m_nRankCol) return cell ? cell->m_strText : kNone;
    return scratch = cell ? core::FormatInt(cell->m_nGradeRank) : std::string();
  }

 private:
  static inline const std::string kNone;
  const CCjTable& m_table;
  int m_nTotalCol = -1;
  int m_nRankCol = -1;
  bool m_bRanks = false;
};

// The rows in the order they lie in memory rather than the ranking's, which
// goes back and forth between the classes: reading them takes half the time.
std::vector<const CDataRow*> RowsInMemoryOrder(const CListedTable& listed) {
  std::vector<const CDataRow*> rows(static_cast<std::size_t>(listed.Rows()));
  for (int j = 0; j < listed.Rows(); ++j) rows[static_cast<std::size_t>(j)] = listed.Row(j);
  std::sort(rows.begin(), rows.end(), std::less<const CDataRow*>());
  return rows;
}

// Widens widths[i + 1] to every text of field i; answers the schools met.
std::unordered_set<const CSchool*> MeasureFields(const CListedTable& listed, CCellTextMeter& meter,
                                                 std::vector<int>& widths, CProgressPacer& progress) {
  std::unordered_set<const CSchool*> schools;
  std::vector<std::string> widest(static_cast<std::size_t>(listed.Fields()));
  std::string scratch;
  const std::vector<const CDataRow*> rows = RowsInMemoryOrder(listed);
  const CSchool* last = nullptr;
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const CSchool* school = rows[j] ? rows[j]->m_pSchool : nullptr;
    if (j == 0 || school != last) schools.insert(last = school);
    for (int i = 0; i < listed.Fields(); ++i) {
      const std::string& text = listed.Text(rows[j], i, scratch);
      if (text.empty()) continue;
      const int width = meter.Width(text);
      if (width <= widths[static_cast<std::size_t>(i) + 1]) continue;
      widths[static_cast<std::size_t>(i) + 1] = width;
      widest[static_cast<std::size_t>(i)] = text;
    }
    progress.Advance(static_cast<long long>(j) + 1, static_cast<long long>(rows.size()));
  }
  // Laid out whole, the widest text may take a pixel more than its
  // characters apart.
  for (std::size_t i = 0; i < widest.size(); ++i)
    if (!widest[i].empty()) widths[i + 1] = std::max(widths[i + 1], meter.ExactWidth(widest[i]));
  return schools;
}

}  // namespace

// The list's grid. A ranking of every student of a city runs past a hundred
// thousand rows, of which a window shows a few dozen: as in Velmar's grade
// grid, a row's cells are made and filled from the table only when the row
// is first shown or asked for.
class CAllStudentGrid : public CGridCtrl {
 public:
  explicit CAllStudentGrid(QWidget* parent) : CGridCtrl(0, 0, 0, 0, CGridProfile::Tovik(), parent) {}
  void SetTable(const CCjTable& table) { m_listed = std::make_unique<CListedTable>(table); }
  const CListedTable* Listed() const { return m_listed.get(); }

 protected:
  void OnRowCellsMade(int row) override {
    if (!m_listed || row < 1 || row > m_listed->Rows()) return;
    const int j = row - 1;
    std::string scratch;
    SetCellText(row, 0, CListedTable::SchoolName(m_listed->School(j)));
    for (int i = 0; i < m_listed->Fields(); ++i) SetCellText(row, i + 1, m_listed->Text(j, i, scratch));
  }

 private:
  void SetCellText(int row, int col, const std::string& text) {
    if (CGridCell* cell = GetCell(row, col)) {
      cell->m_strText = text;
      cell->m_nFormat = kCellFormat;
    }
  }

  std::unique_ptr<CListedTable> m_listed;
};

CAllStudentList::CAllStudentList(QWidget* parent)
    : QDialog(parent),
      m_grid(new CAllStudentGrid(this)),
      m_btnOk(new QPushButton(QStringLiteral("确定"), this)),
      m_btnCancel(new QPushButton(QStringLiteral("取消"), this)) {
  setWindowTitle(QStringLiteral("全体学生排名表"));
  m_grid->Create(CRect(12, 12, 112, 112), this, 1080);
  m_grid->m_bEscClosesWindow = true;
  m_grid->setObjectName(QStringLiteral("1080"));
  connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CAllStudentList::showEvent(QShowEvent* event) {
  if (!m_bInitialised) {
    m_bInitialised = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void CAllStudentList::OnInitDialog() {
  if (!m_rcWindow.IsRectEmpty()) setGeometry(m_rcWindow.ToQRect());
  const int w = width();
  const int h = height();
  m_grid->setGeometry(CRect(12, 12, w - 30, h - 55).ToQRect());
  m_grid->SetEditable(false);
  if (m_pTable) {
    FillGrid();
    const CPendingTextWidths pending = MeasureRows();
    FitReportWindow(*this, *m_grid, ColumnFit::Widen, 1, &pending);
  }
  m_btnOk->hide();
  m_btnCancel->hide();
}

void CAllStudentList::FillGrid() {
  auto& grid = static_cast<CAllStudentGrid&>(*m_grid);
  const CCjTable& table = *m_pTable;
  grid.SetTable(table);
  const int n = table.GetRowCount();
  const int f = table.GetFieldCount();
  grid.SetRowCount(0);
  grid.SetColumnCount(f + 1);
  grid.SetFixedRowCount(1);
  const int cw = grid.GetClientWidth();
  const int d = table.GetDisplayWidth() + 10;
  grid.SetItemText(0, 0, "学校");
  grid.SetColumnWidth(0, d > 0 ? 10 * cw / d : 0);
  for (int i = 0; i < f; ++i) {
    grid.SetItemText(0, i + 1, table.GetField(i)->m_szName);
    grid.SetColumnWidth(i + 1, d > 0 ? table.GetColumnDisplayWidth(i) * cw / d : 0);
  }
  // The rows below take their format from the heading row.
  for (int c = 0; c <= f; ++c) grid.SetItemFormat(0, c, kCellFormat);
  grid.SetRowCountDeferred(n + 1);
  grid.ResetScrollBars();
}

CPendingTextWidths CAllStudentList::MeasureRows() {
  const CListedTable& listed = *static_cast<CAllStudentGrid&>(*m_grid).Listed();
  CPendingTextWidths pending;
  pending.firstRow = 1;
  pending.widths.assign(static_cast<std::size_t>(listed.Fields()) + 1, 0);
  CCellTextMeter meter(*m_grid);
  CProgressPacer progress(this, kPreparing);
  const std::unordered_set<const CSchool*> schools = MeasureFields(listed, meter, pending.widths, progress);
  // Few schools: each name is measured whole, also in bold for the column
  // the list may freeze.
  CCellTextMeter bold(*m_grid, true);
  pending.boldWidths.assign(1, 0);
  for (const CSchool* school : schools) {
    const std::string& name = CListedTable::SchoolName(school);
    if (name.empty()) continue;
    pending.widths[0] = std::max(pending.widths[0], meter.ExactWidth(name));
    pending.boldWidths[0] = std::max(pending.boldWidths[0], bold.ExactWidth(name));
  }
  return pending;
}
