// Field names an older version stored as typed, or a stale sector left: two
// fields of one name, and names the rule refuses now. Such a file opens and
// imports with its names as stored, and says so once, naming each field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/CjTable.h"
#include "model/ClassRecalc.h"
#include "model/DocTestSupport.h"
#include "model/FieldNameWords.h"
#include "model/GradeCj.h"
#include "platform/core/Number.h"

namespace {

const std::string kSame =
    "下列字段同名，计算公式、条件和报表分不清它们：可能是旧版本留下的，也可能是文件受损、一个字段的定义被它前面那"
    "个字段"
    "的盖住了。请核对这些字段的名称、满分和公式，可以用“修改科目”改名：";
const std::string kRefused = "下列字段名现在不能再用，条件和公式可能读错它们，可以用“修改科目”改名：";

CFieldRecordArray Named(const std::vector<std::string>& names) {
  CFieldRecordArray fields;
  for (const std::string& name : names) {
    fields.push_back(std::make_unique<CFieldRecord>("", 5, 1, 100));
    fields.back()->SetName(name);
  }
  return fields;
}

TEST(FieldNameWordsTest, EachKindUnderItsHeadingEachFieldNamed) {
  const struct {
    std::vector<std::string> names;
    std::string said;
  } cases[] = {
      {{"学籍号", "姓名", "语文", "数学（文）", "物理２", "英语Ａ", "总分"}, ""},
      {{"姓名", "语文", "姓名"}, kSame + "\n高一年级 第1个和第3个字段（姓名）"},
      {{"姓名", "英语", "总分", "英语", "姓名", "英语"},
       kSame + "\n高一年级 第1个和第5个字段（姓名）\n高一年级 第2个、第4个和第6个字段（英语）"},
      {{"60", "物理或历史", "A>B", "语文＋数学", " 语文", "语文"},
       kRefused + "\n高一年级 第1个字段（60）\n高一年级 第2个字段（物理或历史）\n高一年级 第3个字段（A>B）"
                  "\n高一年级 第4个字段（语文＋数学）\n高一年级 第5个字段（ 语文）"},
      {{"", "60", "", "60"},
       std::string(kUnnamedFields) + "\n高一年级 第1个字段\n高一年级 第3个字段\n\n" + kSame +
           "\n高一年级 第2个和第4个字段（60）\n\n" + kRefused + "\n高一年级 第2个字段（60）\n高一年级 第4个字段（60）"},
  };
  for (const auto& c : cases) {
    CFieldNameWords words;
    words.Check("高一年级", Named(c.names));
    EXPECT_EQ(words.Message(kRenameInVelmar), c.said) << c.names.size();
  }
  // Each grade's fields apart: one name in two grades is no fault.
  CFieldNameWords two;
  two.Check("高一年级", Named({"姓名", "语文"}));
  two.Check("高二年级", Named({"姓名", "语文", "语文"}));
  EXPECT_EQ(two.Message(kRenameInTovik),
            "下列字段同名，计算公式、条件和报表分不清它们：可能是旧版本留下的，也可能是文件受损、一个字段的定义被它前面"
            "那个字段的盖住了。请核对这些字段的名称、满分和公式，可以在学生岚溪簿中用“修改科目”改名："
            "\n高二年级 第2个和第3个字段（语文）");
}

// The word tells a teacher what the program does with the two fields; it may
// not name one the formulas or the conditions do not read.
TEST(FieldNameWordsTest, TheSameNameWordClaimsNoReadingTheProgramDoesNotDo) {
  CMyDoc doc;
  CGradeCj& grade = *doc.GetGrade(9);
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 100));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 100));
  CFieldRecord total("总分", 5, 1, 100);
  total.SetFormula("=语文");
  grade.AddFieldCopy(total);
  auto table = std::make_unique<CCjTable>();
  table->SetColumnCount(4);
  table->SetRowCount(1);
  ASSERT_EQ(grade.AttachClass(std::move(table), 0), 1);
  CCjTable& cls = *grade.GetClass(0);
  CDataRow& row = *cls.GetRow(0);
  row.m_cells[0].m_strText = "甲";
  row.m_cells[1].m_strText = "10";
  row.m_cells[2].m_strText = "90";
  formula::RecalcGrade(grade);
  const bool formulaReadsFirst = core::ReadCellNumber(row.m_cells[3].m_strText) == 10;
  const bool conditionReadsFirst = cls.EvalCondition(0, "语文>=50") == 0;

  CFieldNameWords words;
  words.Check("高一年级", grade.m_fields);
  const std::string said = words.Message(kRenameInVelmar);
  ASSERT_NE(said.find("第2个和第3个字段（语文）"), std::string::npos) << said;
  if (said.find("第一个") != std::string::npos) {
    EXPECT_TRUE(formulaReadsFirst && conditionReadsFirst) << said;
  }
  if (said.find("最后一个") != std::string::npos) {
    EXPECT_TRUE(!formulaReadsFirst && !conditionReadsFirst) << said;
  }
}

class FieldNameWordsDocTest : public ::testing::Test {
 protected:
  FieldNameWordsDocTest() { doc.SetHost(&host); }

  // 高一年级 with 姓名 in the 1st and 4th field and a field named 60, two
  // classes; 高二年级 as the rule makes them.
  std::string OddFile() {
    CMyDoc src;
    FillTestGrade(src, 9, {0, 1});
    CGradeCj& grade = *src.GetGrade(9);
    grade.InsertField(3, std::make_unique<CFieldRecord>("姓名", 8));
    grade.InsertField(4, std::make_unique<CFieldRecord>("60", 5, 1, 100));
    FillTestGrade(src, 10, {0});
    const std::string path = dir.File("odd.cj");
    EXPECT_EQ(src.WriteGradeFile(path), 1);
    return path;
  }

  const std::string said = kSame + "\n高一年级 第1个和第4个字段（姓名）\n\n" + kRefused + "\n高一年级 第5个字段（60）";
  ScriptedInterface ui;
  ScriptedHost host;
  TempDir dir;
  CMyDoc doc;
};

TEST_F(FieldNameWordsDocTest, OpeningSaysItOnceAndKeepsTheNames) {
  ASSERT_EQ(doc.OpenFile(OddFile()), 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>{said});
  const CGradeCj& grade = *doc.GetGrade(9);
  ASSERT_EQ(grade.GetFieldCount(), 5);
  EXPECT_EQ(grade.GetField(3)->m_szName, "姓名");
  EXPECT_EQ(grade.GetField(4)->m_szName, "60");
  EXPECT_EQ(grade.m_nClassCount, 2);
  EXPECT_EQ(doc.m_bModified, 0);
}

// Imported into grades without classes, the file's fields become the
// grade's and are said once; into a grade holding the same fields (said
// when it was opened), nothing more is said.
TEST_F(FieldNameWordsDocTest, ImportingSaysItOnceForTheFieldsItBrings) {
  const std::string path = OddFile();
  host.openPaths = {path};
  ASSERT_EQ(doc.OnImportClasses(), 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>{said});
  EXPECT_EQ(doc.GetGrade(9)->GetField(4)->m_szName, "60");

  CMyDoc other;
  other.SetHost(&host);
  ASSERT_EQ(other.OpenFile(path), 1);
  other.GetGrade(9)->DetachClass(1);
  ui.messages.clear();
  host.openPaths = {path};
  ASSERT_EQ(other.OnImportClasses(), 1);
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"高一年级(1)班己存在", "高二年级(1)班己存在"}));
  EXPECT_EQ(other.GetGrade(9)->m_nClassCount, 2);
}

}  // namespace
