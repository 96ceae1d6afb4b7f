// The recalculation of a class table's formula columns without any window:
// after an edit, for rows and for the whole class, and the two rules every
// path keeps (rows nobody filled stay empty; no result empties a cell).
#include "model/ClassRecalc.h"

#include <gtest/gtest.h>

#include "model/CjTable.h"
#include "model/GradeFormulaFixture.h"

using namespace formula;

namespace {

// Each helper runs a temporary CClassRecalc; the test that reads Changes() keeps its own instance
// instead.
void RecalcAfterEdit(CCjTable& table, int row, int col) { CClassRecalc(table).RecalcAfterEdit(row, col); }

void RecalcAll(CCjTable& table) { CClassRecalc(table).RecalcAll(); }

// Reads row r across every column, in column order, so whole rows can be compared.
std::vector<std::string> Row(const CCjTable& table, int r) {
  std::vector<std::string> out;
  for (int c = 0; c < table.GetColumnCount(); ++c) out.push_back(table.GetText(r, c));
  return out;
}

using Texts = std::vector<std::string>;

TEST(ClassRecalcTest, EditingAScoreRecalculatesItsRowAndReranks) {
  auto table = MakeTable(GradeFields(), {
                                            {"001", "张三", "80", "80", "80", "240.0", "80.0", "1", "优秀"},
                                            {"002", "李四", "70", "70", "70", "210.0", "70.0", "2", "及格"},
                                            {"003", "王五", "50", "50", "50", "stale", "", "", ""},
                                        });
  table->SetText(1, kChinese, "150");
  RecalcAfterEdit(*table, 1, kChinese);
  // Row 1's total becomes 150 + 70 + 70 = 290.0 and its average 290 / 3 = 96.67, printed with one
  // decimal as 96.7; it now outranks row 0's 240.0, which drops to rank 2.
  EXPECT_EQ(table->GetText(1, kTotal), "290.0");
  EXPECT_EQ(table->GetText(1, kAverage), "96.7");
  EXPECT_EQ(table->GetText(1, kLevel), "优秀");
  EXPECT_EQ(table->GetText(0, kRank), "2");
  EXPECT_EQ(table->GetText(1, kRank), "1");
  EXPECT_EQ(table->GetText(2, kTotal), "stale");  // other rows keep their totals
}

TEST(ClassRecalcTest, BlockRecalculationSeesColumnsToTheRight) {
  auto table = MakeTable(Numbers({{"R", "=index(X)"}, {"X", "=Y+1"}, {"Y", "=A*2"}, {"A", ""}}),
                         {{"", "", "", "1"}, {"", "", "", "5"}});
  // R lies left of X, which lies left of Y. Yet row 0 gets Y = 1 * 2 = 2.0 and X = 3.0, row 1 gets
  // X = 11.0, and R's 2 and 1 follow those new X values, so each formula sees results computed for
  // columns to its right.
  RecalcAll(*table);
  EXPECT_EQ(table->GetText(0, 2), "2.0");
  EXPECT_EQ(table->GetText(0, 1), "3.0");
  EXPECT_EQ(table->GetText(1, 1), "11.0");
  EXPECT_EQ(table->GetText(0, 0), "2");
  EXPECT_EQ(table->GetText(1, 0), "1");
}

TEST(ClassRecalcTest, CyclicFormulasRecalculateOnceAndEnd) {
  auto table = MakeTable(Numbers({{"语文", ""}, {"分数", ""}, {"分", "=总分/10"}, {"总分", "=语文+分数"}}),
                         {{"90", "5", "", ""}});
  RecalcAfterEdit(*table, 0, 0);
  // 总分 = 90 + 5 = 95.0 and 分 = 95.0 / 10 = 9.5, both after the edit and after a full
  // recalculation, and both calls return.
  EXPECT_EQ(table->GetText(0, 3), "95.0");
  EXPECT_EQ(table->GetText(0, 2), "9.5");
  RecalcAll(*table);
  EXPECT_EQ(table->GetText(0, 2), "9.5");
}

TEST(ClassRecalcTest, RowsNobodyFilledGetNoResults) {
  auto table = MakeTable(GradeFields(), {
                                            {"001", "张三", "80", "80", "80", "", "", "", ""},
                                            {"", "", "", "", "", "", "", "", ""},
                                            {"", "", "", "", "", "0.0", "0.0", "2", "不及格"},
                                            {"  ", "", "", "", "", "", "", "", "不及格"},
                                            {"", "", "", "", "90", "", "", "", ""},
                                        });
  // Rows 1 to 3 have no entry outside the formula columns (a cell of blanks counts as empty), so
  // their stale results are cleared. Row 4's single score of 90 gives 90.0, 90 / 3 = 30.0 and rank
  // 2 behind row 0.
  RecalcAll(*table);
  EXPECT_EQ(Row(*table, 0), (Texts{"001", "张三", "80", "80", "80", "240.0", "80.0", "1", "优秀"}));
  for (int r : {1, 2, 3}) {
    const Texts row = Row(*table, r);
    EXPECT_EQ(Texts(row.begin() + kTotal, row.end()), (Texts{"", "", "", ""})) << r;
  }
  // One score is an entry: the row is calculated as any other.
  EXPECT_EQ(Row(*table, 4), (Texts{"", "", "", "", "90", "90.0", "30.0", "2", "不及格"}));
}

TEST(ClassRecalcTest, EmptyingARowsLastEntryEmptiesItsResultsAndReranks) {
  auto table = MakeTable(GradeFields(), {
                                            {"001", "张三", "80", "80", "80", "240.0", "80.0", "2", "优秀"},
                                            {"002", "", "", "", "", "300.0", "100.0", "1", "优秀"},
                                        });
  table->SetText(1, kId, "");
  CClassRecalc recalc(*table);
  recalc.RecalcAfterEdit(1, kId);
  EXPECT_EQ(Row(*table, 1), (Texts{"", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(table->GetText(0, kRank), "1");
  // Changes() lists only the cells the recalculation rewrote: row 0's rank and row 1's four
  // results, not the edited id cell.
  const std::set<std::pair<int, int>> changed{{0, kRank}, {1, kTotal}, {1, kAverage}, {1, kRank}, {1, kLevel}};
  EXPECT_EQ(recalc.Changes(), changed);
}

TEST(ClassRecalcTest, AFormulaWithoutResultEmptiesItsCell) {
  auto table = MakeTable({{"姓名", FIELD_CHAR, 8, 0, 0, ""},
                          {"语文", FIELD_NUM, 5, 1, 100, ""},
                          {"等级", FIELD_CHAR, 4, 0, 0, "=if(语文>=90,\"A\")"},
                          {"坏", FIELD_NUM, 5, 1, 0, "=(语文+"},
                          {"加", FIELD_NUM, 5, 1, 0, "=坏+1"}},
                         {{"张三", "95", "old", "old", "old"}, {"李四", "80", "A", "old", "old"}});
  // The if has no else, so 80 leaves 等级 empty and overwrites the old A. The unreadable 坏 comes out
  // empty too, and 加 = 坏 + 1 reads that empty cell as 0, giving 1.0.
  RecalcAll(*table);
  EXPECT_EQ(Row(*table, 0), (Texts{"张三", "95", "A", "", "1.0"}));
  EXPECT_EQ(Row(*table, 1), (Texts{"李四", "80", "", "", "1.0"}));
  // After an edit too, and what names the emptied cell follows it.
  table->SetText(0, 1, "85");
  table->SetText(0, 4, "old");
  // After the edit, 85 empties 等级, and 加 is recomputed from old to 1.0 because it names the
  // emptied 坏.
  RecalcAfterEdit(*table, 0, 1);
  EXPECT_EQ(Row(*table, 0), (Texts{"张三", "85", "", "", "1.0"}));
}

// The grade's check accepts a field's name with a blank typed into it; the
// result must not be taken for one of an unreadable formula and emptied when
// another cell of the row is edited.
TEST(ClassRecalcTest, AFieldNameWithABlankKeepsItsResultAfterAnEdit) {
  auto table = MakeTable(
      {{"姓名", FIELD_CHAR, 8, 0, 0, ""}, {"语文", FIELD_NUM, 5, 1, 100, ""}, {"加", FIELD_NUM, 5, 1, 0, "=语 文+1"}},
      {{"张三", "95", ""}});
  // CheckFormula returns an empty text for a formula it accepts, this one included.
  ASSERT_EQ(CheckFormula("=语 文+1", {"姓名", "语文", "加"}), "");
  RecalcAll(*table);
  EXPECT_EQ(table->GetText(0, 2), "96.0");
  table->SetText(0, 0, "李四");
  RecalcAfterEdit(*table, 0, 0);
  // Editing the name recalculates the row, and 加 keeps 96.0 = 95 + 1 instead of being emptied.
  EXPECT_EQ(Row(*table, 0), (Texts{"李四", "95", "96.0"}));
}

TEST(ClassRecalcTest, ATextTypedIntoAFormulaColumnCountsAsEntered) {
  auto table = MakeTable(Numbers({{"甲", "=乙+1"}, {"乙", "=甲+1"}, {"丙", ""}}), {{"5", "", ""}});
  // The 5 typed into formula column 甲 is taken as an entry: the edit keeps it and computes 乙 = 5 +
  // 1 = 6.0.
  RecalcAfterEdit(*table, 0, 0);
  EXPECT_EQ(Row(*table, 0), (Texts{"5", "6.0", ""}));
  // Recalculated later, the row has no entry outside its formulas.
  RecalcAll(*table);
  // A full recalculation finds no entry outside the formula columns (丙 is empty), so the row
  // counts as unfilled and the typed 5 is cleared too.
  EXPECT_EQ(Row(*table, 0), (Texts{"", "", ""}));
}

TEST(ClassRecalcTest, RowsAreRecalculatedAndTheClassReranked) {
  auto table = MakeTable(GradeFields(), {
                                            {"001", "张三", "80", "80", "80", "", "", "", ""},
                                            {"002", "李四", "90", "90", "90", "", "", "", ""},
                                            {"003", "王五", "10", "10", "10", "stale", "", "", ""},
                                        });
  // Row 7 lies past the table. Row 2 is not listed and keeps its stale total, while the rerank
  // puts 270.0 first and 240.0 second.
  CClassRecalc(*table).RecalcRows({0, 1, 7});
  EXPECT_EQ(Row(*table, 0), (Texts{"001", "张三", "80", "80", "80", "240.0", "80.0", "2", "优秀"}));
  EXPECT_EQ(Row(*table, 1), (Texts{"002", "李四", "90", "90", "90", "270.0", "90.0", "1", "优秀"}));
  EXPECT_EQ(table->GetText(2, kTotal), "stale");
}

TEST(ClassRecalcTest, FilledRowsIgnoreFormulaColumns) {
  auto table = MakeTable(GradeFields(), {
                                            {"001", "张三", "80", "80", "80", "240.0", "80.0", "1", "优秀"},
                                            {"", "", "", "", "", "0.0", "0.0", "2", "不及格"},
                                            {"", "", "", "", "", "", "", "", "不及格"},
                                        });
  EXPECT_TRUE(table->IsRowFilled(0));
  EXPECT_FALSE(table->IsRowFilled(1));
  // The count runs to the last filled row. Only row 0 is filled, giving 1; filling row 2's name
  // makes it 3, although row 1 stays unfilled.
  EXPECT_EQ(table->CountFilledRows(), 1);
  table->SetText(2, kName, "赵六");
  EXPECT_EQ(table->CountFilledRows(), 3);
  // Without fields every column is an entry.
  CCjTable plain;
  plain.SetColumnCount(2);
  plain.SetRowCount(4);
  plain.SetText(2, 1, "不及格");
  // With no fields every column is an entry, so 不及格 in row 2 of four makes the count 3.
  EXPECT_EQ(plain.CountFilledRows(), 3);
}

}  // namespace
