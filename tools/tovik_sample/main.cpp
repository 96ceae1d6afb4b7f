// tovik_sample OUT: writes Tovik's sample summary file.
#include <cstdio>
#include <string>

#include "TovikSample.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tovik_sample OUT.cjl\n");
    return 2;
  }
  std::string error;
  if (!WriteTovikSample(argv[1], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
