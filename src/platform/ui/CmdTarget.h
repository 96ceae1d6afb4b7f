#pragma once
// Command routing: every window or object that answers commands keeps a
// small map of command handlers and update handlers. A target passes a
// command it does not answer on to the next target of its chain (view, the
// view's grid, document, frame, application).
#include <functional>
#include <vector>

#include "platform/ui/CmdUI.h"

class CCmdTarget {
 public:
  using Handler = std::function<void(unsigned id)>;
  using UpdateHandler = std::function<void(CCmdUI& ui)>;

  CCmdTarget() = default;
  virtual ~CCmdTarget();
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // With `ui` null: runs the command's handler. With `ui`: decides the
  // command's state. True when this target (or one it routes to) answered.
  virtual bool OnCmdMsg(unsigned id, CCmdUI* ui);

 protected:
  // Handlers for one id or an inclusive range of ids.
  void OnCommand(unsigned id, std::function<void()> handler);
  void OnCommandRange(unsigned first, unsigned last, Handler handler);
  void OnUpdateCommand(unsigned id, UpdateHandler update);
  void OnUpdateCommandRange(unsigned first, unsigned last, UpdateHandler update);

  // The lookup in this target's own map only. A command with a handler and
  // no update handler is enabled.
  bool OwnCmdMsg(unsigned id, CCmdUI* ui);

 private:
  struct Entry {
    unsigned first = 0;
    unsigned last = 0;
    Handler handler;
    UpdateHandler update;
  };
  Entry& EntryFor(unsigned first, unsigned last);
  const Entry* Find(unsigned id) const;

  std::vector<Entry> m_map;
};
