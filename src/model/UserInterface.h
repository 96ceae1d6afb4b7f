#pragma once
// The model's only way to talk to the user. The windows install an
// implementation at start-up; tests install a scripted one. Without one the
// model runs silently and every question is answered affirmatively.
#include <string>

class IUserInterface {
 public:
  // Button sets and answers keep the values the message boxes always had.
  enum Buttons { MB_OK = 0, MB_OKCANCEL = 1, MB_YESNOCANCEL = 3, MB_YESNO = 4 };
  enum Answer { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

  virtual ~IUserInterface();

  // Shows `text` (UTF-8) with the given buttons and returns the answer.
  virtual int MessageBox(const std::string& text, int buttons) = 0;
  // An OK message with a smaller line under it for whoever helps the user
  // (where a damaged file stopped being read). Without its own way to show
  // that, an interface gets the detail as the text's last line.
  virtual void MessageWithDetail(const std::string& text, const std::string& detail);
};

// Installs the process-wide interface (not owned; it must outlive its use).
// A null pointer restores the silent default.
void SetUserInterface(IUserInterface* ui);

// The installed interface, or the silent default: it shows nothing and
// answers IDOK (IDYES where the buttons are Yes and No).
IUserInterface& GetUserInterface();
