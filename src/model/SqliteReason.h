#pragma once
// Why the grade-query site's database refused a step, in the teacher's
// words: SQLite's own texts are English and never reach a message.
#include <string>

// The cause of an SQLite result code (primary or extended) in a few Chinese
// words; a code without words of its own is given with its number.
std::string SqliteReason(int code);
