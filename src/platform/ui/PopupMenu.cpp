#include "platform/ui/PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {
PopupMenuHook& Hook() {
  static PopupMenuHook hook;
  return hook;
}
CommandDispatcher& Dispatcher() {
  static CommandDispatcher dispatcher;
  return dispatcher;
}
}  // namespace

PopupMenuHook SetPopupMenuHook(PopupMenuHook hook) {
  PopupMenuHook old = Hook();
  Hook() = std::move(hook);
  return old;
}

CommandDispatcher SetCommandDispatcher(CommandDispatcher dispatcher) {
  CommandDispatcher old = Dispatcher();
  Dispatcher() = std::move(dispatcher);
  return old;
}

void SendCommand(QWidget* owner, unsigned id) {
  if (Dispatcher()) Dispatcher()(owner, id);
}

unsigned TrackPopupMenu(const CMenuSpec& menu, const QPoint& globalPos, QWidget* owner) {
  unsigned chosen = 0;
  if (Hook()) {
    chosen = Hook()(menu, globalPos, owner);
  } else {
    QMenu popup(owner);
    for (const auto& item : menu.items) {
      if (item.id == 0) {
        popup.addSeparator();
        continue;
      }
      QAction* action = popup.addAction(QString::fromStdString(item.text));
      action->setData(item.id);
    }
    if (QAction* picked = popup.exec(globalPos)) chosen = picked->data().toUInt();
  }
  if (chosen != 0) SendCommand(owner, chosen);
  return chosen;
}
