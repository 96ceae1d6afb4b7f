#pragma once
// The per-row formula language of a class table's formula columns.
//
//   "=index(总分)"                      rank column, filled by the class table
//   "=if(总分>=240,"优秀","及格")"       conditional with text or expression parts
//   "=(语文+数学)/2"                     arithmetic over the row's field values
//
// The engine keeps no state between calls; it reads the current texts of one
// row through an IFormulaRowSource. CCjTableRowSource serves a class table;
// CClassRecalc (ClassRecalc.h) runs the formulas of a whole class with it.
//
// The evaluator works with fixed limits, counted in GBK bytes: an expression
// of at most 98, a token (field name or number) of at most 31, an operand or
// intermediate result of at most 19, 30 pending operands, 31 pending
// operators, conditional arguments of at most 249 (exactly three of them) and
// a result of at most 79. Anything beyond them, and anything outside the
// language (unbalanced parentheses, an operator short of operands, an empty
// expression), fails: there is no result, and the cell stays empty.
#include <string>
#include <string_view>
#include <vector>

#include "model/FieldList.h"

class CCjTable;
class CDataTable;

// Rows: operator on top of the stack; columns: incoming operator; both in the
// order + - * / ( ) #. '<' push, '>' apply the top, '=' pop and skip the
// incoming character, ' ' no valid pairing. The eighth character ends a row.
extern const char g_operatorPrecedence[7][8];

// 0..6 for "+-*/()#", -1 for any other character.
int GetOperatorIndex(char c);
// '+', '-', '*' as usual; '/' by exactly 0 gives 0. False for any other operator.
bool ApplyOperator(double a, char op, double b, double* out);

namespace formula {

// The field records of the columns: column c is described by record c.
class IFieldSource {
 public:
  virtual ~IFieldSource() = default;
  virtual int GetFieldCount() const = 0;
  // Null when i is out of range.
  virtual const CFieldRecord* GetField(int i) const = 0;
};

// What a formula reads of one row.
class IFormulaRowSource : public IFieldSource {
 public:
  // "" when the cell does not exist.
  virtual std::string GetCellText(int row, int col) const = 0;
  // 1 true, 0 false, -1 malformed (the class table's condition evaluator).
  virtual int EvalCondition(int row, const std::string& condition) const = 0;
};

// A class table seen row by row: row r of the source is data row r - rowOffset
// (a grid passes 1 for its header row). Only columns that both the table and
// its field list have count as fields.
class CCjTableRowSource : public IFormulaRowSource {
 public:
  explicit CCjTableRowSource(const CCjTable& table, int rowOffset = 0);
  int GetFieldCount() const override;
  const CFieldRecord* GetField(int i) const override;
  std::string GetCellText(int row, int col) const override;
  int EvalCondition(int row, const std::string& condition) const override;

 private:
  const CCjTable& m_table;
  int m_nRowOffset;
};

// One operation on cell texts. '+' of two empty texts, '*' with an empty
// factor and '/' with an empty dividend give an empty text; otherwise both
// read as numbers (empty reads 0) and the result is printed with ten
// decimals ("7.0000000000"). False, `out` untouched, for an unknown operator
// or a result longer than an operand may be.
bool ApplyOperatorText(const std::string& left, char op, const std::string& right, std::string& out);

enum class FormulaKind {
  None,         // no formula: the cell is typed
  Rank,         // "=index(" field ")": the class table ranks the rows
  Conditional,  // "=if(" condition, then-part, else-part ")"
  Expression,   // "=" arithmetic over the row's fields
};
// The kind of a field's formula text (blanks are ignored).
FormulaKind GetFormulaKind(const std::string& formula);
// The field a rank formula ranks by: the blank-free text after "=index(" with
// every ")" removed. "" when the text is not a rank formula.
std::string RankFieldName(const std::string& formula);

// The names of a grade's (or a summary's) fields as the reading of formulas
// looks them up. Made once for the fields, and put in order only when a
// text first needs its names, so that finding the name written at a place
// of a text costs with the length of the names there, not with the number
// of fields.
class CFieldNameIndex {
 public:
  explicit CFieldNameIndex(std::vector<std::string> fieldNames);
  // Where the longest of the names that is written at byte `at` of the text
  // as a whole operand ends, with any blank typed inside it; of names of
  // the same length, the first field's. npos when none is.
  std::size_t NameWrittenAt(std::string_view text, std::size_t at) const;

 private:
  void PutInOrder() const;

  std::vector<std::string> m_names;
  mutable bool m_inOrder = false;
  // Places in m_names: the names without a blank, in byte order, each once
  // (its first field's); and the few holding a blank, which match only
  // where a blank is typed, longest first, then in field order.
  mutable std::vector<std::size_t> m_ordered;
  mutable std::vector<std::size_t> m_withBlank;
};

// The one reading of a formula, a condition or an analysis setting's cell,
// typed or stored, for a grade (or summary) whose fields are `fieldNames`.
// A name of those fields is kept as it is written wherever it stands as a
// whole operand, the longest first (物理２ before 物理), with any blank
// typed inside it: 数学（文）, 物理２ and 英语Ａ stay names. Outside names
// and quoted texts the full-width forms a Chinese input method types read
// as ASCII: brackets, comma, quotes, operators and comparison signs
// （）， “”＂ ＋－×÷＊／ ＞＜＝≥≤≧≦ become ( ) , " + - * / > < = >= <=, and
// the digits, point, percent sign and blank become 0-9 . % and a blank.
// Inside quotes only the closing quote changes. A text without such forms
// comes back byte for byte; reading twice gives what reading once gives.
std::string ReadFormulaText(std::string_view typed, const CFieldNameIndex& fieldNames);
std::string ReadFormulaText(std::string_view typed, const std::vector<std::string>& fieldNames);
// Every record's formula read by ReadFormulaText with the names of the
// whole list, as a file's reader takes them once every record is known.
void ReadFieldFormulas(CFieldRecordArray& fields, const CFieldNameIndex& fieldNames);
void ReadFieldFormulas(CFieldRecordArray& fields);
// What is wrong with a formula as it would be stored: "" when the engine can
// read it, else a sentence for the user. An empty text is no formula; a text
// without "=" is none either unless it looks like one (it holds an operator
// or a parenthesis, or begins "if(" or "index("), which is refused with
// kNeedsEquals. Two operands with only blanks between them are refused too:
// the engine would remove the blanks and read one word. Names are not
// checked; a name that is no field reads as 0 like any other word.
std::string CheckFormula(const std::string& formula);
// The same for a formula of a grade whose fields are `fieldNames`: every
// name the formula reads (operands of expressions and conditions, the field
// a rank column ranks) must also be one of them or a number, a text without
// "=" that is the name of a field looks like a formula as well, and a
// field's name with a blank typed into it is one operand, as the engine
// reads it.
std::string CheckFormula(const std::string& formula, const std::vector<std::string>& fieldNames);
// What CheckFormula says of a formula column's text that lacks its "=".
extern const char* const kNeedsEquals;
// Why the engine cannot read a stored "=" formula of a grade whose fields
// are `fieldNames` (CheckFormula's sentence); "" when it can, and for a text
// without "=", which is no formula but a typed column. A file from elsewhere
// may hold such a formula. As in the grade's check, a field's name with a
// blank typed into it is one operand; names that are no field are not
// faults here, since they read as 0.
std::string UnreadableFormulaFault(const std::string& formula, const std::vector<std::string>& fieldNames);

// A cell of an analysis setting as it is kept, typed or read from a file:
// when it is a formula of the templates (a function word - classname,
// teachername, sum, aver, max, min, count, per - and "("), it is read by
// ReadFormulaText with the grade's field names; any other text, a title such
// as "及格率（≥60）" or a field's name, stays as it is.
std::string ReadTemplateCell(const std::string& typed, const CFieldNameIndex& fieldNames);
std::string ReadTemplateCell(const std::string& typed, const std::vector<std::string>& fieldNames);
// Every cell of a stored template read by ReadTemplateCell.
void ReadTemplateCells(CDataTable& tmpl, const CFieldNameIndex& fieldNames);
// What is wrong with a condition as the class table evaluates it (terms
// joined by 且 and 或, each a comparison of two operands): "" when every
// term has its comparison sign and every operand is a field of
// `fieldNames` or a number, else a sentence saying which term or operand
// fails. Blanks are ignored as the evaluator ignores them; an empty
// condition is refused.
std::string CheckCondition(const std::string& condition, const std::vector<std::string>& fieldNames);

// Whether a formula or a condition reads this operand as a number written
// in it: digits with a point or an exponent as a formula writes a constant,
// or anything the condition's reader takes as a number, in either width
// (60, 90.5, 1e2, ８０). It reads so even where a field bears that name,
// which older versions took: count(语文>=60) compares 语文 with 60.
bool ReadsAsNumber(std::string_view operand);
// Whether the text holds a character the formulas and conditions read as
// their own wherever it stands: one of the signs a field name may not hold
// (see FieldNameSignIn in FieldRecord.h) other than the blanks.
bool HoldsOwnSign(std::string_view text);

// The text with its function word (the ASCII letters before its first "(")
// in lower case, as the subject and teacher analyses compare it: Sum() is
// sum(). What follows, a field's name above all, stays as written:
// Count(PE>=60) becomes count(PE>=60).
std::string LowerFunctionWord(std::string_view text);

// Where a text stands, which decides what a field's name that reads as a
// number (a name older versions took, such as 60) names there.
enum class NameSite {
  // A field's formula: only the field a rank column ranks (=index(60)).
  Formula,
  // A cell of an analysis setting: also the argument of sum, aver, max and
  // min, and a cell that holds the name alone (a row's title).
  Setting,
  // A cell of the class setting's row kept for that field (a cell of the
  // row holds the name alone): also the operand left of each comparison,
  // where the row was made to name its field (count(60>=48)).
  OwnRow,
};

// Whether the text reads the field of this name: the whole name occurs as
// an operand or as the field of a rank column, outside quoted texts. An
// operand is read as the engine reads it, without the blanks typed into it:
// "语 文" names 语文, and a name with a blank inside is never read. Unlike
// the recalculation's loose test (RecalcOrder.h), 数学2 does not name 数学.
// Also serves the cells of the analysis templates ("sum(数学)").
// `fieldNames`, the names of the grade's fields, keep a name that holds a
// sign of the language (物理或历史, A>B, stored by older versions) whole
// where it is written, so that 物理 is not found inside it; a name that
// reads as a number names the field only where `site` says.
bool NamesField(const std::string& text, const std::string& name,
                const std::vector<std::string>& fieldNames = std::vector<std::string>(),
                NameSite site = NameSite::Formula);
// The text with every operand that reads the old name, as NamesField finds
// them, replaced by the new name (without the blanks that were inside the
// operand); everything else, numbers, quoted texts and function words
// ("if", "index", "sum" ...) included, stays as it is.
std::string RenameField(const std::string& text, const std::string& oldName, const std::string& newName,
                        const std::vector<std::string>& fieldNames = std::vector<std::string>(),
                        NameSite site = NameSite::Formula);
// A condition of the subject or teacher analysis for one subject: every
// operand that reads 分数, the templates' word for the subject's score,
// names the subject instead; a field whose name holds it (总分数) keeps it.
std::string ScoreAsSubject(const std::string& text, const std::string& subject, std::vector<std::string> fieldNames);

class CFormulaEngine {
 public:
  static constexpr std::size_t kExpressionBytes = 98;
  static constexpr std::size_t kTokenBytes = 31;
  static constexpr std::size_t kOperandBytes = 19;
  static constexpr std::size_t kOperandSlots = 30;
  static constexpr std::size_t kOperatorSlots = 31;  // pending, above the end mark
  static constexpr std::size_t kArgumentBytes = 249;
  static constexpr std::size_t kResultBytes = 79;

  explicit CFormulaEngine(const IFormulaRowSource& source);

  // The formula text after its "=": a conditional when it begins with
  // "if(", else an expression (if1+语文 adds a field named if1).
  bool EvaluateFormula(const std::string& text, std::string& result, int row) const;
  bool EvaluateExpression(int row, const std::string& expr, std::string& result) const;
  bool EvaluateIf(int row, const std::string& text, std::string& result) const;

  // The column of the field with this name, the last one when names repeat;
  // -1 when none.
  int FindFieldColumn(const std::string& name) const;
  // The named field's cell text in the row; false when no field has the name.
  bool GetFieldOperandText(int row, const std::string& name, std::string& text) const;

  // The text as column col's field stores it. 'C': cut to the width at a
  // whole character. 'N': read as a number and printed with the field's
  // width and decimals, left-trimmed; a value too wide for the field loses
  // decimals first and always keeps its integer part. Empty texts and
  // columns without a field come back unchanged.
  std::string FormatFieldText(int col, const std::string& text) const;

  // The new text of an "=" formula cell of column col in the row, formatted
  // for the field. False (nothing to write) for rank columns, columns
  // without an "=" formula, and formulas that fail.
  bool EvaluateFieldFormula(int row, int col, std::string& text) const;

 private:
  bool PushOperand(int row, const std::string& token, std::vector<std::string>& operands) const;
  bool EvaluatePart(int row, const std::string& part, std::string& result) const;

  const IFormulaRowSource& m_source;
};

}  // namespace formula
