#pragma once
// A spin box of whole numbers that reads what a Chinese input method types:
// full-width digits and sign are taken as their ASCII forms as they come in,
// so "６" is 6 and not a key the box swallows.
#include <QSpinBox>

class CWholeSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  using QSpinBox::QSpinBox;

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  int valueFromText(const QString& text) const override;
};
