#pragma once
// What the Qt tests of both programs share: recorded message boxes, queued
// answers and settings kept apart from the user's.
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <string>
#include <vector>

#include "platform/ui/MessageBox.h"

// Records message boxes; answers from a queue (IDOK when it is empty).
class RecordedMessages {
 public:
  RecordedMessages() {
    m_previous = SetMessageBoxHook([this](const std::string& text, unsigned type) {
      texts.push_back(text);
      types.push_back(type & 0x0F);
      if (answers.empty()) return IDOK;
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  ~RecordedMessages() { SetMessageBoxHook(m_previous); }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& t : texts)
      if (t == text) ++n;
    return n;
  }
  std::vector<std::string> texts;
  std::vector<unsigned> types;  // the button set of each
  std::deque<int> answers;

 private:
  MessageBoxHook m_previous;
};

// The next scripted answer; "" when the script has run out.
inline std::string TakeFront(std::deque<std::string>& q) {
  if (q.empty()) return std::string();
  std::string s = q.front();
  q.pop_front();
  return s;
}

// Every test program keeps its settings in a folder of its own, so test
// programs running side by side never share a recent-file list; the
// program's settings start empty.
inline void ClearProgramSettings(const char* registryKey, const char* appName) {
  static QTemporaryDir settingsDir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
  QSettings(QString::fromUtf8(registryKey), QString::fromUtf8(appName)).clear();
}
