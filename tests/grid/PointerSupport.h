#pragma once
// Moving the pointer in widget tests. On a real X server the window system's
// own pointer sends crossing and move events as well, and they would undo a
// synthetic move; so the real pointer goes to the same place first, and the
// move counts once the widget is under it. The window manager may still be
// placing a new window, so the place is taken afresh on each try.
#include <QCursor>
#include <QDeadlineTimer>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>

inline void PointerTo(QWidget* w, const QPoint& p) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    // A pointer already resting there would report no motion at all.
    QCursor::setPos(w->mapToGlobal(p) + QPoint(1, 1));
    QCursor::setPos(w->mapToGlobal(p));
    QTest::mouseMove(w, p);
    if (QTest::qWaitFor([w] { return w->underMouse(); }, 300)) return;
  }
}

// Notes when the window receives a pointer event at a given place on the
// screen: the events the window system queued before it have then all been
// handled.
class PointerArrival : public QObject {
 public:
  PointerArrival(QWindow* window, const QPoint& global) : m_window(window), m_global(global) {
    if (m_window) m_window->installEventFilter(this);
  }
  ~PointerArrival() override {
    if (m_window) m_window->removeEventFilter(this);
  }
  bool arrived = false;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->globalPosition().toPoint() == m_global)
      arrived = true;
    if (e->type() == QEvent::Enter && static_cast<QEnterEvent*>(e)->globalPosition().toPoint() == m_global)
      arrived = true;
    return false;
  }

 private:
  QPointer<QWindow> m_window;
  QPoint m_global;
};

// Puts the pointer on `p` of `w` and returns once the window has seen the
// pointer arrive there, `w` is under it and `settled` holds; until then it
// tries again, taking the place afresh (the window manager may place or
// activate the window only now). Under X only the real pointer's events
// move it: a synthetic move would be overtaken by them, while once the real
// pointer's arrival has been handled no earlier event is left to undo what
// it did. The pointer comes from a step beside the place, as Qt passes on
// no move to where it already was. False when that never came about.
inline bool PointerSettles(QWidget* w, const QPoint& p, const std::function<bool()>& settled) {
  const bool real = QGuiApplication::platformName() == QLatin1String("xcb");
  const auto arrive = [w, real](const QPoint& global) {
    PointerArrival arrival(w->window()->windowHandle(), global);
    QCursor::setPos(global);
    if (!real) QTest::mouseMove(w, w->mapFromGlobal(global));
    return QTest::qWaitFor([&] { return arrival.arrived; }, 1000);
  };
  const QDeadlineTimer deadline(30000);
  while (!deadline.hasExpired()) {
    const QPoint target = w->mapToGlobal(p);
    if (arrive(target + QPoint(1, 1)) && arrive(target) &&
        QTest::qWaitFor([&] { return w->underMouse() && settled(); }, 1000))
      return true;
  }
  return false;
}
