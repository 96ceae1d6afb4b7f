/*
 * Supplies fixtures for tests of Tovik's document model. ScriptedHost answers each host call from
 * queues and flags that a test sets beforehand, and it records what the document asked or showed.
 * TovikTest switches the global edition to Tovik for each test, wires the document to that host,
 * and puts Velmar back afterwards. The helpers build field records and fill classes, schools and
 * categories directly into a document. BuildGradeFile writes a Velmar grade file value by value
 * from per-grade specs, so loading code can be driven from a string. The category helpers expect
 * the document's field set to be filled first, as UseStandardFields does.
 */
#pragma once
// Scripted host, grade-file builder and small summaries for the tests of
// Tovik's model.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/FieldNameWords.h"
#include "model/LengthString.h"
#include "platform/core/Binary.h"
#include "platform/core/Edition.h"
#include "platform/core/Text.h"
#include "summary/model/TovikDoc.h"

class ScriptedHost : public ISummaryHost {
 public:
  // Pops the next scripted answer. Once answers is spent every box returns IDOK, so a test only
  // queues answers for prompts where it wants something other than OK.
  int MessageBox(const std::string& text, int) override {
    messages.push_back(text);
    if (answers.empty()) return IDOK;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  // The message as any other; its smaller line apart.
  void MessageWithDetail(const std::string& text, const std::string& detail) override {
    messages.push_back(text);
    details.push_back(detail);
  }
  bool AskPassword(const std::string& stored) override {
    asked.push_back(stored);
    return givePassword;
  }
  bool RunSetPassword(std::string& password) override {
    // A null newPassword acts as a cancel, and the caller's password is then left unchanged.
    if (!newPassword) return false;
    password = *newPassword;
    return true;
  }
  std::string ChooseOpenFile(const std::string&) override { return Next(openPaths); }
  std::string ChooseSaveFile(const std::string&, const std::string&) override { return Next(savePaths); }
  bool RunNewDialog(CNewSummarySettings& settings) override {
    // The offered settings are recorded before deciding, so a test can check them even when the
    // dialog is cancelled. A newGrade of zero or below cancels.
    offered = settings;
    if (newGrade <= 0) return false;
    settings.m_nGrade = newGrade;
    return true;
  }
  bool RunStartDialog(CSummaryStartChoice& choice) override {
    // choice is overwritten even when startOk is false.
    choice = start;
    return startOk;
  }
  std::string GetStartListEntry(int i) override {
    // Indices out of range, negative ones included, give an empty entry rather than failing.
    return i >= 0 && i < static_cast<int>(startList.size()) ? startList[static_cast<std::size_t>(i)] : "";
  }
  bool ChooseSchool(const std::string& path, int& category, std::string& name) override {
    // Each call logs the path and consumes one (category, name) pair. An empty queue reads as the
    // user declining.
    choicePaths.push_back(path);
    if (schools.empty()) return false;
    category = schools.front().first;
    name = schools.front().second;
    schools.pop_front();
    return true;
  }
  void BeginProgress(const std::string& text) override { progress.push_back("begin:" + text); }
  void SetProgressText(const std::string& text) override { progress.push_back("text:" + text); }
  void SetProgress(int p) override { percents.push_back(p); }
  void EndProgress() override { progress.push_back("end"); }
  void UpdateAllViews() override { ++updates; }
  void ShowView() override { ++viewShows; }
  void ClearView() override { ++viewClears; }
  void SetWindowTitle(const std::string& t) override { title = t; }
  void AddRecentFile(const std::string& path) override { recent.push_back(path); }
  void RebuildBandMenu() override { ++bandMenuBuilds; }
  void ClearBandMenu() override { ++bandMenuClears; }

  // Used by both file choosers, so an empty string stands for a cancelled choice once a queue is
  // spent.
  static std::string Next(std::deque<std::string>& queue) {
    if (queue.empty()) return std::string();
    std::string s = queue.front();
    queue.pop_front();
    return s;
  }

  std::vector<std::string> messages;
  std::vector<std::string> details;
  std::deque<int> answers;
  std::vector<std::string> asked;
  bool givePassword = true;
  // Points to a string the test owns, which must outlive every call to RunSetPassword.
  const std::string* newPassword = nullptr;
  std::deque<std::string> openPaths, savePaths;
  int newGrade = 0;
  CNewSummarySettings offered;
  CSummaryStartChoice start;
  bool startOk = false;
  std::vector<std::string> startList;
  std::deque<std::pair<int, std::string>> schools;
  std::vector<std::string> choicePaths;
  std::vector<std::string> progress;
  std::vector<int> percents;
  int updates = 0, viewShows = 0, viewClears = 0, bandMenuBuilds = 0, bandMenuClears = 0;
  std::string title;
  std::vector<std::string> recent;
};

// Tovik for the length of a test.
class TovikTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The edition is global state, so TearDown must restore it or later tests in the same run
    // would still run as Tovik.
    core::SetEdition(core::Edition::Tovik);
    doc.SetHost(&host);
  }
  void TearDown() override { core::SetEdition(core::Edition::Velmar); }

  ScriptedHost host;
  tovik::CMyDoc doc;
};

// Makes a numeric field with full mark full. For example, Num("语文", 150) gives width 5 and full
// mark 150.
inline std::unique_ptr<CFieldRecord> Num(const std::string& name, int full, int width = 5) {
  return std::make_unique<CFieldRecord>(name, width, 1, full);
}
inline std::unique_ptr<CFieldRecord> Text(const std::string& name, int width = 8) {
  return std::make_unique<CFieldRecord>(name, width);
}

// 姓名, 语文 (150), 数学 (150), 总分 (300).
inline CFieldRecordArray StandardFields() {
  CFieldRecordArray f;
  f.push_back(Text("姓名"));
  f.push_back(Num("语文", 150));
  f.push_back(Num("数学", 150));
  f.push_back(Num("总分", 300, 6));
  return f;
}

using Rows = std::vector<std::vector<std::string>>;

// A class of the summary with one teacher per field.
inline CCjTable* AddClass(CSchool& school, FieldSet& fields, const std::string& label, const Rows& rows) {
  auto table = std::make_unique<CCjTable>();
  table->SetFieldSet(&fields);
  table->m_strLabel = label;
  table->m_strHeadTeacher = "班主任";
  // Gives one teacher name and one column per field, so the table's columns line up with
  // fields.GetCount().
  table->m_teachers.assign(static_cast<std::size_t>(fields.GetCount()), "老师");
  table->SetColumnCount(fields.GetCount());
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      table->SetText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
  // The pointer is taken before the move. It stays valid for as long as the school owns the table.
  CCjTable* raw = table.get();
  school.AddClass(std::move(table));
  return raw;
}

// Students as (name, total) rows over the standard fields.
inline Rows Totals(const std::string& prefix, const std::vector<std::string>& totals) {
  Rows rows;
  // Columns follow StandardFields: the name, then empty 语文 and 数学, then the total in the fourth
  // column. For example, Totals("学生", {"250", "190"}) gives the rows 学生0 and 学生1.
  for (std::size_t i = 0; i < totals.size(); ++i) rows.push_back({prefix + std::to_string(i), "", "", totals[i]});
  return rows;
}

// A category of the document with schools of the given class rows.
inline CSchoolGroup& AddCategory(tovik::CMyDoc& doc, const std::string& name,
                                 const std::vector<std::pair<std::string, Rows>>& schools) {
  auto category = std::make_unique<CSchoolGroup>(name);
  category->m_pFieldSet = doc.m_pFieldSet.get();
  for (const auto& [schoolName, rows] : schools) {
    auto school = std::make_unique<CSchool>(schoolName);
    school->m_pFieldSet = doc.m_pFieldSet.get();
    // A school given no rows gets no class at all, yet BuildSortedRows still runs so every school
    // is sorted before the category's statistics.
    if (!rows.empty()) AddClass(*school, *doc.m_pFieldSet, "(1)班", rows);
    school->BuildSortedRows();
    category->AppendSchool(std::move(school));
  }
  // Statistics are computed once, after all schools are appended. A school added later would need
  // another call.
  category->ComputeStatistics();
  doc.m_categories.push_back(std::move(category));
  return *doc.m_categories.back();
}

inline void UseStandardFields(tovik::CMyDoc& doc) {
  for (const auto& f : StandardFields()) doc.m_pFieldSet->AddCopy(*f);
  // Bands are set only after every field has been copied in.
  doc.m_pFieldSet->SetDefaultBands();
}

// ---- Velmar grade files ---------------------------------------------------------

struct GradeClassSpec {
  int slot = 0;
  std::string label;
  Rows rows;
};

struct GradeSectionSpec {
  CFieldRecordArray fields;
  std::vector<GradeClassSpec> classes;
  int counted = -1;  // the class count stored; -1: the classes given
};

inline std::string BuildGradeFile(int curGrade, const std::map<int, GradeSectionSpec>& sections,
                                  const std::string& password = "", float version = 1.1f) {
  core::ByteWriter out;
  out.WriteInt32(75);
  out.WriteFloat(version);
  WriteLengthString(out, password);
  out.WriteInt32(curGrade);
  for (int g = 0; g < 12; ++g) {
    auto found = sections.find(g);
    // Each of the twelve grade sections starts with -1 and then its class count. A grade with no
    // spec stores a count of 0.
    out.WriteInt32(-1);
    if (found == sections.end()) {
      out.WriteInt32(0);
      continue;
    }
    const GradeSectionSpec& s = found->second;
    // counted lets a test store a count that differs from the classes given, for example 2 with
    // only one class spec.
    const int count = s.counted >= 0 ? s.counted : static_cast<int>(s.classes.size());
    out.WriteInt32(count);
    if (count == 0) continue;  // nothing else of the section is stored
    out.WriteInt32(0);
    // A class template of one cell with spans, no subject template, an
    // empty teacher template.
    out.WriteInt32(1), out.WriteInt32(1), out.WriteInt32(1);
    WriteLengthString(out, "班级");
    out.WriteInt32(0), out.WriteInt32(0);
    out.WriteInt32(0);
    out.WriteInt32(1), out.WriteInt32(0), out.WriteInt32(0);
    const std::size_t n = s.fields.size();
    out.WriteInt32(static_cast<std::int32_t>(n));
    for (const auto& f : s.fields)
      out.WriteBytes(std::string_view(f->ToImage()).substr(0, version == 1.0f ? 256 : 512));
    // Each of the 50 slots writes a presence flag. Only filled slots carry the slot number, label,
    // head teacher and one teacher per field ("老师0", "老师1", …). If two specs share a slot, the
    // later one is written.
    for (int slot = 0; slot < 50; ++slot) {
      const GradeClassSpec* cls = nullptr;
      for (const auto& c : s.classes)
        if (c.slot == slot) cls = &c;
      out.WriteInt32(cls ? 1 : 0);
      if (!cls) continue;
      out.WriteInt32(slot);
      WriteLengthString(out, cls->label);
      WriteLengthString(out, "班主任");
      for (std::size_t t = 0; t < n; ++t) WriteLengthString(out, "老师" + std::to_string(t));
      out.WriteInt32(static_cast<std::int32_t>(cls->rows.size()));
      // Class ranks in row order, one for each score (as many as there are
      // scores, as a writer leaves them); every grade rank 7.
      std::vector<std::int32_t> ranked(n, 0);
      for (const auto& row : cls->rows) {
        WriteLengthString(out, "评语");
        out.WriteInt32(1);
        for (std::size_t c = 0; c < n; ++c) {
          // Rows shorter than the field list are padded with empty texts.
          const std::string text = c < row.size() ? row[c] : "";
          WriteLengthString(out, text);
          // An empty cell gets rank 0 and does not advance the counter. For example, a column
          // filled in rows 1 and 3 only writes the ranks 1, 0, 2.
          out.WriteInt32(text.empty() ? 0 : ++ranked[c]);
          out.WriteInt32(7);
        }
      }
    }
  }
  return out.Take();
}

// Names an older Velmar could leave on the standard fields' third (数学),
// and what Tovik says of them in a 高三年级 summary.
struct OddThirdName {
  const char* name;
  std::string said;
};
// Each entry pairs a name for the third field with the expected message. That message is built
// from the same message constants and FormatMessage, followed by the line that locates the field.
inline std::vector<OddThirdName> OddThirdNames() {
  return {
      {"", std::string(kUnnamedFields) + "\n高三年级 第3个字段"},
      {"语文", core::FormatMessage(kSameNamedFields, {kRenameInTovik}) + "\n高三年级 第2个和第3个字段（语文）"},
      {"60", core::FormatMessage(kRefusedFieldNames, {kRenameInTovik}) + "\n高三年级 第3个字段（60）"},
      {"物理或历史", core::FormatMessage(kRefusedFieldNames, {kRenameInTovik}) + "\n高三年级 第3个字段（物理或历史）"},
  };
}

// A grade-11 file with one class in slot `slot` over the standard fields.
inline std::string StandardGradeFile(const Rows& rows, int slot = 0, int grade = 11) {
  std::map<int, GradeSectionSpec> sections;
  GradeSectionSpec& s = sections[grade];
  s.fields = StandardFields();
  // The label is derived from the slot: slot 0 gives "(1)班" and slot 2 gives "(3)班". The map holds
  // only this grade, which is also written as the current grade.
  s.classes.push_back({slot, "(" + std::to_string(slot + 1) + ")班", rows});
  return BuildGradeFile(grade, sections);
}
