#include "model/FormulaEngine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

#include "model/CjTable.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace {

constexpr char kOperators[] = "+-*/()#";

}  // namespace

const char g_operatorPrecedence[7][8] = {
    ">><<<>>",  // +
    ">><<<>>",  // -
    ">>>><>>",  // *
    ">>>><>>",  // /
    "<<<<<= ",  // (
    ">>>> >>",  // )
    "<<<<< =",  // #
};

int GetOperatorIndex(char c) {
  for (int i = 0; i < 7; ++i)
    if (kOperators[i] == c) return i;
  return -1;
}

bool ApplyOperator(double a, char op, double b, double* out) {
  switch (op) {
    case '+': *out = a + b; return true;
    case '-': *out = a - b; return true;
    case '*': *out = a * b; return true;
    case '/': *out = b == 0.0 ? 0.0 : a / b; return true;
    default: return false;
  }
}

namespace formula {

namespace {

constexpr char kEndMark = '#';
// The function word of a conditional with its bracket: a field's name may
// begin with "if" (if1+语文 is an expression).
constexpr std::string_view kIf = "if(";

bool Fits(const std::string& text, std::size_t maxBytes) { return core::GbkLength(text) <= maxBytes; }

// A zero result prints as 0, never as -0.
double Unsigned0(double v) { return v == 0.0 ? 0.0 : v; }

// What a Chinese input method types for the language's punctuation and the
// percent sign; the digits, point, signs and blank are core::AsciiNumberForms'.
struct AsciiForm {
  const char* wide;
  const char* ascii;
};
constexpr AsciiForm kAsciiForms[] = {
    {"（", "("}, {"）", ")"}, {"，", ","}, {"＋", "+"}, {"－", "-"}, {"×", "*"},  {"÷", "/"},  {"＊", "*"}, {"／", "/"},
    {"＞", ">"}, {"＜", "<"}, {"＝", "="}, {"≥", ">="}, {"≤", "<="}, {"≧", ">="}, {"≦", "<="}, {"％", "%"},
};
constexpr std::string_view kQuotes[] = {"\"", "“", "”", "＂"};
// What ends an operand once the text is read: the language's signs, a
// blank, a quote, and the words 且 and 或 of conditions.
constexpr std::string_view kOperandEnds = "+-*/(),<>=#\" ";

// Whether a full-width form or quote may begin with this byte: most bytes
// (ASCII, the characters of names) begin none and need no search.
bool MayBeginAForm(char byte) {
  static const std::array<bool, 256> kLeads = [] {
    std::array<bool, 256> leads{};
    for (const AsciiForm& form : kAsciiForms) leads[static_cast<unsigned char>(form.wide[0])] = true;
    for (std::string_view quote : kQuotes)
      if (quote.size() > 1) leads[static_cast<unsigned char>(quote[0])] = true;
    // The number forms: U+FF0B..U+FF19 and the full-width blank U+3000.
    leads[0xEF] = leads[0xE3] = true;
    return leads;
  }();
  return kLeads[static_cast<unsigned char>(byte)];
}

// The length of the quote that begins at byte `at`, 0 when none does.
std::size_t QuoteAt(std::string_view text, std::size_t at) {
  for (std::string_view quote : kQuotes)
    if (text.compare(at, quote.size(), quote) == 0) return quote.size();
  return 0;
}

// The ASCII form of the full-width form that begins at byte `at`, and its
// length; false when none begins there. A form always begins with a lead
// byte, so a match starts on a whole character.
bool AsciiFormAt(std::string_view text, std::size_t at, std::string_view& ascii, std::size_t& length) {
  if (!MayBeginAForm(text[at])) return false;
  for (const AsciiForm& form : kAsciiForms) {
    const std::string_view wide = form.wide;
    if (text.compare(at, wide.size(), wide) != 0) continue;
    ascii = form.ascii;
    length = wide.size();
    return true;
  }
  // The number forms are three bytes each and read as one ASCII byte.
  static constexpr std::string_view kAscii = " +-.0123456789";
  if (at + 3 > text.size()) return false;
  const std::string read = core::AsciiNumberForms(text.substr(at, 3));
  const std::size_t in = read.size() == 1 ? kAscii.find(read[0]) : std::string_view::npos;
  if (in == std::string_view::npos) return false;
  ascii = kAscii.substr(in, 1);
  length = 3;
  return true;
}

bool AtWord(std::string_view text, std::size_t at) {
  return text.compare(at, std::string_view("且").size(), "且") == 0 ||
         text.compare(at, std::string_view("或").size(), "或") == 0;
}

// Whether an operand that reaches byte `at` ends there, as the text reads.
bool OperandEndsAt(std::string_view text, std::size_t at) {
  if (at >= text.size()) return true;
  if (kOperandEnds.find(text[at]) != std::string_view::npos || AtWord(text, at) || QuoteAt(text, at) > 0) return true;
  std::string_view ascii;
  std::size_t length = 0;
  return AsciiFormAt(text, at, ascii, length) && kOperandEnds.find(ascii[0]) != std::string_view::npos;
}

// Whether an operand may begin after what is read so far.
bool OperandMayBegin(const std::string& read) {
  if (read.empty() || kOperandEnds.find(read.back()) != std::string_view::npos) return true;
  return core::EndsWith(read, "且") || core::EndsWith(read, "或");
}

// Where `name` ends when it is written at byte `at`, with the blanks the
// engine removes typed inside it; npos when it is not written there.
std::size_t NameEnd(std::string_view text, std::size_t at, const std::string& name) {
  std::size_t i = at;
  for (std::size_t k = 0; k < name.size();) {
    if (i >= text.size()) return std::string_view::npos;
    if (text[i] == name[k]) {
      ++i;
      ++k;
    } else if (text[i] == ' ' && k > 0) {
      ++i;
    } else {
      return std::string_view::npos;
    }
  }
  return i;
}

// Whether the text holds a full-width form or quote, outside names or not.
bool HoldsAForm(std::string_view text) {
  std::string_view ascii;
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (MayBeginAForm(text[i]) && (QuoteAt(text, i) > 0 || AsciiFormAt(text, i, ascii, length))) return true;
  return false;
}

// Bytes of the UTF-8 character that begins at byte `at`: its lead byte and
// the continuation bytes that follow it (a damaged text never hides an
// ASCII byte inside a character).
std::size_t CharBytes(std::string_view text, std::size_t at) {
  const auto b = static_cast<unsigned char>(text[at]);
  const std::size_t most = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  std::size_t n = 1;
  while (n < most && at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
  return n;
}

// A row without fields: every name reads as a word, so only the form of an
// expression decides whether it gives a result.
class CProbeRow : public IFormulaRowSource {
 public:
  int GetFieldCount() const override { return 0; }
  const CFieldRecord* GetField(int) const override { return nullptr; }
  std::string GetCellText(int, int) const override { return std::string(); }
  int EvalCondition(int, const std::string&) const override { return 1; }
};

std::string CheckExpression(const std::string& expr) {
  if (expr.empty()) return "算式是空的";
  if (expr.find(kEndMark) != std::string::npos) return "公式中不能有“#”";
  if (!Fits(expr, CFormulaEngine::kExpressionBytes)) return "算式太长（最多98个字节）";
  int depth = 0;
  bool wantOperand = true;
  for (std::size_t p = 0; p < expr.size();) {
    const char c = expr[p];
    if (GetOperatorIndex(c) < 0) {
      const std::size_t end = expr.find_first_of("+-*/()", p);
      const std::string token = expr.substr(p, end - p);
      if (!wantOperand) return core::FormatMessage("“%s”前面缺少运算符", {token});
      if (!Fits(token, CFormulaEngine::kTokenBytes))
        return core::FormatMessage("“%s”太长（名称或数字最多31个字节）", {token});
      wantOperand = false;
      p = end;
      continue;
    }
    if (c == '(') {
      if (!wantOperand) return "“(”前面缺少运算符";
      ++depth;
    } else if (c == ')') {
      if (wantOperand) return "“)”前面缺少运算数";
      if (--depth < 0) return "括号不配对：多了“)”";
    } else {
      if (wantOperand) return core::FormatMessage("运算符“%s”前面缺少运算数", {std::string(1, c)});
      wantOperand = true;
    }
    ++p;
  }
  if (wantOperand) return "算式末尾缺少运算数";
  if (depth > 0) return "括号不配对：缺少“)”";
  const CProbeRow probe;
  std::string result;
  if (!CFormulaEngine(probe).EvaluateExpression(0, expr, result))
    return "算式太复杂，无法计算（括号或运算数太多，或数字太长）";
  return std::string();
}

enum class IfSplit {
  Ok,
  TooManyParts,  // a fourth argument begins
  NotClosed,     // no ")" closes "if("
  TextAfter,     // something follows the ")" that closes "if("
  PartTooLong,   // an argument is longer than CFormulaEngine::kArgumentBytes
};

// Splits "if(condition,then,else)" into its three arguments; the missing
// ones are empty. Commas and parentheses of a nested conditional stay in
// their argument; the ")" that closes "if(" ends the last one, and `end` is
// the position after it. The scan is byte-wise, which is safe: ASCII bytes
// never occur inside a multi-byte UTF-8 character. `text` begins "if(".
IfSplit SplitIf(const std::string& text, std::vector<std::string>& args, std::size_t& end) {
  args.assign(1, std::string());
  int depth = 0;
  std::size_t i = 3;
  bool closed = false;
  for (; i < text.size() && !closed; ++i) {
    const char c = text[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth < 0) {
      closed = true;
      continue;
    } else if (c == ',' && depth == 0) {
      if (args.size() == 3) return IfSplit::TooManyParts;
      args.emplace_back();
      continue;
    }
    args.back() += c;
  }
  end = i;
  if (!closed) return IfSplit::NotClosed;
  if (i != text.size()) return IfSplit::TextAfter;
  for (const std::string& arg : args)
    if (!Fits(arg, CFormulaEngine::kArgumentBytes)) return IfSplit::PartTooLong;
  args.resize(3);
  return IfSplit::Ok;
}

std::string CheckIf(const std::string& text);

// A then-part or else-part. An empty part gives no result in its rows,
// which leaves those cells empty: "=if(语文>=90,"A")" marks only some rows.
std::string CheckPart(const std::string& part) {
  if (part.empty()) return std::string();
  if (part[0] == '"')
    return Fits(core::ReplaceAll(part, "\"", ""), CFormulaEngine::kResultBytes) ? std::string()
                                                                                : "文字结果太长（最多79个字节）";
  if (core::StartsWith(part, kIf)) return CheckIf(part);
  return CheckExpression(part);
}

std::string CheckIf(const std::string& text) {
  if (!core::StartsWith(text, kIf)) return "条件公式应写成 if(条件,成立时的值,不成立时的值)";
  std::vector<std::string> args;
  std::size_t end = 0;
  switch (SplitIf(text, args, end)) {
    case IfSplit::TooManyParts: return "条件公式只有三部分：条件、成立时的值、不成立时的值";
    case IfSplit::NotClosed: return "条件公式缺少右括号“)”";
    case IfSplit::TextAfter: return core::FormatMessage("条件公式的“)”后面多了“%s”", {text.substr(end)});
    case IfSplit::PartTooLong: return "条件公式的一部分太长（最多249个字节）";
    case IfSplit::Ok: break;
  }
  if (args[0].empty()) return "条件公式缺少条件";
  if (CCjTable().EvalCondition(0, args[0]) < 0)
    return core::FormatMessage("条件“%s”中缺少比较符号（>=、<=、>、=、<）", {args[0]});
  for (std::size_t k : {std::size_t{1}, std::size_t{2}}) {
    std::string fault = CheckPart(args[k]);
    if (!fault.empty()) return fault;
  }
  return std::string();
}

// A separator between the operands of a formula or of an analysis
// template's cell: the operators, parentheses, comma and comparison signs
// of the language and the words 且 and 或 of conditions. `length` is its
// length in bytes.
bool SeparatorAt(const std::string& text, std::size_t i, std::size_t& length) {
  static constexpr std::string_view kSigns = "+-*/(),<>=#";
  if (kSigns.find(text[i]) != std::string_view::npos) {
    length = 1;
    return true;
  }
  // A match can only start on a whole character: both words begin with a
  // lead byte.
  for (std::string_view word : {std::string_view("且"), std::string_view("或")}) {
    if (text.compare(i, word.size(), word) == 0) {
      length = word.size();
      return true;
    }
  }
  return false;
}

// Byte range of one operand, without the blanks around it.
struct OperandSpan {
  std::size_t begin;
  std::size_t end;
};

// Where the name written at byte `at` ends when it is one of `whole` (names
// holding a separator, longest first) standing as a whole operand, with the
// blanks the engine removes typed inside it; npos when none is.
std::size_t WholeNameEnd(const std::string& text, std::size_t at, const std::vector<std::string>& whole) {
  std::size_t length = 0;
  for (const std::string& name : whole) {
    const std::size_t end = NameEnd(text, at, name);
    if (end == std::string_view::npos) continue;
    std::size_t next = end;
    while (next < text.size() && text[next] == ' ') ++next;
    if (next == text.size() || text[next] == '"' || (text[next] != '(' && SeparatorAt(text, next, length))) return end;
  }
  return std::string_view::npos;
}

// Calls take(span) for every operand outside quoted texts, left to right.
// Blanks inside an operand stay in it (the engine would remove them and
// read one word). A word followed by "(" is a function word, not an
// operand. A name of `whole` written where an operand begins is one
// operand, though it holds a separator.
template <class F>
void ForEachOperand(const std::string& text, F take, const std::vector<std::string>* whole = nullptr) {
  bool quoted = false;
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '"') {
      quoted = !quoted;
      ++i;
      continue;
    }
    if (quoted || text[i] == ' ' || SeparatorAt(text, i, length)) {
      i += quoted || text[i] == ' ' ? 1 : length;
      continue;
    }
    if (whole && !whole->empty()) {
      if (const std::size_t end = WholeNameEnd(text, i, *whole); end != std::string_view::npos) {
        take(OperandSpan{i, end});
        i = end;
        continue;
      }
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != '"' && !SeparatorAt(text, end, length)) ++end;
    std::size_t last = end;
    while (last > i && text[last - 1] == ' ') --last;
    if (end == text.size() || text[end] != '(') take(OperandSpan{i, last});
    i = end;
  }
}

// The engine removes the blanks before it reads a formula: "语 文" reads 语文.
bool OperandIs(const std::string& formula, OperandSpan span, const std::string& name) {
  return core::RemoveBlanks(std::string_view(formula).substr(span.begin, span.end - span.begin)) == name;
}

// Digits with at most one point and an optional exponent, as a formula
// writes a constant.
bool IsNumberToken(const std::string& token) {
  const std::size_t e = token.find_first_of("eE");
  if (!core::IsPlainDecimal(std::string_view(token).substr(0, e))) return false;
  if (e == std::string::npos) return true;
  const std::string_view exponent = std::string_view(token).substr(e + 1);
  return !exponent.empty() && exponent.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsName(const std::vector<std::string>& names, const std::string& token) {
  return std::find(names.begin(), names.end(), token) != names.end();
}

std::string MissingOperator(const std::string& left, const std::string& right) {
  return core::FormatMessage("“%s”和“%s”之间缺少运算符", {left, right});
}

// Two operands written side by side with blanks between them. A field's
// name with a blank typed into it is one operand: the engine reads it whole.
std::string CheckAdjacent(const std::string& formula, const std::vector<std::string>* names) {
  std::string fault;
  ForEachOperand(formula, [&](OperandSpan span) {
    const std::string operand = formula.substr(span.begin, span.end - span.begin);
    const std::size_t blank = operand.find(' ');
    if (!fault.empty() || blank == std::string::npos) return;
    if (names && IsName(*names, core::RemoveBlanks(operand))) return;
    const std::string right = core::Trim(operand.substr(blank));
    fault = MissingOperator(operand.substr(0, blank), right.substr(0, right.find(' ')));
  });
  return fault;
}

// Every operand of the blank-free formula is a field or a number.
std::string CheckNames(const std::string& text, const std::vector<std::string>& names) {
  std::string fault;
  ForEachOperand(text, [&](OperandSpan span) {
    const std::string token = text.substr(span.begin, span.end - span.begin);
    if (!fault.empty() || IsNumberToken(token) || IsName(names, token)) return;
    // Two names written together, as "语文数学" from "语文 数学".
    for (const std::string& name : names) {
      if (!name.empty() && core::StartsWith(token, name) && IsName(names, token.substr(name.size()))) {
        fault = MissingOperator(name, token.substr(name.size()));
        return;
      }
    }
    fault = core::FormatMessage("“%s”不是本年级的字段名，也不是数", {token});
  });
  return fault;
}

// The form of a formula that begins with "=" (blanks removed).
std::string CheckForm(const std::string& text) {
  if (GetFormulaKind(text) == FormulaKind::Rank)
    return RankFieldName(text).empty() ? "排名公式缺少字段名，应写成 =index(字段名)" : std::string();
  const std::string body = text.substr(1);
  return core::StartsWith(body, kIf) ? CheckIf(body) : CheckExpression(body);
}

std::string CheckFormulaText(const std::string& formula, const std::vector<std::string>* names) {
  const std::string text = core::RemoveBlanks(formula);
  if (text.empty()) return std::string();
  if (text[0] != '=') {
    const bool looksLike = text.find_first_of("+-*/()<>=") != std::string::npos || (names && IsName(*names, text));
    return looksLike ? kNeedsEquals : std::string();
  }
  std::string fault = CheckAdjacent(formula, names);
  if (fault.empty()) fault = CheckForm(text);
  if (fault.empty() && names) fault = CheckNames(text, *names);
  return fault;
}
}  // namespace

CCjTableRowSource::CCjTableRowSource(const CCjTable& table, int rowOffset) : m_table(table), m_nRowOffset(rowOffset) {}

int CCjTableRowSource::GetFieldCount() const { return std::min(m_table.GetColumnCount(), m_table.GetFieldCount()); }

const CFieldRecord* CCjTableRowSource::GetField(int i) const {
  return i >= 0 && i < GetFieldCount() ? m_table.GetField(i) : nullptr;
}

std::string CCjTableRowSource::GetCellText(int row, int col) const { return m_table.GetText(row - m_nRowOffset, col); }

int CCjTableRowSource::EvalCondition(int row, const std::string& condition) const {
  return m_table.EvalCondition(row - m_nRowOffset, condition);
}

bool ApplyOperatorText(const std::string& left, char op, const std::string& right, std::string& out) {
  // A subject not yet scored must not turn a total or a product into 0.
  if ((op == '+' && left.empty() && right.empty()) || (op == '*' && (left.empty() || right.empty())) ||
      (op == '/' && left.empty())) {
    out.clear();
    return true;
  }
  double value = 0.0;
  if (!ApplyOperator(core::ReadCellNumber(left), op, core::ReadCellNumber(right), &value)) return false;
  std::string text = core::FormatFixed(Unsigned0(value), 0, 10);
  if (text.size() > CFormulaEngine::kOperandBytes) return false;
  out = std::move(text);
  return true;
}

FormulaKind GetFormulaKind(const std::string& formula) {
  const std::string text = core::RemoveBlanks(formula);
  if (core::StartsWith(text, "=index(")) return FormulaKind::Rank;
  if (core::StartsWith(text, "=if(")) return FormulaKind::Conditional;
  if (core::StartsWith(text, "=")) return FormulaKind::Expression;
  return FormulaKind::None;
}

std::string RankFieldName(const std::string& formula) {
  if (GetFormulaKind(formula) != FormulaKind::Rank) return std::string();
  return core::ReplaceAll(core::RemoveBlanks(formula).substr(7), ")", "");
}

CFieldNameIndex::CFieldNameIndex(std::vector<std::string> fieldNames) : m_names(std::move(fieldNames)) {}

void CFieldNameIndex::PutInOrder() const {
  m_inOrder = true;
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    if (m_names[i].empty()) continue;
    (m_names[i].find(' ') == std::string::npos ? m_ordered : m_withBlank).push_back(i);
  }
  // std::string orders by unsigned bytes, a shorter name before the longer
  // ones it begins; a name repeated keeps its first field.
  std::stable_sort(m_ordered.begin(), m_ordered.end(),
                   [&](std::size_t a, std::size_t b) { return m_names[a] < m_names[b]; });
  m_ordered.erase(std::unique(m_ordered.begin(), m_ordered.end(),
                              [&](std::size_t a, std::size_t b) { return m_names[a] == m_names[b]; }),
                  m_ordered.end());
  std::stable_sort(m_withBlank.begin(), m_withBlank.end(),
                   [&](std::size_t a, std::size_t b) { return m_names[a].size() > m_names[b].size(); });
}

std::size_t CFieldNameIndex::NameWrittenAt(std::string_view text, std::size_t at) const {
  if (!m_inOrder) PutInOrder();
  // Byte k of a name, 0 where the name is shorter: the order of m_ordered
  // among names that share their first k bytes.
  const auto byteAt = [&](std::size_t field, std::size_t k) {
    const std::string& name = m_names[field];
    return k < name.size() ? static_cast<unsigned>(static_cast<unsigned char>(name[k])) + 1 : 0U;
  };
  // Narrowed one written byte at a time to the names that begin with the
  // bytes read so far; the blanks the engine removes are passed over once
  // a name has begun. The range's first name is the one those bytes spell,
  // if any.
  std::size_t end = std::string_view::npos;
  std::size_t length = 0;
  std::size_t field = 0;
  auto first = m_ordered.begin();
  auto last = m_ordered.end();
  for (std::size_t i = at, k = 0; i < text.size() && first != last; ++i) {
    if (text[i] == ' ' && k > 0) continue;
    const unsigned key = static_cast<unsigned>(static_cast<unsigned char>(text[i])) + 1;
    // Most names of a grade share their first characters (科目（): a range
    // whose ends agree needs no search.
    if (byteAt(*first, k) != key || byteAt(*(last - 1), k) != key) {
      first = std::lower_bound(first, last, key, [&](std::size_t f, unsigned b) { return byteAt(f, k) < b; });
      last = std::upper_bound(first, last, key, [&](unsigned b, std::size_t f) { return b < byteAt(f, k); });
    }
    ++k;
    if (first != last && m_names[*first].size() == k && OperandEndsAt(text, i + 1)) {
      end = i + 1;
      length = k;
      field = *first;
    }
  }
  // 物理２ wins over 物理 where both could begin, whichever holds a blank.
  for (std::size_t f : m_withBlank) {
    const std::string& name = m_names[f];
    if (name.size() < length || (name.size() == length && f > field)) break;
    const std::size_t blankEnd = NameEnd(text, at, name);
    if (blankEnd != std::string_view::npos && OperandEndsAt(text, blankEnd)) return blankEnd;
  }
  return end;
}

std::string ReadFormulaText(std::string_view typed, const std::vector<std::string>& fieldNames) {
  // Most texts hold no full-width form: they need no names.
  return HoldsAForm(typed) ? ReadFormulaText(typed, CFieldNameIndex(fieldNames)) : std::string(typed);
}

std::string ReadFormulaText(std::string_view typed, const CFieldNameIndex& names) {
  // Most texts hold no full-width form: they are kept byte for byte.
  if (!HoldsAForm(typed)) return std::string(typed);
  std::string read;
  read.reserve(typed.size());
  bool quoted = false;
  for (std::size_t i = 0; i < typed.size();) {
    if (!quoted && OperandMayBegin(read)) {
      const std::size_t end = names.NameWrittenAt(typed, i);
      if (end != std::string_view::npos) {
        read.append(typed.substr(i, end - i));
        i = end;
        continue;
      }
    }
    // Inside a quoted text only the closing quote changes: the text is the
    // cell's value and keeps its own punctuation.
    if (const std::size_t quote = QuoteAt(typed, i); quote > 0) {
      read += '"';
      quoted = !quoted;
      i += quote;
      continue;
    }
    std::string_view ascii;
    std::size_t length = 0;
    if (!quoted && AsciiFormAt(typed, i, ascii, length)) {
      read += ascii;
      i += length;
      continue;
    }
    length = CharBytes(typed, i);
    read.append(typed.substr(i, length));
    i += length;
  }
  return read;
}

const char* const kNeedsEquals = "计算公式须以“=”开头";

std::string ReadTemplateCell(const std::string& typed, const std::vector<std::string>& fieldNames) {
  // A cell without a full-width form stays as it is: it needs no names.
  return HoldsAForm(typed) ? ReadTemplateCell(typed, CFieldNameIndex(fieldNames)) : typed;
}

std::string ReadTemplateCell(const std::string& typed, const CFieldNameIndex& fieldNames) {
  static constexpr std::string_view kTemplateFunctions[] = {"classname(", "teachername(", "sum(",   "aver(",
                                                            "max(",       "min(",         "count(", "per("};
  // Titles and names, most of a template, hold no bracket of either width.
  if (typed.find('(') == std::string::npos && typed.find("（") == std::string::npos) return typed;
  std::string read = ReadFormulaText(typed, fieldNames);
  const std::string word = core::AsciiLower(core::RemoveBlanks(read));
  for (std::string_view w : kTemplateFunctions)
    if (core::StartsWith(word, w)) return read;
  return typed;
}

void ReadFieldFormulas(CFieldRecordArray& fields, const CFieldNameIndex& fieldNames) {
  for (const auto& field : fields) field->SetFormula(ReadFormulaText(field->m_szFormula, fieldNames));
}

void ReadFieldFormulas(CFieldRecordArray& fields) { ReadFieldFormulas(fields, CFieldNameIndex(FieldNames(fields))); }

void ReadTemplateCells(CDataTable& tmpl, const CFieldNameIndex& fieldNames) {
  for (int r = 0; r < tmpl.GetRowCount(); ++r)
    for (int c = 0; c < tmpl.GetColumnCount(); ++c) {
      CDataCell* cell = tmpl.GetCell(r, c);
      if (cell) cell->m_strText = ReadTemplateCell(cell->m_strText, fieldNames);
    }
}

namespace {

// The parts of a text between its separators (UTF-8 never matches across
// two characters, so 且 and 或 are found as whole characters).
std::vector<std::string> SplitAll(const std::string& text, std::string_view separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

// An operand the evaluator reads as its number: a field's cell or a number
// written in full. A text that begins like a number but is none ("90.5.3")
// would be read up to where it stops.
std::string CheckConditionOperand(const std::string& operand, const std::string& term,
                                  const std::vector<std::string>& names) {
  if (operand.empty()) return core::FormatMessage("条件“%s”的比较符号两边都要有字段名或数", {term});
  if (operand.find_first_of("<>=") != std::string::npos)
    return core::FormatMessage("条件“%s”的两个比较之间缺少“且”或“或”", {term});
  // The evaluator reads ASCII numbers only: full-width forms are the door's
  // to read as ASCII (ReadFormulaText) before the check.
  if (IsName(names, operand) || (core::IsAscii(operand) && core::ReadUserNumber(operand))) return std::string();
  if (std::string_view("0123456789.+-").find(operand[0]) != std::string_view::npos)
    return core::FormatMessage("条件“%s”中的“%s”不是数", {term, operand});
  return core::FormatMessage("条件“%s”中的“%s”不是本年级的字段名，也不是数", {term, operand});
}

// One comparison, split as the evaluator splits it: at the first of the
// signs tried in its order.
std::string CheckComparison(const std::string& term, const std::vector<std::string>& names) {
  if (term.empty()) return "“且”“或”的前后都要有比较";
  for (std::string_view op : {">=", "<=", ">", "=", "<"}) {
    const std::size_t at = term.find(op);
    if (at == std::string::npos) continue;
    std::string fault = CheckConditionOperand(term.substr(0, at), term, names);
    if (fault.empty()) fault = CheckConditionOperand(term.substr(at + op.size()), term, names);
    return fault;
  }
  return core::FormatMessage("条件“%s”中缺少比较符号（>=、<=、>、=、<）", {term});
}

}  // namespace

std::string CheckCondition(const std::string& condition, const std::vector<std::string>& fieldNames) {
  const std::string text = core::RemoveBlanks(condition);
  if (text.empty()) return "条件中没有内容";
  // 或 and 且 split as the evaluator splits them; every term must be sound,
  // since one malformed term makes the whole condition select nothing.
  for (const std::string& alternative : SplitAll(text, "或"))
    for (const std::string& term : SplitAll(alternative, "且")) {
      std::string fault = CheckComparison(term, fieldNames);
      if (!fault.empty()) return fault;
    }
  return std::string();
}

std::string CheckFormula(const std::string& formula) { return CheckFormulaText(formula, nullptr); }

std::string CheckFormula(const std::string& formula, const std::vector<std::string>& fieldNames) {
  return CheckFormulaText(formula, &fieldNames);
}

std::string UnreadableFormulaFault(const std::string& formula, const std::vector<std::string>& fieldNames) {
  if (GetFormulaKind(formula) == FormulaKind::None) return std::string();
  // A formula the grade's check let through must not be called unreadable
  // later: the blanks inside a field's name are the engine's to remove.
  std::string fault = CheckAdjacent(formula, &fieldNames);
  return fault.empty() ? CheckForm(core::RemoveBlanks(formula)) : fault;
}

bool ReadsAsNumber(std::string_view operand) {
  // Most operands are names: one that begins with a letter, or with a
  // character that is no full-width form or blank, is no number.
  if (operand.empty()) return false;
  const auto lead = static_cast<unsigned char>(operand[0]);
  if (lead >= 0xC0 ? lead != 0xEF && lead != 0xE3 : std::isalpha(lead) != 0) return false;
  return IsNumberToken(core::AsciiNumberForms(operand)) || core::ReadUserNumber(operand).has_value();
}

bool HoldsOwnSign(std::string_view text) {
  const std::string_view sign = FieldNameSignIn(text);
  return !sign.empty() && sign != kBlankSign;
}

std::string LowerFunctionWord(std::string_view text) {
  std::string read(text);
  const std::size_t open = read.find('(');
  if (open != std::string::npos) read.replace(0, open, core::AsciiLower(read.substr(0, open)));
  return read;
}

namespace {

// The names that hold a separator of the language and no blank (a blank in
// a name is never read), longest first, so that the longer of two names
// written at one place wins.
std::vector<std::string> WholeNames(const std::vector<std::string>& fieldNames, const std::string& name) {
  std::vector<std::string> whole;
  std::size_t length = 0;
  const auto holdsSeparator = [&](const std::string& n) {
    for (std::size_t i = 0; i < n.size(); i += CharBytes(n, i))
      if (n[i] == '"' || SeparatorAt(n, i, length)) return true;
    return false;
  };
  whole.push_back(name);
  whole.insert(whole.end(), fieldNames.begin(), fieldNames.end());
  whole.erase(std::remove_if(whole.begin(), whole.end(),
                             [&](const std::string& n) {
                               return n.empty() || n.find(' ') != std::string::npos || !holdsSeparator(n);
                             }),
              whole.end());
  std::stable_sort(whole.begin(), whole.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return whole;
}

// The text before byte `at` without the blanks that end it.
std::string_view TextBefore(const std::string& text, std::size_t at) {
  while (at > 0 && text[at - 1] == ' ') --at;
  return std::string_view(text).substr(0, at);
}

// The first byte at or after `at` that is no blank; the text's size when
// none is.
std::size_t NextNonBlank(const std::string& text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// The operand is the whole argument of sum, aver, max, min or index.
bool IsFieldArgument(const std::string& text, OperandSpan span) {
  const std::string_view before = TextBefore(text, span.begin);
  if (before.empty() || before.back() != '(') return false;
  const std::string_view head = TextBefore(text, before.size() - 1);
  std::size_t start = head.size();
  while (start > 0 && std::isalpha(static_cast<unsigned char>(head[start - 1])) != 0) --start;
  const std::string word = core::AsciiLower(head.substr(start));
  if (word != "sum" && word != "aver" && word != "max" && word != "min" && word != "index") return false;
  const std::size_t next = NextNonBlank(text, span.end);
  return next == text.size() || text[next] == ')';
}

// The operand begins a term of a condition and a comparison sign follows it.
bool IsLeftOfComparison(const std::string& text, OperandSpan span) {
  const std::size_t next = NextNonBlank(text, span.end);
  if (next == text.size() || std::string_view("<>=").find(text[next]) == std::string_view::npos) return false;
  const std::string_view before = TextBefore(text, span.begin);
  return before.empty() || before.back() == '(' || core::EndsWith(before, "且") || core::EndsWith(before, "或");
}

// Whether the operand, which reads as `name`, names the field there: always
// for a name that is no number; for one that reads as a number only where
// `site` says a field stands.
bool StandsForField(const std::string& text, OperandSpan span, const std::string& name, NameSite site) {
  if (!ReadsAsNumber(name)) return true;
  if (IsFieldArgument(text, span)) return true;
  if (site != NameSite::Formula && core::RemoveBlanks(text) == name) return true;
  return site == NameSite::OwnRow && IsLeftOfComparison(text, span);
}

template <class F>
void ForEachReading(const std::string& text, const std::string& name, const std::vector<std::string>& fieldNames,
                    NameSite site, F take) {
  if (name.empty()) return;
  const std::vector<std::string> whole = WholeNames(fieldNames, name);
  ForEachOperand(
      text,
      [&](OperandSpan span) {
        if (OperandIs(text, span, name) && StandsForField(text, span, name, site)) take(span);
      },
      &whole);
}

}  // namespace

bool NamesField(const std::string& text, const std::string& name, const std::vector<std::string>& fieldNames,
                NameSite site) {
  bool found = false;
  ForEachReading(text, name, fieldNames, site, [&](OperandSpan) { found = true; });
  return found;
}

std::string RenameField(const std::string& text, const std::string& oldName, const std::string& newName,
                        const std::vector<std::string>& fieldNames, NameSite site) {
  std::string out;
  std::size_t copied = 0;
  ForEachReading(text, oldName, fieldNames, site, [&](OperandSpan span) {
    out.append(text, copied, span.begin - copied);
    out += newName;
    copied = span.end;
  });
  out.append(text, copied, std::string::npos);
  return out;
}

std::string ScoreAsSubject(const std::string& text, const std::string& subject, std::vector<std::string> fieldNames) {
  const std::string score = "分数";
  fieldNames.push_back(score);
  return RenameField(text, score, subject, fieldNames, NameSite::Setting);
}

CFormulaEngine::CFormulaEngine(const IFormulaRowSource& source) : m_source(source) {}

bool CFormulaEngine::EvaluateFormula(const std::string& text, std::string& result, int row) const {
  std::string value;
  const bool done = core::StartsWith(text, kIf) ? EvaluateIf(row, text, value) : EvaluateExpression(row, text, value);
  if (!done || !Fits(value, kResultBytes)) return false;
  result = std::move(value);
  return true;
}

bool CFormulaEngine::EvaluateExpression(int row, const std::string& expr, std::string& result) const {
  // The end mark belongs to the evaluator; inside the text it would end the
  // expression early and silently drop the rest.
  if (expr.find(kEndMark) != std::string::npos || !Fits(expr, kExpressionBytes)) return false;
  const std::string text = expr + kEndMark;
  std::string operators(1, kEndMark);
  std::vector<std::string> operands;
  std::size_t p = 0;
  while (p < text.size()) {
    const char c = text[p];
    if (c == kEndMark && operators.back() == kEndMark) break;
    const int incoming = GetOperatorIndex(c);
    if (incoming < 0) {
      const std::size_t end = text.find_first_of(kOperators, p);
      if (!PushOperand(row, text.substr(p, end - p), operands)) return false;
      p = end;
      continue;
    }
    switch (g_operatorPrecedence[GetOperatorIndex(operators.back())][incoming]) {
      case '<':
        if (operators.size() > kOperatorSlots) return false;
        operators.push_back(c);
        ++p;
        break;
      case '=':
        operators.pop_back();
        ++p;
        break;
      case '>': {
        if (operands.size() < 2) return false;
        const char op = operators.back();
        operators.pop_back();
        const std::string right = std::move(operands.back());
        operands.pop_back();
        std::string value;
        if (!ApplyOperatorText(operands.back(), op, right, value)) return false;
        operands.back() = std::move(value);
        break;
      }
      default:  // no valid pairing: unbalanced parentheses
        return false;
    }
    if (operators.empty()) return false;
  }
  // Exactly one value must remain: "(1)2" or an empty text is no expression.
  if (operands.size() != 1) return false;
  result = std::move(operands.back());
  return true;
}

bool CFormulaEngine::PushOperand(int row, const std::string& token, std::vector<std::string>& operands) const {
  if (!Fits(token, kTokenBytes) || operands.size() >= kOperandSlots) return false;
  // A number written in the formula is that number, whatever field an
  // older version let bear its name.
  std::string operand;
  if (ReadsAsNumber(token) || !GetFieldOperandText(row, token, operand)) operand = token;
  if (!Fits(operand, kOperandBytes)) return false;
  operands.push_back(std::move(operand));
  return true;
}

bool CFormulaEngine::EvaluateIf(int row, const std::string& text, std::string& result) const {
  if (!core::StartsWith(text, kIf)) return false;
  std::vector<std::string> args;
  std::size_t end = 0;
  if (SplitIf(text, args, end) != IfSplit::Ok) return false;
  const int condition = m_source.EvalCondition(row, args[0]);
  if (condition < 0) return false;
  return EvaluatePart(row, condition != 0 ? args[1] : args[2], result);
}

bool CFormulaEngine::EvaluatePart(int row, const std::string& part, std::string& result) const {
  if (!part.empty() && part[0] == '"') {
    std::string text = core::ReplaceAll(part, "\"", "");
    if (!Fits(text, kResultBytes)) return false;
    result = std::move(text);
    return true;
  }
  if (core::StartsWith(part, kIf)) return EvaluateIf(row, part, result);
  return EvaluateExpression(row, part, result);
}

int CFormulaEngine::FindFieldColumn(const std::string& name) const {
  for (int i = m_source.GetFieldCount() - 1; i >= 0; --i) {
    const CFieldRecord* field = m_source.GetField(i);
    if (field && field->m_szName == name) return i;
  }
  return -1;
}

bool CFormulaEngine::GetFieldOperandText(int row, const std::string& name, std::string& text) const {
  const int col = FindFieldColumn(name);
  if (col < 0) return false;
  text = m_source.GetCellText(row, col);
  return true;
}

std::string CFormulaEngine::FormatFieldText(int col, const std::string& text) const {
  const CFieldRecord* field = m_source.GetField(col);
  if (text.empty() || !field) return text;
  const std::size_t width = static_cast<std::size_t>(std::max(field->m_nWidth, 0));
  if (!field->IsNumeric()) return core::GbkLength(text) > width ? core::CutToGbkBytes(text, width) : text;
  // Cutting a printed number at the width would cut digits of its integer
  // part (1234.56 in width 5 would become "1234."); give up decimals instead.
  const double value = Unsigned0(core::ReadCellNumber(text));
  for (int decimals = std::clamp(field->m_nDecimals, 0, 30);; --decimals) {
    std::string printed = core::FormatFixed(value, 0, decimals);
    if (printed.size() <= width || decimals == 0) return printed;
  }
}

bool CFormulaEngine::EvaluateFieldFormula(int row, int col, std::string& text) const {
  const CFieldRecord* field = m_source.GetField(col);
  if (!field) return false;
  const std::string formula = core::RemoveBlanks(field->m_szFormula);
  const FormulaKind kind = GetFormulaKind(formula);
  if (kind != FormulaKind::Expression && kind != FormulaKind::Conditional) return false;
  std::string result;
  if (!EvaluateFormula(formula.substr(1), result, row)) return false;
  text = FormatFieldText(col, result);
  return true;
}

}  // namespace formula
