/*
 * Installs itself as an application-wide event filter for its lifetime and, for each CMessageShow
 * widget, counts Show events and samples the label text and bar value on every Paint or Hide, in
 * the order they arrive.
 */
#pragma once
// Records what every progress window showed while it was up.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QProgressBar>
#include <QStringList>

#include "summary/MessageShow.h"

class ProgressWatcher : public QObject {
 public:
  ProgressWatcher() { qApp->installEventFilter(this); }
  ~ProgressWatcher() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (auto* box = qobject_cast<CMessageShow*>(watched)) {
      if (event->type() == QEvent::Show) ++shown;
      if (event->type() == QEvent::Paint || event->type() == QEvent::Hide) {
        texts << box->m_text->text();
        values << box->m_progress->value();
      }
    }
    // Returning false lets every event reach its widget unchanged, so watching never alters what
    // the window does.
    return false;
  }
  int shown = 0;
  QStringList texts;
  QList<int> values;
};
