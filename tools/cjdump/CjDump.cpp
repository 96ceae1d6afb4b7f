// cjdump's work (kinds of file, dump and resave) apart from the process.
// Each kind of file is one entry of kKinds: it recognises its files by their
// first bytes and knows how to dump and resave them.
#include "CjDump.h"

#include <string>
#include <string_view>
#include <utility>

#include "Json.h"
#include "model/CjTable.h"
#include "model/DocumentHost.h"
#include "model/GradeFileParser.h"
#include "model/LengthString.h"
#include "model/UserInterface.h"
#include "model/VelmarDoc.h"
#include "platform/core/FileIo.h"
#include "platform/core/ReadPlace.h"
#include "summary/model/SummaryDump.h"
#include "summary/model/SummaryFile.h"

namespace cjdump {
namespace {

struct Options {
  bool resave = false;
  bool hasPassword = false;
  std::string password;
  std::string in;
  std::string out;
};

// One run: the options, the file's bytes and what is printed.
struct Job {
  Options options;
  std::string bytes;
  std::string& out;
  std::string& err;
  std::size_t fileSize = 0;  // the bytes' size, also after they are let go

  void Error(const std::string& line) { err += "cjdump: " + options.in + ": " + line + "\n"; }
  // The reader's message (if any) and where it stopped.
  int Refused(const std::string& message, const core::ReadPlace& stopped) {
    if (!message.empty()) err += message + "\n";
    Error(gradefile::StoppedAtLine(stopped));
    return 1;
  }
};

// Messages of the program go to standard error.
class ErrorInterface : public IUserInterface {
 public:
  explicit ErrorInterface(std::string& err) : m_err(err) {}
  int MessageBox(const std::string& text, int buttons) override {
    m_err += text + "\n";
    return buttons == MB_YESNO ? IDYES : IDOK;
  }

 private:
  std::string& m_err;
};

// Installs an interface for the length of one run.
class InterfaceScope {
 public:
  explicit InterfaceScope(IUserInterface& ui) : m_previous(GetUserInterface()) { SetUserInterface(&ui); }
  ~InterfaceScope() { SetUserInterface(&m_previous); }
  InterfaceScope(const InterfaceScope&) = delete;
  InterfaceScope& operator=(const InterfaceScope&) = delete;

 private:
  IUserInterface& m_previous;
};

// Answers the password prompt with --password; without it the prompt is
// cancelled.
class PasswordHost : public CNullDocumentHost, public gradefile::IPasswordCheck {
 public:
  explicit PasswordHost(const Options& options) : m_options(options) {}
  bool AskPassword(const std::string& stored) override { return m_options.hasPassword && m_options.password == stored; }
  bool CheckPassword(const std::string& stored) override { return AskPassword(stored); }

 private:
  const Options& m_options;
};

// ---- grade file ".cj" ---------------------------------------------------------

bool IsGradeFile(std::string_view head) {
  return head.size() >= 4 && head.substr(0, 4) == std::string_view("\x4B\0\0\0", 4);
}

// Reads the bytes into the document with the program's reader, once. A
// refused file is told with the program's message and the place where the
// reader stopped. The bytes are let go once read: the document holds
// everything the dump or the resave needs.
bool ReadGradeDocument(Job& job, PasswordHost& host, CMyDoc& doc) {
  gradefile::ParsedGradeFile parsed;
  core::ReadPlace stopped;
  gradefile::GradeFileParseOptions options;
  options.m_fOwnVersion = doc.m_fVersion;
  const gradefile::GradeFileStatus status = gradefile::ParseGradeFile(job.bytes, &host, parsed, options, &stopped);
  if (status != gradefile::GradeFileStatus::Ok) {
    job.Refused(
        status == gradefile::GradeFileStatus::Cancelled ? "wrong password" : gradefile::GradeFileStatusMessage(status),
        stopped);
    return false;
  }
  // Read, with a word on what it leaves in doubt, as the programs say it.
  if (parsed.m_pDoubt) job.err += std::string(parsed.m_pDoubt) + "\n" + gradefile::DoubtAtLine(stopped) + "\n";
  job.fileSize = job.bytes.size();
  std::string().swap(job.bytes);
  doc.SetHost(&host);
  doc.TakeGradeFile(parsed);
  // And what the program says of the field names when it opens the file.
  const std::string names = doc.FieldNameWords();
  if (!names.empty()) job.err += names + "\n";
  return true;
}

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

int DumpGradeFile(Job& job) {
  PasswordHost host(job.options);
  CMyDoc doc;
  if (!ReadGradeDocument(job, host, doc)) return 1;
  JsonText j;
  // A dump is a little larger than its file; room enough at once spares the
  // copies of a growing text, and room never written costs no memory.
  j.Reserve(job.fileSize + job.fileSize / 2 + 4096);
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
  j.MoveTo(job.out);
  return 0;
}

int ResaveGradeFile(Job& job) {
  PasswordHost host(job.options);
  CMyDoc doc;
  if (!ReadGradeDocument(job, host, doc)) return 1;
  return doc.WriteGradeFile(job.options.out) ? 0 : 1;
}

// ---- summary file ".cjl" ------------------------------------------------------

bool IsSummaryFile(std::string_view head) {
  const char magic[4] = {static_cast<char>(summaryfile::kSummaryMagic), 0, 0, 0};
  return head.size() >= 4 && head.substr(0, 4) == std::string_view(magic, 4);
}

// Runs one of the summary tools on the bytes; a refusal is told with the
// program's message (or a note on a refused password) and the place where
// the reader stopped.
template <typename Tool>
int RunSummaryTool(Job& job, Tool tool, std::string& result) {
  const std::string* password = job.options.hasPassword ? &job.options.password : nullptr;
  std::string error, names;
  core::ReadPlace stopped;
  if (!tool(job.bytes, password, result, error, &stopped, &names)) return job.Refused(error, stopped);
  // Read, with a word on what it leaves in doubt, as the program says it.
  if (!error.empty()) job.err += error + "\n" + gradefile::DoubtAtLine(stopped) + "\n";
  // And what the program says of the field names when it opens the file.
  if (!names.empty()) job.err += names + "\n";
  return 0;
}

int DumpSummaryFile(Job& job) {
  std::string json;
  const int rc = RunSummaryTool(job, summaryfile::DumpSummaryJson, json);
  if (rc != 0) return rc;
  json += '\n';
  if (job.out.empty()) job.out = std::move(json);
  else job.out += json;
  return 0;
}

int ResaveSummaryFile(Job& job) {
  std::string bytes;
  const int rc = RunSummaryTool(job, summaryfile::ResaveSummary, bytes);
  if (rc != 0) return rc;
  std::string reason;
  if (!core::SaveFileAtomically(job.options.out, bytes, &reason)) {
    job.err += "cjdump: " + job.options.out + ": " + reason + "\n";
    return 1;
  }
  return 0;
}

// ---- kinds ----------------------------------------------------------------------

struct FileKind {
  const char* name;
  bool (*recognises)(std::string_view head);
  int (*dump)(Job&);
  int (*resave)(Job&);
};

const FileKind kKinds[] = {
    {"grade", IsGradeFile, DumpGradeFile, ResaveGradeFile},
    {"summary", IsSummaryFile, DumpSummaryFile, ResaveSummaryFile},
};

// Null for a file that no kind recognises.
const FileKind* KindOf(std::string_view bytes) {
  for (const FileKind& kind : kKinds)
    if (kind.recognises(bytes)) return &kind;
  return nullptr;
}

int Usage(std::string& err) {
  err += "usage: cjdump [--password P] FILE\n       cjdump [--password P] --resave IN OUT\n";
  return 2;
}

bool ParseArguments(const std::vector<std::string>& args, Options& options) {
  int positional = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--password") {
      if (++i >= args.size()) return false;
      options.hasPassword = true;
      options.password = args[i];
    } else if (args[i] == "--resave") {
      options.resave = true;
    } else if (positional == 0) {
      options.in = args[i];
      ++positional;
    } else if (positional == 1) {
      options.out = args[i];
      ++positional;
    } else {
      return false;
    }
  }
  return positional == (options.resave ? 2 : 1);
}

}  // namespace

int Run(const std::vector<std::string>& args, std::string& out, std::string& err) {
  Job job{Options(), std::string(), out, err};
  if (!ParseArguments(args, job.options)) return Usage(err);
  ErrorInterface ui(err);
  InterfaceScope scope(ui);
  std::string reason;
  if (!core::ReadWholeFile(job.options.in, job.bytes, &reason, kMaxStoredFileBytes)) {
    job.Error(reason);
    return 1;
  }
  const FileKind* kind = KindOf(job.bytes);
  if (!kind) {
    job.Error("neither a grade file nor a summary file");
    return 1;
  }
  return job.options.resave ? kind->resave(job) : kind->dump(job);
}

}  // namespace cjdump
