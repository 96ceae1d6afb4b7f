/*
 * Parses a whole grade file with the parser restricted to one grade. The result receives the field
 * records of every section that has classes, and the class tables of the wanted grade only.
 */
#include "summary/model/GradeImport.h"

using namespace gradefile;

ImportStatus ParseGradeFileForImport(std::string_view bytes, int wantedGrade, ImportedGradeFile& file,
                                     IImportPassword* password, core::ReadPlace* stopped) {
  // The templates are Velmar's own, and only the wanted grade's classes
  // enter the summary: neither is kept while parsing.
  GradeFileParseOptions options;
  options.m_nRequiredGrade = wantedGrade;
  options.m_nKeepClassesOf = wantedGrade;
  options.m_bKeepTemplates = false;
  auto parsed = std::make_unique<ParsedGradeFile>();
  const ImportStatus status = ParseGradeFile(bytes, password, *parsed, options, stopped);
  // These three are copied before the status check, so a refused file still reports its password,
  // current grade and doubt text.
  file.m_strPassword = parsed->m_strPassword;
  file.m_nCurGrade = parsed->m_nCurGrade;
  file.m_pDoubt = parsed->m_pDoubt;
  if (status != ImportStatus::Ok) return status;
  for (int g = 0; g < kGradeFileGrades; ++g) {
    ParsedGradeSection& source = parsed->m_sections[static_cast<std::size_t>(g)];
    // Sections with no class are left out of the result.
    if (source.m_nClassCount == 0) continue;
    ImportedSection section;
    section.m_nGrade = g;
    section.m_fields = std::move(source.m_fields);
    for (ParsedClass& cls : source.m_classes) {
      CCjTable& table = *cls.m_pTable;
      // Each row is pointed back at its table before ownership moves; moving the unique_ptr keeps
      // the table at the same address.
      for (int r = 0; r < table.GetRowCount(); ++r) table.GetRow(r)->m_pTable = &table;
      section.m_classes.push_back(std::move(cls.m_pTable));
    }
    file.m_sections.push_back(std::move(section));
  }
  return ImportStatus::Ok;
}

std::string ImportStatusMessage(ImportStatus status) { return GradeFileStatusMessage(status); }
