/*
 * Edit-box helpers shared by the small dialogs. ParseWholeNumber wraps core::ReadUserInt,
 * ExchangeInt applies it to a box's text, and CheckRange tests bounds. Each refusal shows a
 * message and puts the focus back into the box.
 */
#include "shell/DialogExchange.h"

#include <QLineEdit>
#include <optional>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"

namespace dlg {

bool ParseWholeNumber(const std::string& text, int& value) {
  const std::optional<int> read = core::ReadUserInt(text);
  if (!read) return false;
  value = *read;
  return true;
}

bool ExchangeInt(QLineEdit* box, int& value) {
  int v = 0;
  if (!ParseWholeNumber(Text(box), v)) {
    AfxMessageBox("请输入一个整数。", MB_OK | MB_ICONEXCLAMATION);
    box->setFocus();
    box->selectAll();
    return false;
  }
  // `value` is written only on success; a refusal leaves the caller's variable as it was.
  value = v;
  return true;
}

bool CheckRange(QWidget* box, int value, int min, int max) {
  if (value >= min && value <= max) return true;
  AfxMessageBox(
      core::FormatMessage("请输入一个介于 %d 和 %d 之间的整数。", {core::FormatInt(min), core::FormatInt(max)}),
      MB_OK | MB_ICONEXCLAMATION);
  box->setFocus();
  // box is any widget, so its text is selected only when it is a line edit.
  if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
  return false;
}

std::string Text(const QLineEdit* box) { return box->text().toStdString(); }

void SetText(QLineEdit* box, const std::string& text) { box->setText(QString::fromStdString(text)); }

}  // namespace dlg
