#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CjTableTestSupport.h"
#include "platform/core/Edition.h"

namespace {

// 语文 (1 decimal, full score 150), 数学, 英语 over a small class.
class CjTableFormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SetEdition(core::Edition::Velmar);
    owner.AddNumeric("语文", 1, 150);
    owner.AddNumeric("数学", 1, 150);
    owner.AddNumeric("英语", 1, 150);
    table.m_strLabel = "(3)班";
  }

  FakeOwner owner;
  CCjTable table;
};

TEST_F(CjTableFormulaTest, FieldFunctions) {
  FillClass(table, owner, {{"80"}, {"90.5"}});
  struct Case {
    const char* formula;
    const char* value;
  };
  const Case cases[] = {
      {"sum(语文)", "170.5"},    {"aver(语文)", "85.25"},    {"max(语文)", "90.5"},      {"min(语文)", "80"},
      {"sum( 语 文 )", "170.5"}, {"classname()", "(3)班"},   {"sum(物理)", ""},          {"aver(物理)", ""},
      {"max(物理)", "0"},        {"min(物理)", ""},          {"Sum(语文)", "Sum(语文)"}, {"科 目", "科目"},
      {"总分", "总分"},          {"foo(语文)", "foo(语文)"},
  };
  for (const Case& c : cases) EXPECT_EQ(table.EvalFormula(c.formula), c.value) << c.formula;
}

TEST_F(CjTableFormulaTest, MaxIsTheFirstMaximumAsTyped) {
  FillClass(table, owner, {{"80"}, {"95"}, {"95.0"}});
  EXPECT_EQ(table.EvalFormula("max(语文)"), "95");
  CCjTable low;
  FillClass(low, owner, {{"-3"}, {""}});
  EXPECT_EQ(low.EvalFormula("max(语文)"), "0");
  EXPECT_EQ(low.EvalFormula("min(语文)"), "-3");
}

TEST_F(CjTableFormulaTest, MinBecomesEmptyAfterAnEmptyCell) {
  // The second student has no 语文 score (but a 数学 one).
  FillClass(table, owner, {{"80"}, {"", "70"}, {"95"}});
  EXPECT_EQ(table.EvalFormula("min(语文)"), "");
}

TEST_F(CjTableFormulaTest, ConditionFunctions) {
  FillClass(table, owner, {{"95"}, {"90"}, {"89"}, {"", "70"}});
  struct Case {
    const char* formula;
    const char* value;
  };
  const Case cases[] = {
      {"count(语文>=90)", "2"},
      {"per(语文>=90)", "50.0 %"},
      {"count(90<=语文)", "2"},
      {"count(语文=90)", "1"},
      {"count(语文<90)", "2"},
      {"count(语文>89且语文<95)", "1"},
      {"count(语文)", ""},
      {"per(语文)", ""},
      {"count((语文>=90))", ""},
      {"per(语文>100)", "0.0 %"},
      {"count(语文>=90或数学)", ""},
      // What no check would let through gives no figure rather than one
      // made up from a 0: a name that is no field, a value that is no number.
      {"count(语文>=abc)", ""},
      {"per(历史>=60)", ""},
      {"count(语文>=90.5.3)", ""},
      {"count(语文>=90分)", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(table.EvalFormula(c.formula), c.value) << c.formula;
}

// Averages and percentages over a class without students have no value.
TEST_F(CjTableFormulaTest, NoStudentsGiveEmptyAverageAndPercentage) {
  FillClass(table, owner, {});
  EXPECT_EQ(table.EvalFormula("aver(语文)"), "");
  EXPECT_EQ(table.EvalFormula("per(语文>=90)"), "");
  EXPECT_EQ(table.EvalFormula("sum(语文)"), "0.0");
  EXPECT_EQ(table.EvalFormula("count(语文>=90)"), "0");
}

// A wizard class of nine rows holding three students: the statistics are the
// three students', not nine rows'.
TEST_F(CjTableFormulaTest, RowsNobodyFilledAreNoStudents) {
  FillClass(table, owner, {{}, {"70", "60"}, {}, {}, {"80"}, {}, {}, {"90", "", "50"}});
  table.SetRowCount(9);
  struct Case {
    const char* formula;
    const char* value;
  };
  const Case cases[] = {
      {"aver(语文)", "80.00"},     {"sum(语文)", "240.0"},  {"min(语文)", "70"},
      {"max(语文)", "90"},         {"count(语文<60)", "0"}, {"per(语文<60)", "0.0 %"},
      {"per(语文>=80)", "66.7 %"}, {"aver(数学)", "20.00"},  // the students without a 数学 score count
  };
  for (const Case& c : cases) EXPECT_EQ(table.EvalFormula(c.formula), c.value) << c.formula;
}

TEST_F(CjTableFormulaTest, Conditions) {
  FillClass(table, owner, {{"50", "40", "96"}, {"95", "91", "10"}, {"95", "80", "94"}});
  struct Case {
    int row;
    const char* condition;
    int result;
  };
  const Case cases[] = {
      {0, "语文>=90且数学>=90或英语>=95", 1},
      {1, "语文>=90且数学>=90或英语>=95", 1},
      {2, "语文>=90且数学>=90或英语>=95", 0},
      {2, "语文 >= 90 且 英语 > 90", 1},
      {0, "物理>=60", 0},
      {0, "物理<60", 1},
      {0, "语文", -1},
      {0, "语文>=90或数学", -1},
      {0, "英语>=95或数学", -1},  // both sides always evaluated
      {0, "", -1},
      {0, "50=语文", 1},
      {5, "语文>=0", 1},  // a row past the end reads empty cells
  };
  for (const Case& c : cases)
    EXPECT_EQ(table.EvalCondition(c.row, c.condition), c.result) << c.row << " " << c.condition;
}

TEST_F(CjTableFormulaTest, CountTrueLeavesTheCountOnMalformedConditions) {
  FillClass(table, owner, {{"95"}, {"50"}});
  int count = -7;
  EXPECT_EQ(table.CountTrue("语文", count), 0);
  EXPECT_EQ(count, -7);
  EXPECT_EQ(table.CountTrue("语文>60", count), 1);
  EXPECT_EQ(count, 1);
}

// Aggregates take the last field of a name, conditions the first.
TEST_F(CjTableFormulaTest, DuplicateNamesLastForAggregatesFirstForOperands) {
  owner.fields[2]->SetName("语文");
  FillClass(table, owner, {{"10", "0", "90"}});
  EXPECT_EQ(table.EvalFormula("sum(语文)"), "90.0");
  EXPECT_EQ(table.GetOperandValue(0, "语文"), 10.0);
  EXPECT_EQ(table.GetOperandValue(0, "12.5abc"), 12.5);
  EXPECT_EQ(table.GetOperandValue(0, "nan"), 0.0);
}

TEST_F(CjTableFormulaTest, DecimalsFollowTheField) {
  owner.fields[1]->m_nDecimals = 0;
  FillClass(table, owner, {{"", "81"}, {"", "90"}});
  EXPECT_EQ(table.EvalFormula("sum(数学)"), "171");
  EXPECT_EQ(table.EvalFormula("aver(数学)"), "85.5");
}

}  // namespace
