#include "summary/model/SummaryFile.h"

#include <algorithm>
#include <cstdint>

#include "model/LengthString.h"
#include "platform/core/Binary.h"

namespace summaryfile {
namespace {

constexpr float kVersion10 = 1.0f;
constexpr std::uint64_t kMinString = 4;

// Walks a whole file with a bounds-checked cursor, noting before each item
// what it reads and where, and which field, category, school, class, row and
// cell it is in, so a refusal can say where it stopped.
class CSummaryParser : private core::PlacedReader {
 public:
  CSummaryParser(std::string_view bytes, ISummaryReadObserver* observer) : PlacedReader(bytes), m_pObserver(observer) {}

  SummaryStatus Parse(SummaryContent& content) {
    std::int32_t magic = 0;
    if (!Int(magic, "文件标记") || magic != kSummaryMagic) return SummaryStatus::NotSummaryFile;
    At("版本号");
    if (!In().ReadFloat(content.m_fVersion)) return SummaryStatus::Corrupt;
    if (!(content.m_fVersion <= kSummaryVersion))  // also refuses a version that is not a number
      return SummaryStatus::TooNew;
    if (!Text(content.m_strPassword, "密码")) return SummaryStatus::Corrupt;
    if (!content.m_strPassword.empty() && m_pObserver && !m_pObserver->CheckPassword(content.m_strPassword))
      return SummaryStatus::Cancelled;
    m_v10 = content.m_fVersion == kVersion10;
    if (!ParseBody(content)) return SummaryStatus::Corrupt;
    return SummaryStatus::Ok;
  }

  using PlacedReader::Doubt;
  using PlacedReader::DoubtMayLeaveContentUnread;
  using PlacedReader::Outcome;

  // Where the last item began, and what it and its enclosing items were.
  core::ReadPlace Place() const {
    std::vector<std::string> path;
    if (m_nRecord >= 0) path.push_back(core::Ordinal("第%d个字段", m_nRecord));
    if (m_nCategory >= 0) path.push_back(Named(m_strCategory, "第%d个类别", m_nCategory));
    if (m_nSchool >= 0) path.push_back(Named(m_strSchool, "第%d所学校", m_nSchool));
    if (m_nClass >= 0) path.push_back(Named(m_strClass, "第%d个班级", m_nClass));
    if (m_nRow >= 0) path.push_back(core::Ordinal("第%d行", m_nRow));
    if (m_nField >= 0) {
      const CFieldRecord* field = m_pFields ? m_pFields->GetField(m_nField) : nullptr;
      path.push_back(core::ColumnItem(m_nField, field ? &field->m_szName : nullptr));
    }
    return PlacedReader::Place(std::move(path));
  }

 private:
  // A text that held a NUL (an earlier version kept one from a paste, or
  // zeros of a lost block) is read without it, and said: the first such
  // place, unless more is lost.
  bool Text(std::string& value, const char* item) {
    At(item);
    bool heldNul = false;
    if (!ReadLengthString(In(), value, heldNul)) return false;
    if (heldNul) NoteDoubt(kTextHeldNul, Place(), true);
    return true;
  }

  // A count of items that each take at least `each` bytes of what remains.
  bool ReadCount(int& count, std::uint64_t each, const char* item) {
    if (!ReadRange(count, 0, INT32_MAX, item)) return false;
    return static_cast<std::uint64_t>(count) <= In().Remaining() / each;
  }

  bool ParseBody(SummaryContent& content) {
    FieldSet& fields = *content.m_pFieldSet;
    if (!ReadRange(content.m_nGrade, 0, 11, "年级")) return false;
    const std::size_t imageSize = m_v10 ? CFieldRecordV10::kImageSize : CFieldRecord::kImageSize;
    int n = 0;
    if (!ReadCount(n, imageSize + kMinString, "字段数")) return false;
    for (int i = 0; i < n; ++i) {
      m_nRecord = i;
      std::string_view image;
      CFieldRecord record;
      At("字段定义");
      if (!In().ReadBytes(imageSize, image)) return false;
      if (m_v10) {
        CFieldRecordV10 old;
        if (!old.FromImage(image)) return false;
        record.FromV10(old);
      } else if (!record.FromImage(image)) {
        return false;
      }
      if (!HasUsualValues(record)) NoteDoubt(kUnusualField, Place(), true);
      fields.AddCopy(record);
      std::string bands;
      if (!Text(bands, "分数段")) return false;
      fields.m_bands.push_back(bands);
    }
    m_nRecord = -1;
    fields.ReadFormulas();
    m_nFields = n;
    m_pFields = &fields;
    int categories = 0;
    if (!ReadCount(categories, 2 * kMinString, "类别数")) return false;
    const std::size_t totalAt = In().Position();
    if (!ReadRange(content.m_nTotalStudents, 0, INT32_MAX, "学生总数")) return false;
    m_nTotal = content.m_nTotalStudents;
    std::int64_t students = 0;
    for (int c = 0; c < categories; ++c) {
      m_nCategory = c;
      auto category = std::make_unique<CSchoolGroup>("");
      category->m_pFieldSet = &fields;
      if (!ParseCategory(*category)) return false;
      category->ComputeStatistics();
      students += category->m_nStudents;
      content.m_categories.push_back(std::move(category));
      m_strCategory.clear();
    }
    m_nCategory = -1;
    // The writer stores the students it counted: the rows somebody filled,
    // or (in files of earlier versions) every row. Any other total means
    // students were lost or made up.
    const bool filledRows = students == m_nTotal;
    if (!filledRows && static_cast<std::uint64_t>(m_nTotal) != m_nRowsRead) {
      At("学生总数", totalAt);
      return false;
    }
    // Bytes after the document: the end of the other version behind an
    // interrupted save in place, or the rest of a document whose reading
    // ended early in a lost block (schools or classes counted away). Neither
    // is refused nor read in silence.
    if (!AtEnd()) NoteDoubt(summarytext::kDoubtfulEnd, Place());
    return true;
  }

  // Names that every door refuses to leave empty.
  bool Name(std::string& value, const char* item) { return Text(value, item) && !value.empty(); }

  bool ParseCategory(CSchoolGroup& category) {
    int schools = 0;
    if (!Name(category.m_strName, "类别名称")) return false;
    m_strCategory = category.m_strName;
    if (!ReadCount(schools, 2 * kMinString, "学校数")) return false;
    for (int s = 0; s < schools; ++s) {
      m_nSchool = s;
      std::string name;
      if (!Name(name, "学校名称")) return false;
      m_strSchool = name;
      auto school = std::make_unique<CSchool>(name);
      school->m_pFieldSet = category.m_pFieldSet;
      if (m_pObserver) m_pObserver->ReadingSchool(name);
      if (!ParseSchool(*school)) return false;
      school->BuildSortedRows();
      category.AppendSchool(std::move(school));
      m_strSchool.clear();
    }
    m_nSchool = -1;
    return true;
  }

  bool ParseSchool(CSchool& school) {
    const std::uint64_t n = static_cast<std::uint64_t>(m_nFields);
    const std::uint64_t minClass = 4 + 2 * kMinString + n * kMinString + 4;  // slot, label, head, teachers, rows
    int classes = 0;
    if (!ReadCount(classes, minClass, "班级数")) return false;
    for (int k = 0; k < classes; ++k) {
      m_nClass = k;
      auto table = std::make_unique<CCjTable>();
      table->SetFieldSet(school.m_pFieldSet);
      if (!ParseClass(*table)) return false;
      school.AddClass(std::move(table));
      m_strClass.clear();
    }
    m_nClass = -1;
    return true;
  }

  bool ParseClass(CCjTable& table) {
    std::int32_t slot = 0;
    if (!Int(slot, "班级编号") || !Name(table.m_strLabel, "班级名称") || !Text(table.m_strHeadTeacher, "班主任"))
      return false;
    m_strClass = table.m_strLabel;
    table.m_nClassNo = slot;
    table.m_teachers.resize(static_cast<std::size_t>(m_nFields));
    for (int i = 0; i < m_nFields; ++i) {
      m_nField = i;
      if (!Text(table.m_teachers[static_cast<std::size_t>(i)], "任课教师")) return false;
    }
    m_nField = -1;
    int rows = 0;
    if (!ReadCount(rows, 4 + static_cast<std::uint64_t>(m_nFields) * (kMinString + 8), "学生人数")) return false;
    table.SetColumnCount(m_nFields);
    table.SetRowCount(rows);
    for (int r = 0; r < rows; ++r) {
      m_nRow = r;
      CDataRow* row = table.GetRow(r);
      std::int32_t selected = 0;
      if (!Int(selected, "选中标记")) return false;
      row->m_bSelected = selected;
      for (int c = 0; c < m_nFields; ++c) {
        m_nField = c;
        CDataCell* cell = row->GetCell(c);
        std::int32_t classRank = 0;
        std::int32_t gradeRank = 0;
        if (!Text(cell->m_strText, "单元格内容") || !Int(classRank, "班级名次") || !Int(gradeRank, "年级名次"))
          return false;
        cell->m_nClassRank = classRank;
        cell->m_nGradeRank = gradeRank;
      }
      RowRead();
    }
    m_nRow = m_nField = -1;
    return true;
  }

  // The bar moves only when the whole percentage grows, and never past 100
  // even when the stored total is smaller than the rows that follow.
  void RowRead() {
    ++m_nRowsRead;
    if (!m_pObserver || m_nTotal <= 0) return;
    const std::uint64_t p = std::min<std::uint64_t>(m_nRowsRead * 100 / static_cast<std::uint64_t>(m_nTotal), 100);
    if (static_cast<int>(p) > m_nShown) {
      m_nShown = static_cast<int>(p);
      m_pObserver->Progress(m_nShown);
    }
  }

  // The item's own name; "第3所学校" for the index while it is not known (yet).
  static std::string Named(const std::string& name, const char* format, int index) {
    return name.empty() ? core::Ordinal(format, index) : name;
  }

  ISummaryReadObserver* m_pObserver;
  bool m_v10 = false;
  const FieldSet* m_pFields = nullptr;  // once read
  // The names of the category, school and class being read, once read.
  std::string m_strCategory;
  std::string m_strSchool;
  std::string m_strClass;
  int m_nFields = 0;
  int m_nTotal = 0;
  std::uint64_t m_nRowsRead = 0;
  int m_nShown = 0;
  // What is being read: -1 = not inside such an item.
  int m_nRecord = -1;
  int m_nCategory = -1;
  int m_nSchool = -1;
  int m_nClass = -1;
  int m_nRow = -1;
  int m_nField = -1;
};

}  // namespace

SummaryContent::SummaryContent() : m_pFieldSet(std::make_unique<FieldSet>()) {}
SummaryContent::~SummaryContent() {
  // The categories point into the field set: they go first.
  m_categories.clear();
}
SummaryContent::SummaryContent(SummaryContent&&) noexcept = default;
SummaryContent& SummaryContent::operator=(SummaryContent&&) noexcept = default;

SummaryStatus ParseSummaryFile(std::string_view bytes, SummaryContent& content, ISummaryReadObserver* observer,
                               core::ReadPlace* stopped) {
  CSummaryParser parser(bytes, observer);
  const SummaryStatus status = parser.Parse(content);
  if (status == SummaryStatus::Ok) {
    content.m_pDoubt = parser.Doubt();
    content.m_bContentMayBeUnread = parser.DoubtMayLeaveContentUnread();
  }
  if (stopped) *stopped = parser.Outcome(status == SummaryStatus::Ok, parser.Place());
  return status;
}

std::string SummaryStatusMessage(SummaryStatus status) {
  switch (status) {
    case SummaryStatus::NotSummaryFile: return summarytext::kNotSummaryFile;
    case SummaryStatus::TooNew: return summarytext::kTooNew;
    case SummaryStatus::Corrupt: return summarytext::kCorrupt;
    default: return std::string();
  }
}

bool SummaryTeachersMatch(const FieldSet& fieldSet, const std::vector<std::unique_ptr<CSchoolGroup>>& categories) {
  const auto n = static_cast<std::size_t>(fieldSet.GetCount());
  for (const auto& category : categories)
    for (const CSchool* school : category->m_schools)
      for (const auto& table : school->m_classes)
        if (table->m_teachers.size() != n) return false;
  return true;
}

std::string EncodeSummaryFile(const std::string& password, int grade, const FieldSet& fieldSet,
                              const std::vector<std::unique_ptr<CSchoolGroup>>& categories) {
  core::ByteWriter out;
  const int n = fieldSet.GetCount();
  out.WriteInt32(kSummaryMagic);
  out.WriteFloat(kSummaryVersion);
  WriteLengthString(out, password);
  out.WriteInt32(grade);
  out.WriteInt32(n);
  for (int i = 0; i < n; ++i) {
    out.WriteBytes(fieldSet.GetField(i)->ToImage());
    const auto b = static_cast<std::size_t>(i);
    WriteLengthString(out, b < fieldSet.m_bands.size() ? fieldSet.m_bands[b] : std::string());
  }
  std::int64_t total = 0;
  for (const auto& category : categories) total += category->m_nStudents;
  out.WriteInt32(static_cast<std::int32_t>(categories.size()));
  out.WriteInt32(static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX)));
  for (const auto& category : categories) {
    WriteLengthString(out, category->m_strName);
    out.WriteInt32(static_cast<std::int32_t>(category->m_schools.size()));
    for (const CSchool* school : category->m_schools) {
      WriteLengthString(out, school->m_strName);
      out.WriteInt32(static_cast<std::int32_t>(school->m_classes.size()));
      for (const auto& table : school->m_classes) {
        out.WriteInt32(table->m_nClassNo);
        WriteLengthString(out, table->m_strLabel);
        WriteLengthString(out, table->m_strHeadTeacher);
        for (int i = 0; i < n; ++i) {
          const auto t = static_cast<std::size_t>(i);
          WriteLengthString(out, t < table->m_teachers.size() ? table->m_teachers[t] : std::string());
        }
        out.WriteInt32(table->GetRowCount());
        for (int r = 0; r < table->GetRowCount(); ++r) {
          const CDataRow* row = table->GetRow(r);
          out.WriteInt32(row->m_bSelected);
          for (int c = 0; c < n; ++c) {
            const CDataCell* cell = row->GetCell(c);
            WriteLengthString(out, cell ? cell->m_strText : std::string());
            out.WriteInt32(cell ? cell->m_nClassRank : 0);
            out.WriteInt32(cell ? cell->m_nGradeRank : 0);
          }
        }
      }
    }
  }
  return out.Take();
}

}  // namespace summaryfile
