#include "model/FieldRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "model/FormulaEngine.h"
#include "platform/core/Binary.h"
#include "platform/core/Gbk.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace {

constexpr std::size_t kNameField = 20;
constexpr std::size_t kFormulaField = 200;
constexpr std::size_t kBandsField = 256;

// A NUL-terminated GBK text in a field of `size` bytes, padded with zeros.
void WriteFixedText(core::ByteWriter& out, const std::string& utf8, std::size_t size) {
  std::string gbk = core::Utf8ToGbk(core::CutToGbkBytes(utf8, size - 1));
  if (gbk.size() > size - 1) gbk.resize(size - 1);
  out.WriteBytes(gbk);
  out.WriteZeros(size - gbk.size());
}

// The text of a fixed field: up to its NUL or the field's end, no further.
bool ReadFixedText(core::ByteReader& in, std::size_t size, std::size_t limit, std::string& utf8) {
  std::string_view bytes;
  if (!in.ReadBytes(size, bytes)) return false;
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  utf8 = core::CutToGbkBytes(core::GbkToUtf8(bytes), limit);
  return true;
}

// The members both images share, in image order.
struct CommonPart {
  std::string name;
  char type = FIELD_CHAR;
  int width = 0;
  int decimals = 0;
  double fullScore = 0.0;
  double second = 0.0;
  std::string formula;
};

bool ReadCommonPart(core::ByteReader& in, CommonPart& part) {
  std::string_view type;
  std::int32_t width = 0;
  std::int32_t decimals = 0;
  if (!in.Skip(4) || !ReadFixedText(in, kNameField, CFieldRecord::kNameBytes, part.name)) return false;
  if (!in.ReadBytes(1, type) || !in.Skip(3) || !in.ReadInt32(width) || !in.ReadInt32(decimals)) return false;
  if (!in.Skip(4) || !in.ReadDouble(part.fullScore) || !in.ReadDouble(part.second)) return false;
  if (!ReadFixedText(in, kFormulaField, CFieldRecord::kFormulaBytes, part.formula)) return false;
  part.type = type[0];
  part.width = width;
  part.decimals = decimals;
  return true;
}

// Whether a writer could have left these values at all. Every record any
// version makes is a character or a numeric field, and its full score is a
// number typed or summed from typed ones: a NaN no number reader returns.
// Such values are what a damaged image holds (zeros where the type was,
// bytes of anything else), never what a save of any version wrote.
bool WritersLeave(const CommonPart& part) {
  if (part.type != FIELD_CHAR && part.type != FIELD_NUM) return false;
  return !std::isnan(part.fullScore) && !std::isnan(part.second);
}

// Splits off the text before the next comma; false when there is none.
bool TakePart(std::string_view& rest, std::string_view& part) {
  const std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos) return false;
  part = rest.substr(0, comma);
  rest.remove_prefix(comma + 1);
  return true;
}

// Whatever follows the last fixed part is the formula, less one trailing comma.
std::string FormulaRest(std::string_view rest) {
  if (!rest.empty() && rest.back() == ',') rest.remove_suffix(1);
  return std::string(rest);
}

std::unique_ptr<CFieldRecord> MakeRecord(std::string_view name, bool numeric, std::string_view width,
                                         std::string_view decimals, std::string_view fullScore) {
  if (!numeric) return std::make_unique<CFieldRecord>(std::string(name), core::ReadInt(width));
  auto record = std::make_unique<CFieldRecord>(std::string(name), core::ReadInt(width), core::ReadInt(decimals), 0);
  // A full score with decimals travels as FormatFullScore wrote it.
  record->m_dFullScore = core::ReadNumber(fullScore);
  return record;
}

}  // namespace

CFieldRecord::CFieldRecord(const std::string& name, int width) : m_chType(FIELD_CHAR), m_nWidth(width) {
  SetName(name);
}

CFieldRecord::CFieldRecord(const std::string& name, int width, int decimals, int fullScore)
    : m_chType(FIELD_NUM), m_nWidth(width), m_nDecimals(decimals), m_dFullScore(fullScore) {
  SetName(name);
}

void CFieldRecord::SetName(std::string_view name) { m_szName = core::CutToGbkBytes(name, kNameBytes); }

void CFieldRecord::SetFormula(std::string_view formula) { m_szFormula = core::CutToGbkBytes(formula, kFormulaBytes); }

void CFieldRecord::SetBands(std::string_view bands) { m_szBands = core::CutToGbkBytes(bands, kBandsBytes); }

std::string CFieldRecord::DiffMask(const CFieldRecord& other) const {
  auto bit = [](bool differs) { return differs ? '1' : '0'; };
  std::string mask;
  mask += bit(m_szName != other.m_szName);
  mask += bit(m_chType != other.m_chType);
  mask += bit(m_nWidth != other.m_nWidth);
  mask += bit(m_nDecimals != other.m_nDecimals);
  mask += bit(m_dFullScore != other.m_dFullScore);
  mask += bit(m_dSecond != other.m_dSecond);
  mask += bit(m_szFormula != other.m_szFormula);
  return mask;
}

void CFieldRecord::CopyFrom(const CFieldRecord& other) {
  m_szName = other.m_szName;
  m_chType = other.m_chType;
  m_nWidth = other.m_nWidth;
  m_nDecimals = other.m_nDecimals;
  m_dFullScore = other.m_dFullScore;
  m_dSecond = other.m_dSecond;
  m_szFormula = other.m_szFormula;
}

void CFieldRecord::FromV10(const CFieldRecordV10& old) {
  SetName(old.m_szName);
  m_chType = old.m_chType;
  m_nWidth = old.m_nWidth;
  m_nDecimals = old.m_nDecimals;
  m_dFullScore = old.m_dFullScore;
  m_dSecond = old.m_dSecond;
  SetFormula(old.m_szFormula);
}

std::string CFieldRecord::ToImage() const {
  core::ByteWriter out;
  out.Reserve(kImageSize);
  out.WriteZeros(4);
  WriteFixedText(out, m_szName, kNameField);
  out.WriteBytes(std::string_view(&m_chType, 1));
  out.WriteZeros(3);
  out.WriteInt32(m_nWidth);
  out.WriteInt32(m_nDecimals);
  out.WriteZeros(4);
  out.WriteDouble(m_dFullScore);
  out.WriteDouble(m_dSecond);
  WriteFixedText(out, m_szFormula, kFormulaField);
  WriteFixedText(out, m_szBands, kBandsField);
  return out.Take();
}

namespace {

// Both record forms take the values their images share.
template <typename Record>
void TakeCommonPart(Record& record, const CommonPart& part) {
  record.m_szName = part.name;
  record.m_chType = part.type;
  record.m_nWidth = part.width;
  record.m_nDecimals = part.decimals;
  record.m_dFullScore = part.fullScore;
  record.m_dSecond = part.second;
  record.m_szFormula = part.formula;
}

}  // namespace

bool CFieldRecord::FromImage(std::string_view image) {
  if (image.size() < kImageSize) return false;
  core::ByteReader in(image.substr(0, kImageSize));
  CommonPart part;
  std::string bands;
  if (!ReadCommonPart(in, part) || !WritersLeave(part) || !ReadFixedText(in, kBandsField, kBandsBytes, bands))
    return false;
  TakeCommonPart(*this, part);
  m_szBands = bands;
  return true;
}

bool CFieldRecordV10::FromImage(std::string_view image) {
  if (image.size() < kImageSize) return false;
  core::ByteReader in(image.substr(0, kImageSize));
  CommonPart part;
  if (!ReadCommonPart(in, part) || !WritersLeave(part)) return false;
  TakeCommonPart(*this, part);
  return true;
}

std::unique_ptr<CFieldRecord> CFieldRecord::ParseDefinition(std::string_view text) {
  std::string withComma = std::string(text) + ",";
  std::string_view rest = withComma;
  std::string_view parts[5];
  for (auto& part : parts)
    if (!TakePart(rest, part)) return nullptr;
  auto record = MakeRecord(parts[0], parts[1] == "N", parts[2], parts[3], parts[4]);
  record->SetFormula(FormulaRest(rest));
  return record;
}

std::unique_ptr<CFieldRecord> ParseFieldSpec(std::string_view spec, int& position) {
  std::string_view rest = spec;
  std::string_view parts[6];
  for (auto& part : parts)
    if (!TakePart(rest, part)) return nullptr;
  if (rest.find(',') == std::string_view::npos) return nullptr;  // the formula's part needs its comma too
  const bool numeric = parts[2] == "N" || parts[2] == "数值型";
  auto record = MakeRecord(parts[1], numeric, parts[3], parts[4], parts[5]);
  record->SetFormula(FormulaRest(rest));
  position = core::ReadInt(parts[0]);
  return record;
}

namespace {

// The signs a field name may not hold, in two parts. The blanks and
// , ( ) + - * / = never stayed in a name (the field-edit commands dropped
// the blanks and split at the others); the rest older versions took, and a
// name that holds them may stay as it is.
constexpr std::string_view kWideBlank = "\xE3\x80\x80";
constexpr std::string_view kNeverKept[] = {" ", kWideBlank, ",", "(", ")", "+", "-", "*", "/", "="};
constexpr std::string_view kOlderKept[] = {"#",  "<", ">",  "\"", "“",  "”",  "＂", "且", "或", "，", "＋", "－",
                                           "＊", "×", "／", "÷",  "＝", "＜", "＞", "≥",  "≤",  "≧",  "≦"};

// The sign at byte `at` of the name, "" when none is; only those of
// kNeverKept when `kept`.
std::string_view NameSignAt(std::string_view name, std::size_t at, bool kept) {
  for (std::string_view sign : kNeverKept)
    if (name.compare(at, sign.size(), sign) == 0) return sign;
  if (!kept)
    for (std::string_view sign : kOlderKept)
      if (name.compare(at, sign.size(), sign) == 0) return sign;
  return std::string_view();
}

// The first sign of the name, "" when it holds none.
std::string_view FirstNameSign(std::string_view name, bool kept) {
  // UTF-8 never matches across two characters: byte by byte is safe.
  for (std::size_t i = 0; i < name.size(); ++i)
    if (const std::string_view sign = NameSignAt(name, i, kept); !sign.empty()) return sign;
  return std::string_view();
}

bool HoldsControlCharacter(std::string_view name) {
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

std::string RefusedSign(std::string_view sign) {
  if (sign == kBlankSign || sign == kWideBlank) return "字段名不能含有空格!";
  return core::FormatMessage("字段名不能含有“%s”!", {std::string(sign)});
}

}  // namespace

const std::string_view kBlankSign = " ";

std::string_view FieldNameSignIn(std::string_view name) {
  const std::string_view sign = FirstNameSign(name, false);
  // Either width of blank is told as one.
  return sign == kWideBlank ? kBlankSign : sign;
}

const char* const kUnnamedFields = "下列字段没有名称，计算公式和报表都找不到它们：";

std::string UnnamedFields(const std::string& place, const std::vector<const CFieldRecord*>& fields) {
  std::string lines;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i] && fields[i]->m_szName.empty())
      lines += core::FormatMessage("\n%s 第%d个字段", {place, core::FormatInt(static_cast<long long>(i) + 1)});
  return lines;
}

std::string CheckFieldName(std::string_view typed, const std::vector<std::string>& others, std::string_view kept) {
  const std::string name = core::ReadName(typed);
  if (name.empty()) return "字段名不能为空!";
  if (HoldsControlCharacter(name)) return "字段名不能含有控制字符!";
  const bool keptName = !kept.empty() && name == kept;
  if (const std::string_view sign = FirstNameSign(name, keptName); !sign.empty()) return RefusedSign(sign);
  if (core::GbkLength(name) > CFieldRecord::kNameBytes) return "字段名不能超过19个字节!";
  if (keptName) return std::string();
  // Older versions took such names: a field keeps the one it has, but no
  // new name may stand where a condition or formula reads a number.
  if (formula::ReadsAsNumber(name)) return "字段名不能是数（如 60、８０、1e2），条件和公式会把它当作数!";
  for (const std::string& other : others)
    if (other == name) return core::FormatMessage("已有名为“%s”的字段，字段名不能重复!", {name});
  return std::string();
}

namespace {

// Digits before and after the point that a field of this width and
// decimals holds.
int WholeDigits(int width, int decimals) { return std::clamp(width - std::max(decimals, 0), 0, kFullScoreDigits); }
int DecimalDigits(int decimals) { return std::clamp(decimals, 0, kFullScoreDigits); }

bool FieldHolds(double value, int width, int decimals) {
  if (!(value >= 0.0) || value >= std::pow(10.0, WholeDigits(width, decimals))) return false;
  return core::ReadNumber(core::FormatFixed(value, 0, DecimalDigits(decimals))) == value;
}

}  // namespace

std::string CheckFullScore(const std::string& subject, double value, int width, int decimals) {
  if (FieldHolds(value, width, decimals)) return std::string();
  const int whole = WholeDigits(width, decimals);
  const int places = DecimalDigits(decimals);
  std::string largest = whole > 0 ? std::string(static_cast<std::size_t>(whole), '9') : "0";
  if (places == 0) return core::FormatMessage("%s的满分只能填0到%s之间的整数!", {subject, largest});
  largest += "." + std::string(static_cast<std::size_t>(places), '9');
  return core::FormatMessage("%s的满分只能填0到%s之间的数，最多%d位小数!", {subject, largest, core::FormatInt(places)});
}

std::string CheckFullScore(const std::string& subject, std::string_view typed, int width, int decimals, double& value) {
  const std::optional<double> read = core::ReadUserNumber(typed);
  // -0 is 0: no sign is stored with it.
  const double number = read ? *read + 0.0 : -1.0;
  std::string fault = CheckFullScore(subject, number, width, decimals);
  if (fault.empty()) value = number;
  return fault;
}

unsigned CheckFieldSize(std::optional<int> width, std::optional<int> decimals, std::optional<int> keptWidth,
                        std::optional<int> keptDecimals) {
  unsigned faults = 0;
  if (!width || !decimals) faults |= kSizeNotWhole;
  if (width && decimals && *decimals >= *width) faults |= kDecimalsNotBelowWidth;
  if (width && width != keptWidth && (*width < kMinFieldWidth || *width > kMaxFieldWidth)) faults |= kWidthOutOfRange;
  if (decimals && decimals != keptDecimals && (*decimals < 0 || *decimals > kMaxFieldDecimals))
    faults |= kDecimalsOutOfRange;
  return faults;
}

std::string FieldSizeMessage(unsigned faults) {
  std::string message;
  if (faults & kSizeNotWhole) message += "长度和小数位只能填整数!\n";
  if (faults & kDecimalsNotBelowWidth) message += "长度必须大于小数位数!\n";
  if (faults & kWidthOutOfRange)
    message += core::FormatMessage("长度必须在%d到%d之间!\n",
                                   {core::FormatInt(kMinFieldWidth), core::FormatInt(kMaxFieldWidth)});
  if (faults & kDecimalsOutOfRange)
    message += core::FormatMessage("小数位数必须在0到%d之间!\n", {core::FormatInt(kMaxFieldDecimals)});
  return message;
}

std::string FormatFullScore(double value) {
  if (!std::isfinite(value) || value == 0.0) return "0";
  for (int places = 0;; ++places) {
    std::string text = core::FormatFixed(value, 0, places);
    if (core::ReadNumber(text) == value || places >= 30) return text;
  }
}

std::string CheckNewFields(const std::vector<const CFieldRecord*>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::vector<std::string> others;
    for (std::size_t k = 0; k < fields.size(); ++k)
      if (k != i) others.push_back(fields[k]->m_szName);
    const CFieldRecord& field = *fields[i];
    std::string fault = CheckFieldName(field.m_szName, others);
    if (fault.empty() && field.IsNumeric())
      fault = CheckFullScore(field.m_szName, field.m_dFullScore, field.m_nWidth, field.m_nDecimals);
    if (!fault.empty()) return fault;
  }
  return std::string();
}

// The dialogs and the wizard take widths of 1 to 64 and decimals of 0 to 9,
// and no value beyond the 255 bytes a cell holds could show anything more;
// older versions stored whatever whole number was typed, though, and a full
// score typed as 1e999 became infinite. Such a record may be an old one as
// well as a damaged one: it is read, and said.
bool HasUsualValues(const CFieldRecord& record) {
  constexpr int kMaxUsualWidth = 255;
  const auto usual = [](int value) { return value >= 0 && value <= kMaxUsualWidth; };
  return usual(record.m_nWidth) && usual(record.m_nDecimals) && std::isfinite(record.m_dFullScore) &&
         std::isfinite(record.m_dSecond);
}

const char* const kUnusualField =
    "有字段定义的长度、小数位或满分超出了程序能设定的范围：可能是文件受损，也可能是旧版本照所填的数存下的。"
    "请核对这个字段的定义，确认无误后再保存。";
