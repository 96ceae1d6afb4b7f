#pragma once
// Developer tools over summary files: a JSON dump of everything stored, and
// a resave through the reader and the writer.
#include <string>

#include "platform/core/ReadPlace.h"

namespace summaryfile {

// {"kind":"summary","version":…,"password":…,"grade":n,"fields":[…],
//  "totalStudents":n,"categories":[{"name":…,"schools":[{"name":…,
//  "classes":[{"slot":n,"label":…,"headTeacher":…,"teachers":[…],
//  "rows":[{"selected":n,"cells":[[text,classRank,gradeRank],…]}]}]}]}]}
// A file with a password is dumped only when `password` is given and
// matches; without one it is refused as if the prompt had been cancelled.
// False with `error` set when the file is refused, and `stopped` (when given)
// telling where the reader stopped; true with `error` set to the word on a
// file read with something in doubt, `stopped` then telling where. The text
// is valid UTF-8 whatever the file holds: a control character in a text is
// escaped. `names` (when given) receives what Tovik says of the field names
// when it opens the file (tovik::CMyDoc::FieldNameWords), "" when nothing.
bool DumpSummaryJson(const std::string& bytes, const std::string* password, std::string& json, std::string& error,
                     core::ReadPlace* stopped = nullptr, std::string* names = nullptr);

// Reads the file and writes it again (version 1.1, 512-byte records).
bool ResaveSummary(const std::string& bytes, const std::string* password, std::string& out, std::string& error,
                   core::ReadPlace* stopped = nullptr, std::string* names = nullptr);

}  // namespace summaryfile
