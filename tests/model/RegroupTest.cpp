// Regrouping the students of a grade into classes by a part of their key, and
// clearing every grade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/UserInterface.h"
#include "model/VelmarDoc.h"

namespace {

// Acts as the program's user interface while it exists: the constructor registers it and the
// destructor removes it, so a test must create it before the code under test shows a message.
// Every message text is kept in order and answered with `answer`.
class ScriptedUi : public IUserInterface {
 public:
  ScriptedUi() { SetUserInterface(this); }
  ~ScriptedUi() override { SetUserInterface(nullptr); }
  int MessageBox(const std::string& text, int) override {
    messages.push_back(text);
    return answer;
  }
  std::vector<std::string> messages;
  int answer = IDOK;
};

// Records the view calls the document makes, in order, so a test can see that a regroup clears the
// view first.
class RecordingHost : public CNullDocumentHost {
 public:
  void ClearView() override { calls.push_back("clear"); }
  void ShowCurrentTable() override { calls.push_back("show"); }
  void RefreshTree() override { calls.push_back("tree"); }
  std::vector<std::string> calls;
};

// Grade 初一年级 with 学号, 姓名, 语文, 排名 and one class per list of keys; an
// empty key stands for a row nobody filled.
void MakeGrade(CMyDoc& doc, const std::vector<std::vector<std::string>>& classes, const char* keyName = "学号") {
  // Grade index 6 is made current, so the document's grade commands act on it.
  doc.m_nCurGrade = 6;
  CGradeCj& grade = *doc.GetGrade(6);
  grade.AddFieldCopy(CFieldRecord(keyName, 10));
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 100));
  grade.AddFieldCopy(CFieldRecord("排名", 5));
  for (std::size_t k = 0; k < classes.size(); ++k) {
    auto table = std::make_unique<CCjTable>();
    table->SetColumnCount(grade.GetFieldCount());
    table->SetRowCount(static_cast<int>(classes[k].size()));
    for (std::size_t r = 0; r < classes[k].size(); ++r) {
      const int row = static_cast<int>(r);
      // A blank key leaves the whole row blank, but the row still counts in the table's row count.
      if (classes[k][r].empty()) continue;
      table->SetText(row, 0, classes[k][r]);
      table->SetText(row, 1, "生" + classes[k][r]);
      // 语文 of row r becomes "8" followed by r, e.g. "81" for row 1, and 排名 becomes r+1. The class
      // rank 7 and the comment let tests see that a moved row keeps them.
      table->SetText(row, 2, "8" + std::to_string(r));
      table->SetText(row, 3, std::to_string(r + 1));
      table->GetCell(row, 2)->m_nClassRank = 7;
      table->GetRow(row)->m_strComment = "评" + classes[k][r];
    }
    // Every class starts with head teacher 王, so a test can tell a slot's old teacher from a fresh
    // one.
    table->m_strHeadTeacher = "王";
    grade.AttachClass(std::move(table), static_cast<int>(k));
  }
  doc.m_strPath = "x.cj";
}

std::vector<std::string> Keys(const CCjTable* table) {
  std::vector<std::string> keys;
  // A null table gives no keys, so an empty slot compares equal to an empty list.
  for (int r = 0; table && r < table->GetRowCount(); ++r) keys.push_back(table->GetText(r, 0));
  return keys;
}

}  // namespace

TEST(Regroup, KeyFieldAndSample) {
  CMyDoc doc;
  // With no current grade there is no key field (-1) and the sample is empty.
  EXPECT_EQ(doc.FindRegroupKey(), -1);
  EXPECT_EQ(doc.GetRegroupSample(0), "");
  MakeGrade(doc, {{"2009010312"}}, "学籍号");
  EXPECT_EQ(doc.FindRegroupKey(), 0);
  EXPECT_EQ(doc.GetRegroupSample(0), "2009010312");
  doc.GetGrade(6)->m_nCurClass = -1;  // whole grade shown: the first class's
  EXPECT_EQ(doc.GetRegroupSample(0), "2009010312");

  CMyDoc other;
  MakeGrade(other, {{"1"}}, "编号");
  // A field named 编号 is not taken as a key.
  EXPECT_EQ(other.FindRegroupKey(), -1);
}

TEST(Regroup, AKeyReadsAsItsAsciiDigits) {
  struct Case {
    const char* key;
    int slot;
  };
  const Case cases[] = {
      {"2009010312", 2},  {"２００９０１０３１２", 2}, {"200901１２12", 11}, {"2009010a12", -1},
      {"2009010012", -1}, {"2009015112", -1},          {"200901", -1},
  };
  // RegroupSlot reads `length` characters from `start`, full-width digits as their ASCII ones, and
  // class number n goes to slot n-1. "2009010312" gives "03", slot 2; "200901１２12" gives "１２",
  // slot 11. Non-digits, 00, 51 and a key too short give -1.
  for (const Case& c : cases) EXPECT_EQ(CMyDoc::RegroupSlot(c.key, 6, 2), c.slot) << c.key;
  CMyDoc doc;
  MakeGrade(doc, {{"２００９０１０３１２"}}, "学籍号");
  // The sample shows a full-width key in ASCII digits.
  EXPECT_EQ(doc.GetRegroupSample(0), "2009010312");
}

TEST(Regroup, StudentsMoveToTheClassTheirKeyNames) {
  ScriptedUi ui;
  RecordingHost host;
  CMyDoc doc;
  doc.SetHost(&host);
  // Rows nobody filled are neither counted nor moved.
  MakeGrade(doc, {{"2009010301", "", "2009010102"}, {"2009010303", "", "", "2009011204"}});
  CGradeCj& grade = *doc.GetGrade(6);
  grade.GetClass(0)->m_teachers = {"", "", "赵", ""};
  grade.GetClass(1)->m_strHeadTeacher = "李";
  // Keys ..0301 and ..0303 name class 03 (slot 2), ..0102 slot 0 and ..1204 slot 11. That makes
  // three classes, which is the result; no key names slot 1, so it is left empty.
  EXPECT_EQ(doc.RegroupClasses(0, 6, 2), 3);
  EXPECT_EQ(grade.m_nClassCount, 3);
  // Rows arrive in the order of their old class, then their row: 0301 from class 0 before 0303
  // from class 1.
  EXPECT_EQ(Keys(grade.GetClass(2)), (std::vector<std::string>{"2009010301", "2009010303"}));
  EXPECT_EQ(Keys(grade.GetClass(0)), (std::vector<std::string>{"2009010102"}));
  EXPECT_EQ(Keys(grade.GetClass(11)), (std::vector<std::string>{"2009011204"}));
  EXPECT_EQ(grade.GetClass(1), nullptr);
  // A class made in a slot is labelled with the slot number plus one.
  EXPECT_EQ(grade.GetClass(2)->m_strLabel, "(3)班");
  // Teachers stay with their slot; a slot that had no class starts empty.
  EXPECT_EQ(grade.GetClass(0)->m_strHeadTeacher, "王");
  EXPECT_EQ(grade.GetClass(0)->m_teachers, (std::vector<std::string>{"", "", "赵", ""}));
  EXPECT_EQ(grade.GetClass(2)->m_strHeadTeacher, "");
  EXPECT_EQ(grade.GetClass(2)->m_teachers, (std::vector<std::string>(4)));
  EXPECT_EQ(grade.m_nCurClass, 11);  // the last slot met
  // Rows keep their cells, ranks and comments.
  const CCjTable& moved = *grade.GetClass(2);
  EXPECT_EQ(moved.GetText(1, 1), "生2009010303");
  EXPECT_EQ(moved.GetClassRank(1, 2), 7);
  EXPECT_EQ(moved.GetRow(1)->m_strComment, "评2009010303");
  EXPECT_EQ(doc.m_bModified, 1);
  EXPECT_EQ(host.calls.front(), "clear");
  EXPECT_TRUE(ui.messages.empty());
}

TEST(Regroup, RefusalsChangeNothing) {
  // Each case gives the classes, key field, start, length, expected result and expected number of
  // messages.
  const struct {
    std::vector<std::vector<std::string>> classes;
    int key;
    int start;
    int length;
    int result;
    int messages;
  } cases[] = {
      {{{"2009010301"}}, -1, 6, 2, -1, 0},
      {{{"2009010301"}}, 0, -1, 2, -1, 0},
      {{{"2009010301"}}, 0, 6, 0, -1, 0},
      {{{"2009010301"}}, 9, 6, 2, -1, 0},
      {{{"2009010301", "20090"}}, 0, 6, 2, 0, 1},         // key too short
      {{{"2009010001"}, {"2009015101"}}, 0, 6, 2, 0, 1},  // 00 and 51
      {{{}}, 0, 6, 2, 0, 0},                              // no students
      {{}, 0, 6, 2, 0, 0},                                // no classes
  };
  // A key field, start or length that cannot be used returns -1 with no message. Keys that name no
  // class return 0 after one message, and nothing to move returns 0 without a message. In every
  // case the first class, the class count and the modified flag stay as they were.
  for (const auto& c : cases) {
    ScriptedUi ui;
    CMyDoc doc;
    MakeGrade(doc, c.classes);
    // With no class this is null, and the check after the call compares null with null.
    const CCjTable* first = doc.GetGrade(6)->GetClass(0);
    EXPECT_EQ(doc.RegroupClasses(c.key, c.start, c.length), c.result);
    EXPECT_EQ(static_cast<int>(ui.messages.size()), c.messages);
    EXPECT_EQ(doc.GetGrade(6)->GetClass(0), first);
    EXPECT_EQ(doc.GetGrade(6)->m_nClassCount, static_cast<int>(c.classes.size()));
    EXPECT_EQ(doc.m_bModified, 0);
  }
  ScriptedUi ui;
  CMyDoc doc;
  MakeGrade(doc, {{"2009010301", "20090", "2009019901"}});
  doc.RegroupClasses(0, 6, 2);
  ASSERT_EQ(ui.messages.size(), 1u);
  // The message counts every student left without a class: here 20090 is too short and 99 is above
  // 50, so 2.
  EXPECT_EQ(ui.messages[0], "有2名学生的学号不能确定班级(须为01-50)，没有重新分班!");
}

TEST(ClearAllGrades, AsksThenEmptiesScoresAndRankTexts) {
  // Both answers are tried on a fresh document: Cancel returns 0 and keeps the scores, OK returns
  // 1 and clears them.
  for (const int answer : {IUserInterface::IDCANCEL, IUserInterface::IDOK}) {
    ScriptedUi ui;
    ui.answer = answer;
    CMyDoc doc;
    MakeGrade(doc, {{"2009010301", "2009010302"}});
    EXPECT_EQ(doc.OnClearAllGrades(), answer == IUserInterface::IDOK ? 1 : 0);
    // The question is asked exactly once in either case.
    ASSERT_EQ(ui.messages.size(), 1u);
    const CCjTable& cls = *doc.GetGrade(6)->GetClass(0);
    if (answer != IUserInterface::IDOK) {
      EXPECT_EQ(cls.GetText(0, 2), "80");
      EXPECT_EQ(doc.m_bModified, 0);
      continue;
    }
    EXPECT_EQ(cls.GetText(0, 0), "2009010301");  // character fields stay
    EXPECT_EQ(cls.GetText(0, 1), "生2009010301");
    EXPECT_EQ(cls.GetText(0, 2), "");
    EXPECT_EQ(cls.GetText(1, 3), "");      // 排名 texts go
    EXPECT_EQ(cls.GetClassRank(0, 2), 7);  // rank integers stay
    EXPECT_EQ(doc.m_bModified, 1);
  }
  ScriptedUi ui;
  CMyDoc empty;
  // A document with no classes returns 0 without asking.
  EXPECT_EQ(empty.OnClearAllGrades(), 0);
  EXPECT_TRUE(ui.messages.empty());
}

// Both change the scores of classes no grid shows: their rank and level
// formulas follow.
TEST(Regroup, RegroupingAndClearingRecalculateTheFormulas) {
  ScriptedUi ui;
  CMyDoc doc;
  doc.m_nCurGrade = 6;
  CGradeCj& grade = *doc.GetGrade(6);
  grade.AddFieldCopy(CFieldRecord("学号", 10));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 100));
  CFieldRecord rank("名次", 3, 0, 0);
  rank.SetFormula("=index(语文)");
  grade.AddFieldCopy(rank);
  CFieldRecord level("等级", 6);
  level.SetFormula("=if(语文>=60,\"及格\",\"不及格\")");
  grade.AddFieldCopy(level);
  // Class 0 holds ..0201 (90) and ..0102 (50), class 1 holds ..0203 (70). With their stored 名次 and
  // 等级 they read as already calculated.
  const std::vector<std::vector<std::vector<std::string>>> classes = {
      {{"2009010201", "90", "1", "及格"}, {"2009010102", "50", "2", "不及格"}}, {{"2009010203", "70", "1", "及格"}}};
  for (std::size_t k = 0; k < classes.size(); ++k) {
    auto table = std::make_unique<CCjTable>();
    table->SetColumnCount(grade.GetFieldCount());
    for (std::size_t r = 0; r < classes[k].size(); ++r)
      for (std::size_t c = 0; c < classes[k][r].size(); ++c)
        table->SetText(static_cast<int>(r), static_cast<int>(c), classes[k][r][c]);
    grade.AttachClass(std::move(table), static_cast<int>(k));
  }
  // Characters 6-7 send 0201 and 0203 to slot 1 and 0102 to slot 0. The ranks are worked out
  // again: in slot 1, 90 ranks 1 and 70 ranks 2, although 70 was stored as 1, and 0102 alone ranks
  // 1.
  ASSERT_EQ(doc.RegroupClasses(0, 6, 2), 2);
  const CCjTable& second = *grade.GetClass(1);
  EXPECT_EQ(Keys(&second), (std::vector<std::string>{"2009010201", "2009010203"}));
  EXPECT_EQ(second.GetText(0, 2), "1");
  EXPECT_EQ(second.GetText(1, 2), "2");
  EXPECT_EQ(grade.GetClass(0)->GetText(0, 2), "1");

  // Clearing goes through the same recalculation as regrouping, for classes no grid shows.
  doc.ClearAllGrades();
  // With 语文 cleared, the rank column holds no figure.
  EXPECT_EQ(second.GetText(0, 2), "");
  EXPECT_EQ(second.GetText(0, 3), "不及格");  // the row keeps its 学号, so it is calculated
}
