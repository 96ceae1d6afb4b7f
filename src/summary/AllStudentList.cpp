#include "summary/AllStudentList.h"

#include <QPushButton>
#include <algorithm>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "grid/ReportTableGrid.h"
#include "model/CjTable.h"
#include "summary/ProgressPacer.h"
#include "summary/StudentTableGrid.h"
#include "summary/model/School.h"

namespace {

constexpr const char* kPreparing = "正在对所有学生汇总处理，并排名显示，请稍候";

// The rows in the order they lie in memory rather than the ranking's, which
// goes back and forth between the classes: reading them takes half the time.
std::vector<std::pair<const CDataRow*, int>> RowsInMemoryOrder(const CStudentTexts& texts) {
  std::vector<std::pair<const CDataRow*, int>> rows(static_cast<std::size_t>(texts.Rows()));
  for (int j = 0; j < texts.Rows(); ++j) rows[static_cast<std::size_t>(j)] = {texts.Row(j), j};
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
  return rows;
}

// Widens widths[i + 1] to every text of field i; answers the schools met.
std::unordered_set<const CSchool*> MeasureFields(const CStudentTexts& texts, CCellTextMeter& meter,
                                                 std::vector<int>& widths, CProgressPacer& progress) {
  std::unordered_set<const CSchool*> schools;
  std::vector<std::string> widest(static_cast<std::size_t>(texts.Fields()));
  std::string scratch;
  const std::vector<std::pair<const CDataRow*, int>> rows = RowsInMemoryOrder(texts);
  const CSchool* last = nullptr;
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const CDataRow* row = rows[j].first;
    const CSchool* school = row ? row->m_pSchool : nullptr;
    if (j == 0 || school != last) schools.insert(last = school);
    for (int i = 0; i < texts.Fields(); ++i) {
      const std::string& text = texts.Text(row, rows[j].second, i, scratch);
      if (text.empty()) continue;
      const int width = meter.Width(text);
      if (width <= widths[static_cast<std::size_t>(i) + 1]) continue;
      widths[static_cast<std::size_t>(i) + 1] = width;
      widest[static_cast<std::size_t>(i)] = text;
    }
    progress.Advance(static_cast<long long>(j) + 1, static_cast<long long>(rows.size()));
  }
  // Laid out whole, the widest text may differ by a pixel from its
  // characters apart (kerning).
  for (std::size_t i = 0; i < widest.size(); ++i)
    if (!widest[i].empty()) widths[i + 1] = std::max(widths[i + 1], meter.ExactWidth(widest[i]));
  return schools;
}

}  // namespace

CAllStudentList::CAllStudentList(QWidget* parent)
    : QDialog(parent),
      m_grid(new CStudentTableGrid(this)),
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
  // The list's own ranking is the one in the cells, and nothing ranks
  // again while it is open: no copy of the ranks is needed.
  m_grid->ShowTable(*m_pTable, true, false);
  // The widths the list sizes to its texts are not kept as weights: a
  // resize must not take them back.
  m_grid->ShareWidthsByFields(false);
  m_grid->ResetScrollBars();
}

CPendingTextWidths CAllStudentList::MeasureRows() {
  const CStudentTexts& texts = *m_grid->Texts();
  CPendingTextWidths pending;
  pending.firstRow = 1;
  pending.widths.assign(static_cast<std::size_t>(texts.Fields()) + 1, 0);
  CCellTextMeter meter(*m_grid);
  CProgressPacer progress(this, kPreparing);
  const std::unordered_set<const CSchool*> schools = MeasureFields(texts, meter, pending.widths, progress);
  // Few schools: each name is measured whole, also in bold for the column
  // the list may freeze.
  CCellTextMeter bold(*m_grid, true);
  pending.boldWidths.assign(1, 0);
  for (const CSchool* school : schools) {
    if (!school || school->m_strName.empty()) continue;
    const std::string& name = school->m_strName;
    pending.widths[0] = std::max(pending.widths[0], meter.ExactWidth(name));
    pending.boldWidths[0] = std::max(pending.boldWidths[0], bold.ExactWidth(name));
  }
  return pending;
}
