#pragma once
// Boxes whose text goes into a file take no control characters, however
// they come: typed, pasted or dropped. A NUL or a control character would
// show as nothing or as a box, and a NUL would be left out when the file is
// saved, so the box would show what no save keeps.
#include <QTextEdit>

class QLineEdit;
class QMimeData;

namespace ui {

// The box drops them as they come, through a validator (which also sees
// what the program sets).
void TakeNoControlCharacters(QLineEdit* box);

// A plain-text box of lines (a comment): it keeps the line breaks of what
// is pasted or dropped and drops the other control characters; Tab moves
// the focus on instead of typing a tab.
class CLinesEdit : public QTextEdit {
 public:
  explicit CLinesEdit(QWidget* parent = nullptr);

 protected:
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace ui
