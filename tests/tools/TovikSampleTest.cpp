// Tovik's sample summary file is what tools/tovik_sample makes, byte for
// byte, and it is a sample worth learning from: real-looking names, and the
// ranks the programs compute.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "TovikSample.h"
#include "model/CjTable.h"
#include "platform/core/FileIo.h"
#include "platform/core/Number.h"
#include "summary/model/School.h"
#include "summary/model/TovikDoc.h"

namespace {

const std::string kSample = std::string(VELMAR_SOURCE_DIR) + "/resources/示例文件.cjl";

}  // namespace

TEST(TovikSample, TheCommittedFileIsWhatTheGeneratorMakes) {
  const std::string out = (std::filesystem::path(testing::TempDir()) / "tovik-sample.cjl").string();
  std::string error;
  ASSERT_TRUE(WriteTovikSample(out, error)) << error;
  std::string made, committed;
  ASSERT_TRUE(core::ReadWholeFile(out, made));
  ASSERT_TRUE(core::ReadWholeFile(kSample, committed));
  std::filesystem::remove(out);
  // To renew it: build/…/tools/tovik_sample/tovik_sample resources/示例文件.cjl
  EXPECT_TRUE(made == committed) << "resources/示例文件.cjl is not what tools/tovik_sample makes";
}

TEST(TovikSample, NamesAndRanksAreThoseOfARealSummary) {
  std::string bytes;
  ASSERT_TRUE(core::ReadWholeFile(kSample, bytes));
  tovik::CMyDoc doc;
  ASSERT_EQ(doc.ReadSummaryFile(bytes), 1);
  EXPECT_EQ(doc.m_nGrade, 11);
  const int name = doc.m_pFieldSet->FindLastField("姓名"), total = doc.m_pFieldSet->FindLastField("总分"),
            rank = doc.m_pFieldSet->FindLastField("名次");
  ASSERT_GE(name, 0);
  ASSERT_GE(total, 0);
  ASSERT_GE(rank, 0);

  std::set<std::string> names;
  std::set<int> overall;
  int schools = 0, students = 0;
  for (const auto& category : doc.m_categories) {
    for (const auto& school : category->m_schools) {
      schools += school->m_classes.empty() ? 0 : 1;
      for (const auto& cls : school->m_classes) {
        for (int r = 0; r < cls->GetRowCount(); ++r) {
          ++students;
          const std::string student = cls->GetText(r, name);
          EXPECT_EQ(student.find("学生"), std::string::npos) << student;
          names.insert(student);
          // 名次 is the class rank of 总分, as "=index(总分)" fills it.
          int expected = 1;
          for (int o = 0; o < cls->GetRowCount(); ++o)
            if (core::ReadNumber(cls->GetText(o, total)) > core::ReadNumber(cls->GetText(r, total))) ++expected;
          EXPECT_EQ(cls->GetText(r, rank), core::FormatInt(expected)) << student;
          EXPECT_EQ(cls->GetCell(r, total)->m_nClassRank, expected) << student;
          overall.insert(cls->GetCell(r, total)->m_nGradeRank);
        }
      }
    }
  }
  EXPECT_GE(schools, 4);
  EXPECT_GE(students, 100);
  EXPECT_EQ(static_cast<int>(names.size()), students);
  // Ranked across all students: ranks from 1 up, none left at 0.
  EXPECT_EQ(*overall.begin(), 1);
  EXPECT_GT(*overall.rbegin(), students / 2);
}
