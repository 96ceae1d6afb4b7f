/*
 * Checks a class table under the Tovik edition, where it can take its fields from a shared field
 * set instead of its own list, computes per-field statistics and copies another table. Each test
 * starts with a two-field set (a text column 姓名 and a numeric score column 语文), and the edition is
 * set back to Velmar afterwards.
 */
#include <gtest/gtest.h>

#include "CjTableTestSupport.h"
#include "platform/core/Edition.h"

namespace {

class CjTableTovikTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SetEdition(core::Edition::Tovik);
    fieldSet.AddText("姓名");
    fieldSet.AddNumeric("语文", 1, 100);
  }
  // Puts back Velmar, not whatever edition was current before SetUp.
  void TearDown() override { core::SetEdition(core::Edition::Velmar); }

  FakeOwner fieldSet;  // stands in for the summary's field set
};

TEST_F(CjTableTovikTest, FieldsComeFromTheFieldSetWhenThereIsOne) {
  CCjTable table;
  table.AddCharField("班级", 6);
  EXPECT_EQ(table.GetField(0)->m_szName, "班级");
  // Once a field set is attached, indexes reach its fields instead: index 1 is now 语文, and index 2
  // lies past the set's two fields even though the table's own list held 班级.
  table.SetFieldSet(&fieldSet);
  EXPECT_EQ(table.GetFieldSet(), &fieldSet);
  EXPECT_EQ(table.GetField(1)->m_szName, "语文");
  EXPECT_EQ(table.GetField(2), nullptr);
  EXPECT_EQ(table.m_strOrigin, "");
  EXPECT_EQ(table.m_hTreeItem, nullptr);
}

TEST_F(CjTableTovikTest, TovikStatisticsThroughComputeFieldStats) {
  CCjTable table;
  FillClass(table, fieldSet, {{"甲", "95"}, {"乙", ""}, {"丙", "59.5"}, {"丁", "80"}});
  table.ComputeFieldStats();
  ASSERT_EQ(table.m_sum.size(), 2u);
  EXPECT_EQ(table.m_max[1], "95");
  EXPECT_EQ(table.m_sum[1], "234.5");
  // The average divides by all four rows, the empty one included: 234.5 / 4 = 58.625, shown as
  // 58.63.
  EXPECT_EQ(table.m_avg[1], "58.63");
  EXPECT_EQ(table.m_excellent[1], 2u);
  EXPECT_EQ(table.m_pass[1], 2u);
  EXPECT_EQ(table.m_sum[0], "");

  CCjTable empty;
  empty.SetFieldSet(&fieldSet);
  empty.SetColumnCount(2);
  empty.ComputeFieldStats();
  // With no rows the sum still prints as 0.0 and the maximum as 0, while the average has no rows
  // to divide by and stays empty.
  EXPECT_EQ(empty.m_sum[1], "0.0");
  EXPECT_EQ(empty.m_avg[1], "");
  EXPECT_EQ(empty.m_max[1], "0");
}

TEST_F(CjTableTovikTest, CopyTableCopiesTextsNotRanks) {
  CCjTable source;
  FillClass(source, fieldSet, {{"甲", "95"}, {"乙", "90"}});
  source.SetClassRank(0, 1, 1);
  CCjTable copy;
  EXPECT_EQ(copy.CopyTable(source), 2);
  EXPECT_EQ(copy.GetFieldSet(), &fieldSet);
  EXPECT_EQ(copy.GetColumnCount(), 2);
  EXPECT_EQ(copy.GetText(1, 0), "乙");
  // The class rank set on the source reads 0 in the copy.
  EXPECT_EQ(copy.GetClassRank(0, 1), 0);

  CCjTable ownFields;
  ownFields.AddCharField("班级", 6);
  ownFields.SetColumnCount(1);
  ownFields.SetText(0, 0, "一班");
  CCjTable copy2;
  copy2.CopyTable(ownFields);
  ASSERT_NE(copy2.GetField(0), nullptr);
  EXPECT_EQ(copy2.GetField(0)->m_szName, "班级");
  EXPECT_EQ(copy2.GetText(0, 0), "一班");
}

}  // namespace
