#pragma once
// Field-definition records: one per column of a grade's classes.
//
// Texts are UTF-8 in memory. The stored images hold them in GBK, and the
// limits of the image (name 19, formula 199, band text 255 bytes) are counted
// in GBK bytes; every setter, constructor and parser cuts longer texts at a
// whole character, so a record always fits its image.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

constexpr char FIELD_CHAR = 'C';
constexpr char FIELD_NUM = 'N';

class CFieldRecordV10;

class CFieldRecord {
 public:
  static constexpr std::size_t kImageSize = 512;
  static constexpr std::size_t kNameBytes = 19;
  static constexpr std::size_t kFormulaBytes = 199;
  static constexpr std::size_t kBandsBytes = 255;

  // Every member initialised: empty texts, type FIELD_CHAR, all numbers 0.
  CFieldRecord() = default;
  // Character field.
  CFieldRecord(const std::string& name, int width);
  // Numeric field.
  CFieldRecord(const std::string& name, int width, int decimals, int fullScore);
  virtual ~CFieldRecord() = default;

  CFieldRecord(const CFieldRecord&) = default;
  CFieldRecord& operator=(const CFieldRecord&) = default;

  void SetName(std::string_view name);        // cut to kNameBytes
  void SetFormula(std::string_view formula);  // cut to kFormulaBytes
  void SetBands(std::string_view bands);      // cut to kBandsBytes

  bool IsNumeric() const { return m_chType == FIELD_NUM; }

  // 7 characters '0'/'1': name, type, width, decimals, full score, second
  // double, formula. The band text is not compared.
  std::string DiffMask(const CFieldRecord& other) const;
  // Everything except the band text, which stays as it was.
  void CopyFrom(const CFieldRecord& other);
  void FromV10(const CFieldRecordV10& old);

  // The 512-byte stored image. Bytes that carry no information are zero.
  std::string ToImage() const;
  // Takes the values of a 512-byte image. Each text is read only within its
  // own field (up to its NUL or the field's end). False, and nothing
  // changed, when fewer than kImageSize bytes are given.
  bool FromImage(std::string_view image);

  // Field-definition text "name,type,width,decimals,fullscore": type "N"
  // makes a numeric record, any other a character record. Text after a
  // sixth part is taken whole as the formula (less one trailing comma).
  // Null with fewer than five parts.
  static std::unique_ptr<CFieldRecord> ParseDefinition(std::string_view text);

  std::string m_szName;  // UTF-8, at most kNameBytes GBK bytes
  char m_chType = FIELD_CHAR;
  int m_nWidth = 0;
  int m_nDecimals = 0;
  double m_dFullScore = 0.0;
  double m_dSecond = 0.0;
  std::string m_szFormula;  // UTF-8, at most kFormulaBytes GBK bytes
  std::string m_szBands;    // UTF-8, at most kBandsBytes GBK bytes
};

// A version-1.0 record: the first 256 bytes of the image, no band text. Only
// made to receive an old image and be converted with CFieldRecord::FromV10.
class CFieldRecordV10 {
 public:
  static constexpr std::size_t kImageSize = 256;

  CFieldRecordV10() = default;
  virtual ~CFieldRecordV10() = default;

  // False, and nothing changed, when fewer than kImageSize bytes are given.
  bool FromImage(std::string_view image);

  std::string m_szName;
  char m_chType = FIELD_CHAR;
  int m_nWidth = 0;
  int m_nDecimals = 0;
  double m_dFullScore = 0.0;
  double m_dSecond = 0.0;
  std::string m_szFormula;
};

// The field spec of the field edit commands, as the document builds it from a
// command text: "position,name,type,width,decimals,fullscore,formula," (blanks
// already removed, the closing ")" already turned into ","). Type "N" or
// "数值型" makes a numeric record, any other a character record. Everything
// after the sixth comma, less one trailing comma, is the formula, so formulas
// that contain commas survive. With fewer than seven commas the result is
// null and `position` is untouched. The caller owns the record.
std::unique_ptr<CFieldRecord> ParseFieldSpec(std::string_view spec, int& position);

// What is wrong with a field name a user typed, read by core::ReadName, for
// a grade whose other fields are named `others`; "" when it may be stored.
// Formulas find a field by its name, so no two fields may share one; only
// `kept`, the field's name before the edit, may stay as it is even when
// another field has it too (a file may hold two).
std::string CheckFieldName(std::string_view typed, const std::vector<std::string>& others,
                           std::string_view kept = std::string_view());
