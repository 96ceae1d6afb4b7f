/*
 * Runs a two-step wizard that defines the fields of a new grade. In step 1 the user ticks subjects
 * from template strings, each parsed into a CFieldRecord owned by m_templateRecords, and picks a
 * grade, a class and a student count. In step 1, accept() validates through LeaveStepOne and then
 * ShowFieldGrid gathers the ticked records into m_fields, generates their formulas and fills an
 * editable grid. In step 2, accept() reads every row through CheckFieldRows and writes the rows
 * into the records with TakeFieldRows. m_fields only points into m_templateRecords, so whenever
 * the records are cleared m_fields is cleared with them.
 */
#include "shell/VelmarNew.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "grid/ComboGridCtrl.h"
#include "grid/ReportTableGrid.h"
#include "grid/core/GridKeys.h"
#include "model/DocumentHost.h"
#include "model/FieldRecord.h"
#include "model/FormulaEngine.h"
#include "model/VelmarDoc.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WinTypes.h"
#include "shell/CurTableAttrib.h"
#include "shell/DialogExchange.h"

namespace {

// One step-1 subject: the definition text that ParseTemplate reads, and 1 if its box starts
// ticked.
struct Template {
  const char* text;
  int checked;
};

// The ticked defaults are 学籍号, 姓名, 语文, 数学, 英语, 物理, 化学, 生物, 总分 and 排名. GenerateFormulas recomputes
// the full scores written here for 总分 and 平均.
constexpr Template kTemplates[CVelmarNew::kTemplates] = {
    {"学籍号,C,13,0,0", 1}, {"考号,C,8,0,0", 0},   {"姓名,C,8,0,0", 1},   {"性别,C,4,0,0", 0},   {"语文,N,5,1,150", 1},
    {"数学,N,5,1,150", 1},  {"英语,N,5,1,150", 1}, {"物理,N,5,1,100", 1}, {"化学,N,5,1,100", 1}, {"生物,N,5,1,100", 1},
    {"政治,N,5,1,100", 0},  {"历史,N,5,1,100", 0}, {"地理,N,5,1,100", 0}, {"科学,N,5,1,100", 0}, {"思品,N,5,1,100", 0},
    {"社会,N,5,1,100", 0},  {"自然,N,5,1,100", 0}, {"总分,N,5,1,100", 1}, {"平均,N,5,1,100", 0}, {"排名,C,5,0,0", 1},
    {"等级,C,6,0,0", 0}};

constexpr const char* kCharType = "字符型";
constexpr const char* kNumType = "数值型";
// Must match the FieldColumn entries, the headings in FillFieldGrid and kColumnUnits.
constexpr int kGridColumns = 6;
constexpr unsigned kCentred = 0x8025;
constexpr unsigned kLeft = 0x8024;
// Starting column widths in units of kUnitPixels: for example, the name column is 5 × 15 = 75
// pixels and the formula column 18 × 15 = 270 pixels. FitColumnsToText can widen them later.
constexpr int kColumnUnits[kGridColumns] = {5, 5, 4, 4, 4, 18};
constexpr int kUnitPixels = 15;
constexpr int kGridId = 100;

// Column of the field grid.
enum FieldColumn {
  COL_NAME = 0,  // 字段名
  COL_TYPE,      // 类型: 字符型 or 数值型
  COL_WIDTH,     // 长度
  COL_DECIMALS,  // 小数位 (locked for 字符型)
  COL_FULL,      // 最大值, the full score (locked for 字符型)
  COL_FORMULA,   // 计算公式
};

// Shorthand for turning a whole number into message or cell text.
std::string Int(long long v) { return core::FormatInt(v); }

// Why a row of the field grid cannot become a field; one flag per message.
struct RowFaults {
  unsigned sizeFaults = 0;  // CheckFieldSize's
  bool textTooLong = false;
  bool formulaUnreadable = false;
  std::string nameFault;       // CheckFieldName's message
  std::string fullScoreFault;  // CheckFullScore's message
  bool Any() const {
    return sizeFaults != 0 || !nameFault.empty() || !fullScoreFault.empty() || textTooLong || formulaUnreadable;
  }
};

// A cell that holds nothing but spaces after AsciiNumberForms counts as empty.
bool IsEmptyCell(const std::string& text) { return core::Trim(core::AsciiNumberForms(text)).empty(); }

// 长度 or 小数位 of a row as the grid holds it: a whole number, or empty for
// 0 (a character field has no decimals). None for anything else, which no
// edit in the grid leaves there.
std::optional<int> SizeCell(const std::string& text) {
  // A blank 小数位 cell on a character row therefore reads as 0 decimals.
  if (IsEmptyCell(text)) return 0;
  // Text that is not a whole number yields no value, and CheckFieldSize receives it that way.
  return core::ReadUserInt(text);
}

// 最大值 of a numeric row of this width and decimals: empty for 0, else what
// CheckFullScore takes. Its message, naming the field, when it is refused.
std::string FullScoreCell(const std::string& name, const std::string& text, int width, int decimals, double& value) {
  // The value is reset first, so an empty cell leaves a full score of 0.
  value = 0;
  // An empty cell produces no message, so a blank 最大值 is accepted as 0.
  return IsEmptyCell(text) ? std::string() : CheckFullScore(name, text, width, decimals, value);
}

}  // namespace

// The widgets are created without a parent; the layouts built below make them children of the
// dialog.
CVelmarNew::CVelmarNew(QWidget* parent)
    : QDialog(parent),
      m_groupSubjects(new QGroupBox(QStringLiteral("科目："))),
      m_comboGrade(new QComboBox),
      m_comboClass(new QComboBox),
      m_editCount(new QLineEdit),
      m_labelGrade(new QLabel(QStringLiteral("年级"))),
      m_labelClass(new QLabel(QStringLiteral("班级"))),
      m_labelCount(new QLabel(QStringLiteral("人数"))),
      m_btnOK(new QPushButton(QStringLiteral("确  定"))),
      m_btnCancel(new QPushButton(QStringLiteral("取消"))),
      m_btnUp(new QPushButton(QStringLiteral("上移"))),
      m_btnDown(new QPushButton(QStringLiteral("下移"))),
      m_btnBack(new QPushButton(QStringLiteral("上一步"))),
      m_labelPrompt(new QLabel),
      m_subjectArea(new QWidget) {
  setWindowTitle(QStringLiteral("新建数据库结构"));
  m_groupSubjects->setObjectName(QStringLiteral("1040"));
  m_comboGrade->setObjectName(QStringLiteral("1011"));
  m_comboClass->setObjectName(QStringLiteral("1012"));
  m_editCount->setObjectName(QStringLiteral("1000"));
  m_btnUp->setObjectName(QStringLiteral("1017"));
  m_btnDown->setObjectName(QStringLiteral("1018"));
  m_btnBack->setObjectName(QStringLiteral("1019"));
  // The grade's index in this list becomes m_nGrade when the dialog is accepted.
  for (int i = 0; i < CMyDoc::kGrades; ++i) m_comboGrade->addItem(QString::fromStdString(CMyDoc::GradeName(i)));
  // Class entries are numbered from 1, while m_nClass keeps the 0-based index.
  for (int i = 1; i <= CCurTableAttrib::kClassSlots; ++i)
    m_comboClass->addItem(QString::fromStdString(core::FormatMessage("(%d)班", {Int(i)})));
  // Lets eventFilter empty the count box whenever it takes the focus.
  m_editCount->installEventFilter(this);

  auto* areaLayout = new QVBoxLayout(m_subjectArea);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  areaLayout->addWidget(m_groupSubjects);
  // Why the grid refuses what was typed into a cell, told at once.
  m_labelPrompt->setObjectName(QStringLiteral("prompt"));
  areaLayout->addWidget(m_labelPrompt);

  auto* choices = new QHBoxLayout;
  choices->addWidget(m_labelGrade);
  choices->addWidget(m_comboGrade);
  choices->addWidget(m_labelClass);
  choices->addWidget(m_comboClass);
  choices->addWidget(m_labelCount);
  choices->addWidget(m_editCount);
  choices->addStretch();

  auto* buttons = new QHBoxLayout;
  // None of these buttons may become default, so Enter always reaches m_btnOK, even when one of
  // them has the focus.
  for (QPushButton* b : {m_btnUp, m_btnDown, m_btnBack}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  m_btnCancel->setAutoDefault(false);
  // Enter runs accept(), which in step 1 advances to the grid instead of closing.
  m_btnOK->setDefault(true);
  buttons->addWidget(m_btnOK);
  buttons->addWidget(m_btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_subjectArea, 1);
  layout->addLayout(choices);
  layout->addLayout(buttons);

  // accept() is overridden, so this button both advances the steps and closes the dialog.
  connect(m_btnOK, &QPushButton::clicked, this, &CVelmarNew::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &CVelmarNew::reject);
  connect(m_btnUp, &QPushButton::clicked, this, &CVelmarNew::OnMoveUp);
  connect(m_btnDown, &QPushButton::clicked, this, &CVelmarNew::OnMoveDown);
  // Going back keeps the grid widget, but ShowFieldGrid refills it the next time step 2 opens.
  connect(m_btnBack, &QPushButton::clicked, this, &CVelmarNew::ShowStepOne);

  // Step 1 as the dialog opens.
  m_btnUp->hide();
  m_btnDown->hide();
  m_btnBack->hide();
  m_labelPrompt->hide();
  // The texts and tick states are kept in members so that CreateCheckBoxes can rebuild the boxes
  // from them.
  for (int i = 0; i < kTemplates; ++i) {
    m_templates.emplace_back(::kTemplates[i].text);
    m_checkStates[static_cast<std::size_t>(i)] = ::kTemplates[i].checked;
  }
  CreateCheckBoxes();
  m_comboGrade->setCurrentIndex(11);
  m_comboClass->setCurrentIndex(0);
  m_editCount->setText(QStringLiteral("60"));
  m_btnOK->setText(QStringLiteral("下一步"));
  m_comboGrade->setFocus();
  // 15 × 48 by 15 × 30 gives a 720 × 450 pixel dialog.
  resize(kUnitPixels * 48, kUnitPixels * 30);
}

CVelmarNew::~CVelmarNew() = default;

// Delegates to CFieldRecord::ParseDefinition; it returns null when a text cannot be read.
std::unique_ptr<CFieldRecord> CVelmarNew::ParseTemplate(const std::string& text) {
  return CFieldRecord::ParseDefinition(text);
}

// Rebuilds the boxes and the records from m_templates and m_checkStates. m_fields is cleared
// because it points into the records being freed.
void CVelmarNew::CreateCheckBoxes() {
  for (QCheckBox* box : m_checkBoxes) delete box;
  m_checkBoxes.clear();
  m_templateRecords.clear();
  m_fields.clear();
  // A widget holds only one layout, so the old one is deleted before a new one is made on the same
  // box.
  delete m_groupSubjects->layout();
  auto* grid = new QGridLayout(m_groupSubjects);
  for (int i = 0; i < kTemplates; ++i) {
    auto record = ParseTemplate(m_templates[static_cast<std::size_t>(i)]);
    // A template that does not parse still gets a box, but with no label.
    auto* box = new QCheckBox(QString::fromStdString(record ? record->m_szName : std::string()), m_groupSubjects);
    box->setObjectName(QString::number(101 + i));
    box->setChecked(m_checkStates[static_cast<std::size_t>(i)] != 0);
    // Three columns of seven.
    grid->addWidget(box, i % 7, i / 7);
    m_checkBoxes.push_back(box);
    m_templateRecords.push_back(std::move(record));
  }
}

// In step 1 status tips go through QDialog as usual.
bool CVelmarNew::event(QEvent* event) {
  // The grid's refusals travel up as status tips; the dialog has no status
  // bar, so its own line shows them.
  if (event->type() == QEvent::StatusTip && m_nStep == 2) {
    m_labelPrompt->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QDialog::event(event);
}

bool CVelmarNew::eventFilter(QObject* watched, QEvent* event) {
  // This is why ShowStepOne gives the focus to the grade combo. The event still passes on to the
  // base class.
  if (watched == m_editCount && event->type() == QEvent::FocusIn) m_editCount->clear();
  return QDialog::eventFilter(watched, event);
}

// Sums the numeric subjects other than 总分 and 平均. With the default ticks that is 语文, 数学 and 英语
// (150 each) and 物理, 化学 and 生物 (100 each): n = 6, sum = 750, and the total formula is
// "=语文+数学+英语+物理+化学+生物".
void CVelmarNew::GenerateFormulas() {
  const std::string total = "总分", average = "平均";
  int n = 0;
  long long sum = 0;
  std::string expr;
  for (const CFieldRecord* f : m_fields) {
    if (!f->IsNumeric() || f->m_szName == total || f->m_szName == average) continue;
    ++n;
    // Each full score is cut to a whole number before it is added.
    sum += static_cast<long long>(f->m_dFullScore);
    expr += (expr.empty() ? "" : "+") + f->m_szName;
  }
  // Without a subject there is nothing to add or to divide by: such a total
  // or average gets no formula and a full score of 0.
  CFieldRecord* pTotal = nullptr;
  CFieldRecord* pAverage = nullptr;
  for (CFieldRecord* f : m_fields) {
    if (f->m_szName != total) continue;
    // Every row named 总分 gets the formula; pTotal is left at the last one.
    f->SetFormula(n > 0 ? "=" + expr : std::string());
    f->m_dFullScore = static_cast<double>(sum);
    pTotal = f;
  }
  for (CFieldRecord* f : m_fields) {
    if (f->m_szName != average) continue;
    if (n > 0) {
      // With a total present the average divides it, for example "=总分/6". Otherwise the sum is
      // written in brackets.
      f->SetFormula(pTotal ? core::FormatMessage("=总分/%d", {Int(n)})
                           : core::FormatMessage("=(%s)/%d", {expr, Int(n)}));
      // Integer division: 750 / 6 gives 125, and 760 / 6 gives 126.
      f->m_dFullScore = static_cast<double>(sum / n);
    } else {
      f->SetFormula(std::string());
      f->m_dFullScore = 0.0;
    }
    pAverage = f;
  }
  for (CFieldRecord* f : m_fields) {
    if (f->m_szName != "排名") continue;
    // Ranks by the total when there is one, otherwise by the average, otherwise gets no formula.
    f->SetFormula(pTotal ? "=index(总分)" : pAverage ? "=index(平均)" : "");
  }
  for (CFieldRecord* f : m_fields) {
    if (f->m_szName != "等级") continue;
    const CFieldRecord* basis = pTotal ? pTotal : pAverage;
    if (!basis) {
      f->SetFormula(std::string());
      continue;
    }
    // The thresholds are 80% and 60% of the basis's whole full score: 750 gives 600 and 450.
    const long long full = static_cast<long long>(basis->m_dFullScore);
    f->SetFormula(core::FormatMessage("=if(%s>=%d,\"优秀\",if(%s>=%d,\"及格\",\"不及格\"))",
                                      {basis->m_szName, Int(full * 8 / 10), basis->m_szName, Int(full * 6 / 10)}));
  }
}

// m_fields is cleared first because its pointers refer to the records about to be freed.
void CVelmarNew::DeleteTemplates() {
  m_fields.clear();
  m_templateRecords.clear();
}

// Copies each record, so the settings stay valid after DeleteTemplates.
void CVelmarNew::FillSettings(CNewFileSettings& settings) const {
  settings.m_nGrade = m_nGrade;
  settings.m_nClass = m_nClass;
  settings.m_nCount = m_nCount;
  settings.m_fields.clear();
  for (const CFieldRecord* f : m_fields) settings.m_fields.push_back(std::make_unique<CFieldRecord>(*f));
}

// ---------------------------------------------------------------- steps

bool CVelmarNew::LeaveStepOne() {
  // The tick states are saved before any check, so a refused step 1 keeps the user's ticks.
  // ShowFieldGrid builds from these states.
  int ticked = 0;
  for (int i = 0; i < kTemplates; ++i) {
    const int on = m_checkBoxes[static_cast<std::size_t>(i)]->isChecked() ? 1 : 0;
    m_checkStates[static_cast<std::size_t>(i)] = on;
    ticked += on;
  }
  // 总分 and 排名 count as ticks here, like any subject.
  if (ticked < 2) {
    AfxMessageBox("请最少选择两个科目!");
    return false;
  }
  if (m_comboGrade->currentText().isEmpty()) {
    AfxMessageBox("请选择年级!");
    return false;
  }
  if (m_comboClass->currentText().isEmpty()) {
    AfxMessageBox("请选择班级!");
    return false;
  }
  if (core::Trim(core::AsciiNumberForms(dlg::Text(m_editCount))).empty()) {
    AfxMessageBox("请输入人数!");
    return false;
  }
  // What is no whole number is told so, before anything is said of its size.
  int n = 0;
  if (!dlg::ExchangeInt(m_editCount, n)) return false;
  if (n < 1) {
    AfxMessageBox("人数一定要大于0!");
    return false;
  }
  // Checked here too, so a count out of range is told before the fields.
  return dlg::CheckRange(m_editCount, n, 1, kMaxStudents);
}

void CVelmarNew::ShowStepOne() {
  m_btnOK->setText(QStringLiteral("下一步"));
  for (QWidget* w : std::initializer_list<QWidget*>{m_groupSubjects, m_labelGrade, m_labelClass, m_labelCount,
                                                    m_comboGrade, m_comboClass, m_editCount})
    w->show();
  m_btnUp->hide();
  m_btnDown->hide();
  m_btnBack->hide();
  m_labelPrompt->clear();
  m_labelPrompt->hide();
  m_nStep = 1;
  // Not the count box: taking the focus empties it.
  m_comboGrade->setFocus();
  // An open edit is ended before the grid hides. The grid itself is kept for the next step 2.
  if (m_pGrid) {
    m_pGrid->EndEditing();
    m_pGrid->hide();
  }
}

void CVelmarNew::ShowFieldGrid() {
  m_btnOK->setText(QStringLiteral("确定"));
  for (QWidget* w : std::initializer_list<QWidget*>{m_groupSubjects, m_labelGrade, m_labelClass, m_labelCount,
                                                    m_comboGrade, m_comboClass, m_editCount})
    w->hide();
  m_btnUp->show();
  m_btnDown->show();
  m_btnBack->show();
  m_labelPrompt->clear();
  m_labelPrompt->show();
  m_nStep = 2;

  // The grid is created on the first visit, in the subject box's place. The area's layout places
  // it below the prompt line.
  if (!m_pGrid) {
    m_pGrid = new CComboGridCtrl(m_subjectArea);
    m_pGrid->Create(CRect::FromQRect(m_groupSubjects->geometry()), m_subjectArea, kGridId);
    m_pGrid->m_strRole = "ModiField";
    m_pGrid->m_policy.bFieldDefinitions = true;
    m_subjectArea->layout()->addWidget(m_pGrid);
  }
  m_pGrid->show();
  // Rebuilt from the current ticks. GenerateFormulas and FillFieldGrid then overwrite any grid
  // edits that were never accepted.
  m_fields.clear();
  for (int i = 0; i < kTemplates; ++i)
    if (m_checkStates[static_cast<std::size_t>(i)] && m_templateRecords[static_cast<std::size_t>(i)])
      m_fields.push_back(m_templateRecords[static_cast<std::size_t>(i)].get());
  GenerateFormulas();
  FillFieldGrid();
  m_pGrid->setFocus();
}

void CVelmarNew::FillFieldGrid() {
  CComboGridCtrl& grid = *m_pGrid;
  const int n = static_cast<int>(m_fields.size());
  // Row 0 holds the headings, so field r goes in row r + 1.
  grid.SetRowCount(n + 1);
  grid.SetColumnCount(kGridColumns);
  grid.SetFixedRowCount(1);
  // The type column's drop-down list is set only once for the grid's lifetime.
  if (grid.FindColumnList(COL_TYPE) < 0) grid.SetColumnList(COL_TYPE, {kCharType, kNumType});
  const char* headings[kGridColumns] = {"字段名", "类型", "长度", "小数位", "最大值", " 计算公式"};
  for (int c = 0; c < kGridColumns; ++c) {
    grid.SetItemText(0, c, headings[c]);
    grid.SetColumnWidth(c, kColumnUnits[c] * kUnitPixels);
    grid.SetItemFormat(0, c, c == COL_FORMULA ? kLeft : kCentred);
  }
  for (int r = 0; r < n; ++r) {
    const CFieldRecord& f = *m_fields[static_cast<std::size_t>(r)];
    const int row = r + 1;
    const bool numeric = f.IsNumeric();
    grid.SetItemText(row, COL_NAME, f.m_szName);
    grid.SetItemText(row, COL_TYPE, numeric ? kNumType : kCharType);
    grid.SetItemText(row, COL_WIDTH, Int(f.m_nWidth));
    // A character row shows these cells blank; when read back, SizeCell and the numeric test treat
    // them as 0.
    grid.SetItemText(row, COL_DECIMALS, numeric ? Int(f.m_nDecimals) : std::string());
    grid.SetItemText(row, COL_FULL, numeric ? FormatFullScore(f.m_dFullScore) : std::string());
    grid.SetItemText(row, COL_FORMULA, f.m_szFormula);
    for (int c = 0; c < kGridColumns; ++c) {
      grid.SetItemFormat(row, c, c == COL_FORMULA ? kLeft : kCentred);
      grid.SetItemFgColour(row, c, CLR_DEFAULT_GRID);
    }
    ApplyTypeLock(row);
  }
  // The generated formulas show whole: the grid, and with it the dialog,
  // grows to the columns' texts within the screen.
  FitColumnsToText(grid, ColumnFit::Widen);
  const QScreen* s = screen();
  // Caps the grid at 90% of the screen width minus 40 pixels (1920 gives 1688), or at 760 when
  // there is no screen.
  const int most = s ? s->availableGeometry().width() * 9 / 10 - 40 : 760;
  const int bar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
  grid.setMinimumWidth(std::min(most, grid.GetVirtualWidth() + 2 * grid.frameWidth() + bar));
  grid.ResetScrollBars();
  grid.viewport()->update();
}

void CVelmarNew::ApplyTypeLock(int row) {
  // Decided from the type cell's text, so after a swap or a type change the lock follows the row.
  const bool character = m_pGrid->GetItemText(row, COL_TYPE) == kCharType;
  for (int c : {COL_DECIMALS, COL_FULL}) {
    if (character) m_pGrid->SetCellReadOnly(row, c);
    else m_pGrid->ClearCellReadOnly(row, c);
  }
}

void CVelmarNew::SwapRows(int a, int b) {
  for (int c = 0; c < kGridColumns; ++c) {
    const std::string ta = m_pGrid->GetItemText(a, c);
    // The grid's own store: the texts were valid where they came from.
    m_pGrid->CGridCtrl::SetItemText(a, c, m_pGrid->GetItemText(b, c));
    m_pGrid->CGridCtrl::SetItemText(b, c, ta);
  }
  ApplyTypeLock(a);
  ApplyTypeLock(b);
}

void CVelmarNew::OnMoveUp() {
  if (!m_pGrid) return;
  m_pGrid->EndEditing();
  const int r = m_pGrid->GetFocusRow();
  // Row 1 is the first field row, and it cannot move above the heading row.
  if (r < 2) return;
  SwapRows(r - 1, r);
  // The focus moves with the row, so repeated clicks keep moving the same field.
  m_pGrid->OnKeyDown(VK_UP);
  m_pGrid->RedrawRow(r - 1);
  m_pGrid->RedrawRow(r);
}

void CVelmarNew::OnMoveDown() {
  if (!m_pGrid) return;
  m_pGrid->EndEditing();
  const int r = m_pGrid->GetFocusRow();
  // A heading row or the last row cannot move down.
  if (r < m_pGrid->GetFixedRowCount() || r + 1 >= m_pGrid->GetRowCount()) return;
  SwapRows(r, r + 1);
  m_pGrid->OnKeyDown(VK_DOWN);
  m_pGrid->RedrawRow(r);
  m_pGrid->RedrawRow(r + 1);
}

// One row of the grid, read back; TakeFieldRows pairs entry r with m_fields[r].
struct CVelmarNew::RowRead {
  std::string name;
  bool numeric = true;
  int width = 0;
  int decimals = 0;
  double fullScore = 0;
  std::string formula;
};

bool CVelmarNew::CheckFieldRows(std::vector<RowRead>& read) {
  const CComboGridCtrl& grid = *m_pGrid;
  std::string names;
  RowFaults all;
  std::string formulaFaults;
  std::string nameFaults;
  std::string fullScoreFaults;
  // The fields of the grade to be: what a formula may read.
  const std::vector<std::string> fieldNames = RowFieldNames();
  const formula::CFieldNameIndex nameIndex(fieldNames);
  read.clear();
  for (int row = 1; row < grid.GetRowCount(); ++row) {
    const std::optional<int> width = SizeCell(grid.GetItemText(row, COL_WIDTH));
    const std::optional<int> decimals = SizeCell(grid.GetItemText(row, COL_DECIMALS));
    const bool numeric = grid.GetItemText(row, COL_TYPE) != kCharType;
    RowFaults f;
    std::vector<std::string> otherNames = fieldNames;
    // The row's own name is removed so it is not reported as a duplicate of itself.
    otherNames.erase(otherNames.begin() + (row - 1));
    f.nameFault = CheckFieldName(grid.GetItemText(row, COL_NAME), otherNames);
    f.sizeFaults = CheckFieldSize(width, decimals);
    const bool sizeBad = f.sizeFaults != 0;
    // What the field holds follows from its size: judged once that is right.
    double full = 0;
    // The full score is checked only for a numeric row whose width and decimals passed, so the
    // values read here exist.
    if (numeric && !sizeBad)
      f.fullScoreFault = FullScoreCell(fieldNames[static_cast<std::size_t>(row - 1)], grid.GetItemText(row, COL_FULL),
                                       *width, *decimals, full);
    // A name too long is the name rule's to tell.
    f.textTooLong = core::GbkLength(grid.GetItemText(row, COL_FORMULA)) > CFieldRecord::kFormulaBytes;
    // Stored as the engine reads it (the fields' names as written, full-width
    // forms elsewhere in ASCII). A formula too long to store is told so; its
    // form is not judged.
    std::string stored = formula::ReadFormulaText(grid.GetItemText(row, COL_FORMULA), nameIndex);
    const std::string formulaFault = f.textTooLong ? std::string() : formula::CheckFormula(stored, fieldNames);
    read.push_back({fieldNames[static_cast<std::size_t>(row - 1)], numeric, width.value_or(0), decimals.value_or(0),
                    full, std::move(stored)});
    f.formulaUnreadable = !formulaFault.empty();
    // The missing "=" message is joined with a colon only; any other message is introduced as a
    // formula error.
    if (f.formulaUnreadable)
      formulaFaults += grid.GetItemText(row, COL_NAME) +
                       (formulaFault == formula::kNeedsEquals ? "：" : "的计算公式有误：") + formulaFault + "\n";
    // Every row is recoloured on each check, so a row the user has fixed turns black again.
    const COLORREF red = RGB(255, 0, 0), black = RGB(0, 0, 0);
    m_pGrid->SetItemFgColour(row, COL_WIDTH, sizeBad ? red : black);
    m_pGrid->SetItemFgColour(row, COL_DECIMALS, sizeBad ? red : black);
    m_pGrid->SetItemFgColour(row, COL_FULL, f.fullScoreFault.empty() ? black : red);
    m_pGrid->SetItemFgColour(row, COL_NAME, f.textTooLong || !f.nameFault.empty() ? red : black);
    m_pGrid->SetItemFgColour(row, COL_FORMULA, f.textTooLong || f.formulaUnreadable ? red : black);
    m_pGrid->RedrawRow(row);
    // A row without faults adds nothing to the message.
    if (!f.Any()) continue;
    names += (names.empty() ? "" : "、") + fieldNames[static_cast<std::size_t>(row - 1)];
    all.sizeFaults |= f.sizeFaults;
    // The same name message is shown only once, even when several rows cause it.
    if (!f.nameFault.empty() && nameFaults.find(f.nameFault) == std::string::npos) {
      nameFaults += f.nameFault + "\n";
      all.nameFault = f.nameFault;
    }
    if (!f.fullScoreFault.empty()) {
      fullScoreFaults += f.fullScoreFault + "\n";
      all.fullScoreFault = f.fullScoreFault;
    }
    all.textTooLong |= f.textTooLong;
    all.formulaUnreadable |= f.formulaUnreadable;
  }
  // On success `read` holds one entry per row, and nothing is shown.
  if (!all.Any()) return true;
  std::string message = "科目:" + names + "错误!\n\n";
  message += nameFaults;
  message += FieldSizeMessage(all.sizeFaults);
  message += fullScoreFaults;
  if (all.textTooLong) message += "字段名不能超过19个字节，计算公式不能超过199个字节!\n";
  message += formulaFaults;
  AfxMessageBox(message);
  return false;
}

// Names are passed through core::ReadName, the same way RunFieldDialog treats a field's name.
std::vector<std::string> CVelmarNew::RowFieldNames() const {
  std::vector<std::string> names;
  for (int row = 1; row < m_pGrid->GetRowCount(); ++row)
    names.push_back(core::ReadName(m_pGrid->GetItemText(row, COL_NAME)));
  return names;
}

void CVelmarNew::TakeFieldRows(const std::vector<RowRead>& read) {
  // Records pair with rows by index. After 上移 or 下移, the records therefore take the moved rows'
  // contents, and the field order follows the grid.
  for (std::size_t r = 0; r < m_fields.size() && r < read.size(); ++r) {
    CFieldRecord& f = *m_fields[r];
    f.SetName(read[r].name);
    f.m_chType = read[r].numeric ? FIELD_NUM : FIELD_CHAR;
    f.m_nWidth = read[r].width;
    f.m_nDecimals = read[r].decimals;
    f.m_dFullScore = read[r].fullScore;
    f.SetFormula(read[r].formula);
  }
}

void CVelmarNew::accept() {
  // In step 1 OK only advances; the dialog stays open.
  if (m_nStep == 1) {
    if (LeaveStepOne()) ShowFieldGrid();
    return;
  }
  // Commits text still being typed, so the rows are read in full.
  m_pGrid->EndEditing();
  std::vector<RowRead> read;
  if (!CheckFieldRows(read)) return;
  TakeFieldRows(read);
  int count = 0;
  // The count box is hidden in step 2 but still holds step 1's value. A failure here leaves the
  // dialog open.
  if (!dlg::ExchangeInt(m_editCount, count) || !dlg::CheckRange(m_editCount, count, 1, kMaxStudents)) return;
  m_nGrade = m_comboGrade->currentIndex();
  m_nClass = m_comboClass->currentIndex();
  m_nCount = count;
  QDialog::accept();
}
