// A score a summary file keeps in full-width digits counts as the number an
// import of the same grade file makes of it.
#include <gtest/gtest.h>

#include "SummaryTestSupport.h"

namespace {

// What the statistics and rankings say of 甲 and of the school's 语文.
struct Answers {
  std::string first, max, sum, categoryMax, categoryAvg;
  int inBand, rank;
  bool operator==(const Answers& o) const {
    return first == o.first && max == o.max && sum == o.sum && categoryMax == o.categoryMax &&
           categoryAvg == o.categoryAvg && inBand == o.inBand && rank == o.rank;
  }
};

std::ostream& operator<<(std::ostream& out, const Answers& a) {
  return out << a.first << " " << a.max << " " << a.sum << " " << a.categoryMax << " " << a.categoryAvg << " "
             << a.inBand << " " << a.rank;
}

Answers Ask(CSchoolGroup& category) {
  CSchool& school = *category.m_schools[0];
  const auto ranked = school.BuildRankedTable();
  const CDataRow* first = school.m_sortedRows.at(0);
  return {first->GetCell(0)->m_strText,
          school.m_max[1],
          school.m_sum[1],
          category.m_max[1],
          category.m_avg[3],
          school.CountInRange(1, 90, 100),
          school.m_classes[0]->GetGradeRank(0, 3)};
}

Rows ClassRows(const std::string& score, const std::string& total) {
  return {{"甲", score, "60", total}, {"乙", "55", "70", "125"}, {"丙", "80", "50", "130"}};
}

// A new summary of 高三年级 whose one school 汀州第一中学 takes a grade file
// of these rows; the import's answer.
int Import(tovik::CMyDoc& doc, ScriptedHost& host, const Rows& rows) {
  doc.SetHost(&host);
  doc.m_nGrade = 11;
  doc.m_strPath = "新文件";
  auto category = std::make_unique<CSchoolGroup>("省重点中学");
  category->m_pFieldSet = doc.m_pFieldSet.get();
  category->AddSchool("汀州第一中学");
  doc.m_categories.push_back(std::move(category));
  host.schools.push_back({0, "汀州第一中学"});
  return doc.ImportGradeFile(StandardGradeFile(rows), "a.cj");
}

class StoredScoreTest : public TovikTest {};

TEST_F(StoredScoreTest, AFullWidthScoreCountsAsItsNumberStoredOrImported) {
  const Answers expected{"甲", "95.5", "230.5", "95.5", "136.8", 1, 1};
  struct Case {
    const char* score;
    const char* total;
  };
  for (const Case c : {Case{"95.5", "155.5"}, Case{"９５．５", "１５５．５"}, Case{"９５.5", "１55.５"}}) {
    tovik::CMyDoc stored;
    stored.SetHost(&host);
    UseStandardFields(stored);
    CSchoolGroup& kept = AddCategory(stored, "省重点中学", {{"汀州第一中学", ClassRows(c.score, c.total)}});
    EXPECT_EQ(kept.m_schools[0]->m_classes[0]->GetText(0, 1), c.score) << "stored bytes stay";
    EXPECT_EQ(Ask(kept), expected) << c.score << " stored";

    tovik::CMyDoc imported;
    ASSERT_EQ(Import(imported, host, ClassRows(c.score, c.total)), 1) << c.score;
    EXPECT_EQ(Ask(*imported.m_categories[0]), expected) << c.score << " imported";
  }
}

// The import keeps a score as a typed one is kept: "1e2" is the score 100
// in every table, and a number a double cannot give back is no score.
TEST_F(StoredScoreTest, AnImportedScoreIsTheNumberEveryDoorKeeps) {
  struct Case {
    const char* score;
    const char* kept;
    const char* max;
  };
  for (const Case c : {Case{"1e2", "100", "100"}, Case{"99999999999999999999", "", "80"}}) {
    tovik::CMyDoc imported;
    ScriptedHost own;
    ASSERT_EQ(Import(imported, own, ClassRows(c.score, "160")), 1) << c.score;
    const CSchool& school = *imported.m_categories[0]->m_schools[0];
    EXPECT_EQ(school.m_classes[0]->GetText(0, 1), c.kept) << c.score;
    EXPECT_EQ(school.m_max[1], c.max) << c.score;
    EXPECT_EQ(own.messages.empty(), *c.kept != '\0') << c.score;
  }
}

}  // namespace
