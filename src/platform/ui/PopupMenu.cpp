/*
 * Builds a context menu from a spec, asks the installed updater whether each command is enabled,
 * then shows the menu or lets the hook pick, and sends the chosen command through the installed
 * dispatcher. The hook, dispatcher and updater live in function-local statics. Each setter swaps
 * one of them and hands back the one it replaced, so a caller can restore it. With no dispatcher
 * installed a choice is still answered but is sent nowhere.
 */
#include "platform/ui/PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <algorithm>

namespace {
PopupMenuHook& Hook() {
  static PopupMenuHook hook;
  return hook;
}
CommandDispatcher& Dispatcher() {
  static CommandDispatcher dispatcher;
  return dispatcher;
}
CommandUpdater& Updater() {
  static CommandUpdater updater;
  return updater;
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

CommandUpdater SetCommandUpdater(CommandUpdater updater) {
  CommandUpdater old = Updater();
  Updater() = std::move(updater);
  return old;
}

bool IsCommandEnabled(QWidget* owner, unsigned id) {
  CCmdUI ui(id);
  if (Updater()) Updater()(owner, ui);
  return ui.IsEnabled();
}

unsigned TrackPopupMenu(const CMenuSpec& spec, const QPoint& globalPos, QWidget* owner) {
  // Works on a copy so the caller's spec keeps its own enabled flags; separators (id 0) are never
  // asked about.
  CMenuSpec menu = spec;
  for (auto& item : menu.items)
    if (item.id != 0) item.enabled = IsCommandEnabled(owner, item.id);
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
      action->setEnabled(item.enabled);
    }
    if (QAction* picked = popup.exec(globalPos)) chosen = picked->data().toUInt();
  }
  // The answer is checked against the menu itself, so an id a hook invents, or a disabled item it
  // picks, becomes 0 and is not sent.
  const auto picked = std::find_if(menu.items.begin(), menu.items.end(),
                                   [chosen](const CMenuItemSpec& item) { return item.id == chosen; });
  if (picked == menu.items.end() || !picked->enabled) chosen = 0;
  if (chosen != 0) SendCommand(owner, chosen);
  return chosen;
}
