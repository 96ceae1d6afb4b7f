#pragma once
// cjdamage's work apart from the process, so that the tests reach it: what
// became of one damaged copy of a file when the programs' readers took it
// (through cjdump's dump), and sweeps of one lost or one stale block over
// every place of a file.
#include <string>
#include <vector>

namespace cjdamage {

enum Outcome {
  kRefused,  // the reader said the file is damaged (or not a file of its kind)
  kSame,     // read as the undamaged file (the damage touched nothing it keeps)
  kTold,     // read as something else, with a message saying it may be damaged
  kSilent,   // read as something else, with no message: data lost unseen
  kOutcomes
};

struct Tally {
  int counts[kOutcomes] = {};
  int& operator[](Outcome outcome) { return counts[outcome]; }
  int operator[](Outcome outcome) const { return counts[outcome]; }
};

// Dumps the file at `path` through cjdump with `head` (such as --password P)
// before it: cjdump's exit code, its output in `json` and what it said in
// `said`.
int Dump(const std::vector<std::string>& head, const std::string& path, std::string& json, std::string& said);

// Reads the file at `path` as Dump does, and compares the dump with
// `expected`, the dump of the undamaged file.
Outcome Classify(const std::vector<std::string>& head, const std::string& path, const std::string& expected);

// The copy of `good` whose `index`-th aligned block of `block` bytes reads
// as zeros, as a disk that lost that sector or block hands it back.
std::string LoseBlock(const std::string& good, std::size_t block, std::size_t index);

// Every place of one lost block in turn: each damaged copy is written to
// `copy` and classified. `silent` (when given) receives the indexes of the
// blocks whose loss was read in silence.
Tally SweepBlocks(const std::vector<std::string>& head, const std::string& good, const std::string& expected,
                  std::size_t block, const std::string& copy, std::vector<std::size_t>* silent = nullptr);

// The copy of `good` whose `index`-th aligned block of `block` bytes (index
// 1 on) holds the bytes of the block before it, as a disk hands back a
// sector whose write was lost and the previous sector's bytes written
// there instead.
std::string StaleBlock(const std::string& good, std::size_t block, std::size_t index);

// Every place of one stale block in turn, from the second block on, as
// SweepBlocks does for a lost one.
Tally SweepStaleBlocks(const std::vector<std::string>& head, const std::string& good, const std::string& expected,
                       std::size_t block, const std::string& copy, std::vector<std::size_t>* silent = nullptr);

}  // namespace cjdamage
