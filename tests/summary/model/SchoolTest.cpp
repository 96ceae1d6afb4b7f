/*
 * Checks a school's statistics over its class tables and its sorting of students by total, using a
 * name, 语文 (full 100) and 总分 (full 300) field set that the fixture hands to the school. Class
 * statistics are computed per table, a school adds its classes' stored results, and a category
 * adds its schools'. A row with no cell filled is no student anywhere, while a named row with an
 * empty score still counts.
 */
#include <gtest/gtest.h>

#include "SummaryTestSupport.h"

namespace {

class SchoolTest : public TovikTest {
 protected:
  void SetUp() override {
    TovikTest::SetUp();
    fields.AddCopy(*Text("姓名"));
    fields.AddCopy(*Num("语文", 100));
    fields.AddCopy(*Num("总分", 300));
    school.m_pFieldSet = &fields;
  }

  FieldSet fields;
  CSchool school{"汀州第一中学"};
};

TEST_F(SchoolTest, ClassStatistics) {
  // 乙 has no score and counts; the last two rows are nobody's and do not.
  CCjTable* table = AddClass(school, fields, "(1)班",
                             {{"甲", "95", ""}, {"乙", "", ""}, {"丙", "59.5", ""}, {"", "", ""}, {"", "", ""}});
  table->ComputeFieldStats();  // Tovik's statistics in Tovik
  EXPECT_EQ(table->m_max[1], "95");
  EXPECT_EQ(table->m_excellent[1], 1u);
  EXPECT_EQ(table->m_pass[1], 1u);
  // 95 + 59.5 = 154.5, averaged over three students including 乙, gives 51.50; 59.5 does not pass.
  EXPECT_EQ(table->m_sum[1], "154.5");
  EXPECT_EQ(table->m_avg[1], "51.50");
  EXPECT_EQ(table->m_max[0], "");  // a text field gets nothing
  EXPECT_EQ(table->m_excellent[0], 0u);
}

TEST_F(SchoolTest, SchoolAddsTheStoredClassSums) {
  AddClass(school, fields, "(1)班", {{"甲", "10.06", ""}, {"", "", ""}});
  AddClass(school, fields, "(2)班", {{"乙", "10.06", ""}});
  school.ComputeStatistics();
  EXPECT_EQ(school.m_nStudents, 2);
  // Each class sum is added as stored, rounded to one decimal (10.1 each), giving 20.2 rather than
  // the 20.1 that rounding 20.12 would give.
  EXPECT_EQ(school.m_sum[1], "20.2");
  EXPECT_EQ(school.m_avg[1], "10.1");
  EXPECT_EQ(school.m_max[1], "10.06");
}

TEST_F(SchoolTest, SchoolWithoutStudentsShowsZeroSumAndNoAverage) {
  school.ComputeStatistics();
  ASSERT_EQ(school.m_sum.size(), 3u);
  // With no students the sum shows 0.0 and the highest 0, but there is no average.
  EXPECT_EQ(school.m_sum[1], "0.0");
  EXPECT_EQ(school.m_avg[1], "");
  EXPECT_EQ(school.m_max[1], "0");
}

TEST_F(SchoolTest, NewSchoolOfACategoryHasSizedStatisticsAtOnce) {
  CSchoolGroup category("省重点中学");
  category.m_pFieldSet = &fields;
  // AddSchool returns 1 here, with one school now in the category.
  EXPECT_EQ(category.AddSchool("汀州第二中学"), 1);
  const CSchool& added = *category.m_schools[0];
  EXPECT_EQ(added.m_pFieldSet, &fields);
  EXPECT_EQ(added.m_max.size(), 3u);
  EXPECT_EQ(added.m_excellent.size(), 3u);
  EXPECT_EQ(category.m_sum.size(), 3u);
  EXPECT_EQ(category.m_sum[1], "");  // a category without students shows empty sums
}

TEST_F(SchoolTest, CategoryCountsDoNotWrapAt65536) {
  CSchoolGroup category("市重点中学");
  category.m_pFieldSet = &fields;
  for (const char* name : {"汀州第四中学", "汀州第五中学"}) {
    auto s = std::make_unique<CSchool>(name);
    s->m_pFieldSet = &fields;
    s->ComputeStatistics();
    s->m_pass[1] = 40000;
    s->m_excellent[1] = 35000;
    s->m_sum[1] = "100.0";
    s->m_nStudents = 5;
    category.AppendSchool(std::move(s));
  }
  category.AggregateStatistics();
  // Twice 40000 is 80000, beyond the 65535 a 16-bit count holds.
  EXPECT_EQ(category.m_pass[1], 80000u);
  EXPECT_EQ(category.m_excellent[1], 70000u);
  EXPECT_EQ(category.m_nStudents, 10);
  EXPECT_EQ(category.m_sum[1], "200.0");
  // 200.0 over 10 students gives 20.0.
  EXPECT_EQ(category.m_avg[1], "20.0");
}

TEST_F(SchoolTest, SortedRowsByTotal) {
  AddClass(school, fields, "(1)班", {{"甲", "", "480"}, {"乙", "", "500"}});
  AddClass(school, fields, "(2)班", {{"丙", "", "500"}, {"", "", ""}, {"丁", "", ""}});
  EXPECT_EQ(school.BuildSortedRows(), 4);  // the row nobody filled is no student
  std::vector<std::string> names;
  for (CDataRow* row : school.m_sortedRows) names.push_back(row->GetCell(0)->m_strText);
  // 乙 and 丙 tie at 500 and keep class order; 丁, without a total, goes last.
  EXPECT_EQ(names, (std::vector<std::string>{"乙", "丙", "甲", "丁"}));
  EXPECT_EQ(school.m_sortedRows[0]->m_pSchool, &school);
  EXPECT_EQ(school.m_sortedRows[1]->m_pTable, school.m_classes[1].get());
  // 490 goes after the two 500s at position 2, 600 goes to the front, and a total of -1 gets no
  // position.
  EXPECT_EQ(school.FindInsertPos(490, 2), 2);
  EXPECT_EQ(school.FindInsertPos(600, 2), 0);
  EXPECT_EQ(school.FindInsertPos(-1, 2), -1);
}

TEST_F(SchoolTest, NoTotalFieldLeavesTheSortedListAsItWas) {
  AddClass(school, fields, "(1)班", {{"甲", "", "480"}});
  ASSERT_EQ(school.BuildSortedRows(), 1);
  fields.m_records[2]->SetName("合计");
  AddClass(school, fields, "(2)班", {{"乙", "", "500"}});
  EXPECT_EQ(school.BuildSortedRows(), 0);
  // The earlier list of one row stays, without 乙.
  EXPECT_EQ(school.m_sortedRows.size(), 1u);
  EXPECT_EQ(school.BuildRankedTable(), nullptr);
}

TEST_F(SchoolTest, CountInRange) {
  // 丁 has no score; the last row is nobody's and counts nowhere.
  AddClass(school, fields, "(1)班", {{"", "60", ""}, {"", "59.9", ""}, {"丁", "", ""}, {"", "100", ""}, {"", "", ""}});
  // A range runs from lo up to but not including hi, and hi 0 leaves it open above. So 60 and 100
  // fall in 60..0, 59.9 and 丁's empty score (as 0) in 0..60, only 60 in 60..100, and only 59.9 in
  // 59..60.
  struct {
    int lo, hi, count;
  } cases[] = {{60, 0, 2}, {0, 60, 2}, {60, 100, 1}, {59, 60, 1}, {101, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(school.CountInRange(1, c.lo, c.hi), c.count) << c.lo << ".." << c.hi;
}

}  // namespace
