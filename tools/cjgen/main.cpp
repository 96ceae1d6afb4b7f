// cjgen: writes a synthetic grade file through the program's own writer.
//   cjgen OUT [--grades G] [--classes C] [--students S] [--subjects F]
//             [--seed N] [--password P]
#include <cstdio>
#include <string>

#include "GradeFileGenerator.h"
#include "model/UserInterface.h"
#include "model/VelmarDoc.h"
#include "platform/core/Number.h"

namespace {

// Prints each message to stderr and answers a yes/no question with yes, anything else with OK, so
// writing never waits for input.
class StderrInterface : public IUserInterface {
 public:
  int MessageBox(const std::string& text, int buttons) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    return buttons == MB_YESNO ? IDYES : IDOK;
  }
};

int Usage() {
  std::fprintf(stderr,
               "usage: cjgen OUT [--grades G] [--classes C] [--students S] [--subjects F] "
               "[--seed N] [--password P]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  GradeFileShape shape;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every "--" option takes the next argument as its value; a missing value is a usage error.
    if (arg.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return Usage();
      const std::string value = argv[++i];
      // The password is taken before ReadInt, so its text is never read as a number.
      if (arg == "--password") {
        shape.password = value;
        continue;
      }
      const int n = core::ReadInt(value);
      if (arg == "--grades") shape.grades = n;
      else if (arg == "--classes") shape.classes = n;
      else if (arg == "--students") shape.students = n;
      else if (arg == "--subjects") shape.subjects = n;
      else if (arg == "--seed") shape.seed = static_cast<std::uint32_t>(n);
      else return Usage();
    } else if (out.empty()) {
      out = arg;
    } else {
      return Usage();
    }
  }
  // The generator clamps grades, classes and subjects but not students, so a negative student
  // count is refused here.
  if (out.empty() || shape.students < 0) return Usage();
  StderrInterface ui;
  // Installed before the document is made, so a message box raised while filling or writing goes
  // to stderr.
  SetUserInterface(&ui);
  CMyDoc doc;
  FillSyntheticDocument(doc, shape);
  // Exit code 0 on success, 1 when writing fails, 2 for usage.
  return doc.WriteGradeFile(out) ? 0 : 1;
}
