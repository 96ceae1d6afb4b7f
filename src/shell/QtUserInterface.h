#pragma once
// The model's messages shown as message boxes captioned with the program's
// title; they go through AfxMessageBox, so a test's message-box hook sees
// them too.
#include "model/UserInterface.h"

class CQtUserInterface : public IUserInterface {
 public:
  int MessageBox(const std::string& text, int buttons) override;
  void MessageWithDetail(const std::string& text, const std::string& detail) override;
};
