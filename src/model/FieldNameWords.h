#pragma once
// What a file's field names leave for the teacher to mend, said once when the
// file is opened or imported. Older versions took a field's name as typed: an
// empty one, one another field of the grade has too, or one the name rule
// refuses now (60, 物理或历史, A>B, 语文＋数学). Two fields of one name are
// also what a stale sector leaves, the previous record's bytes written over
// a record. Such a file still opens and the names stay as stored; the words
// name each field and how it can be renamed.
#include <string>
#include <vector>

#include "model/FieldList.h"

// Where a name can be mended: in Velmar itself, and, for a summary's fields,
// in the grade files Velmar keeps.
extern const char* const kRenameInVelmar;
extern const char* const kRenameInTovik;
// The headings of the fields that share a name and of the names the rule
// refuses, each with a "%s" for where they can be renamed.
extern const char* const kSameNamedFields;
extern const char* const kRefusedFieldNames;

class CFieldNameWords {
 public:
  // Notes what the fields of one grade, or of a summary's field set, named
  // `place` ("高一年级"), leave to say.
  void Check(const std::string& place, const std::vector<const CFieldRecord*>& fields);
  void Check(const std::string& place, const CFieldRecordArray& fields);
  // One message for all that was noted, a heading before each kind: the
  // fields without a name (kUnnamedFields, each "高一年级 第2个字段"), the
  // fields that share a name ("高一年级 第2个和第5个字段（姓名）") and the
  // names the rule refuses ("高一年级 第3个字段（60）"); "" when nothing was.
  // `rename` (kRenameInVelmar or kRenameInTovik) says where the last two
  // kinds can be renamed.
  std::string Message(const char* rename) const;

 private:
  std::string m_strUnnamed;
  std::string m_strSameNamed;
  std::string m_strRefused;
};
