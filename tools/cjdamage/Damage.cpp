/*
 * Builds damaged copies of a file's bytes and sorts each by how cjdump reads it. Classify turns
 * cjdump's exit code, output and messages into an Outcome. Sweep writes each block's damaged copy
 * to one shared path, overwriting the last, and counts the Outcomes.
 */
#include "Damage.h"

#include "CjDump.h"
#include "platform/core/FileIo.h"

namespace cjdamage {

int Dump(const std::vector<std::string>& head, const std::string& path, std::string& json, std::string& said) {
  std::vector<std::string> args = head;
  args.push_back(path);
  json.clear();
  said.clear();
  return cjdump::Run(args, json, said);
}

Outcome Classify(const std::vector<std::string>& head, const std::string& path, const std::string& expected) {
  std::string json, said;
  // A nonzero exit is refused before the output is looked at; a differing dump is told or silent
  // by whether cjdump said anything.
  if (Dump(head, path, json, said) != 0) return kRefused;
  if (json == expected) return kSame;
  return said.empty() ? kSilent : kTold;
}

std::string LoseBlock(const std::string& good, std::size_t block, std::size_t index) {
  std::string bad = good;
  // The range stops at the end, so with block 512 and a 1300-byte file, index 2 zeros only bytes
  // 1024..1299.
  for (std::size_t i = index * block; i < bad.size() && i < (index + 1) * block; ++i) bad[i] = '\0';
  return bad;
}

std::string StaleBlock(const std::string& good, std::size_t block, std::size_t index) {
  std::string bad = good;
  if (index == 0) return bad;
  // Reading from good rather than bad copies the undamaged previous block.
  for (std::size_t i = index * block; i < bad.size() && i < (index + 1) * block; ++i) bad[i] = good[i - block];
  return bad;
}

namespace {

Tally Sweep(const std::vector<std::string>& head, const std::string& good, const std::string& expected,
            std::size_t block, std::size_t first, std::string (*damage)(const std::string&, std::size_t, std::size_t),
            const std::string& copy, std::vector<std::size_t>* silent) {
  Tally tally;
  // block > 0 keeps a zero size from looping forever; the last index is the one whose block starts
  // inside the file.
  for (std::size_t index = first; block > 0 && index * block < good.size(); ++index) {
    // A copy that cannot be saved is counted under no outcome.
    if (!core::SaveFileAtomically(copy, damage(good, block, index))) continue;
    const Outcome outcome = Classify(head, copy, expected);
    ++tally[outcome];
    if (outcome == kSilent && silent) silent->push_back(index);
  }
  return tally;
}

}  // namespace

Tally SweepBlocks(const std::vector<std::string>& head, const std::string& good, const std::string& expected,
                  std::size_t block, const std::string& copy, std::vector<std::size_t>* silent) {
  return Sweep(head, good, expected, block, 0, LoseBlock, copy, silent);
}

Tally SweepStaleBlocks(const std::vector<std::string>& head, const std::string& good, const std::string& expected,
                       std::size_t block, const std::string& copy, std::vector<std::size_t>* silent) {
  // The first block has none before it.
  return Sweep(head, good, expected, block, 1, StaleBlock, copy, silent);
}

}  // namespace cjdamage
