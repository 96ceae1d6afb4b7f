// Feeds arbitrary bytes to the grade-file reader. A file it accepts must write
// back, read again and write the same bytes a second time.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/DocumentHost.h"
#include "model/UserInterface.h"
#include "model/VelmarDoc.h"

namespace {

// Every password is given, so the reader goes past the header.
class OpenHost : public CNullDocumentHost {
 public:
  bool AskPassword(const std::string&) override { return true; }
};

class QuietInterface : public IUserInterface {
 public:
  int MessageBox(const std::string&, int) override { return IDOK; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietInterface ui;
  static OpenHost host;
  SetUserInterface(&ui);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  CMyDoc doc;
  doc.SetHost(&host);
  if (!doc.ReadGradeFile(bytes)) return 0;
  std::string first;
  if (!doc.EncodeGradeFile(first)) std::abort();  // a document the reader built must be writable
  CMyDoc again;
  again.SetHost(&host);
  if (!again.ReadGradeFile(first)) std::abort();
  std::string second;
  if (!again.EncodeGradeFile(second) || second != first) std::abort();
  return 0;
}
