/*
 * Checks the report tables built from a document's categories. These are the per-category average
 * and rate comparisons, score-band counts and their definitions, and counts of each school among
 * the top N of all students. Each test fills the document with AddCategory using Scores or Totals
 * rows, calls a tovik builder, and compares the texts, colours, spans and widths of the resulting
 * CReportTable. The standard fields are name, 语文, 数学 and 总分, and grade 11 makes titles begin with
 * 高三年级. Saving band definitions must refuse bad input without storing anything, and on success
 * must recompute school statistics at once.
 */
#include <gtest/gtest.h>

#include "SummaryTestSupport.h"
#include "summary/model/ReportTables.h"

using Texts = std::vector<std::string>;

namespace {

class ReportTablesTest : public TovikTest {
 protected:
  void SetUp() override {
    TovikTest::SetUp();
    UseStandardFields(doc);
    doc.m_nGrade = 11;
  }

  // Rows of (name, 语文, 数学, 总分).
  static Rows Scores(const std::vector<Texts>& rows) {
    // Names the rows s0, s1, ... and appends the given cells, so each inner list is (语文, 数学, 总分).
    Rows out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      Texts row{"s" + std::to_string(i)};
      row.insert(row.end(), rows[i].begin(), rows[i].end());
      out.push_back(row);
    }
    return out;
  }

  void SetBands(int field, const std::string& text) {
    // Band text per field index, in the form ParseBandText reads.
    doc.m_pFieldSet->m_bands[static_cast<std::size_t>(field)] = text;
  }
};

// ---- comparison --------------------------------------------------------------------------

TEST_F(ReportTablesTest, AverageTableListsSchoolsAndTheCategoryInYellow) {
  AddCategory(doc, "省重点中学",
              {{"一中", Scores({{"100", "80", "180"}, {"90", "70", "160"}})}, {"二中", Scores({{"60", "50", "110"}})}});
  const CReportTable t = tovik::BuildAverageTable(doc, 0, 401);
  ASSERT_EQ(t.GetRowCount(), 4);
  EXPECT_EQ(t.m_nFixedRows, 1);
  EXPECT_EQ(t.Row(0), (Texts{"学校", "语文", "数学", "总分"}));
  EXPECT_EQ(t.Row(1), (Texts{"一中", "95.0", "75.0", "170.0"}));
  EXPECT_EQ(t.Row(2), (Texts{"二中", "60.0", "50.0", "110.0"}));
  // The category row averages over students, not schools: (100 + 90 + 60) / 3 = 83.3 and (180 +
  // 160 + 110) / 3 = 150.0, where the mean of the two school averages would give 77.5 and 140.0.
  EXPECT_EQ(t.Row(3), (Texts{"省重点中学综合", "83.3", "66.7", "150.0"}));
  EXPECT_EQ(t.Cell(1, 2).background, tovik::kSchoolRowColour);
  EXPECT_EQ(t.Cell(3, 0).background, tovik::kSummaryRowColour);
  EXPECT_EQ(t.Cell(3, 3).background, tovik::kSummaryRowColour);
  EXPECT_EQ(t.Cell(0, 0).format, kReportCentred);
  // A width of 401 over 4 columns gives 100 each, with the remainder dropped.
  EXPECT_EQ(t.m_widths, (std::vector<int>{100, 100, 100, 100}));
  EXPECT_EQ(t.m_strTitle, "高三年级平均分比较表  [ 省重点中学 ]");
}

TEST_F(ReportTablesTest, OneSchoolHasNoSummaryRowAndPagesStepThroughCategories) {
  AddCategory(doc, "省重点中学", {{"一中", Scores({{"100", "80", "180"}})}, {"二中", {}}});
  AddCategory(doc, "市重点中学", {{"四中", Scores({{"70", "60", "130"}})}});
  const CReportTable avg = tovik::BuildAverageTable(doc, 1, 100);
  // Category 1 holds one school, so only the heading and that school's row appear; its rate table
  // likewise has two heading rows and one school row.
  EXPECT_EQ(avg.GetRowCount(), 2);
  EXPECT_EQ(avg.Row(1), (Texts{"四中", "70.0", "60.0", "130.0"}));
  EXPECT_EQ(tovik::BuildRateTable(doc, 1).GetRowCount(), 3);
  EXPECT_EQ(tovik::CompareTitle(doc, 1, tovik::CompareMode::Rate),
            "高三年级优秀率、及格率、最高分 比较表  [ 市重点中学 ]");
  // A school without students has no average.
  EXPECT_EQ(tovik::BuildAverageTable(doc, 0, 100).Row(2), (Texts{"二中", "", "", ""}));
  // Category index 2 does not exist and gives an empty table.
  EXPECT_EQ(tovik::BuildAverageTable(doc, 2, 100).GetRowCount(), 0);
}

TEST_F(ReportTablesTest, RateTableGivesPerCentsAndHighestScores) {
  // 37 of 120 students reach 120 of 150 in 语文 (80 %); every one passes.
  Rows many;
  for (int i = 0; i < 120; ++i) many.push_back({"s", i < 37 ? "130" : "95", "0", "100"});
  AddCategory(doc, "省重点中学", {{"一中", many}, {"二中", Scores({{"60", "0", "60"}})}});
  const CReportTable t = tovik::BuildRateTable(doc, 0);
  ASSERT_EQ(t.GetRowCount(), 5);
  ASSERT_EQ(t.GetColumnCount(), 10);
  EXPECT_EQ(t.m_nFixedRows, 2);
  EXPECT_EQ(t.m_nFixedCols, 1);
  EXPECT_EQ(t.Row(0)[0], "学校");
  EXPECT_EQ(t.GetText(0, 1), "语文 ( 总分 150 )");
  EXPECT_EQ(t.GetText(0, 7), "总分 ( 总分 300 )");
  EXPECT_EQ(t.Row(1),
            (Texts{"", "优秀率", "及格率", "最高分", "优秀率", "及格率", "最高分", "优秀率", "及格率", "最高分"}));
  // 37 / 120 = 30.83 % are excellent and every 95 passes; 数学 is 0 throughout and shows no highest
  // score, and a 总分 of 100 out of 300 counts as neither excellent nor passing.
  EXPECT_EQ(t.Row(2), (Texts{"一中", "30.83%", "100.00%", "130", "0.00%", "0.00%", "", "0.00%", "0.00%", "100"}));
  EXPECT_EQ(t.Row(3), (Texts{"二中", "0.00%", "0.00%", "60", "0.00%", "0.00%", "", "0.00%", "0.00%", "60"}));
  EXPECT_EQ(t.Row(4)[0], "综合");
  EXPECT_EQ(t.GetText(4, 1), "30.58%");  // 37 of 121
  // 二中's 60 fails, so 120 of 121 pass: 99.17 %.
  EXPECT_EQ(t.GetText(4, 2), "99.17%");
  EXPECT_EQ(t.GetText(4, 3), "130");
  EXPECT_EQ(t.Cell(4, 2).background, tovik::kSummaryRowColour);
  // The spans join 学校 over both heading rows and each subject's heading over its three columns.
  EXPECT_EQ(t.m_spans,
            (std::vector<CReportSpan>{{0, 0, 1, 0, true}, {0, 1, 0, 2, true}, {0, 4, 0, 2, true}, {0, 7, 0, 2, true}}));
  EXPECT_EQ(t.m_widths, (std::vector<int>{90, 54, 54, 54, 54, 54, 54, 54, 54, 54}));
}

// A field of full score 0 is no subject: every score would count as
// excellent and pass, so it has no rates and no bands.
TEST_F(ReportTablesTest, AFieldOfFullScoreZeroIsLeftOutOfRatesAndBands) {
  doc.m_pFieldSet->m_records[2]->m_dFullScore = 0;  // 数学
  AddCategory(doc, "省重点中学", {{"一中", Scores({{"130", "20", "150"}})}, {"二中", Scores({{"60", "10", "70"}})}});
  const CReportTable t = tovik::BuildRateTable(doc, 0);
  // 数学 drops out, leaving the school column and two subjects of three columns each: 1 + 2 × 3 = 7.
  ASSERT_EQ(t.GetColumnCount(), 7);
  EXPECT_EQ(t.GetText(0, 1), "语文 ( 总分 150 )");
  EXPECT_EQ(t.GetText(0, 4), "总分 ( 总分 300 )");
  // With 数学 gone, 总分 sits in columns 4 to 6; 150 of 300 is neither excellent nor passing.
  EXPECT_EQ(t.Row(2), (Texts{"一中", "100.00%", "100.00%", "130", "0.00%", "0.00%", "150"}));
  EXPECT_EQ(tovik::BuildBandReport(doc, 2).GetRowCount(), 0);
  EXPECT_EQ(tovik::BuildBandReport(doc, 1).GetText(0, 3), "140以上");
}

TEST_F(ReportTablesTest, RatesWithoutStudentsStayEmpty) {
  AddCategory(doc, "省重点中学", {{"一中", {}}, {"二中", {}}});
  const CReportTable t = tovik::BuildRateTable(doc, 0);
  ASSERT_EQ(t.GetRowCount(), 5);
  for (int r = 2; r < 5; ++r)
    for (int c = 1; c < t.GetColumnCount(); ++c) EXPECT_EQ(t.GetText(r, c), "") << r << "," << c;
  // A denominator of 0 gives empty text; otherwise the rate has two decimals, so 1 of 3 gives
  // 33.33%.
  EXPECT_EQ(tovik::FormatRate(5, 0), "");
  EXPECT_EQ(tovik::FormatRate(1, 3), "33.33%");
}

// ---- score bands -----------------------------------------------------------------------------

TEST_F(ReportTablesTest, BandTextsGiveBoundsAndLabels) {
  struct Case {
    std::string text;
    std::vector<int> bounds;
    Texts labels;
  };
  // Bounds are kept in the order written. Each band between two bounds ends one below the upper
  // bound, so 100 and 60 give 60-99, and the last bound opens the band below it.
  const std::vector<Case> cases{
      {"--90--80--70--60--50--", {90, 80, 70, 60, 50}, {"90以上", "80-89", "70-79", "60-69", "50-59", "50以下"}},
      {"--90--80--", {90, 80}, {"90以上", "80-89", "80以下"}},
      {"90--80", {90, 80}, {"90以上", "80-89", "80以下"}},
      {"100-60", {100, 60}, {"100以上", "60-99", "60以下"}},
      {"-0-x-85-", {}, {}},  // cannot be read: no band guessed at
      {"", {}, {}},
      {"--", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tovik::ParseBandText(c.text), c.bounds) << c.text;
    EXPECT_EQ(tovik::BandLabels(c.bounds), c.labels) << c.text;
  }
}

TEST_F(ReportTablesTest, BandReportCountsSchoolsAndTotalsPerCategory) {
  SetBands(1, "--90--80--");
  AddCategory(doc, "省重点中学",
              {{"一中", Scores({{"90", "", ""}, {"89", "", ""}, {"79", "", ""}, {"", "", ""}})},
               {"二中", Scores({{"120", "", ""}})},
               {"三中", {}}});
  AddCategory(doc, "市重点中学", {{"四中", Scores({{"80", "", ""}})}});
  AddCategory(doc, "乡镇中学", {{"五中", {}}, {"六中", {}}});
  const CReportTable t = tovik::BuildBandReport(doc, 1);
  EXPECT_EQ(t.m_strTitle, "分段统计人数表 [ 科目: 语文 满分: 150]");
  EXPECT_EQ(t.m_nFixedRows, 1);
  EXPECT_EQ(t.m_nFixedCols, 0);
  // 三中 adds no row, like the schools of 乡镇中学. The rows are 一中, 二中, the category's 合计 and 四中.
  ASSERT_EQ(t.GetRowCount(), 5);
  EXPECT_EQ(t.Row(0), (Texts{"类别", "学校", "总人数", "90以上", "80-89", "80以下"}));
  // 一中's empty score counts in the lowest band: 90 is in 90以上, 89 in 80-89, and 79 and the empty
  // one below 80.
  EXPECT_EQ(t.Row(1), (Texts{"省重点中学", "一中", "4", "1", "1", "2"}));
  EXPECT_EQ(t.Row(2), (Texts{"", "二中", "1", "1", "0", "0"}));
  // 合计 sums the category's schools: 4 + 1 = 5 students and 1 + 1 in 90以上. A category with one
  // school, such as 市重点中学, gets no 合计 row.
  EXPECT_EQ(t.Row(3), (Texts{"", "合计", "5", "2", "1", "2"}));
  EXPECT_EQ(t.Row(4), (Texts{"市重点中学", "四中", "1", "0", "1", "0"}));
  EXPECT_EQ(t.Cell(3, 0).background, kReportNoColour);
  for (int c = 1; c < 6; ++c) EXPECT_EQ(t.Cell(3, c).background, tovik::kSummaryRowColour);
  // The one span joins the category name over its two school rows and the 合计 row, rows 1 to 3.
  EXPECT_EQ(t.m_spans, (std::vector<CReportSpan>{{1, 0, 2, 0, false}}));
  // The category whose schools hold no class table is nowhere.
  for (int r = 0; r < t.GetRowCount(); ++r) EXPECT_EQ(t.GetText(r, 0).find("乡镇"), std::string::npos);
}

// A score a file keeps as "1e2" is 100 to the band counts as to every
// statistic: passed, and in the highest band.
TEST_F(ReportTablesTest, BandReportReadsAStoredScoreAsTheStatisticsDo) {
  SetBands(1, "--90--80--");
  AddCategory(doc, "省重点中学", {{"一中", Scores({{"1e2", "", ""}, {"89.5", "", ""}, {"79", "", ""}})}});
  // Out of 150, only the 100 passes, so the pass count is 1.
  EXPECT_EQ(doc.m_categories[0]->m_schools[0]->m_pass[1], 1u);
  const CReportTable t = tovik::BuildBandReport(doc, 1);
  ASSERT_EQ(t.GetRowCount(), 2);
  // 1e2 lands in 90以上, 89.5 in 80-89 and 79 below 80.
  EXPECT_EQ(t.Row(1), (Texts{"省重点中学", "一中", "3", "1", "1", "1"}));
}

TEST_F(ReportTablesTest, TwoSchoolsWithoutStudentsGiveNoTotalRow) {
  AddCategory(doc, "省重点中学", {{"一中", {}}, {"二中", {}}});
  AddClass(*doc.m_categories[0]->m_schools[0], *doc.m_pFieldSet, "(1)班", {});
  AddClass(*doc.m_categories[0]->m_schools[1], *doc.m_pFieldSet, "(1)班", {});
  // The category's statistics are computed again after the empty class tables are added.
  doc.m_categories[0]->ComputeStatistics();
  const CReportTable t = tovik::BuildBandReport(doc, 1);
  // With empty class tables both schools are listed with 0 students, yet no 合计 row follows and
  // only the category-name span remains.
  ASSERT_EQ(t.GetRowCount(), 3);
  EXPECT_EQ(t.Row(1)[1], "一中");
  EXPECT_EQ(t.Row(2)[1], "二中");
  EXPECT_EQ(t.Row(2)[2], "0");
  EXPECT_EQ(t.m_spans.size(), 1u);
}

TEST_F(ReportTablesTest, BandReportEdgeFields) {
  AddCategory(doc, "省重点中学", {{"一中", Scores({{"90", "", ""}})}});
  // Field indices -1 and 4 fall outside the four standard fields and give empty tables.
  EXPECT_EQ(tovik::BuildBandReport(doc, -1).GetRowCount(), 0);
  EXPECT_EQ(tovik::BuildBandReport(doc, 4).GetRowCount(), 0);
  // No positive bound: only the leading columns.
  SetBands(1, "-0--");
  const CReportTable t = tovik::BuildBandReport(doc, 1);
  EXPECT_EQ(t.Row(0), (Texts{"类别", "学校", "总人数"}));
  EXPECT_EQ(t.Row(1), (Texts{"省重点中学", "一中", "1"}));
  // Nothing at all listed: the heading and one empty row.
  tovik::CMyDoc none;
  UseStandardFields(none);
  EXPECT_EQ(tovik::BuildBandReport(none, 1).GetRowCount(), 2);
}

TEST_F(ReportTablesTest, BandDefinitionsListSubjectsAndSaveRecomputes) {
  doc.m_pFieldSet->m_records[2]->m_dFullScore = 0;  // 数学 set to 0
  AddCategory(doc, "省重点中学", {{"一中", Scores({{"100", "", ""}, {"70", "", ""}})}});
  const CReportTable t = tovik::BuildBandDefinitions(*doc.m_pFieldSet, 500);
  EXPECT_EQ(t.m_nFixedRows, 1);
  EXPECT_EQ(t.m_nFixedCols, 1);
  // A width of 500 gives 10 % to each of the first two columns and the remaining 400 to the band
  // text.
  EXPECT_EQ(t.m_widths, (std::vector<int>{50, 50, 400}));
  // The text name field is not listed, so the three numeric fields follow the heading.
  ASSERT_EQ(t.GetRowCount(), 4);
  EXPECT_EQ(t.Row(0), (Texts{"科目", "最高分", "分段信息"}));
  EXPECT_EQ(t.Row(1), (Texts{"语文", "150", doc.m_pFieldSet->m_bands[1]}));
  EXPECT_EQ(t.Row(2)[0], "数学");  // full score 0, still listed
  EXPECT_EQ(t.Row(2)[1], "0");
  EXPECT_EQ(t.Row(3)[0], "总分");
  EXPECT_EQ(t.Cell(1, 2).format, kReportLeft);
  EXPECT_EQ(t.Cell(1, 1).format, kReportCentred);
  EXPECT_EQ(doc.m_categories[0]->m_schools[0]->m_excellent[1], 0u);

  // What is no number, or a band text that is no list of bounds, is refused
  // with the subject named, and nothing is stored.
  const std::vector<std::pair<std::vector<tovik::CBandDefinition>, std::string>> refusals = {
      {{{"１００", "--90--60--"}, {"0", ""}, {"abc", ""}}, "总分的满分只能填0到99999.9之间的数，最多1位小数!"},
      {{{"99999999999999999999", ""}, {"0", ""}, {"300", ""}}, "语文的满分只能填0到9999.9之间的数，最多1位小数!"},
      {{{"0", ""}, {"0", ""}, {"2147483647", ""}}, "总分的满分只能填0到99999.9之间的数，最多1位小数!"},
      {{{"100", "90,80,70,60"}, {"0", ""}, {"300", ""}}, "语文的分段信息只能写正整数，用“-”隔开(如90-80-70-60)!"},
  };
  for (const auto& [rows, message] : refusals) {
    EXPECT_EQ(tovik::SaveBandDefinitions(doc, rows), message);
    // After every refusal 语文 keeps 150 and its excellent count stays 0, so nothing was stored or
    // recomputed.
    EXPECT_DOUBLE_EQ(doc.m_pFieldSet->GetField(1)->m_dFullScore, 150.0);
    EXPECT_EQ(doc.m_categories[0]->m_schools[0]->m_excellent[1], 0u);
  }

  // Full-width digits and dash are accepted, and the band text is kept in half-width form as
  // 90-60.
  ASSERT_EQ(tovik::SaveBandDefinitions(doc, {{"１００", "９０－６０"}, {"120.5", ""}, {"0", ""}}), "");
  EXPECT_DOUBLE_EQ(doc.m_pFieldSet->GetField(1)->m_dFullScore, 100.0);
  EXPECT_EQ(doc.m_pFieldSet->m_bands[1], "90-60");
  EXPECT_DOUBLE_EQ(doc.m_pFieldSet->GetField(2)->m_dFullScore, 120.5);  // 数学 back from 0
  EXPECT_EQ(doc.m_pFieldSet->m_bands[2], "");
  EXPECT_DOUBLE_EQ(doc.m_pFieldSet->GetField(3)->m_dFullScore, 0.0);
  // The thresholds follow the new full score at once.
  EXPECT_EQ(doc.m_categories[0]->m_schools[0]->m_excellent[1], 1u);
  EXPECT_EQ(doc.m_categories[0]->m_schools[0]->m_pass[1], 2u);
  // Every numeric field stays listed, whatever its full score.
  EXPECT_EQ(tovik::BandSubjects(*doc.m_pFieldSet), (std::vector<int>{1, 2, 3}));

  tovik::CMyDoc none;
  EXPECT_EQ(tovik::BuildBandDefinitions(*none.m_pFieldSet, 100).GetRowCount(), 2);
}

// ---- top N --------------------------------------------------------------------------------------

TEST_F(ReportTablesTest, TopNCountsByPositionInTheRankingOfAllStudents) {
  AddCategory(doc, "省重点中学",
              {{"一中", Totals("a", std::vector<std::string>(12, "300"))},
               {"二中", Totals("b", std::vector<std::string>(15, "200"))}});
  AddCategory(doc, "市重点中学", {{"四中", Totals("c", {"250", "100", ""})}});
  const CReportTable t = tovik::BuildTopNReport(doc);
  ASSERT_NE(doc.m_pAllStudents, nullptr);
  // 12 + 15 + 3 rows, 四中's empty total included.
  EXPECT_EQ(doc.m_pAllStudents->GetRowCount(), 30);
  EXPECT_EQ(t.m_nFixedRows, 1);
  ASSERT_EQ(t.GetRowCount(), 5);
  EXPECT_EQ(t.Row(0), (Texts{"类别", "学校", "前10名", "前20名", "前50名", "前100名", "前200名", "前500名"}));
  // Position decides, not rank: the twelve 300s share rank 1, but only ten of them fall within the
  // top 10.
  EXPECT_EQ(t.Row(1), (Texts{"省重点中学", "一中", "10", "12", "12", "12", "12", "12"}));
  // The order puts 一中 at positions 1-12, 四中's 250 at 13 and 二中's 200s at 14-28, so 二中 has 7 in the
  // top 20. 四中's 100 and empty total sit at 29 and 30, inside the top 50.
  EXPECT_EQ(t.Row(2), (Texts{"", "二中", "0", "7", "15", "15", "15", "15"}));
  EXPECT_EQ(t.Row(3), (Texts{"", "合计", "10", "19", "27", "27", "27", "27"}));
  EXPECT_EQ(t.Row(4), (Texts{"市重点中学", "四中", "0", "1", "3", "3", "3", "3"}));
  EXPECT_EQ(t.m_spans, (std::vector<CReportSpan>{{1, 0, 2, 0, false}}));
  EXPECT_TRUE(t.m_strTitle.empty());

  // Without an all-students table the count is 0; position 13 holds 四中's 250, so its top 13 holds
  // one.
  EXPECT_EQ(tovik::CountSchoolInTopN(nullptr, doc.m_categories[0]->m_schools[0], 10), 0);
  EXPECT_EQ(tovik::CountSchoolInTopN(doc.m_pAllStudents.get(), doc.m_categories[1]->m_schools[0], 13), 1);
}

}  // namespace
