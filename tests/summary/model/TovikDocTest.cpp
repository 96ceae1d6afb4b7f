/*
 * Tests the summary document tovik::CMyDoc through the fixture's host, which supplies dialog
 * replies (newGrade, answers, savePaths, openPaths) and records what the document showed
 * (messages, title, updates, recent). Each test queues replies, calls a document command such as
 * OnFileNew, OnFileSave, OnFileOpen or OnFileClose, then checks both the document's fields and the
 * host's records. Files live in a folder made afresh for each test and removed after it. Tests
 * that reopen a written summary use a second CMyDoc with its own ScriptedHost, so that only the
 * messages of opening are seen.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <functional>

#include "SummaryTestSupport.h"
#include "platform/core/FileIo.h"
#include "summary/model/ReportTables.h"
#include "summary/model/SummaryFile.h"
#include "support/SocketSupport.h"

namespace {

namespace fs = std::filesystem;

class TovikDocTest : public TovikTest {
 protected:
  void SetUp() override {
    TovikTest::SetUp();
    // The folder is named after the test, so tests never share files.
    dir = fs::temp_directory_path() /
          ("tovik-doc-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clearing first removes what a run that never reached TearDown left behind, before the folder
    // is made again.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The folder goes before the base fixture's TearDown runs.
    fs::remove_all(dir);
    TovikTest::TearDown();
  }
  std::string Path(const char* name) const { return (dir / name).string(); }

  // A new summary of 高三年级 with one imported class.
  void NewWithClass() {
    host.newGrade = 11;
    // OnFileNew returns 1 only when the host gives a grade; without newGrade set it is cancelled
    // (see NewCancelledChangesNothing).
    ASSERT_EQ(doc.OnFileNew(), 1);
    host.schools.push_back({0, "汀州第一中学"});
    ASSERT_EQ(doc.ImportGradeFile(StandardGradeFile({{"张三", "1", "2", "3"}}), "a.cj"), 1);
  }

  fs::path dir;
};

TEST_F(TovikDocTest, ConstructionMakesTenComparisonGroups) {
  // The ten comparison groups exist from construction on, before any summary is made or opened.
  ASSERT_EQ(doc.m_groups.size(), 10u);
  EXPECT_EQ(doc.m_groups[0]->m_strName, "第一分组");
  EXPECT_EQ(doc.m_groups[9]->m_strName, "第十分组");
  EXPECT_EQ(doc.m_groups[4]->m_strKind, "index");
  EXPECT_EQ(doc.m_groups[4]->m_pFieldSet, nullptr);
  EXPECT_EQ(doc.GetTitleText(), "成绩统计");
  EXPECT_FALSE(doc.HasClassTables());
}

TEST_F(TovikDocTest, NewBuildsTheCategoriesOfTheDialog) {
  host.newGrade = 11;
  ASSERT_EQ(doc.OnFileNew(), 1);
  EXPECT_EQ(host.offered.m_categoryNames, (std::vector<std::string>{"省重点中学", "市重点中学"}));
  // The dialog is offered 14 schools in the first category and 10 in the second, the same counts
  // the document then holds.
  EXPECT_EQ(host.offered.m_schoolNames[0].size(), 14u);
  EXPECT_EQ(host.offered.m_schoolNames[1].size(), 10u);
  EXPECT_EQ(host.title, "高三年级成绩统计 [ 新文件 ]");
  EXPECT_EQ(doc.m_strPath, "新文件");
  EXPECT_EQ(doc.m_bModified, 1);
  ASSERT_EQ(doc.m_categories.size(), 2u);
  EXPECT_EQ(doc.m_categories[0]->m_schools.size(), 14u);
  // Categories share the document's field set, which stays empty until a grade file brings fields
  // in.
  EXPECT_EQ(doc.m_categories[1]->m_pFieldSet, doc.m_pFieldSet.get());
  EXPECT_EQ(doc.m_pFieldSet->GetCount(), 0);
  for (const auto& names : host.offered.m_schoolNames)
    for (const auto& name : names) EXPECT_EQ(tovik::CMyDoc::CheckSchoolName(name), "") << name;
}

TEST_F(TovikDocTest, NewCancelledChangesNothing) {
  EXPECT_EQ(doc.OnFileNew(), 0);
  EXPECT_TRUE(doc.m_strPath.empty());
  EXPECT_TRUE(doc.m_categories.empty());
}

TEST_F(TovikDocTest, SaveOfANewSummaryAsksForAName) {
  NewWithClass();
  // The chosen name has no extension; the save appends ".cjl".
  host.savePaths = {Path("summary")};
  ASSERT_EQ(doc.OnFileSave(), 1);
  EXPECT_EQ(doc.m_strPath, Path("summary.cjl"));
  EXPECT_TRUE(core::FileExists(Path("summary.cjl")));
  EXPECT_EQ(host.title, "高三年级成绩统计 [ " + Path("summary.cjl") + " ]");
  // A good save clears the modified flag and records the path among the recent files.
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_EQ(host.recent, std::vector<std::string>{Path("summary.cjl")});
}

TEST_F(TovikDocTest, SaveAsKeepsTheChosenPathWhenTheWriterFails) {
  NewWithClass();
  // The folder "missing" is never made, so the writer fails, yet the chosen path is kept and the
  // summary stays modified.
  host.savePaths = {Path("missing/s.cjl")};
  EXPECT_EQ(doc.OnFileSaveAs(), 0);
  EXPECT_EQ(doc.m_strPath, Path("missing/s.cjl"));
  EXPECT_EQ(doc.m_bModified, 1);
}

TEST_F(TovikDocTest, CloseEmptiesTheDocument) {
  NewWithClass();
  doc.m_groups[0]->AddMember(doc.m_categories[0]->m_schools[0]);
  doc.BuildAllStudentsTable();
  // IDNO at the save prompt closes without saving.
  host.answers = {ISummaryHost::IDNO};
  ASSERT_EQ(doc.OnFileClose(), 1);
  EXPECT_EQ(host.messages, std::vector<std::string>{"是否存盘?"});
  EXPECT_TRUE(doc.m_strPath.empty());
  // The grade -1 marks that no summary is open.
  EXPECT_EQ(doc.m_nGrade, -1);
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_TRUE(doc.m_categories.empty());
  EXPECT_EQ(doc.m_pFieldSet->GetCount(), 0);
  EXPECT_TRUE(doc.m_groups[0]->m_schools.empty());
  // Close empties the groups but keeps all ten of them.
  EXPECT_EQ(doc.m_groups.size(), 10u);
  EXPECT_EQ(doc.m_pAllStudents->GetRowCount(), 0);
  EXPECT_EQ(host.title, "成绩统计");
  EXPECT_EQ(host.viewClears, 1);
  EXPECT_GE(host.bandMenuClears, 1);
  EXPECT_EQ(doc.m_nCurCategory, 0);  // survives Close
}

// Cancel at the prompt, or a file choice given up after Yes, goes back: New,
// Open and Close are not done and the summary stays as it was.
TEST_F(TovikDocTest, GoingBackAtTheSavePromptKeepsTheDocument) {
  NewWithClass();
  const std::string other = Path("other.cjl");
  // Each case pairs the replies to the save prompt with the command that raises it.
  struct Case {
    const char* what;
    std::vector<int> answers;
    int (*run)(tovik::CMyDoc&);
  };
  const Case cases[] = {
      {"Cancel, Close", {ISummaryHost::IDCANCEL}, [](tovik::CMyDoc& d) { return d.OnFileClose(); }},
      {"Cancel, New", {ISummaryHost::IDCANCEL}, [](tovik::CMyDoc& d) { return d.OnFileNew(); }},
      {"Cancel, Open", {ISummaryHost::IDCANCEL}, [](tovik::CMyDoc& d) { return d.OnFileOpen(); }},
      {"Cancel, recent file", {ISummaryHost::IDCANCEL}, [](tovik::CMyDoc& d) { return d.OpenRecentFile("/x.cjl"); }},
      {"Yes, no file chosen", {ISummaryHost::IDYES}, [](tovik::CMyDoc& d) { return d.OnFileClose(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.answers.assign(c.answers.begin(), c.answers.end());
    // An open path is always queued, so the Open cases stop at the prompt and not for want of a
    // file.
    host.openPaths = {other};
    host.messages.clear();
    // Each command gives 0 and the checks below find the new summary as it was.
    EXPECT_EQ(c.run(doc), 0);
    EXPECT_EQ(host.messages, std::vector<std::string>{"是否存盘?"});
    EXPECT_EQ(doc.m_strPath, "新文件");
    EXPECT_EQ(doc.m_bModified, 1);
    EXPECT_FALSE(doc.m_categories.empty());
  }
}

TEST_F(TovikDocTest, AFailedSaveAtTheSavePromptKeepsTheDocument) {
  NewWithClass();
  // A path in a folder that does not exist makes the save tried at the prompt fail, so Close gives
  // 0.
  doc.m_strPath = Path("missing/s.cjl");
  EXPECT_EQ(doc.OnFileClose(), 0);
  EXPECT_EQ(host.messages.size(), 2u);  // the prompt, then the writer's failure
  EXPECT_FALSE(doc.m_categories.empty());
  EXPECT_EQ(doc.m_bModified, 1);
}

TEST_F(TovikDocTest, OpenThroughTheDialogClosesFirstAndOpens) {
  NewWithClass();
  const std::string path = Path("o.cjl");
  host.savePaths = {path};
  ASSERT_EQ(doc.OnFileSave(), 1);
  host.newGrade = 10;
  // IDNO is queued for a save prompt that may come while the saved summary is replaced.
  host.answers = {ISummaryHost::IDNO};
  ASSERT_EQ(doc.OnFileNew(), 1);  // a second summary, modified
  host.openPaths = {path};
  host.messages.clear();
  ASSERT_EQ(doc.OnFileOpen(), 1);
  EXPECT_EQ(host.messages, std::vector<std::string>{"是否存盘?"});
  EXPECT_EQ(doc.m_strPath, path);
  // The grade comes from the file (11), not from the replaced summary (10).
  EXPECT_EQ(doc.m_nGrade, 11);
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_EQ(doc.m_categories.size(), 2u);
  EXPECT_TRUE(doc.HasClassTables());
  EXPECT_EQ(host.title, "高三年级成绩统计 [ " + path + " ]");
}

TEST_F(TovikDocTest, OpenFailuresLeaveAnEmptyDocument) {
  const std::string missing = Path("none.cjl");
  EXPECT_EQ(doc.OpenFileByPath(missing), 0);
  EXPECT_EQ(host.messages, std::vector<std::string>{missing + " 不存在!"});
  const std::string velmar = Path("grade.cj");
  // A grade file is refused by its contents, not by its name.
  ASSERT_TRUE(core::SaveFileAtomically(velmar, StandardGradeFile({})));
  host.messages.clear();
  EXPECT_EQ(doc.OpenFileByPath(velmar), 0);
  EXPECT_EQ(host.messages, std::vector<std::string>{"不是各校成绩汇总文件!"});
  // A file that is there but cannot be read: named, with the system's reason.
  host.messages.clear();
  // The file is there, but reading it fails; the message names it and gives the reason.
  EXPECT_EQ(doc.OpenFileByPath("/proc/self/mem"), 0);
  EXPECT_EQ(host.messages, std::vector<std::string>{"无法打开文件 /proc/self/mem\n读写磁盘时出错"});
  EXPECT_TRUE(doc.m_strPath.empty());
  // A folder that bears a summary file's name is there, but is not a file.
  const std::string folder = Path("x.cjl");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  host.messages.clear();
  EXPECT_EQ(doc.OpenFileByPath(folder), 0);
  EXPECT_EQ(host.messages, std::vector<std::string>{"无法打开文件 " + folder + "\n这是一个文件夹，不是文件"});
  EXPECT_TRUE(doc.m_strPath.empty());
  // With no summary open, save does nothing and gives 0.
  EXPECT_EQ(doc.OnFileSave(), 0);  // nothing open: nothing to save
}

// A stored band string that cannot be read is said once, where it is; its
// bands are left out and its bytes kept.
TEST_F(TovikDocTest, OpeningSaysOnceWhichBandStringsCannotBeRead) {
  NewWithClass();
  // Only index 1, with its commas, is named in the message; index 2, written in full-width forms,
  // reads as the bands 200 and 0, which give the columns 200以上 and 200以下 checked below.
  doc.m_pFieldSet->m_bands = {"", "90,80,70,60", "２００－０", "-600-590-570-570-560-"};
  const std::string path = Path("bands.cjl");
  ASSERT_EQ(doc.WriteSummaryFile(path), 1);

  // A fresh document with its own host, so the messages seen come from opening alone.
  ScriptedHost otherHost;
  tovik::CMyDoc other;
  other.SetHost(&otherHost);
  ASSERT_EQ(other.OpenFile(path), 1);
  EXPECT_EQ(
      otherHost.messages,
      std::vector<std::string>{"下列科目的分段信息无法读取，分数段分析表不列它们的分段，请在“统计用分数段设定”中重填："
                               "\n高三年级 语文“90,80,70,60”：分段信息只能写正整数，用“-”隔开(如90-80-70-60)"});
  // The unreadable string is kept byte for byte, and field 1's report lists no band columns.
  EXPECT_EQ(other.m_pFieldSet->m_bands[1], "90,80,70,60");
  EXPECT_EQ(tovik::BuildBandReport(other, 1).Row(0), (std::vector<std::string>{"类别", "学校", "总人数"}));
  EXPECT_EQ(tovik::BuildBandReport(other, 2).Row(0),
            (std::vector<std::string>{"类别", "学校", "总人数", "200以上", "200以下"}));
  // Messages said while opening leave the summary unmodified.
  EXPECT_EQ(other.m_bModified, 0);
}

// Opening a summary and importing a grade file read alike: a socket is
// named for what it is, and a file larger than any of its kind is refused
// from its size (the sparse files here hold nothing and are never read).
TEST_F(TovikDocTest, OpenAndImportRefuseWhatIsNoFileOfTheirKind) {
  const std::string socketPath = Path("x.cj");
  ASSERT_TRUE(MakeSocket(socketPath));
  const std::string largeSummary = Path("large.cjl"), largeGrade = Path("large.cj");
  for (const std::string& large : {largeSummary, largeGrade}) {
    ASSERT_TRUE(core::SaveFileAtomically(large, "N"));
    // The file is cut to one byte past the limit; it holds no data, so only its size can refuse
    // it.
    ASSERT_EQ(truncate(large.c_str(), static_cast<off_t>(summaryfile::kMaxSummaryFileBytes) + 1), 0);
  }
  const std::string socketReason = "\n这是一个套接字，不是文件";
  const std::string largeReason = std::string("\n") + core::kTooLargeReason;
  const struct {
    std::string path;
    bool import;
    std::string message;
  } cases[] = {
      {socketPath, false, "无法打开文件 " + socketPath + socketReason},
      {socketPath, true, "无法打开文件 " + socketPath + socketReason},
      {largeSummary, false, "无法打开文件 " + largeSummary + largeReason},
      {largeGrade, true, "无法打开文件 " + largeGrade + largeReason},
  };
  for (const auto& c : cases) {
    host.messages.clear();
    // Import cases get the path of a new summary and open cases an empty one, with grade 11, so
    // each command reaches the reading of the file.
    doc.m_strPath = c.import ? "新文件" : "";
    doc.m_nGrade = 11;
    host.openPaths = {c.path};
    EXPECT_EQ(c.import ? doc.OnImportClasses() : doc.OpenFileByPath(c.path), 0) << c.path;
    EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.path;
    // A refused file brings in no categories.
    EXPECT_TRUE(doc.m_categories.empty());
  }
}

// A field without a name, two fields of one name or a name the rule refuses
// now, as an older grade file could bring one in, opens with the summary,
// which says so once and keeps the name as stored.
TEST_F(TovikDocTest, OpeningSaysOnceWhatAFieldNameLeavesToMend) {
  NewWithClass();
  // Each odd name comes with the one message expected on opening.
  for (const OddThirdName& odd : OddThirdNames()) {
    doc.m_pFieldSet->m_records[2]->SetName(odd.name);
    const std::string path = Path("odd.cjl");
    ASSERT_EQ(doc.WriteSummaryFile(path), 1);

    ScriptedHost otherHost;
    tovik::CMyDoc other;
    other.SetHost(&otherHost);
    ASSERT_EQ(other.OpenFile(path), 1) << odd.name;
    EXPECT_EQ(otherHost.messages, std::vector<std::string>{odd.said});
    // The name is kept as stored, not mended.
    EXPECT_EQ(other.m_pFieldSet->m_records[2]->m_szName, odd.name);
    EXPECT_EQ(other.m_bModified, 0);
  }
}

TEST_F(TovikDocTest, StartDialogChoices) {
  host.startOk = true;
  host.start = {2, 0};
  host.startList = {Path("none.cjl")};
  // This choice leads to the listed file, which does not exist, so the dialog gives 0 with the
  // not-found message.
  EXPECT_EQ(doc.ShowStartDialog(), 0);
  EXPECT_EQ(host.messages, std::vector<std::string>{Path("none.cjl") + " 不存在!"});
  host.start = {0, -1};
  host.newGrade = 9;
  // With the next choice, a new summary of grade 9 is made through the New dialog.
  EXPECT_EQ(doc.ShowStartDialog(), 1);
  EXPECT_EQ(doc.m_nGrade, 9);
  EXPECT_EQ(host.bandMenuClears, 2);
}

// Every change of the contents marks the summary modified and has the
// windows show it afresh; what changes nothing does neither.
TEST_F(TovikDocTest, ChangesMarkTheDocumentModifiedAndShowInTheWindows) {
  NewWithClass();
  const std::string password = "abc";
  // The pointer stays good through the steps, which all run in this scope.
  host.newPassword = &password;
  struct Step {
    const char* what;
    std::function<int()> run;
    bool changes;
  } steps[] = {
      {"password", [this] { return doc.OnSetPassword(); }, true},
      {"same password", [this] { return doc.OnSetPassword(); }, false},
      {"bands of other fields",
       [this] {
         return doc.ApplyBandSettings({0, 100, 100}, {"", "", ""});
       },
       false},
      {"bands",
       [this] {
         return doc.ApplyBandSettings({0, 1, 100, 300}, {"", "-1-", "", ""});
       },
       true},
      {"same bands",
       [this] {
         return doc.ApplyBandSettings({0, 1, 100, 300}, {"", "-1-", "", ""});
       },
       false},
      {"new school", [this] { return doc.FindOrAddSchool(1, "青石桥实验中学") ? 1 : 0; }, true},
      {"school held", [this] { return doc.FindOrAddSchool(1, "青石桥实验中学") ? 1 : 0; }, false},
  };
  for (const Step& step : steps) {
    // The flag and the update count start afresh at each step, so each step is judged alone.
    doc.m_bModified = 0;
    const int updates = host.updates;
    step.run();
    EXPECT_EQ(doc.m_bModified, step.changes ? 1 : 0) << step.what;
    // A change gives exactly one update of the windows, and no change gives none.
    EXPECT_EQ(host.updates - updates, step.changes ? 1 : 0) << step.what;
  }
  EXPECT_EQ(doc.m_strPassword, "abc");
  EXPECT_EQ(doc.m_pFieldSet->m_bands[1], "-1-");
  // The statistics follow the new full score at once.
  EXPECT_EQ(doc.m_categories[0]->m_schools[0]->m_excellent[1], 1u);
}

TEST_F(TovikDocTest, ExportPathKeepsItsCase) {
  // Two save answers are queued; the third export finds none and gives an empty path.
  host.savePaths = {"/tmp/Table", "/tmp/T.XLS"};
  // A missing extension is added in lower case, while one already given is kept as written.
  EXPECT_EQ(doc.OnExportExcel(), "/tmp/Table.xls");
  EXPECT_EQ(doc.OnExportExcel(), "/tmp/T.XLS");
  EXPECT_EQ(doc.OnExportExcel(), "");
}

}  // namespace
