// cjdump: prints a file as one JSON object, or reads it and writes it again,
// through the program's own reader and writer (see CjDump.h).
#include <cstdio>
#include <string>
#include <vector>

#include "CjDump.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, err;
  const int rc = cjdump::Run(args, out, err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return rc;
}
