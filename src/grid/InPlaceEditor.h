#pragma once
// What the grid asks of an open in-place editor.
class QKeyEvent;

// Whether a key belongs to an open editor rather than to the shortcuts of
// the window around it: typing, Backspace, Delete, the text's own copy, cut,
// paste, undo and select-all, the moving and ending keys (also with Ctrl,
// which ends the edit and moves on), Tab, Enter, Esc, and Alt with a key
// (swallowed while editing, so no menu opens). Every other chord, such as
// the frame's Ctrl+S, runs as a shortcut; the frame stores the edit before it
// runs the command.
bool IsInPlaceEditorKey(const QKeyEvent* e);

class CInPlaceEditor {
 public:
  virtual ~CInPlaceEditor() = default;
  // Hands the result to the grid (once) and closes.
  virtual void EndEdit() = 0;
  // Closes without handing anything over (the grid is going away).
  virtual void CloseWithoutCommit() = 0;
};
