/*
 * Holds the process-wide interface pointer and a silent fallback that GetUserInterface returns
 * whenever nothing is installed.
 */
#include "model/UserInterface.h"

IUserInterface::~IUserInterface() = default;

void IUserInterface::MessageWithDetail(const std::string& text, const std::string& detail) {
  MessageBox(text + "\n" + detail, MB_OK);
}

namespace {

class CSilentInterface : public IUserInterface {
 public:
  int MessageBox(const std::string&, int buttons) override {
    // Only the Yes/No button sets get IDYES; OK and OK/Cancel both get IDOK.
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
  }
};

CSilentInterface g_silent;
IUserInterface* g_installed = nullptr;

}  // namespace

void SetUserInterface(IUserInterface* ui) { g_installed = ui; }

IUserInterface& GetUserInterface() { return g_installed ? *g_installed : g_silent; }
