/*
 * Tests FieldSet on its own. DefaultBands derives band strings from a field's type, name and full
 * score. SetDefaultBands fills bands only while there are none, and AddCopy does not carry a
 * record's own bands over. TotalColumn picks the last field named 总分. SameColumns compares field
 * count, names and types, but not full scores.
 */
#include <gtest/gtest.h>

#include "SummaryTestSupport.h"
#include "summary/model/FieldSet.h"

namespace {

// The 总分 bands for a full score of 750. The 700 and 650 cases expect tails of this string,
// starting at 640 and 590.
const char* const kSecondPreset =
    "-660-650-640-630-620-610-600-590-580-570-560-550-540-530-520-510-500-480-450-420-390-360-330-300-";

struct BandCase {
  const char* name;
  char type;
  double full;
  std::string expected;
};

// Character fields, a zero full score and a 总分 of 380 give "". A 体育 field with a full score of 50
// or 59 gives only "--". 语文 at 100 steps by 10 from 90 down to 50, and 数学 at 150 steps from 140
// down to 50.
TEST(FieldSetTest, DefaultBands) {
  const BandCase cases[] = {
      {"语文", 'N', 100, "--90--80--70--60--50--"},
      {"数学", 'N', 150, "--140--130--120--110--100--90--80--70--60--50--"},
      {"体育", 'N', 50, "--"},
      {"体育", 'N', 59, "--"},
      {"姓名", 'C', 100, ""},
      {"语文", 'N', 0, ""},
      {"总分", 'N', 750, kSecondPreset},
      {"总分", 'N', 700, "-640-630-620-610-600-590-580-570-560-550-540-530-520-510-500-480-450-420-390-360-330-300-"},
      {"总分", 'N', 650, "-590-580-570-560-550-540-530-520-510-500-480-450-420-390-360-330-300-"},
      {"总分", 'N', 450, "-390--360--330--300--260--220---"},
      {"总分", 'N', 410, "--480--450--420--390--360--330--300--260--220---"},
      {"总分", 'N', 380, ""},
  };
  for (const BandCase& c : cases) {
    // Width 5 and one decimal are fixed; each case then sets the type and full score.
    CFieldRecord record(c.name, 5, 1, 0);
    record.m_chType = c.type;
    record.m_dFullScore = c.full;
    EXPECT_EQ(FieldSet::DefaultBands(record), c.expected) << c.name << " " << c.full;
  }
}

// Even a full score of 1e12 must give a band string no longer than kMaxLengthStringBytes that
// still ends in "--".
TEST(FieldSetTest, HugeFullScoreStillFitsAStoredString) {
  CFieldRecord record("语文", 5, 1, 0);
  record.m_dFullScore = 1e12;
  const std::string bands = FieldSet::DefaultBands(record);
  EXPECT_LE(bands.size(), kMaxLengthStringBytes);
  EXPECT_TRUE(core::EndsWith(bands, "--"));
}

TEST(FieldSetTest, DefaultBandsOnlyWhileThereAreNone) {
  FieldSet set;
  set.AddCopy(*Num("语文", 100));
  set.SetDefaultBands();
  ASSERT_EQ(set.m_bands, std::vector<std::string>{"--90--80--70--60--50--"});
  set.AddCopy(*Num("数学", 100));
  // Bands already exist, so this call adds none for 数学, and the count stays at 1.
  set.SetDefaultBands();
  EXPECT_EQ(set.m_bands.size(), 1u);
}

TEST(FieldSetTest, AddCopyLeavesTheRecordsOwnBandsBehind) {
  FieldSet set;
  auto record = Num("语文", 100);
  record->SetBands("-90-");
  EXPECT_EQ(set.AddCopy(*record), 1);
  EXPECT_EQ(set.GetField(0)->m_szBands, "");
  EXPECT_EQ(set.GetField(0)->m_dFullScore, 100.0);
  set.DeleteAll();
  EXPECT_EQ(set.GetCount(), 0);
  EXPECT_TRUE(set.m_bands.empty());
}

TEST(FieldSetTest, TotalColumnIsTheLastNamedTotal) {
  FieldSet set;
  for (const char* name : {"总分", "语文", "总分", "名次"}) set.AddCopy(*Num(name, 100));
  // 总分 sits at columns 0 and 2, so the result is 2. A name that no field has gives -1.
  EXPECT_EQ(set.TotalColumn(), 2);
  EXPECT_EQ(set.FindLastField("英语"), -1);
}

TEST(FieldSetTest, SameColumnsComparesCountNamesAndTypes) {
  FieldSet set;
  for (const auto& f : StandardFields()) set.AddCopy(*f);
  CFieldRecordArray same = StandardFields();
  // Only the full score differs here, so the columns still count as the same.
  same[1]->m_dFullScore = 120;  // full scores may differ
  EXPECT_TRUE(set.SameColumns(same));
  CFieldRecordArray renamed = StandardFields();
  renamed[1]->SetName("英语");
  EXPECT_FALSE(set.SameColumns(renamed));
  CFieldRecordArray retyped = StandardFields();
  retyped[1]->m_chType = FIELD_CHAR;
  EXPECT_FALSE(set.SameColumns(retyped));
  CFieldRecordArray shorter = StandardFields();
  shorter.pop_back();
  EXPECT_FALSE(set.SameColumns(shorter));
}

}  // namespace
