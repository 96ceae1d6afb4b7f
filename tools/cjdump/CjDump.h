#pragma once
// cjdump's work apart from the process, so that it can be tested: prints a
// file of the programs as one JSON object, or reads it and writes it again,
// through the programs' own readers and writers.
//   cjdump [--password P] FILE
//   cjdump [--password P] --resave IN OUT
// A refused file exits with 1; standard error gets the program's message and
// the place where the reader stopped.
#include <string>
#include <vector>

namespace cjdump {

// `args` without the program's name. What the tool prints goes to `out`
// (standard output) and `err` (standard error); the result is the exit code.
int Run(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace cjdump
