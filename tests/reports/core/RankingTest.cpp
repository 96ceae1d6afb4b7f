// Score bands, top N, the ranking table, the student selection, display by
// condition and the regroup key, computed without windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "reports/core/Bands.h"
#include "reports/core/RankingTable.h"
#include "reports/core/Regroup.h"
#include "reports/core/Selection.h"
#include "reports/core/SelectionCondition.h"
#include "reports/core/TopN.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::vector<std::string> RowTexts(const CReportTable& grid, int r) {
  std::vector<std::string> texts;
  for (int c = 0; c < grid.GetColumnCount(); ++c) texts.push_back(grid.GetText(r, c));
  return texts;
}

// A grade of 学号, 姓名, 语文 (full 100, bands --90--80--70--60--50--), 数学,
// 总分 and 排名, with one class per entry of `classes` holding the given
// 语文 scores (总分 = 语文 + 100). A score kNobody stands for a row nobody
// filled.
constexpr const char* kNobody = "~";
struct GradeFixture {
  explicit GradeFixture(const std::vector<std::vector<std::string>>& classes, const std::vector<int>& slots = {}) {
    grade.AddFieldCopy(CFieldRecord("学号", 10));
    grade.AddFieldCopy(CFieldRecord("姓名", 8));
    grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 100));
    grade.AddFieldCopy(CFieldRecord("数学", 5, 1, 100));
    grade.AddFieldCopy(CFieldRecord("总分", 5, 1, 200));
    grade.AddFieldCopy(CFieldRecord("排名", 5));
    grade.SetDefaultBands();
    for (std::size_t k = 0; k < classes.size(); ++k) {
      auto table = std::make_unique<CCjTable>();
      table->SetColumnCount(grade.GetFieldCount());
      table->SetRowCount(static_cast<int>(classes[k].size()));
      for (std::size_t r = 0; r < classes[k].size(); ++r) {
        const int row = static_cast<int>(r);
        if (classes[k][r] == kNobody) continue;
        table->SetText(row, 0, "2009" + std::to_string(k) + std::to_string(r));
        table->SetText(row, 1, "生" + std::to_string(k) + std::to_string(r));
        table->SetText(row, 2, classes[k][r]);
        table->SetText(row, 3, "100");
        if (!classes[k][r].empty()) table->SetText(row, 4, std::to_string(std::stoi(classes[k][r]) + 100));
      }
      const int slot = k < slots.size() ? slots[k] : static_cast<int>(k);
      grade.AttachClass(std::move(table), slot);
    }
  }
  CGradeCj grade{"初一年级"};
};

}  // namespace

// ---- band texts -------------------------------------------------------------

TEST(BandText, ParsesBoundsAsWritten) {
  const struct {
    const char* text;
    std::vector<int> bounds;
  } cases[] = {
      {"--90--80--70--60--50--", {90, 80, 70, 60, 50}},
      {"90-80-70", {90, 80, 70}},
      {"90--80", {90, 80}},
      {"100-60", {100, 60}},
      {"-660-650-", {660, 650}},
      {"--", {}},
      {"", {}},
      {"200-0", {200}},  // a last bound of 0 bounds nothing
      {"--480--450--420--390--360--330--300--260--220---", {480, 450, 420, 390, 360, 330, 300, 260, 220}},
      {"-600-590-570-570-560-", {600, 590, 570, 570, 560}},  // as the program's own 总分 bands hold 570
  };
  for (const auto& c : cases) EXPECT_EQ(bands::ParseBandText(c.text), c.bounds) << c.text;
}

// A stored text that cannot be read has no bands: none is guessed at.
TEST(BandText, AStoredTextThatCannotBeReadHasNoBounds) {
  for (const char* text : {"90,80,70,60", "--abc--", "-abc-0--70-x", "80-90", "90-0-80", "90.5-80", "99999999999-80"}) {
    EXPECT_EQ(bands::ParseBandText(text), std::vector<int>()) << text;
    EXPECT_NE(CheckBandText(text), "") << text;
  }
}

// Said once at opening: each text that cannot be read, where it is and why.
TEST(BandText, UnreadableStoredTextsMakeOneMessage) {
  CUnreadableBands none;
  none.Check("一年级 语文", "--90--80--70--60--50--");
  none.Check("一年级 数学", "");
  none.Check("一年级 政治", "--");  // the program's own default for a full score below 60
  EXPECT_EQ(none.Message(), "");
  CUnreadableBands some;
  some.Check("一年级 语文", "90,80,70,60");
  some.Check("一年级 数学", "９０－６０");
  some.Check("二年级 物理", "--abc--");
  EXPECT_EQ(some.Message(),
            "下列科目的分段信息无法读取，分数段分析表不列它们的分段，请在“统计用分数段设定”中重填："
            "\n一年级 语文“90,80,70,60”：分段信息只能写正整数，用“-”隔开(如90-80-70-60)"
            "\n二年级 物理“--abc--”：分段信息只能写正整数，用“-”隔开(如90-80-70-60)");
}

TEST(BandText, FullWidthFormsReadAsAscii) {
  EXPECT_EQ(bands::ParseBandText("９０－８０－７０－６０"), (std::vector<int>{90, 80, 70, 60}));
}

TEST(BandText, TypedTextMustBeDescendingWholeNumbersBetweenDashes) {
  const std::string form = "分段信息只能写正整数，用“-”隔开(如90-80-70-60)";
  const std::string order = "分段信息的分数要从高到低排列(如90-80-70-60)";
  const struct {
    const char* text;
    std::string fault;
  } cases[] = {
      {"--90--80--70--60--50--", ""},
      {"９０－８０－７０－６０", ""},
      {" 90 - 80 ", ""},
      {"100", ""},
      {"", ""},  // no bands
      {"90,80,70,60", form},
      {"90、80", form},
      {"90—80", form},  // a dash the input method makes, not "-"
      {"90 80", form},
      {"--abc--", form},
      {"----", ""},     // dashes alone: no bands, as the default "--" below a full score of 60
      {"90-80-0", ""},  // a last bound of 0 bounds nothing
      {"0", form},
      {"90-0-80", order},
      {"90.5-80", form},
      {"+90-80", form},
      {"80-90", order},
      {"90-90", ""},  // an empty band, as the program's own 总分 bands make one
  };
  for (const auto& c : cases) EXPECT_EQ(CheckBandText(c.text), c.fault) << c.text;
}

TEST(BandText, LabelsNameEveryBand) {
  EXPECT_EQ(bands::BandLabels({90, 80, 70, 60, 50}),
            (std::vector<std::string>{"90以上", "80-89", "70-79", "60-69", "50-59", "50以下"}));
  EXPECT_EQ(bands::BandLabels({100, 60}), (std::vector<std::string>{"100以上", "60-99", "60以下"}));
  EXPECT_TRUE(bands::BandLabels({}).empty());
}

// ---- band report ------------------------------------------------------------

TEST(BandReport, EveryNonNegativeScoreFallsIntoOneBand) {
  GradeFixture f({{"90", "89", "50", "49", "", "100", "-3", "69.5"}});
  const CReportTable grid = bands::BuildBandReport(f.grade, 2);
  EXPECT_EQ(RowTexts(grid, 0),
            (std::vector<std::string>{"班级", "总人数", "90以上", "80-89", "70-79", "60-69", "50-59", "50以下"}));
  ASSERT_EQ(grid.GetRowCount(), 2);  // one class: no 合计 row
  EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"(1)班", "8", "2", "1", "0", "1", "1", "2"}));
  EXPECT_EQ(grid.m_nFixedRows, 1);
  EXPECT_EQ(grid.m_nFixedCols, 0);
}

// A score a file keeps as "1e2" is 100 to the band counts as to every
// statistic: excellent, and in the highest band.
TEST(BandReport, AStoredScoreCountsAsTheStatisticsReadIt) {
  GradeFixture f({{"1e2", "89.5", "49"}});
  EXPECT_EQ(f.grade.GetClass(0)->EvalFormula("count(语文>=80)"), "2");
  const CReportTable grid = bands::BuildBandReport(f.grade, 2);
  EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"(1)班", "3", "1", "1", "0", "0", "0", "1"}));
}

TEST(BandReport, TotalRowSumsClassesInYellow) {
  GradeFixture f({{"95", kNobody, "85"}, {"75", "40", kNobody, kNobody, "91"}}, {0, 3});
  const CReportTable grid = bands::BuildBandReport(f.grade, 2);
  ASSERT_EQ(grid.GetRowCount(), 4);
  EXPECT_EQ(grid.GetText(2, 1), "3");
  EXPECT_EQ(grid.GetText(1, 0), "(1)班");
  EXPECT_EQ(grid.GetText(2, 0), "(4)班");
  EXPECT_EQ(RowTexts(grid, 3), (std::vector<std::string>{"合计", "5", "2", "1", "1", "0", "0", "1"}));
  for (int c = 0; c < grid.GetColumnCount(); ++c) EXPECT_EQ(grid.Cell(3, c).background, kReportTotalColour);
  EXPECT_EQ(grid.Cell(2, 0).background, kReportNoColour);
}

TEST(BandReport, ShortTextsAndFieldsWithoutBands) {
  GradeFixture f({{"100", "60", "59"}});
  f.grade.GetField(2)->SetBands("100-60");
  CReportTable grid = bands::BuildBandReport(f.grade, 2);
  EXPECT_EQ(RowTexts(grid, 0), (std::vector<std::string>{"班级", "总人数", "100以上", "60-99", "60以下"}));
  EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"(1)班", "3", "1", "1", "1"}));

  // No positive bound: only the class sizes, no band without a name.
  f.grade.GetField(2)->SetBands("--");
  grid = bands::BuildBandReport(f.grade, 2);
  EXPECT_EQ(RowTexts(grid, 0), (std::vector<std::string>{"班级", "总人数"}));
  EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"(1)班", "3"}));

  // A character field or an index past the fields is no subject.
  for (int field : {1, 17, -1}) {
    grid = bands::BuildBandReport(f.grade, field);
    EXPECT_EQ(grid.GetRowCount(), 1) << field;
  }
  EXPECT_EQ(bands::BandReportCaption(f.grade, 2), "分段统计人数表 [ 科目: 语文 满分: 100]");
}

// ---- band definitions -------------------------------------------------------

TEST(BandDefinitions, ListSubjectsAndStoreEdits) {
  GradeFixture f({{"90"}});
  const CReportTable grid = bands::BuildBandDefinitions(f.grade, 700);
  ASSERT_EQ(grid.GetRowCount(), 4);  // 语文, 数学, 总分
  EXPECT_EQ(RowTexts(grid, 0), (std::vector<std::string>{"科目", "最高分", "分段信息"}));
  EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"语文", "100", "--90--80--70--60--50--"}));
  EXPECT_EQ(grid.Cell(1, 2).format, kReportLeft);
  EXPECT_EQ(grid.m_widths, (std::vector<int>{70, 70, 560}));

  const std::string refused =
      bands::SaveBandDefinitions(f.grade, {{"120.5", "100-80"}, {"0", ""}, {"200", std::string(256, '-')}});
  EXPECT_EQ(refused, "总分的分段信息太长(最多255字节)!");  // longer than a record holds: nothing stored
  EXPECT_EQ(f.grade.GetField(2)->m_dFullScore, 100.0);

  EXPECT_EQ(bands::SaveBandDefinitions(f.grade, {{"120.5", "100-80"}, {"0", ""}, {"200", "-150-"}}), "");
  EXPECT_EQ(f.grade.GetField(2)->m_dFullScore, 120.5);
  EXPECT_EQ(f.grade.GetField(2)->m_szBands, "100-80");
  // 数学, now of full score 0, stays listed, so that the 0 can be undone.
  const CReportTable again = bands::BuildBandDefinitions(f.grade, 700);
  ASSERT_EQ(again.GetRowCount(), 4);
  EXPECT_EQ(RowTexts(again, 2), (std::vector<std::string>{"数学", "0", ""}));
  EXPECT_EQ(bands::SaveBandDefinitions(f.grade, {{"120", "100-80"}, {"100", ""}, {"200", "-150-"}}), "");
  EXPECT_EQ(f.grade.GetField(3)->m_dFullScore, 100.0);
}

const std::string kMathFull = "数学的满分只能填0到9999.9之间的数，最多1位小数!";

// A full score is shown as stored, so a row left as it was keeps it, also
// one a file holds beyond what may be typed.
TEST(BandDefinitions, FullScoresLeftAsShownAreKept) {
  GradeFixture f({{"90"}});
  f.grade.GetField(2)->m_dFullScore = 120.5;
  f.grade.GetField(3)->m_dFullScore = 1e20;
  const CReportTable grid = bands::BuildBandDefinitions(f.grade, 700);
  EXPECT_EQ(grid.GetText(1, 1), "120.5");
  EXPECT_EQ(grid.GetText(2, 1), "100000000000000000000");
  EXPECT_EQ(bands::SaveBandDefinitions(f.grade, {{grid.GetText(1, 1), grid.GetText(1, 2)},
                                                 {grid.GetText(2, 1), grid.GetText(2, 2)},
                                                 {grid.GetText(3, 1), grid.GetText(3, 2)}}),
            "");
  EXPECT_EQ(f.grade.GetField(2)->m_dFullScore, 120.5);
  EXPECT_EQ(f.grade.GetField(3)->m_dFullScore, 1e20);
}

// The program's own default bands, for any full score, are taken back as
// they stand: a subject of full score below 60 has the default "--".
TEST(BandDefinitions, DefaultBandsPassUntouched) {
  for (double fullScore : {1.0, 50.0, 59.0, 60.0, 100.0, 150.0, 750.0, 900.0}) {
    GradeFixture f({{"90"}});
    for (int c : {2, 3, 4}) f.grade.GetField(c)->SetBands("");
    for (int c : {2, 3}) f.grade.GetField(c)->m_dFullScore = fullScore;
    f.grade.SetDefaultBands();
    const CReportTable grid = bands::BuildBandDefinitions(f.grade, 700);
    std::vector<bands::CBandDefinition> rows;
    for (int r = 1; r < grid.GetRowCount(); ++r) rows.push_back({grid.GetText(r, 1), grid.GetText(r, 2)});
    EXPECT_EQ(bands::SaveBandDefinitions(f.grade, rows), "") << fullScore;
    CUnreadableBands opened;
    for (int c : {2, 3, 4}) opened.Check("一年级", f.grade.GetField(c)->m_szBands);
    EXPECT_EQ(opened.Message(), "") << fullScore;
  }
}

TEST(BandDefinitions, WhatIsNoNumberIsRefusedAndNothingStored) {
  const struct {
    std::vector<bands::CBandDefinition> rows;
    std::string message;
  } cases[] = {
      {{{"１２０", ""}, {"abc", ""}, {"200", ""}}, kMathFull},
      {{{"１２０", ""}, {"-1", ""}, {"200", ""}}, kMathFull},
      {{{"１２０", ""}, {"99999999999999999999", ""}, {"200", ""}}, kMathFull},
      {{{"１２０", ""}, {"100.25", ""}, {"200", ""}}, kMathFull},
      {{{"１２０", "90,80,70,60"}, {"100", ""}, {"200", ""}}, "语文的分段信息只能写正整数，用“-”隔开(如90-80-70-60)!"},
      {{{"１２０", "--abc--"}, {"100", ""}, {"200", ""}}, "语文的分段信息只能写正整数，用“-”隔开(如90-80-70-60)!"},
      {{{"１２０", "60-80"}, {"100", ""}, {"200", ""}}, "语文的分段信息的分数要从高到低排列(如90-80-70-60)!"},
  };
  for (const auto& c : cases) {
    GradeFixture f({{"90"}});
    const std::string before = f.grade.SettingsImage();
    EXPECT_EQ(bands::SaveBandDefinitions(f.grade, c.rows), c.message);
    EXPECT_EQ(f.grade.SettingsImage(), before);
  }
  // Full-width forms are the numbers they show; a new band text is kept in ASCII.
  GradeFixture f({{"90"}});
  EXPECT_EQ(bands::SaveBandDefinitions(f.grade, {{"１２０", "９０－８０－７０－６０"}, {"100", ""}, {"200", ""}}), "");
  EXPECT_EQ(f.grade.GetField(2)->m_dFullScore, 120.0);
  EXPECT_EQ(f.grade.GetField(2)->m_szBands, "90-80-70-60");
  EXPECT_EQ(bands::BandLabels(bands::ParseBandText(f.grade.GetField(2)->m_szBands)).size(), 5u);
}

// A stored text that cannot be read is refused as a typed one is, though
// kept as it was; the program's own bands pass.
TEST(BandDefinitions, AKeptTextIsReadAsATypedOne) {
  GradeFixture f({{"90"}});
  f.grade.GetField(2)->SetBands("90,80,70,60");
  f.grade.GetField(4)->SetBands("-600-590-570-570-560-");
  const std::string before = f.grade.SettingsImage();
  EXPECT_EQ(
      bands::SaveBandDefinitions(f.grade, {{"120", "90,80,70,60"}, {"100", ""}, {"900", "-600-590-570-570-560-"}}),
      "语文的分段信息只能写正整数，用“-”隔开(如90-80-70-60)!");
  EXPECT_EQ(f.grade.SettingsImage(), before);
  EXPECT_EQ(bands::SaveBandDefinitions(f.grade, {{"120", "90-80"}, {"100", ""}, {"900", "-600-590-570-570-560-"}}), "");
  EXPECT_EQ(f.grade.GetField(2)->m_szBands, "90-80");
}

// The report leaves out the bands of a text it cannot read.
TEST(BandReport, AStoredTextThatCannotBeReadGivesNoBands) {
  GradeFixture f(Rows{{"90", "85"}});
  f.grade.GetField(2)->SetBands("90,80,70,60");
  const CReportTable grid = bands::BuildBandReport(f.grade, 2);
  EXPECT_EQ(RowTexts(grid, 0), (std::vector<std::string>{"班级", "总人数"}));
  EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"(1)班", "2"}));
}

TEST(BandDefinitions, NoSubjectKeepsOneEmptyRow) {
  CGradeCj grade("一年级");
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  const CReportTable grid = bands::BuildBandDefinitions(grade, 100);
  EXPECT_EQ(grid.GetRowCount(), 2);
  EXPECT_EQ(grid.GetText(1, 0), "");
}

// ---- top N ------------------------------------------------------------------

TEST(TopN, CountsPerClassAmongTheFirstN) {
  std::vector<std::string> a(20), b(15);
  for (int i = 0; i < 20; ++i) a[static_cast<std::size_t>(i)] = std::to_string(40 + i * 3);  // 40 .. 97
  for (int i = 0; i < 15; ++i) b[static_cast<std::size_t>(i)] = std::to_string(41 + i * 4);  // 41 .. 97
  a.insert(a.begin() + 5, 3, kNobody);  // rows nobody filled are no students
  GradeFixture f({a, b});
  CFieldRecord rank("名次", 5);
  rank.SetFormula("=index(总分)");
  f.grade.InsertField(f.grade.GetFieldCount(), std::make_unique<CFieldRecord>(rank));
  const CReportTable grid = topn::BuildTopNReport(f.grade);
  EXPECT_EQ(RowTexts(grid, 0),
            (std::vector<std::string>{"班级", "前10名", "前20名", "前50名", "前100名", "前200名", "前500名"}));
  ASSERT_EQ(grid.GetRowCount(), 3);
  // 35 students: from 前50名 on every column holds the class sizes.
  EXPECT_EQ(RowTexts(grid, 1)[3], "20");
  EXPECT_EQ(RowTexts(grid, 2)[6], "15");
  EXPECT_EQ(std::stoi(grid.GetText(1, 1)) + std::stoi(grid.GetText(2, 1)), 10);
  EXPECT_EQ(std::stoi(grid.GetText(1, 2)) + std::stoi(grid.GetText(2, 2)), 20);
  const std::vector<std::string> ranked = topn::RankedLabels(f.grade);
  EXPECT_EQ(topn::CountClassInTopN(ranked, "(1)班", 0), 0);
  EXPECT_EQ(topn::CountClassInTopN(ranked, "(3)班", 500), 0);
}

// Which students count as the first N: the rank column's order, else 总分
// highest first (many schools keep no rank column), else nothing at all.
TEST(TopN, CountsFromTheTopOfTheOrder) {
  std::vector<std::string> low, high, same;
  for (int i = 0; i < 8; ++i) low.push_back(std::to_string(50 + i));    // totals 150 .. 157
  for (int i = 0; i < 12; ++i) high.push_back(std::to_string(80 + i));  // totals 180 .. 191
  for (int i = 0; i < 8; ++i) same.push_back("70");
  // More ties than a small-range sort keeps in order by chance.
  const std::vector<std::string> manySame(30, "70");
  enum Kind { kRankColumn, kRankColumnWithBlanks, kTotalOnly, kNeither };
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> classes;
    Kind kind;
    topn::TopNOrder order;
    Rows rows;  // 班级, 前10名 .. 前500名
  } cases[] = {
      {"two classes whose totals do not overlap, ranked",
       {low, high},
       kRankColumn,
       topn::TopNOrder::RankColumn,
       {{"(1)班", "0", "8", "8", "8", "8", "8"}, {"(2)班", "10", "12", "12", "12", "12", "12"}}},
      {"a rank column whose formula the field dialog kept with blanks",
       {low, high},
       kRankColumnWithBlanks,
       topn::TopNOrder::RankColumn,
       {{"(1)班", "0", "8", "8", "8", "8", "8"}, {"(2)班", "10", "12", "12", "12", "12", "12"}}},
      {"no rank column: by 总分",
       {low, high},
       kTotalOnly,
       topn::TopNOrder::Total,
       {{"(1)班", "0", "8", "8", "8", "8", "8"}, {"(2)班", "10", "12", "12", "12", "12", "12"}}},
      {"no rank column, equal totals keep the file's order",
       {same, same},
       kTotalOnly,
       topn::TopNOrder::Total,
       {{"(1)班", "8", "8", "8", "8", "8", "8"}, {"(2)班", "2", "8", "8", "8", "8", "8"}}},
      {"no rank column, sixty equal totals keep the file's order",
       {manySame, manySame},
       kTotalOnly,
       topn::TopNOrder::Total,
       {{"(1)班", "10", "20", "30", "30", "30", "30"}, {"(2)班", "0", "0", "20", "30", "30", "30"}}},
      {"neither rank column nor 总分: nothing counted",
       {low, high},
       kNeither,
       topn::TopNOrder::None,
       {{"(1)班", "", "", "", "", "", ""}, {"(2)班", "", "", "", "", "", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GradeFixture f(c.classes);
    if (c.kind == kRankColumn || c.kind == kRankColumnWithBlanks) {
      CFieldRecord rank("名次", 5);
      rank.SetFormula(c.kind == kRankColumn ? "=index(总分)" : "= index( 总分 )");
      f.grade.InsertField(f.grade.GetFieldCount(), std::make_unique<CFieldRecord>(rank));
    }
    if (c.kind == kNeither) f.grade.DeleteField(f.grade.FindField("总分"));
    EXPECT_EQ(topn::FindTopNOrder(f.grade), c.order);
    const CReportTable grid = topn::BuildTopNReport(f.grade);
    ASSERT_EQ(grid.GetRowCount(), static_cast<int>(c.rows.size()) + 1);
    for (std::size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(RowTexts(grid, static_cast<int>(r) + 1), c.rows[r]);
  }
}

// ---- ranking table ----------------------------------------------------------

TEST(RankingTable, BothRankKindsAfterEveryNumericField) {
  GradeFixture f({{"90", "85", "", kNobody, "70"}, {"88"}});
  f.grade.ComputeGradeRanks();
  CCjTable& cls = *f.grade.GetClass(0);
  cls.ComputeClassRanks();
  CCjTable display;
  EXPECT_EQ(ranking::BuildDisplayTable(cls, ranking::kRankBoth, false, display), 11);
  EXPECT_EQ(display.GetRowCount(), 4);  // the row nobody filled is no student
  const CReportTable grid = ranking::BuildRankingGrid(display, ranking::kRankBoth, 300);
  EXPECT_EQ(RowTexts(grid, 0),
            (std::vector<std::string>{"学号", "姓名", "语文", "", "", "数学", "", "", "总分", "", ""}));
  EXPECT_EQ(RowTexts(grid, 1),
            (std::vector<std::string>{"", "", "分数", "班排", "校排", "分数", "班排", "校排", "分数", "班排", "校排"}));
  // 语文 85: second in the class, third in the grade; the empty score has no rank.
  EXPECT_EQ(RowTexts(grid, 3)[2], "85");
  EXPECT_EQ(RowTexts(grid, 3)[3], "2");
  EXPECT_EQ(RowTexts(grid, 3)[4], "3");
  EXPECT_EQ(RowTexts(grid, 4)[3], "");
  EXPECT_EQ(RowTexts(grid, 4)[4], "");
  EXPECT_EQ(grid.m_nFixedRows, 2);
  EXPECT_EQ(grid.m_nFixedCols, 2);
  EXPECT_EQ(grid.Cell(2, 1).background, kReportFixedColour);
  EXPECT_EQ(grid.Cell(2, 2).background, kReportNoColour);
  ASSERT_GE(grid.m_spans.size(), 3u);
  EXPECT_EQ(grid.m_spans[0].rowSpan, 1);  // 学号 down two rows
  EXPECT_EQ(grid.m_spans[2].colSpan, 2);  // 语文 over its rank columns
  // Widths: the field widths over max(client, 10 x display width).
  const int d = display.GetDisplayWidth();
  EXPECT_EQ(grid.m_widths[0], 10 * d * 10 / d);
}

TEST(RankingTable, OneRankColumnIsClassOrGradeRank) {
  GradeFixture f({{"90", "85"}, {"88"}});
  f.grade.BuildGradeTable();
  CCjTable& cls = *f.grade.GetClass(0);
  const struct {
    const CCjTable* source;
    std::string rankOf85;
  } cases[] = {{&cls, "2"}, {f.grade.m_pGradeTable.get(), "3"}};
  for (const auto& c : cases) {
    CCjTable display;
    ranking::BuildDisplayTable(*c.source, ranking::kRankOne, false, display);
    const CReportTable grid = ranking::BuildRankingGrid(display, ranking::kRankOne, 300);
    int col = -1;
    for (int j = 0; j < grid.GetColumnCount(); ++j)
      if (grid.GetText(0, j) == "语文") col = j;
    ASSERT_GE(col, 0);
    EXPECT_EQ(grid.GetText(1, col + 1), "排名");
    int row = -1;
    for (int r = 2; r < grid.GetRowCount(); ++r)
      if (grid.GetText(r, col) == "85") row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(grid.GetText(row, col + 1), c.rankOf85);
  }
}

TEST(RankingTable, SelectedRowsInSourceOrder) {
  GradeFixture f({{"90", "85", "80", "75"}});
  CCjTable& cls = *f.grade.GetClass(0);
  for (int r : {0, 2, 3}) cls.GetRow(r)->m_bSelected = 1;
  cls.ComputeClassRanks();
  CCjTable display;
  ranking::BuildDisplayTable(cls, ranking::kRankBoth, true, display);
  ASSERT_EQ(display.GetRowCount(), 3);
  EXPECT_EQ(display.GetText(0, 2), "90");
  EXPECT_EQ(display.GetText(1, 2), "80");
  EXPECT_EQ(display.GetText(2, 2), "75");
  EXPECT_EQ(display.GetText(1, 3), "3");
}

TEST(RankingTable, NoColumnsNoWidths) {
  CCjTable source;
  CCjTable display;
  EXPECT_EQ(ranking::BuildDisplayTable(source, ranking::kRankBoth, false, display), 0);
  EXPECT_TRUE(ranking::BuildRankingGrid(display, ranking::kRankBoth, 300).m_widths.empty());
}

// ---- student selection ------------------------------------------------------

TEST(Selection, MergedTableSharesRowsInTotalOrder) {
  GradeFixture f({{"70", "95"}, {kNobody, "80"}}, {0, 2});
  f.grade.ComputeGradeRanks();
  {
    auto merged = selection::BuildMergedTable(f.grade);
    ASSERT_EQ(merged->GetRowCount(), 3);
    EXPECT_EQ(merged->GetRow(0), f.grade.GetClass(0)->GetRow(1));
    const auto items = selection::ListItems(f.grade, merged.get(), -1);
    ASSERT_EQ(items.size(), 3u);
    // 学号, 姓名, 总分, 排名 (grade rank of 总分), 班级.
    EXPECT_EQ(items[0].texts, (std::vector<std::string>{"200901", "生01", "195", "1", "(1)班"}));
    EXPECT_EQ(items[1].texts.back(), "(3)班");
    EXPECT_EQ(selection::ColumnTitles(f.grade, -1), (std::vector<std::string>{"学号", "姓名", "总分", "排名", "班级"}));
    EXPECT_EQ(selection::ColumnTitles(f.grade, 0), (std::vector<std::string>{"学号", "姓名", "总分", "排名"}));

    // A check in the all-students list reaches the class row itself.
    EXPECT_EQ(selection::SaveChecks(merged.get(), {true, false, true}), 2);
    EXPECT_EQ(selection::SaveChecks(merged.get(), {true, false, true}), 0);
  }
  // The classes keep their rows after the merged table is gone.
  EXPECT_EQ(f.grade.GetClass(0)->GetRow(1)->m_bSelected, 1);
  EXPECT_EQ(f.grade.GetClass(0)->GetRow(0)->m_bSelected, 1);
  EXPECT_EQ(f.grade.GetClass(2)->GetRow(1)->m_bSelected, 0);
  const auto items = selection::ListItems(f.grade, nullptr, 0);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[0].checked);
  EXPECT_EQ(items[0].texts[3], "");  // a class shows its own 排名 text
}

// ---- display by condition ---------------------------------------------------

TEST(Condition, TermsAndJoins) {
  std::string cond, error;
  int part = -1;
  const struct {
    const char* field;
    const char* cmp;
    const char* value;
    const char* error;
    int part;
  } refusals[] = {
      {" ", ">=", "60", "没有选择科目", 0},
      {"语文", "", "60", "没有选择比较方法", 1},
      {"语文", ">=", "  ", "没有输入比较的数值", 2},
  };
  for (const auto& r : refusals) {
    EXPECT_FALSE(condition::AddTerm(cond, r.field, r.cmp, r.value, error, part));
    EXPECT_EQ(error, r.error);
    EXPECT_EQ(part, r.part);
  }
  EXPECT_FALSE(condition::AppendJoin(cond, "且", error));
  EXPECT_EQ(error, "条件中没有内容");
  EXPECT_TRUE(condition::AddTerm(cond, "语 文", ">=", "6 0", error, part));
  EXPECT_TRUE(condition::AppendJoin(cond, "且", error));
  EXPECT_TRUE(condition::AddTerm(cond, "数学", ">=", "60", error, part));
  EXPECT_EQ(cond, "语文>=60 且 数学>=60");
}

TEST(Condition, MatchesOfClassOrWholeGrade) {
  GradeFixture f({{"90", "50", "70", kNobody}, {"65"}});
  f.grade.m_nCurClass = 0;
  auto work = condition::CopySourceTable(f.grade);
  EXPECT_EQ(condition::BuildMatches(*work, "", 100).GetRowCount(), 5);
  // A row nobody filled meets no condition, though its empty 语文 reads 0.
  EXPECT_EQ(condition::BuildMatches(*work, "语文<60", 100).GetRowCount(), 2);
  CReportTable grid = condition::BuildMatches(*work, "  语文>=60 且 数学>=60 ", 100);
  ASSERT_EQ(grid.GetRowCount(), 3);
  EXPECT_EQ(grid.GetText(0, 2), "语文");
  EXPECT_EQ(grid.GetText(1, 2), "90");
  EXPECT_EQ(grid.GetText(2, 2), "70");
  EXPECT_EQ(condition::BuildMatches(*work, "语文", 100).GetRowCount(), 1);  // malformed: no rows
  EXPECT_EQ(condition::PrintTitle(f.grade), "初一年级(1)班成绩查询表");

  // The whole grade, even before any view built its table.
  f.grade.m_nCurClass = -1;
  f.grade.m_pGradeTable.reset();
  work = condition::CopySourceTable(f.grade);
  grid = condition::BuildMatches(*work, "语文>=60", 100);
  EXPECT_EQ(grid.GetText(0, 0), "班级");
  EXPECT_EQ(grid.GetRowCount(), 4);
  EXPECT_EQ(condition::PrintTitle(f.grade), "初一年级成绩查询表");
}

// 语文 90, 60, 100, 75: a condition is read as typed with an input method,
// and one that cannot be read is refused, saying why, before any row is
// chosen by it.
TEST(Condition, ReadAsTypedOrRefusedWithTheReason) {
  GradeFixture f({{"90", "60", "100", "75"}});
  f.grade.m_nCurClass = 0;
  auto work = condition::CopySourceTable(f.grade);
  struct Case {
    const char* condition;
    const char* fault;
    int rows;  // shown, heading included
  };
  const Case cases[] = {
      {"", "", 5},
      {"语文>=９０", "", 3},
      {"语文＞＝90　且 数学>=90", "", 3},
      {"语文>=90.5", "", 2},
      {"语文>=abc", "条件“语文>=abc”中的“abc”不是本年级的字段名，也不是数", 0},
      {"语文>=90.5.3", "条件“语文>=90.5.3”中的“90.5.3”不是数", 0},
      {"物理>=90", "条件“物理>=90”中的“物理”不是本年级的字段名，也不是数", 0},
      {"语文 且 数学>=90", "条件“语文”中缺少比较符号（>=、<=、>、=、<）", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(condition::CheckCondition(*work, c.condition), c.fault);
    if (!*c.fault) {
      EXPECT_EQ(condition::BuildMatches(*work, c.condition, 100).GetRowCount(), c.rows);
    }
  }
}

// Fields named with full-width forms stay names in a condition; the
// full-width forms around them read as ASCII.
TEST(Condition, FieldNamesWithFullWidthFormsStayNames) {
  CCjTable work;
  for (const char* name : {"数学（文）", "物理２", "物理"}) work.AddFieldCopy(CFieldRecord(name, 5, 1, 150));
  work.SetColumnCount(3);
  const char* const rows[][3] = {{"95", "50", "80"}, {"90", "70", "40"}, {"60", "40", "90"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) work.SetText(r, c, rows[r][c]);
  const std::string condition = "数学（文）＞＝９０　且 物理２<６０或物理>=８５";
  EXPECT_EQ(condition::CheckCondition(work, condition), "");
  const CReportTable grid = condition::BuildMatches(work, condition, 100);
  ASSERT_EQ(grid.GetRowCount(), 3);
  EXPECT_EQ(grid.GetText(1, 0), "95");
  EXPECT_EQ(grid.GetText(2, 0), "60");
}

TEST(Condition, QueryPresets) {
  const auto& presets = condition::QueryPresets();
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[0].name, "总分600分以上");
  EXPECT_EQ(presets[1].text, "[条件]\r\n[排序]总分降序\r\n[范围]前100名");
}

// ---- regroup key ------------------------------------------------------------

TEST(Regroup, KeyRangeFromTickedBoxes) {
  const struct {
    std::vector<int> ticked;
    bool ok;
    int start;
    int length;
  } cases[] = {
      {{6, 7}, true, 6, 2},
      {{6, 8}, true, 6, 3},
      {{0}, true, 0, 1},
      {{}, false, -1, 0},
  };
  for (const auto& c : cases) {
    std::vector<bool> boxes(10, false);
    for (int i : c.ticked) boxes[static_cast<std::size_t>(i)] = true;
    int start = -1, length = 0;
    EXPECT_EQ(regroup::KeyRange(boxes, start, length), c.ok);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(length, c.length);
  }
}

TEST(Regroup, SampleGoesByteByByte) {
  EXPECT_EQ(regroup::SampleBytes("2009"), (std::vector<std::string>{"2", "0", "0", "9"}));
  EXPECT_EQ(regroup::SampleBytes("A班1"), (std::vector<std::string>{"A", "班", "", "1"}));
}

TEST(Regroup, SlotFromKey) {
  const struct {
    const char* key;
    int start;
    int length;
    int slot;
  } cases[] = {
      {"2009010312", 6, 2, 2},                          // 03 → class 3, slot 2
      {"20090", 6, 2, -1},                              // too short
      {"2009010012", 6, 2, -1},                         // 00
      {"2009015112", 6, 2, -1},                         // 51
      {"2009015012", 6, 2, 49}, {"20090107", 6, 2, 6},  // exactly long enough
      {"200901ab12", 6, 2, -1},                         // no digits
      {"200901", -1, 2, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CMyDoc::RegroupSlot(c.key, c.start, c.length), c.slot) << c.key;
}
