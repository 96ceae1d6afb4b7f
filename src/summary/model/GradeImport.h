#pragma once
// What Tovik's import takes from a Velmar grade file ".cj": the field records
// of each grade section that has classes, and the class tables of one grade.
// The whole file is parsed before the summary changes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/CjTable.h"
#include "model/FieldList.h"
#include "model/GradeFileParser.h"

struct ImportedSection {
  int m_nGrade = -1;  // 0..11
  CFieldRecordArray m_fields;
  std::vector<std::unique_ptr<CCjTable>> m_classes;  // kept only for the wanted grade
};

struct ImportedGradeFile {
  const char* m_pDoubt = nullptr;  // as the grade file's reader left it
  std::string m_strPassword;
  int m_nCurGrade = -1;
  std::vector<ImportedSection> m_sections;  // sections whose class count is not 0, file order
};

// The grade file's own statuses: Ok, NotGradeFile, TooNew, Cancelled,
// WrongGrade, Corrupt.
using ImportStatus = gradefile::GradeFileStatus;
using IImportPassword = gradefile::IPasswordCheck;

// Reads a grade file for the summary of grade `wantedGrade`: magic, version
// (at most 1.1; 1.0 means 256-byte records), password, then the file's
// current grade must be the wanted one. The classes of the wanted grade are
// kept with their labels, head teachers, teachers, comments, selection and
// cells (slot numbers are dropped: the tables keep -1); other sections are
// checked and dropped. Without a password checker a password is accepted.
// On a refusal `stopped` (when given) tells where the reading stopped.
ImportStatus ParseGradeFileForImport(std::string_view bytes, int wantedGrade, ImportedGradeFile& file,
                                     IImportPassword* password = nullptr, core::ReadPlace* stopped = nullptr);
std::string ImportStatusMessage(ImportStatus status);
