#include "app/ModiPassword.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/core/Gbk.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBoxFilter.h"

namespace {
QLineEdit* MaskedEdit(QWidget* parent, const char* id) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(id));
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}
}  // namespace

CModiPassword::CModiPassword(QWidget* parent)
    : QDialog(parent),
      m_labelOld(new QLabel(QStringLiteral("请输入原密码:"), this)),
      m_editOld(MaskedEdit(this, "1067")),
      m_editNew(MaskedEdit(this, "1001")),
      m_editAgain(MaskedEdit(this, "1002")) {
  setWindowTitle(QStringLiteral("设置密码"));
  m_labelOld->setObjectName(QStringLiteral("1040"));
  // The new password is stored; the old one is only compared with the
  // stored one, whatever it holds.
  for (QLineEdit* box : {m_editNew, m_editAgain}) ui::TakeNoControlCharacters(box);

  auto* grid = new QGridLayout;
  grid->addWidget(m_labelOld, 0, 0);
  grid->addWidget(m_editOld, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("请输新密码:"), this), 1, 0);
  grid->addWidget(m_editNew, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("请重输新密码:"), this), 2, 0);
  grid->addWidget(m_editAgain, 2, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CModiPassword::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CModiPassword::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

void CModiPassword::showEvent(QShowEvent* event) {
  if (!m_bInitialised) {
    m_bInitialised = true;
    // Without a password there is nothing to confirm.
    const bool none = m_strPassword.empty();
    m_labelOld->setVisible(!none);
    m_editOld->setVisible(!none);
    (none ? m_editNew : m_editOld)->setFocus();
  }
  QDialog::showEvent(event);
}

bool CModiPassword::FitsGbk(std::string_view utf8) {
  const std::string gbk = core::Utf8ToGbk(utf8);
  if (core::GbkToUtf8(gbk) != utf8) return false;
  for (std::size_t i = 0; i < gbk.size();) {
    const auto lead = static_cast<unsigned char>(gbk[i]);
    const auto next = i + 1 < gbk.size() ? static_cast<unsigned char>(gbk[i + 1]) : 0;
    const int len = core::GbkCharLength(lead, next);
    if (len > 2) return false;  // a GB18030 four-byte code: GBK has no such character
    i += static_cast<std::size_t>(len);
  }
  return true;
}

void CModiPassword::RefuseNew(const char* message) {
  m_editNew->clear();
  m_editAgain->clear();
  AfxMessageBox(message);
  m_editNew->setFocus();
}

void CModiPassword::accept() {
  if (m_editOld->text().toStdString() != m_strPassword) {
    AfxMessageBox("请重输原密码!");
    m_editOld->setFocus();
    return;
  }
  const std::string typed = m_editNew->text().toStdString();
  if (typed != m_editAgain->text().toStdString()) {
    RefuseNew("密码输入不一致，请重输!");
    return;
  }
  // The file keeps the password as GBK text of at most 255 bytes; anything
  // else would come back different and lock the owner out of the file.
  if (!FitsGbk(typed)) {
    RefuseNew("密码中有不能保存的字符，请重输!");
    return;
  }
  if (core::GbkLength(typed) > kMaxPasswordBytes) {
    RefuseNew("密码太长(最多255个字节)，请重输!");
    return;
  }
  m_strPassword = typed;
  QDialog::accept();
}
