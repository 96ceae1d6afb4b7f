/*
 * Each target keeps its command map as a list of inclusive id ranges. Each range can carry a run
 * handler, an update handler, or both. Registration for the same bounds fills one shared entry,
 * and lookup takes the first entry whose range holds the id. OwnCmdMsg then either decides the
 * command's state or runs its handler.
 */
#include "platform/ui/CmdTarget.h"

CCmdTarget::~CCmdTarget() = default;

bool CCmdTarget::OnCmdMsg(unsigned id, CCmdUI* ui) { return OwnCmdMsg(id, ui); }

// Only exact bounds are merged, so a later handler for the same bounds replaces the earlier one.
// Overlapping ranges with different bounds stay separate entries.
CCmdTarget::Entry& CCmdTarget::EntryFor(unsigned first, unsigned last) {
  for (Entry& e : m_map)
    if (e.first == first && e.last == last) return e;
  m_map.push_back(Entry{first, last, {}, {}});
  return m_map.back();
}

// Registration order decides: if 57616..57631 was registered before 57620 alone, id 57620 finds
// the range entry.
const CCmdTarget::Entry* CCmdTarget::Find(unsigned id) const {
  for (const Entry& e : m_map)
    if (id >= e.first && id <= e.last) return &e;
  return nullptr;
}

void CCmdTarget::OnCommand(unsigned id, std::function<void()> handler) {
  // The id a range handler receives is dropped, so a single-id handler takes no arguments.
  EntryFor(id, id).handler = [h = std::move(handler)](unsigned) { h(); };
}

void CCmdTarget::OnCommandRange(unsigned first, unsigned last, Handler handler) {
  EntryFor(first, last).handler = std::move(handler);
}

void CCmdTarget::OnUpdateCommand(unsigned id, UpdateHandler update) { EntryFor(id, id).update = std::move(update); }

void CCmdTarget::OnUpdateCommandRange(unsigned first, unsigned last, UpdateHandler update) {
  EntryFor(first, last).update = std::move(update);
}

bool CCmdTarget::OwnCmdMsg(unsigned id, CCmdUI* ui) {
  const Entry* e = Find(id);
  if (!e) return false;
  if (ui) {
    if (e->update) {
      e->update(*ui);
      return true;
    }
    // With no update handler, the command is enabled only if a handler exists. Answering false
    // lets the next target in the chain decide.
    if (!e->handler) return false;
    ui->Enable(true);
    return true;
  }
  if (!e->handler) return false;
  // Registering a new entry can reallocate m_map, which would leave `e` dangling during the call;
  // the copy keeps the handler alive.
  Handler handler = e->handler;  // the handler may change this map
  handler(id);
  return true;
}
