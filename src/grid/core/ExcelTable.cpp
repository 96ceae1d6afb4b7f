#include "grid/core/ExcelTable.h"

#include <cstring>

#include "platform/core/FileIo.h"
#include "platform/core/Gbk.h"
#include "platform/core/Text.h"

namespace {
// A record's length field is 16 bits: a LABEL's text may take what is left
// after its 8 bytes of cell data.
constexpr std::size_t kMaxLabelBytes = 0xFFFF - 8;
}  // namespace

bool CExcelTable::Open(const std::string& path) {
  if (m_bOpen) return false;
  m_strPath = path;
  m_bytes.clear();
  m_bOpen = true;
  m_bBeyondSheet = false;
  return true;
}

void CExcelTable::PutU16(std::uint32_t value) {
  m_bytes.push_back(static_cast<char>(value & 0xFF));
  m_bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void CExcelTable::PutCellHeader(std::uint16_t type, std::uint32_t length, int row, int col) {
  if (row < 0 || row > 0xFFFF || col < 0 || col > 0xFFFF) m_bBeyondSheet = true;
  PutU16(type);
  PutU16(length);
  PutU16(static_cast<std::uint32_t>(row));
  PutU16(static_cast<std::uint32_t>(col));
  PutU16(0);  // cell format 0
}

void CExcelTable::WriteBOF() {
  PutU16(kBof);
  PutU16(8);
  PutU16(0x0000);  // version
  PutU16(0x0010);  // worksheet
  PutU16(0x0000);  // build
  PutU16(0x0000);  // year
  // The texts are GBK: without the code page, readers outside a Chinese
  // system show them as garbage.
  PutU16(kCodePage);
  PutU16(2);
  PutU16(936);
}

void CExcelTable::WriteLabel(int row, int col, const std::string& text) {
  std::string bytes = core::Utf8ToGbk(text);
  if (bytes.size() > kMaxLabelBytes) bytes = core::Utf8ToGbk(core::CutToGbkBytes(text, kMaxLabelBytes));
  const auto n = static_cast<std::uint32_t>(bytes.size());
  PutCellHeader(kLabel, 8 + n, row, col);
  PutU16(n);
  m_bytes += bytes;
}

void CExcelTable::WriteNumber(int row, int col, double value) {
  PutCellHeader(kNumber, 14, row, col);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) m_bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

bool CExcelTable::WriteEOFAndClose(std::string* error) {
  if (!m_bOpen) {
    if (error) *error = "no workbook is open";
    return false;
  }
  PutU16(kEof);
  PutU16(0);
  m_bOpen = false;
  if (m_bBeyondSheet) {
    if (error) *error = "表格超过65536行，Excel文件容纳不下";
    return false;
  }
  return core::SaveFileAtomically(m_strPath, m_bytes, error);
}
