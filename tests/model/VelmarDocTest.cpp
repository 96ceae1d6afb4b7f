// The grade document: its states, the file commands with their prompts, the
// start dialog, the command-line path and the field-edit command texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/ClassRecalc.h"
#include "model/DocTestSupport.h"
#include "model/FormulaEngine.h"
#include "platform/core/Text.h"

namespace {

class VelmarDocTest : public ::testing::Test {
 protected:
  VelmarDocTest() { doc.SetHost(&host); }

  // A saved file with one class in 一年级 (and a password when given).
  std::string SavedFile(const std::string& name, const std::string& password = "") {
    CMyDoc src;
    FillTestGrade(src, 0, {0});
    src.m_strPassword = password;
    src.m_nCurGrade = 0;
    const std::string path = dir.File(name);
    EXPECT_EQ(src.WriteGradeFile(path), 1);
    return path;
  }
  // The document as New leaves it: 初一年级 with 姓名, 语文, 数学 and (3)班.
  void NewDocument() {
    ASSERT_EQ(doc.OnFileNew(), 1);
    host.calls.clear();
  }
  std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    for (const auto& f : doc.GetCurGrade()->m_fields) names.push_back(f->m_szName);
    return names;
  }

  ScriptedInterface ui;
  ScriptedHost host;
  TempDir dir;
  CMyDoc doc;
};

TEST_F(VelmarDocTest, TwelveNamedGrades) {
  const char* names[] = {"一年级",   "二年级",   "三年级",   "四年级",   "五年级",   "六年级",
                         "初一年级", "初二年级", "初三年级", "高一年级", "高二年级", "高三年级"};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(doc.GetGrade(i)->m_strName, names[i]);
    EXPECT_EQ(doc.GetGrade(i)->m_nGradeNo, i + 1);
    EXPECT_EQ(doc.GetGrade(i)->m_pDoc, &doc);
  }
  EXPECT_EQ(doc.GetGrade(12), nullptr);
  EXPECT_EQ(doc.m_nCurGrade, -1);
  EXPECT_EQ(doc.m_fVersion, 1.1f);
  EXPECT_EQ(doc.CountClasses(), 0);
  EXPECT_EQ(doc.GetTitleText(), "青石桥学生岚溪簿 V2009");
  doc.m_strPath = "/tmp/x.cj";
  EXPECT_EQ(doc.GetTitleText(), "青石桥学生岚溪簿 V2009 [ /tmp/x.cj ]");
}

TEST_F(VelmarDocTest, NewFileFromTheWizard) {
  ASSERT_EQ(doc.OnFileNew(), 1);
  EXPECT_EQ(doc.m_strPath, "新文件");
  EXPECT_EQ(host.title, "青石桥学生岚溪簿 V2009 [ 新文件 ]");
  EXPECT_EQ(doc.m_bModified, 1);
  EXPECT_EQ(doc.m_nCurGrade, 6);
  const CGradeCj& grade = *doc.GetCurGrade();
  EXPECT_EQ(grade.m_nCurClass, 2);
  ASSERT_NE(grade.GetClass(2), nullptr);
  EXPECT_EQ(grade.GetClass(2)->m_strLabel, "(3)班");
  EXPECT_EQ(grade.GetClass(2)->GetRowCount(), 3);
  EXPECT_EQ(grade.GetClass(2)->GetColumnCount(), 3);
  EXPECT_EQ(grade.GetField(1)->m_szBands, "--140--130--120--110--100--90--80--70--60--50--");
  EXPECT_EQ(doc.GetClassCount(), 1);
  EXPECT_EQ(doc.CountClasses(), 1);
  for (const char* call : {"ShowCurrentTable", "LayoutGrids", "InvalidateTitle", "RefreshTree", "RebuildBandMenu"})
    EXPECT_TRUE(host.Called(call)) << call;

  CMyDoc other;
  ScriptedHost cancelling;
  cancelling.wizardOk = false;
  other.SetHost(&cancelling);
  EXPECT_EQ(other.OnFileNew(), 0);
  EXPECT_EQ(other.m_strPath, "");
  EXPECT_EQ(cancelling.title, "青石桥学生岚溪簿 V2009");
}

TEST_F(VelmarDocTest, OpenAndSaveSetPathFlagAndRecentFiles) {
  const std::string path = SavedFile("a.cj");
  host.openPaths.push_back(path);
  ASSERT_EQ(doc.OnFileOpen(), 1);
  EXPECT_EQ(doc.m_strPath, path);
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_EQ(host.recent, std::vector<std::string>{path});
  EXPECT_EQ(host.title, "青石桥学生岚溪簿 V2009 [ " + path + " ]");
  EXPECT_EQ(doc.GetGrade(0)->m_nClassCount, 1);

  doc.m_bModified = 1;
  EXPECT_EQ(doc.OnFileSave(), 1);
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_EQ(host.recent.size(), 2u);

  const std::string copy = dir.File("copy.cj");
  host.savePaths.push_back(copy);
  EXPECT_EQ(doc.OnFileSaveAs(), 1);
  EXPECT_EQ(doc.m_strPath, copy);
  EXPECT_EQ(ReadBytes(copy), ReadBytes(path));
}

TEST_F(VelmarDocTest, OpenFailuresLeaveNoDocument) {
  const std::string missing = dir.File("missing.cj");
  EXPECT_EQ(doc.OpenFileByPath(missing), 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{missing + " 不存在!"});

  // A file that is there but cannot be read: named, with the system's reason.
  ui.messages.clear();
  EXPECT_EQ(doc.OpenFileByPath("/proc/self/mem"), 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"无法打开文件 /proc/self/mem\n读写磁盘时出错"});
  EXPECT_EQ(doc.m_strPath, "");

  // A folder that bears a grade file's name is there, but is not a file.
  const std::string folder = dir.File("x.cj");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ui.messages.clear();
  EXPECT_EQ(doc.OpenFileByPath(folder), 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"无法打开文件 " + folder + "\n这是一个文件夹，不是文件"});
  EXPECT_EQ(doc.m_strPath, "");

  // Cancelling the password prompt: no path, nothing read, Save does nothing.
  const std::string locked = SavedFile("locked.cj", "pw");
  ui.messages.clear();
  EXPECT_EQ(doc.OpenFileByPath(locked), 0);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(doc.m_strPath, "");
  EXPECT_EQ(doc.GetGrade(0)->m_nClassCount, 0);
  EXPECT_EQ(doc.OnFileSave(), 0);
  EXPECT_TRUE(host.recent.empty());

  host.givePassword = true;
  host.password = "pw";
  EXPECT_EQ(doc.OpenFileByPath(locked), 1);
  EXPECT_EQ(doc.m_strPassword, "pw");
}

// Cancel at the prompt, or the Save As dialog given up after Yes, goes back:
// New, Open and Close are not done and the document stays as it was.
TEST_F(VelmarDocTest, GoingBackAtTheSavePromptKeepsTheDocument) {
  NewDocument();
  const std::string other = SavedFile("other.cj");
  struct Case {
    const char* what;
    int answer;
    int (*run)(CMyDoc&, const std::string&);
  };
  const Case cases[] = {
      {"Cancel, Close", IUserInterface::IDCANCEL, [](CMyDoc& d, const std::string&) { return d.OnFileClose(); }},
      {"Cancel, New", IUserInterface::IDCANCEL, [](CMyDoc& d, const std::string&) { return d.OnFileNew(); }},
      {"Cancel, Open", IUserInterface::IDCANCEL, [](CMyDoc& d, const std::string&) { return d.OnFileOpen(); }},
      {"Cancel, recent file", IUserInterface::IDCANCEL,
       [](CMyDoc& d, const std::string& path) { return d.OpenRecentFile(path); }},
      {"Yes, Save As given up", IUserInterface::IDYES, [](CMyDoc& d, const std::string&) { return d.OnFileClose(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.answers = {c.answer};
    ui.messages.clear();
    host.calls.clear();
    host.openPaths = {other};
    EXPECT_EQ(c.run(doc, other), 0);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"是否存盘?"});
    EXPECT_EQ(doc.m_strPath, "新文件");
    EXPECT_EQ(doc.m_bModified, 1);
    EXPECT_EQ(doc.GetCurGrade()->m_nClassCount, 1);
    EXPECT_FALSE(host.Called("ClearView"));
    EXPECT_FALSE(host.Called("Wizard"));
  }
  EXPECT_EQ(ui.buttons, IUserInterface::MB_YESNOCANCEL);
}

TEST_F(VelmarDocTest, CloseWithNoDiscardsAndUnmodifiedDoesNotAsk) {
  NewDocument();
  ui.answers = {IUserInterface::IDNO};
  EXPECT_EQ(doc.OnFileClose(), 1);
  EXPECT_FALSE(host.Called("ChooseSaveFile"));
  EXPECT_EQ(doc.m_strPath, "");
  EXPECT_EQ(doc.m_nCurGrade, -1);
  EXPECT_TRUE(host.Called("ClearView"));
  EXPECT_TRUE(host.Called("RefreshTree"));
  EXPECT_EQ(host.title, "青石桥学生岚溪簿 V2009");
  ui.messages.clear();
  NewDocument();
  doc.m_bModified = 0;
  EXPECT_EQ(doc.OnFileClose(), 1);
  EXPECT_TRUE(ui.messages.empty());
}

// A save that fails keeps the document open: Close and the frame's exit obey
// the prompt's answer.
TEST_F(VelmarDocTest, FailedSaveStopsClose) {
  NewDocument();
  const std::string bad = dir.File("no/such/folder.cj");
  host.savePaths.push_back(bad);
  ui.answers = {IUserInterface::IDOK};
  EXPECT_EQ(doc.OnFileClose(), 0);
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"是否存盘?", "无法保存文件 " + bad + "\n文件或文件夹不存在"}));
  EXPECT_EQ(doc.m_strPath, "新文件");  // Save As takes the path only after success
  EXPECT_EQ(doc.m_bModified, 1);
  EXPECT_EQ(doc.GetCurGrade()->m_nClassCount, 1);

  // And New, which closes first, does nothing either.
  host.savePaths.push_back(bad);
  ui.answers = {IUserInterface::IDOK};
  EXPECT_EQ(doc.OnFileNew(), 0);
  EXPECT_FALSE(host.Called("Wizard"));

  const std::string good = dir.File("good.cj");
  host.savePaths.push_back(good);
  ui.answers = {IUserInterface::IDOK};
  EXPECT_EQ(doc.PromptSave(), 1);
  EXPECT_EQ(doc.m_strPath, good);
  EXPECT_EQ(doc.m_bModified, 0);
  EXPECT_EQ(host.recent, std::vector<std::string>{good});
}

// Close empties every grade, also grades that hold fields or templates but
// no class, and the keep-ranks flags.
TEST_F(VelmarDocTest, CloseEmptiesEveryGradeCompletely) {
  host.openPaths.push_back(SavedFile("a.cj"));
  ASSERT_EQ(doc.OnFileOpen(), 1);
  CGradeCj& bare = *doc.GetGrade(4);
  bare.AddFieldCopy(CFieldRecord("语文", 5, 1, 100));
  bare.BuildMissingTemplates();
  bare.m_nCurClass = 3;
  doc.GetGrade(0)->m_bKeepGradeRanks = 1;
  ASSERT_EQ(doc.OnFileClose(), 1);
  for (int g = 0; g < 12; ++g) {
    const CGradeCj& grade = *doc.GetGrade(g);
    EXPECT_EQ(grade.m_nClassCount, 0);
    EXPECT_EQ(grade.GetFieldCount(), 0);
    EXPECT_EQ(grade.m_pClassTemplate, nullptr);
    EXPECT_EQ(grade.m_nCurClass, -1);
    EXPECT_EQ(grade.m_bKeepGradeRanks, 0);
    EXPECT_EQ(grade.m_strName, CMyDoc::GradeName(g));
  }
  EXPECT_EQ(doc.m_strPassword, "");
  host.openPaths.push_back(dir.File("a.cj"));
  ASSERT_EQ(doc.OnFileOpen(), 1);
  EXPECT_EQ(doc.GetGrade(0)->m_nClassCount, 1);
}

TEST_F(VelmarDocTest, RecentFileClosesTheOpenOneFirst) {
  const std::string a = SavedFile("a.cj");
  const std::string b = SavedFile("b.cj");
  ASSERT_EQ(doc.OpenFileByPath(a), 1);
  doc.m_bModified = 1;
  ui.answers = {IUserInterface::IDNO};
  EXPECT_EQ(doc.OpenRecentFile(b), 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"是否存盘?"});
  EXPECT_EQ(doc.m_strPath, b);
  EXPECT_EQ(doc.GetGrade(0)->m_nClassCount, 1);
}

TEST_F(VelmarDocTest, StartDialogModes) {
  const std::string a = SavedFile("a.cj");
  struct Case {
    bool ok;
    int mode;
    int result;
    std::string expectedPath;
  } cases[] = {
      {false, 0, -1, ""},
      {true, 0, -1, "新文件"},
      {true, 2, -1, a},  // browse
      {true, 2, 0, a},   // start-list entry
  };
  for (const auto& c : cases) {
    ScriptedHost h;
    h.startOk = c.ok;
    h.start.m_nMode = c.mode;
    h.start.m_nResult = c.result;
    h.openPaths.push_back(a);
    h.startList = {a};
    CMyDoc d;
    d.SetHost(&h);
    EXPECT_EQ(d.ShowStartDialog(), 1);
    EXPECT_EQ(d.m_strPath, c.expectedPath) << c.mode << " " << c.result;
  }
}

TEST_F(VelmarDocTest, CommandLinePathOpensAtFirstDraw) {
  const std::string a = SavedFile("a.cj");
  doc.SetCommandLinePath(a);
  EXPECT_EQ(doc.m_strPath, a);
  EXPECT_TRUE(doc.HasCommandLinePath());
  EXPECT_EQ(doc.OpenCommandLinePath(), 1);
  EXPECT_EQ(doc.GetGrade(0)->m_nClassCount, 1);
  EXPECT_FALSE(doc.HasCommandLinePath());

  CMyDoc other;
  other.SetCommandLinePath(dir.File("gone.cj"));
  EXPECT_EQ(other.OpenCommandLinePath(), 0);
  EXPECT_EQ(other.m_strPath, "");
}

// ---- field-edit commands ------------------------------------------------------

// The message that refuses a name holding this sign.
std::string Refused(const std::string& sign) { return "字段名不能含有“" + sign + "”!"; }
const std::string kNumberName = "字段名不能是数（如 60、８０、1e2），条件和公式会把它当作数!";
const std::string kPhysicsFull = "物理的满分只能填0到9999.9之间的数，最多1位小数!";

TEST_F(VelmarDocTest, FieldCommands) {
  struct Case {
    std::string command;
    int result;
    std::vector<std::string> fields;  // after the command
    std::string message;              // "" = none
  } cases[] = {
      {"MoveLeft(", 0, {"姓名", "语文", "数学"}, "MoveLeft("},
      {"MoveLeft(0)", 1, {"姓名", "语文", "数学"}, ""},
      {"MoveLeft(2)", 1, {"姓名", "数学", "语文"}, ""},
      {"MoveRight(2)", 1, {"姓名", "语文", "数学"}, ""},  // the last field
      {"MoveRight(0)", 1, {"语文", "姓名", "数学"}, ""},
      {"DeleteField(1)", 1, {"姓名", "数学"}, ""},
      {"InsertFieldAfter(1,物理,N,5,1,100,)", 1, {"姓名", "语文", "物理", "数学"}, ""},
      {"InsertFieldBefor(1,物理,N,5,1,100,)", 1, {"姓名", "物理", "语文", "数学"}, ""},
      {"InsertFieldAfter(2,物 理,N,5,1,100,)", 1, {"姓名", "语文", "数学", "物理"}, ""},
      {"InsertFieldBefor(3,物理,N,5,1,100,)", 1, {"姓名", "语文", "数学", "物理"}, ""},
      {"ModiField(1,国语,N,5,1,150,)", 1, {"姓名", "国语", "数学"}, ""},
      {"InsertFieldBefor(1,物理,N)", 0, {"姓名", "语文", "数学"}, "1,物理,N,"},
      {"Unknown(1)", 0, {"姓名", "语文", "数学"}, "Unknown(1)"},
      // Positions out of range or not numbers change nothing.
      {"MoveLeft(-1)", 0, {"姓名", "语文", "数学"}, "-1"},
      {"MoveRight(3)", 0, {"姓名", "语文", "数学"}, "3"},
      {"DeleteField(3)", 0, {"姓名", "语文", "数学"}, "3"},
      {"DeleteField(-2)", 0, {"姓名", "语文", "数学"}, "-2"},
      {"DeleteField(x)", 0, {"姓名", "语文", "数学"}, "x"},
      {"DeleteField(99999999999)", 0, {"姓名", "语文", "数学"}, "99999999999"},
      {"InsertFieldBefor(4,物理,N,5,1,100,)", 0, {"姓名", "语文", "数学"}, "4,物理,N,5,1,100,,"},
      {"InsertFieldAfter(3,物理,N,5,1,100,)", 0, {"姓名", "语文", "数学"}, "3,物理,N,5,1,100,,"},
      {"InsertFieldAfter(-1,物理,N,5,1,100,)", 0, {"姓名", "语文", "数学"}, "-1,物理,N,5,1,100,,"},
      {"ModiField(3,国语,N,5,1,150,)", 0, {"姓名", "语文", "数学"}, "3,国语,N,5,1,150,,"},
      {"ModiField(-1,国语,N,5,1,150,)", 0, {"姓名", "语文", "数学"}, "-1,国语,N,5,1,150,,"},
      // A name or a full score no field-edit door takes.
      {"InsertFieldAfter(1,A+B,N,5,1,100,)", 0, {"姓名", "语文", "数学"}, Refused("+")},
      {"InsertFieldAfter(1,一二三四五六七八九十,N,5,1,100,)", 0, {"姓名", "语文", "数学"}, "字段名不能超过19个字节!"},
      {"InsertFieldAfter(1,物理,N,5,1,99999999999999999999,)", 0, {"姓名", "语文", "数学"}, kPhysicsFull},
      {"InsertFieldAfter(1,物理,N,5,1,120.25,)", 0, {"姓名", "语文", "数学"}, kPhysicsFull},
      {"ModiField(1,语=文,N,5,1,150,)", 1, {"姓名", "语文", "数学"}, Refused("=")},
      // A name a condition or formula would read as a number or as its own sign.
      {"InsertFieldAfter(1,60,N,5,1,100,)", 0, {"姓名", "语文", "数学"}, kNumberName},
      {"InsertFieldAfter(1,物理或历史,N,5,1,100,)", 0, {"姓名", "语文", "数学"}, Refused("或")},
      {"ModiField(1,８０,N,5,1,150,)", 1, {"姓名", "语文", "数学"}, kNumberName},
      {"ModiField(1,语文＋数学,N,5,1,150,)", 1, {"姓名", "语文", "数学"}, Refused("＋")},
      {"InsertFieldAfter(1,数学（文）,N,5,1,100,)", 1, {"姓名", "语文", "数学（文）", "数学"}, ""},
      {"ModiField(1,语文,N,5,1,-5,)", 1, {"姓名", "语文", "数学"}, "语文的满分只能填0到9999.9之间的数，最多1位小数!"},
  };
  for (const auto& c : cases) {
    CMyDoc d;
    ScriptedHost h;
    d.SetHost(&h);
    ASSERT_EQ(d.OnFileNew(), 1);
    d.m_bModified = 0;
    ui.messages.clear();
    EXPECT_EQ(d.ExecuteCommand(c.command), c.result) << c.command;
    std::vector<std::string> names;
    for (const auto& f : d.GetCurGrade()->m_fields) names.push_back(f->m_szName);
    EXPECT_EQ(names, c.fields) << c.command;
    EXPECT_EQ(ui.messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.command;
    const bool changed = c.fields != std::vector<std::string>{"姓名", "语文", "数学"};
    EXPECT_EQ(d.m_bModified, changed ? 1 : 0) << c.command;
    // Every class keeps one column and one teacher per field.
    const CCjTable* cls = d.GetCurGrade()->GetClass(2);
    EXPECT_EQ(cls->GetColumnCount(), static_cast<int>(c.fields.size())) << c.command;
    EXPECT_EQ(cls->m_teachers.size(), c.fields.size()) << c.command;
  }
}

TEST_F(VelmarDocTest, FieldEditsReloadTheClassGridUnlessOnlyTheFormulaChanged) {
  NewDocument();
  EXPECT_EQ(doc.ExecuteCommand("InsertFieldAfter(2,总分,N,5,1,300,=语文+数学)"), 1);
  EXPECT_TRUE(host.Called("ReloadClassGrid"));
  EXPECT_EQ(doc.GetCurGrade()->GetField(3)->m_szFormula, "=语文+数学");
  host.calls.clear();
  doc.m_bModified = 0;
  EXPECT_EQ(doc.ExecuteCommand("ModiField(3,总分,N,5,1,300,=语文)"), 1);
  EXPECT_EQ(doc.GetCurGrade()->GetField(3)->m_szFormula, "=语文");
  EXPECT_FALSE(host.Called("ReloadClassGrid"));
  EXPECT_EQ(doc.m_bModified, 1);  // the formula is stored in the file
}

// A class no grid shows gets the results of a new or changed formula too.
TEST_F(VelmarDocTest, FieldEditsRecalculateEveryClassOfTheGrade) {
  FillTestGrade(doc, 0, {0, 1});
  doc.m_nCurGrade = 0;
  CGradeCj& grade = *doc.GetGrade(0);
  grade.m_nCurClass = 0;
  EXPECT_EQ(doc.ExecuteCommand("InsertFieldAfter(2,总分,N,5,1,300,=语文+数学)"), 1);
  const CCjTable& hidden = *grade.GetClass(1);
  EXPECT_EQ(hidden.GetText(0, 1), "72");
  EXPECT_EQ(hidden.GetText(0, 2), "77");
  EXPECT_EQ(hidden.GetText(0, 3), "149.0");
  host.calls.clear();
  EXPECT_EQ(doc.ExecuteCommand("ModiField(3,总分,N,5,1,300,=语文)"), 1);
  EXPECT_EQ(hidden.GetText(0, 3), "72.0");
  EXPECT_TRUE(host.Called("ReloadClassGrid"));  // the shown class changed as well
}

// 物理, 物理2, 化学 and the formula columns that read them, in 一年级 (1)班.
class SubjectFormulaTest : public VelmarDocTest {
 protected:
  enum { kName, kPhysics, kPhysics2, kChemistry, kTotal, kLevel, kRank };
  SubjectFormulaTest() {
    CGradeCj& g = *doc.GetGrade(0);
    g.AddFieldCopy(CFieldRecord("姓名", 8));
    g.AddFieldCopy(CFieldRecord("物理", 5, 1, 100));
    g.AddFieldCopy(CFieldRecord("物理2", 5, 1, 100));
    g.AddFieldCopy(CFieldRecord("化学", 5, 1, 100));
    const char* const formulas[][2] = {
        {"总分", "=物理+物理2+化学"},
        {"等级", "=if(物理>=70,\"物理好\",\"物理差\")"},
        {"排名", "=index(物理)"},
    };
    for (const auto& f : formulas) {
      CFieldRecord record(f[0], 6);
      if (f[0] == std::string("总分")) record = CFieldRecord(f[0], 5, 1, 300);
      record.SetFormula(f[1]);
      g.AddFieldCopy(record);
    }
    AddTestClass(g, 0, 3);
    doc.m_nCurGrade = 0;
    formula::RecalcGrade(g);
    grade = &g;
  }
  std::vector<std::vector<std::string>> Cells() const {
    std::vector<std::vector<std::string>> rows;
    const CCjTable& cls = *grade->GetClass(0);
    for (int r = 0; r < cls.GetRowCount(); ++r) {
      rows.emplace_back();
      for (int c = 0; c < cls.GetColumnCount(); ++c) rows.back().push_back(cls.GetText(r, c));
    }
    return rows;
  }
  std::vector<std::string> Formulas() const {
    std::vector<std::string> texts;
    for (const auto& f : grade->m_fields) texts.push_back(f->m_szFormula);
    return texts;
  }
  CGradeCj* grade = nullptr;
};

// A renamed subject is renamed in every formula that reads it, so that no
// result changes.
TEST_F(SubjectFormulaTest, RenamingASubjectRenamesItInTheFormulas) {
  const auto before = Cells();
  ASSERT_NE(before[0][kTotal], "");
  EXPECT_EQ(doc.ExecuteCommand("ModiField(1,理综,N,5,1,100,)"), 1);
  EXPECT_EQ(grade->GetField(kPhysics)->m_szName, "理综");
  EXPECT_EQ(Formulas(), (std::vector<std::string>{"", "", "", "", "=理综+物理2+化学",
                                                  "=if(理综>=70,\"物理好\",\"物理差\")", "=index(理综)"}));
  EXPECT_EQ(Cells(), before);
  // The class-analysis template follows; its titles row stays.
  const CDataTable& tpl = *grade->m_pClassTemplate;
  EXPECT_EQ(tpl.GetText(1, 0), "理综");
  EXPECT_EQ(tpl.GetText(1, 1), "sum(理综)");
  EXPECT_EQ(tpl.GetText(1, 5), "count(理综>=80)");
  EXPECT_EQ(tpl.GetText(2, 1), "sum(物理2)");
  EXPECT_TRUE(host.Called("FieldsChanged"));
  EXPECT_TRUE(ui.messages.empty());
}

// "=if(物理>=60,"A…",if(物理>=40,"B…","差"))" with its texts filled out so
// that renaming 物理 to 物理学科 makes it `bytes` GBK bytes long.
std::string IfFormulaRenamedTo(std::size_t bytes) {
  const std::size_t frame = core::GbkLength("=if(物理学科>=60,\"\",if(物理学科>=40,\"\",\"差\"))");
  const std::size_t fill = bytes - frame;
  const std::string a(std::min<std::size_t>(fill, formula::CFormulaEngine::kResultBytes), 'A'), b(fill - a.size(), 'B');
  return "=if(物理>=60,\"" + a + "\",if(物理>=40,\"" + b + "\",\"差\"))";
}

// A rename that would make a formula too long to compute or to keep changes
// nothing (a kept formula would be cut); one that just fits goes through.
TEST_F(SubjectFormulaTest, RenameThatBreaksAFormulaIsRefused) {
  std::string sum = "=物理";
  std::string spaced = "=物 理";  // read as sum, since the engine removes the blanks
  for (int i = 0; i < 17; ++i) {
    sum += "+物理";
    spaced += "+物 理";
  }
  struct Case {
    const char* what;
    int field;
    std::string formula;
    const char* fault;  // empty: the rename goes through
  };
  const Case cases[] = {
      {"sum beyond the expression limit", kTotal, sum, "算式太长（最多98个字节）"},
      {"sum with blanks inside the names", kTotal, spaced, "算式太长（最多98个字节）"},
      {"condition of 200 bytes", kLevel, IfFormulaRenamedTo(200), "公式太长（最多199个字节）"},
      {"condition of 199 bytes", kLevel, IfFormulaRenamedTo(199), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.messages.clear();
    CFieldRecord& field = *grade->GetField(c.field);
    const std::string kept = field.m_szFormula;
    field.SetFormula(c.formula);
    ASSERT_EQ(field.m_szFormula, c.formula);
    EXPECT_EQ(doc.ExecuteCommand("ModiField(1,物理学科,N,5,1,100,)"), 1);
    if (*c.fault) {
      EXPECT_EQ(grade->GetField(kPhysics)->m_szName, "物理");
      EXPECT_EQ(field.m_szFormula, c.formula);
      EXPECT_EQ(ui.messages, std::vector<std::string>{"改名后“" + field.m_szName + "”的计算公式有误：" + c.fault +
                                                      "\n\n字段没有改名!"});
    } else {
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_EQ(field.m_szFormula, formula::RenameField(c.formula, "物理", "物理学科"));
      EXPECT_EQ(core::GbkLength(field.m_szFormula), CFieldRecord::kFormulaBytes);
      EXPECT_EQ(doc.ExecuteCommand("ModiField(1,物理,N,5,1,100,)"), 1);
      EXPECT_EQ(field.m_szFormula, c.formula);
    }
    field.SetFormula(kept);
  }
}

// Deleting a subject that formulas read asks first, naming them; 否 deletes
// nothing.
TEST_F(SubjectFormulaTest, DeletingASubjectThatFormulasReadAsksFirst) {
  const auto before = Cells();
  const std::string question =
      "“总分”、“等级”、“排名”的计算公式用到了“物理”，删除后这些公式将不再计算“物理”。\n\n是否仍要删除“物理”?";
  ui.answers = {IUserInterface::IDNO};
  EXPECT_EQ(doc.ExecuteCommand("DeleteField(1)"), 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>{question});
  EXPECT_EQ(grade->GetFieldCount(), 7);
  EXPECT_EQ(Cells(), before);
  EXPECT_EQ(doc.m_bModified, 0);

  ui.messages.clear();
  ui.answers = {IUserInterface::IDYES};
  EXPECT_EQ(doc.ExecuteCommand("DeleteField(3)"), 1);  // 化学, read by 总分 only
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(grade->GetField(3)->m_szName, "总分");

  ui.messages.clear();
  EXPECT_EQ(doc.ExecuteCommand("DeleteField(0)"), 1);  // 姓名: no formula reads it
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(grade->GetField(0)->m_szName, "物理");
}

// A file may already hold two fields of one name: formulas read the last.
// Renaming either keeps every result; no door makes a second one.
class TwoFieldsOfOneNameTest : public VelmarDocTest {
 protected:
  TwoFieldsOfOneNameTest() {
    CGradeCj& g = *doc.GetGrade(0);
    g.AddFieldCopy(CFieldRecord("姓名", 8));
    g.AddFieldCopy(CFieldRecord("物理", 5, 1, 100));
    g.AddFieldCopy(CFieldRecord("物理", 5, 1, 100));
    CFieldRecord total("总分", 5, 1, 200);
    total.SetFormula("=物理+0");
    g.AddFieldCopy(total);
    AddTestClass(g, 0, 1);
    g.GetClass(0)->SetText(0, 1, "10");
    g.GetClass(0)->SetText(0, 2, "90");
    doc.m_nCurGrade = 0;
    formula::RecalcGrade(g);
    grade = &g;
  }
  std::string Total() const { return grade->GetClass(0)->GetText(0, 3); }
  CGradeCj* grade = nullptr;
};

TEST_F(TwoFieldsOfOneNameTest, RenamingEitherKeepsTheResults) {
  ASSERT_EQ(Total(), "90.0");
  for (int renamed : {1, 2}) {
    SCOPED_TRACE(renamed);
    CGradeCj& g = *grade;
    g.GetField(1)->SetName("物理");
    g.GetField(2)->SetName("物理");
    g.GetField(3)->SetFormula("=物理+0");
    EXPECT_EQ(doc.ExecuteCommand("ModiField(" + std::to_string(renamed) + ",理综,N,5,1,100,)"), 1);
    EXPECT_EQ(g.GetField(renamed)->m_szName, "理综");
    EXPECT_EQ(Total(), "90.0");
    EXPECT_EQ(g.GetField(3)->m_szFormula, renamed == 2 ? "=理综+0" : "=物理+0");
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST_F(TwoFieldsOfOneNameTest, NoDoorMakesAnotherFieldOfATakenName) {
  const std::string taken = "已有名为“物理”的字段，字段名不能重复!";
  EXPECT_EQ(doc.ExecuteCommand("InsertFieldAfter(0,物 理,N,5,1,100,)"), 0);
  EXPECT_EQ(doc.ExecuteCommand("ModiField(3,物理,N,5,1,100,)"), 1);
  EXPECT_EQ(doc.InsertField(0, std::make_unique<CFieldRecord>("总分", 5)), 0);
  EXPECT_EQ(ui.messages, (std::vector<std::string>{taken, taken, "已有名为“总分”的字段，字段名不能重复!"}));
  EXPECT_EQ(grade->GetFieldCount(), 4);
  EXPECT_EQ(grade->GetField(3)->m_szName, "总分");
  // A field of the file's two keeps its name through another change.
  ui.messages.clear();
  EXPECT_EQ(doc.ExecuteCommand("ModiField(1,物理,N,6,1,120,)"), 1);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(grade->GetField(1)->m_dFullScore, 120.0);
}

// A full score with decimals the field holds travels whole; one a file
// holds beyond the rule stays while the field is otherwise changed.
TEST_F(VelmarDocTest, FullScoresThroughTheFieldCommands) {
  NewDocument();
  CGradeCj& grade = *doc.GetCurGrade();
  EXPECT_EQ(doc.ExecuteCommand("ModiField(1,语文,N,5,1,120.5,)"), 1);
  EXPECT_EQ(grade.GetField(1)->m_dFullScore, 120.5);
  grade.GetField(2)->m_dFullScore = 1e20;
  EXPECT_EQ(doc.ExecuteCommand("ModiField(2,算术,N,5,1," + FormatFullScore(1e20) + ",)"), 1);
  EXPECT_EQ(grade.GetField(2)->m_szName, "算术");
  EXPECT_EQ(grade.GetField(2)->m_dFullScore, 1e20);
  EXPECT_TRUE(ui.messages.empty());
  // A new width judges it again.
  EXPECT_EQ(doc.ExecuteCommand("ModiField(2,算术,N,6,1," + FormatFullScore(1e20) + ",)"), 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"算术的满分只能填0到99999.9之间的数，最多1位小数!"});
  EXPECT_EQ(grade.GetField(2)->m_nWidth, 5);
}

// A field named 60 would turn the class analysis's own count(物理>=60) into
// a comparison with that empty field: 及格数 2 of 3 would read 3 of 3.
TEST_F(VelmarDocTest, NoNewFieldNameReadsAsTheNumberOfACondition) {
  host.wizardExtra = {CFieldRecord("物理", 5, 1, 100)};
  NewDocument();
  CGradeCj& grade = *doc.GetCurGrade();
  CCjTable& cls = *grade.GetClass(grade.m_nCurClass);
  const CDataTable& analysis = *grade.m_pClassTemplate;
  const std::string pass = analysis.GetText(3, 7), rate = analysis.GetText(3, 8);
  ASSERT_EQ(pass, "count(物理>=60)");
  const char* const scores[] = {"70", "65", "50"};
  for (int r = 0; r < 3; ++r) cls.SetText(r, 3, scores[r]);
  EXPECT_EQ(doc.ExecuteCommand("InsertFieldAfter(3,60,N,5,1,100,)"), 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{kNumberName});
  EXPECT_EQ(grade.FindField("60"), -1);
  EXPECT_EQ(cls.EvalFormula(pass), "2");
  EXPECT_EQ(cls.EvalFormula(rate), "66.7 %");
}

// A name a file already holds stays while the field is otherwise changed;
// only a new name must be one every reader can read.
TEST_F(VelmarDocTest, AStoredNameNoDoorTakesNowIsKept) {
  NewDocument();
  CGradeCj& grade = *doc.GetCurGrade();
  grade.GetField(1)->SetName("60");
  grade.GetField(2)->SetName("A<B");
  EXPECT_EQ(doc.ExecuteCommand("ModiField(1,60,N,5,1,120,)"), 1);
  EXPECT_EQ(doc.ExecuteCommand("ModiField(2,A<B,N,6,1,150,)"), 1);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(grade.GetField(1)->m_dFullScore, 120.0);
  EXPECT_EQ(grade.GetField(2)->m_nWidth, 6);
  EXPECT_EQ(doc.ExecuteCommand("ModiField(2,A>B,N,6,1,150,)"), 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>{Refused(">")});
  EXPECT_EQ(grade.GetField(2)->m_szName, "A<B");
}

// The fields a new file gets pass the same rules.
TEST_F(VelmarDocTest, NewFileRefusesFieldsNoOtherDoorTakes) {
  for (const CFieldRecord& extra :
       {CFieldRecord("物 理", 5, 1, 100), CFieldRecord("语,文", 5, 1, 100), CFieldRecord("A+B", 5, 1, 100),
        CFieldRecord("语文", 5, 1, 100), CFieldRecord("物理", 5, 1, 100000)}) {
    SCOPED_TRACE(extra.m_szName);
    CMyDoc d;
    ScriptedHost h;
    h.wizardExtra = {extra};
    d.SetHost(&h);
    ui.messages.clear();
    EXPECT_EQ(d.OnFileNew(), 0);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(d.m_strPath, "");
    EXPECT_EQ(d.GetGrade(6)->GetFieldCount(), 0);
  }
}

TEST(FieldNames, OneNamePerField) {
  const std::vector<std::string> others{"姓名", "数学"};
  const struct {
    const char* typed;
    const char* kept;
    std::string fault;
  } cases[] = {
      {"物理", "", ""},
      {"数学", "", "已有名为“数学”的字段，字段名不能重复!"},
      {"\u3000数学 ", "", "已有名为“数学”的字段，字段名不能重复!"},
      {"数学", "数学", ""},  // a name held twice by a file may stay
      {" \u3000", "", "字段名不能为空!"},
      {"", "", "字段名不能为空!"},
      {"数学（文）", "", ""},  // full-width brackets, digits and letters are a name's own
      {"物理２", "", ""},
      {"英语Ａ", "", ""},
      {"一二三四五六七八九x", "", ""},  // 19 bytes
      {"一二三四五六七八九十", "", "字段名不能超过19个字节!"},
      {"A+B", "A+B", Refused("+")},  // what no formula reads, also when kept
      // What a condition or formula reads as a number.
      {"60", "", kNumberName},
      {"８０", "", kNumberName},
      {"90.5", "", kNumberName},
      {".5", "", kNumberName},
      {"1e2", "", kNumberName},
      {"1E5", "", kNumberName},
      {"１２３４５６", "", kNumberName},
      {"1234567890123456789", "", kNumberName},  // more digits than a double keeps, still a number
      {"60", "60", ""},                          // a stored name stays
      {"60分", "", ""},
      {"2023级", "", ""},
      {"1e", "", ""},
      {"e5", "", ""},
      {"１ｅ２", "", ""},
      {"1.2.3", "", ""},
      // What a condition or formula reads as its own sign, in either width.
      {"物理或历史", "", Refused("或")},
      {"语文且数学", "", Refused("且")},
      {"A>B", "", Refused(">")},
      {"语＋文", "", Refused("＋")},
      {"物理或历史", "物理或历史", ""},
      {"A<B", "A<B", ""},
      {"A#B", "A#B", ""},
      {"A#B", "A#", Refused("#")},
      // The first sign of the name is told, blanks of either width as one.
      {"A<B=C", "", Refused("<")},
      {"物 理", "", "字段名不能含有空格!"},
      {"物\u3000理", "", "字段名不能含有空格!"},
      {"物\t理", "", "字段名不能含有控制字符!"},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckFieldName(c.typed, others, c.kept), c.fault) << c.typed;
  // What a formula, a condition or a field-definition text would read as
  // its own, each named by the message that refuses it; the engine's end
  // mark # among them.
  for (const char* inner : {",",  "(",  ")",  "+",  "-",  "*", "/",  "=", "#",  "<",  ">",  "\"", "“", "”", "＂", "且",
                            "或", "，", "＋", "－", "＊", "×", "／", "÷", "＝", "＜", "＞", "≥",  "≤", "≧", "≦"}) {
    const std::string name = std::string("语") + inner + "文";
    EXPECT_EQ(CheckFieldName(name, others), Refused(inner)) << name;
    EXPECT_EQ(FieldNameSignIn(name), inner) << name;
  }
  // Full-width brackets, digits, letters and the other marks of a name.
  for (const char* inner : {"（", "）", "２", "Ａ", "ｅ", "．", "·", "_", ".", "、", "：", "【"}) {
    const std::string name = std::string("语") + inner + "文";
    EXPECT_EQ(CheckFieldName(name, others), "") << name;
  }
}

// A file that holds names older versions took: 60 and 物理或历史, beside
// 语文 (full score 100, so the class analysis counts 语文>=60 as 及格) and
// a level column. Three students: 甲 70, 乙 50, 丙 65 in 语文.
class OlderNamesTest : public VelmarDocTest {
 protected:
  enum { kName, kChinese, kSixty, kChoice, kLevel };

  void SetUp() override {
    CMyDoc src;
    CGradeCj& g = *src.GetGrade(0);
    g.AddFieldCopy(CFieldRecord("姓名", 8));
    for (const char* name : {"语文", "60", "物理或历史"}) g.AddFieldCopy(CFieldRecord(name, 5, 1, 100));
    CFieldRecord level("等级", 6);
    level.SetFormula("=if(语文>=60,\"及格\",\"不及格\")");
    g.AddFieldCopy(level);
    auto table = std::make_unique<CCjTable>();
    table->SetColumnCount(g.GetFieldCount());
    const char* const rows[][4] = {{"甲", "70", "80", "90"}, {"乙", "50", "90", "40"}, {"丙", "65", "30", "70"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) table->SetText(r, c, rows[r][c]);
    g.AttachClass(std::move(table), 0);
    src.m_nCurGrade = 0;
    const std::string path = dir.File("older.cj");
    ASSERT_EQ(src.WriteGradeFile(path), 1);
    ASSERT_EQ(doc.OpenFile(path), 1);
    grade = doc.GetCurGrade();
    ASSERT_NE(grade, nullptr);
    cls = grade->GetClass(0);
    ui.messages.clear();
  }
  // The class analysis of the class, as the report shows it.
  std::vector<std::string> AnalysisRow(int row) {
    cls->EvalClassTemplate();
    std::vector<std::string> texts;
    for (int c = 0; c < cls->m_pResult->GetColumnCount(); ++c) texts.push_back(cls->m_pResult->GetText(row, c));
    return texts;
  }
  std::vector<std::string> TemplateRow(int row) {
    std::vector<std::string> texts;
    const CDataTable& tpl = *grade->m_pClassTemplate;
    for (int c = 0; c < tpl.GetColumnCount(); ++c) texts.push_back(tpl.GetText(row, c));
    return texts;
  }

  CGradeCj* grade = nullptr;
  CCjTable* cls = nullptr;
};

// 60 written in a condition or formula is the number, not the field 60: by
// hand 2 of 3 pass 语文, and 乙 with 50 does not.
TEST_F(OlderNamesTest, ANumberReadsAsTheNumberWhereAFieldBearsItsName) {
  ASSERT_EQ(TemplateRow(1)[7], "count(语文>=60)");
  const std::vector<std::string> chinese = AnalysisRow(1);
  EXPECT_EQ(chinese[7], "2");
  EXPECT_EQ(chinese[8], "66.7 %");
  EXPECT_EQ(cls->FilterRows("语文>=60"), 2);
  ASSERT_TRUE(formula::RecalcGrade(*grade));
  EXPECT_EQ(cls->GetText(0, kLevel), "及格");
  EXPECT_EQ(cls->GetText(1, kLevel), "不及格");
  EXPECT_EQ(cls->GetText(2, kLevel), "及格");
}

// Renaming the field 60 through 修改科目 rewrites what reads the field -
// its own row of the class analysis - and keeps every threshold 60.
TEST_F(OlderNamesTest, RenamingSixtyKeepsTheThresholds) {
  EXPECT_EQ(doc.ExecuteCommand("ModiField(2,体育,N,5,1,100,)"), 1);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(grade->GetField(kSixty)->m_szName, "体育");
  EXPECT_EQ(grade->GetField(kLevel)->m_szFormula, "=if(语文>=60,\"及格\",\"不及格\")");
  EXPECT_EQ(TemplateRow(1)[7], "count(语文>=60)");
  EXPECT_EQ(TemplateRow(1)[8], "per(语文>=60)");
  EXPECT_EQ(TemplateRow(2), (std::vector<std::string>{"体育", "sum(体育)", "aver(体育)", "max(体育)", "min(体育)",
                                                      "count(体育>=80)", "per(体育>=80)", "count(体育>=60)",
                                                      "per(体育>=60)", "count(体育<40)", "per(体育<40)"}));
  EXPECT_EQ(AnalysisRow(1)[7], "2");
  // 体育 80, 90, 30.
  EXPECT_EQ(AnalysisRow(2), (std::vector<std::string>{"体育", "200.0", "66.67", "90", "30", "2", "66.7 %", "2",
                                                      "66.7 %", "1", "33.3 %"}));
}

// A name a condition splits keeps blank counts until it is renamed; the
// rename takes its row of the class analysis along, which then counts.
TEST_F(OlderNamesTest, RenamingANameAConditionSplitsTakesItsRowAlong) {
  EXPECT_EQ(AnalysisRow(3)[7], "");
  EXPECT_EQ(doc.ExecuteCommand("ModiField(3,选科,N,5,1,100,)"), 1);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(TemplateRow(3), (std::vector<std::string>{"选科", "sum(选科)", "aver(选科)", "max(选科)", "min(选科)",
                                                      "count(选科>=80)", "per(选科>=80)", "count(选科>=60)",
                                                      "per(选科>=60)", "count(选科<40)", "per(选科<40)"}));
  // 选科 90, 40, 70.
  EXPECT_EQ(AnalysisRow(3), (std::vector<std::string>{"选科", "200.0", "66.67", "90", "40", "1", "33.3 %", "2",
                                                      "66.7 %", "0", "0.0 %"}));
  // The other rows stay as they were.
  EXPECT_EQ(TemplateRow(1)[0], "语文");
  EXPECT_EQ(TemplateRow(2)[0], "60");
}

// No formula reads the field 60 where it writes the number: deleting the
// field asks about none, takes its own row of the class analysis away and
// leaves the thresholds 60 of the other rows.
TEST_F(OlderNamesTest, DeletingSixtyLeavesTheThresholds) {
  EXPECT_TRUE(grade->FieldsNaming(kSixty).empty());
  EXPECT_EQ(grade->DeleteField(kSixty), 1);
  EXPECT_EQ(TemplateRow(1)[7], "count(语文>=60)");
  EXPECT_EQ(TemplateRow(1)[8], "per(语文>=60)");
  EXPECT_EQ(TemplateRow(2)[0], "物理或历史");
  EXPECT_EQ(grade->m_pClassTemplate->GetRowCount(), 3);
}

TEST_F(VelmarDocTest, FieldCommandsNeedACurrentGrade) {
  EXPECT_EQ(doc.ExecuteCommand("MoveLeft(1)"), 0);
  EXPECT_EQ(doc.MoveFieldLeft(1), 0);
  EXPECT_EQ(doc.InsertField(0, std::make_unique<CFieldRecord>("x", 2)), 0);
}

}  // namespace

// The current class (一年级 (1)班, 3 students) given a grade, slot, number
// of students and head teacher. 二年级 has the same fields and (1)班, 三年级
// other fields and (1)班, 四年级 nothing, 五年级 other fields but no class.
TEST_F(VelmarDocTest, ClassProperties) {
  struct Case {
    const char* what;
    int grade, slot, count;
    const char* teacher;
    int result;
    const char* message;
    int atGrade, atSlot, rows;  // where the class ends up
  };
  const std::string longName(256, 'x');
  const Case cases[] = {
      {"nothing changed", 0, 0, 3, "班主任0", CMyDoc::CLASS_UNCHANGED, "", 0, 0, 3},
      {"more students", 0, 0, 5, "班主任0", CMyDoc::CLASS_CHANGED, "", 0, 0, 5},
      {"fewer students", 0, 0, 2, "班主任0", CMyDoc::CLASS_CHANGED, "", 0, 0, 2},
      {"head teacher", 0, 0, 3, "王老师", CMyDoc::CLASS_CHANGED, "", 0, 0, 3},
      {"the same head teacher with blanks around", 0, 0, 3, " 班主任0　", CMyDoc::CLASS_UNCHANGED, "", 0, 0, 3},
      {"free slot", 0, 4, 3, "班主任0", CMyDoc::CLASS_CHANGED, "", 0, 4, 3},
      {"taken slot", 0, 1, 2, "王老师", CMyDoc::CLASS_REFUSED, "一年级(2)班己存在", 0, 0, 3},
      {"grade with the same fields", 1, 3, 4, "王老师", CMyDoc::CLASS_CHANGED, "", 1, 3, 4},
      {"taken slot of another grade", 1, 0, 3, "班主任0", CMyDoc::CLASS_REFUSED, "二年级(1)班己存在", 0, 0, 3},
      {"grade with other fields", 2, 5, 2, "王老师", CMyDoc::CLASS_REFUSED, "三年级的科目与本班不同，不能转入该年级!",
       0, 0, 3},
      {"empty grade", 3, 0, 3, "班主任0", CMyDoc::CLASS_CHANGED, "", 3, 0, 3},
      {"grade with fields but no class", 4, 2, 3, "班主任0", CMyDoc::CLASS_CHANGED, "", 4, 2, 3},
      {"no such grade", 12, 0, 3, "班主任0", CMyDoc::CLASS_REFUSED, "", 0, 0, 3},
      {"no such slot", 0, 50, 3, "班主任0", CMyDoc::CLASS_REFUSED, "", 0, 0, 3},
      {"no students", 0, 0, 0, "班主任0", CMyDoc::CLASS_REFUSED, "", 0, 0, 3},
      {"as many students as the wizard gives", 0, 0, 2000, "班主任0", CMyDoc::CLASS_CHANGED, "", 0, 0, 2000},
      {"too many students", 0, 0, 2001, "班主任0", CMyDoc::CLASS_REFUSED, "", 0, 0, 3},
      {"head teacher too long", 0, 0, 2, longName.c_str(), CMyDoc::CLASS_REFUSED, "班主任姓名太长!", 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.messages.clear();
    ScriptedHost calls;
    CMyDoc d;
    d.SetHost(&calls);
    FillTestGrade(d, 0, {0, 1});
    FillTestGrade(d, 1, {0});
    FillTestGrade(d, 2, {0});
    d.GetGrade(2)->AddFieldCopy(CFieldRecord("英语", 5, 1, 150));
    FillTestGrade(d, 4, {});
    d.GetGrade(4)->DeleteField(2);
    d.m_nCurGrade = 0;
    d.m_strPath = "新文件";
    CGradeCj& first = *d.GetGrade(0);
    first.m_nCurClass = 0;
    CCjTable* table = first.GetClass(0);
    const std::vector<std::string> row0 = {table->GetText(0, 0), table->GetText(0, 1), table->GetText(0, 2)};

    EXPECT_EQ(d.ApplyClassProperties(c.grade, c.slot, c.count, c.teacher), c.result);
    EXPECT_EQ(ui.messages, c.message[0] ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    CGradeCj& at = *d.GetGrade(c.atGrade);
    ASSERT_EQ(at.GetClass(c.atSlot), table);
    EXPECT_EQ(table->GetRowCount(), c.rows);
    EXPECT_EQ((std::vector<std::string>{table->GetText(0, 0), table->GetText(0, 1), table->GetText(0, 2)}), row0);
    for (int r = 3; r < table->GetRowCount(); ++r) EXPECT_EQ(table->GetText(r, 1), "");
    EXPECT_EQ(table->m_strLabel, "(" + std::to_string(c.atSlot + 1) + ")班");
    EXPECT_EQ(table->m_nClassNo, c.atSlot);
    EXPECT_EQ(table->m_pGrade, &at);
    EXPECT_EQ(table->GetFieldCount(), 3);
    EXPECT_EQ(at.m_nCurClass, c.atSlot);
    EXPECT_EQ(d.m_nCurGrade, c.atGrade);
    const bool changed = c.result == CMyDoc::CLASS_CHANGED;
    EXPECT_EQ(table->m_strHeadTeacher, changed ? c.teacher : "班主任0");
    EXPECT_EQ(d.m_bModified, changed ? 1 : 0);
    EXPECT_EQ(calls.Called("RefreshTree"), changed);
    EXPECT_EQ(calls.Called("ShowCurrentTable"), changed);
    if (c.atGrade != 0 || c.atSlot != 0) {
      EXPECT_EQ(first.GetClass(0), nullptr);
    }
    int count = 0;
    for (int s = 0; s < CGradeCj::kSlots; ++s) count += at.GetClass(s) ? 1 : 0;
    EXPECT_EQ(at.m_nClassCount, count);
  }
}

TEST_F(VelmarDocTest, ClassMovedToAnotherGrade) {
  FillTestGrade(doc, 0, {0, 3, 7});
  doc.m_nCurGrade = 0;
  doc.GetGrade(0)->m_nCurClass = 0;
  doc.GetGrade(0)->GetField(1)->SetBands("--100--50--");
  ASSERT_EQ(doc.ApplyClassProperties(3, 9, 3, "班主任0"), CMyDoc::CLASS_CHANGED);
  // The grade it left shows its lowest class.
  EXPECT_EQ(doc.GetGrade(0)->m_nClassCount, 2);
  EXPECT_EQ(doc.GetGrade(0)->m_nCurClass, 3);
  // The empty grade took copies of the fields, with default bands, and
  // built its templates.
  const CGradeCj& to = *doc.GetGrade(3);
  ASSERT_EQ(to.GetFieldCount(), 3);
  EXPECT_NE(to.GetField(1), doc.GetGrade(0)->GetField(1));
  EXPECT_EQ(to.GetField(1)->DiffMask(*doc.GetGrade(0)->GetField(1)), "0000000");
  EXPECT_NE(to.GetField(1)->m_szBands, "--100--50--");
  EXPECT_FALSE(to.GetField(1)->m_szBands.empty());
  EXPECT_TRUE(to.m_pClassTemplate && to.m_pSubjectTemplate && to.m_pTeacherTemplate);
  EXPECT_EQ(to.GetClass(9)->m_teachers.size(), 3u);
  EXPECT_TRUE(host.Called("RebuildBandMenu"));

  // Written and read back, the class is where it was put.
  doc.m_nCurGrade = 3;
  const std::string path = dir.File("moved.cj");
  ASSERT_EQ(doc.WriteGradeFile(path), 1);
  CMyDoc back;
  ASSERT_EQ(back.OpenFile(path), 1);
  EXPECT_EQ(back.GetGrade(0)->m_nClassCount, 2);
  ASSERT_NE(back.GetGrade(3)->GetClass(9), nullptr);
  EXPECT_EQ(back.GetGrade(3)->GetClass(9)->GetText(1, 0), "学生0-1");
}

TEST_F(VelmarDocTest, FilePasswordMarksTheDocument) {
  doc.m_strPath = "新文件";
  EXPECT_EQ(doc.SetFilePassword("密"), 1);
  EXPECT_EQ(doc.m_strPassword, "密");
  EXPECT_EQ(doc.m_bModified, 1);
  // The same password again is no change.
  doc.m_bModified = 0;
  EXPECT_EQ(doc.SetFilePassword("密"), 1);
  EXPECT_EQ(doc.m_bModified, 0);
}
