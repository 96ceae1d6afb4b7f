#pragma once
// The one check of the cells of the three analysis settings (class, subject
// and teacher analysis), made when their editors store them: a cell that the
// evaluators would read as something else than it says (a field that does
// not exist, a value that is no number, a comparison without its sign) is
// refused with the reason, instead of giving made-up figures.
#include <string>
#include <vector>

#include "model/FormulaEngine.h"
#include "model/ReportTable.h"

class CGradeCj;

// The grade's field names, as the checks compare them.
std::vector<std::string> GradeFieldNames(const CGradeCj& grade);

// A cell as it is stored, read with the grade's field names
// (formula::ReadTemplateCell, which also reads the templates a file holds).
using formula::ReadTemplateCell;

// "" when a cell of the class-analysis template reads as it says, else the
// reason. Texts without "(" and unknown function words are shown as they
// are; sum, aver, max and min need a field, count and per a condition that
// formula::CheckCondition accepts.
std::string CheckClassTemplateCell(const std::string& cell, const std::vector<std::string>& fieldNames);
// The same for a formula of the subject or teacher template, read as those
// reports read it (blanks removed, function word in lower case): sum() aver() max() min()
// stand for the subject, ClassName() and TeacherName() are allowed, and the
// conditions of count and per may use 分数 for the subject's score and
// 满分*N% (N any number core::ReadUserNumber reads) for N % of its full
// score.
std::string CheckSubjectTemplateFormula(const std::string& formula, const std::vector<std::string>& fieldNames);

// The class-analysis editor's table (template cell (r, c) at (r + 1, c + 1))
// with every cell read by ReadTemplateCell and checked. "" when every cell
// is sound; else the message naming the first faulty cell's row and column,
// whose editor position goes to row and col.
std::string ReadClassTemplateEditor(CReportTable& editor, const std::vector<std::string>& fieldNames, int& row,
                                    int& col);
// The subject or teacher editor's table (formula of template row i at
// (i + 1, 2)): the same for the formula column.
std::string ReadFormulaTemplateEditor(CReportTable& editor, const std::vector<std::string>& fieldNames, int& row);
