#pragma once
// What the grid asks of an open in-place editor.

class CInPlaceEditor {
 public:
  virtual ~CInPlaceEditor() = default;
  // Hands the result to the grid (once) and closes.
  virtual void EndEdit() = 0;
  // Closes without handing anything over (the grid is going away).
  virtual void CloseWithoutCommit() = 0;
};
