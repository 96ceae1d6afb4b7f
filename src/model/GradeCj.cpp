/*
 * Keeps one grade: up to kSlots class tables (CCjTable), the field records they share, three
 * analysis templates (class, subject, teacher), a whole-grade table and a teachers table. Each
 * field edit changes m_fields and then makes the same change to every class's columns and teacher
 * list, so that column c of a class and teacher entry c always belong to field c. Renames and
 * deletions also reach into the other fields' formulas and the templates, through the formula
 * engine's NamesField and RenameField. BuildGradeTable ranks the students across classes and
 * copies the filled rows into one table. EvalGradeFormula evaluates a template cell over the
 * classes, and SettingsImage serialises the fields, the templates and the teachers.
 */
#include "model/GradeCj.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "model/FormulaEngine.h"
#include "model/VelmarDoc.h"
#include "platform/core/Binary.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace {

// The teacher value that turns off the teacher filter in EvalGradeAggregate, so that every class
// counts.
const char* const kWholeGrade = "全年级";
// 总分 and 平均 are left out of the teacher columns and NextSubject, and 总分 gets TotalBands instead of
// SubjectBands.
const char* const kTotal = "总分";
const char* const kAverage = "平均";

// A double truncated toward zero into [lo, hi]; not-a-number gives 0. Full
// scores come from files and dialogs, so they may be anything.
long long Truncate(double value, long long lo, long long hi) {
  // NaN is checked first because every comparison with NaN is false, so NaN would otherwise reach
  // the cast.
  if (std::isnan(value)) return 0;
  // The bounds are compared as doubles before the cast, so the cast only sees values inside [lo,
  // hi]. For example Truncate(150.7, 0, 1e12) gives 150 and Truncate(-3, 0, 1e12) gives 0.
  if (value <= static_cast<double>(lo)) return lo;
  if (value >= static_cast<double>(hi)) return hi;
  return static_cast<long long>(value);
}

// Clamps to the int range before narrowing: 1e20 gives INT_MAX and -1e20 gives INT_MIN.
int TruncateToInt(double value) { return static_cast<int>(Truncate(value, INT_MIN, INT_MAX)); }

std::string Fixed(double value, int width, int decimals) {
  // The padding that FormatFixed adds to reach `width` is trimmed from the left, so the cell gets
  // the figure alone.
  return core::TrimLeft(core::FormatFixed(value, width, decimals));
}

bool IsTotalOrAverage(const std::string& name) { return name == kTotal || name == kAverage; }

// The words of the subject and teacher templates that the reports fill in.
bool IsPlaceholder(const std::string& name) { return name == "分数" || name == "满分"; }

// Whether a cell of the row holds the name alone: the class setting's row
// kept for that field, which the settings make with the name as its title.
bool IsRowOf(const CDataTable& tpl, int row, const std::string& name) {
  // Blanks are removed before comparing, so a title typed as "语 文" still marks the row of 语文.
  for (int c = 0; c < tpl.GetColumnCount(); ++c)
    if (core::RemoveBlanks(tpl.GetText(row, c)) == name) return true;
  return false;
}

// Where a cell of the row stands: in the field's own row the field also
// stands left of each comparison (count(60>=48) was made for the field 60).
formula::NameSite SiteOfRow(const CDataTable& tpl, int row, const std::string& name, bool ownRows) {
  // Only the class template passes ownRows as true; the subject and teacher templates always read
  // as Setting.
  return ownRows && IsRowOf(tpl, row, name) ? formula::NameSite::OwnRow : formula::NameSite::Setting;
}

// Every cell from row `first` on that reads oldName reads newName instead;
// with `ownRows`, the rows kept for the field follow it whole.
void RenameInTemplate(CDataTable* tpl, int first, const std::string& oldName, const std::string& newName,
                      const std::vector<std::string>& names, bool ownRows) {
  // A null template makes the loop do nothing. The class template starts at row 1 to skip its
  // title row.
  for (int r = first; tpl && r < tpl->GetRowCount(); ++r) {
    // The site is worked out once per row, before any cell is rewritten. If renaming the title
    // cell came first, the row would no longer hold oldName, and its later cells would be read as
    // Setting.
    const formula::NameSite site = SiteOfRow(*tpl, r, oldName, ownRows);
    for (int c = 0; c < tpl->GetColumnCount(); ++c) {
      const std::string text = tpl->GetText(r, c);
      // Only cells that read the name are rewritten; every other cell keeps its bytes.
      if (formula::NamesField(text, oldName, names, site))
        tpl->SetText(r, c, formula::RenameField(text, oldName, newName, names, site));
    }
  }
}

// A merged block above the row loses the row it covered.
void DeleteTemplateRow(CDataTable& tpl, int row) {
  for (int r = 0; r < row; ++r)
    for (int c = 0; c < tpl.GetColumnCount(); ++c) {
      CDataCell* cell = tpl.GetCell(r, c);
      // Only cells above the row are adjusted. For example, a cell at row 2 with span 3 is
      // shortened to 2 when row 4 or row 5 is deleted (2 + 3 >= row), and is left alone for row 6.
      if (cell && cell->m_nRowSpan > 0 && r + cell->m_nRowSpan >= row) --cell->m_nRowSpan;
    }
  tpl.DeleteRow(row);
}

void FillRow(CDataTable& table, int row, const std::vector<std::string>& texts) {
  // Column c gets texts[c]; columns beyond the list keep what they hold.
  for (std::size_t c = 0; c < texts.size(); ++c) table.SetText(row, static_cast<int>(c), texts[c]);
}

// "-" then "-v-" for v from the full score less 10 down to 50 in steps of 10,
// then "-". A full score so large that the bounds would not fit the band
// text's 255 bytes keeps the highest whole bounds that fit.
std::string SubjectBands(long long fullScore) {
  const std::size_t limit = CFieldRecord::kBandsBytes;
  // Full score 100: v runs 90, 80, 70, 60, 50, giving "--90--80--70--60--50--". A full score of 55
  // starts at 40, which is below 50, so the text is "--".
  std::string text = "-";
  for (long long v = (fullScore - 10) / 10 * 10; v >= 50; v -= 10) {
    const std::string bound = "-" + core::FormatInt(v) + "-";
    // The + 1 keeps room for the closing "-" that is appended after the loop.
    if (text.size() + bound.size() + 1 > limit) break;
    text += bound;
  }
  return text + "-";
}

std::string TotalBands(long long fullScore) {
  std::string text;
  if (fullScore >= 900)
    text =
        "--890--860--830--800--780--760--740--720--700--680--660--640--620--600--590--570--570--560--550--540"
        "--530--520--510--500--";
  else if (fullScore >= 700)
    text = "-660-650-640-630-620-610-600-590-580-570-560-550-540-530-520-510-500-480-450-420-390-360-330-300-";
  else if (fullScore >= 600) text = "-590-580-570-560-550-540-530-520-510-500-480-450-420-390-360-330-300-";
  else if (fullScore >= 500) text = "--480--450--420--390--360--330--300--260--220--";
  else if (fullScore >= 400) text = "--480--450--420--390--360--330--300--260--220---";
  else return std::string();
  // The list is cut from the first bound 60 below the full score, when that bound is in it. For
  // 950 the start is "-890", found at offset 1, so the result begins "-890--860". For 750 the
  // start "-690" is not in the list, so the whole list is kept.
  const std::string start = "-" + core::FormatInt((fullScore - 60) / 10 * 10);
  const std::size_t at = text.find(start);
  return at == std::string::npos ? text : text.substr(at);
}

}  // namespace

CGradeCj::CGradeCj(const std::string& name) : m_strName(name) {}

CGradeCj::~CGradeCj() {
  // The classes point at the records; let them go before the records do.
  Clear();
}

CCjTable* CGradeCj::GetClass(int slot) const {
  // Null both for a slot outside 0..kSlots-1 and for an empty slot.
  return slot >= 0 && slot < kSlots ? m_classes[static_cast<std::size_t>(slot)].get() : nullptr;
}

CFieldRecord* CGradeCj::GetField(int i) const {
  return ValidField(i) ? m_fields[static_cast<std::size_t>(i)].get() : nullptr;
}

int CGradeCj::AttachClass(std::unique_ptr<CCjTable> table, int slot) {
  // Returns 0 and takes nothing when the table is null, the slot is out of range, or the slot is
  // already taken.
  if (!table || slot < 0 || slot >= kSlots || GetClass(slot)) return 0;
  // The raw pointer is taken before the move, because `table` is empty afterwards.
  CCjTable* cls = table.get();
  m_classes[static_cast<std::size_t>(slot)] = std::move(table);
  cls->AttachGrade(this, this);
  cls->m_nClassNo = slot;
  // The label is 1-based: slot 0 is labelled "(1)班".
  cls->m_strLabel = core::FormatMessage("(%d)班", {core::FormatInt(slot + 1)});
  m_nCurClass = slot;
  // The first class attached builds the templates from the fields known at that time; templates
  // that already exist are kept.
  BuildMissingTemplates();
  // Kept grade ranks are only honoured while the grade holds a single class.
  if (++m_nClassCount > 1) m_bKeepGradeRanks = 0;
  cls->m_teachers.resize(m_fields.size());
  return 1;
}

std::unique_ptr<CCjTable> CGradeCj::DetachClass(int slot) {
  if (!GetClass(slot)) return nullptr;
  std::unique_ptr<CCjTable> table = std::move(m_classes[static_cast<std::size_t>(slot)]);
  // The returned table no longer points at this grade's records.
  table->AttachGrade(nullptr, nullptr);
  --m_nClassCount;
  // The slot is already empty at this point, so FirstClass sees the remaining classes only. The
  // current class is cleared when it was this slot or when no class remains.
  if (m_nCurClass == slot || FirstClass() < 0) m_nCurClass = -1;
  return table;
}

void CGradeCj::Clear() {
  // The classes are released before the records, which the destructor depends on.
  for (auto& cls : m_classes) cls.reset();
  m_pGradeTable.reset();
  m_pClassTemplate.reset();
  m_pSubjectTemplate.reset();
  m_pTeacherTemplate.reset();
  m_pTeacherTable.reset();
  m_fields.clear();
  m_nCurClass = -1;
  m_nClassCount = 0;
  m_bKeepGradeRanks = 0;
}

// ---- field edits ----------------------------------------------------------

int CGradeCj::AddFieldCopy(const CFieldRecord& record) {
  // Copies the record as given; its formula is not re-read here. Always returns 1.
  auto copy = std::make_unique<CFieldRecord>();
  copy->CopyFrom(record);
  m_fields.push_back(std::move(copy));
  for (auto& cls : m_classes) {
    if (!cls) continue;
    cls->AddColumn();
    cls->m_teachers.resize(m_fields.size());
  }
  return 1;
}

std::string CGradeCj::ReadEditedFormula(int index, const CFieldRecord& record) const {
  // The names as they will be after the edit: a valid index replaces that field's name, and any
  // other index appends the new field's name. This way a formula can name its own field under its
  // new name.
  std::vector<std::string> names = FieldNames(m_fields);
  if (ValidField(index)) names[static_cast<std::size_t>(index)] = record.m_szName;
  else names.push_back(record.m_szName);
  return formula::ReadFormulaText(record.m_szFormula, names);
}

int CGradeCj::InsertField(int position, std::unique_ptr<CFieldRecord> record) {
  if (!record || position < 0) return 0;
  record->SetFormula(ReadEditedFormula(-1, *record));
  // A position past the end appends the record. Each teacher list is clamped in the same way.
  const std::size_t at = std::min(static_cast<std::size_t>(position), m_fields.size());
  m_fields.insert(m_fields.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
  for (auto& cls : m_classes) {
    if (!cls) continue;
    cls->InsertColumn(position);
    auto& teachers = cls->m_teachers;
    teachers.insert(teachers.begin() + static_cast<std::ptrdiff_t>(std::min(at, teachers.size())), std::string());
  }
  return 1;
}

int CGradeCj::DeleteField(int index) {
  if (!ValidField(index)) return 0;
  const std::string name = GetField(index)->m_szName;
  // While another field keeps the name, the settings still read that one.
  const bool lastOfName = !name.empty() && !OtherFieldNamed(index, name);
  for (auto& cls : m_classes) {
    if (!cls) continue;
    cls->DeleteColumn(index);
    auto& teachers = cls->m_teachers;
    if (static_cast<std::size_t>(index) < teachers.size()) teachers.erase(teachers.begin() + index);
  }
  m_fields.erase(m_fields.begin() + index);
  // Runs after the erase. RemoveFromTemplates adds the name back to its list so that the texts
  // read as they were written.
  if (lastOfName) RemoveFromTemplates(name);
  return 1;
}

std::string CGradeCj::ModifyField(int index, const CFieldRecord& edited) {
  // The mask comes from DiffMask and has seven flags; position 0 marks a changed name. This
  // all-zero value is returned for an invalid index and for an edit that changes nothing.
  const std::string unchanged = "0000000";
  CFieldRecord* field = GetField(index);
  if (!field) return unchanged;
  CFieldRecord record = edited;
  record.SetFormula(ReadEditedFormula(index, edited));
  const std::string mask = field->DiffMask(record);
  if (mask == unchanged) return mask;
  const std::string oldName = field->m_szName;
  // Formulas read the last field of a name (a file may hold two): they
  // follow this one to its new name only when it is the one they read.
  const bool formulasRead = !LaterFieldNamed(index, oldName);
  // Example: fields 数学 at 0 and 数学 at 2. Renaming field 0 leaves the formulas alone, because they
  // read field 2. Renaming field 2 renames them, but templateReads is false, so the settings go on
  // reading field 0 under the old name.
  const bool templateReads = !OtherFieldNamed(index, oldName);
  // The old name was saved first, because CopyFrom overwrites it.
  field->CopyFrom(record);
  if (mask[0] == '1' && !oldName.empty() && formulasRead)
    RenameFieldReferences(oldName, field->m_szName, index, templateReads);
  if (mask.compare(1, std::string::npos, "000000") == 0) return mask;  // a new name only: the cells stay as they are
  for (auto& cls : m_classes)
    if (cls) cls->ApplyFieldChange(index, mask);
  return mask;
}

bool CGradeCj::LaterFieldNamed(int index, const std::string& name) const {
  // Only fields after `index` are checked; the formula engine reads the last field of a name.
  for (int i = index + 1; i < GetFieldCount(); ++i)
    if (m_fields[static_cast<std::size_t>(i)]->m_szName == name) return true;
  return false;
}

std::string CGradeCj::CheckFieldName(int index, std::string_view typed) const {
  std::vector<std::string> others;
  for (int i = 0; i < GetFieldCount(); ++i)
    if (i != index) others.push_back(m_fields[static_cast<std::size_t>(i)]->m_szName);
  const CFieldRecord* field = GetField(index);
  // An invalid index (a new field) checks the name against every field and passes "" as the
  // current name.
  return ::CheckFieldName(typed, others, field ? field->m_szName : std::string());
}

bool CGradeCj::OtherFieldNamed(int index, const std::string& name) const {
  for (int i = 0; i < GetFieldCount(); ++i)
    if (i != index && m_fields[static_cast<std::size_t>(i)]->m_szName == name) return true;
  return false;
}

void CGradeCj::RenameFieldReferences(const std::string& oldName, const std::string& newName, int except,
                                     bool inTemplate) {
  // The names as the texts were written: the field still under its old one.
  std::vector<std::string> names = FieldNames(m_fields);
  // `except`'s own formula is skipped below; ModifyField has already read it with the new names.
  if (ValidField(except)) names[static_cast<std::size_t>(except)] = oldName;
  for (int i = 0; i < GetFieldCount(); ++i) {
    CFieldRecord& f = *m_fields[static_cast<std::size_t>(i)];
    if (i != except) f.SetFormula(formula::RenameField(f.m_szFormula, oldName, newName, names));
  }
  // False when another field still bears the old name, so that the settings keep reading that
  // field.
  if (!inTemplate) return;
  // Row 0 of the class template holds the column titles (总分, 平均 ...),
  // which are no field names.
  RenameInTemplate(m_pClassTemplate.get(), 1, oldName, newName, names, true);
  // In the subject and teacher templates 分数 and 满分 stand for the
  // subject, whatever field bears such a name.
  if (IsPlaceholder(oldName) || IsPlaceholder(newName)) return;
  RenameInTemplate(m_pSubjectTemplate.get(), 0, oldName, newName, names, false);
  RenameInTemplate(m_pTeacherTemplate.get(), 0, oldName, newName, names, false);
}

void CGradeCj::RemoveFromTemplates(const std::string& name) {
  // The names as the settings were written: the field is still among them.
  std::vector<std::string> names = FieldNames(m_fields);
  names.push_back(name);
  // Goes from the bottom up, so that deleting a row never shifts rows still to be visited. Row 0,
  // the titles, is never touched.
  if (CDataTable* tpl = m_pClassTemplate.get()) {
    for (int r = tpl->GetRowCount() - 1; r >= 1; --r) {
      const formula::NameSite site = SiteOfRow(*tpl, r, name, true);
      bool reads = false;
      bool readsOther = false;
      for (int c = 0; c < tpl->GetColumnCount(); ++c) {
        const std::string text = tpl->GetText(r, c);
        reads = reads || formula::NamesField(text, name, names, site);
        readsOther = readsOther || ReadsOtherField(text, name, names);
      }
      if (!reads) continue;
      // A row that reads only this field goes away whole. A row that also reads another field only
      // has the cells that read this one emptied.
      if (!readsOther) {
        DeleteTemplateRow(*tpl, r);
        continue;
      }
      for (int c = 0; c < tpl->GetColumnCount(); ++c)
        if (formula::NamesField(tpl->GetText(r, c), name, names, site)) tpl->SetText(r, c, std::string());
    }
  }
  if (IsPlaceholder(name)) return;
  // In these templates column 1 holds the formula. A row whose formula reads the name is deleted
  // whole, from the last row up.
  for (CDataTable* tpl : {m_pSubjectTemplate.get(), m_pTeacherTemplate.get()})
    for (int r = tpl ? tpl->GetRowCount() - 1 : -1; r >= 0; --r)
      if (formula::NamesField(tpl->GetText(r, 1), name, names, formula::NameSite::Setting)) DeleteTemplateRow(*tpl, r);
}

bool CGradeCj::ReadsOtherField(const std::string& cell, const std::string& name,
                               const std::vector<std::string>& names) const {
  // Looks only at fields still in m_fields, so the deleted field never counts as another field.
  for (const auto& field : m_fields)
    if (field->m_szName != name && formula::NamesField(cell, field->m_szName, names, formula::NameSite::Setting))
      return true;
  return false;
}

std::string CGradeCj::CheckRename(int index, const std::string& newName) const {
  const CFieldRecord* field = GetField(index);
  // Returns "" when there is nothing to check: an unknown index, an unchanged name, or a later
  // field of the same name, whose presence keeps ModifyField from renaming the formulas.
  if (!field || field->m_szName == newName || LaterFieldNamed(index, field->m_szName)) return std::string();
  // Read with the names of the fields, as the engine reads a formula: a
  // name typed with a blank inside is one operand, not two side by side.
  std::vector<std::string> before;
  for (const auto& f : m_fields) before.push_back(f->m_szName);
  std::vector<std::string> after = before;
  after[static_cast<std::size_t>(index)] = newName;
  for (int i = 0; i < GetFieldCount(); ++i) {
    const CFieldRecord& f = *m_fields[static_cast<std::size_t>(i)];
    // Only the other fields' formulas that read this field are checked, and they are checked as
    // RenameFieldReferences would rewrite them.
    if (i == index || !formula::NamesField(f.m_szFormula, field->m_szName, before)) continue;
    const std::string renamed = formula::RenameField(f.m_szFormula, field->m_szName, newName, before);
    std::string fault;
    // The renamed text has to fit the stored formula's size, measured in GBK bytes.
    if (core::GbkLength(renamed) > CFieldRecord::kFormulaBytes) fault = "公式太长（最多199个字节）";
    else if (formula::UnreadableFormulaFault(f.m_szFormula, before).empty())
      fault = formula::UnreadableFormulaFault(renamed, after);
    if (!fault.empty())
      return core::FormatMessage("改名后“%s”的计算公式有误：%s\n\n字段没有改名!", {f.m_szName, fault});
  }
  return std::string();
}

std::vector<std::string> CGradeCj::FieldsNaming(int index) const {
  std::vector<std::string> names;
  const CFieldRecord* field = GetField(index);
  // Empty when another field shares the name, and for an unknown or unnamed field.
  if (!field || field->m_szName.empty() || OtherFieldNamed(index, field->m_szName)) return names;
  const std::vector<std::string> fieldNames = FieldNames(m_fields);
  for (int i = 0; i < GetFieldCount(); ++i) {
    const CFieldRecord& f = *m_fields[static_cast<std::size_t>(i)];
    if (i != index && formula::NamesField(f.m_szFormula, field->m_szName, fieldNames)) names.push_back(f.m_szName);
  }
  return names;
}

int CGradeCj::MoveFieldLeft(int index) {
  // Returns 0 for the first field or an invalid index; MoveFieldRight returns 0 for the last.
  if (!ValidField(index) || index == 0) return 0;
  SwapFields(index, index - 1);
  return 1;
}

int CGradeCj::MoveFieldRight(int index) {
  if (!ValidField(index) || !ValidField(index + 1)) return 0;
  SwapFields(index, index + 1);
  return 1;
}

void CGradeCj::SwapFields(int a, int b) {
  std::swap(m_fields[static_cast<std::size_t>(a)], m_fields[static_cast<std::size_t>(b)]);
  for (auto& cls : m_classes) {
    if (!cls) continue;
    auto& teachers = cls->m_teachers;
    // Teacher entries are swapped only when both indexes lie inside the class's list.
    if (static_cast<std::size_t>(std::max(a, b)) < teachers.size())
      std::swap(teachers[static_cast<std::size_t>(a)], teachers[static_cast<std::size_t>(b)]);
    // Only the texts move; ranks and spans follow at the next rank computation.
    for (int r = 0; r < cls->GetRowCount(); ++r) {
      CDataRow* row = cls->GetRow(r);
      CDataCell* first = row->GetCell(a);
      CDataCell* second = row->GetCell(b);
      if (first && second) std::swap(first->m_strText, second->m_strText);
    }
  }
}

// ---- templates ------------------------------------------------------------

void CGradeCj::BuildMissingTemplates() {
  // Only missing templates are built, so templates that are edited or loaded survive.
  if (!m_pClassTemplate) BuildClassTemplate();
  if (!m_pSubjectTemplate) BuildSubjectTemplate();
  if (!m_pTeacherTemplate) BuildTeacherTemplate();
}

void CGradeCj::BuildClassTemplate() {
  m_pClassTemplate = std::make_unique<CDataTable>();
  CDataTable& table = *m_pClassTemplate;
  // Row 0 holds the titles. After it comes one row per numeric field other than 排名, with the
  // field's name in column 0.
  FillRow(table, 0,
          {"科目", "总分", "平均", "最高分", "最低分", "优生数", "优生率", "及格数", "及格率", "后进生数", "后进生率"});
  int row = 1;
  for (const auto& field : m_fields) {
    if (!field->IsNumeric() || field->m_szName == "排名") continue;
    const std::string& f = field->m_szName;
    const double s = field->m_dFullScore;
    // The thresholds are truncated: a full score of 150 gives 120, 90 and 60, so 优生数 reads
    // "count(语文>=120)". 及格数 counts every score from 60% up, 优生 included.
    const std::string t80 = core::FormatInt(TruncateToInt(s * 0.8));
    const std::string t60 = core::FormatInt(TruncateToInt(s * 0.6));
    const std::string t40 = core::FormatInt(TruncateToInt(s * 0.4));
    FillRow(table, row++,
            {f, "sum(" + f + ")", "aver(" + f + ")", "max(" + f + ")", "min(" + f + ")",
             "count(" + f + ">=" + t80 + ")", "per(" + f + ">=" + t80 + ")", "count(" + f + ">=" + t60 + ")",
             "per(" + f + ">=" + t60 + ")", "count(" + f + "<" + t40 + ")", "per(" + f + "<" + t40 + ")"});
  }
}

namespace {

// Rows 优生数 to 后进生率, shared by the subject and the teacher template.
const std::vector<std::pair<const char*, const char*>> kBandRows = {
    {"优生数", "count(分数>=满分*80%)"},
    {"优生率", "per(分数>=满分*80%)"},
    {"及格数", "count(分数>=满分*60% 且 分数<满分*80%)"},
    {"及格率", "per(分数>=满分*60% 且 分数<满分*80%)"},
    {"后进生数", "count(分数<满分*40%)"},
    {"后进生率", "per(分数<满分*40%)"},
};

void FillTitledRows(CDataTable& table, const std::vector<std::pair<const char*, const char*>>& head) {
  int row = 0;
  // The head rows come first from row 0, then the six band rows, with the title in column 0 and
  // the formula in column 1. The subject template gets 11 rows and the teacher template 9.
  for (const auto& [title, formula] : head) FillRow(table, row++, {title, formula});
  for (const auto& [title, formula] : kBandRows) FillRow(table, row++, {title, formula});
}

}  // namespace

void CGradeCj::BuildSubjectTemplate() {
  m_pSubjectTemplate = std::make_unique<CDataTable>();
  // The empty arguments and the words 分数 and 满分 are filled in for one subject when
  // EvalGradeFormula evaluates a cell.
  FillTitledRows(
      *m_pSubjectTemplate,
      {{"班级", "ClassName()"}, {"总分", "sum()"}, {"平均", "aver()"}, {"最高分", "max()"}, {"最低分", "min()"}});
}

void CGradeCj::BuildTeacherTemplate() {
  m_pTeacherTemplate = std::make_unique<CDataTable>();
  FillTitledRows(*m_pTeacherTemplate, {{"教师", "TeacherName()"}, {"总分", "sum()"}, {"平均", "aver()"}});
}

// ---- whole-grade table and ranks -------------------------------------------

int CGradeCj::BuildGradeTable() {
  if (!m_pGradeTable) m_pGradeTable = std::make_unique<CCjTable>();
  CCjTable& grade = *m_pGradeTable;
  grade.m_fields.clear();
  // Column 0 holds the class label, so grade column k mirrors class column k - 1.
  grade.AddCharField("班级", 6);
  for (const auto& field : m_fields) grade.AddFieldCopy(*field);
  const int cols = GetFieldCount() + 1;
  grade.SetColumnCount(cols);

  // Grade ranks are set in the classes' own cells before they are copied, so the copies carry
  // them.
  ComputeGradeRanks();

  // The grade's students: rows nobody filled are left out.
  std::vector<std::vector<char>> filledOf(m_classes.size());
  int rows = 0;
  for (std::size_t i = 0; i < m_classes.size(); ++i) {
    if (!m_classes[i]) continue;
    // A first pass counts the filled rows of every class, so the table can be sized once. Only
    // rows flagged 1 are counted.
    filledOf[i] = m_classes[i]->FilledRows();
    rows += static_cast<int>(std::count(filledOf[i].begin(), filledOf[i].end(), 1));
  }
  // Fresh rows: nothing of an earlier build (comments, spans) survives.
  grade.SetRowCount(0);
  grade.SetRowCount(rows);

  int next = 0;
  for (std::size_t i = 0; i < m_classes.size(); ++i) {
    CCjTable* cls = m_classes[i].get();
    if (!cls) continue;
    // Class ranks are computed just before the class's rows are copied.
    cls->ComputeClassRanks();
    const std::vector<char>& filled = filledOf[i];
    for (int r = 0; r < cls->GetRowCount(); ++r) {
      if (!filled[static_cast<std::size_t>(r)]) continue;
      const CDataRow* from = cls->GetRow(r);
      CDataRow* to = grade.GetRow(next);
      to->GetCell(0)->m_strText = cls->m_strLabel;
      for (int k = 1; k < cols; ++k) {
        const CDataCell* source = from->GetCell(k - 1);
        if (!source) continue;
        CDataCell* target = to->GetCell(k);
        target->m_strText = source->m_strText;
        target->m_nClassRank = source->m_nClassRank;
        target->m_nGradeRank = source->m_nGradeRank;
      }
      to->m_bSelected = from->m_bSelected;
      ++next;
    }
  }
  // Rank columns are filled after every row is in place.
  ApplyIndexColumns();
  return grade.GetRowCount();
}

int CGradeCj::ApplyIndexColumns() {
  // Always returns 1, and does nothing when no grade table exists.
  if (!m_pGradeTable) return 1;
  CCjTable& grade = *m_pGradeTable;
  for (int c = 0; c < grade.GetColumnCount(); ++c) {
    const CFieldRecord* field = grade.GetField(c);
    // Read as the class's own rank column reads it: the blanks the field
    // dialog keeps in a formula change nothing.
    if (!field || formula::GetFormulaKind(field->m_szFormula) != formula::FormulaKind::Rank) continue;
    // Each rank column is filled and the table sorted before the next rank column is read.
    grade.ApplyIndexFormula(c, core::RemoveBlanks(field->m_szFormula));
    grade.ApplySortOrder();
  }
  return 1;
}

void CGradeCj::ComputeGradeRanks() {
  // Kept ranks are dropped as soon as more than one class is attached.
  if (m_nClassCount > 1) m_bKeepGradeRanks = 0;
  if (m_bKeepGradeRanks) return;
  // A table over every student of the grade, sharing the classes' rows and
  // the grade's records; it must let go of the rows before it goes.
  CCjTableView all;
  all.AttachGrade(this, this);
  all.SetColumnCount(GetFieldCount());
  std::vector<char> filled;
  for (auto& cls : m_classes) {
    if (!cls) continue;
    // Rows are borrowed in slot order, and the filled flags are appended in the same order, so
    // flag i belongs to borrowed row i.
    for (int r = 0; r < cls->GetRowCount(); ++r) all.AppendBorrowedRow(cls->GetRow(r));
    const std::vector<char> students = cls->FilledRows();
    filled.insert(filled.end(), students.begin(), students.end());
  }
  std::vector<int> numeric;
  for (int c = 0; c < GetFieldCount(); ++c)
    if (m_fields[static_cast<std::size_t>(c)]->IsNumeric()) numeric.push_back(c);
  // Only numeric columns are ranked, and only over the filled rows.
  all.RankColumns(numeric, RANK_GRADE, &filled);
  all.AttachGrade(nullptr, nullptr);
}

// ---- grade-level formulas --------------------------------------------------

std::string CGradeCj::EvalGradeFormula(const std::string& subject, const std::string& teacher,
                                       const std::string& formula) const {
  // Only the function word is folded: a subject or field named PE stays PE.
  std::string text = formula::LowerFunctionWord(core::RemoveBlanks(formula));
  // teachername() gives the teacher passed in. Any other text that matches no function below,
  // classname() among them, comes back as read: without blanks and with its function word
  // lower-cased.
  if (text == "teachername()") return teacher;
  for (const char* word : {"sum", "aver", "max", "min"}) {
    if (text == std::string(word) + "()") {
      // An empty argument names the subject: "Sum()" becomes "sum(数学)".
      text = std::string(word) + "(" + subject + ")";
      break;
    }
  }
  if ((text.size() > 6 && core::StartsWith(text, "count")) || (text.size() >= 5 && core::StartsWith(text, "per")))
    text = formula::ScoreAsSubject(text, subject, FieldNames(Fields()));
  // A subject that is no field gives -1, which no class's teacher entry can match.
  return EvalGradeAggregate(FindField(subject), teacher, text);
}

std::string CGradeCj::EvalGradeAggregate(int field, const std::string& teacher, const std::string& text) const {
  const bool isSum = text.size() > 4 && core::StartsWith(text, "sum(");
  const bool isAver = text.size() > 5 && core::StartsWith(text, "aver(");
  const bool isMax = text.size() > 4 && core::StartsWith(text, "max(");
  const bool isCount = text.size() > 6 && core::StartsWith(text, "count(");
  const bool isPer = text.size() > 4 && core::StartsWith(text, "per(");

  double total = 0.0;
  long long students = 0;
  long long count = 0;
  double best = 0.0;
  // Only the function word: a subject named Paper or Upper keeps its name.
  const std::string perAsCount = isPer ? "count(" + text.substr(4) : std::string();
  for (const auto& cls : m_classes) {
    if (!cls) continue;
    if (teacher != kWholeGrade) {
      // A subject that is not found, or a class without that teacher
      // entry, has no teacher to match.
      const auto& teachers = cls->m_teachers;
      // Names stored before they were read by one rule may carry blanks.
      if (field < 0 || static_cast<std::size_t>(field) >= teachers.size() ||
          core::ReadName(teachers[static_cast<std::size_t>(field)]) != core::ReadName(teacher))
        continue;
    }
    // Students and the column sum are collected for every class that is kept, whatever the
    // function.
    students += cls->CountStudents();
    double sum = 0.0;
    cls->SumColumn(field, sum);
    total += sum;
    if (isMax) {
      const double v = core::ReadCellNumber(cls->EvalFormula(text));
      if (v > best) best = v;
    }
    if (isCount || isPer) {
      // A class whose condition gives no figure leaves the grade none.
      const std::string n = cls->EvalFormula(isCount ? text : perAsCount);
      if (n.empty()) return std::string();
      count += core::ReadInt(n);
    }
  }

  if (isSum) return Fixed(total, 9, 1);
  // No students in the kept classes gives an empty average rather than a division by zero.
  if (isAver) return students ? Fixed(total / static_cast<double>(students), 9, 2) : std::string();
  if (isMax) return Fixed(best, 9, 1);
  if (isCount) return core::FormatInt(count);
  if (isPer)
    return students
               ? core::TrimLeft(
                     core::FormatFixed(static_cast<double>(count) * 100.0 / static_cast<double>(students), 8, 1) + " %")
               : std::string();
  return text;
}

// ---- teachers table --------------------------------------------------------

std::vector<int> CGradeCj::TeacherFields() const {
  // Fields with a positive full score, except 总分 and 平均. Teacher-table column j + 1 is field
  // fields[j].
  std::vector<int> fields;
  for (int i = 0; i < GetFieldCount(); ++i) {
    const CFieldRecord& field = *m_fields[static_cast<std::size_t>(i)];
    if (field.m_dFullScore > 0 && !IsTotalOrAverage(field.m_szName)) fields.push_back(i);
  }
  return fields;
}

int CGradeCj::BuildTeacherTable() {
  if (!m_pTeacherTable) m_pTeacherTable = std::make_unique<CDataTable>();
  CDataTable& table = *m_pTeacherTable;
  const std::vector<int> fields = TeacherFields();
  // Fresh rows, so that no teacher of an earlier build is left behind.
  table.SetRowCount(0);
  table.SetColumnCount(static_cast<int>(fields.size()) + 1);
  table.SetRowCount(2);
  table.SetText(0, 0, "班级");
  for (std::size_t j = 0; j < fields.size(); ++j)
    table.SetText(0, static_cast<int>(j) + 1, m_fields[static_cast<std::size_t>(fields[j])]->m_szName);

  int empty = 0;
  int row = 1;
  for (const auto& cls : m_classes) {
    if (!cls) continue;
    table.SetText(row, 0, cls->m_strLabel);
    for (std::size_t j = 0; j < fields.size(); ++j) {
      const auto f = static_cast<std::size_t>(fields[j]);
      const std::string name = f < cls->m_teachers.size() ? cls->m_teachers[f] : std::string();
      if (name.empty()) ++empty;
      table.SetText(row, static_cast<int>(j) + 1, name);
    }
    ++row;
  }
  // Returns the number of teacher cells left empty.
  return empty;
}

int CGradeCj::StoreTeacherTable() {
  if (!m_pTeacherTable) return 0;
  const std::vector<int> fields = TeacherFields();
  int row = 1;
  for (int slot = 0; slot < kSlots; ++slot) {
    CCjTable* cls = GetClass(slot);
    if (!cls) continue;
    // The list is grown to the field count so that SetTeacher accepts every index.
    if (cls->m_teachers.size() < m_fields.size()) cls->m_teachers.resize(m_fields.size());
    for (std::size_t j = 0; j < fields.size(); ++j)
      SetTeacher(slot, fields[j], m_pTeacherTable->GetText(row, static_cast<int>(j) + 1));
    ++row;
  }
  return 1;
}

bool CGradeCj::SetTeacher(int slot, int index, const std::string& typed) {
  CCjTable* cls = GetClass(slot);
  // Returns false for a missing class or an index outside the teacher list, and when the name read
  // from `typed` is already the stored one; true only when the stored name changes.
  if (!cls || index < 0 || static_cast<std::size_t>(index) >= cls->m_teachers.size()) return false;
  std::string& stored = cls->m_teachers[static_cast<std::size_t>(index)];
  const std::string name = core::ReadName(typed);
  if (stored == name) return false;
  stored = name;
  return true;
}

namespace {

void WriteImageText(core::ByteWriter& out, const std::string& text) {
  // The text is written as its byte length (uint32), then its bytes.
  out.WriteUInt32(static_cast<std::uint32_t>(text.size()));
  out.WriteBytes(text);
}

void WriteImageTable(core::ByteWriter& out, const CDataTable* table) {
  // A missing table is written as -1 alone. Otherwise the row and column counts come first, then
  // each cell in row order as text, row span and column span; a missing cell is written as empty
  // with spans 0.
  if (!table) {
    out.WriteInt32(-1);
    return;
  }
  out.WriteInt32(table->GetRowCount());
  out.WriteInt32(table->GetColumnCount());
  for (int r = 0; r < table->GetRowCount(); ++r) {
    for (int c = 0; c < table->GetColumnCount(); ++c) {
      const CDataCell* cell = table->GetCell(r, c);
      WriteImageText(out, cell ? cell->m_strText : std::string());
      out.WriteInt32(cell ? cell->m_nRowSpan : 0);
      out.WriteInt32(cell ? cell->m_nColSpan : 0);
    }
  }
}

}  // namespace

std::string CGradeCj::SettingsImage() const {
  core::ByteWriter out;
  // The order is: field count, each field's image, the class, subject and teacher templates, then
  // per slot either -1 or the head teacher, the teacher count and the teachers. Scores, the grade
  // table and the teacher table are not part of it.
  out.WriteInt32(GetFieldCount());
  for (const auto& field : m_fields) out.WriteBytes(field->ToImage());
  WriteImageTable(out, m_pClassTemplate.get());
  WriteImageTable(out, m_pSubjectTemplate.get());
  WriteImageTable(out, m_pTeacherTemplate.get());
  for (int slot = 0; slot < kSlots; ++slot) {
    const CCjTable* cls = GetClass(slot);
    if (!cls) {
      out.WriteInt32(-1);
      continue;
    }
    WriteImageText(out, cls->m_strHeadTeacher);
    out.WriteUInt32(static_cast<std::uint32_t>(cls->m_teachers.size()));
    for (const std::string& teacher : cls->m_teachers) WriteImageText(out, teacher);
  }
  return out.Take();
}

// ---- score bands -----------------------------------------------------------

void CGradeCj::SetDefaultBands() {
  for (auto& field : m_fields) {
    // Bands that are already set are never overwritten. A NaN or non-positive full score is
    // skipped by !(x > 0).
    if (!field->IsNumeric() || !(field->m_dFullScore > 0) || !field->m_szBands.empty()) continue;
    // Any full score beyond this gives the same texts.
    const long long s = Truncate(field->m_dFullScore, 0, 1000000000000LL);
    // TotalBands gives an empty text below 400.
    field->SetBands(field->m_szName == kTotal ? TotalBands(s) : SubjectBands(s));
  }
}

// ---- iterators and lookup --------------------------------------------------

int CGradeCj::FindField(const std::string& name) const {
  // Returns the first field of the name, whereas the formula engine reads the last.
  for (int i = 0; i < GetFieldCount(); ++i)
    if (m_fields[static_cast<std::size_t>(i)]->m_szName == name) return i;
  return -1;
}

int CGradeCj::FirstClass() const { return NextClass(-1); }

int CGradeCj::NextClass(int slot) const {
  if (slot >= kSlots - 1) return -1;
  // A negative slot starts the search at slot 0.
  for (int s = slot < 0 ? 0 : slot + 1; s < kSlots; ++s)
    if (GetClass(s)) return s;
  return -1;
}

int CGradeCj::PrevClass(int slot) const {
  if (slot <= 0) return -1;
  // A slot beyond the last starts the search from the last slot.
  for (int s = std::min(slot, kSlots) - 1; s >= 0; --s)
    if (GetClass(s)) return s;
  return -1;
}

int CGradeCj::FirstSubject() const {
  // Any field with a positive full score counts here, 总分 and 平均 included; NextSubject leaves those
  // two out.
  for (int i = 0; i < GetFieldCount(); ++i)
    if (m_fields[static_cast<std::size_t>(i)]->m_dFullScore > 0) return i;
  return -1;
}

int CGradeCj::NextSubject(int index) const {
  if (index < 0) return FirstSubject();
  for (int i = index + 1; i < GetFieldCount(); ++i) {
    const CFieldRecord& field = *m_fields[static_cast<std::size_t>(i)];
    if (field.m_dFullScore > 0 && !IsTotalOrAverage(field.m_szName)) return i;
  }
  return -1;
}

int CGradeCj::PrevSubject(int index) const {
  for (int i = std::min(index, GetFieldCount()) - 1; i >= 0; --i)
    if (m_fields[static_cast<std::size_t>(i)]->m_dFullScore > 0) return i;
  return -1;
}

void CGradeCj::MarkDocumentModified() {
  // Does nothing when the grade belongs to no document.
  if (m_pDoc) m_pDoc->m_bModified = 1;
}
