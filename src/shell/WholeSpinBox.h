#pragma once
// A box for a whole number with up and down arrows that keeps what is typed
// as it was typed: no key is swallowed and nothing is rewritten when the box
// loses the focus, so "5.5" stays "5.5" for the dialog to refuse instead of
// becoming 55. The arrows step a whole number within the range; the number
// is read by the one reader of typed numbers (full-width digits, blanks
// around), as every other door reads it.
#include <QAbstractSpinBox>
#include <optional>

class CWholeSpinBox : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit CWholeSpinBox(QWidget* parent = nullptr);

  // The bounds the arrows step within; what is typed is not bounded here.
  void setRange(int minimum, int maximum);
  // Shows the number.
  void setValue(int value);
  // The text as a whole number; none when it is no whole number.
  std::optional<int> Value() const;

  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int m_nMinimum = 0;
  int m_nMaximum = 99;
};
