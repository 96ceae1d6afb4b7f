#pragma once
// Shared pieces of the dialog tests: a recorder for message boxes, a way to
// act on a modal dialog once exec() shows it (support/ModalSupport.h), and a
// document host whose dialogs are the real ones.
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QTreeWidget>
#include <QtTest>
#include <deque>
#include <string>
#include <vector>

#include "model/DocumentHost.h"
#include "model/UserInterface.h"
#include "platform/ui/MessageBox.h"
#include "support/ModalSupport.h"

// Records every message box of the dialogs and of the model; answers from a
// queue (OK, or Yes for a Yes/No box, when the queue is empty).
class MessageRecorder : public IUserInterface {
 public:
  MessageRecorder() {
    m_old = SetMessageBoxHook([this](const std::string& text, unsigned type) { return Answer(text, type); });
    SetUserInterface(this);
  }
  ~MessageRecorder() override {
    SetMessageBoxHook(m_old);
    SetUserInterface(nullptr);
  }
  int MessageBox(const std::string& text, int buttons) override { return Answer(text, static_cast<unsigned>(buttons)); }
  std::string Last() const { return messages.empty() ? std::string() : messages.back(); }

  std::vector<std::string> messages;
  std::deque<int> answers;

 private:
  int Answer(const std::string& text, unsigned type) {
    messages.push_back(text);
    if (!answers.empty()) {
      const int a = answers.front();
      answers.pop_front();
      return a;
    }
    return (type & 0x0F) == MB_YESNO ? IDYES : IDOK;
  }
  MessageBoxHook m_old;
};

inline QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Types the text key by key. ASCII goes as ordinary key clicks; any other
// character as a key event that carries only its text (as an input method
// delivers it), surrogate pairs as one character.
inline void TypeText(QWidget* widget, const QString& text) {
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
      QTest::keyClick(widget, c.toLatin1());
      continue;
    }
    QString one(c);
    if (c.isHighSurrogate() && i + 1 < text.size()) one += text[++i];
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, one, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, one, Qt::NoModifier);
  }
}

// Data rows "typed" and "stored" (QString columns the test adds): formulas
// typed with full-width digits and operators, and what a formula door
// stores of them.
inline void AddFullWidthFormulaRows() {
  QTest::newRow("digits") << Q("=语文+数学+１０") << Q("=语文+数学+10");
  QTest::newRow("brackets and division") << Q("=（语文+数学）／２") << Q("=(语文+数学)/2");
  QTest::newRow("condition") << Q("=if(语文>=９０,\"优\",\"\")") << Q("=if(语文>=90,\"优\",\"\")");
}

// Makes an item's first cell (the one with the check) current with the
// mouse, right of the check box, and toggles the check with Space.
inline void ToggleCheck(QTreeWidget* list, QTreeWidgetItem* item) {
  const QRect row = list->visualItemRect(item);
  const QPoint inFirstCell(list->header()->sectionViewportPosition(0) + list->columnWidth(0) - 6, row.center().y());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, inFirstCell);
  QTest::keyClick(list, Qt::Key_Space);
}
