#pragma once
// Field-definition records: one per column of a grade's classes.
//
// Texts are UTF-8 in memory. The stored images hold them in GBK, and the
// limits of the image (name 19, formula 199, band text 255 bytes) are counted
// in GBK bytes; every setter, constructor and parser cuts longer texts at a
// whole character, so a record always fits its image.
#include <memory>
#include <optional>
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
  // A numeric field with a full score above 0: only a subject has rates,
  // bands and a place in the subject analyses.
  bool IsSubject() const { return IsNumeric() && m_dFullScore > 0; }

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
  // changed, when fewer than kImageSize bytes are given or the image holds
  // what no writer leaves: a type other than 'C' and 'N', a full score or
  // second value that is no number (NaN).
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

  // False, and nothing changed, when fewer than kImageSize bytes are given
  // or the image holds what no writer leaves (as CFieldRecord::FromImage).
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
// A name holds no sign of FieldNameSignIn and no control character, at
// most kNameBytes GBK bytes, and no name another field has, since formulas
// find a field by its name. Nor is it a number a formula or condition reads
// as its own (60, ８０, 1e2; formula::ReadsAsNumber). A refused sign is
// named in the message ("字段名不能含有“#”!"). Full-width brackets, digits
// and letters are names' own (数学（文）, 物理２, 英语Ａ).
// Only `kept`, the field's name before the edit, may stay as it is when
// another field has it too (a file may hold two), or when it is a number or
// holds a sign an older version took (all but the blanks and , ( ) + - * /
// =, which the field-edit commands never kept).
std::string CheckFieldName(std::string_view typed, const std::vector<std::string>& others,
                           std::string_view kept = std::string_view());
// The first sign in `name` that a field name may not hold, as written there;
// "" when it holds none. The one list of them: the blanks of either width
// (given as kBlankSign), the signs , ( ) + - * / = # < > of the formulas
// and conditions, the quotes " “ ” ＂, the words 且 and 或, and the
// full-width forms the formulas read as those signs: ， ＋ － ＊ × ／ ÷ ＝
// ＜ ＞ ≥ ≤ ≧ ≦.
std::string_view FieldNameSignIn(std::string_view name);
extern const std::string_view kBlankSign;

// The fields a file holds without a name, each as "`place` 第N个字段"
// on a line of its own after a newline; "" when every field has one. Older
// versions took a field's name as typed, an empty one too: such a file still
// opens, and is told once what no formula or report can find.
std::string UnnamedFields(const std::string& place, const std::vector<const CFieldRecord*>& fields);
// The message that heads those lines.
extern const char* const kUnnamedFields;

// Whether a record read from a file holds only values this version's doors
// make: width and decimals within 0..255, finite full score and second
// value. Others an older version may have stored as typed; the readers take
// them and say kUnusualField with the record's place.
bool HasUsualValues(const CFieldRecord& record);
extern const char* const kUnusualField;

// Where a user types a field's width and decimals, they are whole numbers
// within these bounds. Files may hold others an older version stored as
// typed (HasUsualValues).
constexpr int kMinFieldWidth = 1;
constexpr int kMaxFieldWidth = 64;
constexpr int kMaxFieldDecimals = 9;
// Why a field's width and decimals cannot be stored, one bit a reason.
enum FieldSizeFault : unsigned {
  kSizeNotWhole = 1u,           // a text that is no whole number
  kDecimalsNotBelowWidth = 2u,  // decimals >= width
  kWidthOutOfRange = 4u,
  kDecimalsOutOfRange = 8u,
};
// The faults of a width and decimals as a door read them with the one
// reader of typed whole numbers (core::ReadUserInt; none for a text that is
// no whole number); 0 when they may be stored. `keptWidth` and
// `keptDecimals`, the field's values before the edit, may stay beyond the
// bounds: older versions stored what was typed.
unsigned CheckFieldSize(std::optional<int> width, std::optional<int> decimals,
                        std::optional<int> keptWidth = std::nullopt, std::optional<int> keptDecimals = std::nullopt);
// The message of each fault in `faults`, a line each ending in "\n", in the
// order of FieldSizeFault: "长度和小数位只能填整数!\n" and so on.
std::string FieldSizeMessage(unsigned faults);

// The full score of a numeric field named `subject` with this width and
// decimals: a number from 0 up that the field holds as a column
// Numeric(width, decimals) of the grade-query site does, with no more
// digits after its point than the decimals and no more before it than the
// width leaves beside them (never more than kFullScoreDigits, so that every
// "%d" shows it whole). The message names the subject; "" when it may be
// stored.
constexpr int kFullScoreDigits = 9;
std::string CheckFullScore(const std::string& subject, double value, int width, int decimals);
// The same for a typed text, read by the one reader of typed numbers
// (full-width digits, blanks around); `value` receives it only when the
// answer is "".
std::string CheckFullScore(const std::string& subject, std::string_view typed, int width, int decimals, double& value);
// How a dialog shows a full score so that it reads back as the same value:
// "150", "120.5".
std::string FormatFullScore(double value);
// What is wrong with the fields of a new grade: the first name that
// CheckFieldName refuses among the others, or full score that CheckFullScore
// refuses; "" when none.
std::string CheckNewFields(const std::vector<const CFieldRecord*>& fields);
