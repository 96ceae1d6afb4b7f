#include "summary/model/GradeImport.h"

#include <cstdint>

#include "model/LengthString.h"
#include "platform/core/Binary.h"

namespace {

constexpr std::int32_t kGradeMagic = 75;
constexpr float kNewestVersion = 1.1f;
constexpr float kVersion10 = 1.0f;
constexpr int kGrades = 12;
constexpr int kSlots = 50;
constexpr std::uint64_t kMinString = 4;

class CImportParser {
public:
    explicit CImportParser(std::string_view bytes) : m_in(bytes) {}

    ImportStatus Parse(int wantedGrade, ImportedGradeFile& file, IImportPassword* password)
    {
        std::int32_t magic = 0;
        if (!m_in.ReadInt32(magic) || magic != kGradeMagic)
            return ImportStatus::NotGradeFile;
        float version = 0.0f;
        if (!m_in.ReadFloat(version))
            return ImportStatus::Corrupt;
        if (!(version <= kNewestVersion))
            return ImportStatus::TooNew;
        if (!ReadLengthString(m_in, file.m_strPassword))
            return ImportStatus::Corrupt;
        if (!file.m_strPassword.empty() && password && !password->CheckPassword(file.m_strPassword))
            return ImportStatus::Cancelled;
        std::int32_t grade = 0;
        if (!m_in.ReadInt32(grade))
            return ImportStatus::Corrupt;
        file.m_nCurGrade = grade;
        if (grade != wantedGrade)
            return ImportStatus::WrongGrade;
        m_v10 = version == kVersion10;
        for (int g = 0; g < kGrades; ++g)
            if (!ParseSection(g, g == wantedGrade, file))
                return ImportStatus::Corrupt;
        return ImportStatus::Ok;
    }

private:
    bool ReadCount(int& count, std::uint64_t each)
    {
        std::int32_t v = 0;
        if (!m_in.ReadInt32(v) || v < 0 || static_cast<std::uint64_t>(v) > m_in.Remaining() / each)
            return false;
        count = v;
        return true;
    }

    bool ParseSection(int g, bool keep, ImportedGradeFile& file)
    {
        std::int32_t curClass = 0;
        std::int32_t classCount = 0;
        std::int32_t keepRanks = 0;
        if (!m_in.ReadInt32(curClass) || !m_in.ReadInt32(classCount))
            return false;
        if (classCount == 0)
            return true;
        if (!m_in.ReadInt32(keepRanks))
            return false;
        for (int t = 0; t < 3; ++t)
            if (!SkipTemplate(t == 0))
                return false;
        ImportedSection section;
        section.m_nGrade = g;
        const std::size_t imageSize = m_v10 ? CFieldRecordV10::kImageSize : CFieldRecord::kImageSize;
        int n = 0;
        if (!ReadCount(n, imageSize))
            return false;
        for (int i = 0; i < n; ++i) {
            std::string_view image;
            if (!m_in.ReadBytes(imageSize, image))
                return false;
            auto record = std::make_unique<CFieldRecord>();
            if (m_v10) {
                CFieldRecordV10 old;
                old.FromImage(image);
                record->FromV10(old);
            } else {
                record->FromImage(image);
            }
            section.m_fields.push_back(std::move(record));
        }
        for (int s = 0; s < kSlots; ++s) {
            std::int32_t present = 0;
            if (!m_in.ReadInt32(present))
                return false;
            if (present == 0)
                continue;
            auto table = std::make_unique<CCjTable>();
            if (!ParseClass(*table, n))
                return false;
            if (keep)
                section.m_classes.push_back(std::move(table));
        }
        file.m_sections.push_back(std::move(section));
        return true;
    }

    // The analysis templates are Velmar's own: read past them.
    bool SkipTemplate(bool withSpans)
    {
        std::int32_t present = 0;
        if (!m_in.ReadInt32(present))
            return false;
        if (present != 1)
            return true;
        int rows = 0;
        int cols = 0;
        const std::uint64_t cell = kMinString + (withSpans ? 8 : 0);
        if (!ReadCount(rows, 1) || !ReadCount(cols, 1))
            return false;
        const std::uint64_t cells = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols);
        if (cells > m_in.Remaining() / cell)
            return false;
        std::string text;
        for (std::uint64_t i = 0; i < cells; ++i) {
            if (!ReadLengthString(m_in, text))
                return false;
            if (withSpans && !m_in.Skip(8))
                return false;
        }
        return true;
    }

    bool ParseClass(CCjTable& table, int n)
    {
        std::int32_t slot = 0;
        if (!m_in.ReadInt32(slot) || !ReadLengthString(m_in, table.m_strLabel) ||
            !ReadLengthString(m_in, table.m_strHeadTeacher))
            return false;
        if (static_cast<std::uint64_t>(n) > m_in.Remaining() / kMinString)
            return false;
        table.m_teachers.resize(static_cast<std::size_t>(n));
        for (std::string& teacher : table.m_teachers)
            if (!ReadLengthString(m_in, teacher))
                return false;
        int rows = 0;
        if (!ReadCount(rows, kMinString + 4 + static_cast<std::uint64_t>(n) * (kMinString + 8)))
            return false;
        table.SetColumnCount(n);
        table.SetRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            CDataRow* row = table.GetRow(r);
            std::int32_t selected = 0;
            if (!ReadLengthString(m_in, row->m_strComment) || !m_in.ReadInt32(selected))
                return false;
            row->m_bSelected = selected;
            row->m_pTable = &table;
            for (int c = 0; c < n; ++c) {
                CDataCell* cell = row->GetCell(c);
                std::int32_t classRank = 0;
                std::int32_t gradeRank = 0;
                if (!ReadLengthString(m_in, cell->m_strText) || !m_in.ReadInt32(classRank) ||
                    !m_in.ReadInt32(gradeRank))
                    return false;
                cell->m_nClassRank = classRank;
                cell->m_nGradeRank = gradeRank;
            }
        }
        return true;
    }

    core::ByteReader m_in;
    bool m_v10 = false;
};

}  // namespace

const ImportedSection* ImportedGradeFile::Section(int grade) const
{
    for (const ImportedSection& section : m_sections)
        if (section.m_nGrade == grade)
            return &section;
    return nullptr;
}

ImportStatus ParseGradeFileForImport(std::string_view bytes, int wantedGrade, ImportedGradeFile& file,
                                     IImportPassword* password)
{
    return CImportParser(bytes).Parse(wantedGrade, file, password);
}

std::string ImportStatusMessage(ImportStatus status)
{
    switch (status) {
    case ImportStatus::NotGradeFile: return "不是成绩文件!";
    case ImportStatus::TooNew: return "你的软件版本过低，请下载最新软件打开";
    case ImportStatus::WrongGrade: return "年级不对";
    case ImportStatus::Corrupt: return "文件已损坏，无法读取!";
    default: return std::string();
    }
}
