// The grade file ".cj": writer, reader, one file per class and the import of
// classes from another grade file.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/CjTable.h"
#include "model/LengthString.h"
#include "model/UserInterface.h"
#include "model/VelmarDoc.h"
#include "platform/core/Binary.h"
#include "platform/core/FileIo.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace {

constexpr std::int32_t kMagic = 75;
constexpr float kVersion10 = 1.0f;
constexpr int kTemplates = 3;  // class, subject, teacher analysis
// Bytes the smallest stored string takes (its count alone).
constexpr std::uint64_t kMinString = 4;

const char* const kNotGradeFile = "不是成绩文件!";
const char* const kTooNew = "你的软件版本过低，请下载最新软件打开";
const char* const kCorrupt = "文件已损坏，无法读取!";
const char* const kTeachers = "字段数与教师数不一致";
const char* const kCannotSave = "无法保存文件 %s";

void Message(const std::string& text)
{
    GetUserInterface().MessageBox(text, IUserInterface::MB_OK);
}

// Two little-endian int32 from 8 bytes the cursor has already checked; the
// two ranks of every cell are read this way, which halves the calls.
std::int32_t Int32At(std::string_view b, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return static_cast<std::int32_t>(v);
}

// ---- parsed form -------------------------------------------------------------

struct ParsedClass {
    int slot = 0;
    std::unique_ptr<CCjTable> table;
};

struct ParsedGrade {
    int curClass = -1;
    int classCount = 0;
    int keepRanks = 0;
    std::unique_ptr<CDataTable> templates[kTemplates];
    std::vector<std::unique_ptr<CFieldRecord>> fields;
    std::vector<ParsedClass> classes;
};

struct ParsedFile {
    float version = 0;
    std::string password;
    int curGrade = -1;
    ParsedGrade grades[CMyDoc::kGrades];
};

enum class ReadStatus { Ok, NotGradeFile, TooNew, Corrupt };

const char* StatusMessage(ReadStatus status)
{
    switch (status) {
    case ReadStatus::NotGradeFile: return kNotGradeFile;
    case ReadStatus::TooNew: return kTooNew;
    default: return kCorrupt;
    }
}

// Walks a whole file with a bounds-checked cursor. Every count is checked
// against what remains before anything is allocated, so a damaged file is
// refused without large allocations.
class CGradeFileParser {
public:
    explicit CGradeFileParser(std::string_view bytes) : m_in(bytes) {}

    ReadStatus ParseHeader(ParsedFile& file, float ownVersion)
    {
        std::int32_t magic = 0;
        if (!m_in.ReadInt32(magic) || magic != kMagic)
            return ReadStatus::NotGradeFile;
        if (!m_in.ReadFloat(file.version) || file.version != file.version)
            return ReadStatus::Corrupt;
        if (file.version > ownVersion)
            return ReadStatus::TooNew;
        if (!ReadLengthString(m_in, file.password))
            return ReadStatus::Corrupt;
        return ReadStatus::Ok;
    }

    ReadStatus ParseBody(ParsedFile& file)
    {
        m_v10 = file.version == kVersion10;
        if (!ReadRange(file.curGrade, -1, CMyDoc::kGrades - 1))
            return ReadStatus::Corrupt;
        for (ParsedGrade& grade : file.grades)
            if (!ParseGrade(grade))
                return ReadStatus::Corrupt;
        return ReadStatus::Ok;
    }

private:
    bool ReadRange(int& value, int lo, int hi)
    {
        std::int32_t v = 0;
        if (!m_in.ReadInt32(v) || v < lo || v > hi)
            return false;
        value = v;
        return true;
    }

    bool ReadCount(int& value) { return ReadRange(value, 0, INT32_MAX); }

    // Whether `count` items of at least `each` bytes can still follow.
    bool Fits(std::uint64_t count, std::uint64_t each) const
    {
        return each == 0 ? count <= m_in.Remaining() : count <= m_in.Remaining() / each;
    }

    bool ParseGrade(ParsedGrade& grade)
    {
        if (!ReadRange(grade.curClass, -1, CGradeCj::kSlots - 1))
            return false;
        if (!ReadRange(grade.classCount, 0, CGradeCj::kSlots))
            return false;
        if (grade.classCount == 0)
            return true;
        std::int32_t keep = 0;
        if (!m_in.ReadInt32(keep))
            return false;
        grade.keepRanks = keep;
        for (int t = 0; t < kTemplates; ++t)
            if (!ParseTemplate(grade.templates[t], t == 0))
                return false;
        int n = 0;
        const std::size_t imageSize = m_v10 ? CFieldRecordV10::kImageSize : CFieldRecord::kImageSize;
        if (!ReadCount(n) || !Fits(static_cast<std::uint64_t>(n), imageSize))
            return false;
        grade.fields.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            std::string_view image;
            if (!m_in.ReadBytes(imageSize, image))
                return false;
            auto record = std::make_unique<CFieldRecord>();
            if (m_v10) {
                CFieldRecordV10 old;
                if (!old.FromImage(image))
                    return false;
                record->FromV10(old);
            } else if (!record->FromImage(image)) {
                return false;
            }
            grade.fields.push_back(std::move(record));
        }
        bool used[CGradeCj::kSlots] = {};
        for (int s = 0; s < CGradeCj::kSlots; ++s) {
            std::int32_t present = 0;
            if (!m_in.ReadInt32(present))
                return false;
            if (present == 0)
                continue;
            ParsedClass cls;
            if (!ReadRange(cls.slot, 0, CGradeCj::kSlots - 1) || used[cls.slot])
                return false;
            used[cls.slot] = true;
            if (!ParseClass(cls, n))
                return false;
            grade.classes.push_back(std::move(cls));
        }
        // Classes are attached in slot order, whatever order the file lists
        // them in, so the last slot becomes the current class as it does
        // after the writer has put them in order.
        std::sort(grade.classes.begin(), grade.classes.end(),
                  [](const ParsedClass& a, const ParsedClass& b) { return a.slot < b.slot; });
        return true;
    }

    bool ParseTemplate(std::unique_ptr<CDataTable>& out, bool withSpans)
    {
        // Analysis layouts are small; these bounds only keep a damaged count
        // from asking for rows that take no bytes.
        constexpr int kMaxDimension = 100000;
        std::int32_t present = 0;
        if (!m_in.ReadInt32(present) || (present != 0 && present != 1))
            return false;
        if (present == 0)
            return true;
        int rows = 0;
        int cols = 0;
        if (!ReadRange(rows, 0, kMaxDimension) || !ReadRange(cols, 0, kMaxDimension))
            return false;
        const std::uint64_t cells = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols);
        if (!Fits(cells, kMinString + (withSpans ? 8 : 0)))
            return false;
        auto table = std::make_unique<CDataTable>();
        table->SetColumnCount(cols);
        table->SetRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            CDataRow* row = table->GetRow(r);
            for (int c = 0; c < cols; ++c) {
                CDataCell& cell = *row->m_cells[static_cast<std::size_t>(c)];
                if (!ReadLengthString(m_in, cell.m_strText))
                    return false;
                if (withSpans) {
                    std::int32_t rowSpan = 0;
                    std::int32_t colSpan = 0;
                    if (!m_in.ReadInt32(rowSpan) || !m_in.ReadInt32(colSpan))
                        return false;
                    cell.m_nRowSpan = rowSpan;
                    cell.m_nColSpan = colSpan;
                }
            }
        }
        out = std::move(table);
        return true;
    }

    bool ParseClass(ParsedClass& cls, int n)
    {
        auto table = std::make_unique<CCjTable>();
        std::string label;  // read and not used: the slot gives the label
        if (!ReadLengthString(m_in, label) || !ReadLengthString(m_in, table->m_strHeadTeacher))
            return false;
        if (!Fits(static_cast<std::uint64_t>(n), kMinString))
            return false;
        table->m_teachers.resize(static_cast<std::size_t>(n));
        for (std::string& teacher : table->m_teachers)
            if (!ReadLengthString(m_in, teacher))
                return false;
        int rows = 0;
        const std::uint64_t rowBytes = kMinString + 4 + static_cast<std::uint64_t>(n) * (kMinString + 8);
        if (!ReadCount(rows) || !Fits(static_cast<std::uint64_t>(rows), rowBytes))
            return false;
        table->SetColumnCount(n);
        table->SetRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            CDataRow* row = table->GetRow(r);
            std::int32_t selected = 0;
            if (!ReadLengthString(m_in, row->m_strComment) || !m_in.ReadInt32(selected))
                return false;
            row->m_bSelected = selected;
            for (auto& cellPtr : row->m_cells) {
                CDataCell& cell = *cellPtr;
                std::string_view ranks;
                if (!ReadLengthString(m_in, cell.m_strText) || !m_in.ReadBytes(8, ranks))
                    return false;
                cell.m_nClassRank = Int32At(ranks, 0);
                cell.m_nGradeRank = Int32At(ranks, 4);
            }
        }
        cls.table = std::move(table);
        return true;
    }

    core::ByteReader m_in;
    bool m_v10 = false;
};

// Reads magic, version and password, asks for the password, then the rest.
// A message for every refusal except a cancelled password prompt.
bool ParseGradeFile(std::string_view bytes, float ownVersion, IDocumentHost& host, ParsedFile& file)
{
    CGradeFileParser parser(bytes);
    ReadStatus status = parser.ParseHeader(file, ownVersion);
    if (status == ReadStatus::Ok && !file.password.empty() && !host.AskPassword(file.password))
        return false;
    if (status == ReadStatus::Ok)
        status = parser.ParseBody(file);
    if (status != ReadStatus::Ok) {
        Message(StatusMessage(status));
        return false;
    }
    return true;
}

// A record from the file goes into the grade as a copy that keeps its stored
// score-band text.
void AddStoredField(CGradeCj& grade, const CFieldRecord& record)
{
    grade.AddFieldCopy(record);
    grade.GetField(grade.GetFieldCount() - 1)->SetBands(record.m_szBands);
}

// ---- writing -----------------------------------------------------------------

void WriteTemplate(core::ByteWriter& out, const CDataTable* table, bool withSpans)
{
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

void WriteClass(core::ByteWriter& out, CCjTable& cls, int n)
{
    out.WriteInt32(1);
    out.WriteInt32(cls.m_nClassNo);
    WriteLengthString(out, cls.m_strLabel);
    WriteLengthString(out, cls.m_strHeadTeacher);
    for (int i = 0; i < n; ++i)
        WriteLengthString(out, cls.m_teachers[static_cast<std::size_t>(i)]);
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

// A rough size of the file, so the buffer grows once.
std::size_t EstimateSize(const CMyDoc& doc)
{
    std::size_t size = 64;
    for (const auto& grade : doc.m_grades) {
        size += 8 + grade->m_fields.size() * CFieldRecord::kImageSize + 50 * 4 + 4096;
        for (const auto& cls : grade->m_classes)
            if (cls)
                size += 64 + static_cast<std::size_t>(cls->GetRowCount()) *
                                 (16 + static_cast<std::size_t>(cls->GetColumnCount()) * 16);
    }
    return size;
}

}  // namespace

// ---- CMyDoc: writer ------------------------------------------------------------

bool CMyDoc::TeachersMatch(int onlyGrade, int onlySlot) const
{
    for (int g = 0; g < kGrades; ++g) {
        if (onlyGrade >= 0 && g != onlyGrade)
            continue;
        const CGradeCj& grade = *m_grades[static_cast<std::size_t>(g)];
        for (int s = 0; s < CGradeCj::kSlots; ++s) {
            if (onlySlot >= 0 && s != onlySlot)
                continue;
            const CCjTable* cls = grade.GetClass(s);
            if (cls && cls->m_teachers.size() != grade.m_fields.size())
                return false;
        }
    }
    return true;
}

void CMyDoc::EncodeFile(std::string& bytes, int onlyGrade, int onlySlot)
{
    core::ByteWriter out;
    out.Reserve(EstimateSize(*this));
    out.WriteInt32(kMagic);
    out.WriteFloat(m_fVersion);
    WriteLengthString(out, m_strPassword);
    out.WriteInt32(onlyGrade >= 0 ? onlyGrade : m_nCurGrade);
    for (int g = 0; g < kGrades; ++g) {
        CGradeCj& grade = *m_grades[static_cast<std::size_t>(g)];
        out.WriteInt32(grade.m_nCurClass);
        const bool whole = onlyGrade < 0;
        const int count = whole ? grade.m_nClassCount : (g == onlyGrade ? 1 : 0);
        out.WriteInt32(count);
        if (count == 0)
            continue;
        grade.ComputeGradeRanks();
        // A class written on its own keeps the ranks it has in its whole grade.
        out.WriteInt32(whole ? grade.m_bKeepGradeRanks : 1);
        WriteTemplate(out, grade.m_pClassTemplate.get(), true);
        WriteTemplate(out, grade.m_pSubjectTemplate.get(), false);
        WriteTemplate(out, grade.m_pTeacherTemplate.get(), false);
        const int n = grade.GetFieldCount();
        out.WriteInt32(n);
        for (const auto& record : grade.m_fields)
            out.WriteBytes(record->ToImage());
        for (int s = 0; s < CGradeCj::kSlots; ++s) {
            CCjTable* cls = grade.GetClass(s);
            if (cls && (whole || s == onlySlot))
                WriteClass(out, *cls, n);
            else
                out.WriteInt32(0);
        }
    }
    bytes = out.Take();
}

int CMyDoc::EncodeGradeFile(std::string& bytes)
{
    if (!TeachersMatch(-1, -1)) {
        Message(kTeachers);
        return 0;
    }
    EncodeFile(bytes, -1, -1);
    return 1;
}

int CMyDoc::SaveBytes(const std::string& path, const std::string& bytes)
{
    if (!core::SaveFileAtomically(path, bytes)) {
        Message(core::FormatMessage(kCannotSave, {path}));
        return 0;
    }
    return 1;
}

int CMyDoc::WriteGradeFile(const std::string& path)
{
    std::string bytes;
    if (!EncodeGradeFile(bytes) || !SaveBytes(path, bytes))
        return 0;
    m_bModified = 0;
    m_pHost->AddRecentFile(path);
    return 1;
}

int CMyDoc::WriteClassFile(int grade, int slot, const std::string& folder)
{
    CGradeCj* g = GetGrade(grade);
    CCjTable* cls = g ? g->GetClass(slot) : nullptr;
    if (!cls)
        return 0;
    if (!TeachersMatch(grade, slot)) {
        Message(kTeachers);
        return 0;
    }
    std::string bytes;
    EncodeFile(bytes, grade, slot);
    return SaveBytes(folder + "/" + cls->m_strLabel + ".cj", bytes);
}

int CMyDoc::StoreClassesSeparately()
{
    if (GetClassCount() < 2)
        return 0;
    const std::string chosen = BrowseFolder("请选择路径: ");
    if (chosen.empty())
        return 0;
    int written = 0;
    for (int g = 0; g < kGrades; ++g) {
        CGradeCj& grade = *m_grades[static_cast<std::size_t>(g)];
        if (grade.m_nClassCount == 0)
            continue;
        const std::string folder = chosen + "/" + grade.m_strName;
        if (!core::DirectoryExists(folder)) {
            std::error_code error;
            std::filesystem::create_directory(std::filesystem::u8path(folder), error);
        }
        for (int s = 0; s < CGradeCj::kSlots; ++s)
            if (grade.GetClass(s))
                written += WriteClassFile(g, s, folder);
    }
    return written > 0 ? 1 : 0;
}

int CMyDoc::OnStoreClassesSeparately()
{
    if (!GetCurGrade() || GetClassCount() < 2)
        return 0;
    return StoreClassesSeparately();
}

// ---- CMyDoc: reader ------------------------------------------------------------

int CMyDoc::ReadGradeFile(std::string_view bytes)
{
    auto file = std::make_unique<ParsedFile>();
    if (!ParseGradeFile(bytes, m_fVersion, *m_pHost, *file))
        return 0;

    std::array<std::unique_ptr<CGradeCj>, kGrades> grades;
    for (int g = 0; g < kGrades; ++g) {
        ParsedGrade& parsed = file->grades[g];
        auto grade = std::make_unique<CGradeCj>(GradeName(g));
        grade->m_nGradeNo = g + 1;
        grade->m_pDoc = this;
        grade->m_nCurClass = parsed.curClass;
        if (parsed.classCount != 0) {
            grade->m_bKeepGradeRanks = parsed.keepRanks;
            grade->m_pClassTemplate = std::move(parsed.templates[0]);
            grade->m_pSubjectTemplate = std::move(parsed.templates[1]);
            grade->m_pTeacherTemplate = std::move(parsed.templates[2]);
            for (const auto& record : parsed.fields)
                AddStoredField(*grade, *record);
            grade->SetDefaultBands();
            for (ParsedClass& cls : parsed.classes)
                grade->AttachClass(std::move(cls.table), cls.slot);
        }
        grades[static_cast<std::size_t>(g)] = std::move(grade);
    }
    m_grades.swap(grades);
    m_strPassword = file->password;
    m_nCurGrade = file->curGrade;
    RebuildBandMenu();
    return 1;
}

// ---- CMyDoc: import --------------------------------------------------------------

int CMyDoc::OnImportClasses()
{
    const std::string path = m_pHost->ChooseOpenFile(kFileFilter);
    if (path.empty())
        return 0;
    std::string bytes;
    if (!core::ReadWholeFile(path, bytes))
        return 0;
    return ImportClassesFrom(bytes);
}

int CMyDoc::ImportClassesFrom(std::string_view bytes)
{
    // The whole source is read first: a damaged file changes nothing.
    auto file = std::make_unique<ParsedFile>();
    if (!ParseGradeFile(bytes, m_fVersion, *m_pHost, *file))
        return 0;

    int attached = 0;
    for (int g = 0; g < kGrades; ++g) {
        ParsedGrade& parsed = file->grades[g];
        if (parsed.classCount == 0)
            continue;
        CGradeCj& target = *m_grades[static_cast<std::size_t>(g)];
        if (target.m_nClassCount == 0) {
            std::unique_ptr<CDataTable>* own[kTemplates] = {
                &target.m_pClassTemplate, &target.m_pSubjectTemplate, &target.m_pTeacherTemplate};
            for (int t = 0; t < kTemplates; ++t)
                if (parsed.templates[t] && g != m_nCurGrade)
                    *own[t] = std::move(parsed.templates[t]);
            // A grade without classes takes the file's fields in place of
            // any it had, so its classes and its field list agree.
            target.m_fields.clear();
            for (const auto& record : parsed.fields)
                AddStoredField(target, *record);
        } else {
            bool same = parsed.fields.size() == target.m_fields.size();
            for (std::size_t i = 0; same && i < parsed.fields.size(); ++i)
                same = target.m_fields[i]->DiffMask(*parsed.fields[i]) == "0000000";
            if (!same) {
                Message(core::FormatMessage("格式不对!%d年级数据导入失败", {core::FormatInt(g + 1)}));
                continue;
            }
        }
        for (ParsedClass& cls : parsed.classes) {
            if (target.GetClass(cls.slot)) {
                Message(core::FormatMessage("%s(%d)班己存在", {target.m_strName, core::FormatInt(cls.slot + 1)}));
                continue;
            }
            target.AttachClass(std::move(cls.table), cls.slot);
            ++attached;
        }
        target.SetDefaultBands();
        if (target.m_nClassCount == 0)
            target.m_nCurClass = -1;
    }
    if (attached == 0)
        return 0;
    m_bModified = 1;
    RefreshTree();
    if (m_strPath.empty()) {
        m_strPath = kNewFilePath;
        UpdateTitle();
        ShowDocument();
    }
    RebuildBandMenu();
    return 1;
}
