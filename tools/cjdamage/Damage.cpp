#include "Damage.h"

#include "CjDump.h"
#include "platform/core/FileIo.h"

namespace cjdamage {

Outcome Classify(const std::vector<std::string>& head, const std::string& path, const std::string& expected) {
  std::vector<std::string> args = head;
  args.push_back(path);
  std::string json, said;
  if (cjdump::Run(args, json, said) != 0) return kRefused;
  if (json == expected) return kSame;
  return said.empty() ? kSilent : kTold;
}

std::string LoseBlock(const std::string& good, std::size_t block, std::size_t index) {
  std::string bad = good;
  for (std::size_t i = index * block; i < bad.size() && i < (index + 1) * block; ++i) bad[i] = '\0';
  return bad;
}

Tally SweepBlocks(const std::vector<std::string>& head, const std::string& good, const std::string& expected,
                  std::size_t block, const std::string& copy, std::vector<std::size_t>* silent) {
  Tally tally;
  for (std::size_t index = 0; block > 0 && index * block < good.size(); ++index) {
    if (!core::SaveFileAtomically(copy, LoseBlock(good, block, index))) continue;
    const Outcome outcome = Classify(head, copy, expected);
    ++tally[outcome];
    if (outcome == kSilent && silent) silent->push_back(index);
  }
  return tally;
}

}  // namespace cjdamage
