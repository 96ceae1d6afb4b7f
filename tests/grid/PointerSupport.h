#pragma once
// Moving the pointer in widget tests. On a real X server the window system's
// own pointer sends crossing and move events as well, and they would undo a
// synthetic move; so the real pointer goes to the same place first, and the
// move counts once the widget is under it. The window manager may still be
// placing a new window, so the place is taken afresh on each try.
#include <QCursor>
#include <QTest>
#include <QWidget>

inline void PointerTo(QWidget* w, const QPoint& p) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    // A pointer already resting there would report no motion at all.
    QCursor::setPos(w->mapToGlobal(p) + QPoint(1, 1));
    QCursor::setPos(w->mapToGlobal(p));
    QTest::mouseMove(w, p);
    if (QTest::qWaitFor([w] { return w->underMouse(); }, 300)) return;
  }
}
