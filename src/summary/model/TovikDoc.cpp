/*
 * Carries out the summary document's file and band commands. The document starts with ten empty
 * comparison groups and a host without windows, and every prompt, dialog, title change and view
 * refresh goes through m_pHost. Opening reads the whole file and hands the bytes to
 * ReadSummaryFile; only on success does it take the path, the doubt flag and the band and
 * field-name messages. Saving goes through ChooseFileToSave or SaveToOwnFile, which consult
 * m_strDoubtfulFile before WriteSummaryFile. New, open and recent-file commands first run
 * OnFileClose when a path is set, so PromptSave decides whether unsaved work may go.
 */
#include "summary/model/TovikDoc.h"

#include <algorithm>

#include "model/BandText.h"
#include "model/FieldNameWords.h"
#include "model/GradeFileParser.h"
#include "model/LengthString.h"
#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "summary/model/SummaryFile.h"

namespace tovik {

namespace {

// Indexed by grade 0..11, and GradeName's bound of 12 must follow this table's length.
const char* const kGradeNames[] = {
    "一年级",   "二年级",   "三年级",   "四年级",   "五年级",   "六年级",
    "初一年级", "初二年级", "初三年级", "高一年级", "高二年级", "高三年级",
};

// There is one numeral per comparison group, and the array size is kGroups, so the constructor
// makes exactly that many groups.
const char* const kGroupNumerals[CMyDoc::kGroups] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

// Used whenever no host is given: the constructor installs it, and SetHost falls back to it on
// null, so m_pHost is not left null by either.
CNullSummaryHost g_nullHost;

// The file name part of a path has an extension.
bool HasExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.rfind('.');
  // For "C:\data\a.cjl" the dot lies past the last backslash by more than one place, so the result
  // is true. For "dir.v1/file" the dot comes before the slash, so it is false. For "dir/.cjl" the
  // dot sits right after the slash, so a name that only starts with a dot counts as having no
  // extension.
  return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

}  // namespace

CMyDoc::CMyDoc() : m_pFieldSet(std::make_unique<FieldSet>()), m_pHost(&g_nullHost) {
  for (const char* numeral : kGroupNumerals) {
    // Each group is named 第 + numeral + 分组 and marked kIndex.
    auto group = std::make_unique<CSchoolGroup>(std::string("第") + numeral + "分组");
    group->m_strKind = CSchoolGroup::kIndex;
    m_groups.push_back(std::move(group));
  }
}

// ClearContents detaches the all-students table's rows before the classes that own them are freed.
CMyDoc::~CMyDoc() { ClearContents(); }

void CMyDoc::SetHost(ISummaryHost* host) { m_pHost = host ? host : &g_nullHost; }

std::string CMyDoc::GradeName(int i) { return i >= 0 && i < 12 ? kGradeNames[i] : ""; }

CNewSummarySettings CMyDoc::DefaultStartingList() {
  CNewSummarySettings list;
  list.m_categoryNames = {"省重点中学", "市重点中学"};
  list.m_schoolNames = {
      {"汀州第一中学", "汀州第二中学", "汀州第三中学", "青石桥中学", "岚溪中学", "东坪中学", "西岭中学", "南渡中学",
       "北原中学", "白沙中学", "临江中学", "松阳中学", "长汀实验中学", "明溪中学"},
      {"汀州第四中学", "汀州第五中学", "汀州第六中学", "石门中学", "梅岭中学", "清流中学", "云溪中学", "桃源中学",
       "柳塘中学", "新桥中学"},
  };
  return list;
}

int CMyDoc::Message(const std::string& text, int buttons) { return m_pHost->MessageBox(text, buttons); }

std::string CMyDoc::GetTitleText() const {
  // Grade 9 with path "a.cjl" gives "高一年级成绩统计 [ a.cjl ]". With no grade (-1), GradeName gives ""
  // and only "成绩统计" starts the title.
  std::string title = GradeName(m_nGrade) + "成绩统计";
  if (!m_strPath.empty()) title += " [ " + m_strPath + " ]";
  return title;
}

void CMyDoc::UpdateTitle() { m_pHost->SetWindowTitle(GetTitleText()); }

void CMyDoc::UpdateAllViews() { m_pHost->UpdateAllViews(); }

void CMyDoc::Changed() {
  m_bModified = 1;
  UpdateAllViews();
}

void CMyDoc::RebuildBandMenu() { m_pHost->RebuildBandMenu(); }

void CMyDoc::ClearBandMenu() { m_pHost->ClearBandMenu(); }

bool CMyDoc::HasClassTables() const {
  for (const auto& category : m_categories)
    if (category->HasClassTables()) return true;
  return false;
}

void CMyDoc::ClearContents() {
  if (m_pAllStudents) m_pAllStudents->DetachRows();  // its rows belong to the classes going now
  for (auto& group : m_groups) group->RemoveAll();
  m_categories.clear();
  // The field set is emptied, not replaced, so the categories' pointers to it and m_pFieldSet
  // itself stay valid.
  m_pFieldSet->DeleteAll();
  m_strPath.clear();
  m_strPassword.clear();
  m_nGrade = -1;
  m_bModified = 0;
  m_hSelItem = nullptr;
  // Closing forgets the doubtful file, so a later save asks no doubt question.
  m_strDoubtfulFile.clear();
}

void CMyDoc::RecomputeAllCategories() {
  for (auto& category : m_categories) category->ComputeStatistics();
}

// ---- file commands ---------------------------------------------------------------

int CMyDoc::PromptSave() {
  // Either nothing is open or nothing changed, so the caller may go on without a question.
  if (m_strPath.empty() || !m_bModified) return 1;
  const int answer = Message("是否存盘?", ISummaryHost::MB_YESNOCANCEL);
  if (answer == ISummaryHost::IDNO) return 1;
  // Going back keeps the summary as it is.
  if (answer == ISummaryHost::IDCANCEL) return 0;
  // A summary never saved still has the placeholder path, so it needs a file choice before
  // anything is written.
  if (m_strPath == kNewFilePath) {
    // A file choice given up is going back too: nothing was written.
    const std::string path = ChooseFileToSave();
    if (path.empty()) return 0;
    // The chosen path is kept even if the write then fails.
    m_strPath = path;
    UpdateTitle();
    return WriteSummaryFile(m_strPath);
  }
  return SaveToOwnFile();
}

int CMyDoc::AskBeforeSavingOver(const std::string& path) {
  // Any path that is not the doubtful file is answered IDNO at once, the answer that means writing
  // there.
  if (!core::SameFile(path, m_strDoubtfulFile)) return ISummaryHost::IDNO;
  return Message(gradefile::SaveOverDoubtQuestion(m_strDoubtfulFile, "学校、班级和学生"), ISummaryHost::MB_YESNOCANCEL);
}

std::string CMyDoc::ChooseFileToSave() {
  // The loop exists because a Yes to the doubt question means "save elsewhere", which opens the
  // save dialog again. No takes the path, and Cancel gives up with "".
  for (;;) {
    std::string path = m_pHost->ChooseSaveFile("cjl", kFileFilter);
    if (path.empty()) return path;
    // Only a name without an extension gets ".cjl"; "x.txt" is kept as it is.
    if (!HasExtension(path)) path += ".cjl";
    const int answer = AskBeforeSavingOver(path);
    if (answer == ISummaryHost::IDNO) return path;
    if (answer == ISummaryHost::IDCANCEL) return std::string();
  }
}

int CMyDoc::SaveToOwnFile() {
  // IDYES means save elsewhere, which runs the whole save-as path with its own file choice.
  switch (AskBeforeSavingOver(m_strPath)) {
    case ISummaryHost::IDNO: return WriteSummaryFile(m_strPath);
    case ISummaryHost::IDCANCEL: return 0;
    default: return OnFileSaveAs();
  }
}

int CMyDoc::OnFileNew() {
  if (!m_strPath.empty() && !OnFileClose()) return 0;
  return NewSummaryFile();
}

int CMyDoc::NewSummaryFile() {
  CNewSummarySettings settings = DefaultStartingList();
  // A grade outside 0..11 is refused like a cancel, before anything in the document changes.
  if (!m_pHost->RunNewDialog(settings) || settings.m_nGrade < 0 || settings.m_nGrade >= 12) return 0;
  m_nGrade = settings.m_nGrade;
  m_strPath = kNewFilePath;
  UpdateTitle();
  // Names beyond kMaxCategories and schools beyond kMaxSchools are dropped. A category with no
  // entry in m_schoolNames starts with no schools.
  const std::size_t categories = std::min<std::size_t>(settings.m_categoryNames.size(), kMaxCategories);
  for (std::size_t c = 0; c < categories; ++c) {
    auto category = std::make_unique<CSchoolGroup>(settings.m_categoryNames[c]);
    // Every category points at the document's one field set, which stays owned by m_pFieldSet.
    category->m_pFieldSet = m_pFieldSet.get();
    if (c < settings.m_schoolNames.size()) {
      const auto& names = settings.m_schoolNames[c];
      for (std::size_t s = 0; s < names.size() && s < static_cast<std::size_t>(kMaxSchools); ++s)
        category->AddSchool(names[s]);
    }
    m_categories.push_back(std::move(category));
  }
  m_pHost->ShowView();
  // Changed marks the new summary modified, so closing it asks whether to save.
  Changed();
  return 1;
}

int CMyDoc::OnFileOpen() {
  const std::string path = m_pHost->ChooseOpenFile(kFileFilter);
  if (path.empty()) return 0;
  // The file is chosen before the open document is closed, so cancelling the dialog leaves the
  // document untouched.
  if (!m_strPath.empty() && !OnFileClose()) return 0;
  return OpenFileByPath(path);
}

int CMyDoc::OpenFileByPath(const std::string& path) {
  if (path.empty()) return 0;
  // A missing path gets its own message before any read is tried.
  if (core::PathMissing(path)) {
    Message(core::FormatMessage("%s 不存在!", {path}));
    return 0;
  }
  return OpenFile(path);
}

namespace {
// The stored band strings of the numeric fields that cannot be read.
std::string UnreadableBands(const FieldSet& fields, const std::string& gradeName) {
  CUnreadableBands unreadable;
  // Only indexes present in both arrays are checked, and only numeric fields have their band
  // strings tested.
  for (std::size_t i = 0; i < fields.m_records.size() && i < fields.m_bands.size(); ++i)
    if (fields.m_records[i]->IsNumeric())
      unreadable.Check(gradeName + " " + fields.m_records[i]->m_szName, fields.m_bands[i]);
  return unreadable.Message();
}
}  // namespace

int CMyDoc::OpenFile(const std::string& path) {
  std::string bytes, reason;
  // The read is capped at kMaxSummaryFileBytes; a larger or unreadable file ends here with the
  // reader's reason in the message.
  if (!core::ReadWholeFile(path, bytes, &reason, summaryfile::kMaxSummaryFileBytes)) {
    Message(gradefile::CannotOpenMessage(path, reason));
    return 0;
  }
  bool inDoubt = false;
  // ReadSummaryFile replaces the contents only on success, so on failure the document keeps what
  // it had.
  if (!ReadSummaryFile(bytes, &inDoubt)) return 0;
  ShowOpenedFile(path);
  // The path is remembered only when the reading said content may be unread, so later saves over
  // it ask first.
  m_strDoubtfulFile = inDoubt ? path : std::string();
  const std::string bands = UnreadableBands(*m_pFieldSet, GradeName(m_nGrade));
  if (!bands.empty()) Message(bands);
  SayFieldNames(m_pFieldSet->m_records);
  return 1;
}

std::string CMyDoc::FieldNameWords(int grade, const CFieldRecordArray& records) {
  CFieldNameWords words;
  words.Check(GradeName(grade), records);
  return words.Message(kRenameInTovik);
}

void CMyDoc::SayFieldNames(const CFieldRecordArray& records) {
  const std::string words = FieldNameWords(m_nGrade, records);
  if (!words.empty()) Message(words);
}

void CMyDoc::ShowOpenedFile(const std::string& path) {
  m_pHost->AddRecentFile(path);
  m_strPath = path;
  UpdateTitle();
  m_pHost->ShowView();
  UpdateAllViews();
  // The summary just read matches its file, so it starts unmodified; this comes after the refresh,
  // which leaves the flag alone.
  m_bModified = 0;
}

int CMyDoc::OpenRecentFile(const std::string& path) {
  if (!m_strPath.empty() && !OnFileClose()) return 0;
  return OpenFileByPath(path);
}

int CMyDoc::OnFileClose() {
  // A refused prompt (Cancel, a given-up file choice or a failed save) leaves everything open. The
  // 0 returned here also stops the new, open and recent-file commands.
  if (!PromptSave()) return 0;
  ClearContents();
  m_pHost->ClearView();
  UpdateAllViews();
  UpdateTitle();
  ClearBandMenu();
  return 1;
}

int CMyDoc::OnFileSave() {
  if (m_strPath.empty()) return 0;
  // A never-saved summary has no file of its own yet, so Save behaves as Save As.
  if (m_strPath == kNewFilePath) return OnFileSaveAs();
  return SaveToOwnFile();
}

int CMyDoc::OnFileSaveAs() {
  const std::string path = ChooseFileToSave();
  if (path.empty()) return 0;
  m_strPath = path;  // taken whatever the writer does
  const int written = WriteSummaryFile(path);
  // The title follows the path just taken, whether or not the write succeeded.
  UpdateTitle();
  return written;
}

int CMyDoc::ShowStartDialog() {
  ClearBandMenu();
  CSummaryStartChoice choice;
  if (!m_pHost->RunStartDialog(choice)) return 0;
  // Mode 0 makes a new summary. Mode 2 opens either through the file dialog (negative entry) or
  // the start-list entry at that index. Any other mode does nothing.
  if (choice.m_nMode == 0) return OnFileNew();
  if (choice.m_nMode == 2)
    return choice.m_nResult < 0 ? OnFileOpen() : OpenFileByPath(m_pHost->GetStartListEntry(choice.m_nResult));
  return 0;
}

int CMyDoc::OnSetPassword() {
  std::string password = m_strPassword;
  // A cancelled dialog, or a password that FitsLengthString refuses, changes nothing. An unchanged
  // password counts as done without marking the summary modified.
  if (!m_pHost->RunSetPassword(password) || !FitsLengthString(password)) return 0;
  if (password == m_strPassword) return 1;
  m_strPassword = password;
  Changed();
  return 1;
}

std::string CMyDoc::OnExportExcel() {
  std::string path = m_pHost->ChooseSaveFile("", kExcelFilter);
  if (path.empty()) return path;
  // Only the extension is compared without case: folders and names keep
  // theirs, since case matters on this system's file systems.
  if (!core::EndsWith(core::AsciiLower(path), ".xls")) path += ".xls";
  return path;
}

// No command text is recognised; every call returns 0.
int CMyDoc::ExecuteCommand(const std::string&) { return 0; }

int CMyDoc::ApplyBandSettings(const std::vector<double>& fullScores, const std::vector<std::string>& bands) {
  const auto n = static_cast<std::size_t>(m_pFieldSet->GetCount());
  // Both lists must hold one entry per field, or nothing is taken.
  if (fullScores.size() != n || bands.size() != n) return 0;
  std::vector<std::string> stored;
  // Band texts are cut to kMaxLengthStringBytes GBK bytes before the comparison, so a longer text
  // that cuts to the stored one counts as unchanged.
  for (const std::string& text : bands) stored.push_back(core::CutToGbkBytes(text, kMaxLengthStringBytes));
  bool changed = stored != m_pFieldSet->m_bands;
  for (std::size_t i = 0; i < n; ++i) {
    const CFieldRecord& record = *m_pFieldSet->m_records[i];
    // The records' own band texts are stored too; they are emptied here.
    if (record.m_dFullScore != fullScores[i] || !record.m_szBands.empty()) changed = true;
  }
  // When everything matches, the call succeeds with no recomputation and no modified mark.
  if (!changed) return 1;
  for (std::size_t i = 0; i < n; ++i) {
    m_pFieldSet->m_records[i]->m_dFullScore = fullScores[i];
    m_pFieldSet->m_records[i]->SetBands(std::string());
  }
  m_pFieldSet->m_bands = std::move(stored);
  // The statistics depend on full scores and bands, so every category is recomputed before Changed
  // refreshes the views.
  RecomputeAllCategories();
  Changed();
  return 1;
}

}  // namespace tovik
