#include "model/VelmarDoc.h"

#include <climits>
#include <vector>

#include "model/BandText.h"
#include "model/CjTable.h"
#include "model/ClassRecalc.h"
#include "model/FieldNameWords.h"
#include "model/GradeFileParser.h"
#include "model/LengthString.h"
#include "model/UserInterface.h"
#include "platform/core/FileIo.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace {

const char* const kGradeNames[CMyDoc::kGrades] = {
    "一年级",   "二年级",   "三年级",   "四年级",   "五年级",   "六年级",
    "初一年级", "初二年级", "初三年级", "高一年级", "高二年级", "高三年级",
};

CNullDocumentHost g_nullHost;

void Message(const std::string& text) { GetUserInterface().MessageBox(text, IUserInterface::MB_OK); }

const std::string kUnreadableFormulas = "下列字段的计算公式无法计算，修改成绩后这些列将留空：";

// A position in a command text: an optional sign and decimal digits, nothing
// else. False for anything that is not such a number or does not fit an int.
bool ReadPosition(std::string_view text, int& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    if (v > INT_MAX) return false;
  }
  value = static_cast<int>(negative ? -v : v);
  return true;
}

// Whether the text is longer than the prefix and starts with it.
bool HasCommandPrefix(const std::string& text, std::string_view prefix) {
  return core::GbkLength(text) > prefix.size() && core::StartsWith(text, prefix);
}

// The name of a field spec, "position,name,...", as written: the record
// made from it keeps only what fits.
std::string SpecName(std::string_view spec) {
  const std::size_t first = spec.find(',');
  if (first == std::string_view::npos) return std::string();
  const std::size_t second = spec.find(',', first + 1);
  return std::string(spec.substr(first + 1, second == std::string_view::npos ? second : second - first - 1));
}

// A numeric field's full score, where it is new or the field around it
// changed (CheckFullScore); "" for a character field.
std::string CheckFieldFullScore(const CFieldRecord& record, const CFieldRecord* before) {
  if (!record.IsNumeric()) return std::string();
  if (before && before->IsNumeric() && before->m_dFullScore == record.m_dFullScore &&
      before->m_nWidth == record.m_nWidth && before->m_nDecimals == record.m_nDecimals)
    return std::string();  // kept as the file has it
  return CheckFullScore(record.m_szName, record.m_dFullScore, record.m_nWidth, record.m_nDecimals);
}

}  // namespace

CMyDoc::CMyDoc() : m_pHost(&g_nullHost) {
  for (int i = 0; i < kGrades; ++i) {
    auto grade = std::make_unique<CGradeCj>(kGradeNames[i]);
    grade->m_nGradeNo = i + 1;
    grade->m_pDoc = this;
    m_grades[static_cast<std::size_t>(i)] = std::move(grade);
  }
}

CMyDoc::~CMyDoc() = default;

void CMyDoc::SetHost(IDocumentHost* host) { m_pHost = host ? host : &g_nullHost; }

std::string CMyDoc::GradeName(int i) { return i >= 0 && i < kGrades ? kGradeNames[i] : std::string(); }

CGradeCj* CMyDoc::GetGrade(int i) const {
  return i >= 0 && i < kGrades ? m_grades[static_cast<std::size_t>(i)].get() : nullptr;
}

bool CMyDoc::FitsGradeFile(std::string_view text) { return FitsLengthString(text); }

// ---- lifecycle -------------------------------------------------------------

std::string CMyDoc::GetTitleText() const {
  std::string title = kTitle;
  if (!m_strPath.empty()) title += " [ " + m_strPath + " ]";
  return title;
}

void CMyDoc::UpdateTitle() { m_pHost->SetWindowTitle(GetTitleText()); }

void CMyDoc::RefreshTree() { m_pHost->RefreshTree(); }

void CMyDoc::RefreshView() {
  CGradeCj* grade = GetCurGrade();
  if (!grade || grade->m_nCurClass < 0) return;
  m_pHost->ShowCurrentTable();
  m_pHost->InvalidateTitle();
}

void CMyDoc::ShowDocument() {
  m_pHost->ShowCurrentTable();
  m_pHost->LayoutGrids();
  m_pHost->InvalidateTitle();
}

int CMyDoc::PromptSave() {
  if (m_strPath.empty() || !m_bModified) return 1;
  const int answer = GetUserInterface().MessageBox("是否存盘?", IUserInterface::MB_YESNOCANCEL);
  if (answer == IUserInterface::IDNO) return 1;
  // Going back keeps everything typed since the last save.
  if (answer == IUserInterface::IDCANCEL) return 0;
  // A Save As dialog given up is going back too: nothing was written.
  return SaveDocument() == SaveOutcome::Saved ? 1 : 0;
}

int CMyDoc::OnFileNew() {
  if (!m_strPath.empty() && !OnFileClose()) return 0;
  return NewGradeTable();
}

int CMyDoc::NewGradeTable() {
  CNewFileSettings settings;
  if (!m_pHost->RunNewFileWizard(settings)) {
    UpdateTitle();
    return 0;
  }
  CGradeCj* grade = GetGrade(settings.m_nGrade);
  if (!grade || settings.m_nClass < 0 || settings.m_nClass >= CGradeCj::kSlots || settings.m_nCount < 0) {
    UpdateTitle();
    return 0;
  }
  std::vector<const CFieldRecord*> fields;
  for (const auto& record : settings.m_fields)
    if (record) fields.push_back(record.get());
  // The same rules as every other way a field comes in.
  if (const std::string refusal = CheckNewFields(fields); !refusal.empty()) {
    Message(refusal);
    UpdateTitle();
    return 0;
  }
  m_nCurGrade = settings.m_nGrade;
  for (const CFieldRecord* record : fields) grade->AddFieldCopy(*record);
  grade->SetDefaultBands();
  auto table = std::make_unique<CCjTable>();
  table->SetColumnCount(grade->GetFieldCount());
  table->SetRowCount(settings.m_nCount);
  grade->AttachClass(std::move(table), settings.m_nClass);

  m_strPath = kNewFilePath;
  UpdateTitle();
  ShowDocument();
  RefreshTree();
  m_bModified = 1;
  RebuildBandMenu();
  return 1;
}

int CMyDoc::OnFileOpen() {
  const std::string path = m_pHost->ChooseOpenFile(kFileFilter);
  if (path.empty()) return 0;
  if (!m_strPath.empty() && !OnFileClose()) return 0;
  return OpenFileByPath(path);
}

int CMyDoc::OpenFileByPath(const std::string& path) {
  if (core::PathMissing(path)) {
    Message(core::FormatMessage("%s 不存在!", {path}));
    return 0;
  }
  return OpenFile(path);
}

namespace {
// The stored band texts of the numeric fields that cannot be read.
std::string UnreadableBands(const CMyDoc& doc) {
  CUnreadableBands unreadable;
  for (int g = 0; g < CMyDoc::kGrades; ++g) {
    const CGradeCj& grade = *doc.GetGrade(g);
    for (int i = 0; i < grade.GetFieldCount(); ++i) {
      const CFieldRecord& field = *grade.GetField(i);
      if (field.IsNumeric()) unreadable.Check(grade.m_strName + " " + field.m_szName, field.m_szBands);
    }
  }
  return unreadable.Message();
}

}  // namespace

std::string CMyDoc::FieldNameWords() const {
  CFieldNameWords words;
  for (const auto& grade : m_grades) words.Check(grade->m_strName, grade->m_fields);
  return words.Message(kRenameInVelmar);
}

int CMyDoc::OpenFile(const std::string& path) {
  std::string bytes, reason;
  if (!core::ReadWholeFile(path, bytes, &reason, gradefile::kMaxGradeFileBytes)) {
    Message(gradefile::CannotOpenMessage(path, reason));
    return 0;
  }
  bool inDoubt = false;
  if (!ReadGradeFile(bytes, &inDoubt)) return 0;
  m_strDoubtfulFile = inDoubt ? path : std::string();
  m_pHost->AddRecentFile(path);
  m_strPath = path;
  UpdateTitle();
  RefreshTree();
  ShowDocument();
  m_bModified = 0;
  // Said once, here: each edit of a row then quietly empties those columns.
  const std::string unreadable = UnreadableFormulas();
  if (!unreadable.empty()) Message(kUnreadableFormulas + unreadable);
  const std::string bands = UnreadableBands(*this);
  if (!bands.empty()) Message(bands);
  const std::string names = FieldNameWords();
  if (!names.empty()) Message(names);
  return 1;
}

int CMyDoc::OpenRecentFile(const std::string& path) {
  if (!m_strPath.empty() && !OnFileClose()) return 0;
  return OpenFileByPath(path);
}

CMyDoc::DoubtAnswer CMyDoc::AskBeforeSavingOver(const std::string& path) const {
  if (!core::SameFile(path, m_strDoubtfulFile)) return DoubtAnswer::Save;
  switch (GetUserInterface().MessageBox(gradefile::SaveOverDoubtQuestion(m_strDoubtfulFile, "班级、学生和成绩"),
                                        IUserInterface::MB_YESNOCANCEL)) {
    case IUserInterface::IDNO: return DoubtAnswer::Save;
    case IUserInterface::IDCANCEL: return DoubtAnswer::Cancel;
    default: return DoubtAnswer::SaveElsewhere;
  }
}

CMyDoc::SaveOutcome CMyDoc::SaveDocument() {
  if (m_strPath.empty()) return SaveOutcome::Cancelled;
  if (m_strPath == kNewFilePath) return SaveDocumentAs();
  switch (AskBeforeSavingOver(m_strPath)) {
    case DoubtAnswer::Cancel: return SaveOutcome::Cancelled;
    case DoubtAnswer::SaveElsewhere: return SaveDocumentAs();
    case DoubtAnswer::Save: break;
  }
  return WriteGradeFile(m_strPath) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

CMyDoc::SaveOutcome CMyDoc::SaveDocumentAs() {
  std::string path;
  // The file that holds what was not read is chosen only when the user
  // says so; saving elsewhere asks for another name.
  for (DoubtAnswer answer = DoubtAnswer::SaveElsewhere; answer == DoubtAnswer::SaveElsewhere;) {
    path = m_pHost->ChooseSaveFile("cj", kFileFilter);
    if (path.empty()) return SaveOutcome::Cancelled;
    answer = AskBeforeSavingOver(path);
    if (answer == DoubtAnswer::Cancel) return SaveOutcome::Cancelled;
  }
  if (!WriteGradeFile(path)) return SaveOutcome::Failed;
  m_strPath = path;
  UpdateTitle();
  return SaveOutcome::Saved;
}

int CMyDoc::OnFileSave() { return SaveDocument() == SaveOutcome::Saved ? 1 : 0; }

int CMyDoc::OnFileSaveAs() {
  if (m_strPath.empty()) return 0;
  return SaveDocumentAs() == SaveOutcome::Saved ? 1 : 0;
}

int CMyDoc::OnFileClose() {
  if (!PromptSave()) return 0;
  m_strPath.clear();
  m_strPassword.clear();
  m_bModified = 0;
  m_bOpenAtFirstDraw = false;
  m_strDoubtfulFile.clear();
  for (auto& grade : m_grades) grade->Clear();
  m_pHost->ClearView();
  m_nCurGrade = -1;
  RefreshTree();
  UpdateTitle();
  return 1;
}

int CMyDoc::ShowStartDialog() {
  CStartChoice choice;
  if (!m_pHost->RunStartDialog(choice)) return 1;
  if (choice.m_nMode == 0) {
    OnFileNew();
  } else if (choice.m_nMode == 2) {
    if (choice.m_nResult < 0) OnFileOpen();
    else OpenFileByPath(m_pHost->GetStartListEntry(choice.m_nResult));
  }
  return 1;
}

void CMyDoc::SetCommandLinePath(const std::string& path) {
  m_strPath = path;
  m_bOpenAtFirstDraw = !path.empty();
}

int CMyDoc::OpenCommandLinePath() {
  if (!m_bOpenAtFirstDraw) return 0;
  m_bOpenAtFirstDraw = false;
  const std::string path = m_strPath;
  m_strPath.clear();
  return OpenFileByPath(path);
}

int CMyDoc::GetClassCount() const {
  CGradeCj* grade = GetCurGrade();
  return grade ? grade->m_nClassCount : 0;
}

int CMyDoc::CountClasses() const {
  CGradeCj* grade = GetCurGrade();
  if (!grade) return 0;
  int n = 0;
  for (const auto& cls : grade->m_classes)
    if (cls) ++n;
  return n;
}

// ---- current class properties and file password ---------------------------

bool CMyDoc::SameFields(const CGradeCj& a, const CGradeCj& b) {
  if (a.GetFieldCount() != b.GetFieldCount()) return false;
  for (int i = 0; i < a.GetFieldCount(); ++i)
    if (a.GetField(i)->DiffMask(*b.GetField(i)) != "0000000") return false;
  return true;
}

bool CMyDoc::CheckClassProperties(int gradeIndex, int slot, int count, const std::string& headTeacher) {
  CGradeCj* from = GetCurGrade();
  CGradeCj* to = GetGrade(gradeIndex);
  const int current = from ? from->m_nCurClass : -1;
  const CCjTable* table = from ? from->GetClass(current) : nullptr;
  if (!table || !to || slot < 0 || slot >= CGradeCj::kSlots) return false;
  // The bound is for a new count only: a larger class read from a file
  // keeps its students while its other properties change.
  if (count != table->GetRowCount() && (count < 1 || count > kMaxClassStudents)) return false;
  if (!FitsGradeFile(core::ReadName(headTeacher))) {
    Message("班主任姓名太长!");
    return false;
  }
  const bool moves = to != from || slot != current;
  if (moves && to->GetClass(slot)) {
    Message(core::FormatMessage("%s(%d)班己存在", {to->m_strName, core::FormatInt(slot + 1)}));
    return false;
  }
  // The classes of a grade share its fields: a class only joins classes
  // whose columns mean the same.
  if (to != from && to->m_nClassCount > 0 && !SameFields(*from, *to)) {
    Message(core::FormatMessage("%s的科目与本班不同，不能转入该年级!", {to->m_strName}));
    return false;
  }
  return true;
}

int CMyDoc::ApplyClassProperties(int gradeIndex, int slot, int count, const std::string& typedHeadTeacher) {
  const std::string headTeacher = core::ReadName(typedHeadTeacher);
  // Everything is checked before anything changes: a refusal keeps the
  // class's rows as they were.
  if (!CheckClassProperties(gradeIndex, slot, count, headTeacher)) return CLASS_REFUSED;
  CGradeCj* from = GetCurGrade();
  CGradeCj* to = GetGrade(gradeIndex);
  const int current = from->m_nCurClass;
  CCjTable* table = from->GetClass(current);
  const bool moves = to != from || slot != current;
  const bool sameFields = SameFields(*from, *to);
  if (!moves && count == table->GetRowCount() && headTeacher == table->m_strHeadTeacher) return CLASS_UNCHANGED;

  table->SetRowCount(count);
  // Students cut off leave the ranking.
  formula::CClassRecalc(*table).RecalcAll();
  table->m_strHeadTeacher = headTeacher;
  if (moves) {
    std::unique_ptr<CCjTable> moved = from->DetachClass(current);
    if (to != from) {
      from->m_nCurClass = from->FirstClass();
      if (!sameFields) {
        // A grade without classes: whatever fields it kept are
        // replaced by the class's own.
        to->Clear();
        for (const auto& field : from->m_fields) to->AddFieldCopy(*field);
        to->SetDefaultBands();
      }
      m_nCurGrade = gradeIndex;
    }
    to->AttachClass(std::move(moved), slot);
  }
  m_bModified = 1;
  RefreshTree();
  RefreshView();
  if (to != from) RebuildBandMenu();
  return CLASS_CHANGED;
}

int CMyDoc::SetFilePassword(const std::string& password) {
  if (password == m_strPassword) return 1;
  m_strPassword = password;
  m_bModified = 1;
  return 1;
}

// ---- field edits -----------------------------------------------------------

std::unique_ptr<CFieldRecord> CMyDoc::ParseFieldSpec(std::string_view spec, int& position) {
  // The position must be a whole signed number; the record parser itself
  // reads it the lenient way.
  const std::size_t comma = spec.find(',');
  int checked = 0;
  if (comma == std::string_view::npos || !ReadPosition(spec.substr(0, comma), checked)) return nullptr;
  int parsed = 0;
  auto record = ::ParseFieldSpec(spec, parsed);
  if (record) position = checked;
  return record;
}

int CMyDoc::RejectCommand(const std::string& shown) {
  Message(shown);
  return 0;
}

int CMyDoc::ExecuteCommand(const std::string& command) {
  std::string text = command;
  CGradeCj* grade = GetCurGrade();
  const int count = grade ? grade->GetFieldCount() : 0;

  static constexpr std::string_view kPositionPrefixes[] = {"MoveLeft(", "MoveRight(", "DeleteField("};
  for (int k = 0; k < 3; ++k) {
    const std::string_view prefix = kPositionPrefixes[k];
    if (!HasCommandPrefix(text, prefix)) continue;
    text = core::ReplaceAll(core::ReplaceAll(text, prefix, ""), ")", "");
    int n = 0;
    if (!ReadPosition(text, n) || n < 0 || n >= count) return RejectCommand(text);
    if (k == 0) MoveFieldLeft(n);
    else if (k == 1) MoveFieldRight(n);
    else DeleteField(n);
    return 1;
  }

  static constexpr std::string_view kSpecPrefixes[] = {"InsertFieldBefor(", "InsertFieldAfter(", "ModiField("};
  for (int k = 0; k < 3; ++k) {
    const std::string_view prefix = kSpecPrefixes[k];
    if (!HasCommandPrefix(text, prefix)) continue;
    text = core::RemoveBlanks(core::ReplaceAll(text, prefix, ""));
    if (text.empty()) continue;
    text.back() = ',';
    int pos = -1;
    auto record = ParseFieldSpec(text, pos);
    if (!record) continue;
    // A name longer than a record holds is refused, not cut.
    if (const std::string name = SpecName(text); name != record->m_szName) {
      Message(CheckFieldName(name, {}));
      return k == 2 ? 1 : 0;
    }
    // A refused insert says so: the caller must not give its teacher to
    // the field that is there.
    if (k == 0) {
      if (pos < 0 || pos > count) return RejectCommand(text);
      return InsertField(pos, std::move(record));
    } else if (k == 1) {
      if (pos < 0 || pos + 1 > count) return RejectCommand(text);
      return InsertField(pos + 1, std::move(record));
    } else {
      if (pos < 0 || pos >= count) return RejectCommand(text);
      ModifyField(pos, *record);
    }
    return 1;
  }
  return RejectCommand(text);
}

void CMyDoc::AfterFieldEdit(CGradeCj& grade) {
  // The field list is part of the file: an edit must not be lost at Close.
  m_bModified = 1;
  // A new, changed or removed formula changes results in every class.
  formula::RecalcGrade(grade);
  if (grade.m_nCurClass >= 0) m_pHost->ReloadClassGrid();
  m_pHost->FieldsChanged();
  // The band items carry field indexes and names.
  RebuildBandMenu();
}

int CMyDoc::MoveFieldLeft(int n) {
  CGradeCj* grade = GetCurGrade();
  if (!grade || n <= 0 || n >= grade->GetFieldCount()) return 0;
  grade->MoveFieldLeft(n);
  AfterFieldEdit(*grade);
  return 1;
}

int CMyDoc::MoveFieldRight(int n) {
  CGradeCj* grade = GetCurGrade();
  if (!grade || n < 0 || n >= grade->GetFieldCount() - 1) return 0;
  grade->MoveFieldRight(n);
  AfterFieldEdit(*grade);
  return 1;
}

int CMyDoc::DeleteField(int n) {
  CGradeCj* grade = GetCurGrade();
  if (!grade || n < 0 || n >= grade->GetFieldCount()) return 0;
  // The formulas that read the field would go on reading nothing, quietly.
  const std::vector<std::string> users = grade->FieldsNaming(n);
  if (!users.empty()) {
    std::string list;
    for (const std::string& name : users) list += (list.empty() ? "“" : "、“") + name + "”";
    const std::string& name = grade->GetField(n)->m_szName;
    const std::string question = core::FormatMessage(
        "%s的计算公式用到了“%s”，删除后这些公式将不再计算“%s”。\n\n是否仍要删除“%s”?", {list, name, name, name});
    if (GetUserInterface().MessageBox(question, IUserInterface::MB_YESNO) == IUserInterface::IDNO) return 0;
  }
  grade->DeleteField(n);
  AfterFieldEdit(*grade);
  return 1;
}

int CMyDoc::InsertField(int pos, std::unique_ptr<CFieldRecord> record) {
  CGradeCj* grade = GetCurGrade();
  if (!grade || !record || pos < 0 || pos > grade->GetFieldCount()) return 0;
  // Formulas find a field by name: a second field of a name would take them over.
  std::string refusal = grade->CheckFieldName(-1, record->m_szName);
  if (refusal.empty()) refusal = CheckFieldFullScore(*record, nullptr);
  if (!refusal.empty()) {
    Message(refusal);
    return 0;
  }
  grade->InsertField(pos, std::move(record));
  AfterFieldEdit(*grade);
  return 1;
}

int CMyDoc::ModifyField(int pos, const CFieldRecord& record) {
  CGradeCj* grade = GetCurGrade();
  if (!grade || pos < 0 || pos >= grade->GetFieldCount()) return 0;
  std::string refusal = grade->CheckFieldName(pos, record.m_szName);
  if (refusal.empty()) refusal = CheckFieldFullScore(record, grade->GetField(pos));
  if (refusal.empty()) refusal = grade->CheckRename(pos, record.m_szName);
  if (!refusal.empty()) {
    Message(refusal);
    return 0;
  }
  const std::string mask = grade->ModifyField(pos, record);
  if (mask != "0000000") m_bModified = 1;
  if (mask.compare(0, 5, "00000") == 0) {
    // The columns stay; a new formula changes only results.
    if (formula::RecalcGrade(*grade) && grade->m_nCurClass >= 0) m_pHost->ReloadClassGrid();
    // A field with a formula is no longer typed, one without it is.
    if (mask != "0000000") m_pHost->FieldsChanged();
    return 0;
  }
  AfterFieldEdit(*grade);
  return 1;
}

void CMyDoc::RebuildBandMenu() { m_pHost->RebuildBandMenu(); }

void CMyDoc::SetCurGrade(int index) {
  if (index == m_nCurGrade) return;
  m_nCurGrade = index;
  // Each grade has fields of its own: an item must open the subject it names.
  RebuildBandMenu();
}

std::string CMyDoc::BrowseFolder(const std::string& prompt) { return m_pHost->BrowseFolder(prompt); }
