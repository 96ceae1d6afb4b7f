/*
 * Shows one masked password field and keeps the dialog open until the typed text matches
 * m_strExpected, which must be set before exec().
 */
#include "app/InputPassword.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/MessageBox.h"

CInputPassword::CInputPassword(QWidget* parent) : QDialog(parent), m_editPassword(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("请输入文件密码"));
  m_editPassword->setObjectName(QStringLiteral("1068"));
  m_editPassword->setEchoMode(QLineEdit::Password);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("密码:"), m_editPassword);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CInputPassword::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CInputPassword::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  m_editPassword->setFocus();
}

void CInputPassword::accept() {
  // There is no limit on the tries: a wrong password only asks again.
  if (m_editPassword->text().toStdString() != m_strExpected) {
    // The field is emptied, so each new try starts blank.
    m_editPassword->clear();
    AfxMessageBox("密码不对，请重输!");
    m_editPassword->setFocus();
    return;
  }
  QDialog::accept();
}
