#pragma once
// The regroup key: which characters of the sample key hold the class number.
#include <string>
#include <vector>

namespace regroup {

// Byte positions of the sample in the files' code page, one check box each;
// `shown` is the character drawn above each box ("" for the second byte of
// a double-byte character, which is drawn over its first byte).
std::vector<std::string> SampleBytes(const std::string& sample);

// First ticked position and the length up to the last ticked one (boxes
// between them count). False, and nothing set, when nothing is ticked.
bool KeyRange(const std::vector<bool>& ticked, int& start, int& length);

}  // namespace regroup
