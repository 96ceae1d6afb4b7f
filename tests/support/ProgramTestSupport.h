#pragma once
// What the Qt tests of both programs share: recorded message boxes, queued
// answers and settings kept apart from the user's.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <deque>
#include <string>
#include <vector>

#include "platform/core/FileIo.h"
#include "platform/ui/MessageBox.h"

// What the file holds; "(none)" when it cannot be read, which no file the
// tests compare holds.
inline std::string FileBytesOrNone(const std::string& path) {
  std::string bytes;
  return core::ReadWholeFile(path, bytes) ? bytes : std::string("(none)");
}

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

// A file dragged from a file manager (which offers the path as text too) and
// dropped on `target` at `at`, with the move the source would allow. The
// action the drop answered; IgnoreAction when it was refused.
inline Qt::DropAction DropFile(QWidget* target, const QPoint& at, const QString& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  data.setText(QUrl::fromLocalFile(path).toString());
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return Qt::IgnoreAction;
  QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  if (!move.isAccepted()) return Qt::IgnoreAction;
  QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}
