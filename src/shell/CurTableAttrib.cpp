#include "shell/CurTableAttrib.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>

#include "model/CjTable.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBoxFilter.h"
#include "shell/DialogExchange.h"

CCurTableAttrib::CCurTableAttrib(QWidget* parent)
    : QDialog(parent),
      m_comboGrade(new QComboBox(this)),
      m_comboClass(new QComboBox(this)),
      m_editCount(new QLineEdit(this)),
      m_editTeacher(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("当前表属性"));
  m_comboGrade->setObjectName(QStringLiteral("1025"));
  m_comboClass->setObjectName(QStringLiteral("1026"));
  m_editCount->setObjectName(QStringLiteral("1027"));
  m_editTeacher->setObjectName(QStringLiteral("1001"));
  ui::TakeNoControlCharacters(m_editTeacher);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("年级:"), m_comboGrade);
  form->addRow(QStringLiteral("班级:"), m_comboClass);
  form->addRow(QStringLiteral("学生数:"), m_editCount);
  form->addRow(QStringLiteral("班主任:"), m_editTeacher);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CCurTableAttrib::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CCurTableAttrib::reject);
  connect(m_editCount, &QLineEdit::textEdited, this, &CCurTableAttrib::OnCountChanged);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

int CCurTableAttrib::CountFilledRows(const CCjTable& table) { return table.CountFilledRows(); }

void CCurTableAttrib::showEvent(QShowEvent* event) {
  if (!m_bInitialised) {
    m_bInitialised = true;
    for (const std::string& name : m_gradeNames) m_comboGrade->addItem(QString::fromStdString(name));
    for (int i = 1; i <= kClassSlots; ++i)
      m_comboClass->addItem(QString::fromStdString(core::FormatMessage("(%d)班", {core::FormatInt(i)})));
    m_comboGrade->setCurrentIndex(m_nGrade);
    m_comboClass->setCurrentIndex(m_nClass);
    dlg::SetText(m_editCount, core::FormatInt(m_nCount));
    dlg::SetText(m_editTeacher, m_strHeadTeacher);
  }
  QDialog::showEvent(event);
}

void CCurTableAttrib::OnCountChanged(const QString& qtext) {
  // Only a whole count can be unreasonable; anything else is left to OK to
  // refuse, the box never emptied under the user's fingers.
  const std::optional<int> read = core::ReadUserInt(qtext.toStdString());
  if (!read) return;
  // Warns with the same bound that OK checks, so a count it accepts is never
  // called unreasonable; the class's own count is never a change.
  const int count = *read;
  if (count > kMaxStudents && count != m_nCount) {
    AfxMessageBox("班级人数不合理!");
    m_editCount->setFocus();
  }
}

void CCurTableAttrib::accept() {
  // No and Cancel both keep the dialog open with what was typed.
  if (AfxMessageBox("是否真的要修改!", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  int count = 0;
  if (!dlg::ExchangeInt(m_editCount, count)) return;
  // Only a new count is bounded: a class of more students (read from a file)
  // must be able to change its head teacher without losing any.
  if (count != m_nCount && !dlg::CheckRange(m_editCount, count, 1, kMaxStudents)) return;
  if (count < m_nFilledRows &&
      AfxMessageBox(
          core::FormatMessage("学生数减少后，第%d行以后已填写的学生将被删除，是否继续?", {core::FormatInt(count)}),
          MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
    m_editCount->setFocus();
    return;
  }
  const int grade = m_comboGrade->currentIndex();
  const int slot = m_comboClass->currentIndex();
  const std::string teacher = dlg::Text(m_editTeacher);
  if (m_fnCheck && !m_fnCheck(grade, slot, count, teacher)) return;
  m_nGrade = grade;
  m_nClass = slot;
  m_nCount = count;
  m_strHeadTeacher = teacher;
  QDialog::accept();
}
