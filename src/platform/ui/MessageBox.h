#pragma once
// Message boxes with the program's title as caption; tests replace the box
// by a hook that answers instead of the user.
#include <functional>
#include <string>

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

using MessageBoxHook = std::function<int(const std::string& text, unsigned type)>;

// Shows the message (UTF-8) and answers the button pressed. A `detail`
// (for whoever helps the user) goes in a smaller line under the text; a hook
// sees it as the text's last line.
int AfxMessageBox(const std::string& text, unsigned type = MB_OK, const std::string& detail = std::string());
// Replaces the box; an empty hook restores it. Returns the previous hook.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
