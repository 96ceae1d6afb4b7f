// A disk that loses one 512-byte sector or one 1 KiB block of a file hands
// back zeros there, or, where a sector's write was lost, the bytes of the
// sector before it. Swept over every place of a few whole small files of
// both kinds, the readers never take such damage in silence: each copy
// reads as the undamaged file, or reads with a word, or is refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CjDump.h"
#include "Damage.h"
#include "GradeFileGenerator.h"
#include "model/DocTestSupport.h"
#include "platform/core/FileIo.h"

namespace {

std::string Generated(const GradeFileShape& shape) {
  CMyDoc doc;
  FillSyntheticDocument(doc, shape);
  std::string bytes;
  EXPECT_EQ(doc.EncodeGradeFile(bytes), 1);
  return bytes;
}

// The sweep is only as good as its classifier: a copy read as something
// else without a word must be called silent, not the same.
TEST(DamageSweepTest, EachCopyIsClassifiedByWhatTheReaderDidAndSaid) {
  ScriptedInterface ui;
  TempDir dir;
  auto encoded = [](const std::function<void(CMyDoc&)>& change) {
    CMyDoc doc;
    FillTestGrade(doc, 0, {0, 1}, 3);
    change(doc);
    std::string bytes;
    EXPECT_EQ(doc.EncodeGradeFile(bytes), 1);
    return bytes;
  };
  const std::string good = encoded([](CMyDoc&) {});
  ASSERT_TRUE(core::SaveFileAtomically(dir.File("good"), good));
  std::string expected, said;
  ASSERT_EQ(cjdump::Run({dir.File("good")}, expected, said), 0);
  ASSERT_EQ(said, "");
  // Another score, stored as a writer stores it: nothing to say.
  const std::string otherScore = encoded([](CMyDoc& doc) { doc.GetGrade(0)->GetClass(1)->SetText(2, 1, "61"); });
  ASSERT_NE(otherScore, good);
  const struct {
    const char* what;
    std::string bytes;
    cjdamage::Outcome outcome;
  } cases[] = {
      {"the file itself", good, cjdamage::kSame},
      {"the file and bytes after it", good + "x", cjdamage::kSame},
      {"its first half", good.substr(0, good.size() / 2), cjdamage::kRefused},
      {"another score and bytes after it", otherScore + "x", cjdamage::kTold},
      {"another score", otherScore, cjdamage::kSilent},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(core::SaveFileAtomically(dir.File("copy"), c.bytes));
    EXPECT_EQ(cjdamage::Classify({}, dir.File("copy"), expected), c.outcome) << c.what;
  }
}

struct SweptFile {
  const char* what;
  std::string bytes;
};

// Small files of both kinds: three grade files, one of every grade, one
// whose field records start on a sector's bound, and Tovik's sample.
std::vector<SweptFile> SweptFiles() {
  GradeFileShape school;
  school.grades = 3;
  school.classes = 4;
  school.students = 30;
  GradeFileShape everyGrade;
  everyGrade.grades = 12;
  everyGrade.classes = 2;
  everyGrade.students = 8;
  GradeFileShape manySubjects;
  manySubjects.classes = 2;
  manySubjects.students = 5;
  manySubjects.subjects = 6;
  manySubjects.seed = 7;
  std::string sample;
  EXPECT_TRUE(core::ReadWholeFile(std::string(VELMAR_SOURCE_DIR) + "/resources/示例文件.cjl", sample));
  std::vector<SweptFile> files;
  files.push_back({"3 grades of 4 classes of 30", Generated(school)});
  files.push_back({"12 grades of 2 classes of 8", Generated(everyGrade)});
  files.push_back({"1 grade of 2 classes of 5, 6 subjects", Generated(manySubjects)});
  files.push_back({"Tovik's sample", sample});
  return files;
}

// The undamaged file's dump, read without a word.
std::string Expected(const TempDir& dir, const SweptFile& f) {
  const std::string path = dir.File("good");
  EXPECT_TRUE(core::SaveFileAtomically(path, f.bytes));
  std::string expected, said;
  EXPECT_EQ(cjdump::Run({path}, expected, said), 0) << f.what;
  EXPECT_EQ(said, "") << f.what;
  return expected;
}

TEST(DamageSweepTest, NoLostSectorOrBlockIsReadInSilence) {
  ScriptedInterface ui;
  TempDir dir;
  for (const SweptFile& f : SweptFiles()) {
    const std::string expected = Expected(dir, f);
    for (const std::size_t block : {512u, 1024u}) {
      std::vector<std::size_t> silent;
      const cjdamage::Tally tally = cjdamage::SweepBlocks({}, f.bytes, expected, block, dir.File("damaged"), &silent);
      EXPECT_EQ(tally[cjdamage::kRefused] + tally[cjdamage::kSame] + tally[cjdamage::kTold],
                static_cast<int>((f.bytes.size() + block - 1) / block))
          << f.what << ", " << block;
      for (const std::size_t index : silent)
        ADD_FAILURE() << f.what << ": the lost block at byte " << index * block << " of " << block
                      << " was read in silence";
    }
  }
}

// A sector whose write was lost and that holds the previous sector's bytes:
// inside a grade's field records it is read as a record the file had, so
// the grade holds two fields of one name (语文 becomes a second 姓名). Such a
// grade is said; no stale sector is read in silence.
TEST(DamageSweepTest, NoStaleSectorIsReadInSilence) {
  ScriptedInterface ui;
  TempDir dir;
  for (const SweptFile& f : SweptFiles()) {
    const std::string expected = Expected(dir, f);
    std::vector<std::size_t> silent;
    const cjdamage::Tally tally = cjdamage::SweepStaleBlocks({}, f.bytes, expected, 512, dir.File("damaged"), &silent);
    EXPECT_EQ(tally[cjdamage::kRefused] + tally[cjdamage::kSame] + tally[cjdamage::kTold],
              static_cast<int>((f.bytes.size() + 511) / 512 - 1))
        << f.what;
    for (const std::size_t index : silent)
      ADD_FAILURE() << f.what << ": the stale sector at byte " << index * 512 << " was read in silence";
  }
}

// The stale copy of a block, and the first block, which has none before it,
// left alone.
TEST(DamageSweepTest, AStaleBlockHoldsTheBlockBeforeIt) {
  const std::string good = "aaaabbbbcc";
  EXPECT_EQ(cjdamage::StaleBlock(good, 4, 0), good);
  EXPECT_EQ(cjdamage::StaleBlock(good, 4, 1), "aaaaaaaacc");
  EXPECT_EQ(cjdamage::StaleBlock(good, 4, 2), "aaaabbbbbb");
}

}  // namespace
