/*
 * Checks how formula columns are found to read other columns. FormulaNamesField looks for a field
 * name inside a formula text. GetDependentOrder and VisitDependentColumns walk from an edited
 * column to the formula columns that read it. GetRecalcAllOrder orders every formula column of a
 * table. Each case builds a table with MakeTable and reads it through a CCjTableRowSource.
 */
#include "model/RecalcOrder.h"

#include <gtest/gtest.h>

#include "model/GradeFormulaFixture.h"

using namespace formula;

namespace {

TEST(FormulaNamesFieldTest, Table) {
  EXPECT_TRUE(FormulaNamesField("=语文+数学", "数学"));
  EXPECT_TRUE(FormulaNamesField("= 语 文 + 1", "语文"));  // blanks do not hide a name
  EXPECT_TRUE(FormulaNamesField("=数学2*2", "数学"));     // loose on purpose
  EXPECT_FALSE(FormulaNamesField("=语文+数学", "英语"));
  // An empty name is never reported as named, although every text contains it.
  EXPECT_FALSE(FormulaNamesField("=语文", ""));
}

TEST(DependentOrderTest, WizardGrade) {
  auto table = MakeTable(GradeFields(), {});
  CCjTableRowSource source(*table);
  struct Case {
    int edited;
    std::vector<int> order;
  };
  const Case cases[] = {
      {kChinese, {kTotal, kAverage, kRank, kLevel}},
      {kTotal, {kAverage, kRank, kLevel}},
      {kAverage, {}},
      {kName, {}},
      {42, {}},
  };
  // Column 42 lies beyond the table, and no formula names kName or kAverage. All three give an
  // empty order rather than failing.
  for (const Case& c : cases) EXPECT_EQ(GetDependentOrder(source, c.edited), c.order) << c.edited;
}

TEST(DependentOrderTest, DepthFirstReachesAColumnOnTheLeft) {
  auto table = MakeTable(Numbers({{"A", ""}, {"X", "=Y+1"}, {"Y", "=A*2"}}), {});
  CCjTableRowSource source(*table);
  // Y (2) reads A and X (1) reads Y. Each reader's own readers are listed before the walk goes on,
  // so Y comes first although X lies to its left.
  EXPECT_EQ(GetDependentOrder(source, 0), (std::vector<int>{2, 1}));
}

TEST(DependentOrderTest, CyclesEnd) {
  struct Case {
    std::vector<FieldSpec> fields;
    int edited;
    std::vector<int> order;
  };
  // The edited column is never listed again and each column at most once, so a walk that loops
  // back ends. In the three-column cycle that gives 乙 then 丙, whose reader 甲 is the edited column.
  const Case cases[] = {
      // real cycle
      {Numbers({{"甲", "=乙+1"}, {"乙", "=甲+1"}}), 0, {1}},
      {Numbers({{"甲", "=丙+1"}, {"乙", "=甲+1"}, {"丙", "=乙+1"}}), 0, {1, 2}},
      // a formula that names itself
      {Numbers({{"A", ""}, {"B", "=A+B"}}), 0, {1}},
      // false cycle: 总分's formula names 分数, which contains the name 分
      {Numbers({{"语文", ""}, {"分数", ""}, {"分", "=总分/10"}, {"总分", "=语文+分数"}}), 0, {3, 2}},
  };
  for (const Case& c : cases) {
    auto table = MakeTable(c.fields, {});
    CCjTableRowSource source(*table);
    EXPECT_EQ(GetDependentOrder(source, c.edited), c.order) << c.fields[0].formula;
  }
}

TEST(DependentOrderTest, AFailedOrRankCellStopsItsBranch) {
  auto table = MakeTable(GradeFields(), {});
  CCjTableRowSource source(*table);
  std::vector<int> visited;
  // Returning false for a column stops the walk below it, so nothing that reads 总分 is visited.
  VisitDependentColumns(source, kChinese, [&](int c) {
    visited.push_back(c);
    return c != kTotal;  // the total's formula fails
  });
  EXPECT_EQ(visited, (std::vector<int>{kTotal}));

  auto ranked = MakeTable(Numbers({{"A", ""}, {"R", "=index(A)"}, {"B", "=R*2"}}), {});
  CCjTableRowSource rankedSource(*ranked);
  // B reads the rank column R, yet only R is listed: the walk does not go on past a column holding
  // index().
  EXPECT_EQ(GetDependentOrder(rankedSource, 0), (std::vector<int>{1}));
}

TEST(RecalcAllOrderTest, Table) {
  struct Case {
    std::vector<FieldSpec> fields;
    std::vector<int> order;
  };
  // In the second case Y, X and then R come before the columns that read them, wherever they sit.
  // In the cycle 乙 comes before 甲, which reads it, and 丙 comes last.
  const Case cases[] = {
      {GradeFields(), {kTotal, kAverage, kRank, kLevel}},
      // a rank left of what it ranks, which names a column to its right
      {Numbers({{"R", "=index(X)"}, {"X", "=Y+1"}, {"Y", "=A*2"}, {"A", ""}}), {2, 1, 0}},
      {Numbers({{"甲", "=乙+1"}, {"乙", "=甲+1"}, {"丙", "=1"}}), {1, 0, 2}},
      {Numbers({{"A", ""}, {"B", ""}}), {}},
  };
  for (const Case& c : cases) {
    auto table = MakeTable(c.fields, {});
    CCjTableRowSource source(*table);
    EXPECT_EQ(GetRecalcAllOrder(source), c.order) << c.fields[0].name;
  }
}

}  // namespace
