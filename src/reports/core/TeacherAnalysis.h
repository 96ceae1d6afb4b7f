#pragma once
// The teacher analysis (for every subject one row per distinct teacher and a
// row for the whole grade, one column per row of the teacher template after
// the subject) and the teachers-per-class table as its editor shows it.
#include <string>
#include <vector>

#include "model/ReportTable.h"

class CDataTable;
class CGradeCj;

extern const char* const kWholeGradeTeacher;  // "全年级"

// The teacher template's formulas for a subject: normalised, with the
// full-score percentages of count and per conditions expanded. The subject
// itself is put in by the grade's own evaluator.
std::vector<std::string> RewriteTeacherFormulas(const CDataTable& tmpl, double fullScore);

// The distinct teachers of the subject in the order of the first class that
// names them (slot order, empty entries left out), then "全年级".
std::vector<std::string> SubjectTeachers(const CGradeCj& grade, int subject);

// The whole report: heading row "科目" and the template titles (fixed when
// the grade has classes), then each subject's block in the grade's subject
// walk, its column 0 merged over the block.
CReportTable BuildTeacherAnalysisTable(const CGradeCj& grade);

// ---- the teachers-per-class editor -------------------------------------------
// The teachers table as shown: its cells, one fixed row and one fixed column.
CReportTable BuildTeacherNameTable(const CDataTable& teachers);
// Copies the edited names (rows and columns from 1) back into the table; the
// heading row and the class column stay as they are.
void StoreTeacherNames(const CReportTable& edited, CDataTable& teachers);
