#pragma once
// The one reader of a grade file's bytes ".cj", shared by Velmar's reader and
// import of classes and by Tovik's import into a school. It checks every
// count, length, index and slot against the layout and against what remains
// before allocating, and gives a plain parsed form; each caller builds its
// own objects from that form, so a refused file changes nothing anywhere.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/CjTable.h"
#include "model/DataTable.h"
#include "model/FieldList.h"
#include "model/LengthString.h"
#include "platform/core/ReadPlace.h"

namespace gradefile {

constexpr std::int32_t kGradeFileMagic = 75;
constexpr int kGradeFileGrades = 12;    // sections in every file, grade 0..11
constexpr int kGradeFileTemplates = 3;  // class (with spans), subject, teacher analysis
constexpr float kGradeFileVersion = 1.1f;
// A larger file is no grade file (see kMaxStoredFileBytes).
constexpr std::uint64_t kMaxGradeFileBytes = kMaxStoredFileBytes;

enum class GradeFileStatus {
  Ok,            // read whole
  NotGradeFile,  // no grade-file magic number
  TooNew,        // written by a newer version
  Cancelled,     // the password prompt was cancelled
  WrongGrade,    // the stored current grade is not the one required
  Corrupt,       // ends early, or a count, length, index or slot is out of range
};

// The message shown for a refused file; empty for Ok and for a cancelled
// password prompt, which shows nothing.
std::string GradeFileStatusMessage(GradeFileStatus status);

// The message for a file of either program that cannot be opened or read:
// its path, and the system's reason on a second line.
std::string CannotOpenMessage(const std::string& path, const std::string& reason);

// The question before the first save over a file whose reading left
// something in doubt (either program's): saving there overwrites what was
// not read, `unread` naming what that may be. Yes and No and Cancel: Yes
// (what Enter answers) saves elsewhere and leaves the file as it is, No
// saves over it all the same.
std::string SaveOverDoubtQuestion(const std::string& path, const std::string& unread);

// The line shown under the message for a damaged file of either program:
// where its reader stopped, for whoever helps the user with the file.
std::string StoppedAtLine(const core::ReadPlace& place);
// The line shown under the word for a file read whole that leaves something
// in doubt: where the reader found it (reading went on from there).
std::string DoubtAtLine(const core::ReadPlace& place);
// What the doors say of a file read whole that leaves something in doubt:
// bytes after it, or fewer classes than it counts.
extern const char* const kDoubtfulEnd;
extern const char* const kClassesMissing;

class IPasswordCheck {
 public:
  virtual ~IPasswordCheck() = default;
  // Asks for the file's stored password; false = cancelled.
  virtual bool CheckPassword(const std::string& stored) = 0;
};

// One stored class: its slot as stored and a table holding the stored label,
// head teacher, teachers (one per field) and rows with comment, selected flag
// and per field text, class rank and grade rank. The table belongs to no
// grade yet and its m_nClassNo is still -1.
struct ParsedClass {
  int m_nSlot = 0;
  std::unique_ptr<CCjTable> m_pTable;
};

struct ParsedGradeSection {
  int m_nCurClass = -1;
  int m_nClassCount = 0;  // 0: nothing else of the section is stored
  int m_bKeepGradeRanks = 0;
  // Class, subject and teacher analysis template; null when absent or not kept.
  std::array<std::unique_ptr<CDataTable>, kGradeFileTemplates> m_templates;
  CFieldRecordArray m_fields;          // current record form, with the stored band texts
  std::vector<ParsedClass> m_classes;  // file order; empty when not kept
};

struct ParsedGradeFile {
  // Read whole, with this in doubt (kDoubtfulEnd, kClassesMissing,
  // kUnusualField, kTextHeldNul); null when nothing is.
  const char* m_pDoubt = nullptr;
  // Whether that doubt may mean that part of the file was not read: bytes
  // after the document, fewer classes than it counts. A text whose NULs were
  // left out or an odd field value is shown as a save writes it; nothing of
  // the file is left unread then.
  bool m_bContentMayBeUnread = false;
  float m_fVersion = 0.0f;
  std::string m_strPassword;
  int m_nCurGrade = -1;
  std::array<ParsedGradeSection, kGradeFileGrades> m_sections;
};

struct GradeFileParseOptions {
  // Not a grade, nor the -1 of a file without a current grade.
  static constexpr int kAll = INT32_MIN;
  // The newest version this program reads; a newer file is TooNew.
  float m_fOwnVersion = kGradeFileVersion;
  // Only this grade's classes are kept (kAll: every grade's). The others
  // are checked as strictly and dropped as they are read.
  int m_nKeepClassesOf = kAll;
  // Templates are checked either way; false drops them as they are read.
  bool m_bKeepTemplates = true;
  // When set, a file whose stored current grade differs is WrongGrade,
  // found before the sections are read.
  int m_nRequiredGrade = kAll;
};

// Without a password checker a stored password is accepted. On a refusal the
// parsed form is partly filled and should be dropped; the header items read
// so far (version, password, current grade) are set, and `stopped` (when
// given) tells where the reading stopped. After success it is empty, but
// for a file whose reading leaves something in doubt (m_pDoubt), which the
// doors say with the place: a document followed by bytes (the rest of a
// document whose reading ended early in a lost block, or the end of the
// other version behind an interrupted save in place), a grade with fewer
// classes than counted, none at all included, a field record with values no
// door sets, or texts that held a NUL.
GradeFileStatus ParseGradeFile(std::string_view bytes, IPasswordCheck* password, ParsedGradeFile& file,
                               const GradeFileParseOptions& options = {}, core::ReadPlace* stopped = nullptr);

}  // namespace gradefile
