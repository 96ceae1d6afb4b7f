/*
 * Builds the sample summary file: for each planned school it makes a Velmar grade file in memory
 * (fields from kFields, classes filled by FillClass, totals and ranks from their formulas), queues
 * that school on SampleHost and imports the bytes into a tovik document. One Random and one Names
 * serve all schools, so the order of schools and of calls fixes every value, and names stay unique
 * across the whole file. The first failing step stops the rest, and the collected message texts go
 * into `error`.
 */
#include "TovikSample.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/CjTable.h"
#include "model/FormulaEngine.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/core/Number.h"
#include "summary/model/SummaryHost.h"
#include "summary/model/TovikDoc.h"

namespace {

// The same grade index picks the Velmar grade slot and answers the new-summary dialog.
constexpr int kGrade = 11;  // 高三年级

// The schools are from Tovik's built-in list; `level` is the typical score in
// per mille of the full score, so the schools differ as real ones do.
struct SchoolPlan {
  int category;  // 0 省重点中学, 1 市重点中学
  const char* name;
  // For example, 760 puts a typical score at 76% of the full score.
  int level;
  int classes;
};
const SchoolPlan kSchools[] = {
    {0, "汀州第一中学", 760, 3}, {0, "青石桥中学", 720, 2}, {0, "岚溪中学", 700, 2},
    {1, "汀州第四中学", 650, 2}, {1, "梅岭中学", 610, 2},
};

struct FieldPlan {
  const char* name;
  char type;  // FIELD_CHAR or FIELD_NUM
  int width;
  int fullScore;
  const char* formula;
};
// The order must match the column constants below; `type` is compared with FIELD_CHAR.
const FieldPlan kFields[] = {
    {"考号", 'C', 8, 0, ""},
    {"姓名", 'C', 8, 0, ""},
    {"性别", 'C', 2, 0, ""},
    {"语文", 'N', 5, 150, ""},
    {"数学", 'N', 5, 150, ""},
    {"英语", 'N', 5, 150, ""},
    {"综合", 'N', 5, 300, ""},
    {"总分", 'N', 5, 750, "=语文+数学+英语+综合"},
    {"名次", 'N', 4, 0, "=index(总分)"},
};
// Column indexes into kFields: subjects are 3..6, the total 7, the rank 8.
constexpr int kNumber = 0, kName = 1, kSex = 2, kFirstSubject = 3, kSubjects = 4, kTotal = 7, kRank = 8;

const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马",
                                 "朱", "胡", "郭", "何", "林", "高", "罗", "郑", "梁", "谢", "宋", "唐", "许",
                                 "韩", "冯", "邓", "曹", "彭", "曾", "田", "董", "潘", "袁", "蔡", "蒋", "余",
                                 "杜", "叶", "程", "魏", "苏", "吕", "丁", "沈", "钟", "陆", "范", "廖", "方"};
const char* const kBoys[] = {"子轩", "浩然", "宇航", "俊杰", "博文", "梓豪", "明轩", "泽宇", "天佑", "嘉豪",
                             "晨阳", "志远", "文博", "思源", "一鸣", "家乐", "睿哲", "鹏飞", "建华", "海涛",
                             "子墨", "承泽", "振宇", "书恒", "逸飞", "凯",   "磊",   "鑫",   "涛",   "昊"};
const char* const kGirls[] = {"欣怡", "雨涵", "诗琪", "梓涵", "佳怡", "思彤", "可馨", "若曦", "雅婷", "梦瑶",
                              "语桐", "晓雯", "静怡", "嘉欣", "心怡", "婉清", "雨萱", "紫琪", "春燕", "丽娟",
                              "文静", "安琪", "一诺", "晨曦", "悦",   "婷",   "颖",   "娜",   "琳",   "倩"};

// A fixed generator (xorshift), the same on every platform.
class Random {
 public:
  explicit Random(std::uint32_t seed) : m_state(seed) {}
  int Below(int n) {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<int>(m_state % static_cast<std::uint32_t>(n));
  }
  // Both ends are included: Between(12, 16) gives 12 to 16.
  int Between(int low, int high) { return low + Below(high - low + 1); }
  template <std::size_t N>
  const char* Pick(const char* const (&list)[N]) {
    return list[Below(static_cast<int>(N))];
  }

 private:
  std::uint32_t m_state;
};

// Names are never repeated in the file, so every student can be found.
class Names {
 public:
  explicit Names(Random& random) : m_random(random) {}
  // Each rejected draw still uses random numbers, so later values depend on which names were
  // already taken.
  std::string Next(bool girl) {
    for (;;) {
      std::string name = m_random.Pick(kSurnames);
      name += girl ? m_random.Pick(kGirls) : m_random.Pick(kBoys);
      if (m_used.insert(name).second) return name;
    }
  }

 private:
  Random& m_random;
  std::set<std::string> m_used;
};

// 7 gives "07" and 12 gives "12"; 100 or more keeps all its digits.
std::string TwoDigits(int n) { return std::string(n < 10 ? "0" : "") + core::FormatInt(n); }

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

void AddFields(CGradeCj& grade) {
  for (const FieldPlan& plan : kFields) {
    CFieldRecord field = plan.type == FIELD_CHAR ? CFieldRecord(plan.name, plan.width)
                                                 : CFieldRecord(plan.name, plan.width, 0, plan.fullScore);
    field.SetFormula(plan.formula);
    grade.AddFieldCopy(field);
  }
  grade.SetDefaultBands();
}

// One class as a teacher would type it: number, name, sex and four scores;
// 总分 and 名次 then come from their formulas.
void FillClass(CCjTable& cls, int school, int slot, int level, Random& random, Names& names) {
  const int students = random.Between(12, 16);
  cls.SetRowCount(students);
  for (int r = 0; r < students; ++r) {
    const bool girl = random.Below(2) == 0;
    // School 0, slot 1, row 4 gives "010205".
    cls.SetText(r, kNumber, TwoDigits(school + 1) + TwoDigits(slot + 1) + TwoDigits(r + 1));
    cls.SetText(r, kName, names.Next(girl));
    cls.SetText(r, kSex, girl ? "女" : "男");
    // A student's ability varies ±170 around the school level, each subject ±90 more, clamped to
    // 250..1000 per mille; with full 150 and 800 per mille the score is 120, integer division
    // truncating.
    const int ability = level + random.Between(-170, 170);
    for (int s = 0; s < kSubjects; ++s) {
      const int full = kFields[kFirstSubject + s].fullScore;
      const int perMille = Clamp(ability + random.Between(-90, 90), 250, 1000);
      cls.SetText(r, kFirstSubject + s, core::FormatInt(full * perMille / 1000));
    }
  }
  // The engine reads the class only after all four scores are set, so each total sees them.
  const formula::CCjTableRowSource source(cls);
  const formula::CFormulaEngine engine(source);
  for (int r = 0; r < students; ++r) {
    std::string total;
    // A row whose formula does not evaluate keeps its total cell unchanged.
    if (engine.EvaluateFieldFormula(r, kTotal, total)) cls.SetText(r, kTotal, total);
  }
  // Ranking comes after every total is written, since it compares the totals of the whole class.
  cls.ApplyIndexFormula(kRank, kFields[kRank].formula);
  // Teachers draw from the same Names, so none shares a student's name.
  cls.m_strHeadTeacher = names.Next(random.Below(2) == 0);
  for (int s = 0; s < kSubjects; ++s)
    cls.m_teachers[static_cast<std::size_t>(kFirstSubject + s)] = names.Next(random.Below(2) == 0);
}

// One school's Velmar grade file.
bool MakeGradeFile(int school, Random& random, Names& names, std::string& bytes) {
  CMyDoc doc;
  // Only grade kGrade gets fields and classes; the other grades stay as made.
  CGradeCj& grade = *doc.GetGrade(kGrade);
  AddFields(grade);
  for (int slot = 0; slot < kSchools[school].classes; ++slot) {
    auto table = std::make_unique<CCjTable>();
    table->SetColumnCount(grade.GetFieldCount());
    if (!grade.AttachClass(std::move(table), slot)) return false;
    FillClass(*grade.GetClass(slot), school, slot, kSchools[school].level, random, names);
  }
  doc.m_nCurGrade = kGrade;
  // The file is encoded into `bytes` in memory instead of being written to disk.
  return doc.EncodeGradeFile(bytes) != 0;
}

// The new-file dialog answered with 高三年级 and the built-in schools; each
// grade file goes to the school of the plan.
class SampleHost : public CNullSummaryHost {
 public:
  // Messages are collected for the error text; every box is answered OK.
  int MessageBox(const std::string& text, int) override {
    messages += text + "\n";
    return IDOK;
  }
  bool RunNewDialog(CNewSummarySettings& settings) override {
    settings.m_nGrade = kGrade;
    return true;
  }
  // Each call takes one queued school; with the queue empty the choice is refused.
  bool ChooseSchool(const std::string&, int& category, std::string& name) override {
    if (schools.empty()) return false;
    category = schools.front().first;
    name = schools.front().second;
    schools.pop_front();
    return true;
  }
  std::deque<std::pair<int, std::string>> schools;
  std::string messages;
};

}  // namespace

bool WriteTovikSample(const std::string& path, std::string& error) {
  SampleHost host;
  tovik::CMyDoc doc;
  doc.SetHost(&host);
  // If the new file fails, `ok` is false and the loop never runs.
  bool ok = doc.NewSummaryFile() != 0;
  // The fixed seed is what makes the file the same byte for byte on every run.
  Random random(20090601);
  Names names(random);
  for (int school = 0; ok && school < static_cast<int>(std::size(kSchools)); ++school) {
    std::string bytes;
    // Queued just before its import, so the school choice made during that import gets this
    // school.
    host.schools.emplace_back(kSchools[school].category, kSchools[school].name);
    ok = MakeGradeFile(school, random, names, bytes) &&
         doc.ImportGradeFile(bytes, std::string(kSchools[school].name) + ".cj") != 0;
  }
  // The ranks among all students, as "全体学生排名表" leaves them.
  ok = ok && doc.BuildAllStudentsTable() > 0 && doc.WriteSummaryFile(path) != 0;
  // Detached so the document keeps no pointer to the host once the function's locals go.
  doc.SetHost(nullptr);
  // The error names the path and carries every message the document showed.
  if (!ok) error = "示例文件未生成: " + path + "\n" + host.messages;
  return ok;
}
