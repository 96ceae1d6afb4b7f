#include "platform/ui/TextBoxFilter.h"

#include <QLineEdit>
#include <QMimeData>
#include <QValidator>

#include "platform/core/Text.h"

namespace ui {
namespace {

bool IsControl(QChar ch) { return core::IsControlCharacter(ch.unicode()); }

// Takes every text, less its control characters; the caret keeps its place
// among the characters that stay.
class CNoControlValidator : public QValidator {
 public:
  explicit CNoControlValidator(QObject* parent) : QValidator(parent) {}

  State validate(QString& input, int& pos) const override {
    QString kept;
    int caret = pos;
    for (int i = 0; i < input.size(); ++i) {
      if (!IsControl(input.at(i))) kept += input.at(i);
      else if (i < pos) --caret;
    }
    if (kept.size() != input.size()) {
      input = kept;
      pos = caret;
    }
    return Acceptable;
  }
};

}  // namespace

void TakeNoControlCharacters(QLineEdit* box) { box->setValidator(new CNoControlValidator(box)); }

CLinesEdit::CLinesEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setTabChangesFocus(true);
}

void CLinesEdit::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  // Line ends of any system become line breaks; nothing else of the
  // control characters stays.
  QString text = source->text();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMimeData plain;
  plain.setText(QString::fromStdString(core::DropControlCharacters(text.toStdString(), true)));
  QTextEdit::insertFromMimeData(&plain);
}

}  // namespace ui
