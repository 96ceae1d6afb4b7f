#include "shell/FieldDefine.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "model/FieldRecord.h"
#include "model/FormulaEngine.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBoxFilter.h"
#include "shell/DialogExchange.h"
#include "shell/WholeSpinBox.h"

std::vector<std::string> CFieldDialogData::FormulaNames(const std::string& name) const {
  std::vector<std::string> names = m_fieldNames;
  names.push_back(core::ReadName(name));
  return names;
}

std::string CFieldDialogData::TakeFormula(const std::string& name, const std::string& typed,
                                          std::string& stored) const {
  const std::vector<std::string> names = FormulaNames(name);
  stored = formula::ReadFormulaText(typed, names);
  const bool formOnly = m_fieldNames.empty() || core::RemoveBlanks(stored) == core::RemoveBlanks(m_strStoredFormula);
  const std::string fault = formOnly ? formula::CheckFormula(stored) : formula::CheckFormula(stored, names);
  if (fault.empty() || fault == formula::kNeedsEquals) return fault;
  return "计算公式有误：" + fault;
}

CFieldDefine::CFieldDefine(QWidget* parent)
    : QDialog(parent),
      m_editName(new QLineEdit(this)),
      m_comboType(new QComboBox(this)),
      m_spinLength(new CWholeSpinBox(this)),
      m_spinDecimals(new CWholeSpinBox(this)),
      m_editMaximum(new QLineEdit(this)),
      m_editFormula(new QLineEdit(this)),
      m_editTeacher(new QLineEdit(this)) {
  m_chType = 'C';  // a dialog that is given nothing edits a character field
  setWindowTitle(QStringLiteral("修改字段"));
  m_editName->setObjectName(QStringLiteral("1037"));
  m_comboType->setObjectName(QStringLiteral("1038"));
  m_spinLength->setObjectName(QStringLiteral("1032"));
  m_spinDecimals->setObjectName(QStringLiteral("1033"));
  m_editMaximum->setObjectName(QStringLiteral("1034"));
  m_editFormula->setObjectName(QStringLiteral("1044"));
  m_editTeacher->setObjectName(QStringLiteral("1049"));
  for (QLineEdit* box : {m_editName, m_editFormula, m_editTeacher}) ui::TakeNoControlCharacters(box);
  m_comboType->addItem(QStringLiteral("字符型"));
  m_comboType->addItem(QStringLiteral("数值型"));
  // The arrows step within the field's bounds; what is typed is judged on OK.
  m_spinLength->setRange(kMinFieldWidth, kMaxFieldWidth);
  m_spinDecimals->setRange(0, kMaxFieldDecimals);

  // A grade formula of three levels shows whole.
  const QString typical = QStringLiteral(R"(=if(总分>=600,"优秀",if(总分>=480,"良好",if(总分>=360,"及格","不及格"))))");
  m_editFormula->setMinimumWidth(m_editFormula->fontMetrics().horizontalAdvance(typical) +
                                 m_editFormula->fontMetrics().averageCharWidth() * 2 + 8);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("字段名:"), m_editName);
  form->addRow(QStringLiteral("字段类型:"), m_comboType);
  form->addRow(QStringLiteral("字段长度:"), m_spinLength);
  form->addRow(QStringLiteral("小数位数:"), m_spinDecimals);
  form->addRow(QStringLiteral("最大值:"), m_editMaximum);
  form->addRow(QStringLiteral("计算公式:"), m_editFormula);
  form->addRow(QStringLiteral("任课教师:"), m_editTeacher);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CFieldDefine::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CFieldDefine::reject);
  connect(m_comboType, QOverload<int>::of(&QComboBox::activated), this, &CFieldDefine::OnTypeSelected);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void CFieldDefine::showEvent(QShowEvent* event) {
  if (!m_bInitialised) {
    m_bInitialised = true;
    m_strGivenName = m_strName;
    m_chGivenType = m_chType;
    m_nGivenLength = m_nLength;
    m_nGivenDecimals = m_nDecimals;
    MembersToControls();
    m_comboType->setCurrentIndex(m_chType == 'N' ? 1 : 0);
    ApplyTypeRule();
    setWindowTitle(QString::fromStdString(m_strCaption));
    m_editName->setFocus();
  }
  QDialog::showEvent(event);
}

void CFieldDefine::MembersToControls() {
  dlg::SetText(m_editName, m_strName);
  m_spinLength->setValue(m_nLength);
  m_spinDecimals->setValue(m_nDecimals);
  dlg::SetText(m_editMaximum, FormatFullScore(m_dMaximum));
  dlg::SetText(m_editFormula, m_strFormula);
  dlg::SetText(m_editTeacher, m_strTeacher);
}

void CFieldDefine::OnTypeSelected(int) { ApplyTypeRule(); }

void CFieldDefine::ApplyTypeRule() {
  const bool numeric = m_comboType->currentIndex() == 1;
  if (!numeric) {
    // A character field has neither decimals nor a full score.
    m_spinDecimals->setValue(0);
    m_editMaximum->setText(QStringLiteral("0"));
  }
  m_spinDecimals->setEnabled(numeric);
  m_editMaximum->setEnabled(numeric);
}

bool CFieldDefine::ControlsToMembers() {
  int length = 0;
  int decimals = 0;
  if (!ReadSize(length, decimals)) return false;
  double maximum = 0;
  if (!ReadMaximum(length, decimals, maximum)) return false;
  // Stored as the engine reads it (the fields' names as written, full-width
  // forms elsewhere in ASCII), and only when the engine can read it: a
  // column that silently computes nothing helps nobody.
  std::string stored;
  const std::string fault = TakeFormula(dlg::Text(m_editName), dlg::Text(m_editFormula), stored);
  if (!fault.empty()) {
    AfxMessageBox(fault);
    m_editFormula->setFocus();
    return false;
  }
  m_chType = m_comboType->currentIndex() == 1 ? 'N' : 'C';
  m_strName = core::ReadName(dlg::Text(m_editName));
  m_nLength = length;
  m_nDecimals = decimals;
  m_dMaximum = maximum;
  m_strFormula = stored;
  m_strTeacher = dlg::Text(m_editTeacher);
  return true;
}

bool CFieldDefine::ReadSize(int& length, int& decimals) {
  const std::optional<int> typedLength = m_spinLength->Value();
  const std::optional<int> typedDecimals = m_spinDecimals->Value();
  // A size the caller gave stays as shown: an older version may have
  // stored one beyond what is typed now.
  const unsigned faults = CheckFieldSize(typedLength, typedDecimals, m_nGivenLength, m_nGivenDecimals);
  if (faults == 0) {
    length = *typedLength;
    decimals = *typedDecimals;
    return true;
  }
  std::string message = FieldSizeMessage(faults);
  if (!message.empty() && message.back() == '\n') message.pop_back();
  AfxMessageBox(message);
  // The box to mend: the length when it is no number or beyond its bounds,
  // else the decimals.
  const bool lengthBad = !typedLength || (faults & kWidthOutOfRange) != 0;
  CWholeSpinBox* box = lengthBad ? m_spinLength : m_spinDecimals;
  box->setFocus();
  box->selectAll();
  return false;
}

bool CFieldDefine::ReadMaximum(int length, int decimals, double& value) {
  // A character field has no full score.
  if (m_comboType->currentIndex() != 1) return true;
  const std::string typed = dlg::Text(m_editMaximum);
  if (m_chGivenType == 'N' && length == m_nGivenLength && decimals == m_nGivenDecimals &&
      typed == FormatFullScore(m_dMaximum)) {
    value = m_dMaximum;
    return true;
  }
  const std::string fault = CheckFullScore(core::ReadName(dlg::Text(m_editName)), typed, length, decimals, value);
  if (fault.empty()) return true;
  AfxMessageBox(fault);
  m_editMaximum->setFocus();
  m_editMaximum->selectAll();
  return false;
}

void CFieldDefine::accept() {
  // The one rule for a field's name: empty, what no formula reads, too
  // long, or the name of another field of the grade.
  const std::string badName = CheckFieldName(dlg::Text(m_editName), m_fieldNames, m_strGivenName);
  if (!badName.empty()) {
    AfxMessageBox(badName);
    m_editName->setFocus();
    m_editName->selectAll();
    return;
  }
  if (!ControlsToMembers()) return;
  QDialog::accept();
}
