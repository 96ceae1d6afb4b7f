// A disk that loses one 512-byte sector or one 1 KiB block of a file hands
// back zeros there. Swept over every place of a few whole small files of
// both kinds, the readers never take such a loss in silence: each copy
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

TEST(DamageSweepTest, NoLostSectorOrBlockIsReadInSilence) {
  ScriptedInterface ui;
  TempDir dir;
  GradeFileShape school;
  school.grades = 3;
  school.classes = 4;
  school.students = 30;
  GradeFileShape everyGrade;
  everyGrade.grades = 12;
  everyGrade.classes = 2;
  everyGrade.students = 8;
  std::string sample;
  ASSERT_TRUE(core::ReadWholeFile(std::string(VELMAR_SOURCE_DIR) + "/resources/示例文件.cjl", sample));
  const struct {
    const char* what;
    std::string bytes;
  } files[] = {
      {"3 grades of 4 classes of 30", Generated(school)},
      {"12 grades of 2 classes of 8", Generated(everyGrade)},
      {"Tovik's sample", sample},
  };
  for (const auto& f : files) {
    const std::string path = dir.File("good");
    ASSERT_TRUE(core::SaveFileAtomically(path, f.bytes));
    std::string expected, said;
    ASSERT_EQ(cjdump::Run({path}, expected, said), 0) << f.what;
    ASSERT_EQ(said, "") << f.what;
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

}  // namespace
