/*
 * Turns a QLabel into a clickable link whose colour follows the pointer and the outcome of a
 * click. Entering or moving over the label lights it through OnHitTest, which also starts a
 * polling timer; timerEvent then checks the global cursor position and, once it lies outside the
 * label, stops the timer and restores the unvisited colour. A left click hands the target to
 * ShellOpen: a failure beeps, a success paints the visited colour.
 */
#include "grid/StatLink.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPalette>
#include <QTimerEvent>

#include "platform/ui/ShellOpen.h"

bool CLinkTarget::Navigate() {
  if (m_strText.isEmpty()) return false;
  return ShellOpen(m_strText.toStdString());
}

CStaticLink::CStaticLink(QWidget* parent, const QString& target) : QLabel(parent) {
  m_target.SetText(target);
  // A caption is shown as it is, never taken for markup.
  setTextFormat(Qt::PlainText);
  setCursor(Qt::PointingHandCursor);
  setMouseTracking(true);
  SetTextColor(g_colorUnvisited);
}

CStaticLink::~CStaticLink() = default;

void CStaticLink::SetTextColor(COLORREF colour) {
  m_crText = colour;
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, ToQColor(colour));
  setPalette(pal);
  update();
}

// The m_bHover guard means the stream of move events over a lit link starts only one timer and
// repaints only once.
void CStaticLink::OnHitTest() {
  if (m_bHover) return;
  m_bHover = true;
  SetTextColor(g_colorOver);
  m_nHoverTimer = startTimer(kHoverInterval);
}

void CStaticLink::enterEvent(QEnterEvent* e) {
  QLabel::enterEvent(e);
  OnHitTest();
}

void CStaticLink::mouseMoveEvent(QMouseEvent* e) {
  QLabel::mouseMoveEvent(e);
  OnHitTest();
}

void CStaticLink::timerEvent(QTimerEvent* e) {
  if (e->timerId() == m_nHoverTimer && m_bHover) {
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
      m_bHover = false;
      killTimer(m_nHoverTimer);
      m_nHoverTimer = 0;
      // Leaving also ends the visited colour of a link clicked before.
      SetTextColor(g_colorUnvisited);
    }
  }
  QLabel::timerEvent(e);
}

void CStaticLink::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(e);
    return;
  }
  e->accept();
  // With no target given to the constructor, the caption becomes the target on the first click and
  // stays the target afterwards, even if the caption is changed later.
  if (m_target.GetText().isEmpty()) m_target.SetText(text());
  if (m_target.GetText().isEmpty()) return;
  if (!m_target.Navigate()) {
    QApplication::beep();
    return;
  }
  SetTextColor(g_colorVisited);
}
