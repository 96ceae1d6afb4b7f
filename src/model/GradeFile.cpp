// The grade file ".cj": writer, reader, one file per class and the import of
// classes from another grade file.
#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/CjTable.h"
#include "model/ClassRecalc.h"
#include "model/FieldNameWords.h"
#include "model/FormulaEngine.h"
#include "model/GradeFileParser.h"
#include "model/LengthString.h"
#include "model/NonNumberFields.h"
#include "model/UserInterface.h"
#include "model/VelmarDoc.h"
#include "platform/core/Binary.h"
#include "platform/core/FileIo.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace {

static_assert(gradefile::kGradeFileGrades == CMyDoc::kGrades, "a grade file holds every grade of the document");

const char* const kTeachers = "字段数与教师数不一致";
const char* const kCannotSave = "无法保存文件 %s";

void Message(const std::string& text) { GetUserInterface().MessageBox(text, IUserInterface::MB_OK); }

// The document's host asks for a stored password.
class CHostPassword : public gradefile::IPasswordCheck {
 public:
  explicit CHostPassword(IDocumentHost& host) : m_host(host) {}
  bool CheckPassword(const std::string& stored) override { return m_host.AskPassword(stored); }

 private:
  IDocumentHost& m_host;
};

// Parses the whole file, asking for the password on the way. A message for
// every refusal except a cancelled password prompt.
bool ParseWithMessages(std::string_view bytes, float ownVersion, IDocumentHost& host,
                       gradefile::ParsedGradeFile& file) {
  CHostPassword password(host);
  gradefile::GradeFileParseOptions options;
  options.m_fOwnVersion = ownVersion;
  core::ReadPlace stopped;
  const gradefile::GradeFileStatus status = gradefile::ParseGradeFile(bytes, &password, file, options, &stopped);
  if (status == gradefile::GradeFileStatus::Ok) {
    if (file.m_pDoubt) GetUserInterface().MessageWithDetail(file.m_pDoubt, gradefile::DoubtAtLine(stopped));
    return true;
  }
  const std::string text = gradefile::GradeFileStatusMessage(status);
  if (status == gradefile::GradeFileStatus::Corrupt)
    GetUserInterface().MessageWithDetail(text, gradefile::StoppedAtLine(stopped));
  else if (!text.empty()) Message(text);
  return false;
}

// Classes are attached in slot order, whatever order the file lists them in,
// so the last slot becomes the current class as it does after the writer
// has put them in order.
void SortBySlot(std::vector<gradefile::ParsedClass>& classes) {
  std::sort(classes.begin(), classes.end(),
            [](const gradefile::ParsedClass& a, const gradefile::ParsedClass& b) { return a.m_nSlot < b.m_nSlot; });
}

// A record from the file goes into the grade as a copy that keeps its stored
// score-band text.
void AddStoredField(CGradeCj& grade, const CFieldRecord& record) {
  grade.AddFieldCopy(record);
  grade.GetField(grade.GetFieldCount() - 1)->SetBands(record.m_szBands);
}

// ---- writing -----------------------------------------------------------------

void WriteTemplate(core::ByteWriter& out, const CDataTable* table, bool withSpans) {
  if (!table) {
    out.WriteInt32(0);
    return;
  }
  out.WriteInt32(1);
  out.WriteInt32(table->GetRowCount());
  out.WriteInt32(table->GetColumnCount());
  for (int r = 0; r < table->GetRowCount(); ++r) {
    for (int c = 0; c < table->GetColumnCount(); ++c) {
      const CDataCell* cell = table->GetCell(r, c);
      WriteLengthString(out, cell ? std::string_view(cell->m_strText) : std::string_view());
      if (withSpans) {
        out.WriteInt32(cell ? cell->m_nRowSpan : 0);
        out.WriteInt32(cell ? cell->m_nColSpan : 0);
      }
    }
  }
}

void WriteClass(core::ByteWriter& out, CCjTable& cls, int n) {
  out.WriteInt32(1);
  out.WriteInt32(cls.m_nClassNo);
  WriteLengthString(out, cls.m_strLabel);
  WriteLengthString(out, cls.m_strHeadTeacher);
  for (int i = 0; i < n; ++i) WriteLengthString(out, cls.m_teachers[static_cast<std::size_t>(i)]);
  cls.ComputeClassRanks();
  out.WriteInt32(cls.GetRowCount());
  for (int r = 0; r < cls.GetRowCount(); ++r) {
    const CDataRow* row = cls.GetRow(r);
    WriteLengthString(out, row->m_strComment);
    out.WriteInt32(row->m_bSelected);
    for (int c = 0; c < n; ++c) {
      const CDataCell* cell = row->GetCell(c);
      if (!cell) {
        WriteLengthString(out, std::string_view());
        out.WriteInt32(0);
        out.WriteInt32(0);
        continue;
      }
      WriteLengthString(out, cell->m_strText);
      out.WriteInt32(cell->m_nClassRank);
      out.WriteInt32(cell->m_nGradeRank);
    }
  }
}

// The size of the file near enough that the buffer never has to grow: a
// buffer that grows copies itself into one twice as large, which would make
// the writer's peak memory three times the file. A string's GBK form is
// rarely longer than its UTF-8 form (Chinese: two bytes for three), so the
// texts' own sizes and a margin for the rest serve. Room reserved and not
// written costs no memory.
std::size_t EstimateSize(const CMyDoc& doc) {
  std::size_t size = 64;
  auto templateSize = [](const CDataTable* table) {
    std::size_t bytes = 12;
    if (!table) return bytes;
    for (int r = 0; r < table->GetRowCount(); ++r)
      for (const CDataCell& cell : table->GetRow(r)->m_cells) bytes += 12 + cell.m_strText.size();
    return bytes;
  };
  for (const auto& grade : doc.m_grades) {
    size += 12 + grade->m_fields.size() * CFieldRecord::kImageSize + CGradeCj::kSlots * 4;
    size += templateSize(grade->m_pClassTemplate.get()) + templateSize(grade->m_pSubjectTemplate.get()) +
            templateSize(grade->m_pTeacherTemplate.get());
    for (const auto& cls : grade->m_classes) {
      if (!cls) continue;
      size += 64 + cls->m_strLabel.size() + cls->m_strHeadTeacher.size();
      for (const std::string& teacher : cls->m_teachers) size += 4 + teacher.size();
      for (int r = 0; r < cls->GetRowCount(); ++r) {
        const CDataRow* row = cls->GetRow(r);
        size += 8 + row->m_strComment.size();
        for (const CDataCell& cell : row->m_cells) size += 12 + cell.m_strText.size();
      }
    }
  }
  return size + size / 8;
}

}  // namespace

// ---- CMyDoc: writer ------------------------------------------------------------

bool CMyDoc::TeachersMatch(int onlyGrade, int onlySlot) const {
  for (int g = 0; g < kGrades; ++g) {
    if (onlyGrade >= 0 && g != onlyGrade) continue;
    const CGradeCj& grade = *m_grades[static_cast<std::size_t>(g)];
    for (int s = 0; s < CGradeCj::kSlots; ++s) {
      if (onlySlot >= 0 && s != onlySlot) continue;
      const CCjTable* cls = grade.GetClass(s);
      if (cls && cls->m_teachers.size() != grade.m_fields.size()) return false;
    }
  }
  return true;
}

void CMyDoc::EncodeFile(std::string& bytes, int onlyGrade, int onlySlot) {
  core::ByteWriter out;
  out.Reserve(EstimateSize(*this));
  out.WriteInt32(gradefile::kGradeFileMagic);
  out.WriteFloat(m_fVersion);
  WriteLengthString(out, m_strPassword);
  out.WriteInt32(onlyGrade >= 0 ? onlyGrade : m_nCurGrade);
  for (int g = 0; g < kGrades; ++g) {
    CGradeCj& grade = *m_grades[static_cast<std::size_t>(g)];
    out.WriteInt32(grade.m_nCurClass);
    const bool whole = onlyGrade < 0;
    const int count = whole ? grade.m_nClassCount : (g == onlyGrade ? 1 : 0);
    out.WriteInt32(count);
    if (count == 0) continue;
    grade.ComputeGradeRanks();
    // A class written on its own keeps the ranks it has in its whole grade.
    out.WriteInt32(whole ? grade.m_bKeepGradeRanks : 1);
    WriteTemplate(out, grade.m_pClassTemplate.get(), true);
    WriteTemplate(out, grade.m_pSubjectTemplate.get(), false);
    WriteTemplate(out, grade.m_pTeacherTemplate.get(), false);
    const int n = grade.GetFieldCount();
    out.WriteInt32(n);
    for (const auto& record : grade.m_fields) out.WriteBytes(record->ToImage());
    for (int s = 0; s < CGradeCj::kSlots; ++s) {
      CCjTable* cls = grade.GetClass(s);
      if (cls && (whole || s == onlySlot)) WriteClass(out, *cls, n);
      else out.WriteInt32(0);
    }
  }
  bytes = out.Take();
}

int CMyDoc::EncodeGradeFile(std::string& bytes) {
  if (!TeachersMatch(-1, -1)) {
    Message(kTeachers);
    return 0;
  }
  EncodeFile(bytes, -1, -1);
  return 1;
}

int CMyDoc::SaveBytes(const std::string& path, const std::string& bytes) {
  std::string reason;
  if (!core::SaveFileAtomically(path, bytes, &reason)) {
    Message(core::FormatMessage(kCannotSave, {path}) + "\n" + reason);
    return 0;
  }
  return 1;
}

int CMyDoc::WriteGradeFile(const std::string& path) {
  std::string bytes;
  if (!EncodeGradeFile(bytes) || !SaveBytes(path, bytes)) return 0;
  m_bModified = 0;
  // Saved over the doubtful file as the user chose, or elsewhere: the
  // document is no longer the one whose file holds what was not read.
  m_strDoubtfulFile.clear();
  m_pHost->AddRecentFile(path);
  return 1;
}

int CMyDoc::WriteClassFile(int grade, int slot, const std::string& folder) {
  CGradeCj* g = GetGrade(grade);
  CCjTable* cls = g ? g->GetClass(slot) : nullptr;
  if (!cls) return 0;
  if (!TeachersMatch(grade, slot)) {
    Message(kTeachers);
    return 0;
  }
  std::string bytes;
  EncodeFile(bytes, grade, slot);
  return SaveBytes(folder + "/" + cls->m_strLabel + ".cj", bytes);
}

int CMyDoc::StoreClassesSeparately() {
  if (GetClassCount() < 2) return 0;
  const std::string chosen = BrowseFolder("请选择路径: ");
  if (chosen.empty()) return 0;
  int written = 0;
  for (int g = 0; g < kGrades; ++g) {
    CGradeCj& grade = *m_grades[static_cast<std::size_t>(g)];
    if (grade.m_nClassCount == 0) continue;
    const std::string folder = chosen + "/" + grade.m_strName;
    if (!core::DirectoryExists(folder)) {
      std::error_code error;
      std::filesystem::create_directory(std::filesystem::u8path(folder), error);
    }
    for (int s = 0; s < CGradeCj::kSlots; ++s)
      if (grade.GetClass(s)) written += WriteClassFile(g, s, folder);
  }
  return written > 0 ? 1 : 0;
}

int CMyDoc::OnStoreClassesSeparately() {
  if (!GetCurGrade() || GetClassCount() < 2) return 0;
  return StoreClassesSeparately();
}

// ---- CMyDoc: reader ------------------------------------------------------------

int CMyDoc::ReadGradeFile(std::string_view bytes, bool* inDoubt) {
  auto file = std::make_unique<gradefile::ParsedGradeFile>();
  if (!ParseWithMessages(bytes, m_fVersion, *m_pHost, *file)) return 0;
  if (inDoubt) *inDoubt = file->m_bContentMayBeUnread;
  TakeGradeFile(*file);
  return 1;
}

std::string CMyDoc::UnreadableFormulas() const {
  std::string lines;
  for (const auto& grade : m_grades) {
    if (grade->m_nClassCount == 0) continue;
    const std::vector<std::string> names = FieldNames(grade->m_fields);
    for (const auto& field : grade->m_fields) {
      const std::string fault = formula::UnreadableFormulaFault(field->m_szFormula, names);
      if (!fault.empty()) lines += "\n" + grade->m_strName + " " + field->m_szName + "：" + fault;
    }
  }
  return lines;
}

void CMyDoc::TakeGradeFile(gradefile::ParsedGradeFile& file) {
  std::array<std::unique_ptr<CGradeCj>, kGrades> grades;
  for (int g = 0; g < kGrades; ++g) {
    gradefile::ParsedGradeSection& parsed = file.m_sections[static_cast<std::size_t>(g)];
    auto grade = std::make_unique<CGradeCj>(GradeName(g));
    grade->m_nGradeNo = g + 1;
    grade->m_pDoc = this;
    grade->m_nCurClass = parsed.m_nCurClass;
    if (parsed.m_nClassCount != 0) {
      grade->m_bKeepGradeRanks = parsed.m_bKeepGradeRanks;
      grade->m_pClassTemplate = std::move(parsed.m_templates[0]);
      grade->m_pSubjectTemplate = std::move(parsed.m_templates[1]);
      grade->m_pTeacherTemplate = std::move(parsed.m_templates[2]);
      for (const auto& record : parsed.m_fields) AddStoredField(*grade, *record);
      grade->SetDefaultBands();
      SortBySlot(parsed.m_classes);
      for (gradefile::ParsedClass& cls : parsed.m_classes) grade->AttachClass(std::move(cls.m_pTable), cls.m_nSlot);
    }
    // A stored current class names a class only when one was read.
    if (grade->m_nClassCount == 0) grade->m_nCurClass = -1;
    grades[static_cast<std::size_t>(g)] = std::move(grade);
  }
  m_grades.swap(grades);
  m_strPassword = file.m_strPassword;
  m_nCurGrade = file.m_nCurGrade;
  RebuildBandMenu();
}

// ---- CMyDoc: import --------------------------------------------------------------

int CMyDoc::OnImportClasses() {
  const std::string path = m_pHost->ChooseOpenFile(kFileFilter);
  if (path.empty()) return 0;
  std::string bytes, reason;
  if (!core::ReadWholeFile(path, bytes, &reason, gradefile::kMaxGradeFileBytes)) {
    Message(gradefile::CannotOpenMessage(path, reason));
    return 0;
  }
  return ImportClassesFrom(bytes);
}

int CMyDoc::ImportClassesFrom(std::string_view bytes) {
  // The whole source is read first: a damaged file changes nothing.
  auto file = std::make_unique<gradefile::ParsedGradeFile>();
  if (!ParseWithMessages(bytes, m_fVersion, *m_pHost, *file)) return 0;

  // What the user sees stays current: an attached class does not take the
  // place of the class (or whole grade) each grade had current. Only a
  // document that showed nothing shows the first class it gains.
  std::array<int, kGrades> current{};
  for (int g = 0; g < kGrades; ++g)
    current[static_cast<std::size_t>(g)] = m_grades[static_cast<std::size_t>(g)]->m_nCurClass;
  const bool shown = GetCurGrade() && GetCurGrade()->m_nClassCount > 0;
  int firstGrade = -1, firstSlot = -1;
  CNonNumberFields left;
  // The field lists the file gives grades that had no classes; those the
  // document had were said when it was opened.
  CFieldNameWords names;
  int attached = 0;
  for (int g = 0; g < kGrades; ++g) {
    gradefile::ParsedGradeSection& parsed = file->m_sections[static_cast<std::size_t>(g)];
    // A grade that holds no class (however many it counts) brings nothing:
    // its fields and templates shape no grade.
    if (parsed.m_classes.empty()) continue;
    CGradeCj& target = *m_grades[static_cast<std::size_t>(g)];
    const bool hadClasses = target.m_nClassCount > 0;
    if (target.m_nClassCount == 0) {
      std::unique_ptr<CDataTable>* own[gradefile::kGradeFileTemplates] = {
          &target.m_pClassTemplate, &target.m_pSubjectTemplate, &target.m_pTeacherTemplate};
      for (std::size_t t = 0; t < gradefile::kGradeFileTemplates; ++t)
        if (parsed.m_templates[t] && g != m_nCurGrade) *own[t] = std::move(parsed.m_templates[t]);
      // A grade without classes takes the file's fields in place of
      // any it had, so its classes and its field list agree.
      target.m_fields.clear();
      for (const auto& record : parsed.m_fields) AddStoredField(target, *record);
      names.Check(target.m_strName, target.m_fields);
    } else {
      bool same = parsed.m_fields.size() == target.m_fields.size();
      for (std::size_t i = 0; same && i < parsed.m_fields.size(); ++i)
        same = target.m_fields[i]->DiffMask(*parsed.m_fields[i]) == "0000000";
      if (!same) {
        Message(core::FormatMessage("格式不对!%d年级数据导入失败", {core::FormatInt(g + 1)}));
        continue;
      }
    }
    SortBySlot(parsed.m_classes);
    for (gradefile::ParsedClass& cls : parsed.m_classes) {
      if (target.GetClass(cls.m_nSlot)) {
        Message(core::FormatMessage("%s(%d)班己存在", {target.m_strName, core::FormatInt(cls.m_nSlot + 1)}));
        continue;
      }
      target.AttachClass(std::move(cls.m_pTable), cls.m_nSlot);
      CCjTable& table = *target.GetClass(cls.m_nSlot);
      // Numeric cells take what a user could type into them.
      left.KeepNumbersOnly(table, target.m_strName + table.m_strLabel);
      // Imported rows keep the same rules as typed ones (no results in rows
      // nobody filled).
      formula::CClassRecalc(table).RecalcAll();
      if (firstGrade < 0) {
        firstGrade = g;
        firstSlot = cls.m_nSlot;
      }
      ++attached;
    }
    if (hadClasses) target.m_nCurClass = current[static_cast<std::size_t>(g)];
    target.SetDefaultBands();
    if (target.m_nClassCount == 0) target.m_nCurClass = -1;
  }
  if (attached == 0) return 0;
  if (!shown) {
    m_nCurGrade = firstGrade;
    GetCurGrade()->m_nCurClass = firstSlot;
  }
  m_bModified = 1;
  if (m_strPath.empty()) m_strPath = kNewFilePath;
  UpdateTitle();
  // The view may show the whole grade that just gained classes.
  ShowDocument();
  RefreshTree();
  RebuildBandMenu();
  const std::string words = names.Message(kRenameInVelmar);
  if (!words.empty()) Message(words);
  if (left.Count() > 0) Message(left.Message());
  return 1;
}
