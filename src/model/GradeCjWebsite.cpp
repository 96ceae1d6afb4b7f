// The grade-query web site of one grade ("生成成绩查询网站"): the template
// pages and database copied into S/<grade>成绩查询, and the database's tables
// cj (one record per student) and cj2 (one per student and numeric subject).
//
// The database is SQLite 3. Every value goes in through a bound parameter and
// every field name is quoted as an identifier, so no cell text or field name
// can change a statement. The new database is built in memory from the
// template and written over the site's as a whole file (a temporary file
// beside it, renamed over it; in place where the folder takes no new file)
// only once its tables are complete: a failure before, a full disk
// included, leaves the site that was there and says so; a save in place
// that stopped halfway says the file may be incomplete, and no more.
// Values are stored whole (SQLite has no width limit; the declared widths are
// kept for the pages that read the tables). A failure is told with its cause
// in Chinese (SqliteReason), never with SQLite's English text.
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/GradeCj.h"
#include "model/SqliteReason.h"
#include "model/UserInterface.h"
#include "platform/core/FileIo.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

void CSqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

namespace {

// Columns of cj2 taken from the student's own fields when the grade has them.
const char* const kIdentityFields[] = {"学籍号", "考号", "姓名", "性别"};

struct SiteFile {
  const char* templateName;
  const char* siteName;
};
// The database is copied first: the pages are of no use without it.
const SiteFile kSiteFiles[] = {
    {"cj.dll", "#cj.asa"},
    {"成绩查询模板.asp", "cj.asp"},
    {"成绩查询模板2.asp", "cj2.asp"},
};
const char* const kDatabaseName = "#cj.asa";

// Said after the cause when a grade's site that was there before fails to be
// built anew, as long as its database is as it was: it is replaced only by a
// complete one, and its journals are kept until then.
const char* const kSiteKept = "\r\n原来的成绩查询网站没有改动";

void Message(const std::string& text) { GetUserInterface().MessageBox(text, IUserInterface::MB_OK); }

// Ends a grade's site after the connection was opened; `ending` says what
// the failure leaves.
void ReportFailure(const std::string& what, const std::string& reason, const std::string& ending) {
  Message("成绩查询系统未生成!\r\n" + what + "出错\r\n错误信息:" + reason + ending);
}

std::string QuoteName(const std::string& name) { return "\"" + core::ReplaceAll(name, "\"", "\"\"") + "\""; }

struct StatementFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return Statement();
  }
  return Statement(stmt);
}

int Execute(sqlite3* db, const std::string& sql, const std::string& what, const std::string& ending) {
  Statement stmt = Prepare(db, sql);
  if (!stmt || sqlite3_step(stmt.get()) != SQLITE_DONE) {
    ReportFailure(what, SqliteReason(sqlite3_extended_errcode(db)), ending);
    return 0;
  }
  return 1;
}

// An empty text leaves the column null, as an unassigned column always was.
void BindText(sqlite3_stmt* stmt, int& index, const std::string& text) {
  ++index;
  if (text.empty()) sqlite3_bind_null(stmt, index);
  else sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string InsertStatement(const std::string& table, const std::vector<std::string>& columns) {
  std::string names, marks;
  for (const std::string& column : columns) {
    names += (names.empty() ? "" : ",") + QuoteName(column);
    marks += marks.empty() ? "?" : ",?";
  }
  return "insert into " + table + "(" + names + ") values(" + marks + ")";
}

std::string CharColumn(const std::string& name, int width) {
  return QuoteName(name) + " char(" + core::FormatInt(width) + ") null";
}

void CopyFailed(const std::string& from, const std::string& to, const std::string& error, const std::string& ending) {
  Message("复制文件出错!\r\n" + from + "\r\n" + to + "\r\n错误信息:" + error + ending);
}

// Copies one file over its target atomically. A missing source is named.
bool CopyFile(const std::string& from, const std::string& to) {
  if (!core::FileExists(from)) {
    Message(from + "不存在!");
    return false;
  }
  std::string bytes, error;
  if (!core::ReadWholeFile(from, bytes, &error) || !core::SaveFileAtomically(to, bytes, &error)) {
    CopyFailed(from, to, error, std::string());
    return false;
  }
  return true;
}

// Every template is found before anything is made, so a missing one leaves
// no empty site folder behind.
bool FindTemplates(const std::string& startDir, const std::string& templateDir, std::vector<std::string>& sources) {
  for (const SiteFile& file : kSiteFiles) {
    std::string from = startDir + "/" + file.templateName;
    if (!core::FileExists(from) && !templateDir.empty() && core::FileExists(templateDir + "/" + file.templateName))
      from = templateDir + "/" + file.templateName;
    if (!core::FileExists(from)) {
      // The template may sit in either folder: name every folder looked in,
      // so the user knows where to put it.
      std::string folders = "\r\n查找的文件夹:\r\n" + startDir;
      if (!templateDir.empty()) folders += "\r\n" + templateDir;
      Message(std::string(file.templateName) + "不存在!" + folders);
      return false;
    }
    sources.push_back(from);
  }
  return true;
}

// The site folder is made where it is missing; one that cannot be made ends
// the site with the system's cause (a start-up folder that takes no new
// folder, a file of the folder's name), not with the later failure to write
// into a folder that is not there.
bool MakeSiteFolder(const std::string& folder) {
  std::string reason;
  if (core::MakeFolder(folder, &reason)) return true;
  ReportFailure("创建文件夹" + folder, reason, std::string());
  return false;
}

// What a program ended halfway left beside the old database: the journal of
// a change it never finished, and the log (with its index) of rows not yet
// in the file. They are the old site's until the new database has taken its
// place: a failure before keeps them, so the old site reads as it did.
const char* const kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

// After that they must go, for a journal or log beside the new database
// would be played back into it and spoil it. Where the folder lets no file
// go (the database was then written in place), a journal or log is emptied,
// which plays back nothing; the log's index is rebuilt from the log by the
// next reader and is left (another program may have it mapped). A journal
// that can neither go nor be emptied is named with the cause.
bool RemoveOldJournals(const std::string& database) {
  for (const char* suffix : kJournalSuffixes) {
    const std::string path = database + suffix;
    std::error_code error;
    if (std::filesystem::remove(std::filesystem::u8path(path), error) || !error) continue;
    if (std::strcmp(suffix, "-shm") == 0) continue;
    std::error_code emptying;
    std::filesystem::resize_file(std::filesystem::u8path(path), 0, emptying);
    if (!emptying) continue;
    ReportFailure("删除旧数据库的日志文件" + path, core::FileErrorReason(error.value()), std::string());
    return false;
  }
  return true;
}

// Readies a connection just opened (rc its answer): a quoted name must never
// turn into a string literal, and, as opening is lazy, the schema is read now
// so that a file that is no database is refused here, not halfway through
// the tables.
int CheckConnection(sqlite3* db, int rc) {
  if (rc != SQLITE_OK) return rc;
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  return sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
}

void ConnectFailed(int rc, const std::string& ending) {
  Message(core::FormatMessage("连接数据库失败!\r\n错误信息:%s", {SqliteReason(rc)}) + ending);
}

// A private copy of the template database, in memory.
std::unique_ptr<sqlite3, CSqliteCloser> OpenInMemory(const std::string& image, int& rc) {
  sqlite3* raw = nullptr;
  rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<sqlite3, CSqliteCloser> db(raw);
  if (rc == SQLITE_OK) {
    const auto size = static_cast<sqlite3_int64>(image.size());
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(image.size())));
    if (!copy && size > 0) rc = SQLITE_NOMEM;
    else {
      if (size > 0) std::memcpy(copy, image.data(), image.size());
      // A template left in WAL mode (the two version bytes of its header
      // at 2) would open in memory for reading only: its file is read as
      // one in rollback mode, which is what the copied file always was
      // without its -wal beside it.
      if (size > 19 && copy[18] == 2 && copy[19] == 2) copy[18] = copy[19] = 1;
      // The database frees the copy, whether it takes it or not.
      rc = sqlite3_deserialize(db.get(), "main", copy, size, size,
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    }
  }
  rc = CheckConnection(db.get(), rc);
  return db;
}

// The whole database as the bytes of its file.
bool DatabaseImage(sqlite3* db, std::string& image) {
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
  if (!bytes) return false;
  image.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  sqlite3_free(bytes);
  return true;
}

}  // namespace

std::string CGradeCj::SiteFolder(const std::string& startDir) const { return startDir + "/" + m_strName + "成绩查询"; }

int CGradeCj::BuildDatabase(const std::string& templatePath, const std::string& databasePath) {
  std::string image, error;
  if (!core::ReadWholeFile(templatePath, image, &error)) {
    CopyFailed(templatePath, databasePath, error, m_strFailureEnding);
    return 0;
  }
  int rc = SQLITE_OK;
  m_pConnection = OpenInMemory(image, rc);
  if (rc != SQLITE_OK) {
    m_pConnection.reset();
    ConnectFailed(rc, m_strFailureEnding);
    return 0;
  }
  sqlite3* db = m_pConnection.get();
  const bool built = Execute(db, "begin immediate", "打开数据库", m_strFailureEnding) && CreateTableCj() &&
                     FillTableCj() != 0 && CreateTableCj2() && FillTableCj2() != 0 &&
                     Execute(db, "commit", "保存数据库", m_strFailureEnding);
  image.clear();
  const bool imaged = built && DatabaseImage(db, image);
  m_pConnection.reset();
  if (!built) return 0;
  if (!imaged) {
    ReportFailure("保存数据库", SqliteReason(SQLITE_NOMEM), m_strFailureEnding);
    return 0;
  }
  if (!core::SaveFileAtomically(databasePath, image, &error)) {
    // A save in place that stopped after its first write has changed the
    // old database: the old site is then no longer what it was.
    const bool unchanged = core::EndsWith(error, core::kOldFileUnchanged);
    ReportFailure("保存数据库", error, unchanged ? m_strFailureEnding : std::string());
    return 0;
  }
  return RemoveOldJournals(databasePath) ? 1 : 0;
}

int CGradeCj::CreateTableCj() {
  if (!m_pConnection) return 0;
  std::string sql = "create table cj(" + QuoteName("班级") + " char(16)";
  for (const auto& field : m_fields) {
    sql += ",";
    if (field->IsNumeric() || field->m_szName == "排名")
      sql += QuoteName(field->m_szName) + " Numeric(" + core::FormatInt(field->m_nWidth) + "," +
             core::FormatInt(field->m_nDecimals) + ") null";
    else sql += CharColumn(field->m_szName, field->m_nWidth);
  }
  sql += ")";
  return Execute(m_pConnection.get(), sql, "创建成绩表cj", m_strFailureEnding);
}

int CGradeCj::FillTableCj() {
  if (!m_pConnection) return 0;
  sqlite3* db = m_pConnection.get();
  std::vector<std::string> columns{"班级"};
  for (const auto& field : m_fields) columns.push_back(field->m_szName);
  Statement insert = Prepare(db, InsertStatement("cj", columns));
  if (!insert) {
    Message("打开成绩表出错");
    return -1;
  }
  for (int slot = 0; slot < kSlots; ++slot) {
    const CCjTable* cls = GetClass(slot);
    for (int r = 0; cls && r < cls->GetRowCount(); ++r) {
      sqlite3_reset(insert.get());
      int index = 0;
      BindText(insert.get(), index, cls->m_strLabel);
      for (int c = 0; c < GetFieldCount(); ++c) BindText(insert.get(), index, cls->GetText(r, c));
      if (sqlite3_step(insert.get()) != SQLITE_DONE) {
        ReportFailure("写入成绩表cj(" + cls->m_strLabel + "第" + core::FormatInt(r + 1) + "个学生)",
                      SqliteReason(sqlite3_extended_errcode(db)), m_strFailureEnding);
        return 0;
      }
    }
  }
  return 1;
}

int CGradeCj::CreateTableCj2() {
  if (!m_pConnection) return 0;
  std::string sql = "create table cj2(" + QuoteName("班级") + " char(16),";
  for (const char* name : kIdentityFields) {
    int f = FindField(name);
    if (f >= 0) sql += CharColumn(name, m_fields[static_cast<std::size_t>(f)]->m_nWidth) + ",";
  }
  sql += CharColumn("科目", 20) + "," + CharColumn("成绩", 15) + "," + CharColumn("班级排名", 4) + "," +
         CharColumn("年级排名", 4) + ")";
  return Execute(m_pConnection.get(), sql, "创建成绩表cj2", m_strFailureEnding);
}

int CGradeCj::FillTableCj2() {
  if (!m_pConnection) return 0;
  sqlite3* db = m_pConnection.get();
  std::vector<std::string> columns{"班级"};
  std::vector<int> identity;
  for (const char* name : kIdentityFields) {
    int f = FindField(name);
    if (f >= 0) {
      columns.emplace_back(name);
      identity.push_back(f);
    }
  }
  for (const char* name : {"科目", "成绩", "班级排名", "年级排名"}) columns.emplace_back(name);
  Statement insert = Prepare(db, InsertStatement("cj2", columns));
  if (!insert) {
    Message("打开成绩表出错");
    return -1;
  }
  for (int slot = 0; slot < kSlots; ++slot) {
    const CCjTable* cls = GetClass(slot);
    for (int r = 0; cls && r < cls->GetRowCount(); ++r) {
      for (int f = 0; f < GetFieldCount(); ++f) {
        const CFieldRecord& field = *m_fields[static_cast<std::size_t>(f)];
        if (field.m_nWidth <= 0 || !field.IsNumeric()) continue;
        const CDataCell* cell = cls->GetCell(r, f);
        sqlite3_reset(insert.get());
        int index = 0;
        BindText(insert.get(), index, cls->m_strLabel);
        for (int id : identity) BindText(insert.get(), index, cls->GetText(r, id));
        BindText(insert.get(), index, field.m_szName);
        BindText(insert.get(), index, cell ? cell->m_strText : std::string());
        BindText(insert.get(), index, core::FormatInt(cell ? cell->m_nClassRank : 0));
        BindText(insert.get(), index, core::FormatInt(cell ? cell->m_nGradeRank : 0));
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
          ReportFailure(
              "写入成绩表cj2(" + cls->m_strLabel + "第" + core::FormatInt(r + 1) + "个学生" + field.m_szName + ")",
              SqliteReason(sqlite3_extended_errcode(db)), m_strFailureEnding);
          return 0;
        }
      }
    }
  }
  return 1;
}

int CGradeCj::MakeQueryWebsite(const std::string& startDir, const std::string& templateDir) {
  // The ranks beside the scores are computed from them now, as the grade
  // file's writer does; ranks of the last save would disagree with scores
  // edited since.
  ComputeGradeRanks();
  for (auto& cls : m_classes)
    if (cls) cls->ComputeClassRanks();
  std::vector<std::string> sources;
  if (!FindTemplates(startDir, templateDir, sources)) return 0;
  const std::string site = SiteFolder(startDir);
  if (!MakeSiteFolder(site)) return 0;
  // The database goes first: the pages are of no use without it. Until it
  // is replaced, a failure leaves the site that was there.
  const std::string database = site + "/" + kDatabaseName;
  m_strFailureEnding = core::FileExists(database) ? kSiteKept : "";
  const int built = BuildDatabase(sources[0], database);
  m_strFailureEnding.clear();
  if (!built) return 0;
  for (std::size_t i = 1; i < sources.size(); ++i)
    if (!CopyFile(sources[i], site + "/" + kSiteFiles[i].siteName)) return 0;
  Message("成绩查询系统己生成到\n\r" + site + "\n\r文件夹下");
  return 1;
}
