#pragma once
// Transient context menus built in code, and the delivery of the chosen
// command to the window that owns the menu. Tests replace the menu with a
// hook that picks an item.
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

struct CMenuItemSpec {
  unsigned id = 0;  // 0 = separator
  std::string text;
};

struct CMenuSpec {
  int resourceId = 0;
  std::string name;
  std::vector<CMenuItemSpec> items;
};

using PopupMenuHook = std::function<unsigned(const CMenuSpec& menu, const QPoint& globalPos, QWidget* owner)>;
using CommandDispatcher = std::function<void(QWidget* owner, unsigned id)>;

// Shows the menu at the screen point; a chosen command is delivered to the
// owner. Answers the command id, 0 when nothing was chosen.
unsigned TrackPopupMenu(const CMenuSpec& menu, const QPoint& globalPos, QWidget* owner);
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook);
// How commands reach their target window; installed by the program's frame.
CommandDispatcher SetCommandDispatcher(CommandDispatcher dispatcher);
void SendCommand(QWidget* owner, unsigned id);
