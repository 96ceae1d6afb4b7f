/*
 * Maps the model's button choice to the platform's message-box flags. Any other value gets a plain
 * OK box, and the box's answer is returned unchanged.
 */
#include "shell/QtUserInterface.h"

#include "platform/ui/MessageBox.h"

int CQtUserInterface::MessageBox(const std::string& text, int buttons) {
  unsigned type = ::MB_OK;
  if (buttons == IUserInterface::MB_OKCANCEL) type = ::MB_OKCANCEL;
  if (buttons == IUserInterface::MB_YESNO) type = ::MB_YESNO;
  if (buttons == IUserInterface::MB_YESNOCANCEL) type = ::MB_YESNOCANCEL;
  return AfxMessageBox(text, type);
}

void CQtUserInterface::MessageWithDetail(const std::string& text, const std::string& detail) {
  AfxMessageBox(text, ::MB_OK, detail);
}
