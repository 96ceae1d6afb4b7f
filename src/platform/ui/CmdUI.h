#pragma once
// The state of one command's menu item, toolbar button and accelerator, as
// its update handler decides it. A command that no target answers stays
// disabled.

class CCmdUI {
 public:
  explicit CCmdUI(unsigned id) : m_nID(id) {}

  void Enable(bool on = true) { m_bEnabled = on; }
  // 0 unchecked, 1 checked.
  void SetCheck(int check = 1) { m_nCheck = check; }

  bool IsEnabled() const { return m_bEnabled; }
  // -1 when no handler set a check state.
  int GetCheck() const { return m_nCheck; }

  const unsigned m_nID;

 private:
  bool m_bEnabled = true;
  int m_nCheck = -1;
};
