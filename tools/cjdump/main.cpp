// cjdump: prints a file as one JSON object, or reads it and writes it again,
// through the program's own reader and writer.
//   cjdump [--password P] FILE
//   cjdump [--password P] --resave IN OUT
// A refused file exits with 1 and the program's message on standard error.
// Each kind of file is one entry of kKinds: it recognises its files by their
// first bytes and knows how to dump and resave them.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "Json.h"
#include "model/CjTable.h"
#include "model/DocumentHost.h"
#include "model/UserInterface.h"
#include "model/VelmarDoc.h"
#include "platform/core/FileIo.h"
#include "summary/model/SummaryDump.h"
#include "summary/model/SummaryFile.h"

namespace {

struct Options {
  bool resave = false;
  bool hasPassword = false;
  std::string password;
  std::string in;
  std::string out;
};

// Messages of the program go to standard error.
class StderrInterface : public IUserInterface {
 public:
  int MessageBox(const std::string& text, int buttons) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    shown = true;
    return buttons == MB_YESNO ? IDYES : IDOK;
  }
  bool shown = false;
};

// Answers the password prompt with --password; without it the prompt is
// cancelled.
class PasswordHost : public CNullDocumentHost {
 public:
  explicit PasswordHost(const Options& options) : m_options(options) {}
  bool AskPassword(const std::string& stored) override { return m_options.hasPassword && m_options.password == stored; }

 private:
  const Options& m_options;
};

StderrInterface g_ui;

int Refused(const Options& options) {
  if (!g_ui.shown) std::fprintf(stderr, "cjdump: %s: refused\n", options.in.c_str());
  return 1;
}

// ---- grade file ".cj" ---------------------------------------------------------

bool IsGradeFile(std::string_view head) {
  return head.size() >= 4 && head.substr(0, 4) == std::string_view("\x4B\0\0\0", 4);
}

bool ReadGradeDocument(const Options& options, CMyDoc& doc) { return doc.OpenFileByPath(options.in) == 1; }

void DumpTemplate(JsonText& j, const CDataTable* table) {
  if (!table) {
    j.Raw("null");
    return;
  }
  j.Raw("[");
  for (int r = 0; r < table->GetRowCount(); ++r) {
    j.Raw(r ? ",[" : "[");
    for (int c = 0; c < table->GetColumnCount(); ++c) {
      if (c) j.Raw(",");
      j.String(table->GetText(r, c));
    }
    j.Raw("]");
  }
  j.Raw("]");
}

void DumpClass(JsonText& j, const CCjTable& cls) {
  j.Raw("{").Key("slot").Int(cls.m_nClassNo);
  j.Raw(",").Key("label").String(cls.m_strLabel);
  j.Raw(",").Key("headTeacher").String(cls.m_strHeadTeacher);
  j.Raw(",").Key("teachers").Raw("[");
  for (std::size_t i = 0; i < cls.m_teachers.size(); ++i) {
    if (i) j.Raw(",");
    j.String(cls.m_teachers[i]);
  }
  j.Raw("],").Key("rows").Raw("[");
  for (int r = 0; r < cls.GetRowCount(); ++r) {
    const CDataRow& row = *cls.GetRow(r);
    j.Raw(r ? ",{" : "{").Key("comment").String(row.m_strComment);
    j.Raw(",").Key("selected").Int(row.m_bSelected);
    j.Raw(",").Key("cells").Raw("[");
    for (std::size_t c = 0; c < row.m_cells.size(); ++c) {
      const CDataCell& cell = row.m_cells[c];
      j.Raw(c ? ",[" : "[").String(cell.m_strText);
      j.Raw(",").Int(cell.m_nClassRank).Raw(",").Int(cell.m_nGradeRank).Raw("]");
    }
    j.Raw("]}");
  }
  j.Raw("]}");
}

void DumpGrade(JsonText& j, const CGradeCj& grade) {
  j.Raw("{").Key("name").String(grade.m_strName);
  j.Raw(",").Key("currentClass").Int(grade.m_nCurClass);
  j.Raw(",").Key("keepGradeRanks").Int(grade.m_bKeepGradeRanks);
  j.Raw(",").Key("templates").Raw("[");
  DumpTemplate(j, grade.m_pClassTemplate.get());
  j.Raw(",");
  DumpTemplate(j, grade.m_pSubjectTemplate.get());
  j.Raw(",");
  DumpTemplate(j, grade.m_pTeacherTemplate.get());
  j.Raw("],").Key("fields").Raw("[");
  for (std::size_t i = 0; i < grade.m_fields.size(); ++i) {
    const CFieldRecord& f = *grade.m_fields[i];
    j.Raw(i ? ",{" : "{").Key("name").String(f.m_szName);
    j.Raw(",").Key("type").Char(f.m_chType);
    j.Raw(",").Key("width").Int(f.m_nWidth);
    j.Raw(",").Key("decimals").Int(f.m_nDecimals);
    j.Raw(",").Key("fullScore").Double(f.m_dFullScore);
    j.Raw(",").Key("formula").String(f.m_szFormula);
    j.Raw(",").Key("bands").String(f.m_szBands);
    j.Raw("}");
  }
  j.Raw("],").Key("classes").Raw("[");
  bool first = true;
  for (int s = 0; s < CGradeCj::kSlots; ++s) {
    const CCjTable* cls = grade.GetClass(s);
    if (!cls) continue;
    if (!first) j.Raw(",");
    first = false;
    DumpClass(j, *cls);
  }
  j.Raw("]}");
}

int DumpGradeFile(const Options& options) {
  PasswordHost host(options);
  CMyDoc doc;
  doc.SetHost(&host);
  if (!ReadGradeDocument(options, doc)) return Refused(options);
  JsonText j;
  j.Raw("{").Key("kind").String("grade");
  j.Raw(",").Key("version").Float(doc.m_fVersion);
  j.Raw(",").Key("password").String(doc.m_strPassword);
  j.Raw(",").Key("currentGrade").Int(doc.m_nCurGrade);
  j.Raw(",").Key("grades").Raw("[");
  for (int g = 0; g < CMyDoc::kGrades; ++g) {
    if (g) j.Raw(",");
    DumpGrade(j, *doc.GetGrade(g));
  }
  j.Raw("]}\n");
  std::fwrite(j.Text().data(), 1, j.Text().size(), stdout);
  return 0;
}

int ResaveGradeFile(const Options& options) {
  PasswordHost host(options);
  CMyDoc doc;
  doc.SetHost(&host);
  if (!ReadGradeDocument(options, doc)) return Refused(options);
  return doc.WriteGradeFile(options.out) ? 0 : 1;
}

// ---- summary file ".cjl" ------------------------------------------------------

bool IsSummaryFile(std::string_view head) {
  const char magic[4] = {static_cast<char>(kSummaryMagic), 0, 0, 0};
  return head.size() >= 4 && head.substr(0, 4) == std::string_view(magic, 4);
}

// Reads the file and runs one of the summary tools on its bytes; the
// program's message (or a note on a refused password) goes to standard error.
template <typename Tool>
int RunSummaryTool(const Options& options, Tool tool, std::string& out) {
  std::string bytes, error;
  if (!core::ReadWholeFile(options.in, bytes, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::string* password = options.hasPassword ? &options.password : nullptr;
  if (!tool(bytes, password, out, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

int DumpSummaryFile(const Options& options) {
  std::string json;
  int rc = RunSummaryTool(options, DumpSummaryJson, json);
  if (rc == 0) {
    json += '\n';
    std::fwrite(json.data(), 1, json.size(), stdout);
  }
  return rc;
}

int ResaveSummaryFile(const Options& options) {
  std::string bytes;
  int rc = RunSummaryTool(options, ResaveSummary, bytes);
  if (rc != 0) return rc;
  std::string error;
  if (!core::SaveFileAtomically(options.out, bytes, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

// ---- kinds ----------------------------------------------------------------------

struct FileKind {
  const char* name;
  bool (*recognises)(std::string_view head);
  int (*dump)(const Options&);
  int (*resave)(const Options&);
};

// The first kind is also taken for files nobody recognises, so that its
// reader says what is wrong with them.
const FileKind kKinds[] = {
    {"grade", IsGradeFile, DumpGradeFile, ResaveGradeFile},
    {"summary", IsSummaryFile, DumpSummaryFile, ResaveSummaryFile},
};

const FileKind& KindOf(const std::string& path) {
  std::string bytes;
  core::ReadWholeFile(path, bytes);
  for (const FileKind& kind : kKinds)
    if (kind.recognises(bytes)) return kind;
  return kKinds[0];
}

int Usage() {
  std::fprintf(stderr, "usage: cjdump [--password P] FILE\n       cjdump [--password P] --resave IN OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--password") == 0) {
      if (++i >= argc) return Usage();
      options.hasPassword = true;
      options.password = argv[i];
    } else if (std::strcmp(argv[i], "--resave") == 0) {
      options.resave = true;
    } else if (positional == 0) {
      options.in = argv[i];
      ++positional;
    } else if (positional == 1) {
      options.out = argv[i];
      ++positional;
    } else {
      return Usage();
    }
  }
  if (positional != (options.resave ? 2 : 1)) return Usage();
  SetUserInterface(&g_ui);
  const FileKind& kind = KindOf(options.in);
  return options.resave ? kind.resave(options) : kind.dump(options);
}
