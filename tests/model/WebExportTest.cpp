// Class pages and the grade-query web site, written into a temporary start-up
// directory and read back byte by byte (pages) or with SQLite (databases).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/SqliteReason.h"
#include "model/VelmarDoc.h"
#include "platform/core/Gbk.h"
#include "platform/core/InPlaceSaveSeam.h"
#include "platform/core/Text.h"
#include "support/DiskSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr int kJunior1 = 6;  // 初一年级
const std::string kTemplateDb = std::string(VELMAR_SOURCE_DIR) + "/resources/web/cj.dll";

using Rows = std::vector<std::vector<std::string>>;

// Every row of a query as texts; NULL reads "NULL". A reader that may write
// plays back a journal left beside the database, as the site's pages do.
Rows Query(const std::string& dbPath, const std::string& sql, bool mayWrite = false) {
  Rows rows;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(dbPath.c_str(), &db, mayWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      const unsigned char* text = sqlite3_column_text(stmt, c);
      row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    rows.push_back(row);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

std::vector<std::string> Column(const Rows& rows, std::size_t c) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.at(c));
  return out;
}

// Names and declared types of a table's columns, "name type".
std::vector<std::string> Schema(const std::string& dbPath, const std::string& table) {
  std::vector<std::string> out;
  for (const auto& row : Query(dbPath, "select name, type from pragma_table_info('" + table + "')"))
    out.push_back(row[0] + " " + row[1]);
  return out;
}

void AddClass(CGradeCj& grade, int slot, const Rows& rows) {
  auto table = std::make_unique<CCjTable>();
  table->SetColumnCount(grade.GetFieldCount());
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      table->SetText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
  ASSERT_EQ(grade.AttachClass(std::move(table), slot), 1);
}

// `count` students of the site grade (FillSiteGrade's fields), numbered from
// `first`.
Rows Students(int count, int first = 0) {
  Rows rows;
  for (int r = first; r < first + count; ++r)
    rows.push_back({"2010" + std::to_string(r), "学生" + std::to_string(r), "男", "80", "70", "60", "210", ""});
  return rows;
}

// What a program ended halfway leaves beside a database: a hot journal (the
// pages a change it never finished was making, to be played back), or a log
// (-wal) holding a row it committed and never wrote into the database.
enum class Leftover { kJournal, kLog };
const char* const kLogRow = "日志里的学生";

bool LeaveBeside(const std::string& dbPath, Leftover leftover) {
  if (leftover == Leftover::kJournal) {
    // Ended without a word in the middle of its change, as a killed program.
    const pid_t pid = fork();
    if (pid == 0) {
      sqlite3* db = nullptr;
      const bool changed = sqlite3_open(dbPath.c_str(), &db) == SQLITE_OK &&
                           sqlite3_exec(db, "pragma synchronous=off; begin; delete from cj; delete from cj2;", nullptr,
                                        nullptr, nullptr) == SQLITE_OK;
      _exit(changed ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::file_size(fs::u8path(dbPath + "-journal")) > 0;
  }
  sqlite3* db = nullptr;
  bool logged = sqlite3_open(dbPath.c_str(), &db) == SQLITE_OK &&
                sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK &&
                sqlite3_exec(db,
                             ("pragma journal_mode=wal; insert into cj(班级, 姓名) values('(9)班', '" +
                              std::string(kLogRow) + "')")
                                 .c_str(),
                             nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return logged && fs::file_size(fs::u8path(dbPath + "-wal")) > 0;
}

// The database's journal and log files that hold anything.
std::vector<std::string> NonEmptyJournals(const std::string& dbPath) {
  std::vector<std::string> found;
  for (const char* suffix : {"-journal", "-wal"}) {
    std::error_code error;
    if (fs::file_size(fs::u8path(dbPath + suffix), error) > 0 && !error) found.push_back(suffix);
  }
  return found;
}

// Says in the child's output what it found instead of what it expected.
bool Same(const std::string& found, const std::string& expected, const char* what) {
  if (found != expected)
    std::fprintf(stderr, "%s: found \"%s\", expected \"%s\"\n", what, found.c_str(), expected.c_str());
  return found == expected;
}

bool SaidOnly(const std::vector<std::string>& said, const std::string& expected) {
  if (said.size() != 1) std::fprintf(stderr, "said %zu messages\n", said.size());
  for (const std::string& text : said)
    if (!Same(text, expected, "message")) return false;
  return said.size() == 1;
}

// Runs `check` where `folder` takes no new file and lets none go: without
// write permission, in a child that holds no privileges (so the
// administrator meets the permission bits too).
PlainAnswer InClosedFolder(const std::string& folder, const std::function<bool()>& check) {
  if (chmod(folder.c_str(), 0555) != 0) return kPlainFailed;
  const PlainAnswer answer = InChildWithoutPrivileges(check);
  chmod(folder.c_str(), 0755);
  return answer;
}

#define EXPECT_HOLDS_IN_CLOSED_FOLDER(folder, check)                                              \
  do {                                                                                            \
    const PlainAnswer answer = InClosedFolder(folder, check);                                     \
    if (answer == kStillPrivileged) GTEST_SKIP() << "a child cannot give up its privileges here"; \
    EXPECT_EQ(answer, kPlainHeld);                                                                \
  } while (0)

void WriteFile(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(core::SaveFileAtomically(path, bytes));
}

void PutTemplates(const std::string& folder) {
  std::string db;
  ASSERT_TRUE(core::ReadWholeFile(kTemplateDb, db));
  WriteFile(folder + "/cj.dll", db);
  WriteFile(folder + "/成绩查询模板.asp", "<% ' page one %>\r\n");
  WriteFile(folder + "/成绩查询模板2.asp", "<% ' page two %>\r\n");
}

class WebExportTest : public ::testing::Test {
 protected:
  CGradeCj& Grade(int g = kJunior1) { return *doc.GetGrade(g); }
  std::string Start() const { return dir.path.u8string(); }
  std::string Site() { return Grade().SiteFolder(Start()); }
  std::string Db() { return Site() + "/#cj.asa"; }

  // 学籍号, 姓名, 性别, three subjects, 总分 and a character 排名 column.
  void FillSiteGrade() {
    CGradeCj& g = Grade();
    g.AddFieldCopy(CFieldRecord("学籍号", 13));
    g.AddFieldCopy(CFieldRecord("姓名", 8));
    g.AddFieldCopy(CFieldRecord("性别", 2));
    g.AddFieldCopy(CFieldRecord("语文", 5, 1, 150));
    g.AddFieldCopy(CFieldRecord("数学", 5, 1, 150));
    g.AddFieldCopy(CFieldRecord("英语", 5, 1, 150));
    g.AddFieldCopy(CFieldRecord("总分", 6, 1, 450));
    g.AddFieldCopy(CFieldRecord("排名", 4));
    AddClass(g, 0,
             {{"2009001", "张三", "男", " 85.5", "90", "", "175.5", "1"},
              {"2009002", "李四", "女", "70", "60", "80", "210", "2"}});
    AddClass(g, 2, {{"2009003", "王五", "", "60", "60", "60", "180", ""}});
    CDataCell* cell = g.GetClass(0)->GetCell(0, 3);
    cell->m_nClassRank = 2;
    cell->m_nGradeRank = 3;
  }

  TempDir dir;
  ScriptedInterface ui;
  CMyDoc doc;
};

// ---- class pages -------------------------------------------------------------

TEST_F(WebExportTest, PageBytesAreGbkWithCrCrLfAndNoFinalLineEnd) {
  CGradeCj& g = Grade();
  g.AddFieldCopy(CFieldRecord("姓名", 8));
  g.AddFieldCopy(CFieldRecord("语文", 5, 1, 150));
  AddClass(g, 1, {{"张三", "90"}, {"李四", ""}});

  EXPECT_EQ(doc.OnHtmlPages(Start()), 1);

  const std::string folder = Start() + "/初一年级web";
  ASSERT_EQ(ui.messages, std::vector<std::string>{"成绩网页文件己保存到\n\r" + folder + "\n\r文件夹下"});
  const std::string expected = core::Utf8ToGbk(
      "<html><head><title>学生成绩表</title></head>\r\r\n"
      "<body>\r\r\n"
      "<p align=center><font size=6 face=黑体>初一年级(2)班学生成绩表</font></p>\r\r\n"
      "<table width=85% border=0 align=center bgcolor=#000000>\r\r\n"
      "  <tr bgcolor=#999999 height=23>\r\r\n"
      "    <td> <div align=center><font color=#FF0000>姓名</font></div></td>\r\r\n"
      "    <td> <div align=center><font color=#FF0000>语文</font></div></td>\r\r\n"
      "\t</tr>\r\r\n"
      "  <tr bordercolor=#FFFFFF bgcolor=#FFCCFF>\r\r\n"
      "    <td> <div align=center>张三</div></td>\r\r\n"
      "    <td> <div align=center>90</div></td>\r\r\n"
      "  </tr>\r\r\n"
      "  <tr bordercolor=#FFFFFF bgcolor=#FFCCFF>\r\r\n"
      "    <td> <div align=center>李四</div></td>\r\r\n"
      "    <td> <div align=center></div></td>\r\r\n"
      "  </tr>\r\r\n"
      "</table></body></html>");
  const std::string bytes = ReadBytes(folder + "/(2)班.html");
  EXPECT_EQ(bytes, expected);
  // 学生成绩表 in GBK, not UTF-8.
  EXPECT_NE(bytes.find("\xD1\xA7\xC9\xFA\xB3\xC9\xBC\xA8\xB1\xED"), std::string::npos);
}

TEST_F(WebExportTest, ClassWithoutStudentsHasTheHeaderRowOnly) {
  CGradeCj& g = Grade();
  g.AddFieldCopy(CFieldRecord("姓名", 8));
  AddClass(g, 0, {});
  const std::string path = dir.File("page.html");

  ASSERT_EQ(g.GetClass(0)->ExportHtml(path), 1);

  const std::string bytes = ReadBytes(path);
  const std::string tail = core::Utf8ToGbk(
      "<font color=#FF0000>姓名</font></div></td>\r\r\n\t</tr>\r\r\n"
      "</table></body></html>");
  EXPECT_TRUE(core::EndsWith(bytes, tail));
  EXPECT_EQ(bytes.find("bgcolor=#FFCCFF"), std::string::npos);
}

TEST_F(WebExportTest, PageEscapesNamesAndCellTexts) {
  CGradeCj& g = Grade();
  g.AddFieldCopy(CFieldRecord("a<b>", 8));
  AddClass(g, 0, {{"<script>&\"x\""}});

  const std::string page = core::GbkToUtf8(g.GetClass(0)->BuildHtmlPage());

  EXPECT_NE(page.find("<font color=#FF0000>a&lt;b&gt;</font>"), std::string::npos);
  EXPECT_NE(page.find("<div align=center>&lt;script&gt;&amp;&quot;x&quot;</div>"), std::string::npos);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
}

TEST_F(WebExportTest, OnlyGradesWithClassesGetPagesAndAnUnwritablePageIsReported) {
  FillTestGrade(doc, kJunior1, {0, 3});
  EXPECT_EQ(doc.OnHtmlPages(Start()), 1);
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(dir.path)) entries.push_back(e.path().filename().u8string());
  EXPECT_EQ(entries, std::vector<std::string>{"初一年级web"});
  EXPECT_TRUE(core::FileExists(Start() + "/初一年级web/(1)班.html"));
  EXPECT_TRUE(core::FileExists(Start() + "/初一年级web/(4)班.html"));

  // A folder in place of a page: that page fails and is named.
  ui.messages.clear();
  fs::remove(fs::u8path(Start() + "/初一年级web/(4)班.html"));
  fs::create_directory(fs::u8path(Start() + "/初一年级web/(4)班.html"));
  doc.OnHtmlPages(Start());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(
      core::StartsWith(ui.messages[0], "以下成绩网页文件未能保存:\n\r" + Start() + "/初一年级web/(4)班.html\n\r"));

  CMyDoc empty;
  EXPECT_EQ(empty.OnHtmlPages(dir.File("none")), 0);
  EXPECT_FALSE(fs::exists(dir.path / "none"));
}

// A page folder that cannot be made is the cause every page fails for.
TEST_F(WebExportTest, APageFolderThatCannotBeMadeIsToldWithItsCause) {
  FillTestGrade(doc, kJunior1, {0, 3});
  const std::string folder = Start() + "/初一年级web";
  const std::string failed =
      "以下成绩网页文件未能保存:\n\r" + folder + "/(1)班.html\n\r" + folder + "/(4)班.html\n\r错误信息:";

  EXPECT_HOLDS_IN_CLOSED_FOLDER(
      Start(), [&] { return doc.OnHtmlPages(Start()) == 1 && SaidOnly(ui.messages, failed + "没有权限"); });

  WriteFile(folder, "a file of the folder's name");
  doc.OnHtmlPages(Start());
  EXPECT_EQ(ui.messages, std::vector<std::string>{failed + "文件已存在"});
}

// ---- query web site ----------------------------------------------------------

TEST_F(WebExportTest, SiteFillsCjWithOneRecordPerStudent) {
  PutTemplates(Start());
  FillSiteGrade();

  EXPECT_EQ(doc.OnQueryWebsite(Start()), 1);

  ASSERT_EQ(ui.messages, std::vector<std::string>{"成绩查询系统己生成到\n\r" + Site() + "\n\r文件夹下"});
  EXPECT_EQ(ReadBytes(Site() + "/cj.asp"), "<% ' page one %>\r\n");
  EXPECT_EQ(ReadBytes(Site() + "/cj2.asp"), "<% ' page two %>\r\n");
  EXPECT_TRUE(Grade().m_pConnection == nullptr);
  EXPECT_EQ(
      Schema(Db(), "cj"),
      (std::vector<std::string>{"班级 char(16)", "学籍号 char(13)", "姓名 char(8)", "性别 char(2)", "语文 Numeric(5,1)",
                                "数学 Numeric(5,1)", "英语 Numeric(5,1)", "总分 Numeric(6,1)", "排名 Numeric(4,0)"}));
  EXPECT_EQ(Query(Db(), "select * from cj order by rowid"),
            (Rows{{"(1)班", "2009001", "张三", "男", "85.5", "90", "NULL", "175.5", "1"},
                  {"(1)班", "2009002", "李四", "女", "70", "60", "80", "210", "2"},
                  {"(3)班", "2009003", "王五", "NULL", "60", "60", "60", "180", "NULL"}}));
}

TEST_F(WebExportTest, SiteFillsCj2WithOneRecordPerStudentAndNumericField) {
  PutTemplates(Start());
  FillSiteGrade();

  ASSERT_EQ(Grade().MakeQueryWebsite(Start()), 1);

  EXPECT_EQ(Schema(Db(), "cj2"),
            (std::vector<std::string>{"班级 char(16)", "学籍号 char(13)", "姓名 char(8)", "性别 char(2)",
                                      "科目 char(20)", "成绩 char(15)", "班级排名 char(4)", "年级排名 char(4)"}));
  EXPECT_EQ(Query(Db(), "select count(*) from cj2"), Rows{{"12"}});
  // Three subjects and 总分: four records; ranks computed from the scores
  // published beside them, not the stale ones the cells held.
  EXPECT_EQ(Query(Db(), "select * from cj2 where 姓名 = '张三' order by rowid"),
            (Rows{{"(1)班", "2009001", "张三", "男", "语文", " 85.5", "1", "1"},
                  {"(1)班", "2009001", "张三", "男", "数学", "90", "1", "1"},
                  {"(1)班", "2009001", "张三", "男", "英语", "NULL", "0", "0"},
                  {"(1)班", "2009001", "张三", "男", "总分", "175.5", "2", "3"}}));
  EXPECT_EQ(Column(Query(Db(), "select 性别 from cj2 where 班级 = '(3)班'"), 0), (std::vector<std::string>(4, "NULL")));
}

TEST_F(WebExportTest, SitePublishesScoresEditedSinceTheLastSaveWithTheirRanks) {
  PutTemplates(Start());
  CGradeCj& g = Grade();
  g.AddFieldCopy(CFieldRecord("姓名", 8));
  g.AddFieldCopy(CFieldRecord("语文", 5, 1, 100));
  CFieldRecord total("总分", 6, 1, 200);
  total.SetFormula("=语文+语文");
  g.AddFieldCopy(total);
  AddClass(g, 0, {{"张三", "60.0", "120.0"}, {"李四", "90.0", "180.0"}, {"王五", "80.0", "160.0"}});
  std::string bytes;
  ASSERT_EQ(doc.EncodeGradeFile(bytes), 1);  // the last save ranked 张三 third
  doc.m_bModified = 0;
  g.GetClass(0)->SetText(0, 1, "100.0");  // typed while no grid showed the class

  ASSERT_EQ(doc.OnQueryWebsite(Start()), 1);

  EXPECT_EQ(Query(Db(), "select 姓名, 语文, 总分 from cj where 姓名 = '张三'"), (Rows{{"张三", "100", "200"}}));
  EXPECT_EQ(Query(Db(), "select 科目, 成绩, 班级排名, 年级排名 from cj2 where 姓名 = '张三' order by rowid"),
            (Rows{{"语文", "100.0", "1", "1"}, {"总分", "200.0", "1", "1"}}));
  EXPECT_EQ(doc.m_bModified, 1);
}

TEST_F(WebExportTest, Cj2WithoutIdentityFieldsHasFiveColumns) {
  PutTemplates(Start());
  FillTestGrade(doc, kJunior1, {0}, 2);  // 姓名 is its only character field
  Grade().m_fields[0]->SetName("名字");

  ASSERT_EQ(Grade().MakeQueryWebsite(Start()), 1);

  EXPECT_EQ(Schema(Db(), "cj2"), (std::vector<std::string>{"班级 char(16)", "科目 char(20)", "成绩 char(15)",
                                                           "班级排名 char(4)", "年级排名 char(4)"}));
  EXPECT_EQ(Query(Db(), "select count(*) from cj2"), Rows{{"4"}});
}

TEST_F(WebExportTest, GradesWithoutClassesGetNoSite) {
  PutTemplates(Start());
  FillTestGrade(doc, 9, {1});
  EXPECT_EQ(doc.OnQueryWebsite(Start()), 1);
  EXPECT_TRUE(fs::is_directory(fs::u8path(Start() + "/高一年级成绩查询")));
  EXPECT_FALSE(fs::exists(fs::u8path(Site())));

  CMyDoc empty;
  EXPECT_EQ(empty.OnQueryWebsite(Start()), 0);
}

TEST_F(WebExportTest, RunningTwiceCreatesTheTablesAnew) {
  PutTemplates(Start());
  FillSiteGrade();
  ASSERT_EQ(Grade().MakeQueryWebsite(Start()), 1);
  Grade().GetClass(2)->DeleteRow(0);
  WriteFile(Site() + "/cj.asp", "edited");

  ASSERT_EQ(Grade().MakeQueryWebsite(Start()), 1);

  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(Query(Db(), "select count(*) from cj"), Rows{{"2"}});
  EXPECT_EQ(Query(Db(), "select count(*) from cj2"), Rows{{"8"}});
  EXPECT_EQ(ReadBytes(Site() + "/cj.asp"), "<% ' page one %>\r\n");
}

// A template database someone left in WAL mode still makes the site.
TEST_F(WebExportTest, ATemplateInWalModeStillMakesTheSite) {
  PutTemplates(Start());
  sqlite3* tmpl = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("cj.dll").c_str(), &tmpl), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(tmpl, "pragma journal_mode=wal", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(tmpl);
  ASSERT_EQ(ReadBytes(dir.File("cj.dll")).substr(18, 2), std::string("\x02\x02"));
  FillSiteGrade();

  ASSERT_EQ(Grade().MakeQueryWebsite(Start()), 1);

  EXPECT_EQ(Query(Db(), "select count(*) from cj"), Rows{{"3"}});
}

TEST_F(WebExportTest, TemplatesComeFromTheStartDirectoryElseTheInstalledFolder) {
  const std::string installed = dir.File("share");
  fs::create_directory(installed);
  PutTemplates(installed);
  WriteFile(Start() + "/成绩查询模板.asp", "local page");
  FillSiteGrade();

  ASSERT_EQ(Grade().MakeQueryWebsite(Start(), installed), 1);

  EXPECT_EQ(ReadBytes(Site() + "/cj.asp"), "local page");
  EXPECT_EQ(ReadBytes(Site() + "/cj2.asp"), "<% ' page two %>\r\n");
  EXPECT_EQ(Query(Db(), "select count(*) from cj"), Rows{{"3"}});
}

TEST_F(WebExportTest, MissingTemplateEndsTheSiteNamingTheFoldersSearched) {
  PutTemplates(Start());
  fs::remove(fs::u8path(Start() + "/成绩查询模板2.asp"));
  FillSiteGrade();

  EXPECT_EQ(Grade().MakeQueryWebsite(Start()), 0);
  const std::string shipped = dir.File("shipped");
  fs::create_directory(fs::u8path(shipped));
  EXPECT_EQ(Grade().MakeQueryWebsite(Start(), shipped), 0);

  // The message names the template and every folder it was looked for in.
  EXPECT_EQ(ui.messages,
            (std::vector<std::string>{"成绩查询模板2.asp不存在!\r\n查找的文件夹:\r\n" + Start(),
                                      "成绩查询模板2.asp不存在!\r\n查找的文件夹:\r\n" + Start() + "\r\n" + shipped}));
  // Checked before anything is made: no empty site folder is left behind.
  EXPECT_FALSE(fs::exists(fs::u8path(Site())));
}

// A template that is no database is told as the connection's failure, and
// no site database is left behind.
TEST_F(WebExportTest, ATemplateThatIsNoDatabaseIsTold) {
  PutTemplates(Start());
  WriteFile(Start() + "/cj.dll", std::string(4096, 'x'));
  FillSiteGrade();

  EXPECT_EQ(Grade().MakeQueryWebsite(Start()), 0);

  EXPECT_EQ(ui.messages, std::vector<std::string>{"连接数据库失败!\r\n错误信息:这不是数据库文件"});
  EXPECT_TRUE(Grade().m_pConnection == nullptr);
  EXPECT_FALSE(fs::exists(fs::u8path(Db())));
}

// A site database another program holds open no longer stops the site: the
// new database takes its name whole, and the other program keeps the one it
// opened until it lets go.
TEST_F(WebExportTest, ADatabaseInUseIsReplacedWhole) {
  PutTemplates(Start());
  FillSiteGrade();
  ASSERT_EQ(Grade().MakeQueryWebsite(Start()), 1);
  const Rows students = Query(Db(), "select * from cj order by rowid");
  AddClass(Grade(), 7, {{"2009008", "赵六", "女", "70", "70", "70", "210", ""}});
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
  ui.messages.clear();

  EXPECT_EQ(Grade().MakeQueryWebsite(Start()), 1);

  sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"成绩查询系统己生成到\n\r" + Site() + "\n\r文件夹下"});
  const Rows now = Query(Db(), "select * from cj order by rowid");
  ASSERT_EQ(now.size(), students.size() + 1);
  EXPECT_EQ(now.back()[1], "2009008");
}

// The causes that matter to a teacher have words of their own; any other is
// a Chinese sentence with its number. No English text of the database's.
TEST(SqliteReason, SaysWhyInChinese) {
  const struct {
    int code;
    std::string reason;
  } cases[] = {{SQLITE_FULL, "磁盘空间不足"},
               {SQLITE_READONLY, "数据库文件是只读的"},
               {SQLITE_READONLY_DBMOVED, "数据库文件是只读的"},
               {SQLITE_CANTOPEN, "无法打开数据库文件"},
               {SQLITE_CANTOPEN_ISDIR, "无法打开数据库文件"},
               {SQLITE_BUSY, "数据库正被其他程序使用"},
               {SQLITE_LOCKED, "数据库正被其他程序使用"},
               {SQLITE_IOERR, "读写磁盘时出错"},
               {SQLITE_IOERR_WRITE, "读写磁盘时出错"},
               {SQLITE_NOTADB, "这不是数据库文件"},
               {SQLITE_CORRUPT, "数据库文件已损坏"},
               {SQLITE_NOMEM, "内存不足"},
               {SQLITE_PERM, "没有权限"},
               {SQLITE_ERROR, "数据库不接受这项操作"},
               {SQLITE_SCHEMA, "数据库出错（错误码 17）"}};
  for (const auto& c : cases) EXPECT_EQ(SqliteReason(c.code), c.reason) << c.code;
}

TEST_F(WebExportTest, FillWithoutItsTableSaysSoAndGoesOn) {
  FillSiteGrade();
  const std::string copy = dir.File("template.asa");
  WriteFile(copy, ReadBytes(kTemplateDb));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
  Grade().m_pConnection.reset(db);

  EXPECT_EQ(Grade().FillTableCj(), -1);
  EXPECT_EQ(Grade().FillTableCj2(), -1);
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"打开成绩表出错", "打开成绩表出错"}));
}

// A failure after the connection is open ends the site and names the step.
// The new database is built apart and replaces the old one only when it is
// complete: a site that was there keeps its database byte for byte and the
// message says so; a first site leaves no half-built database behind.
TEST_F(WebExportTest, AFailedSiteKeepsThePreviousOneAndSaysSo) {
  struct Case {
    const char* name;
    bool cj2InTemplate;       // a template that already holds cj2: cj is filled, then cj2 fails
    bool repeatsClassColumn;  // a field that repeats the 班级 column
    bool readOnlyDatabase;    // the finished database cannot be written over the old one
    const char* message;
  };
  const Case cases[] = {
      {"cj2 exists", true, false, false, "成绩查询系统未生成!\r\n创建成绩表cj2出错\r\n错误信息:数据库不接受这项操作"},
      {"duplicate column", false, true, false,
       "成绩查询系统未生成!\r\n创建成绩表cj出错\r\n错误信息:数据库不接受这项操作"},
      {"database not writable", false, false, true,
       "成绩查询系统未生成!\r\n保存数据库出错\r\n错误信息:文件是只读的，原文件没有改动"},
  };
  const std::string kept = "\r\n原来的成绩查询网站没有改动";
  for (const Case& c : cases) {
    for (const bool previous : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (previous ? ", over a previous site" : ", first site"));
      TempDir start;
      ScriptedInterface messages;
      CGradeCj grade("初一年级");
      grade.AddFieldCopy(CFieldRecord("姓名", 8));
      grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 150));
      AddClass(grade, 0, {{"张三", "90"}});
      PutTemplates(start.path.u8string());
      const std::string site = grade.SiteFolder(start.path.u8string()), db = site + "/#cj.asa";
      std::string before;
      if (previous) {
        ASSERT_EQ(grade.MakeQueryWebsite(start.path.u8string()), 1);
        before = ReadBytes(db);
        ASSERT_EQ(Query(db, "select * from cj"), (Rows{{"(1)班", "张三", "90"}}));
        messages.messages.clear();
      }
      if (c.cj2InTemplate) {
        sqlite3* tmpl = nullptr;
        sqlite3_open(start.File("cj.dll").c_str(), &tmpl);
        sqlite3_exec(tmpl, "create table cj2(x)", nullptr, nullptr, nullptr);
        sqlite3_close(tmpl);
      }
      if (c.repeatsClassColumn) grade.m_fields[0]->SetName("班级");
      if (c.readOnlyDatabase && !previous) continue;  // nothing to write over
      if (c.readOnlyDatabase) {
        ASSERT_EQ(chmod(db.c_str(), 0444), 0);
      }

      EXPECT_EQ(grade.MakeQueryWebsite(start.path.u8string()), 0);

      EXPECT_EQ(messages.messages, std::vector<std::string>{c.message + (previous ? kept : std::string())});
      EXPECT_TRUE(grade.m_pConnection == nullptr);
      EXPECT_TRUE(grade.m_strFailureEnding.empty());
      if (previous) {
        EXPECT_TRUE(ReadBytes(db) == before) << "the previous database changed";
      } else {
        EXPECT_FALSE(fs::exists(fs::u8path(db)));
      }
      std::vector<std::string> names;
      for (const auto& e : fs::directory_iterator(fs::u8path(site))) names.push_back(e.path().filename().u8string());
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names,
                previous ? (std::vector<std::string>{"#cj.asa", "cj.asp", "cj2.asp"}) : std::vector<std::string>{});
    }
  }
}

// The disk fills up while the site is built again, now for 2000 students
// more: room enough for the template, not for the new database. The site
// that was there keeps its database byte for byte, and the message says why
// and that it was kept.
TEST_F(WebExportTest, AFullDiskLeavesThePreviousSiteAndSaysSo) {
  FillSiteGrade();
  Rows many;
  for (int r = 0; r < 2000; ++r)
    many.push_back({"2010" + std::to_string(r), "学生" + std::to_string(r), "男", "80", "70", "60", "210", ""});
  const std::vector<std::string> said = {
      "成绩查询系统未生成!\r\n保存数据库出错\r\n错误信息:磁盘空间不足，原文件没有改动\r\n原来的成绩查询网站没有改动"};
  const auto fullDisk = [&] {
    PutTemplates(Start());
    if (Grade().MakeQueryWebsite(Start()) != 1) return false;
    const std::string before = ReadBytes(Db());
    ui.messages.clear();
    Filler filler(Start());
    if (!filler.Fill() || !filler.Free(65536)) return false;
    AddClass(Grade(), 5, many);

    const int built = Grade().MakeQueryWebsite(Start());

    const bool kept = ReadBytes(Db()) == before;
    for (const std::string& text : ui.messages)
      if (text != said.front()) std::fprintf(stderr, "said: %s\n", text.c_str());
    return built == 0 && kept && ui.messages == said;
  };
  const DiskAnswer answer = InChildWithDisk([&] { return MountSmallTmpfs(Start()); }, fullDisk);
  if (answer == kNoNamespace) GTEST_SKIP() << "no private mount namespace can be made here";
  if (answer == kNoMount) GTEST_SKIP() << "a small disk cannot be mounted here";
  EXPECT_EQ(answer, kDiskHeld);
}

// A site folder that takes no new file: the database is written over the
// old one in place. The message says the old site is unchanged only where
// the save stopped before an old byte was overwritten; after that, the old
// database is no longer what it was and the message does not claim it.
TEST_F(WebExportTest, AnInPlaceSaveThatStopsSaysWhetherTheOldSiteIsUnchanged) {
  struct Case {
    core::InPlaceStep stopAfter;
    bool unchanged;
    const char* message;
  };
  const Case cases[] = {
      {core::InPlaceStep::Checked, true,
       "成绩查询系统未生成!\r\n保存数据库出错\r\n错误信息:操作被中断，原文件没有改动\r\n原来的成绩查询网站没有改动"},
      {core::InPlaceStep::Written, false,
       "成绩查询系统未生成!\r\n保存数据库出错\r\n错误信息:操作被中断，文件可能已不完整"},
  };
  PutTemplates(Start());
  FillSiteGrade();
  ASSERT_EQ(Grade().MakeQueryWebsite(Start()), 1);
  const std::string before = ReadBytes(Db());
  AddClass(Grade(), 5, Students(200));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ui.messages.clear();
    EXPECT_HOLDS_IN_CLOSED_FOLDER(Site(), [&] {
      core::InPlaceSaveSeam seam;
      seam.afterStep = [&](core::InPlaceStep step) { return step != c.stopAfter; };
      core::SetInPlaceSaveSeam(&seam);
      const int built = Grade().MakeQueryWebsite(Start());
      core::SetInPlaceSaveSeam(nullptr);
      return Same(std::to_string(built), "0", "built") && SaidOnly(ui.messages, c.message) &&
             (ReadBytes(Db()) == before) == c.unchanged;
    });
  }
  // Let go, the save in place makes the new site.
  ui.messages.clear();
  EXPECT_HOLDS_IN_CLOSED_FOLDER(Site(), [&] {
    return Grade().MakeQueryWebsite(Start()) == 1 &&
           SaidOnly(ui.messages, "成绩查询系统己生成到\n\r" + Site() + "\n\r文件夹下");
  });
  EXPECT_EQ(Query(Db(), "select count(*) from cj"), Rows{{"203"}});
}

// The old site's journal and log belong to its database: a failure before
// the new database takes its place keeps them, so the old site still reads
// what they hold (the row only its log holds included).
TEST_F(WebExportTest, AFailedSiteKeepsTheOldDatabasesJournalAndLog) {
  for (const Leftover leftover : {Leftover::kJournal, Leftover::kLog}) {
    const char* suffix = leftover == Leftover::kJournal ? "-journal" : "-wal";
    SCOPED_TRACE(suffix);
    TempDir start;
    ScriptedInterface messages;
    CGradeCj grade("初一年级");
    grade.AddFieldCopy(CFieldRecord("学籍号", 13));
    grade.AddFieldCopy(CFieldRecord("姓名", 8));
    AddClass(grade, 0, {{"2009001", "张三"}, {"2009002", "李四"}});
    PutTemplates(start.path.u8string());
    const std::string db = grade.SiteFolder(start.path.u8string()) + "/#cj.asa";
    ASSERT_EQ(grade.MakeQueryWebsite(start.path.u8string()), 1);
    ASSERT_TRUE(LeaveBeside(db, leftover));
    const std::string database = ReadBytes(db), journal = ReadBytes(db + suffix);
    grade.GetClass(0)->DeleteRow(0);
    ASSERT_EQ(chmod(db.c_str(), 0444), 0);
    messages.messages.clear();

    EXPECT_EQ(grade.MakeQueryWebsite(start.path.u8string()), 0);

    EXPECT_EQ(messages.messages,
              std::vector<std::string>{"成绩查询系统未生成!\r\n保存数据库出错\r\n错误信息:"
                                       "文件是只读的，原文件没有改动\r\n原来的成绩查询网站没有改动"});
    EXPECT_TRUE(ReadBytes(db) == database);
    EXPECT_TRUE(ReadBytes(db + suffix) == journal);
    ASSERT_EQ(chmod(db.c_str(), 0644), 0);
    // The change the journal undoes is undone; the log's row is read.
    const Rows names = leftover == Leftover::kJournal ? Rows{{"张三"}, {"李四"}} : Rows{{"张三"}, {"李四"}, {kLogRow}};
    EXPECT_EQ(Query(db, "select 姓名 from cj order by rowid", true), names);
  }
}

// Once the new database has taken the site's name, the old one's journal
// and log go: played back into the new database they would spoil it (its
// rows mixed with the old pages). Where the folder lets no file go, the
// database is written in place and they are emptied, which plays back
// nothing.
TEST_F(WebExportTest, ASiteBuiltAnewLeavesNoJournalOfTheOldDatabase) {
  for (const bool closed : {false, true}) {
    for (const Leftover leftover : {Leftover::kJournal, Leftover::kLog}) {
      SCOPED_TRACE(std::string(leftover == Leftover::kJournal ? "journal" : "log") +
                   (closed ? ", folder takes no new file" : ""));
      TempDir start;
      ScriptedInterface messages;
      CGradeCj grade("初一年级");
      for (const char* name : {"学籍号", "姓名", "性别"}) grade.AddFieldCopy(CFieldRecord(name, 13));
      for (const char* name : {"语文", "数学", "英语", "总分"}) grade.AddFieldCopy(CFieldRecord(name, 5, 1, 450));
      grade.AddFieldCopy(CFieldRecord("排名", 4));
      AddClass(grade, 0, Students(90));
      PutTemplates(start.path.u8string());
      const std::string site = grade.SiteFolder(start.path.u8string()), db = site + "/#cj.asa";
      ASSERT_EQ(grade.MakeQueryWebsite(start.path.u8string()), 1);
      ASSERT_TRUE(LeaveBeside(db, leftover));
      grade.DetachClass(0);
      AddClass(grade, 1, Students(40, 500));
      messages.messages.clear();
      const std::string done = "成绩查询系统己生成到\n\r" + site + "\n\r文件夹下";

      if (closed) {
        EXPECT_HOLDS_IN_CLOSED_FOLDER(site, [&] {
          return grade.MakeQueryWebsite(start.path.u8string()) == 1 && SaidOnly(messages.messages, done);
        });
      } else {
        EXPECT_EQ(grade.MakeQueryWebsite(start.path.u8string()), 1);
        EXPECT_EQ(messages.messages, std::vector<std::string>{done});
      }

      EXPECT_EQ(NonEmptyJournals(db), std::vector<std::string>{});
      if (!closed) {
        EXPECT_FALSE(fs::exists(fs::u8path(db + "-journal")));
        EXPECT_FALSE(fs::exists(fs::u8path(db + "-wal")));
      }
      EXPECT_EQ(Query(db, "pragma integrity_check", true), Rows{{"ok"}});
      EXPECT_EQ(Query(db, "select count(*), min(学籍号), max(学籍号) from cj", true),
                (Rows{{"40", "2010500", "2010539"}}));
      EXPECT_EQ(Query(db, "select count(*) from cj2", true), Rows{{"160"}});
    }
  }
}

// A journal of the old database that can neither go nor be emptied (another
// user's, in a folder that lets no file go) would spoil the new database: it
// is named with its cause, and the site is not said to be made.
TEST_F(WebExportTest, AJournalThatCannotGoIsNamed) {
  PutTemplates(Start());
  FillSiteGrade();
  ASSERT_EQ(Grade().MakeQueryWebsite(Start()), 1);
  ASSERT_TRUE(LeaveBeside(Db(), Leftover::kJournal));
  const uid_t other = geteuid() == 65534 ? 65533 : 65534;
  if (chown((Db() + "-journal").c_str(), other, other) != 0)
    GTEST_SKIP() << "no file can be given to another user here";
  ui.messages.clear();

  EXPECT_HOLDS_IN_CLOSED_FOLDER(Site(), [&] {
    return Grade().MakeQueryWebsite(Start()) == 0 &&
           SaidOnly(ui.messages,
                    "成绩查询系统未生成!\r\n删除旧数据库的日志文件" + Db() + "-journal出错\r\n错误信息:没有权限");
  });
}

// A site folder that cannot be made is told with the cause the system
// gives: the start-up folder takes no new folder, or a file has the site
// folder's name.
TEST_F(WebExportTest, ASiteFolderThatCannotBeMadeIsToldWithItsCause) {
  PutTemplates(Start());
  FillSiteGrade();
  const std::string failed = "成绩查询系统未生成!\r\n创建文件夹" + Site() + "出错\r\n错误信息:";

  EXPECT_HOLDS_IN_CLOSED_FOLDER(Start(), [&] {
    return Grade().MakeQueryWebsite(Start()) == 0 && SaidOnly(ui.messages, failed + "没有权限") &&
           !fs::exists(fs::u8path(Site()));
  });

  WriteFile(Site(), "a file of the folder's name");
  EXPECT_EQ(Grade().MakeQueryWebsite(Start()), 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{failed + "文件已存在"});
  EXPECT_EQ(ReadBytes(Site()), "a file of the folder's name");
}

// Field names are identifiers and cell texts values: neither can change a
// statement, and long texts are stored whole.
TEST_F(WebExportTest, NamesAndTextsCannotChangeStatements) {
  PutTemplates(Start());
  CGradeCj& g = Grade();
  g.AddFieldCopy(CFieldRecord("x\"),(y", 12));
  g.AddFieldCopy(CFieldRecord("分", 5, 1, 100));
  const std::string text = "'); drop table cj; -- 一段超过十九个字节的很长的文字";
  AddClass(g, 0, {{text, "88"}});

  ASSERT_EQ(g.MakeQueryWebsite(Start()), 1);

  EXPECT_EQ(Schema(Db(), "cj"), (std::vector<std::string>{"班级 char(16)", "x\"),(y char(12)", "分 Numeric(5,1)"}));
  EXPECT_EQ(Query(Db(), "select * from cj"), (Rows{{"(1)班", text, "88"}}));
  EXPECT_EQ(Query(Db(), "select 科目, 成绩 from cj2"), (Rows{{"分", "88"}}));
}

}  // namespace
