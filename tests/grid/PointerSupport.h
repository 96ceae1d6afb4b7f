#pragma once
// Moving the pointer in widget tests. On a real X server the window system's
// own pointer sends crossing and move events as well, and they would undo a
// synthetic move; so the real pointer goes to the same place first, and the
// move is done once the widget is under it.
#include <QCursor>
#include <QTest>
#include <QWidget>

inline void PointerTo(QWidget* w, const QPoint& p) {
  QCursor::setPos(w->mapToGlobal(p));
  QTest::mouseMove(w, p);
  (void)QTest::qWaitFor([w] { return w->underMouse(); }, 1000);
}
