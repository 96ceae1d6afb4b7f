#include "model/GradeFileParser.h"

#include <algorithm>
#include <cstdint>

#include "model/FormulaEngine.h"
#include "model/GradeCj.h"
#include "model/LengthString.h"
#include "model/VelmarDoc.h"
#include "platform/core/Binary.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace gradefile {
namespace {

constexpr float kVersion10 = 1.0f;
// Bytes the smallest stored string takes (its count alone).
constexpr std::uint64_t kMinString = 4;
constexpr int kSlots = CGradeCj::kSlots;

// A little-endian int32 from bytes the cursor has already checked; the two
// ranks of every cell are read this way, which halves the calls.
std::int32_t Int32At(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return static_cast<std::int32_t>(v);
}

// Whether a stored score is a plain positive number that every version of
// every writer ranked above an empty cell: a plain decimal with a nonzero
// digit early enough to stay above zero as a 32-bit float.
bool PlainPositive(std::string_view text) {
  constexpr std::size_t kFloatDigits = 30;
  if (!core::IsPlainDecimal(text)) return false;
  const std::size_t point = std::min(text.find('.'), text.size());
  return text.find_first_not_of("0.") < std::min(text.size(), point + 1 + kFloatDigits);
}

// The class ranks of one column as read: the largest (a negative one read
// as larger than any), where it is stored, and how many cells are ranked.
struct CClassRanks {
  std::uint32_t m_nMax = 0;
  int m_nRanked = 0;
  int m_nRow = -1;        // the row of the largest
  std::size_t m_nAt = 0;  // where it is stored

  void Add(std::int32_t rank, int row, std::size_t at) {
    if (rank == 0) return;
    ++m_nRanked;
    if (static_cast<std::uint32_t>(rank) <= m_nMax) return;
    m_nMax = static_cast<std::uint32_t>(rank);
    m_nRow = row;
    m_nAt = at;
  }
};

// Walks a whole file with a bounds-checked cursor. Every count is checked
// against what remains before anything is allocated, so a damaged file is
// refused without large allocations. Before each item it notes what it reads
// and where, and which grade, template, field record, class, row and field it
// is in, so a refusal can say where it stopped.
class CGradeFileParser : private core::PlacedReader {
 public:
  CGradeFileParser(std::string_view bytes, const GradeFileParseOptions& options)
      : PlacedReader(bytes), m_options(options) {}

  GradeFileStatus Parse(IPasswordCheck* password, ParsedGradeFile& file) {
    std::int32_t magic = 0;
    At("文件标记");
    if (!In().ReadInt32(magic) || magic != kGradeFileMagic) return GradeFileStatus::NotGradeFile;
    At("版本号");
    if (!In().ReadFloat(file.m_fVersion) || file.m_fVersion != file.m_fVersion) return GradeFileStatus::Corrupt;
    if (file.m_fVersion > m_options.m_fOwnVersion) return GradeFileStatus::TooNew;
    if (!Text(file.m_strPassword, "密码")) return GradeFileStatus::Corrupt;
    if (!file.m_strPassword.empty() && password && !password->CheckPassword(file.m_strPassword))
      return GradeFileStatus::Cancelled;
    std::int32_t curGrade = 0;
    At("当前年级");
    if (!In().ReadInt32(curGrade)) return GradeFileStatus::Corrupt;
    file.m_nCurGrade = curGrade;
    if (m_options.m_nRequiredGrade != GradeFileParseOptions::kAll && curGrade != m_options.m_nRequiredGrade)
      return GradeFileStatus::WrongGrade;
    if (curGrade < -1 || curGrade >= kGradeFileGrades) return GradeFileStatus::Corrupt;
    m_v10 = file.m_fVersion == kVersion10;
    for (int g = 0; g < kGradeFileGrades; ++g) {
      m_nGrade = g;
      const bool keep = m_options.m_nKeepClassesOf == GradeFileParseOptions::kAll || m_options.m_nKeepClassesOf == g;
      if (!ParseSection(file.m_sections[static_cast<std::size_t>(g)], keep)) return GradeFileStatus::Corrupt;
    }
    m_nGrade = -1;
    // Bytes after the document: the end of the other version behind an
    // interrupted save in place, or the rest of a document whose reading
    // ended early in a lost block. Neither is refused nor read in silence.
    if (!AtEnd()) NoteDoubt(kDoubtfulEnd, Place());
    return GradeFileStatus::Ok;
  }

  // What a file read whole leaves in doubt, and where a read ended.
  using PlacedReader::Doubt;
  using PlacedReader::DoubtMayLeaveContentUnread;
  using PlacedReader::Outcome;

  // Where the last item began, and what it and its enclosing items were.
  core::ReadPlace Place() const {
    static const char* const kTemplates[kGradeFileTemplates] = {"班级分析模板", "科目分析模板", "教师分析模板"};
    std::vector<std::string> path;
    if (m_nGrade >= 0) path.push_back(CMyDoc::GradeName(m_nGrade));
    if (m_nTemplate >= 0) path.push_back(kTemplates[m_nTemplate]);
    if (m_nRecord >= 0) path.push_back(core::Ordinal("第%d个字段", m_nRecord));
    if (m_nSlot >= 0) path.push_back(core::Ordinal("(%d)班", m_nSlot));
    if (m_nRow >= 0) path.push_back(core::Ordinal("第%d行", m_nRow));
    if (m_nField >= 0) path.push_back(core::ColumnItem(m_nField, FieldName(m_nField)));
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

  bool ReadCount(int& value, const char* item) { return ReadRange(value, 0, INT32_MAX, item); }

  // Whether `count` items of at least `each` bytes can still follow.
  bool Fits(std::uint64_t count, std::uint64_t each) const {
    return each == 0 ? count <= In().Remaining() : count <= In().Remaining() / each;
  }

  bool ParseSection(ParsedGradeSection& section, bool keepClasses) {
    if (!ReadRange(section.m_nCurClass, -1, kSlots - 1, "当前班级")) return false;
    const std::size_t countAt = In().Position();
    if (!ReadRange(section.m_nClassCount, 0, kSlots, "班级数")) return false;
    if (section.m_nClassCount == 0) return true;
    std::int32_t keep = 0;
    if (!Int(keep, "保留年级名次标记")) return false;
    section.m_bKeepGradeRanks = keep;
    for (int t = 0; t < kGradeFileTemplates; ++t) {
      m_nTemplate = t;
      if (!ParseTemplate(section.m_templates[static_cast<std::size_t>(t)], t == 0)) return false;
    }
    m_nTemplate = -1;
    int n = 0;
    if (!ParseFields(section.m_fields, n)) return false;
    ReadFormulas(section);
    m_pFields = &section.m_fields;
    bool used[kSlots] = {};
    int present = 0;
    for (int s = 0; s < kSlots; ++s) {
      m_nSlot = s;
      std::int32_t flag = 0;
      if (!Int(flag, "班级标记")) return false;
      if (flag == 0) continue;
      ParsedClass cls;
      if (!ReadRange(cls.m_nSlot, 0, kSlots - 1, "班级编号") || used[cls.m_nSlot]) return false;
      used[cls.m_nSlot] = true;
      ++present;
      if (!ParseClass(cls, n)) return false;
      if (keepClasses) section.m_classes.push_back(std::move(cls));
    }
    m_nSlot = -1;
    m_pFields = nullptr;
    // Every writer stores as many classes as it counts (one, in a file of
    // one class). More classes than counted were made up, and none of those
    // counted were lost. Some fewer may have been lost to damage, or to an
    // older version that moved a class onto an occupied slot without
    // counting the class it replaced, down to none when the grade's last
    // class then moved to another grade: read, and said. Such a grade keeps
    // its fields and templates, as it had them when it was saved.
    At("班级数", countAt);
    if (present > section.m_nClassCount) return false;
    if (present < section.m_nClassCount) NoteDoubt(kClassesMissing, Place());
    return true;
  }

  bool ParseFields(CFieldRecordArray& fields, int& n) {
    const std::size_t imageSize = m_v10 ? CFieldRecordV10::kImageSize : CFieldRecord::kImageSize;
    if (!ReadCount(n, "字段数") || !Fits(static_cast<std::uint64_t>(n), imageSize)) return false;
    fields.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      m_nRecord = i;
      At("字段定义");
      std::string_view image;
      if (!In().ReadBytes(imageSize, image)) return false;
      auto record = std::make_unique<CFieldRecord>();
      if (m_v10) {
        CFieldRecordV10 old;
        if (!old.FromImage(image)) return false;
        record->FromV10(old);
      } else if (!record->FromImage(image)) {
        return false;
      }
      if (!HasUsualValues(*record)) NoteDoubt(kUnusualField, Place(), true);
      fields.push_back(std::move(record));
    }
    m_nRecord = -1;
    return true;
  }

  // Formulas and settings kept in full-width forms compute as the editors
  // would have stored them; the names of the grade's fields, known only
  // once every record is read, stay as they are written.
  static void ReadFormulas(ParsedGradeSection& section) {
    const formula::CFieldNameIndex names(FieldNames(section.m_fields));
    formula::ReadFieldFormulas(section.m_fields, names);
    for (const auto& tmpl : section.m_templates)
      if (tmpl) formula::ReadTemplateCells(*tmpl, names);
  }

  bool ParseTemplate(std::unique_ptr<CDataTable>& out, bool withSpans) {
    // Analysis layouts are small; these bounds only keep a damaged count
    // from asking for rows that take no bytes.
    constexpr int kMaxDimension = 100000;
    std::int32_t present = 0;
    if (!Int(present, "模板标记") || (present != 0 && present != 1)) return false;
    if (present == 0) return true;
    int rows = 0;
    int cols = 0;
    if (!ReadRange(rows, 0, kMaxDimension, "模板行数") || !ReadRange(cols, 0, kMaxDimension, "模板列数")) return false;
    const std::uint64_t cells = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols);
    if (!Fits(cells, kMinString + (withSpans ? 8 : 0))) return false;
    auto table = std::make_unique<CDataTable>();
    table->SetColumnCount(cols);
    table->SetRowCount(rows);
    for (int r = 0; r < rows; ++r) {
      m_nRow = r;
      CDataRow* row = table->GetRow(r);
      for (int c = 0; c < cols; ++c) {
        m_nField = c;
        CDataCell& cell = row->m_cells[static_cast<std::size_t>(c)];
        if (!Text(cell.m_strText, "模板单元格内容")) return false;
        if (withSpans) {
          std::string_view spans;
          At("模板单元格合并");
          if (!In().ReadBytes(8, spans)) return false;
          cell.m_nRowSpan = Int32At(spans, 0);
          cell.m_nColSpan = Int32At(spans, 4);
        }
      }
    }
    m_nRow = m_nField = -1;
    if (m_options.m_bKeepTemplates) out = std::move(table);
    return true;
  }

  bool ParseClass(ParsedClass& cls, int n) {
    auto table = std::make_unique<CCjTable>();
    // Every writer labels a class "(n)班".
    if (!Text(table->m_strLabel, "班级名称") || table->m_strLabel.empty()) return false;
    if (!Text(table->m_strHeadTeacher, "班主任")) return false;
    if (!Fits(static_cast<std::uint64_t>(n), kMinString)) return false;
    table->m_teachers.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      m_nField = i;
      if (!Text(table->m_teachers[static_cast<std::size_t>(i)], "任课教师")) return false;
    }
    m_nField = -1;
    int rows = 0;
    const std::uint64_t rowBytes = kMinString + 4 + static_cast<std::uint64_t>(n) * (kMinString + 8);
    if (!ReadCount(rows, "学生人数") || !Fits(static_cast<std::uint64_t>(rows), rowBytes)) return false;
    table->SetColumnCount(n);
    table->SetRowCount(rows);
    m_ranks.assign(static_cast<std::size_t>(n), CClassRanks());
    for (int r = 0; r < rows; ++r) {
      m_nRow = r;
      CDataRow* row = table->GetRow(r);
      std::int32_t selected = 0;
      if (!Text(row->m_strComment, "评语") || !Int(selected, "选中标记")) return false;
      row->m_bSelected = selected;
      for (int c = 0; c < n; ++c) {
        m_nField = c;
        CDataCell& cell = row->m_cells[static_cast<std::size_t>(c)];
        std::string_view ranks;
        if (!Text(cell.m_strText, "单元格内容")) return false;
        At("名次");
        if (!In().ReadBytes(8, ranks)) return false;
        cell.m_nClassRank = Int32At(ranks, 0);
        cell.m_nGradeRank = Int32At(ranks, 4);
        m_ranks[static_cast<std::size_t>(c)].Add(cell.m_nClassRank, r, In().Position() - 8);
      }
    }
    m_nField = -1;
    if (!CheckClassRanks(*table)) return false;
    m_nRow = -1;
    cls.m_pTable = std::move(table);
    return true;
  }

  // The class ranks of a numeric column as the writer left them: it ranks
  // the column just before it stores the class, so no rank is negative or
  // beyond the class's rows, and when every score in the column is a plain
  // positive number the empty cells sort after all of them and the worst
  // rank is no larger than the number of ranked scores. Scores lost to
  // damage (rows read from zeros, say) leave the others' ranks too large.
  // Character columns keep whatever class ranks they had.
  bool CheckClassRanks(const CCjTable& table) {
    const auto rows = static_cast<std::uint32_t>(table.GetRowCount());
    for (int c = 0; c < static_cast<int>(m_ranks.size()); ++c) {
      if (!(*m_pFields)[static_cast<std::size_t>(c)]->IsNumeric()) continue;
      const CClassRanks& column = m_ranks[static_cast<std::size_t>(c)];
      const bool beyond = column.m_nMax > rows;
      if (!beyond && (column.m_nMax <= static_cast<std::uint32_t>(column.m_nRanked) || !PlainColumn(table, c)))
        continue;
      m_nField = c;
      m_nRow = column.m_nRow;
      At("名次", column.m_nAt);
      return false;
    }
    return true;
  }

  // Whether every score in the column is plain (see PlainPositive); asked
  // only of a column whose worst rank is above its ranked scores.
  static bool PlainColumn(const CCjTable& table, int col) {
    for (int r = 0; r < table.GetRowCount(); ++r) {
      const std::string& text = table.GetRow(r)->m_cells[static_cast<std::size_t>(col)].m_strText;
      if (!text.empty() && !PlainPositive(text)) return false;
    }
    return true;
  }

  // The name of the field of column `index` while a class is read; null
  // in a template, whose columns are no fields.
  const std::string* FieldName(int index) const {
    if (m_nTemplate >= 0 || !m_pFields || index >= static_cast<int>(m_pFields->size())) return nullptr;
    return &(*m_pFields)[static_cast<std::size_t>(index)]->m_szName;
  }

  const GradeFileParseOptions& m_options;
  std::vector<CClassRanks> m_ranks;  // per column of the class being read
  bool m_v10 = false;
  const CFieldRecordArray* m_pFields = nullptr;  // the fields of the grade being read, once read
  // What is being read: -1 = not inside such an item.
  int m_nGrade = -1;
  int m_nTemplate = -1;
  int m_nRecord = -1;
  int m_nSlot = -1;
  int m_nRow = -1;
  int m_nField = -1;
};

}  // namespace

std::string GradeFileStatusMessage(GradeFileStatus status) {
  switch (status) {
    case GradeFileStatus::NotGradeFile: return "不是成绩文件!";
    case GradeFileStatus::TooNew: return "你的软件版本过低，请下载最新软件打开";
    case GradeFileStatus::WrongGrade: return "年级不对";
    case GradeFileStatus::Corrupt: return "文件已损坏，无法读取!";
    case GradeFileStatus::Ok:
    case GradeFileStatus::Cancelled: break;
  }
  return std::string();
}

std::string CannotOpenMessage(const std::string& path, const std::string& reason) {
  return core::FormatMessage("无法打开文件 %s", {path}) + "\n" + reason;
}

std::string SaveOverDoubtQuestion(const std::string& path, const std::string& unread) {
  return core::FormatMessage(
      "打开文件 %s 时有内容没有读到（见打开时的提示）。保存到这个文件会把它覆盖，文件中没有读到的%s将永远丢失。\n"
      "是否另存为别的文件？\n"
      "按“是”另存为别的文件，这个文件保持原样；\n"
      "按“否”仍然保存到这个文件；\n"
      "按“取消”不保存。",
      {path, unread});
}

std::string StoppedAtLine(const core::ReadPlace& place) { return "读取停在 " + place.Describe(); }

std::string DoubtAtLine(const core::ReadPlace& place) { return "见于 " + place.Describe(); }

const char* const kClassesMissing =
    "文件记下的班级数比读到的班级多：可能是文件受损、有的班级已丢失，也可能是旧版本调班时把一个班放到了已有班级的位置上"
    "。"
    "请核对各年级的班级，确认无误后再保存。";
const char* const kDoubtfulEnd =
    "文件末尾有多余的字节：可能是一次没有完成的保存留下的，也可能是文件受损、读到的内容比原来少（有的班级或学生已丢失）"
    "。"
    "请核对各年级的班级、学生和成绩，确认无误后再保存。";

GradeFileStatus ParseGradeFile(std::string_view bytes, IPasswordCheck* password, ParsedGradeFile& file,
                               const GradeFileParseOptions& options, core::ReadPlace* stopped) {
  CGradeFileParser parser(bytes, options);
  const GradeFileStatus status = parser.Parse(password, file);
  if (status == GradeFileStatus::Ok) {
    file.m_pDoubt = parser.Doubt();
    file.m_bContentMayBeUnread = parser.DoubtMayLeaveContentUnread();
  }
  if (stopped) *stopped = parser.Outcome(status == GradeFileStatus::Ok, parser.Place());
  return status;
}

}  // namespace gradefile
