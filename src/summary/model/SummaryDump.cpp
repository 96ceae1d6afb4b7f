/*
 * Parses summary-file bytes with a password check and then either writes everything read as one
 * JSON text or encodes it again as a summary file. Both public functions share Parse, which runs
 * the reader, keeps the content only on success, and turns each failing status into a message. The
 * JSON is appended into a single string in key order, descending category → school → class → row →
 * cell, with small helpers for strings, keys, numbers and field records.
 */
#include "summary/model/SummaryDump.h"

#include "platform/core/Number.h"
#include "summary/model/SummaryFile.h"
#include "summary/model/TovikDoc.h"

namespace summaryfile {
namespace {

// The reader asks only when the file stores a non-empty password; a false answer makes it stop
// with Cancelled.
class CPasswordCheck : public ISummaryReadObserver {
 public:
  explicit CPasswordCheck(const std::string* password) : m_pPassword(password) {}
  // Without a given password a protected file is refused, as if the prompt
  // had been cancelled.
  bool CheckPassword(const std::string& stored) override { return m_pPassword && *m_pPassword == stored; }

 private:
  // Borrowed from the caller of Parse; null when no password was given.
  const std::string* m_pPassword;
};

// Success can still come with `error` set, to the doubt the reader noted; `names` is filled only
// on success. A refusal reports Cancelled as a wrong password and every other status through
// SummaryStatusMessage.
bool Parse(const std::string& bytes, const std::string* password, SummaryContent& content, std::string& error,
           core::ReadPlace* stopped, std::string* names) {
  CPasswordCheck check(password);
  const SummaryStatus status = ParseSummaryFile(bytes, content, &check, stopped);
  if (status == SummaryStatus::Ok) {
    if (content.m_pDoubt) error = content.m_pDoubt;
    if (names) *names = tovik::CMyDoc::FieldNameWords(content.m_nGrade, content.m_pFieldSet->m_records);
    return true;
  }
  error = status == SummaryStatus::Cancelled ? "wrong password" : SummaryStatusMessage(status);
  return false;
}

void AppendString(std::string& out, const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// A single byte as a one-character string; a byte above 0x7F stands for the
// character of the same number, so the text stays UTF-8.
void AppendChar(std::string& out, char ch) {
  static const char kHex[] = "0123456789abcdef";
  const auto c = static_cast<unsigned char>(ch);
  if (c < 0x80) {
    AppendString(out, std::string(1, ch));
    return;
  }
  out += "\"\\u00";
  out += kHex[c >> 4];
  out += kHex[c & 15];
  out += '"';
}

// A JSON number without needless trailing zeros.
std::string Number(double value) {
  std::string text = core::FormatFixed(value, 0, 6);
  // Trimming happens only after a decimal point, so a whole number such as 100 keeps its zeros,
  // while 1.500000 becomes 1.5 and 2.000000 becomes 2.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A small negative value that rounds to zero trims to -0, which is written as 0.
  return text == "-0" ? "0" : text;
}

void AppendKey(std::string& out, const char* key) {
  out += '"';
  out += key;
  out += "\":";
}

void AppendFields(std::string& out, const FieldSet& fields) {
  out += '[';
  for (int i = 0; i < fields.GetCount(); ++i) {
    const CFieldRecord& f = *fields.GetField(i);
    if (i) out += ',';
    out += '{';
    // Each comma expression appends a key, its value and the separator, in that order.
    AppendKey(out, "name"), AppendString(out, f.m_szName), out += ',';
    AppendKey(out, "type"), AppendChar(out, f.m_chType), out += ',';
    AppendKey(out, "width"), out += core::FormatInt(f.m_nWidth), out += ',';
    AppendKey(out, "decimals"), out += core::FormatInt(f.m_nDecimals), out += ',';
    AppendKey(out, "fullScore"), out += Number(f.m_dFullScore), out += ',';
    AppendKey(out, "formula"), AppendString(out, f.m_szFormula), out += ',';
    const auto b = static_cast<std::size_t>(i);
    // A field without a stored band text is written with an empty string.
    AppendKey(out, "bands"), AppendString(out, b < fields.m_bands.size() ? fields.m_bands[b] : std::string());
    out += '}';
  }
  out += ']';
}

void AppendClass(std::string& out, const CCjTable& table) {
  out += '{';
  AppendKey(out, "slot"), out += core::FormatInt(table.m_nClassNo), out += ',';
  AppendKey(out, "label"), AppendString(out, table.m_strLabel), out += ',';
  AppendKey(out, "headTeacher"), AppendString(out, table.m_strHeadTeacher), out += ',';
  AppendKey(out, "teachers"), out += '[';
  for (std::size_t t = 0; t < table.m_teachers.size(); ++t) {
    if (t) out += ',';
    AppendString(out, table.m_teachers[t]);
  }
  out += "],";
  AppendKey(out, "rows"), out += '[';
  for (int r = 0; r < table.GetRowCount(); ++r) {
    const CDataRow* row = table.GetRow(r);
    if (r) out += ',';
    out += '{';
    // The selection flag is written as an integer, not as true or false.
    AppendKey(out, "selected"), out += core::FormatInt(row->m_bSelected), out += ',';
    AppendKey(out, "cells"), out += '[';
    for (int c = 0; c < table.GetColumnCount(); ++c) {
      const CDataCell* cell = row->GetCell(c);
      if (c) out += ',';
      out += '[';
      AppendString(out, cell->m_strText);
      // Each cell becomes a three-element array: its text, then its class rank, then its grade
      // rank.
      out += ',' + core::FormatInt(cell->m_nClassRank) + ',' + core::FormatInt(cell->m_nGradeRank) + ']';
    }
    out += "]}";
  }
  out += "]}";
}

}  // namespace

// The text is built locally and moved into `json` only at the end, so a refused file leaves `json`
// as it was.
bool DumpSummaryJson(const std::string& bytes, const std::string* password, std::string& json, std::string& error,
                     core::ReadPlace* stopped, std::string* names) {
  SummaryContent content;
  if (!Parse(bytes, password, content, error, stopped, names)) return false;
  std::string out = "{";
  AppendKey(out, "kind"), out += "\"summary\",";
  AppendKey(out, "version"), out += Number(content.m_fVersion), out += ',';
  AppendKey(out, "password"), AppendString(out, content.m_strPassword), out += ',';
  AppendKey(out, "grade"), out += core::FormatInt(content.m_nGrade), out += ',';
  AppendKey(out, "fields"), AppendFields(out, *content.m_pFieldSet), out += ',';
  AppendKey(out, "totalStudents"), out += core::FormatInt(content.m_nTotalStudents), out += ',';
  AppendKey(out, "categories"), out += '[';
  for (std::size_t c = 0; c < content.m_categories.size(); ++c) {
    const CSchoolGroup& category = *content.m_categories[c];
    if (c) out += ',';
    out += '{';
    AppendKey(out, "name"), AppendString(out, category.m_strName), out += ',';
    AppendKey(out, "schools"), out += '[';
    // Schools are listed in the category's member order, and classes in the order the school holds
    // them.
    for (std::size_t s = 0; s < category.m_schools.size(); ++s) {
      const CSchool& school = *category.m_schools[s];
      if (s) out += ',';
      out += '{';
      AppendKey(out, "name"), AppendString(out, school.m_strName), out += ',';
      AppendKey(out, "classes"), out += '[';
      for (std::size_t k = 0; k < school.m_classes.size(); ++k) {
        if (k) out += ',';
        AppendClass(out, *school.m_classes[k]);
      }
      out += "]}";
    }
    out += "]}";
  }
  out += "]}";
  json = std::move(out);
  return true;
}

// The password, grade, field set and categories read are passed to EncodeSummaryFile, which
// recomputes the stored student total from the categories. `out` is assigned only when the read
// succeeds.
bool ResaveSummary(const std::string& bytes, const std::string* password, std::string& out, std::string& error,
                   core::ReadPlace* stopped, std::string* names) {
  SummaryContent content;
  if (!Parse(bytes, password, content, error, stopped, names)) return false;
  out = EncodeSummaryFile(content.m_strPassword, content.m_nGrade, *content.m_pFieldSet, content.m_categories);
  return true;
}

}  // namespace summaryfile
