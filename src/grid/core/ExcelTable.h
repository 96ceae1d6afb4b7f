#pragma once
// The one-sheet Excel workbook that tables are exported to: a BOF record,
// one LABEL or NUMBER record per cell and an EOF record, nothing else (every
// cell uses cell format 0). Texts are written in GBK. The records are built
// in memory and the file is replaced in one step when it is closed, so a
// failed export never leaves a half-written file behind.
#include <cstdint>
#include <string>

class CExcelTable {
 public:
  static constexpr std::uint16_t kBof = 0x0809;
  static constexpr std::uint16_t kCodePage = 0x0042;
  static constexpr std::uint16_t kLabel = 0x0204;
  static constexpr std::uint16_t kNumber = 0x0203;
  static constexpr std::uint16_t kEof = 0x000A;

  CExcelTable() = default;
  virtual ~CExcelTable() = default;
  CExcelTable(const CExcelTable&) = delete;
  CExcelTable& operator=(const CExcelTable&) = delete;

  // Starts a workbook for the path (an existing file is replaced on close).
  // False when one is already open.
  bool Open(const std::string& path);
  bool IsOpen() const { return m_bOpen; }

  void WriteBOF();
  // Text in UTF-8; written as GBK bytes.
  void WriteLabel(int row, int col, const std::string& text);
  void WriteNumber(int row, int col, double value);
  // Appends the EOF record and writes the file. False (with `error` saying
  // why) when the file could not be written, or when a cell lay beyond the
  // 65,536 rows or columns that the format can address (nothing is written
  // then: a sheet with wrapped row numbers would scramble the table).
  bool WriteEOFAndClose(std::string* error = nullptr);

  // The records written so far.
  const std::string& Bytes() const { return m_bytes; }

 private:
  void PutU16(std::uint32_t value);
  void PutCellHeader(std::uint16_t type, std::uint32_t length, int row, int col);

  std::string m_strPath;
  std::string m_bytes;
  bool m_bOpen = false;
  bool m_bBeyondSheet = false;
};
