#include <algorithm>
#include <optional>
#include <vector>

#include "model/CjTable.h"
#include "model/ClassRecalc.h"
#include "model/UserInterface.h"
#include "model/VelmarDoc.h"
#include "platform/core/Gbk.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace {

constexpr const char* kUnplacedRows = "有%d名学生的%s不能确定班级(须为01-50)，没有重新分班!";
constexpr const char* kClearQuestion = "清除所有年级的全部成绩(数值字段及排名)，是否继续?";

void Message(const std::string& text) { GetUserInterface().MessageBox(text, IUserInterface::MB_OK); }

// Copies a row whole: texts, ranks, spans, comment and selection.
void CopyRow(const CDataRow& from, CDataRow& to) {
  const std::size_t n = std::min(from.m_cells.size(), to.m_cells.size());
  for (std::size_t c = 0; c < n; ++c) to.m_cells[c] = from.m_cells[c];
  to.m_strComment = from.m_strComment;
  to.m_bSelected = from.m_bSelected;
}

}  // namespace

int CMyDoc::FindRegroupKey() const {
  const CGradeCj* grade = GetCurGrade();
  if (!grade) return -1;
  for (int i = 0; i < grade->GetFieldCount(); ++i) {
    const std::string& name = grade->GetField(i)->m_szName;
    if (name == "学号" || name == "学籍号") return i;
  }
  return -1;
}

std::string CMyDoc::GetRegroupSample(int key) const {
  const CGradeCj* grade = GetCurGrade();
  if (!grade) return std::string();
  const CCjTable* cls = grade->GetClass(grade->m_nCurClass);
  if (!cls) cls = grade->GetClass(grade->FirstClass());
  return cls && cls->GetRowCount() > 0 ? core::AsciiNumberForms(cls->GetText(0, key)) : std::string();
}

int CMyDoc::RegroupSlot(const std::string& key, int start, int length) {
  if (start < 0 || length < 1) return -1;
  // A student number typed in full width counts by its ASCII digits, as
  // the sample the user picks the positions from shows it.
  const std::string bytes = core::Utf8ToGbk(core::AsciiNumberForms(key));
  if (bytes.size() < static_cast<std::size_t>(start) + static_cast<std::size_t>(length)) return -1;
  const std::optional<int> k = core::ReadUserInt(
      std::string_view(bytes).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
  return k && *k >= 1 && *k <= CGradeCj::kSlots ? *k - 1 : -1;
}

int CMyDoc::RegroupClasses(int key, int start, int length) {
  CGradeCj* grade = GetCurGrade();
  if (key < 0 || start < 0 || length < 1 || !grade || key >= grade->GetFieldCount()) return -1;
  // Every student's new class is known before anything moves: a key that
  // names no class refuses the whole regrouping. Rows nobody filled are no
  // students: they are neither counted nor moved.
  struct Placed {
    const CDataRow* row;
    int slot;
  };
  std::vector<Placed> placed;
  int unplaced = 0;
  for (int s = grade->FirstClass(); s >= 0; s = grade->NextClass(s)) {
    const CCjTable* cls = grade->GetClass(s);
    const std::vector<char> filled = cls->FilledRows();
    for (int r = 0; r < cls->GetRowCount(); ++r) {
      if (!filled[static_cast<std::size_t>(r)]) continue;
      const int slot = RegroupSlot(cls->GetText(r, key), start, length);
      if (slot < 0) ++unplaced;
      placed.push_back({cls->GetRow(r), slot});
    }
  }
  if (unplaced > 0) {
    Message(core::FormatMessage(kUnplacedRows, {core::FormatInt(unplaced), grade->GetField(key)->m_szName}));
    return 0;
  }
  if (placed.empty()) return 0;

  const int cols = grade->GetFieldCount();
  std::vector<std::unique_ptr<CCjTable>> made(CGradeCj::kSlots);
  std::vector<int> order;
  for (const Placed& p : placed) {
    auto& table = made[static_cast<std::size_t>(p.slot)];
    if (!table) {
      table = std::make_unique<CCjTable>();
      table->SetColumnCount(cols);
      order.push_back(p.slot);
    }
    const int r = table->AddRow() - 1;
    CopyRow(*p.row, *table->GetRow(r));
  }
  // The teachers belong to the slot: the new class of a slot keeps the
  // head teacher and subject teachers of the class that held it.
  struct Teachers {
    std::string head;
    std::vector<std::string> subjects;
  };
  std::vector<Teachers> teachers(CGradeCj::kSlots);
  for (int s = grade->FirstClass(); s >= 0; s = grade->NextClass(s)) {
    const CCjTable* cls = grade->GetClass(s);
    teachers[static_cast<std::size_t>(s)] = {cls->m_strHeadTeacher, cls->m_teachers};
  }
  // The view lets go of the old classes before they are freed.
  m_pHost->ClearView();
  for (int s = 0; s < CGradeCj::kSlots; ++s) grade->DetachClass(s);
  grade->m_nClassCount = 0;
  for (int slot : order) {
    grade->AttachClass(std::move(made[static_cast<std::size_t>(slot)]), slot);
    CCjTable* cls = grade->GetClass(slot);
    const Teachers& kept = teachers[static_cast<std::size_t>(slot)];
    cls->m_strHeadTeacher = kept.head;
    for (std::size_t i = 0; i < kept.subjects.size() && i < cls->m_teachers.size(); ++i)
      cls->m_teachers[i] = kept.subjects[i];
  }
  // Every class now ranks other students.
  formula::RecalcGrade(*grade);
  ShowDocument();
  RefreshTree();
  m_bModified = 1;
  return static_cast<int>(order.size());
}

void CMyDoc::ClearAllGrades() {
  for (const auto& grade : m_grades) {
    std::vector<int> cleared;
    for (int i = 0; i < grade->GetFieldCount(); ++i) {
      const CFieldRecord* field = grade->GetField(i);
      if (field->IsNumeric() || field->m_szName == "排名") cleared.push_back(i);
    }
    for (int s = grade->FirstClass(); s >= 0; s = grade->NextClass(s)) {
      CCjTable* cls = grade->GetClass(s);
      for (int r = 0; r < cls->GetRowCount(); ++r)
        for (int c : cleared)
          if (CDataCell* cell = cls->GetCell(r, c)) cell->m_strText.clear();
    }
    // Results of character formulas (a level) must not outlive their scores.
    formula::RecalcGrade(*grade);
  }
  m_bModified = 1;
  if (GetCurGrade()) m_pHost->ShowCurrentTable();
}

int CMyDoc::OnClearAllGrades() {
  bool any = false;
  for (const auto& grade : m_grades) any = any || grade->m_nClassCount > 0;
  if (!any) return 0;
  if (GetUserInterface().MessageBox(kClearQuestion, IUserInterface::MB_OKCANCEL) != IUserInterface::IDOK) return 0;
  ClearAllGrades();
  return 1;
}
