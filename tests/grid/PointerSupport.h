#pragma once
// Moving the pointer in widget tests. On a real X server the window system's
// own pointer sends crossing and move events as well, and one that comes
// late would undo what the test did since; so the real pointer goes to the
// place, and the move counts once the window has handled its arrival there.
// The window manager may still be placing a new window, so the place is
// taken afresh on each try.
#include <QCursor>
#include <QDeadlineTimer>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>

// Notes when a window of the program receives a pointer event at a given
// place on the screen: the events the window system queued before it have
// then all been handled. Any window counts, as one that has just shown
// under the pointer (a tip, say) may get the event instead of the one below.
class PointerArrival : public QObject {
 public:
  explicit PointerArrival(const QPoint& global) : m_global(global) { qApp->installEventFilter(this); }
  ~PointerArrival() override { qApp->removeEventFilter(this); }
  bool arrived = false;

 protected:
  bool eventFilter(QObject* target, QEvent* e) override {
    if (!target->isWindowType()) return false;
    if (e->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->globalPosition().toPoint() == m_global)
      arrived = true;
    if (e->type() == QEvent::Enter && static_cast<QEnterEvent*>(e)->globalPosition().toPoint() == m_global)
      arrived = true;
    return false;
  }

 private:
  QPoint m_global;
};

// Puts the pointer on `p` of `w` and returns once the program has seen the
// pointer arrive there and `settled` holds; until then it
// tries again, taking the place afresh (the window manager may place or
// activate the window only now). Under X only the real pointer's events
// move it: a synthetic move would be overtaken by them, while once the real
// pointer's arrival has been handled no earlier event is left to undo what
// it did. The pointer comes from a step beside the place, as Qt passes on
// no move to where it already was. False when that never came about.
inline bool PointerSettles(QWidget* w, const QPoint& p, const std::function<bool()>& settled) {
  const bool real = QGuiApplication::platformName() == QLatin1String("xcb");
  const auto arrive = [w, real](const QPoint& global) {
    PointerArrival arrival(global);
    QCursor::setPos(global);
    if (!real) QTest::mouseMove(w, w->mapFromGlobal(global));
    return QTest::qWaitFor([&] { return arrival.arrived; }, 1000);
  };
  const QDeadlineTimer deadline(30000);
  while (!deadline.hasExpired()) {
    const QPoint target = w->mapToGlobal(p);
    if (arrive(target + QPoint(1, 1)) && arrive(target) && QTest::qWaitFor(settled, 1000)) return true;
  }
  return false;
}

// Puts the pointer on `p` of `w` and returns once it has settled there with
// `w` under it (see PointerSettles); false, with a warning, when it never
// did.
inline bool PointerTo(QWidget* w, const QPoint& p) {
  if (PointerSettles(w, p, [w] { return w->underMouse(); })) return true;
  qWarning("the pointer did not settle on %s at (%d, %d)", w->metaObject()->className(), p.x(), p.y());
  return false;
}
