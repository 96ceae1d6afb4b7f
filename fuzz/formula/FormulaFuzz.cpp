// Feeds the formula and condition parsers from one input, split at '\n':
//
//   field formula \n condition \n class-template cell \n subject-template
//   formula \n old name \n new name \n cell texts, row by row ...
//
// over a small class (three rows of the fields below, the formula in the
// columns 结果 and 评语). Whatever the checks let through must run in the
// engine and the evaluators without a fault and give what the checks
// promise; whatever they refuse must still not crash the engine, since a
// file from elsewhere may hold it. Every text is read as the doors read it,
// with the fields' names (some written with full-width forms): a formula
// that names a field must still name it once read, never another.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/CjTable.h"
#include "model/ClassRecalc.h"
#include "model/DataTable.h"
#include "model/FieldRecord.h"
#include "model/FormulaEngine.h"
#include "platform/core/Edition.h"
#include "platform/core/Text.h"
#include "reports/core/SubjectAnalysis.h"
#include "reports/core/TemplateCheck.h"

namespace {

constexpr std::size_t kMaxInput = 4096;
constexpr int kRows = 3;
constexpr int kResult = 5;   // the formula's numeric column
constexpr int kComment = 6;  // the formula's text column

struct Field {
  const char* name;
  bool numeric;
  int width;
  int decimals;
  int fullScore;
  const char* formula;
};
// 数学2 and 物理２ begin with another field's name: whole-name matching
// must tell them apart. 数学（文）, 物理２ and 英语Ａ hold full-width forms
// that the reading must leave alone inside the names.
const Field kFields[] = {
    {"姓名", false, 8, 0, 0, ""},       {"语文", true, 5, 1, 150, ""},           {"数学", true, 5, 1, 150, ""},
    {"数学2", true, 5, 1, 100, ""},     {"总分", true, 6, 1, 400, "=语文+数学"}, {"结果", true, 8, 2, 1000, nullptr},
    {"评语", false, 10, 0, 0, nullptr}, {"数学（文）", true, 5, 1, 150, ""},     {"物理", true, 5, 1, 100, ""},
    {"物理２", true, 5, 1, 100, ""},    {"英语Ａ", true, 5, 1, 150, ""},
};
constexpr int kFieldCount = static_cast<int>(std::size(kFields));

void Require(bool ok, const char* what, const std::string& detail) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s [%s]\n", what, detail.c_str());
  std::abort();
}

std::vector<std::string> Split(std::string_view bytes) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', start)) {
    parts.emplace_back(bytes.substr(start, at - start));
    start = at + 1;
  }
  parts.emplace_back(bytes.substr(start));
  return parts;
}

std::string Part(const std::vector<std::string>& parts, std::size_t i) {
  return i < parts.size() ? parts[i] : std::string();
}

std::vector<std::string> FieldNames() {
  std::vector<std::string> names;
  for (const Field& f : kFields) names.emplace_back(f.name);
  return names;
}

std::unique_ptr<CCjTable> MakeClass(const std::string& formula, const std::vector<std::string>& cells) {
  auto table = std::make_unique<CCjTable>();
  for (const Field& f : kFields) {
    auto record = f.numeric ? std::make_unique<CFieldRecord>(f.name, f.width, f.decimals, f.fullScore)
                            : std::make_unique<CFieldRecord>(f.name, f.width);
    record->SetFormula(f.formula ? std::string(f.formula) : formula);
    table->m_fields.push_back(std::move(record));
  }
  table->SetColumnCount(kFieldCount);
  table->SetRowCount(kRows);
  for (std::size_t i = 0; i < cells.size() && i < static_cast<std::size_t>(kRows * kFieldCount); ++i)
    table->SetText(static_cast<int>(i) / kFieldCount, static_cast<int>(i) % kFieldCount, cells[i]);
  table->m_strLabel = "(1)班";
  return table;
}

// A name as a field may be written in a formula: one operand, nothing the
// formula language reads as a separator.
bool IsOperandName(const std::string& name) {
  if (name.empty() || core::ReadName(name) != name) return false;
  if (name.find_first_of("+-*/(),<>=#\" \t\r") != std::string::npos) return false;
  return name.find("且") == std::string::npos && name.find("或") == std::string::npos;
}

bool HoldsAQuote(const std::string& text) {
  for (const char* quote : {"\"", "“", "”", "＂"})
    if (text.find(quote) != std::string::npos) return true;
  return false;
}

// The one reading of a typed or stored text: reading twice gives what
// reading once gives, and a field the text names as an operand (as the
// engine tells operands apart) is still named once the text is read - not
// turned into another field's name or into no name. Quoted texts are left
// aside: a full-width quote opens one that the engine would not see.
std::string Read(const std::string& typed) {
  const std::vector<std::string> names = FieldNames();
  const std::string read = formula::ReadFormulaText(typed, names);
  Require(formula::ReadFormulaText(read, names) == read, "reading is idempotent", typed);
  if (HoldsAQuote(typed)) return read;
  for (const std::string& n : names)
    if (formula::NamesField(typed, n))
      Require(formula::NamesField(read, n), "a formula naming a field is never read as naming another", typed);
  return read;
}

void FuzzFormula(const std::string& typed, const std::string& oldName, const std::string& newName,
                 const std::vector<std::string>& cells) {
  const std::vector<std::string> names = FieldNames();
  const std::string read = Read(typed);

  // What a field stores: the doors refuse longer formulas, a file cuts them.
  CFieldRecord stored("结果", 8);
  stored.SetFormula(read);
  const std::string& f = stored.m_szFormula;
  const formula::FormulaKind kind = formula::GetFormulaKind(f);
  const std::string rankName = formula::RankFieldName(f);
  Require(kind == formula::FormulaKind::Rank || rankName.empty(), "only rank formulas have a rank field", f);
  const std::string fault = formula::CheckFormula(f, names);
  formula::CheckFormula(f);
  const std::string unreadable = formula::UnreadableFormulaFault(f, names);
  for (const std::string& n : names) formula::NamesField(f, n);

  // The new name must not occur yet, as the engine reads the formula, and
  // passes the name rule as every rename does (a name that reads as a number
  // would not be read back as the field). A renamed operand loses the blanks
  // inside it, so renaming back gives the formula as renaming to the same
  // name writes it.
  if (IsOperandName(oldName) && IsOperandName(newName) && CheckFieldName(newName, {}).empty() &&
      core::RemoveBlanks(f).find(newName) == std::string::npos) {
    const std::string there = formula::RenameField(f, oldName, newName);
    Require(formula::RenameField(there, newName, oldName) == formula::RenameField(f, oldName, oldName),
            "renaming back gives the formula", f);
    Require(formula::NamesField(there, newName) == formula::NamesField(f, oldName),
            "a renamed field is named under its new name", f);
  }

  // The class evaluates the formula whatever it is: all at once, and after
  // each cell's edit, as the grid does.
  std::unique_ptr<CCjTable> table = MakeClass(f, cells);
  formula::CClassRecalc all(*table);
  all.RecalcAll();
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kFieldCount; ++c) formula::CClassRecalc(*table).RecalcAfterEdit(r, c);
  const formula::CCjTableRowSource source(*table);
  const formula::CFormulaEngine engine(source);
  for (int r = 0; r < kRows; ++r) {
    std::string text;
    engine.EvaluateFieldFormula(r, kResult, text);
    engine.EvaluateFieldFormula(r, kComment, text);
  }
  if (!fault.empty()) return;

  // Accepted: the stored formula counts as readable, and an arithmetic one
  // gives a result in a row whose scores are all still empty.
  Require(unreadable.empty(), "a formula the grade's check accepts is readable", f);
  if (kind != formula::FormulaKind::Expression) return;
  std::unique_ptr<CCjTable> blank = MakeClass(f, {"甲"});
  const formula::CCjTableRowSource blankSource(*blank);
  std::string result;
  Require(formula::CFormulaEngine(blankSource).EvaluateFormula(core::RemoveBlanks(f).substr(1), result, 0),
          "an accepted expression gives a result over empty scores", f);
}

void FuzzCondition(const std::string& typed, const CCjTable& table) {
  const std::string condition = Read(typed);
  const bool accepted = formula::CheckCondition(condition, FieldNames()).empty();
  for (int r = 0; r < table.GetRowCount(); ++r)
    Require(table.EvalCondition(r, condition) >= 0 || !accepted, "an accepted condition is never malformed", condition);
  const std::string count = table.EvalFormula("count(" + condition + ")");
  const std::string per = table.EvalFormula("per(" + condition + ")");
  if (!accepted) return;
  Require(!count.empty(), "an accepted condition counts", condition);
  Require(!per.empty() || table.CountStudents() == 0, "an accepted condition gives a share", condition);
}

void FuzzTemplates(const std::string& classCell, const std::string& subjectFormula, const CCjTable& table) {
  const std::vector<std::string> names = FieldNames();
  const std::string cell = ReadTemplateCell(classCell, names);
  const bool cellAccepted = CheckClassTemplateCell(cell, names).empty();
  const std::string value = table.EvalFormula(cell);
  const std::string text = core::RemoveBlanks(cell);
  if (cellAccepted && core::StartsWith(text, "count(")) Require(!value.empty(), "an accepted count cell counts", cell);
  if (cellAccepted && core::StartsWith(text, "per(") && table.CountStudents() > 0)
    Require(!value.empty(), "an accepted per cell gives a share", cell);

  const std::string formula = ReadTemplateCell(subjectFormula, names);
  const bool formulaAccepted = CheckSubjectTemplateFormula(formula, names).empty();
  CDataTable tmpl;
  tmpl.SetText(0, 0, "标题");
  tmpl.SetText(0, 1, formula);
  for (const std::string& rewritten : RewriteSubjectFormulas(tmpl, "语文", 150.0, names)) {
    const std::string got = table.EvalFormula(rewritten);
    if (formulaAccepted && core::StartsWith(rewritten, "count("))
      Require(!got.empty(), "an accepted subject count counts", formula);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return 0;
  core::SetEdition(core::Edition::Velmar);
  const std::vector<std::string> parts = Split(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<std::string> cells(parts.size() > 6 ? parts.begin() + 6 : parts.end(), parts.end());
  FuzzFormula(Part(parts, 0), Part(parts, 4), Part(parts, 5), cells);

  // The conditions and templates read the class as its formulas left it.
  std::unique_ptr<CCjTable> table = MakeClass(formula::ReadFormulaText(Part(parts, 0), FieldNames()), cells);
  formula::CClassRecalc(*table).RecalcAll();
  FuzzCondition(Part(parts, 1), *table);
  FuzzTemplates(Part(parts, 2), Part(parts, 3), *table);
  return 0;
}
