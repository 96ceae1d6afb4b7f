#include "shell/WholeSpinBox.h"

#include "platform/core/Number.h"

namespace {
// Each full-width form is one UTF-16 unit, as its ASCII form: the cursor
// stays where it was.
QString AsciiForms(const QString& text) { return QString::fromStdString(core::AsciiNumberForms(text.toStdString())); }
}  // namespace

QValidator::State CWholeSpinBox::validate(QString& input, int& pos) const {
  input = AsciiForms(input);
  return QSpinBox::validate(input, pos);
}

int CWholeSpinBox::valueFromText(const QString& text) const { return QSpinBox::valueFromText(AsciiForms(text)); }
