#include "grid/GridDropTarget.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>

#include "grid/GridCtrl.h"
#include "grid/core/ClipboardText.h"

namespace {
unsigned KeyStateOf(const QDropEvent* e) {
  unsigned state = 0;
  if (e->modifiers() & Qt::ControlModifier) state |= MK_CONTROL;
  if (e->modifiers() & Qt::ShiftModifier) state |= MK_SHIFT;
  return state;
}

CPoint PointOf(const QDropEvent* e) { return CPoint(e->position().toPoint()); }
}  // namespace

CGridDropTarget::~CGridDropTarget() { Revoke(); }

bool CGridDropTarget::Register(CGridCtrl* grid) {
  if (m_bRegisterDone || !grid) return false;
  m_pOwnerGrid = grid;
  grid->setAcceptDrops(true);
  grid->viewport()->setAcceptDrops(true);
  grid->viewport()->installEventFilter(this);
  m_bRegisterDone = true;
  return true;
}

void CGridDropTarget::Revoke() {
  if (m_bRegisterDone && m_pOwnerGrid) m_pOwnerGrid->viewport()->removeEventFilter(this);
  m_bRegisterDone = false;
}

void CGridDropTarget::Answer(QDropEvent* e, unsigned effect) {
  Qt::DropAction action = effect == DROPEFFECT_MOVE ? Qt::MoveAction : Qt::CopyAction;
  // A source that offers only a copy (most other programs) gets a copy.
  if (!(e->possibleActions() & action)) action = Qt::CopyAction;
  if (effect == DROPEFFECT_NONE || !(e->possibleActions() & action)) {
    e->setDropAction(Qt::IgnoreAction);
    e->ignore();
    return;
  }
  e->setDropAction(action);
  e->accept();
}

bool CGridDropTarget::eventFilter(QObject* watched, QEvent* e) {
  if (!m_bRegisterDone || !m_pOwnerGrid || watched != m_pOwnerGrid->viewport()) return false;
  switch (e->type()) {
    case QEvent::DragEnter: {
      auto* d = static_cast<QDragEnterEvent*>(e);
      const unsigned effect = m_pOwnerGrid->OnDragEnter(d->mimeData(), KeyStateOf(d), PointOf(d));
      // The drag move that always follows decides over the cell under it;
      // the enter is taken whenever the grid could take the text at all, or
      // no later move would arrive.
      // Anything else (a file, text from another program) is left to the
      // windows around the grid: a file dropped here opens like one dropped
      // anywhere on the main window.
      if (effect == DROPEFFECT_NONE && m_pOwnerGrid->m_bAllowDragAndDrop && d->mimeData() &&
          d->mimeData()->hasFormat(QString::fromLatin1(kGridCellsFormat))) {
        d->setDropAction(Qt::IgnoreAction);
        d->accept();
      } else {
        Answer(d, effect);
      }
      return true;
    }
    case QEvent::DragMove: {
      auto* d = static_cast<QDragMoveEvent*>(e);
      Answer(d, m_pOwnerGrid->OnDragOver(d->mimeData(), KeyStateOf(d), PointOf(d)));
      return true;
    }
    case QEvent::DragLeave: m_pOwnerGrid->OnDragLeave(); return true;
    case QEvent::Drop: {
      auto* d = static_cast<QDropEvent*>(e);
      const unsigned wanted = (d->modifiers() & Qt::ControlModifier) || !(d->possibleActions() & Qt::MoveAction)
                                  ? DROPEFFECT_COPY
                                  : DROPEFFECT_MOVE;
      Answer(d, m_pOwnerGrid->OnDrop(d->mimeData(), wanted, PointOf(d)));
      return true;
    }
    default: return false;
  }
}
