// Import of Velmar grade files into a school of the summary.
#include <algorithm>

#include "model/GradeFileParser.h"
#include "model/NonNumberFields.h"
#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "summary/model/GradeImport.h"
#include "summary/model/TovikDoc.h"

namespace tovik {

namespace {

const char* const kFieldsDiffer = "班级表的字段与汇总文件的字段不一致,不能导入";
const char* const kNoClassOfGrade = "文件中没有%s的班级,不能导入";
const char* const kNoSchoolName = "请选择或输入学校名";
const char* const kBadSchoolName = "学校名不规范,请重输";
const char* const kClassHeld = "%s%s己存在";    // school name, class label
constexpr std::size_t kMinSchoolNameBytes = 8;  // four Chinese characters
constexpr std::size_t kMaxSchoolNameBytes = 255;

class CImportPassword : public IImportPassword {
 public:
  explicit CImportPassword(ISummaryHost& host) : m_host(host) {}
  bool CheckPassword(const std::string& stored) override { return m_host.AskPassword(stored); }

 private:
  ISummaryHost& m_host;
};

ImportedSection* FindSection(ImportedGradeFile& file, int grade) {
  for (ImportedSection& section : file.m_sections)
    if (section.m_nGrade == grade) return &section;
  return nullptr;
}

// Takes out the classes the school holds already (by label): imported
// again, their students would count twice in every rank and average. The
// message names each one; empty when none was held.
std::string DropClassesHeld(const CSchool& school, std::vector<std::unique_ptr<CCjTable>>& classes) {
  std::string message;
  auto held = [&school, &message](const std::unique_ptr<CCjTable>& table) {
    if (!school.FindClass(table->m_strLabel)) return false;
    if (!message.empty()) message += "\n";
    message += core::FormatMessage(kClassHeld, {school.m_strName, table->m_strLabel});
    return true;
  };
  classes.erase(std::remove_if(classes.begin(), classes.end(), held), classes.end());
  return message;
}

}  // namespace

std::string CMyDoc::CheckSchoolName(const std::string& name, std::string* trimmed) {
  const std::string text = core::ReadName(name);
  if (trimmed) *trimmed = text;
  if (text.empty()) return kNoSchoolName;
  const std::size_t bytes = core::GbkLength(text);
  if (bytes < kMinSchoolNameBytes || bytes > kMaxSchoolNameBytes) return kBadSchoolName;
  return std::string();
}

CSchool* CMyDoc::FindOrAddSchool(int category, const std::string& name) {
  if (category < 0 || category >= static_cast<int>(m_categories.size())) return nullptr;
  CSchoolGroup& group = *m_categories[static_cast<std::size_t>(category)];
  if (CSchool* school = group.FindLastSchool(name)) return school;
  group.AddSchool(name);
  Changed();
  return group.m_schools.back();
}

CSchool* CMyDoc::ChooseSchoolForFile(const std::string& path) {
  int category = -1;
  std::string name;
  if (!m_pHost->ChooseSchool(path, category, name)) return nullptr;
  if (category < 0 || category >= static_cast<int>(m_categories.size())) return nullptr;
  std::string trimmed;
  const std::string refusal = CheckSchoolName(name, &trimmed);
  if (!refusal.empty()) {
    Message(refusal);
    return nullptr;
  }
  m_nCurCategory = category;
  return FindOrAddSchool(category, trimmed);
}

int CMyDoc::OnImportClasses() {
  if (m_strPath.empty()) return OnFileOpen();
  const std::string path = m_pHost->ChooseOpenFile(kGradeFileFilter);
  if (path.empty()) return 0;
  std::string bytes, reason;
  if (!core::ReadWholeFile(path, bytes, &reason, gradefile::kMaxGradeFileBytes)) {
    Message(gradefile::CannotOpenMessage(path, reason));
    return 0;
  }
  return ImportGradeFile(bytes, path);
}

int CMyDoc::ImportGradeFile(std::string_view bytes, const std::string& path) {
  if (m_nGrade < 0) return 0;
  ImportedGradeFile file;
  CImportPassword password(*m_pHost);
  core::ReadPlace stopped;
  const ImportStatus status = ParseGradeFileForImport(bytes, m_nGrade, file, &password, &stopped);
  if (status != ImportStatus::Ok) {
    const std::string text = ImportStatusMessage(status);
    if (status == ImportStatus::Corrupt) m_pHost->MessageWithDetail(text, gradefile::StoppedAtLine(stopped));
    else if (!text.empty()) Message(text);
    return 0;
  }
  if (file.m_pDoubt) m_pHost->MessageWithDetail(file.m_pDoubt, gradefile::DoubtAtLine(stopped));
  ImportedSection* own = FindSection(file, m_nGrade);
  if (!own || own->m_classes.empty()) {
    // Nothing of another grade may shape the summary: its fields would
    // refuse the right file later.
    Message(core::FormatMessage(kNoClassOfGrade, {GradeName(m_nGrade)}));
    return 0;
  }
  // An older Velmar took a field's name as typed, an empty one, one another
  // field has too or one the rule refuses now: such a file still comes in,
  // but is said before the summary takes anything of it, so that the school
  // choice that follows can still give it up (and a refusal below, of fields
  // that differ, is understood).
  SayFieldNames(own->m_fields);
  const bool fieldSetEmpty = m_pFieldSet->GetCount() == 0;
  // Every class of the summary has one column per field of the set.
  if (!fieldSetEmpty && !m_pFieldSet->SameColumns(own->m_fields)) {
    Message(kFieldsDiffer);
    return 0;
  }
  CSchool* school = ChooseSchoolForFile(path);
  if (!school) return 0;
  const std::string held = DropClassesHeld(*school, own->m_classes);
  if (!held.empty()) Message(held);
  if (own->m_classes.empty()) return 0;
  // The fields come with the first classes imported, from their own grade.
  const bool fieldsTaken = fieldSetEmpty;
  if (fieldsTaken)
    for (const auto& record : own->m_fields) m_pFieldSet->AddCopy(*record);
  school->m_pFieldSet = m_pFieldSet.get();
  // Numeric cells take what a user could type into them, so that no text
  // ranks as 0.
  CNonNumberFields left;
  for (auto& table : own->m_classes) {
    table->SetFieldSet(m_pFieldSet.get());
    left.KeepNumbersOnly(*table, school->m_strName + table->m_strLabel);
    school->AddClass(std::move(table));
  }
  // One sort per import; only the school's category changes.
  school->BuildSortedRows();
  if (fieldsTaken) {
    RecomputeAllCategories();
  } else {
    school->ComputeStatistics();
    m_categories[static_cast<std::size_t>(m_nCurCategory)]->AggregateStatistics();
  }
  m_pFieldSet->SetDefaultBands();
  RebuildBandMenu();
  Changed();
  if (left.Count() > 0) Message(left.Message());
  return 1;
}

}  // namespace tovik
