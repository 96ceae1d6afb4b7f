/*
 * Checks how a category, a school and the whole document rank students by the total in column 3.
 * Each table lists rows by descending total, and equal totals share a grade rank that the next
 * rank then skips. Totals not above 0 come last. Tests build categories through the fixture's
 * AddCategory and Totals helpers, then read (name, rank) pairs back with Listed. The all-students
 * build also reports progress to the scripted host and writes ranks into cells the school tables
 * share, so a later school listing shows the all-students ranks.
 */
#include <gtest/gtest.h>

#include "SummaryTestSupport.h"

namespace {

class RankingTest : public TovikTest {
 protected:
  void SetUp() override {
    TovikTest::SetUp();
    UseStandardFields(doc);
  }

  // (name, grade rank of the total) along a ranked table.
  static std::vector<std::pair<std::string, int>> Listed(const CCjTable& table) {
    std::vector<std::pair<std::string, int>> out;
    // Under the standard fields, column 0 holds the name and column 3 the total, so each pair is
    // one student and their grade rank on the total.
    for (int r = 0; r < table.GetRowCount(); ++r) out.emplace_back(table.GetText(r, 0), table.GetGradeRank(r, 3));
    return out;
  }
  using Listing = std::vector<std::pair<std::string, int>>;
};

TEST_F(RankingTest, CategoryMergeGivesEqualTotalsToTheEarlierSchool) {
  CSchoolGroup& category = AddCategory(
      doc, "省重点中学", {{"汀州第一中学", Totals("a", {"90", "80"})}, {"汀州第二中学", Totals("b", {"70", "90"})}});
  auto table = category.BuildMergedTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->m_strKind, "index");
  EXPECT_EQ(table->GetColumnCount(), 4);
  // a0 and b1 both have 90 and share rank 1, with the earlier school's student first; a1 at 80
  // then takes rank 3, not 2, and b0 at 70 takes rank 4.
  EXPECT_EQ(Listed(*table), (Listing{{"a0", 1}, {"b1", 1}, {"a1", 3}, {"b0", 4}}));
  EXPECT_EQ(table->GetRow(1)->m_pSchool, category.m_schools[1]);
}

TEST_F(RankingTest, TotalsNotAbove0ComeLastSchoolBySchool) {
  CSchoolGroup& category = AddCategory(
      doc, "省重点中学", {{"汀州第一中学", Totals("a", {"", "50", "-3"})}, {"汀州第二中学", Totals("b", {"0", "60"})}});
  auto table = category.BuildMergedTable();
  // b1 at 60 and a1 at 50 rank first; the empty, -3 and 0 totals then follow school by school, a0
  // and a2 before b0, whatever their values.
  EXPECT_EQ(Listed(*table), (Listing{{"b1", 1}, {"a1", 2}, {"a0", 3}, {"a2", 4}, {"b0", 4}}));
}

TEST_F(RankingTest, SchoolTableRanksItsOwnStudents) {
  CSchoolGroup& category =
      AddCategory(doc, "省重点中学", {{"汀州第一中学", Totals("a", {"95", "90", "", "90", "80"})}});
  auto table = category.m_schools[0]->BuildRankedTable();
  // The two 90s share rank 2 and the 80 takes 4; a2's empty total comes last at 5.
  EXPECT_EQ(Listed(*table), (Listing{{"a0", 1}, {"a1", 2}, {"a3", 2}, {"a4", 4}, {"a2", 5}}));
}

TEST_F(RankingTest, AllStudentsAcrossCategoriesAndTheLastRankingStays) {
  AddCategory(doc, "省重点中学", {{"汀州第一中学", Totals("a", {"300", "100"})}});
  CSchoolGroup& second =
      AddCategory(doc, "市重点中学", {{"汀州第四中学", Totals("c", {"200", "300"})}, {"石门中学中学", {}}});
  auto schoolTable = second.m_schools[0]->BuildRankedTable();
  EXPECT_EQ(Listed(*schoolTable), (Listing{{"c1", 1}, {"c0", 2}}));

  EXPECT_EQ(doc.BuildAllStudentsTable(), 4);
  ASSERT_NE(doc.m_pAllStudents, nullptr);
  EXPECT_EQ(doc.m_pAllStudents->m_strOrigin, "outschool");
  // a0 and c1 tie at 300 and the first category's student is listed first; the school without
  // students adds no row, so the count is 4.
  EXPECT_EQ(Listed(*doc.m_pAllStudents), (Listing{{"a0", 1}, {"c1", 1}, {"c0", 3}, {"a1", 4}}));
  // The shared cells now hold the ranks among all students.
  EXPECT_EQ(Listed(*schoolTable), (Listing{{"c1", 1}, {"c0", 3}}));
  EXPECT_EQ(host.progress.front(), "begin:正在对所有学生汇总处理，并排名显示，请稍候");
  EXPECT_EQ(host.progress.back(), "end");
  // One progress step per student: 4 students give 25, 50, 75 and 100.
  EXPECT_EQ(host.percents, (std::vector<int>{25, 50, 75, 100}));

  // A second build refills the same table.
  CCjTable* before = doc.m_pAllStudents.get();
  // The existing table object is refilled rather than appended to, so it still holds 4 rows.
  EXPECT_EQ(doc.BuildAllStudentsTable(), 4);
  EXPECT_EQ(doc.m_pAllStudents.get(), before);
  EXPECT_EQ(doc.m_pAllStudents->GetRowCount(), 4);
}

TEST_F(RankingTest, AllStudentsDrainTotalsNotAbove0CategoryByCategory) {
  AddCategory(doc, "省重点中学", {{"汀州第一中学", Totals("a", {"10", ""})}});
  AddCategory(doc, "市重点中学", {{"汀州第四中学", Totals("b", {"5", "-1"})}, {"汀州第五中学", Totals("c", {"0"})}});
  ASSERT_EQ(doc.BuildAllStudentsTable(), 5);
  // After the positive totals, a1 of the first category comes before b1 and c0 of the second.
  EXPECT_EQ(Listed(*doc.m_pAllStudents), (Listing{{"a0", 1}, {"b0", 2}, {"a1", 3}, {"b1", 4}, {"c0", 4}}));
  auto second = doc.m_categories[1]->BuildMergedTable();
  EXPECT_EQ(Listed(*second), (Listing{{"b0", 1}, {"b1", 2}, {"c0", 2}}));
}

TEST_F(RankingTest, NoStudentsGiveAnEmptyTableAndTheProgressStillShows) {
  AddCategory(doc, "省重点中学", {{"汀州第一中学", {}}});
  EXPECT_EQ(doc.BuildAllStudentsTable(), 0);
  EXPECT_EQ(doc.m_pAllStudents->GetRowCount(), 0);
  EXPECT_EQ(host.progress,
            (std::vector<std::string>{"begin:正在对所有学生汇总处理，并排名显示，请稍候", "text:处理完毕!", "end"}));
}

TEST_F(RankingTest, WithoutATotalFieldNothingIsRanked) {
  CSchoolGroup& category = AddCategory(doc, "省重点中学", {{"汀州第一中学", Totals("a", {"300"})}});
  doc.m_pFieldSet->m_records[3]->SetName("合计");
  // Once field 3 loses its name, no total field is found: the merged table is null and the
  // all-students build counts 0.
  EXPECT_EQ(category.BuildMergedTable(), nullptr);
  EXPECT_EQ(doc.BuildAllStudentsTable(), 0);
}

TEST_F(RankingTest, NothingToRankWithoutCategoriesOrFields) {
  EXPECT_EQ(doc.BuildAllStudentsTable(), 0);
  EXPECT_EQ(doc.m_pAllStudents, nullptr);
  EXPECT_TRUE(host.progress.empty());
}

}  // namespace
