/*
 * Tests the grade container CGradeCj, which owns the class tables attached to numbered slots, one
 * shared field list, three analysis templates, a whole-grade table and a teacher table. Helpers
 * build class tables from rows of strings. The GradeTest fixture lays out five fields and attaches
 * classes through Attach, which hands each table to the grade and returns the pointer the grade
 * keeps. The tests then drive field edits, template upkeep, rank computation, table building,
 * default bands, iteration and pooled formulas. They check that every attached class, its teacher
 * list and the templates change in step with the field list.
 */
#include "model/GradeCj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Edition.h"
#include "platform/core/Number.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Builds a numeric record whose only difference from the default is its full score. It has width 5
// and one decimal unless told otherwise, so the full score is the value most tests vary.
CFieldRecord Num(const std::string& name, double fullScore, int width = 5, int decimals = 1) {
  // The fourth constructor argument is passed as 0, as in the records built elsewhere in these
  // tests.
  CFieldRecord record(name, width, decimals, 0);
  record.m_dFullScore = fullScore;
  return record;
}

// Builds a class table with a fixed column count and one row per inner vector; an empty inner
// vector gives a row nobody filled.
std::unique_ptr<CCjTable> MakeClass(int columns, const Rows& rows) {
  auto table = std::make_unique<CCjTable>();
  // The column count is set before any text, so every cell written below falls inside the table's
  // columns.
  table->SetColumnCount(columns);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      table->SetText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
  // The row count is set last and from the outer vector, so trailing empty rows still count; {{},
  // {}} gives two rows and {} gives none.
  table->SetRowCount(static_cast<int>(rows.size()));
  return table;
}

// Collects one column's texts top to bottom so that a whole column can be compared in a single
// expectation.
std::vector<std::string> ColumnTexts(const CDataTable& table, int col) {
  std::vector<std::string> texts;
  for (int r = 0; r < table.GetRowCount(); ++r) texts.push_back(table.GetText(r, col));
  return texts;
}

// Collects one row's texts left to right; it reads the table's own column count, so a widened or
// narrowed table shows in the result.
std::vector<std::string> RowTexts(const CDataTable& table, int row) {
  std::vector<std::string> texts;
  for (int c = 0; c < table.GetColumnCount(); ++c) texts.push_back(table.GetText(row, c));
  return texts;
}

// 学号, 姓名, 语文 (150), 数学 (150), 总分 (300).
class GradeTest : public ::testing::Test {
 protected:
  // These indexes follow the order of AddFieldCopy in SetUp, and kFieldCount (5) is the column
  // count every fixture class is built with.
  enum { kId, kName, kChinese, kMaths, kTotal, kFieldCount };

  // Runs before each test, so each test starts from the same five fields and the same edition
  // whatever the previous test changed.
  void SetUp() override {
    // The edition is process-wide state set through core::SetEdition, so it is set here rather
    // than left to an earlier test.
    core::SetEdition(core::Edition::Velmar);
    grade.AddFieldCopy(CFieldRecord("学号", 10));
    grade.AddFieldCopy(CFieldRecord("姓名", 8));
    grade.AddFieldCopy(Num("语文", 150));
    grade.AddFieldCopy(Num("数学", 150));
    grade.AddFieldCopy(Num("总分", 300, 6));
  }

  // The table's ownership passes to the grade. The returned pointer is the one the grade stores,
  // and it stays usable until the class is detached or the grade is cleared.
  CCjTable* Attach(int slot, const Rows& rows) {
    grade.AttachClass(MakeClass(kFieldCount, rows), slot);
    return grade.GetClass(slot);
  }

  // Built with a grade label and no fields; SetUp supplies the fields.
  CGradeCj grade{"高一年级"};
};

// ---- classes ---------------------------------------------------------------

TEST_F(GradeTest, AttachClassLabelsBySlotAndMakesItCurrent) {
  // Each slot is paired with the label the grade is expected to give it: the slot plus one, in
  // parentheses, so slot 49 becomes "(50)班".
  struct Case {
    int slot;
    const char* label;
  };
  // The slots are attached in a non-sorted order, and after each attach the newest class must be
  // the current one.
  for (const Case& c : {Case{0, "(1)班"}, Case{49, "(50)班"}, Case{7, "(8)班"}}) {
    SCOPED_TRACE(c.slot);
    CCjTable* cls = Attach(c.slot, {{"1", "甲", "90", "80", "170"}});
    ASSERT_NE(cls, nullptr);
    // The label comes from the slot alone, not from anything in the rows passed in.
    EXPECT_EQ(cls->m_strLabel, c.label);
    EXPECT_EQ(cls->m_nClassNo, c.slot);
    EXPECT_EQ(cls->m_pGrade, &grade);
    EXPECT_EQ(&cls->Fields(), &grade.m_fields);
    EXPECT_EQ(grade.m_nCurClass, c.slot);
    // Attaching sizes the class's teacher list to the grade's field count, one entry per field.
    EXPECT_EQ(cls->m_teachers.size(), static_cast<std::size_t>(kFieldCount));
  }
  // Three different slots were attached in the loop, so the count is 3.
  EXPECT_EQ(grade.m_nClassCount, 3);
  // Attaching the first class also builds all three analysis templates when none exists.
  EXPECT_NE(grade.m_pClassTemplate, nullptr);
  EXPECT_NE(grade.m_pSubjectTemplate, nullptr);
  EXPECT_NE(grade.m_pTeacherTemplate, nullptr);
}

// The first class holds slot 3. The loop then tries that taken slot and the two slots just outside
// the accepted range, -1 and 50.
TEST_F(GradeTest, AttachClassRefusesTakenAndInvalidSlots) {
  CCjTable* first = Attach(3, {{"1"}});
  // Each refused attach returns 0, and the table passed in is not kept.
  for (int slot : {3, -1, 50}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(grade.AttachClass(MakeClass(kFieldCount, {}), slot), 0);
  }
  // A null table is refused even for a free slot.
  EXPECT_EQ(grade.AttachClass(nullptr, 4), 0);
  EXPECT_EQ(grade.GetClass(3), first);
  EXPECT_EQ(grade.m_nClassCount, 1);
  EXPECT_EQ(grade.m_nCurClass, 3);
}

// Three classes are attached, so slot 9 is current because it came last.
TEST_F(GradeTest, DetachingTheLastClassLeavesNoCurrentClass) {
  Attach(2, {{"1"}});
  Attach(5, {{"2"}});
  Attach(9, {{"3"}});

  // The returned pointer owns the table, and the grade link inside it is cleared so that it no
  // longer points back at the grade.
  auto detached = grade.DetachClass(5);  // not current
  ASSERT_NE(detached, nullptr);
  EXPECT_EQ(detached->m_pGrade, nullptr);
  EXPECT_EQ(grade.m_nCurClass, 9);
  EXPECT_EQ(grade.m_nClassCount, 2);
  EXPECT_EQ(grade.DetachClass(5), nullptr);  // free slot
  EXPECT_EQ(grade.DetachClass(-1), nullptr);

  // Detaching the current class sets the current index to -1, the value the other tests use for
  // the whole grade.
  grade.DetachClass(9);  // current: the whole grade becomes current
  EXPECT_EQ(grade.m_nCurClass, -1);
  // The current index is forced back onto the last class so that detaching it exercises the
  // current-class path once more.
  grade.m_nCurClass = 2;
  grade.DetachClass(2);  // the last one
  EXPECT_EQ(grade.m_nCurClass, -1);
  EXPECT_EQ(grade.m_nClassCount, 0);
  EXPECT_EQ(grade.FirstClass(), -1);
}

// One class, a raised keep flag and both built tables give Clear something to drop in every member
// checked below.
TEST_F(GradeTest, ClearEmptiesEverything) {
  Attach(0, {{"1", "甲", "90", "80", "170"}});
  // This flag normally keeps stored grade ranks; Clear must reset it to 0.
  grade.m_bKeepGradeRanks = 1;
  grade.BuildGradeTable();
  grade.BuildTeacherTable();

  // Clear also drops the field list, so afterwards the grade has neither classes nor fields.
  grade.Clear();

  EXPECT_EQ(grade.FirstClass(), -1);
  EXPECT_EQ(grade.m_nClassCount, 0);
  EXPECT_EQ(grade.m_nCurClass, -1);
  EXPECT_EQ(grade.m_bKeepGradeRanks, 0);
  EXPECT_EQ(grade.GetFieldCount(), 0);
  EXPECT_EQ(grade.m_pGradeTable, nullptr);
  EXPECT_EQ(grade.m_pTeacherTable, nullptr);
  EXPECT_EQ(grade.m_pClassTemplate, nullptr);
  EXPECT_EQ(grade.m_pSubjectTemplate, nullptr);
  EXPECT_EQ(grade.m_pTeacherTemplate, nullptr);
}

// ---- field edits -----------------------------------------------------------

TEST_F(GradeTest, AddFieldCopyReachesEveryClassWithoutBandText) {
  // Two classes with different row counts show that the new column reaches every attached class,
  // not just the current one.
  CCjTable* a = Attach(0, {{"1", "甲", "90", "80", "170"}});
  CCjTable* b = Attach(1, {{"2", "乙", "70", "60", "130"}, {"3", "丙", "", "", ""}});
  CFieldRecord english = Num("英语", 100);
  // This band text is set on the source record so that the test can check it is not carried into
  // the grade's copy.
  english.SetBands("-90-");

  // Returns 1 on success. The record lands at index kFieldCount, after the five fixture fields.
  EXPECT_EQ(grade.AddFieldCopy(english), 1);

  ASSERT_EQ(grade.GetFieldCount(), kFieldCount + 1);
  EXPECT_EQ(grade.GetField(kFieldCount)->m_szName, "英语");
  // The name is copied but the band text is not; the grade's copy starts with empty bands.
  EXPECT_EQ(grade.GetField(kFieldCount)->m_szBands, "");
  for (CCjTable* cls : {a, b}) {
    EXPECT_EQ(cls->GetColumnCount(), kFieldCount + 1);
    EXPECT_EQ(cls->m_teachers.size(), static_cast<std::size_t>(kFieldCount + 1));
    EXPECT_EQ(cls->GetText(0, kFieldCount), "");
  }
}

// Uses eight fields and two classes: one with a full row and known teachers, and one with no rows
// at all.
TEST(GradeFields, InsertFieldGivesEveryClassAnEmptyColumnAndTeacher) {
  CGradeCj grade("初一年级");
  for (const char* name : {"学号", "姓名", "语文", "数学", "英语", "物理", "化学", "总分"})
    grade.AddFieldCopy(Num(name, 100));
  CCjTable* full = nullptr;
  {
    auto t = MakeClass(8, {{"1", "甲", "a", "b", "c", "d", "e", "f"}});
    full = t.get();
    grade.AttachClass(std::move(t), 0);
  }
  grade.AttachClass(MakeClass(8, {}), 1);
  CCjTable* empty = grade.GetClass(1);
  // Distinct teacher names make the shift visible: after an insert at 2, "t2" must move to index
  // 3.
  full->m_teachers = {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7"};

  // Inserting at 2 pushes the record, the cell texts and the teacher entry at 2 and above one
  // place right, and leaves an empty cell and an empty teacher at 2.
  EXPECT_EQ(grade.InsertField(2, std::make_unique<CFieldRecord>(Num("生物", 100))), 1);

  EXPECT_EQ(grade.GetField(2)->m_szName, "生物");
  EXPECT_EQ(grade.GetField(3)->m_szName, "语文");
  EXPECT_EQ(RowTexts(*full, 0), (std::vector<std::string>{"1", "甲", "", "a", "b", "c", "d", "e", "f"}));
  EXPECT_EQ(full->m_teachers, (std::vector<std::string>{"t0", "t1", "", "t2", "t3", "t4", "t5", "t6", "t7"}));
  // The class built with no rows is expected to report one row after the insert, with the widened
  // column and teacher counts.
  EXPECT_EQ(empty->GetRowCount(), 1);
  EXPECT_EQ(empty->GetColumnCount(), 9);
  EXPECT_EQ(empty->m_teachers.size(), 9u);

  // Past the end appends; a negative position is refused.
  EXPECT_EQ(grade.InsertField(99, std::make_unique<CFieldRecord>(Num("地理", 100))), 1);
  EXPECT_EQ(grade.GetField(9)->m_szName, "地理");
  EXPECT_EQ(full->GetColumnCount(), 10);
  EXPECT_EQ(full->m_teachers.size(), 10u);
  // A refused insert returns 0 and leaves the field count and every class's column count at 10.
  EXPECT_EQ(grade.InsertField(-1, std::make_unique<CFieldRecord>(Num("历史", 100))), 0);
  EXPECT_EQ(grade.GetFieldCount(), 10);
  EXPECT_EQ(full->GetColumnCount(), 10);
}

// Teachers are given for the two subjects only, so the removal of index 2 can be seen in the list.
TEST_F(GradeTest, DeleteFieldRemovesColumnAndTeacherEverywhere) {
  CCjTable* cls = Attach(0, {{"1", "甲", "90", "80", "170"}});
  cls->m_teachers = {"", "", "王", "李", ""};

  // Deleting 语文 drops column 2 from every class and entry 2 from every teacher list, so 数学's
  // teacher "李" moves to index 2.
  EXPECT_EQ(grade.DeleteField(kChinese), 1);

  EXPECT_EQ(grade.FindField("语文"), -1);
  EXPECT_EQ(RowTexts(*cls, 0), (std::vector<std::string>{"1", "甲", "80", "170"}));
  EXPECT_EQ(cls->m_teachers, (std::vector<std::string>{"", "", "李", ""}));
}

// A deleted subject leaves the three analysis settings: its own rows go, and
// cells of other rows that read it are emptied; merged blocks shrink.
TEST_F(GradeTest, DeletedFieldLeavesEveryAnalysisTemplate) {
  // Attaching builds the class template from the fixture's numeric fields.
  Attach(0, {{"1", "甲", "90", "80", "170"}});
  CDataTable& cls = *grade.m_pClassTemplate;
  // Column 0 holds a header row and then one row per numeric field: 语文, 数学 and 总分.
  ASSERT_EQ(ColumnTexts(cls, 0), (std::vector<std::string>{"科目", "语文", "数学", "总分"}));
  // A merged block whose span includes the 语文 row; removing that row must shrink the span by one.
  cls.GetCell(0, 10)->m_nRowSpan = 2;  // a block over the rows 语文 and 数学
  // Row 4 is a custom row with one cell that reads only 数学 and one cell that also reads 语文.
  cls.SetRowCount(5);
  cls.SetText(4, 0, "双优");
  cls.SetText(4, 1, "sum(数学)");
  cls.SetText(4, 5, "count(语文>=120且数学>=120)");
  // The subject template gets a twelfth row that reads 语文, on top of its eleven defaults.
  grade.m_pSubjectTemplate->SetRowCount(12);
  grade.m_pSubjectTemplate->SetText(11, 0, "语文优生");
  grade.m_pSubjectTemplate->SetText(11, 1, "count(语文>=120)");
  // The teacher template gets a tenth row that reads 语文, on top of its nine defaults.
  grade.m_pTeacherTemplate->SetRowCount(10);
  grade.m_pTeacherTemplate->SetText(9, 1, "per(分数>=90且语文>=90)");

  // A single delete has to reach the class table, the field list and all three templates.
  EXPECT_EQ(grade.DeleteField(kChinese), 1);

  EXPECT_EQ(ColumnTexts(cls, 0), (std::vector<std::string>{"科目", "数学", "总分", "双优"}));
  // The block's span drops from 2 to 1 because one of its rows was removed.
  EXPECT_EQ(cls.GetCell(0, 10)->m_nRowSpan, 1);
  EXPECT_EQ(cls.GetText(3, 1), "sum(数学)");
  // The custom row moved up from 4 to 3; its cell that named 语文 is emptied, while its 数学 cell
  // keeps its text.
  EXPECT_EQ(cls.GetText(3, 5), "");
  EXPECT_EQ(grade.m_pSubjectTemplate->GetRowCount(), 11);  // the defaults read 分数, not a field
  EXPECT_EQ(grade.m_pTeacherTemplate->GetRowCount(), 9);
  EXPECT_EQ(grade.m_pTeacherTemplate->GetText(8, 1), "per(分数<满分*40%)");
}

// A new name reaches the subject and teacher templates too; their words 分数
// and 满分 stay.
TEST_F(GradeTest, RenamedFieldIsRenamedInEveryAnalysisTemplate) {
  // Attaching creates the templates with their default texts, which the rename then has to
  // rewrite.
  Attach(0, {{"1", "甲", "90", "80", "170"}});
  // This subject cell mixes the template words 分数 and 满分 with a field name, so only the field name
  // may change.
  grade.m_pSubjectTemplate->SetText(5, 1, "count(分数>=满分*80%且语文>=120)");
  grade.m_pTeacherTemplate->SetText(1, 1, "sum(语文)");
  CFieldRecord renamed = *grade.GetField(kChinese);
  renamed.m_szName = "国文";

  // One rename reaches the class template's default cell and the two cells the test wrote.
  grade.ModifyField(kChinese, renamed);

  EXPECT_EQ(grade.m_pClassTemplate->GetText(1, 1), "sum(国文)");
  EXPECT_EQ(grade.m_pSubjectTemplate->GetText(5, 1), "count(分数>=满分*80%且国文>=120)");
  // This default row reads no field name, so it is expected unchanged.
  EXPECT_EQ(grade.m_pSubjectTemplate->GetText(6, 1), "per(分数>=满分*80%)");
  EXPECT_EQ(grade.m_pTeacherTemplate->GetText(1, 1), "sum(国文)");
}

// The engine reads "语 文" as 语文: a rename follows the field there, and a
// delete knows what reads it, in the formulas and in the analysis settings.
TEST_F(GradeTest, BlanksInsideANameDoNotHideItFromRenameAndDelete) {
  // The total cell is left empty because its value comes from the formula set below.
  Attach(0, {{"1", "甲", "90", "80", ""}});
  CDataTable& cls = *grade.m_pClassTemplate;
  // The formula names 语文 with a blank inside the name; it must still count as reading that field.
  grade.GetField(kTotal)->SetFormula("=语 文+数学");
  cls.SetText(1, 1, "sum(语 文)");
  // FieldsNaming returns the names of the fields whose formulas read the given field, here only
  // the total.
  EXPECT_EQ(grade.FieldsNaming(kChinese), std::vector<std::string>{"总分"});

  CFieldRecord renamed = *grade.GetField(kChinese);
  renamed.m_szName = "国文";
  // The rename rewrites the blank-split name in both the formula and the template cell, and the
  // new name has no blank.
  grade.ModifyField(kChinese, renamed);
  EXPECT_EQ(grade.GetField(kTotal)->m_szFormula, "=国文+数学");
  EXPECT_EQ(cls.GetText(1, 1), "sum(国文)");

  // The blank-split form of the new name is used again, this time to check that a delete still
  // finds the readers.
  grade.GetField(kTotal)->SetFormula("=国 文+数学");
  cls.SetRowCount(5);
  cls.SetText(4, 0, "双优");
  cls.SetText(4, 1, "sum(数学)");
  cls.SetText(4, 5, "count(国 文>=120且数学>=120)");
  // Before the delete the total is still listed as reading 国文, even through the blank.
  EXPECT_EQ(grade.FieldsNaming(kChinese), std::vector<std::string>{"总分"});
  EXPECT_EQ(grade.DeleteField(kChinese), 1);
  EXPECT_EQ(ColumnTexts(cls, 0), (std::vector<std::string>{"科目", "数学", "总分", "双优"}));
  EXPECT_EQ(cls.GetText(3, 1), "sum(数学)");
  EXPECT_EQ(cls.GetText(3, 5), "");
}

// Teachers typed with blanks around them are one person.
TEST_F(GradeTest, TeachersAreReadAsNames) {
  // Two classes are needed: slot 0 is set directly, and slot 1 is reached through the teacher
  // table.
  Attach(0, {{"1"}});
  Attach(1, {{"2"}});
  // The name is trimmed of an ASCII blank in front and a full-width blank behind. The call returns
  // true because the entry changed.
  EXPECT_TRUE(grade.SetTeacher(0, kChinese, " 张老师　"));
  EXPECT_EQ(grade.GetClass(0)->m_teachers[kChinese], "张老师");
  // Setting the same trimmed name again changes nothing, so the call returns false.
  EXPECT_FALSE(grade.SetTeacher(0, kChinese, "张老师"));
  EXPECT_FALSE(grade.SetTeacher(7, kChinese, "张老师"));  // no class there
  EXPECT_FALSE(grade.SetTeacher(0, kFieldCount, "张老师"));
  grade.BuildTeacherTable();
  // Row 2 belongs to the second class and column 1 to the first subject, 语文. The text is padded
  // with blanks to check the trim on this path too.
  grade.m_pTeacherTable->SetText(2, 1, "  张老师 ");
  // Storing copies the table back into the classes' teacher lists, trimming each entry as
  // SetTeacher does.
  grade.StoreTeacherTable();
  EXPECT_EQ(grade.GetClass(1)->m_teachers[kChinese], "张老师");
}

// Index 0 and the last index are valid for delete and modify, but moves off either end must still
// fail; they are checked after the loop.
TEST_F(GradeTest, FieldEditsOutOfRangeChangeNothing) {
  CCjTable* cls = Attach(0, {{"1", "甲", "90", "80", "170"}});
  cls->m_teachers = {"a", "b", "c", "d", "e"};
  const CFieldRecord other = Num("英语", 100);
  // Covers two negatives, the first index past the end and a far one.
  for (int index : {-1, -5, int{kFieldCount}, 99}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(grade.DeleteField(index), 0);
    // An invalid modify returns the all-zero seven-character mask rather than a count.
    EXPECT_EQ(grade.ModifyField(index, other), "0000000");
    EXPECT_EQ(grade.MoveFieldLeft(index), 0);
    EXPECT_EQ(grade.MoveFieldRight(index), 0);
  }
  // The leftmost field cannot move left and the rightmost cannot move right.
  EXPECT_EQ(grade.MoveFieldLeft(0), 0);
  EXPECT_EQ(grade.MoveFieldRight(kFieldCount - 1), 0);

  EXPECT_EQ(grade.GetFieldCount(), kFieldCount);
  EXPECT_EQ(grade.FindField("英语"), -1);
  EXPECT_EQ(RowTexts(*cls, 0), (std::vector<std::string>{"1", "甲", "90", "80", "170"}));
  EXPECT_EQ(cls->m_teachers, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

// Two classes show that each rewrite reaches every class. Bands on 语文 check that a rename keeps
// them.
TEST_F(GradeTest, ModifyFieldReturnsMaskAndRewritesCellsOnlyWhenNeeded) {
  CCjTable* a = Attach(0, {{"1", "甲", "85", "80", "165"}});
  CCjTable* b = Attach(1, {{"2", "乙", "72", "60", "132"}});
  // The band text is set through the grade's own record, not a copy, so later copies carry it.
  grade.GetField(kChinese)->SetBands("-120-");

  CFieldRecord same = *grade.GetField(kChinese);
  EXPECT_EQ(grade.ModifyField(kChinese, same), "0000000");

  CFieldRecord renamed = same;
  renamed.SetName("国语");
  // A rename sets only the first mask character and leaves the cell text "85" as typed.
  EXPECT_EQ(grade.ModifyField(kChinese, renamed), "1000000");
  EXPECT_EQ(grade.GetField(kChinese)->m_szName, "国语");
  EXPECT_EQ(grade.GetField(kChinese)->m_szBands, "-120-");
  EXPECT_EQ(a->GetText(0, kChinese), "85");

  CFieldRecord wider = renamed;
  wider.m_nWidth = 6;
  // A width change sets the third mask character and reformats the column's cells.
  EXPECT_EQ(grade.ModifyField(kChinese, wider), "0010000");
  // At width 6 with one decimal, "85" becomes "85.0" padded with two leading blanks to six
  // characters.
  EXPECT_EQ(a->GetText(0, kChinese), "  85.0");
  EXPECT_EQ(b->GetText(0, kChinese), "  72.0");

  CFieldRecord text = wider;
  // Switching the field to a text type is expected to set the second mask character.
  text.m_chType = FIELD_CHAR;
  // Only the first two characters are checked here; the rest of the mask is not pinned down for a
  // type change.
  EXPECT_EQ(grade.ModifyField(kChinese, text).substr(0, 2), "01");
  EXPECT_EQ(a->GetText(0, kChinese), "");
  EXPECT_EQ(b->GetText(0, kChinese), "");
  EXPECT_EQ(a->GetText(0, kMaths), "80");
}

// A field edit's formula is kept as the grade reads it, whatever door it
// came through: the names of the fields after the edit as written, full-width
// forms elsewhere in ASCII.
TEST_F(GradeTest, FieldEditsReadTheirFormulasWithTheGradesNames) {
  // The record is edited through a copy and then passed to ModifyField, the same path a dialog
  // would use.
  CFieldRecord maths = *grade.GetField(kMaths);
  maths.SetName("数学（文）");
  // Full-width plus and full-width digits are given here and must be stored in ASCII.
  maths.SetFormula("=语文＋１０");
  grade.ModifyField(kMaths, maths);
  EXPECT_EQ(grade.GetField(kMaths)->m_szName, "数学（文）");
  // The full-width parentheses belong to the new field name, so they stay, while "＋１０" becomes
  // "+10".
  EXPECT_EQ(grade.GetField(kMaths)->m_szFormula, "=语文+10");
  auto average = std::make_unique<CFieldRecord>(Num("平均", 150, 6));
  // On insert, the outer full-width parentheses and the slash become ASCII, but the pair inside
  // 数学（文） is kept because it is part of a field name.
  average->SetFormula("=（语文+数学（文））／２");
  grade.InsertField(kFieldCount, std::move(average));
  // The grade stored the record at index kFieldCount, at the end.
  EXPECT_EQ(grade.GetField(kFieldCount)->m_szFormula, "=(语文+数学（文）)/2");
  // Read once, the formula compares equal to itself: nothing changes.
  EXPECT_EQ(grade.ModifyField(kFieldCount, *grade.GetField(kFieldCount)), "0000000");
}

// A sixth field, 英语, gives a column to the right of the two that are swapped, and that column must
// not move.
TEST_F(GradeTest, MovesSwapRecordsTeachersAndCellTextsInEveryClass) {
  grade.AddFieldCopy(Num("英语", 150));  // index 5
  CCjTable* a = nullptr;
  CCjTable* b = nullptr;
  grade.AttachClass(MakeClass(6, {{"1", "甲", "90", "80", "170", "70"}}), 0);
  grade.AttachClass(MakeClass(6, {{"2", "乙", "91", "81", "172", "71"}, {"3", "丙", "", "82", "82", ""}}), 1);
  a = grade.GetClass(0);
  b = grade.GetClass(1);
  a->m_teachers = {"", "", "王", "李", "", "赵"};
  b->m_teachers = {"", "", "孙", "周", "", "吴"};
  // A grade rank is planted on the cell at column 3 to show whether ranks travel with a move.
  a->GetCell(0, 3)->m_nGradeRank = 7;
  // A current index of -1 checks that moves are applied to every class even when no class is
  // current.
  grade.m_nCurClass = -1;  // the whole grade is shown

  // Moving index 3 right swaps the records, the teacher entries and the cell texts at 3 and 4 in
  // both classes.
  EXPECT_EQ(grade.MoveFieldRight(3), 1);

  EXPECT_EQ(grade.GetField(3)->m_szName, "总分");
  EXPECT_EQ(grade.GetField(4)->m_szName, "数学");
  EXPECT_EQ(a->m_teachers[3], "");
  EXPECT_EQ(a->m_teachers[4], "李");
  EXPECT_EQ(b->m_teachers[4], "周");
  EXPECT_EQ(RowTexts(*b, 1), (std::vector<std::string>{"3", "丙", "", "82", "82", ""}));
  EXPECT_EQ(RowTexts(*a, 0), (std::vector<std::string>{"1", "甲", "90", "170", "80", "70"}));
  // Rank 7 stays at column 3 while the texts swap, so ranks are tied to the position and not to
  // the field.
  EXPECT_EQ(a->GetCell(0, 3)->m_nGradeRank, 7);  // ranks stay with their column

  // Moving the field back left restores the order, the texts and the teacher lists exactly.
  EXPECT_EQ(grade.MoveFieldLeft(4), 1);
  EXPECT_EQ(grade.GetField(3)->m_szName, "数学");
  EXPECT_EQ(RowTexts(*a, 0), (std::vector<std::string>{"1", "甲", "90", "80", "170", "70"}));
  EXPECT_EQ(b->m_teachers, (std::vector<std::string>{"", "", "孙", "周", "", "吴"}));
}

// ---- templates ---------------------------------------------------------------

TEST(GradeTemplates, ClassTemplateHasOneRowPerNumericFieldWithThresholds) {
  // 排名 and 平均 both have a zero full score, yet only 平均 gets a template row, so the choice is not
  // made by full score alone.
  CGradeCj grade("高一年级");
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  grade.AddFieldCopy(Num("语文", 150));
  grade.AddFieldCopy(Num("总分", 750));
  grade.AddFieldCopy(Num("排名", 0));
  grade.AddFieldCopy(Num("平均", 0));
  grade.BuildMissingTemplates();
  const CDataTable& t = *grade.m_pClassTemplate;

  // The rows are the header, 语文, 总分 and 平均; 姓名 and 排名 get none.
  ASSERT_EQ(t.GetRowCount(), 4);
  ASSERT_EQ(t.GetColumnCount(), 11);
  EXPECT_EQ(RowTexts(t, 0), (std::vector<std::string>{"科目", "总分", "平均", "最高分", "最低分", "优生数", "优生率",
                                                      "及格数", "及格率", "后进生数", "后进生率"}));
  // The thresholds are 80%, 60% and 40% of the full score: 150 gives 120, 90 and 60.
  EXPECT_EQ(RowTexts(t, 1), (std::vector<std::string>{"语文", "sum(语文)", "aver(语文)", "max(语文)", "min(语文)",
                                                      "count(语文>=120)", "per(语文>=120)", "count(语文>=90)",
                                                      "per(语文>=90)", "count(语文<60)", "per(语文<60)"}));
  // With a full score of 750, those same shares give 600, 450 and 300.
  EXPECT_EQ(t.GetText(2, 5), "count(总分>=600)");
  EXPECT_EQ(t.GetText(2, 7), "count(总分>=450)");
  EXPECT_EQ(t.GetText(2, 10), "per(总分<300)");
  EXPECT_EQ(t.GetText(3, 0), "平均");
  // A zero full score makes every threshold 0, so the count of good results reads >=0.
  EXPECT_EQ(t.GetText(3, 6), "per(平均>=0)");
}

// A grade with no fields still gets both default templates, since they read 分数 and 满分 rather than
// field names.
TEST(GradeTemplates, SubjectAndTeacherTemplatesHoldTheirDefaults) {
  CGradeCj grade("高一年级");
  grade.BuildMissingTemplates();
  const CDataTable& s = *grade.m_pSubjectTemplate;
  const CDataTable& t = *grade.m_pTeacherTemplate;

  // A header row plus ten statistic rows, each holding a label in column 0 and a formula in column
  // 1.
  ASSERT_EQ(s.GetRowCount(), 11);
  ASSERT_EQ(s.GetColumnCount(), 2);
  EXPECT_EQ(ColumnTexts(s, 0), (std::vector<std::string>{"班级", "总分", "平均", "最高分", "最低分", "优生数", "优生率",
                                                         "及格数", "及格率", "后进生数", "后进生率"}));
  EXPECT_EQ(
      ColumnTexts(s, 1),
      (std::vector<std::string>{"ClassName()", "sum()", "aver()", "max()", "min()", "count(分数>=满分*80%)",
                                "per(分数>=满分*80%)", "count(分数>=满分*60% 且 分数<满分*80%)",
                                "per(分数>=满分*60% 且 分数<满分*80%)", "count(分数<满分*40%)", "per(分数<满分*40%)"}));
  // The teacher template has a header and totals, then the last six statistic rows of the subject
  // template.
  ASSERT_EQ(t.GetRowCount(), 9);
  ASSERT_EQ(t.GetColumnCount(), 2);
  EXPECT_EQ(RowTexts(t, 0), (std::vector<std::string>{"教师", "TeacherName()"}));
  EXPECT_EQ(RowTexts(t, 1), (std::vector<std::string>{"总分", "sum()"}));
  EXPECT_EQ(RowTexts(t, 2), (std::vector<std::string>{"平均", "aver()"}));
  // Teacher rows 3–8 match subject rows 5–10 in both label and formula.
  for (int r = 3; r < 9; ++r) EXPECT_EQ(RowTexts(t, r), RowTexts(s, r + 2));
}

// A template present before the first attach, as one read from a file would be, must survive that
// attach.
TEST_F(GradeTest, TemplatesFromTheFileAreKept) {
  // This custom template has one cell and a column span, nothing like the generated layout.
  grade.m_pClassTemplate = std::make_unique<CDataTable>();
  grade.m_pClassTemplate->SetText(0, 0, "自定义");
  grade.m_pClassTemplate->GetCell(0, 0)->m_nColSpan = 2;
  const CDataTable* kept = grade.m_pClassTemplate.get();

  // Attaching would build any missing template, but this one exists, so it is kept.
  Attach(0, {{"1"}});

  EXPECT_EQ(grade.m_pClassTemplate.get(), kept);
  EXPECT_EQ(kept->GetText(0, 0), "自定义");
  EXPECT_EQ(kept->GetCell(0, 0)->m_nColSpan, 2);
}

// ---- grade ranks and the whole-grade table ------------------------------------

TEST_F(GradeTest, GradeRanksShareTiesAcrossClasses) {
  // Totals across both classes are 600, 580, 600, 550 and an empty cell, so two students share
  // first place.
  CCjTable* a = Attach(0, {{"1", "甲", "90", "80", "600"}, {"2", "乙", "85", "70", "580"}});
  CCjTable* b = Attach(1, {{"3", "丙", "90", "90", "600"}, {"4", "丁", "", "", "550"}, {"5", "戊", "", "", ""}});
  // A rank planted in the name column must survive, because text columns are not ranked.
  a->GetCell(0, kName)->m_nGradeRank = 42;

  // Ranks are computed over all classes together and written into each class's own cells.
  grade.ComputeGradeRanks();

  auto ranks = [](CCjTable* t, int col) {
    std::vector<int> r;
    for (int i = 0; i < t->GetRowCount(); ++i) r.push_back(t->GetGradeRank(i, col));
    return r;
  };
  // The tied 600s both get 1, 580 gets 3 because two students are ahead of it, and 550 gets 4.
  EXPECT_EQ(ranks(a, kTotal), (std::vector<int>{1, 3}));
  EXPECT_EQ(ranks(b, kTotal), (std::vector<int>{1, 4, 0}));
  EXPECT_EQ(ranks(a, kChinese), (std::vector<int>{1, 3}));
  // Empty cells get rank 0. Chinese 90, 85, 90 gives 1, 3 and 1.
  EXPECT_EQ(ranks(b, kChinese), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(a->GetCell(0, kName)->m_nGradeRank, 42);  // text columns are not ranked
  EXPECT_EQ(a->GetRowCount(), 2);                     // rows are only borrowed
  EXPECT_EQ(b->GetRowCount(), 3);
}

// With a single class, the keep flag makes the rank stored in the class win over a fresh
// computation.
TEST_F(GradeTest, KeepFlagHoldsStoredRanksUntilASecondClassArrives) {
  CCjTable* a = Attach(0, {{"1", "甲", "90", "80", "170"}});
  // Set directly, as if it had been read with the class's data.
  grade.m_bKeepGradeRanks = 1;  // one class written out of a larger grade
  a->GetCell(0, kTotal)->m_nGradeRank = 17;

  grade.ComputeGradeRanks();
  EXPECT_EQ(a->GetGradeRank(0, kTotal), 17);

  // A second attach lowers the flag, so the stored ranks no longer hold.
  Attach(1, {{"2", "乙", "95", "90", "185"}});
  EXPECT_EQ(grade.m_bKeepGradeRanks, 0);
  // Recomputed over 170 and 185: the new class is first and the old one second.
  grade.ComputeGradeRanks();
  EXPECT_EQ(a->GetGradeRank(0, kTotal), 2);
  EXPECT_EQ(grade.GetClass(1)->GetGradeRank(0, kTotal), 1);
}

// Class slots 0 and 2 show that rows follow slot order and that each label comes from its slot.
TEST_F(GradeTest, GradeTableListsEveryStudentWithLabelTextsAndRanks) {
  CCjTable* a = Attach(0, {{"1", "甲", "90", "80", "170"}, {"2", "乙", "70", "60", "130"}});
  Attach(2, {{"3", "丙", "95", "90", "185"}});
  // One row gets a selection mark and a comment so the test can see which row state is copied.
  a->GetRow(1)->m_bSelected = 1;
  a->GetRow(1)->m_strComment = "好学";

  // Returns the number of students listed, 3 here.
  EXPECT_EQ(grade.BuildGradeTable(), 3);

  const CCjTable& t = *grade.m_pGradeTable;
  // The grade table is not linked back to the grade the way attached classes are.
  EXPECT_EQ(t.m_pGrade, nullptr);
  ASSERT_EQ(t.GetColumnCount(), kFieldCount + 1);
  EXPECT_EQ(t.GetField(0)->m_szName, "班级");
  // A leading 班级 column of width 6 is added in front of the grade's fields, so each field index
  // shifts by one.
  EXPECT_EQ(t.GetField(0)->m_nWidth, 6);
  EXPECT_EQ(RowTexts(t, 0), (std::vector<std::string>{"(1)班", "1", "甲", "90", "80", "170"}));
  EXPECT_EQ(RowTexts(t, 1), (std::vector<std::string>{"(1)班", "2", "乙", "70", "60", "130"}));
  EXPECT_EQ(RowTexts(t, 2), (std::vector<std::string>{"(3)班", "3", "丙", "95", "90", "185"}));
  // Class rank is counted within the class (130 is second of two), while grade rank is counted
  // over all three totals.
  EXPECT_EQ(t.GetClassRank(1, kTotal + 1), 2);
  // Totals 170, 130 and 185: 130 is third in the grade.
  EXPECT_EQ(t.GetGradeRank(1, kTotal + 1), 3);
  EXPECT_EQ(t.GetGradeRank(2, kTotal + 1), 1);
  EXPECT_EQ(t.GetRow(1)->m_bSelected, 1);
  // The selection mark is copied into the grade table but the comment is not.
  EXPECT_EQ(t.GetRow(1)->m_strComment, "");
}

// Rows nobody filled (a wizard class larger than its students) are no
// students: they hold no place in the grade's ranking and are not listed.
TEST_F(GradeTest, RowsNobodyFilledAreNoStudentsOfTheGrade) {
  // The empty rows at 0, 2 and 3 are nobody. Row 4 holds zeros as text, so it is a real student
  // scoring 0.0.
  CCjTable* a = Attach(0, {{}, {"1", "甲", "90", "80", "170"}, {}, {}, {"2", "乙", "0.0", "0.0", "0.0"}});
  CCjTable* b = Attach(1, {{"3", "丙", "80", "80", "160"}, {}, {}});
  grade.ComputeGradeRanks();
  // Totals 170, 0 and 160 rank the zero third, and the Chinese column ranks it third the same way.
  EXPECT_EQ(a->GetGradeRank(4, kTotal), 3);
  EXPECT_EQ(a->GetGradeRank(4, kChinese), 3);
  EXPECT_EQ(a->GetGradeRank(0, kTotal), 0);
  EXPECT_EQ(b->GetGradeRank(1, kTotal), 0);

  // Only the three filled rows are listed, out of the eight rows in the two classes.
  EXPECT_EQ(grade.BuildGradeTable(), 3);
  const CCjTable& t = *grade.m_pGradeTable;
  EXPECT_EQ(ColumnTexts(t, kName + 1), (std::vector<std::string>{"甲", "乙", "丙"}));
  // 乙 is second in its class, after 甲; the empty rows are not counted before it.
  EXPECT_EQ(t.GetClassRank(1, kTotal + 1), 2);
}

// The first build leaves a three-row table; the rebuild after the edits must drop the row of the
// detached class.
TEST_F(GradeTest, GradeTableFollowsFieldEditsAndDropsLeftoverRows) {
  Attach(0, {{"1", "甲", "90", "80", "170"}, {"2", "乙", "70", "60", "130"}});
  Attach(1, {{"3", "丙", "95", "90", "185"}});
  grade.BuildGradeTable();

  // Inserting at 2 gives 学号, 姓名, 英语, 语文, 数学, 总分.
  grade.InsertField(2, std::make_unique<CFieldRecord>(Num("英语", 120, 4, 0)));
  // Deleting 姓名 shifts everything left, so index 2 now holds 语文, the field renamed below.
  grade.DeleteField(kName);
  CFieldRecord renamed = *grade.GetField(2);
  renamed.SetName("国语");
  grade.ModifyField(2, renamed);
  // The detached class is held in a local so that its table stays alive while the grade forgets
  // it.
  auto moved = grade.DetachClass(1);

  // Only the two students of the remaining class are listed.
  EXPECT_EQ(grade.BuildGradeTable(), 2);
  const CCjTable& t = *grade.m_pGradeTable;
  std::vector<std::string> names;
  for (int c = 0; c < t.GetColumnCount(); ++c) names.push_back(t.GetField(c)->m_szName);
  EXPECT_EQ(names, (std::vector<std::string>{"班级", "学号", "英语", "国语", "数学", "总分"}));
  // Grade-table column 2 is 英语, and its width and full score come from the inserted record.
  EXPECT_EQ(t.GetField(2)->m_nWidth, 4);
  EXPECT_EQ(t.GetField(2)->m_dFullScore, 120);
  EXPECT_EQ(t.GetRowCount(), 2);
  // The new 英语 cell is empty, and 姓名's text is gone because the field was deleted.
  EXPECT_EQ(RowTexts(t, 1), (std::vector<std::string>{"(1)班", "2", "", "70", "60", "130"}));
}

// A rank formula is read as the class's ranks read it: the blanks the field
// dialog keeps in it change nothing.
TEST(GradeIndexColumn, RanksTheWholeGradeAndOrdersItsRows) {
  // The three spellings differ only in blanks, and each must rank and order the table the same
  // way.
  for (const char* formula : {"=index(总分)", "= index( 总分 )", "=index (总分)"}) {
    SCOPED_TRACE(formula);
    core::SetEdition(core::Edition::Velmar);
    CGradeCj grade("高一年级");
    for (const CFieldRecord& f :
         {CFieldRecord("学号", 10), CFieldRecord("姓名", 8), Num("语文", 150), Num("数学", 150), Num("总分", 300, 6)})
      grade.AddFieldCopy(f);
    CFieldRecord rank("排名", 4);
    rank.SetFormula(formula);
    grade.AddFieldCopy(rank);  // column 6 of the whole-grade table
    // Column 5 is the rank field, which is empty in every class; the grade table fills it.
    grade.AttachClass(MakeClass(6, {{"1", "甲", "", "", "170", ""}, {"2", "乙", "", "", "185", ""}}), 0);
    grade.AttachClass(
        MakeClass(6, {{"3", "丙", "", "", "185", ""}, {"4", "丁", "", "", "", ""}, {"5", "戊", "", "", "120", ""}}), 1);

    EXPECT_EQ(grade.BuildGradeTable(), 5);

    const CCjTable& t = *grade.m_pGradeTable;
    // Rows are sorted by total: 乙 and 丙 share 185 and keep class order between them, and 丁 with no
    // total comes last.
    EXPECT_EQ(ColumnTexts(t, 1), (std::vector<std::string>{"2", "3", "1", "5", "4"}));
    EXPECT_EQ(ColumnTexts(t, 5), (std::vector<std::string>{"185", "185", "170", "120", ""}));
    // Ranks follow the ties: 185, 185, 170 and 120 give 1, 1, 3 and 4, and the empty total gets an
    // empty rank.
    EXPECT_EQ(ColumnTexts(t, 6), (std::vector<std::string>{"1", "1", "3", "4", ""}));
    // The rank is written only into the grade table, never back into the classes.
    EXPECT_EQ(grade.GetClass(0)->GetText(0, 5), "");  // the classes' own cells are untouched
  }
}

// ---- teachers table ------------------------------------------------------------

TEST_F(GradeTest, TeachersTableRoundTripsAndCountsEmptyEntries) {
  // 平均 and 英语 bring the field count to seven, so the classes are built with seven columns.
  grade.AddFieldCopy(Num("平均", 150));
  grade.AddFieldCopy(Num("英语", 100));  // index 6
  grade.AttachClass(MakeClass(7, {{"1"}}), 0);
  grade.AttachClass(MakeClass(7, {{"2"}}), 3);
  CCjTable* a = grade.GetClass(0);
  CCjTable* b = grade.GetClass(3);
  a->m_teachers = {"", "", "王", "李", "", "", "赵"};
  // A shorter teacher list must read as empty entries, not fail.
  b->m_teachers = {"", "", "孙"};  // shorter than the field list

  // Returns the number of classes listed.
  EXPECT_EQ(grade.BuildTeacherTable(), 2);

  const CDataTable& t = *grade.m_pTeacherTable;
  ASSERT_EQ(t.GetRowCount(), 3);
  // The columns are 班级, then 语文, 数学 and 英语; 学号, 姓名, 总分 and 平均 get no column.
  EXPECT_EQ(RowTexts(t, 0), (std::vector<std::string>{"班级", "语文", "数学", "英语"}));
  EXPECT_EQ(RowTexts(t, 1), (std::vector<std::string>{"(1)班", "王", "李", "赵"}));
  // Slot 3 is labelled "(4)班", and the missing teacher entries show as empty.
  EXPECT_EQ(RowTexts(t, 2), (std::vector<std::string>{"(4)班", "孙", "", ""}));

  // Column 2 of the second class is 数学. The label cell in column 0 is also edited, to check that
  // labels are not stored back.
  grade.m_pTeacherTable->SetText(2, 2, "周");
  grade.m_pTeacherTable->SetText(2, 0, "改名");
  // Storing returns 1 here, and the short list of the stored class is grown to the full field
  // count.
  EXPECT_EQ(grade.StoreTeacherTable(), 1);
  EXPECT_EQ(b->m_teachers, (std::vector<std::string>{"", "", "孙", "周", "", "", ""}));
  EXPECT_EQ(b->m_strLabel, "(4)班");
  EXPECT_EQ(a->m_teachers[6], "赵");
}

// The teacher table is built once with a teacher in it, so a stale row could remain after the
// class is gone.
TEST_F(GradeTest, TeachersTableRebuiltWithoutClassesHoldsNoOldTeacher) {
  CCjTable* a = Attach(0, {{"1"}});
  a->m_teachers[kChinese] = "王";
  grade.BuildTeacherTable();
  grade.DetachClass(0);

  // With no classes, the rebuild reports 0.
  EXPECT_EQ(grade.BuildTeacherTable(), 0);
  EXPECT_EQ(grade.m_pTeacherTable->GetRowCount(), 2);
  // The table keeps a header row and one row whose three cells (班级, 语文, 数学) are all empty.
  EXPECT_EQ(RowTexts(*grade.m_pTeacherTable, 1), (std::vector<std::string>{"", "", ""}));
}

// ---- default score bands ------------------------------------------------------------

struct BandCase {
  // The field name decides between the single-subject and total rules, together with the full
  // score.
  const char* name;
  double fullScore;
  std::string bands;
};

// Each case adds one field and checks the band text that SetDefaultBands writes for it.
TEST(GradeBands, DefaultBandsByNameAndFullScore) {
  const std::string over900 =
      "--890--860--830--800--780--760--740--720--700--680--660--640--620--600--590--570--570--560--550--540--530"
      "--520--510--500--";
  const std::string from700 =
      "-660-650-640-630-620-610-600-590-580-570-560-550-540-530-520-510-500-480-450-420-390-360-330-300-";
  // The cases include fractional, below-range and large full scores for both names.
  const BandCase cases[] = {
      {"语文", 100, "--90--80--70--60--50--"},
      {"语文", 150, "--140--130--120--110--100--90--80--70--60--50--"},
      {"语文", 105.9, "--90--80--70--60--50--"},
      {"语文", 59, "--"},
      {"语文", 0.5, "--"},
      {"总分", 900, over900},
      {"总分", 950, over900.substr(1)},  // cut at the first "-890"
      {"总分", 750, from700},
      {"总分", 700, "-640-630-620-610-600-590-580-570-560-550-540-530-520-510-500-480-450-420-390-360-330-300-"},
      {"总分", 650, "-590-580-570-560-550-540-530-520-510-500-480-450-420-390-360-330-300-"},
      {"总分", 550, "--480--450--420--390--360--330--300--260--220--"},
      {"总分", 420, "-360--330--300--260--220---"},
      {"总分", 399, ""},
  };
  for (const BandCase& c : cases) {
    // The full score is formatted for the trace label only.
    SCOPED_TRACE(std::string(c.name) + " " + core::FormatFixed(c.fullScore, 0, 1));
    CGradeCj grade("高一年级");
    grade.AddFieldCopy(Num(c.name, c.fullScore));
    // Writes band text into each eligible record of the grade.
    grade.SetDefaultBands();
    EXPECT_EQ(grade.GetField(0)->m_szBands, c.bands);
  }
}

// Three records that must keep what they have: one with bands already set, one text field, and one
// numeric field with zero full score.
TEST(GradeBands, DefaultBandsLeaveOtherRecordsAlone) {
  CGradeCj grade("高一年级");
  grade.AddFieldCopy(Num("语文", 150));
  grade.GetField(0)->SetBands("-100-");
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  // A full score on a text field still gives it no bands.
  grade.GetField(1)->m_dFullScore = 100;
  // A numeric field with a zero full score gets no bands.
  grade.AddFieldCopy(Num("排名", 0));

  grade.SetDefaultBands();

  // Existing band text is not overwritten.
  EXPECT_EQ(grade.GetField(0)->m_szBands, "-100-");
  EXPECT_EQ(grade.GetField(1)->m_szBands, "");
  EXPECT_EQ(grade.GetField(2)->m_szBands, "");
}

// The bounds of a band text, which must be "-" then "-v-"... then "-".
std::vector<long long> BandBounds(const std::string& text) {
  // Parses the bounds out of band text. For "--90--80--", it reads 90 at index 2, then 80 at index
  // 6, and stops at the closing dash.
  std::vector<long long> bounds;
  EXPECT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(0, 1), "-");
  EXPECT_EQ(text.substr(text.size() - 2), "--");
  // Each step reads one "-v-" group, and the loop ends once only the final "-" is left.
  for (std::size_t at = 1; at + 1 < text.size();) {
    EXPECT_EQ(text[at], '-');
    const std::size_t end = text.find('-', at + 1);
    // The digits between the two dashes are read as a number and truncated to a whole number.
    bounds.push_back(static_cast<long long>(core::ReadNumber(text.substr(at + 1, end - at - 1))));
    at = end + 1;
  }
  return bounds;
}

// Very large, infinite, NaN and negative full scores must still give band text no longer than the
// record's limit.
TEST(GradeBands, LargeOrBrokenFullScoresKeepWholeBoundsWithinTheBandText) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double fullScore;
    long long first;  // 0: no band text at all
  };
  // Finite scores start ten below the full score, 1e300 and infinity share one capped first bound,
  // and NaN and negatives give no band text at all.
  const Case cases[] = {
      {560, 550},          {600, 590},        {1000, 990}, {1e9, 999999990}, {1e300, 999999999990},
      {inf, 999999999990}, {std::nan(""), 0}, {-100, 0},   {-inf, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fullScore);
    CGradeCj grade("高一年级");
    grade.AddFieldCopy(Num("语文", c.fullScore));
    grade.AddFieldCopy(Num("总分", c.fullScore));
    grade.SetDefaultBands();
    const std::string& text = grade.GetField(0)->m_szBands;
    EXPECT_LE(text.size(), CFieldRecord::kBandsBytes);
    // With no band text, the total field must also have none.
    if (c.first == 0) {
      EXPECT_EQ(text, "");
      EXPECT_EQ(grade.GetField(1)->m_szBands, "");
      continue;
    }
    const std::vector<long long> bounds = BandBounds(text);
    ASSERT_FALSE(bounds.empty());
    EXPECT_EQ(bounds.front(), c.first);
    // Consecutive bounds step down by exactly 10.
    for (std::size_t i = 1; i < bounds.size(); ++i) EXPECT_EQ(bounds[i], bounds[i - 1] - 10);
    // As many bounds as fit: one more would pass the limit.
    EXPECT_GT(text.size() + core::FormatInt(bounds.back() - 10).size() + 2, CFieldRecord::kBandsBytes);
    EXPECT_LE(grade.GetField(1)->m_szBands.size(), CFieldRecord::kBandsBytes);
  }
}

// ---- iterators and lookup ---------------------------------------------------------

TEST_F(GradeTest, ClassIterators) {
  // With no classes, both entry points return -1.
  EXPECT_EQ(grade.FirstClass(), -1);
  EXPECT_EQ(grade.NextClass(-1), -1);
  // Three classes with no rows are enough for slot iteration.
  for (int slot : {2, 5, 49}) Attach(slot, {});
  struct Case {
    int (CGradeCj::*step)(int) const;
    int from;
    int expected;
  };
  // Next from below the range gives the first class, and from the top or above gives -1; Prev from
  // above the range gives the last class.
  const Case cases[] = {
      {&CGradeCj::NextClass, -1, 2},  {&CGradeCj::NextClass, -7, 2},  {&CGradeCj::NextClass, 2, 5},
      {&CGradeCj::NextClass, 5, 49},  {&CGradeCj::NextClass, 48, 49}, {&CGradeCj::NextClass, 49, -1},
      {&CGradeCj::NextClass, 80, -1}, {&CGradeCj::PrevClass, 0, -1},  {&CGradeCj::PrevClass, -3, -1},
      {&CGradeCj::PrevClass, 2, -1},  {&CGradeCj::PrevClass, 5, 2},   {&CGradeCj::PrevClass, 49, 5},
      {&CGradeCj::PrevClass, 80, 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ((grade.*c.step)(c.from), c.expected);
  }
  EXPECT_EQ(grade.FirstClass(), 2);
}

// The fields are a text field, two subjects, 总分, 平均 and a second 语文, so the test covers skipping
// and a duplicate name.
TEST(GradeIterators, SubjectIteratorsAndFindField) {
  CGradeCj grade("高一年级");
  EXPECT_EQ(grade.FirstSubject(), -1);
  grade.AddFieldCopy(CFieldRecord("学号", 10));  // 0
  grade.AddFieldCopy(Num("语文", 150));          // 1
  grade.AddFieldCopy(Num("数学", 150));          // 2
  grade.AddFieldCopy(Num("总分", 300));          // 3
  grade.AddFieldCopy(Num("平均", 150));          // 4
  // A duplicate name must not stop iteration, but FindField returns the first match.
  grade.AddFieldCopy(Num("语文", 100));          // 5, same name again

  struct Case {
    int (CGradeCj::*step)(int) const;
    int from;
    int expected;
  };
  // Next skips indexes 3 and 4 to reach the later 语文. PrevSubject from 4 is expected to give 3,
  // and from 99 to give 5.
  const Case cases[] = {
      {&CGradeCj::NextSubject, -1, 1}, {&CGradeCj::NextSubject, -9, 1}, {&CGradeCj::NextSubject, 1, 2},
      {&CGradeCj::NextSubject, 2, 5},  {&CGradeCj::NextSubject, 5, -1}, {&CGradeCj::NextSubject, 99, -1},
      {&CGradeCj::PrevSubject, 4, 3},  {&CGradeCj::PrevSubject, 1, -1}, {&CGradeCj::PrevSubject, -1, -1},
      {&CGradeCj::PrevSubject, 99, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ((grade.*c.step)(c.from), c.expected);
  }
  EXPECT_EQ(grade.FirstSubject(), 1);
  EXPECT_EQ(grade.FindField("语文"), 1);
  EXPECT_EQ(grade.FindField("英语"), -1);
  EXPECT_EQ(grade.FindField(""), -1);
}

// Every field here is numeric with a full score of 150, so only the names 总分 and 平均 can stop the
// walk.
TEST(GradeIterators, NextSubjectFromMathsEndsBeforeTotalAndAverage) {
  CGradeCj grade("高一年级");
  for (const char* name : {"语文", "数学", "总分", "平均"}) grade.AddFieldCopy(Num(name, 150));
  // Next from 数学 finds nothing past it. Prev from 平均 returns 总分 at index 2, not 数学.
  EXPECT_EQ(grade.NextSubject(1), -1);
  EXPECT_EQ(grade.PrevSubject(3), 2);
}

// ---- grade-level formulas ------------------------------------------------------

// 语文 (150) and 数学 (150); class 0: 40 students, 10 of them with 语文 >= 90;
// class 1: 45 students, 20 of them.
class GradeFormulaTest : public ::testing::Test {
 protected:
  // The totals give 85 students and 30 with 语文 >= 90, the figures the formula cases derive from.
  void SetUp() override {
    core::SetEdition(core::Edition::Velmar);
    grade.AddFieldCopy(Num("语文", 150));
    grade.AddFieldCopy(Num("数学", 150));
    AddClass(0, 40, 10, "王");
    AddClass(1, 45, 20, "李");
    // The row count grows to 50 with five rows nobody filled; the pooled figures must still divide
    // by 85.
    grade.GetClass(1)->SetRowCount(50);  // five rows nobody filled: no students
  }

  // The first `good` students score 100 in 语文 and the rest 60; every student scores 80 in 数学.
  void AddClass(int slot, int students, int good, const std::string& teacher) {
    Rows rows;
    // Each row has two columns, matching the two fields.
    for (int i = 0; i < students; ++i) rows.push_back({i < good ? "100" : "60", "80"});
    grade.AttachClass(MakeClass(2, rows), slot);
    grade.GetClass(slot)->m_teachers = {teacher, "孙"};
  }

  CGradeCj grade{"高一年级"};
};

// Each case pools the classes picked by the teacher, either one teacher's classes or the whole
// grade for 全年级.
TEST_F(GradeFormulaTest, PooledOverTheChosenClasses) {
  struct Case {
    const char* teacher;
    const char* formula;
    const char* expected;
  };
  // 30 of 85 gives 35.3 %, and 10 of 40 gives 25.0 %. Percentages carry one decimal, averages two
  // and sums one.
  const Case cases[] = {
      {"全年级", "per(分数>=90)", "35.3 %"},
      {"全年级", "count(分数>=90)", "30"},
      {"全年级", "Count ( 分数 >= 90 )", "30"},
      {"全年级", "per(分数>=90且分数<120)", "35.3 %"},
      {"全年级", "sum()", "6300.0"},  // 10*100 + 30*60 + 20*100 + 25*60
      {"全年级", "aver()", "74.12"},  // 6300 / 85
      {"全年级", "max()", "100.0"},
      {"全年级", "min()", "min(语文)"},  // not aggregated
      {"全年级", "TeacherName()", "全年级"},
      {"全年级", "Sum(数学)", "6300.0"},  // the total is always the subject's
      {"全年级", "count(分数)", ""},      // malformed in every class: no figure
      {"全年级", "per(分数>=abc)", ""},   // nor from a value that is no number
      {"全年级", "科 目", "科目"},
      {"王", "per(分数>=90)", "25.0 %"},
      {"王", "count(分数>=90)", "10"},
      {"李", "aver()", "77.78"},  // 3500 / 45
      {"李", "TeacherName()", "李"},
      {"孙", "count(分数>=90)", "0"},  // 孙 teaches 数学, not 语文
  };
  // The subject is always 语文, so the teacher's entry at that field index decides which classes are
  // pooled.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.teacher) + " " + c.formula);
    EXPECT_EQ(grade.EvalGradeFormula("语文", c.teacher, c.formula), c.expected);
  }
}

// Every case here pools no student, whether because the teacher has no class, the subject is not a
// field, or the class is empty.
TEST_F(GradeFormulaTest, NoStudentsGiveEmptyAveragesAndPercentages) {
  struct Case {
    const char* subject;
    const char* teacher;
    const char* formula;
    const char* expected;
  };
  // With nobody pooled, averages and percentages are empty, while sums, counts and max give zero.
  const Case cases[] = {
      {"语文", "张", "aver()", ""},       {"语文", "张", "per(分数>=90)", ""},
      {"语文", "张", "sum()", "0.0"},     {"语文", "张", "count(分数>=90)", "0"},
      {"语文", "张", "max()", "0.0"},     {"英语", "王", "aver()", ""},  // no such subject
      {"英语", "全年级", "sum()", "0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.subject) + " " + c.teacher + " " + c.formula);
    EXPECT_EQ(grade.EvalGradeFormula(c.subject, c.teacher, c.formula), c.expected);
  }

  // A grade with one field and no classes also yields empty averages and percentages.
  CGradeCj empty("初一年级");
  empty.AddFieldCopy(Num("语文", 150));
  EXPECT_EQ(empty.EvalGradeFormula("语文", "全年级", "aver()"), "");
  EXPECT_EQ(empty.EvalGradeFormula("语文", "全年级", "per(分数>=90)"), "");
  // Slot 5 has no rows, so 赵's only class adds no student.
  grade.AttachClass(MakeClass(2, {}), 5);  // a class without students
  grade.GetClass(5)->m_teachers = {"赵", ""};
  EXPECT_EQ(grade.EvalGradeFormula("语文", "赵", "aver()"), "");
}

// These aggregates take a field index directly instead of a subject name.
TEST_F(GradeFormulaTest, FieldIndexesOutOfRangeAndShortTeacherListsAreSafe) {
  // 李's class now has a teacher entry only for field 0, so field 1 finds no teacher there.
  grade.GetClass(1)->m_teachers = {"李"};  // shorter than the field list
  // -1, 2 and 99 fall outside the field list, and 1 falls outside 李's teacher list.
  for (int field : {-1, 1, 2, 99}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(grade.EvalGradeAggregate(field, "李", "aver(数学)"), "");
    EXPECT_EQ(grade.EvalGradeAggregate(field, "李", "per(数学>=90)"), "");
  }
  EXPECT_EQ(grade.EvalGradeAggregate(0, "李", "count(语文>=90)"), "20");
  // For 全年级 the results are expected even with an index of -1 or 99: sum gives 0.0 and the count
  // gives 30.
  EXPECT_EQ(grade.EvalGradeAggregate(-1, "全年级", "sum(语文)"), "0.0");
  EXPECT_EQ(grade.EvalGradeAggregate(99, "全年级", "count(语文>=90)"), "30");
}

}  // namespace
