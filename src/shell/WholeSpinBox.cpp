/*
 * Keeps the typed text as the value: setValue writes a formatted number into the line edit, Value
 * reads it back through the shared reader, and the arrows act only when that read yields a number,
 * clamped to the stored range.
 */
#include "shell/WholeSpinBox.h"

#include <QLineEdit>
#include <algorithm>

#include "platform/core/Number.h"

CWholeSpinBox::CWholeSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {}

void CWholeSpinBox::setRange(int minimum, int maximum) {
  m_nMinimum = minimum;
  // A maximum below the minimum is raised to it, so setRange(10, 5) lets the arrows reach only 10.
  m_nMaximum = std::max(minimum, maximum);
}

void CWholeSpinBox::setValue(int value) { lineEdit()->setText(QString::fromStdString(core::FormatInt(value))); }

std::optional<int> CWholeSpinBox::Value() const { return core::ReadUserInt(text().toStdString()); }

void CWholeSpinBox::stepBy(int steps) {
  // Only a number is stepped: a text that is no number stays for the user
  // to mend.
  const std::optional<int> value = Value();
  if (!value) return;
  // Summed as long long so a step near INT_MAX cannot overflow before the clamp; 98 + 5 becomes 99
  // in the default range.
  const long long next = static_cast<long long>(*value) + steps;
  setValue(static_cast<int>(std::clamp<long long>(next, m_nMinimum, m_nMaximum)));
  selectAll();
}

QAbstractSpinBox::StepEnabled CWholeSpinBox::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  const std::optional<int> value = Value();
  if (!value) return StepNone;
  StepEnabled enabled = StepNone;
  if (*value < m_nMaximum) enabled |= StepUpEnabled;
  if (*value > m_nMinimum) enabled |= StepDownEnabled;
  return enabled;
}
