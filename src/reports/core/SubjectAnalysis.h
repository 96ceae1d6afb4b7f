#pragma once
// The subject analysis (one row per class, one column per row of the
// grade's subject template, for one subject at a time) and the editor of the
// subject and teacher templates (title and formula per row).
#include <string>
#include <vector>

#include "model/ReportTable.h"

class CDataTable;
class CGradeCj;

// Replaces every 满分*N% of the text by N % of the full score, N being any
// number core::ReadUserNumber reads (80, 60.0, 85.5, ８０): an integer where
// the value is whole, else two decimals.
std::string ExpandFullScorePercent(const std::string& text, double fullScore);

// A template formula with its blanks removed and its function word in lower
// case (formula::LowerFunctionWord): Count(PE>=60) reads count(PE>=60).
std::string NormalizeTemplateFormula(const std::string& formula);
// Whether a normalised formula is a count or per condition whose 分数 and
// 满分*N% the reports fill in for the subject.
bool IsConditionTemplateFormula(const std::string& normalized);

// The subject template's formulas written out for one subject: sum() aver()
// max() min() take the subject, count and per conditions get the subject for
// 分数 (formula::ScoreAsSubject, among the grade's `fieldNames`) and the
// full-score percentages expanded; other texts stay as normalised.
std::vector<std::string> RewriteSubjectFormulas(const CDataTable& tmpl, const std::string& subject, double fullScore,
                                                const std::vector<std::string>& fieldNames);

// The report for the field `subject`: row 0 the template's titles (fixed
// when the grade has classes), then one row per class in slot order. Without
// a subject (no field has a full score) the class rows stay empty.
CReportTable BuildSubjectAnalysisTable(const CGradeCj& grade, int subject);

// ---- the template editor ("KmCjFx" / "TeacherCjFx") -------------------------
extern const char* const kSubjectTemplateMode;  // "KmCjFx"
extern const char* const kTeacherTemplateMode;  // "TeacherCjFx"
// The grade's template edited in a mode; null for another mode or a grade
// without that template.
CDataTable* TemplateForMode(CGradeCj& grade, const std::string& mode);
// Row 0 "", "标题", "内容"; row i + 1 the row number, title and formula of
// template row i.
CReportTable BuildFormulaEditorTable(const CDataTable& tmpl);
// Column 0 of rows 1 .. n - 1 numbered 1, 2, ...
void NumberFormulaRows(CReportTable& editor);
// Every data row of the editor becomes a template row (title, formula).
void StoreFormulaTemplate(const CReportTable& editor, CDataTable& tmpl);
