#pragma once
// Answering the modal windows a test opens with exec(), from inside their
// event loops, and clicks that the window system may lose.
//
// A modal window left up holds exec(), and with it the test, until ctest
// kills the program minutes later with nothing said of why: an answer that
// the window system lost, a check that failed half way through its answer,
// a window no answer was written for. So every program that includes this
// watches the window that holds exec(): one still up a deadline after its
// answer, or that long with none, fails the test, naming the window, and is
// closed so that exec() returns and the test ends within seconds.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace modal {
// How long a modal window may stay up after its answer, or unanswered.
constexpr int kDeadlineMs = 10000;
// How long a click has to show its effect before it is given again.
constexpr int kClickMs = 1000;

inline QString Name(const QWidget* w) {
  return QStringLiteral("%1 \u201c%2\u201d").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
}
inline void Close(QWidget* w) {
  if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
  else w->close();
}
// The windows whose answers are running now, in any script: the time an
// answer takes does not count against its window.
inline std::vector<QPointer<QWidget>>& BeingAnswered() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}
// The windows a script has answered.
inline std::vector<QPointer<QWidget>>& Answered() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}
inline bool IsIn(const std::vector<QPointer<QWidget>>& windows, const QWidget* w) {
  return std::find(windows.begin(), windows.end(), w) != windows.end();
}
inline void Forget(std::vector<QPointer<QWidget>>& windows, const QWidget* w) {
  windows.erase(
      std::remove_if(windows.begin(), windows.end(), [w](const QPointer<QWidget>& p) { return !p || p == w; }),
      windows.end());
}

// Fails the test when the modal window that holds exec() stays up past the
// deadline, and closes it.
class Watch : public QObject {
 public:
  explicit Watch(QObject* parent) : QObject(parent) {
    m_timer.setInterval(50);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
    m_timer.start();
  }

 private:
  void Poll() {
    QWidget* up = QApplication::activeModalWidget();
    // Only a nested event loop holds the test; a window shown without
    // exec() leaves the test function running.
    if (!up || !up->isVisible() || QThread::currentThread()->loopLevel() == 0) {
      m_watched = nullptr;
      return;
    }
    if (up != m_watched || IsIn(BeingAnswered(), up)) {
      m_watched = up;
      m_upSince.start();
    }
    if (m_upSince.elapsed() < kDeadlineMs) return;
    const char* why = IsIn(Answered(), up) ? "was still up %1 ms after the test answered it (the answer was lost?)"
                                           : "held exec() %1 ms with no answer";
    const QString message = Name(up) + QLatin1Char(' ') + QString::fromLatin1(why).arg(kDeadlineMs);
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    Close(up);
    m_watched = nullptr;
  }
  QTimer m_timer;
  QPointer<QWidget> m_watched;
  QElapsedTimer m_upSince;
};
// The test function running now, with its data row.
inline QString CurrentTest() {
  return QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('/') +
         QString::fromLatin1(QTest::currentDataTag());
}
}  // namespace modal

// Starts the watch once the application's events run.
inline void StartModalWatch() {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { new modal::Watch(QCoreApplication::instance()); }, Qt::QueuedConnection);
}
Q_COREAPP_STARTUP_FUNCTION(StartModalWatch)

// Answers modal windows in the order they open: each queued answer takes the
// next new modal window it fits; a window that none fits gets the fallback
// answer, if one is set. Lives as long as the test keeps it.
class ModalScript : public QObject {
 public:
  ModalScript() {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
    m_timer.start();
  }
  // The next new modal window of type T.
  template <class T>
  void When(std::function<void(T*)> answer) {
    m_queue.push_back([answer](QWidget* w) {
      T* window = qobject_cast<T*>(w);
      if (!window) return false;
      answer(window);
      return true;
    });
  }
  // The next new modal window, whatever it is.
  void Next(std::function<void(QWidget*)> answer) {
    m_queue.push_back([answer](QWidget* w) {
      answer(w);
      return true;
    });
  }
  // Every new modal window that no queued answer takes.
  void Otherwise(std::function<void(QWidget*)> answer) { m_otherwise = std::move(answer); }
  bool Done() const { return m_queue.empty(); }
  // The titles of the windows answered, in order.
  std::vector<QString> seenTitles;

 protected:
  // A script of one answer that goes away once its window has closed, or
  // when the test that made it ends.
  void EndAfterOneAnswer() { m_test = modal::CurrentTest(); }

 private:
  void Poll() {
    QWidget* up = QApplication::activeModalWidget();
    if (up && !up->isVisible()) up = nullptr;
    if (!m_test.isNull() && (modal::CurrentTest() != m_test || (Done() && !m_busy && !Visible(m_last)))) {
      m_timer.stop();
      deleteLater();
      return;
    }
    if (!up) return;
    // A failed check returns early from its answer with the window still
    // up: closing it lets the failing test end at once.
    if (QTest::currentTestFailed()) return modal::Close(up);
    if (!m_busy && up != m_last) Answer(up);
  }
  void Answer(QWidget* up) {
    const bool queued = !m_queue.empty();
    if (!queued && !m_otherwise) return;
    m_busy = true;
    const QPointer<QWidget> window(up);  // an answer may end it
    modal::BeingAnswered().push_back(window);
    const QString title = up->windowTitle();
    bool answered = queued && m_queue.front()(up);
    if (answered) m_queue.pop_front();
    else if (m_otherwise) {
      m_otherwise(up);
      answered = true;
    }
    modal::Forget(modal::BeingAnswered(), up);
    m_busy = false;
    if (!answered) return;
    seenTitles.push_back(title);
    m_last = window;
    modal::Forget(modal::Answered(), nullptr);
    if (window) modal::Answered().push_back(window);
  }
  static bool Visible(const QPointer<QWidget>& w) { return w && w->isVisible(); }

  QTimer m_timer;
  std::deque<std::function<bool(QWidget*)>> m_queue;
  std::function<void(QWidget*)> m_otherwise;
  QPointer<QWidget> m_last;
  bool m_busy = false;
  QString m_test;
};

// Runs `answer` on the first modal window of type T that exec() shows, from
// inside its event loop. Polls, so that it also finds a window that opens
// after another one has closed.
template <class T>
void WhenModal(std::function<void(T*)> answer) {
  struct Once : ModalScript {
    Once() { EndAfterOneAnswer(); }
  };
  auto* script = new Once;
  script->template When<T>(std::move(answer));
}

// Clicks `at` in `w` (its middle when null) until `done` holds, giving the
// click again while it does not: under a real window system a click can be
// lost (the window not yet taking input, say). False, with a warning that
// says what the click was for, when none got through.
inline bool ClickUntil(QWidget* w, QPoint at, const std::function<bool()>& done, const QString& what,
                       Qt::MouseButton mouse = Qt::LeftButton) {
  const QPointer<QWidget> target(w);
  QElapsedTimer time;
  time.start();
  while (target && target->isVisible() && target->isEnabled() && time.elapsed() < modal::kDeadlineMs) {
    QTest::mouseClick(target, mouse, Qt::NoModifier, at.isNull() ? target->rect().center() : at);
    if (done() || QTest::qWaitFor(done, modal::kClickMs)) return true;
  }
  // A click whose answer closed the window may have taken the target with it.
  if (done()) return true;
  qWarning("the click %s never got through", qPrintable(what));
  return false;
}

// Clicks a button with the mouse until it reports the click.
inline bool ClickButton(QAbstractButton* button, Qt::MouseButton mouse = Qt::LeftButton) {
  QSignalSpy clicked(button, &QAbstractButton::clicked);
  const QString what = QStringLiteral("on \u201c%1\u201d%2")
                           .arg(button->text(), button->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
  return ClickUntil(
      button, QPoint(), [&clicked] { return !clicked.isEmpty(); }, what, mouse);
}
