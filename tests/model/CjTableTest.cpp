/*
 * Checks CCjTable, a class table whose field list is its own until AttachGrade gives it an owner's
 * fields. FillClass fills it from a FakeOwner with the given rows, where an empty row is one
 * nobody filled. Each test runs under the Velmar edition and clears the user interface at the end.
 * The cases cover class and grade ranks, sums, field statistics, filtering, counts in a score
 * range, rewriting cells after a field changes, adding fields, and filling the result table from
 * the owner's class template.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CjTableTestSupport.h"
#include "platform/core/Edition.h"

namespace {

class CjTableTest : public ::testing::Test {
 protected:
  void SetUp() override { core::SetEdition(core::Edition::Velmar); }
  // Resets the interface to nullptr so a RecordingInterface that lives in a test's scope is not
  // left installed once it is destroyed.
  void TearDown() override { SetUserInterface(nullptr); }

  // Class rank of every row in one column, in row order.
  std::vector<int> ClassRanks(int col) const {
    std::vector<int> out;
    for (int r = 0; r < table.GetRowCount(); ++r) out.push_back(table.GetClassRank(r, col));
    return out;
  }
  // Text of every row in one column, in row order.
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> out;
    for (int r = 0; r < table.GetRowCount(); ++r) out.push_back(table.GetText(r, col));
    return out;
  }

  FakeOwner owner;
  CCjTable table;
};

// A new table has class number -1, no grade and no rows or columns, but already holds a result
// table.
TEST_F(CjTableTest, NewTableIsEmpty) {
  EXPECT_EQ(table.m_nClassNo, -1);
  EXPECT_EQ(table.m_pGrade, nullptr);
  EXPECT_FALSE(table.HasGrade());
  ASSERT_NE(table.m_pResult, nullptr);
  EXPECT_EQ(table.GetRowCount(), 0);
  EXPECT_EQ(table.GetColumnCount(), 0);
}

// The table's own field list is used while no owner is attached. Attaching switches GetField to
// the owner's list, with nullptr past either end, and detaching switches back.
TEST_F(CjTableTest, FieldListIsTheOwnersWhenAttached) {
  table.AddCharField("班级", 6);
  EXPECT_EQ(table.GetField(0)->m_szName, "班级");
  owner.AddNumeric("语文");
  table.AttachGrade(nullptr, &owner);
  EXPECT_EQ(table.GetField(0)->m_szName, "语文");
  EXPECT_EQ(table.GetField(1), nullptr);
  EXPECT_EQ(table.GetField(-1), nullptr);
  table.AttachGrade(nullptr, nullptr);
  EXPECT_EQ(table.GetField(0)->m_szName, "班级");
}

// Field widths 6, 7, 20, 13, 8, 0 give display widths 6, 6, 13, 9, 7, 0. Out-of-range columns give
// 0, and the table total is the sum, 41.
TEST_F(CjTableTest, ColumnDisplayWidth) {
  for (int width : {6, 7, 20, 13, 8, 0}) owner.AddText("f", width);
  FillClass(table, owner, {});
  const int expected[] = {6, 6, 13, 9, 7, 0};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(table.GetColumnDisplayWidth(c), expected[c]) << c;
  EXPECT_EQ(table.GetColumnDisplayWidth(6), 0);
  EXPECT_EQ(table.GetColumnDisplayWidth(-1), 0);
  EXPECT_EQ(table.GetDisplayWidth(), 41);
}

// Equal scores share a rank and the next rank skips past them, so 90, 85, 90, 70 rank 1, 3, 1, 4.
// The empty cell gets 0 and takes no place.
TEST_F(CjTableTest, ClassRanksShareAndSkip) {
  owner.AddNumeric("语文");
  FillClass(table, owner, {{"90"}, {"85"}, {"90"}, {""}, {"70"}});
  table.ComputeClassRanks();
  EXPECT_EQ(ClassRanks(0), (std::vector<int>{1, 3, 1, 0, 4}));
}

// Two 0 scores share rank 1 around an empty cell, which gets 0. After a descending sort,
// WriteGradeRanks still gives row 2 rank 1.
TEST_F(CjTableTest, EmptyCellAmongEqualValuesKeepsTheSharedRank) {
  owner.AddNumeric("语文");
  FillClass(table, owner, {{"0"}, {""}, {"0"}});
  table.ComputeClassRanks();
  EXPECT_EQ(ClassRanks(0), (std::vector<int>{1, 0, 1}));
  table.Sort(0, SORT_DESCENDING);
  table.WriteGradeRanks(0);
  EXPECT_EQ(table.GetGradeRank(2, 0), 1);
}

// A class of nine rows holding four students: the rows nobody filled hold no
// place, so a 0.0 is fourth, not ninth.
TEST_F(CjTableTest, RowsNobodyFilledHoldNoPlaceInTheRanks) {
  // Unfilled rows get rank 0, and FillRankColumn leaves them empty, so the fourth student's 0.0
  // ranks 4.
  owner.AddText("姓名");
  owner.AddNumeric("语文");
  owner.AddNumeric("名次", 0, 0);
  owner.fields[2]->SetFormula("=index(语文)");
  FillClass(table, owner, {{"甲", "80"}, {}, {}, {"乙", "90"}, {}, {"丙", "70"}, {}, {}, {"丁", "0.0"}});
  table.ComputeClassRanks();
  EXPECT_EQ(ClassRanks(1), (std::vector<int>{2, 0, 0, 1, 0, 3, 0, 0, 4}));
  table.FillRankColumn("语文", 2);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"2", "", "", "1", "", "3", "", "", "4"}));
}

// A rank set on a character column survives ComputeClassRanks, which ranks only the numeric
// column.
TEST_F(CjTableTest, ClassRanksLeaveCharacterColumnsAlone) {
  owner.AddText("姓名");
  owner.AddNumeric("语文");
  FillClass(table, owner, {{"张三", "80"}, {"李四", "90"}});
  table.SetClassRank(0, 0, 7);
  table.ComputeClassRanks();
  EXPECT_EQ(table.GetClassRank(0, 0), 7);
  EXPECT_EQ(table.GetClassRank(1, 0), 0);
  EXPECT_EQ(ClassRanks(1), (std::vector<int>{2, 1}));
}

// SumColumn returns 1 with total 1 + 2 = 3 for column 0, while column 2, past the fields, returns
// 0 with total 0. By name, the last of the two fields with that name is summed, 10 + 20.5 = 30.5,
// with "abc" adding nothing. An unknown name returns -1 and zeroes the total.
TEST_F(CjTableTest, SumsByColumnAndName) {
  owner.AddNumeric("语文");
  owner.AddNumeric("语文");
  FillClass(table, owner, {{"1", "10"}, {"2", "abc"}, {"", "20.5"}});
  double total = -1;
  EXPECT_EQ(table.SumColumn(0, total), 1);
  EXPECT_EQ(total, 3.0);
  EXPECT_EQ(table.SumColumn(2, total), 0);
  EXPECT_EQ(total, 0.0);
  EXPECT_EQ(table.SumColumnByName("语文", total), 1);  // the last of that name
  EXPECT_EQ(total, 30.5);
  EXPECT_EQ(table.SumColumnByName("数学", total), -1);
  EXPECT_EQ(total, 0.0);
}

// A name with a stray blank matches no field, so the call returns 1 but leaves the column as it
// was. The correct name writes ranks 2, empty, 1, 2, and ApplySortOrder then orders rows by that
// rank with the unranked row last.
TEST_F(CjTableTest, IndexFormulaRanksTheNamedField) {
  owner.AddNumeric("总分");
  owner.AddNumeric("排名");
  FillClass(table, owner, {{"600", "x"}, {"", "x"}, {"650", "x"}, {"600", "x"}});
  EXPECT_EQ(table.ApplyIndexFormula(1, "=index(总 分)"), 1);  // stray blank: no such field
  EXPECT_EQ(Column(1), (std::vector<std::string>{"x", "x", "x", "x"}));
  EXPECT_EQ(table.ApplyIndexFormula(1, "=index(总分)"), 1);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"2", "", "1", "2"}));
  EXPECT_EQ(table.ApplySortOrder(), 1);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"650", "600", "600", ""}));
}

// With full score 100, an empty score counts as 0 in the average, (80 + 0 + 95) / 3 = 58.33, and
// makes the minimum empty. With no students the maximum is 0, the minimum is the full score and
// the average is empty. Rows nobody filled change nothing.
TEST_F(CjTableTest, FieldStatistics) {
  struct Case {
    std::vector<std::string> values;
    const char* max;
    const char* min;
    const char* avg;
    int nobody = 0;  // rows nobody filled after the students
  };
  const Case cases[] = {
      {{"80", "", "95"}, "95", "", "58.33"},
      {{"80", "95"}, "95", "80", "87.50"},
      {{"", ""}, "0", "", "0.00"},
      {{}, "0", "100", ""},  // no students: no average
      {{"80", "95"}, "95", "80", "87.50", 3},
      {{}, "0", "100", "", 2},
  };
  for (const Case& c : cases) {
    FakeOwner grade;
    grade.AddText("姓名");
    grade.AddNumeric("语文", 1, 100);
    CCjTable cls;
    std::vector<std::vector<std::string>> rows;
    for (const auto& v : c.values) rows.push_back({"某", v});
    FillClass(cls, grade, rows);
    // Appends the rows nobody filled after the students.
    cls.SetRowCount(cls.GetRowCount() + c.nobody);
    cls.ComputeFieldStats();
    ASSERT_EQ(cls.m_max.size(), 2u);
    EXPECT_EQ(cls.m_max[1], c.max);
    EXPECT_EQ(cls.m_min[1], c.min);
    EXPECT_EQ(cls.m_avg[1], c.avg);
    EXPECT_EQ(cls.m_max[0], "");  // character columns untouched
  }
}

// Without an attached grade, ComputeFieldStats leaves the statistics empty.
TEST_F(CjTableTest, FieldStatisticsNeedAGrade) {
  table.AddFieldCopy(CFieldRecord("语文", 5, 1, 100));
  table.SetText(0, 0, "80");
  table.ComputeFieldStats();
  EXPECT_TRUE(table.m_max.empty());
}

// An empty condition keeps all three rows. A condition keeps the matching rows in order, with ""
// past them, and a condition without an operator keeps none. Deleting a row resets the filtered
// count to 0.
TEST_F(CjTableTest, FilterRows) {
  owner.AddNumeric("语文");
  FillClass(table, owner, {{"95"}, {"50"}, {"90"}});
  EXPECT_EQ(table.FilterRows(""), 3);
  EXPECT_EQ(table.FilterRows("语文>=90"), 2);
  EXPECT_EQ(table.GetFilteredText(1, 0), "90");
  EXPECT_EQ(table.GetFilteredText(2, 0), "");
  EXPECT_EQ(table.FilterRows("语文"), 0);
  EXPECT_EQ(table.GetFilteredCount(), 0);
  table.FilterRows("语文>0");
  table.DeleteRow(0);
  EXPECT_EQ(table.GetFilteredCount(), 0);  // never points at a deleted row
}

TEST_F(CjTableTest, CountInRange) {
  owner.AddNumeric("语文");
  owner.AddText("姓名");
  // The fifth student has no score; the last row is nobody's.
  FillClass(table, owner, {{"60", "甲"}, {"69.5", "乙"}, {"59.9", "丙"}, {"70", "丁"}, {"", "戊"}, {"", ""}});
  struct Case {
    int col, lo, hi, count;
  };
  for (const Case& c :
       {Case{0, 60, 69, 2}, Case{0, 0, 0, 1}, Case{0, -5, 59, 2}, Case{2, 0, 100, 0}, Case{-1, 0, 100, 0}}) {
    EXPECT_EQ(table.CountInRange(c.col, c.lo, c.hi), c.count) << c.col << " " << c.lo << " " << c.hi;
  }
  CCjTable orphan;
  orphan.SetText(0, 0, "65");
  EXPECT_EQ(orphan.CountInRange(0, 60, 69), 0);
}

// Under the mask "0010000", numeric cells are rewritten at the new width 6 with the field's one
// decimal: 85 becomes "  85.0" and text that is no number becomes "   0.0".
TEST_F(CjTableTest, FieldChangeRewritesNumericCells) {
  owner.AddNumeric("语文", 1, 100, 5);
  FillClass(table, owner, {{"85"}, {""}, {"abc"}});
  owner.fields[0]->m_nWidth = 6;
  EXPECT_EQ(table.ApplyFieldChange(0, "0010000"), 1);
  // An empty cell is an absent student and stays empty.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"  85.0", "", "   0.0"}));
}

// None of these masks, nor a column past the fields, leads to any rewrite; each returns 0 and the
// cells stay as typed.
TEST_F(CjTableTest, FieldChangeWithoutTypeWidthOrDecimalsChangesNothing) {
  owner.AddNumeric("语文");
  FillClass(table, owner, {{"85"}, {""}});
  for (const char* mask : {"0000100", "0000001", "1000000", "0000000", "", "01"})
    EXPECT_EQ(table.ApplyFieldChange(0, mask), 0) << mask;
  EXPECT_EQ(table.ApplyFieldChange(3, "0010000"), 0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"85", ""}));
}

// The mask "0100000" after a change to FIELD_CHAR empties every cell of the column.
TEST_F(CjTableTest, FieldChangeOfTypeEmptiesTheColumn) {
  owner.AddNumeric("语文");
  FillClass(table, owner, {{"85"}, {"90"}});
  owner.fields[0]->m_chType = FIELD_CHAR;
  EXPECT_EQ(table.ApplyFieldChange(0, "0100000"), 1);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"", ""}));
}

// The same width mask on a character field keeps its text unchanged.
TEST_F(CjTableTest, CharacterFieldWidthChangeKeepsTexts) {
  owner.AddText("姓名", 8);
  FillClass(table, owner, {{"张三"}});
  owner.fields[0]->m_nWidth = 10;
  EXPECT_EQ(table.ApplyFieldChange(0, "0010000"), 1);
  EXPECT_EQ(Column(0), std::vector<std::string>{"张三"});
}

// The name fits width 4 but not 3. A refusal shows one message with an OK button and adds no
// field. The added field is FIELD_CHAR and adds no column.
TEST_F(CjTableTest, AddCharFieldRefusesNamesLongerThanTheWidth) {
  RecordingInterface ui;
  SetUserInterface(&ui);
  EXPECT_EQ(table.AddCharField("班级", 3), 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"字段名大长"});
  EXPECT_EQ(ui.lastButtons, IUserInterface::MB_OK);
  EXPECT_TRUE(table.m_fields.empty());
  EXPECT_EQ(table.AddCharField("班级", 4), 1);
  ASSERT_EQ(table.m_fields.size(), 1u);
  EXPECT_EQ(table.m_fields[0]->m_chType, FIELD_CHAR);
  EXPECT_EQ(table.GetColumnCount(), 0);
}

// The copy matches the source in every position of DiffMask, yet its band text starts empty.
TEST_F(CjTableTest, AddFieldCopyLeavesTheBandTextEmpty) {
  CFieldRecord source("语文", 5, 1, 150);
  source.SetBands("--140--");
  EXPECT_EQ(table.AddFieldCopy(source), 1);
  EXPECT_EQ(table.m_fields[0]->DiffMask(source), "0000000");
  EXPECT_EQ(table.m_fields[0]->m_szBands, "");
}

// All rows go while the column stays.
TEST_F(CjTableTest, DeleteAllRows) {
  owner.AddNumeric("语文");
  FillClass(table, owner, {{"1"}, {"2"}});
  table.DeleteAllRows();
  EXPECT_EQ(table.GetRowCount(), 0);
  EXPECT_EQ(table.GetColumnCount(), 1);
}

// Without a template, EvalClassTemplate returns 0. With one, the result is rebuilt to the
// template's two-by-two size, dropping the stale cell at (5,5). Blanks are removed from plain
// text, the formula cell gets its value 80 + 90.5 = 170.5, and spans are copied. A table with no
// owner also returns 0.
TEST_F(CjTableTest, EvalClassTemplateFillsTheResult) {
  owner.AddNumeric("语文");
  FillClass(table, owner, {{"80"}, {"90.5"}});
  EXPECT_EQ(table.EvalClassTemplate(), 0);  // no template yet
  owner.classTemplate = std::make_unique<CDataTable>();
  owner.classTemplate->SetText(0, 0, "科 目");
  owner.classTemplate->SetText(0, 1, "总分");
  owner.classTemplate->SetText(1, 0, "语文");
  owner.classTemplate->SetText(1, 1, "sum(语文)");
  owner.classTemplate->GetCell(0, 0)->m_nColSpan = 1;
  owner.classTemplate->GetCell(1, 0)->m_nRowSpan = 2;
  table.m_pResult->SetText(5, 5, "stale");
  EXPECT_EQ(table.EvalClassTemplate(), 1);
  const CDataTable& result = *table.m_pResult;
  EXPECT_EQ(result.GetRowCount(), 2);
  EXPECT_EQ(result.GetColumnCount(), 2);
  EXPECT_EQ(result.GetText(0, 0), "科目");
  EXPECT_EQ(result.GetText(1, 1), "170.5");
  EXPECT_EQ(result.GetCell(0, 0)->m_nColSpan, 1);
  EXPECT_EQ(result.GetCell(1, 0)->m_nRowSpan, 2);
  CCjTable orphan;
  EXPECT_EQ(orphan.EvalClassTemplate(), 0);
}

}  // namespace
