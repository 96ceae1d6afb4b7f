#pragma once
// Transient context menus built in code, and the delivery of the chosen
// command to the window that owns the menu. Tests replace the menu with a
// hook that picks an item.
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/CmdUI.h"

class QWidget;

struct CMenuItemSpec {
  unsigned id = 0;  // 0 = separator
  std::string text;
  bool enabled = true;  // as the update handlers decide before the menu shows
};

struct CMenuSpec {
  int resourceId = 0;
  std::string name;
  std::vector<CMenuItemSpec> items;
};

using PopupMenuHook = std::function<unsigned(const CMenuSpec& menu, const QPoint& globalPos, QWidget* owner)>;
using CommandDispatcher = std::function<void(QWidget* owner, unsigned id)>;
// Decides a command's state for the menu's owner, as for the main menu.
using CommandUpdater = std::function<void(QWidget* owner, CCmdUI& ui)>;

// Asks the update handlers for every item, shows the menu at the screen
// point with the disabled items greyed, and delivers a chosen command to the
// owner. Answers the command id, 0 when nothing (or a disabled item) was
// chosen.
unsigned TrackPopupMenu(const CMenuSpec& menu, const QPoint& globalPos, QWidget* owner);
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook);
// How commands reach their target window; installed by the program's frame.
CommandDispatcher SetCommandDispatcher(CommandDispatcher dispatcher);
void SendCommand(QWidget* owner, unsigned id);
// How a command's state is decided; installed by the program's frame. Without
// one every item is enabled.
CommandUpdater SetCommandUpdater(CommandUpdater updater);
bool IsCommandEnabled(QWidget* owner, unsigned id);
