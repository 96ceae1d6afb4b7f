#pragma once
// The data exchange of the small dialogs: reading whole numbers out of edit
// boxes and checking them against a range, with the messages the dialogs
// have always shown. A refusal puts the focus back into the box.
#include <string>

class QLineEdit;
class QWidget;

namespace dlg {

// Whole number as core::ReadUserInt reads it: blanks of either width around
// it, an optional sign and digits (full-width ones too), nothing else.
bool ParseWholeNumber(const std::string& text, int& value);

// False, after "请输入一个整数。", when the box does not hold a whole number.
bool ExchangeInt(QLineEdit* box, int& value);
// False, after the range message, when value lies outside [min, max].
bool CheckRange(QWidget* box, int value, int min, int max);

// The edit's text as UTF-8, and back.
std::string Text(const QLineEdit* box);
void SetText(QLineEdit* box, const std::string& text);

}  // namespace dlg
