// cjdamage: damages copies of a grade or summary file in the ways a disk or
// an interrupted copy damages files, reads each through the programs' own
// readers (cjdump's dump) and counts what became of it:
//   refused    the reader said the file is damaged (or not a file of its kind)
//   same       read as the undamaged file (the damage touched nothing it keeps)
//   told       read as something else, with a message saying it may be damaged
//   silent     read as something else, with no message: data lost unseen
//
//   cjdamage [--password P] [--count N] [--seed S] [--keep FOLDER] FILE
//   cjdamage [--password P] --sweep BYTES FILE
//   cjdamage [--password P] --stale BYTES FILE
//
// With --keep, every copy read silently is kept in FOLDER for a closer look,
// named after its number and kind of damage.
//
// With --sweep, no random damage: one lost aligned block of BYTES (512 for a
// disk sector, 1024 for a file-system block) is tried at every place of the
// file in turn, and the copies are counted as above; the blocks read in
// silence are listed by their byte position.
//
// With --stale, the same sweep of one stale aligned block of BYTES: the block
// holds the bytes of the block before it, as a disk that lost a sector's
// write and wrote the previous sector's bytes there hands it back. The
// first block, with none before it, is left alone.
//
// Kinds of damage, chosen in turn: zeros from a random byte to the end (the
// length kept, as a file system shows blocks it never wrote), a lost 4 KiB
// block of zeros, a 4-byte value changed to a small number (a count or a
// total), 132 bytes repeated over the bytes after them, and a cut at a
// random byte. Half the copies get the first kind. The copies go to a
// temporary folder that is removed again. The readers are measured on three
// files, 2,000 copies in all: a grade file of three grades of four classes
// of thirty, the same with a password, and Tovik's sample:
//   cjgen g.cj --grades 3 --classes 4 --students 30
//   cjgen p.cj --grades 3 --classes 4 --students 30 --password 密码 --seed 5
//   cjdamage --count 667 g.cj
//   cjdamage --count 667 --password 密码 p.cj
//   cjdamage --count 666 resources/示例文件.cjl
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Damage.h"
#include "platform/core/FileIo.h"
#include "platform/core/Number.h"

namespace {

// A fixed generator, the same sequence for a seed on every platform.
using Random = std::mt19937_64;

std::size_t Below(Random& rnd, std::size_t n) { return n ? static_cast<std::size_t>(rnd() % n) : 0; }

enum Kind { kZeroTail, kLostBlock, kChangedValue, kRepeated, kCut, kKinds };
const char* const kKindNames[kKinds] = {"zeros to the end", "lost 4 KiB block", "4-byte value changed",
                                        "132 bytes repeated", "cut short"};
// Half of the copies get the zeros to the end; the other kinds share the rest.
Kind KindOf(int i) { return i % 2 == 0 ? kZeroTail : static_cast<Kind>(1 + (i / 2) % (kKinds - 1)); }

const char* const kKindTags[kKinds] = {"zeros", "block", "value", "repeated", "cut"};

std::string Damage(const std::string& good, Kind kind, Random& rnd) {
  std::string bad = good;
  const std::size_t size = good.size();
  switch (kind) {
    case kZeroTail: {
      const std::size_t from = Below(rnd, size);
      for (std::size_t i = from; i < size; ++i) bad[i] = '\0';
      break;
    }
    case kLostBlock: {
      constexpr std::size_t kBlock = 4096;
      const std::size_t from = Below(rnd, (size + kBlock - 1) / kBlock) * kBlock;
      for (std::size_t i = from; i < size && i < from + kBlock; ++i) bad[i] = '\0';
      break;
    }
    case kChangedValue: {
      const std::size_t at = Below(rnd, size > 4 ? size - 4 : 1);
      const std::uint32_t v = static_cast<std::uint32_t>(Below(rnd, 200));
      for (std::size_t i = 0; i < 4 && at + i < size; ++i) bad[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
      break;
    }
    case kRepeated: {
      constexpr std::size_t kSpan = 132;
      if (size < 2 * kSpan) break;
      const std::size_t from = Below(rnd, size - 2 * kSpan);
      for (std::size_t i = 0; i < kSpan; ++i) bad[from + kSpan + i] = good[from + i];
      break;
    }
    case kCut: bad.resize(Below(rnd, size)); break;
    case kKinds: break;
  }
  return bad;
}

void PrintRow(const char* name, const cjdamage::Tally& t) {
  std::printf("%-22s %8d %8d %8d %8d\n", name, t[cjdamage::kRefused], t[cjdamage::kSame], t[cjdamage::kTold],
              t[cjdamage::kSilent]);
}

void PrintHead() { std::printf("%-22s %8s %8s %8s %8s\n", "damage", "refused", "same", "told", "silent"); }

int Usage() {
  std::fputs(
      "usage: cjdamage [--password P] [--count N] [--seed S] [--keep FOLDER] FILE\n"
      "       cjdamage [--password P] --sweep BYTES FILE\n"
      "       cjdamage [--password P] --stale BYTES FILE\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> head;
  int count = 2000;
  std::uint64_t seed = 1;
  int sweep = 0;
  bool stale = false;
  std::string file, keep;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--password" && i + 1 < argc) {
      head = {"--password", argv[++i]};
    } else if ((arg == "--count" || arg == "--seed" || arg == "--sweep" || arg == "--stale") && i + 1 < argc) {
      const bool blocks = arg == "--sweep" || arg == "--stale";
      const std::optional<int> n = core::ReadUserInt(argv[++i]);
      if (!n || *n < 0 || (blocks && *n == 0)) return Usage();
      if (arg == "--count") {
        count = *n;
      } else if (blocks) {
        sweep = *n;
        stale = arg == "--stale";
      } else {
        seed = static_cast<std::uint64_t>(*n);
      }
    } else if (arg == "--keep" && i + 1 < argc) {
      keep = argv[++i];
    } else if (file.empty()) {
      file = arg;
    } else {
      return Usage();
    }
  }
  std::string good, reason, expected, said;
  if (file.empty() || !core::ReadWholeFile(file, good, &reason) || cjdamage::Dump(head, file, expected, said) != 0) {
    std::fprintf(stderr, "cjdamage: cannot read %s %s\n", file.c_str(), reason.c_str());
    return 2;
  }
  char folder[] = "/tmp/cjdamage-XXXXXX";
  if (!::mkdtemp(folder)) return 2;
  const std::string copy = std::string(folder) + "/damaged";
  if (sweep > 0) {
    std::vector<std::size_t> silent;
    const auto block = static_cast<std::size_t>(sweep);
    const cjdamage::Tally t = stale ? cjdamage::SweepStaleBlocks(head, good, expected, block, copy, &silent)
                                    : cjdamage::SweepBlocks(head, good, expected, block, copy, &silent);
    ::unlink(copy.c_str());
    ::rmdir(folder);
    PrintHead();
    PrintRow(((stale ? "stale " : "lost ") + core::FormatInt(sweep) + "-byte block").c_str(), t);
    for (const std::size_t index : silent)
      std::printf("silent: bytes %zu..%zu\n", index * block, (index + 1) * block - 1);
    return 0;
  }
  Random rnd(seed);
  cjdamage::Tally tally[kKinds];
  for (int i = 0; i < count; ++i) {
    const Kind kind = KindOf(i);
    const std::string bad = Damage(good, kind, rnd);
    if (!core::SaveFileAtomically(copy, bad, &reason)) return 2;
    const cjdamage::Outcome outcome = cjdamage::Classify(head, copy, expected);
    ++tally[kind][outcome];
    if (outcome == cjdamage::kSilent && !keep.empty())
      core::SaveFileAtomically(keep + "/" + core::FormatInt(i) + "-" + kKindTags[kind], bad);
  }
  ::unlink(copy.c_str());
  ::rmdir(folder);
  cjdamage::Tally all;
  PrintHead();
  for (int k = 0; k < kKinds; ++k) {
    PrintRow(kKindNames[k], tally[k]);
    for (int o = 0; o < cjdamage::kOutcomes; ++o) all.counts[o] += tally[k].counts[o];
  }
  PrintRow("all", all);
  return 0;
}
