/*
 * Fills a CMyDoc with deterministic data from a GradeFileShape, with one seeded xorshift Random
 * drawing every name, score, comment and selection flag in a fixed order, so the same shape and
 * seed always give the same document. For each grade up to the clamped count it adds the fields
 * (an ID column, a name column, one column per subject, then a total with a sum formula and an
 * average that divides it), then attaches the clamped number of class tables filled row by row.
 * Reordering any Random call changes every value drawn after it.
 */
#include "GradeFileGenerator.h"

#include <algorithm>
#include <memory>

#include "model/CjTable.h"
#include "model/VelmarDoc.h"
#include "platform/core/Number.h"

namespace {

const char* const kSubjects[] = {"语文", "数学", "英语", "物理", "化学", "生物", "政治", "历史",
                                 "地理", "信息", "体育", "音乐", "美术", "科学", "综合"};
const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴", "徐", "孙"};
const char* const kGiven[] = {"明", "华", "强", "丽", "静", "伟", "芳", "军", "磊", "洋", "勇", "艳", "杰", "娟"};

class Random {
 public:
  // Xorshift stays at zero forever from a zero state, so a zero seed is replaced by 1.
  explicit Random(std::uint32_t seed) : m_state(seed ? seed : 1) {}
  std::uint32_t Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
  }
  // Result lies in 0..n-1; n must be positive.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t m_state;
};

template <std::size_t N>
const char* Pick(Random& rnd, const char* const (&list)[N]) {
  return list[rnd.Below(static_cast<int>(N))];
}

// Two or three characters: surname, one given character, and a second one half the time, so each
// call uses two or three draws.
std::string PersonName(Random& rnd) {
  std::string name = Pick(rnd, kSurnames);
  name += Pick(rnd, kGiven);
  if (rnd.Below(2)) name += Pick(rnd, kGiven);
  return name;
}

}  // namespace

void FillSyntheticDocument(CMyDoc& doc, const GradeFileShape& shape) {
  Random rnd(shape.seed);
  // Out-of-range counts are clamped, negatives to 0; students are not clamped here.
  const int grades = std::clamp(shape.grades, 0, CMyDoc::kGrades);
  const int classes = std::clamp(shape.classes, 0, CGradeCj::kSlots);
  const int subjects = std::clamp(shape.subjects, 0, static_cast<int>(std::size(kSubjects)));
  // Every grade is cleared, also those past `grades`, so nothing old survives in the document.
  for (auto& grade : doc.m_grades) grade->Clear();
  doc.m_strPassword = shape.password;
  // -1 marks that no grade was filled.
  doc.m_nCurGrade = grades > 0 ? 0 : -1;

  for (int g = 0; g < grades; ++g) {
    CGradeCj& grade = *doc.GetGrade(g);
    grade.AddFieldCopy(CFieldRecord("学籍号", 13));
    grade.AddFieldCopy(CFieldRecord("姓名", 8));
    std::string total = "=";
    for (int s = 0; s < subjects; ++s) {
      grade.AddFieldCopy(CFieldRecord(kSubjects[s], 5, 1, 100));
      total += (s ? "+" : "") + std::string(kSubjects[s]);
    }
    // Full score is 100 per subject; with no subjects it is 100 and the formula stays empty.
    CFieldRecord sum("总分", 6, 1, 100 * std::max(subjects, 1));
    sum.SetFormula(subjects ? total : std::string());
    grade.AddFieldCopy(sum);
    CFieldRecord average("平均", 5, 1, 100);
    // The divisor is at least 1, so the formula never divides by zero.
    average.SetFormula("=总分/" + core::FormatInt(std::max(subjects, 1)));
    grade.AddFieldCopy(average);
    grade.SetDefaultBands();
    // Fields are subjects + 4, so the total sits at fields-2 and the average at fields-1; with 3
    // subjects these are columns 5 and 6 of 7.
    const int fields = grade.GetFieldCount();

    for (int c = 0; c < classes; ++c) {
      auto table = std::make_unique<CCjTable>();
      table->SetColumnCount(fields);
      table->SetRowCount(shape.students);
      for (int r = 0; r < shape.students; ++r) {
        CDataRow& row = *table->GetRow(r);
        // For g=1, c=2, r=3 this gives 2009001002003.
        row.m_cells[0].m_strText = core::FormatInt(2009000000000LL + g * 1000000 + c * 1000 + r);
        row.m_cells[1].m_strText = PersonName(rnd);
        double sumScore = 0;
        for (int s = 0; s < subjects; ++s) {
          // Half points, a few empty cells.
          const double score = rnd.Below(40) == 0 ? -1 : 30 + rnd.Below(141) * 0.5;
          if (score >= 0) sumScore += score;
          row.m_cells[static_cast<std::size_t>(2 + s)].m_strText =
              score < 0 ? std::string() : core::FormatFixed(score, 0, 1);
        }
        // The total adds only filled cells, while the average divides by all subjects, so an empty
        // cell counts as zero.
        row.m_cells[static_cast<std::size_t>(fields - 2)].m_strText = core::FormatFixed(sumScore, 0, 1);
        row.m_cells[static_cast<std::size_t>(fields - 1)].m_strText =
            core::FormatFixed(sumScore / std::max(subjects, 1), 0, 1);
        // About a quarter of rows get a comment and a tenth are selected.
        if (rnd.Below(4) == 0)
          row.m_strComment = "该生学习认真，成绩" + std::string(rnd.Below(2) ? "优秀" : "稳定") + "。";
        row.m_bSelected = rnd.Below(10) == 0;
      }
      // The table is moved in, so the class is reached again through GetClass.
      grade.AttachClass(std::move(table), c);
      CCjTable& cls = *grade.GetClass(c);
      cls.m_strHeadTeacher = PersonName(rnd);
      // Subject teachers go at the subject's column index, 2+s, matching the fields added above.
      for (int s = 0; s < subjects; ++s) cls.m_teachers[static_cast<std::size_t>(2 + s)] = PersonName(rnd);
    }
  }
}
