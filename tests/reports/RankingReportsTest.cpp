// Score bands, top N, the ranking table, student selection, display by
// condition, the query list, regrouping and clearing grades through the real
// main frame: each opens from its command and shows its table; OK stores,
// Cancel writes nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include "platform/ui/CommandIds.h"
#include "platform/ui/PrintDriver.h"
#include "reports/CjSubInfoDefine.h"
#include "reports/ListByCondition.h"
#include "reports/ReportCommands.h"
#include "reports/SelectStudent.h"
#include "reports/SortTable.h"
#include "reports/SqlReportDefine.h"
#include "reports/SubClassDefine.h"
#include "reports/core/TopN.h"
#include "shell/DialogTestSupport.h"
#include "shell/ShellTestSupport.h"

namespace {

// 初一年级 with 学号, 姓名, 语文 (full 100), 数学 (full 100), 总分 (full 200)
// and the classes in `slots`; student r of slot s has the key 200901<s+1 in
// two digits>0<r>, 语文 95 - 10 r - s and 数学 80.
std::string WriteRankingFile(const QTemporaryDir& dir, const std::vector<int>& classSlots, int rows = 3) {
  // The document is built in memory on grade 6, with one table per slot, then written out; an
  // empty string comes back when writing fails. Worked: slot 2, row 1 gives key 2009010301, 语文 95
  // - 10 - 2 = 83 and 总分 163.
  CMyDoc doc;
  CGradeCj& grade = *doc.GetGrade(6);
  grade.AddFieldCopy(CFieldRecord("学号", 10));
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 100));
  grade.AddFieldCopy(CFieldRecord("数学", 5, 1, 100));
  grade.AddFieldCopy(CFieldRecord("总分", 5, 1, 200));
  grade.SetDefaultBands();
  for (int slot : classSlots) {
    auto table = std::make_unique<CCjTable>();
    table->SetColumnCount(grade.GetFieldCount());
    table->SetRowCount(rows);
    for (int r = 0; r < rows; ++r) {
      const int chinese = 95 - 10 * r - slot;
      // The class number is padded to two digits: slot 0 gives "01", slot 9 gives "10".
      const std::string cls = (slot + 1 < 10 ? "0" : "") + std::to_string(slot + 1);
      table->SetText(r, 0, "200901" + cls + "0" + std::to_string(r));
      table->SetText(r, 1, "生" + std::to_string(slot) + std::to_string(r));
      table->SetText(r, 2, std::to_string(chinese));
      table->SetText(r, 3, "80");
      // 总分 is 语文 plus a constant 80, so ranking by 总分 orders students the same way as 语文.
      table->SetText(r, 4, std::to_string(chinese + 80));
    }
    // The tests show slot s labelled (s+1)班; for example, slot 3 appears as (4)班 in
    // topNCountsTheClasses.
    grade.AttachClass(std::move(table), slot);
  }
  // Grade 6 is made current before the file is written.
  doc.m_nCurGrade = 6;
  const std::string path = dir.filePath(QStringLiteral("排名.cj")).toStdString();
  return doc.WriteGradeFile(path) ? path : std::string();
}

// One class of `rows` students whose listed texts are wider than the
// selection list: 学籍号 of 13 digits, four-character names, 性别 and a
// character 排名 beside 总分 (the wizard's usual fields, and 性别).
std::string WriteWideSelectionFile(const QTemporaryDir& dir, int rows) {
  // Same shape as WriteRankingFile, with one class in slot 0, but its texts are chosen to be wide
  // rather than its scores chosen to rank.
  CMyDoc doc;
  CGradeCj& grade = *doc.GetGrade(6);
  grade.AddFieldCopy(CFieldRecord("学籍号", 13));
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  grade.AddFieldCopy(CFieldRecord("性别", 4));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 100));
  grade.AddFieldCopy(CFieldRecord("总分", 5, 1, 100));
  grade.AddFieldCopy(CFieldRecord("排名", 5));
  grade.SetDefaultBands();
  auto table = std::make_unique<CCjTable>();
  table->SetColumnCount(grade.GetFieldCount());
  table->SetRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    // Eleven fixed digits plus a two-digit row number make 13: row 5 gives 2009010100005, row 12
    // gives 2009010100012.
    table->SetText(r, 0, "20090101000" + std::string(r < 10 ? "0" : "") + std::to_string(r));
    table->SetText(r, 1, "欧阳明华");
    table->SetText(r, 2, r % 2 ? "男" : "女");
    // 语文 and 总分 both fall by one per row from 99, so rank order is row order. The 排名 column is
    // never filled.
    table->SetText(r, 3, std::to_string(99 - r));
    table->SetText(r, 4, std::to_string(99 - r));
  }
  grade.AttachClass(std::move(table), 0);
  doc.m_nCurGrade = 6;
  const std::string path = dir.filePath(QStringLiteral("选择.cj")).toStdString();
  return doc.WriteGradeFile(path) ? path : std::string();
}

// Writes the ranking file, then starts the main frame on it with the report commands installed.
// dir is declared first, so it exists before the constructor body writes into it and is destroyed
// after the frame that opened the file.
struct RankingVelmar {
  explicit RankingVelmar(const std::vector<int>& classSlots, int rows = 3) {
    path = WriteRankingFile(dir, classSlots, rows);
    v = std::make_unique<StartedVelmar>(QStringList{QString::fromStdString(path)});
    InstallReportCommands(*v->frame, *v->doc);
  }
  // Always grade 6, the grade the file was written with.
  CGradeCj* grade() const { return v->doc->GetGrade(6); }
  CMainFrame* frame() const { return v->frame; }

  QTemporaryDir dir;
  std::string path;
  std::unique_ptr<StartedVelmar> v;
};

void Click(QAbstractButton* button) { QVERIFY(ClickButton(button)); }

// Types into a grid cell as an input method does (full-width characters
// too) and ends the edit with Enter.
void TypeWideIntoCell(CGridCtrl* grid, int row, int col, const QString& text) {
  // The focus cell is reset first so that the click makes a fresh cell current. The first
  // character goes to the grid to open its in-place editor, and the rest go straight to that
  // editor, which must exist or the helper fails.
  grid->SetFocusCell(CGridCellAddress());
  ClickCell(grid, row, col);
  TypeText(grid, text.left(1));
  QWidget* editor = grid->GetInPlaceEditor();
  QVERIFY(editor);
  TypeText(editor, text.mid(1));
  QTest::keyClick(editor, Qt::Key_Return);
}

// Reads row r across every column as strings, for comparison with whole expected rows.
std::vector<std::string> GridRow(const CGridCtrl* grid, int r) {
  std::vector<std::string> texts;
  for (int c = 0; c < grid->GetColumnCount(); ++c) texts.push_back(grid->GetItemText(r, c));
  return texts;
}

}  // namespace

class RankingReportsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ClearSettings(); }

  // Only one class, in slot 2, so the checks see the rules that depend on how many classes there
  // are.
  void commandsFollowTheirEnablingRules() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar one({2});
    CMainFrame* f = one.frame();
    QVERIFY(f->QueryCommand(ID_BAND_SETTINGS).IsEnabled());
    QVERIFY(!f->QueryCommand(ID_TOP_N).IsEnabled());
    QVERIFY(!f->QueryCommand(ID_BAND_REPORT_FIRST).IsEnabled());  // two classes needed
    QVERIFY(f->QueryCommand(ID_BAND_REPORT_FIRST + 2).IsEnabled());
    for (unsigned id : {ID_RANKING_TABLE, ID_SELECTED_RANKING, ID_SELECT_STUDENTS, ID_LIST_BY_CONDITION,
                        ID_CUSTOM_QUERY, ID_REGROUP_CLASSES, ID_CLEAR_ALL_GRADES})
      QVERIFY(f->QueryCommand(id).IsEnabled());
    // The band submenu lists the subjects.
    QStringList items;
    // The band submenu has one action per subject, in field order: here 语文, 数学, 总分.
    for (QAction* a : f->GetBandMenu()->actions()) items << a->text();
    QCOMPARE(items, (QStringList{QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("总分")}));

    // After the file is closed the table commands turn off, while clearing all grades stays
    // enabled.
    one.v->doc->OnFileClose();
    QVERIFY(!f->QueryCommand(ID_RANKING_TABLE).IsEnabled());
    QVERIFY(!f->QueryCommand(ID_REGROUP_CLASSES).IsEnabled());
    QVERIFY(f->QueryCommand(ID_CLEAR_ALL_GRADES).IsEnabled());
  }

  // Two classes; the first submenu action opens the band count table for 语文, which is read row by
  // row before OK.
  void bandReportFromTheSubmenu() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar r({0, 1});
    std::vector<std::vector<std::string>> rows;
    QString caption;
    WhenModal<CCjSubInfoDefine>([&](CCjSubInfoDefine* dlg) {
      caption = dlg->windowTitle();
      for (int i = 0; i < dlg->GetGrid()->GetRowCount(); ++i) rows.push_back(GridRow(dlg->GetGrid(), i));
      Click(dlg->GetOkButton());
    });
    QAction* chinese = r.frame()->GetBandMenu()->actions().value(0);
    QVERIFY(chinese);
    chinese->trigger();
    QCOMPARE(caption, QStringLiteral("分段统计人数表 [ 科目: 语文 满分: 100]"));
    // Four rows: the header, one per class, and 合计.
    QCOMPARE(rows.size(), std::size_t(4));
    QCOMPARE(rows[0],
             (std::vector<std::string>{"班级", "总人数", "90以上", "80-89", "70-79", "60-69", "50-59", "50以下"}));
    // (1)班: 95 85 75; (2)班: 94 84 74.
    QCOMPARE(rows[1], (std::vector<std::string>{"(1)班", "3", "1", "1", "1", "0", "0", "0"}));
    // 合计 adds both classes: 95 and 94 in 90以上, 85 and 84 in 80-89, 75 and 74 in 70-79.
    QCOMPARE(rows[3], (std::vector<std::string>{"合计", "6", "2", "2", "2", "0", "0", "0"}));
  }

  // GetField(2) is 语文, shown in row 1 of the dialog. The loop cancels first, then repeats the same
  // edits with OK.
  void bandDefinitionsStoreOnOkOnly() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar r({0});
    CFieldRecord* chinese = r.grade()->GetField(2);
    const std::string before = chinese->m_szBands;
    for (bool ok : {false, true}) {
      WhenModal<CCjSubInfoDefine>([&](CCjSubInfoDefine* dlg) {
        QCOMPARE(dlg->GetGrid()->GetItemText(1, 0), std::string("语文"));
        TypeIntoCell(dlg->GetGrid(), 1, 1, QStringLiteral("120"));
        TypeIntoCell(dlg->GetGrid(), 1, 2, QStringLiteral("100-60"));
        Click(ok ? dlg->GetOkButton() : dlg->GetCancelButton());
      });
      QVERIFY(r.frame()->ExecuteCommand(ID_BAND_SETTINGS));
      // After Cancel, both the band text and the full score must be as before.
      if (!ok) {
        QCOMPARE(chinese->m_szBands, before);
        QCOMPARE(chinese->m_dFullScore, 100.0);
      }
    }
    // Only the OK pass stored its values: full score 120 and the band text as typed.
    QCOMPARE(chinese->m_szBands, std::string("100-60"));
    QCOMPARE(chinese->m_dFullScore, 120.0);
  }

  // A full score beyond what the field holds is refused with the subject
  // named and nothing changed; one it holds is kept as typed, shown so
  // again, and an untouched OK keeps it.
  void bandDefinitionsKeepWhatTheFieldHolds() {
    // SettingsImage serves as a snapshot string, so any change to the grade's settings shows up,
    // not only a change to the cell typed.
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar r({0});
    const std::string before = r.grade()->SettingsImage();
    WhenModal<CCjSubInfoDefine>([&](CCjSubInfoDefine* dlg) {
      TypeIntoCell(dlg->GetGrid(), 1, 1, QStringLiteral("99999999999999999999"));
      Click(dlg->GetOkButton());
      QCOMPARE(messages.texts, std::vector<std::string>{"语文的满分只能填0到9999.9之间的数，最多1位小数!"});
      // The refusal keeps the dialog open inside the same handler, so the corrected value can be
      // typed and OK pressed again.
      QVERIFY(dlg->isVisible());
      QCOMPARE(r.grade()->SettingsImage(), before);
      TypeIntoCell(dlg->GetGrid(), 1, 1, QStringLiteral("120.5"));
      Click(dlg->GetOkButton());
    });
    QVERIFY(r.frame()->ExecuteCommand(ID_BAND_SETTINGS));
    QCOMPARE(r.grade()->GetField(2)->m_dFullScore, 120.5);
    WhenModal<CCjSubInfoDefine>([&](CCjSubInfoDefine* dlg) {
      QCOMPARE(dlg->GetGrid()->GetItemText(1, 1), std::string("120.5"));
      Click(dlg->GetOkButton());
    });
    QVERIFY(r.frame()->ExecuteCommand(ID_BAND_SETTINGS));
    QCOMPARE(r.grade()->GetField(2)->m_dFullScore, 120.5);
    // One message in all: neither 120.5 nor the untouched second OK raises one.
    QCOMPARE(messages.texts.size(), std::size_t(1));
  }

  // Full-width numbers are the numbers they show; what is no number keeps
  // the dialog open with the subject named, and nothing changes.
  void bandDefinitionsReadTypedNumbersAndRefuseTheRest() {
    // The dialog stays open through two refusals, each checked against the unchanged
    // SettingsImage, and closes on the third OK.
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar r({0});
    const std::string before = r.grade()->SettingsImage();
    WhenModal<CCjSubInfoDefine>([&](CCjSubInfoDefine* dlg) {
      CGridCtrl* grid = dlg->GetGrid();
      TypeWideIntoCell(grid, 1, 1, QString::fromUtf8("１２０"));
      // 数学's full score is not a number, so the refusal names 数学, even though 语文 was typed first
      // and is valid.
      TypeWideIntoCell(grid, 2, 1, QStringLiteral("abc"));
      Click(dlg->GetOkButton());
      QCOMPARE(messages.texts, std::vector<std::string>{"数学的满分只能填0到9999.9之间的数，最多1位小数!"});
      QVERIFY(dlg->isVisible());
      QCOMPARE(r.grade()->SettingsImage(), before);

      TypeWideIntoCell(grid, 2, 1, QString::fromUtf8("９０"));
      // Commas are not the separator the message asks for, so this band text is refused next.
      TypeWideIntoCell(grid, 1, 2, QStringLiteral("90,80,70,60"));
      Click(dlg->GetOkButton());
      QCOMPARE(messages.texts.back(), std::string("语文的分段信息只能写正整数，用“-”隔开(如90-80-70-60)!"));
      QVERIFY(dlg->isVisible());
      QCOMPARE(r.grade()->SettingsImage(), before);

      // Full-width digits and dashes read as 90-80-70-60, the text checked as stored below.
      TypeWideIntoCell(grid, 1, 2, QString::fromUtf8("９０－８０－７０－６０"));
      Click(dlg->GetOkButton());
    });
    QVERIFY(r.frame()->ExecuteCommand(ID_BAND_SETTINGS));
    // Two refusals in all; the final OK adds no message.
    QCOMPARE(messages.texts.size(), std::size_t(2));
    QCOMPARE(r.grade()->GetField(2)->m_dFullScore, 120.0);
    QCOMPARE(r.grade()->GetField(2)->m_szBands, std::string("90-80-70-60"));
    QCOMPARE(r.grade()->GetField(3)->m_dFullScore, 90.0);
    // Four bounds give five band columns after 班级 and 总人数: 90以上, three ten-point ranges, and 60以下.
    // The handler is installed before the submenu action triggers the report.
    WhenModal<CCjSubInfoDefine>([&](CCjSubInfoDefine* dlg) {
      QCOMPARE(GridRow(dlg->GetGrid(), 0),
               (std::vector<std::string>{"班级", "总人数", "90以上", "80-89", "70-79", "60-69", "60以下"}));
      Click(dlg->GetCancelButton());
    });
    QAction* chinese = r.frame()->GetBandMenu()->actions().value(0);
    QVERIFY(chinese);
    chinese->trigger();
  }

  // A stored band text that cannot be read is said once at opening; its
  // report has no bands, and the settings take it only mended.
  void unreadableStoredBandTextIsSaidOnceAndLeftOut() {
    // The bad band text is written through a separate document in its own scope, so that document
    // is gone before the frame opens the file.
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    std::string path = WriteRankingFile(dir, {0, 1});
    {
      CMyDoc written;
      QCOMPARE(written.OpenFile(path), 1);
      written.GetGrade(6)->GetField(2)->SetBands("90,80,70,60");
      QCOMPARE(written.WriteGradeFile(path), 1);
    }
    StartedVelmar v(QStringList{QString::fromStdString(path)});
    InstallReportCommands(*v.frame, *v.doc);
    // The message at opening names the grade, the subject, the stored text and the reason, and it
    // comes exactly once.
    QCOMPARE(messages.texts,
             std::vector<std::string>{
                 "下列科目的分段信息无法读取，分数段分析表不列它们的分段，请在“统计用分数段设定”中重填：\n"
                 "初一年级 语文“90,80,70,60”：分段信息只能写正整数，用“-”隔开(如90-80-70-60)"});

    std::vector<std::vector<std::string>> rows;
    WhenModal<CCjSubInfoDefine>([&](CCjSubInfoDefine* dlg) {
      for (int i = 0; i < dlg->GetGrid()->GetRowCount(); ++i) rows.push_back(GridRow(dlg->GetGrid(), i));
      Click(dlg->GetCancelButton());
    });
    QAction* chinese = v.frame->GetBandMenu()->actions().value(0);
    QVERIFY(chinese);
    chinese->trigger();
    // With no readable bands, the 语文 report has only 班级 and 总人数, with 合计 6 for the two classes of
    // three.
    QCOMPARE(rows.size(), std::size_t(4));
    QCOMPARE(rows[0], (std::vector<std::string>{"班级", "总人数"}));
    QCOMPARE(rows[3], (std::vector<std::string>{"合计", "6"}));

    CGradeCj* grade = v.doc->GetGrade(6);
    WhenModal<CCjSubInfoDefine>([&](CCjSubInfoDefine* dlg) {
      // OK with the stored text left untouched is refused in the settings too; only the mended
      // 90-60 is taken.
      Click(dlg->GetOkButton());
      QCOMPARE(messages.texts.back(), std::string("语文的分段信息只能写正整数，用“-”隔开(如90-80-70-60)!"));
      QVERIFY(dlg->isVisible());
      TypeWideIntoCell(dlg->GetGrid(), 1, 2, QStringLiteral("90-60"));
      Click(dlg->GetOkButton());
    });
    QVERIFY(v.frame->ExecuteCommand(ID_BAND_SETTINGS));
    QCOMPARE(grade->GetField(2)->m_szBands, std::string("90-60"));
    // Two messages: the one at opening and this single refusal. The report above adds none.
    QCOMPARE(messages.texts.size(), std::size_t(2));
  }

  // A full score set to 0 leaves the subject in the list, to be set back.
  void bandDefinitionsKeepAZeroFullScoreListed() {
    // typed is copied by an init-capture because structured bindings cannot be captured by a
    // lambda before C++20. Row 2 must still read 数学 on the second pass, after its full score was
    // set to 0.
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar r({0});
    for (const auto& [typed, full] : {std::pair<const char*, double>{"0", 0.0}, {"100", 100.0}}) {
      WhenModal<CCjSubInfoDefine>([&, typed = typed](CCjSubInfoDefine* dlg) {
        QCOMPARE(dlg->GetGrid()->GetItemText(2, 0), std::string("数学"));
        TypeIntoCell(dlg->GetGrid(), 2, 1, QString::fromUtf8(typed));
        Click(dlg->GetOkButton());
      });
      QVERIFY(r.frame()->ExecuteCommand(ID_BAND_SETTINGS));
      QCOMPARE(r.grade()->GetField(3)->m_dFullScore, full);
    }
    // Neither 0 nor 100 is refused.
    QVERIFY(messages.texts.empty());
  }

  // Slots 0 and 3 give (1)班 and (4)班; the table is only read, then cancelled.
  void topNCountsTheClasses() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar r({0, 3});
    std::vector<std::vector<std::string>> rows;
    WhenModal<CCjSubInfoDefine>([&](CCjSubInfoDefine* dlg) {
      for (int i = 0; i < dlg->GetGrid()->GetRowCount(); ++i) rows.push_back(GridRow(dlg->GetGrid(), i));
      Click(dlg->GetCancelButton());
    });
    QVERIFY(r.frame()->ExecuteCommand(ID_TOP_N));
    // Three rows: the header and one per class, with no total row.
    QCOMPARE(rows.size(), std::size_t(3));
    QCOMPARE(rows[0][1], std::string("前10名"));
    // Each class has three students and there are six in all, so every count for (4)班 is 3.
    QCOMPARE(rows[2], (std::vector<std::string>{"(4)班", "3", "3", "3", "3", "3", "3"}));
  }

  // A file without a rank column: the first N by 总分, whichever class
  // comes first in the file; without 总分 either, a message and no counts.
  void topNWithoutARankColumn() {
    // Twelve students per class, so the first ten cannot include everyone.
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const std::string path = WriteRankingFile(dir, {0, 1}, 12);
    StartedVelmar v(QStringList{QString::fromStdString(path)});
    InstallReportCommands(*v.frame, *v.doc);
    std::vector<std::vector<std::string>> rows;
    auto readTopN = [&] {
      rows.clear();
      WhenModal<CCjSubInfoDefine>([&](CCjSubInfoDefine* dlg) {
        for (int i = 0; i < dlg->GetGrid()->GetRowCount(); ++i) rows.push_back(GridRow(dlg->GetGrid(), i));
        QTest::qWait(20);  // the message comes once the dialog is up
        Click(dlg->GetCancelButton());
      });
      QVERIFY(v.frame->ExecuteCommand(ID_TOP_N));
    };
    // Row r of (1)班 beats row r of (2)班 by one point, and row r + 1 of
    // either class by ten: the first ten are five of each.
    readTopN();
    // Worked: (1)班 totals run 175, 165, 155, and so on, while (2)班 runs 174, 164, 154. The top ten
    // end at 134, row 4 of (2)班, so there are five of each; the later columns read 10 and then all
    // 12.
    QCOMPARE(rows.size(), std::size_t(3));
    QCOMPARE(rows[1], (std::vector<std::string>{"(1)班", "5", "10", "12", "12", "12", "12"}));
    QCOMPARE(rows[2], (std::vector<std::string>{"(2)班", "5", "10", "12", "12", "12", "12"}));
    QVERIFY(messages.texts.empty());

    QVERIFY(v.doc->ExecuteCommand("DeleteField(4)"));  // 总分
    readTopN();
    // Without 总分 nothing orders the students: the class row is left blank and the single message
    // is topn::kNeedsOrder.
    QCOMPARE(rows[1], (std::vector<std::string>{"(1)班", "", "", "", "", "", ""}));
    QCOMPARE(messages.texts, std::vector<std::string>{topn::kNeedsOrder});
  }

  // Grades with fields of their own: the submenu follows the grade chosen
  // in the tree and every field edit, so each item opens what it names.
  void bandMenuFollowsTheGradeAndItsFields() {
    // Grade 7 gets 数学 (full 150) before 语文 (full 120), no 总分, and two empty classes of two rows
    // each.
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    std::string path;
    {
      CMyDoc doc;
      QVERIFY(doc.OpenFile(WriteRankingFile(dir, {0, 1})));
      CGradeCj& second = *doc.GetGrade(7);  // 初二年级: 数学 before 语文
      second.AddFieldCopy(CFieldRecord("学号", 10));
      second.AddFieldCopy(CFieldRecord("姓名", 8));
      second.AddFieldCopy(CFieldRecord("数学", 5, 1, 150));
      second.AddFieldCopy(CFieldRecord("语文", 5, 1, 120));
      second.SetDefaultBands();
      for (int slot : {0, 1}) {
        auto table = std::make_unique<CCjTable>();
        table->SetColumnCount(second.GetFieldCount());
        table->SetRowCount(2);
        second.AttachClass(std::move(table), slot);
      }
      path = dir.filePath(QStringLiteral("两个年级.cj")).toStdString();
      QVERIFY(doc.WriteGradeFile(path));
    }
    StartedVelmar v(QStringList{QString::fromStdString(path)});
    InstallReportCommands(*v.frame, *v.doc);
    auto items = [&] {
      QStringList texts;
      for (QAction* a : v.frame->GetBandMenu()->actions()) texts << a->text();
      return texts;
    };
    // Grade 6 is current at opening, so the submenu shows its three subjects.
    QCOMPARE(items(), (QStringList{Q("语文"), Q("数学"), Q("总分")}));

    ClickTreeItem(v.tree(), v.tree()->topLevelItem(1)->child(0));  // 初二年级 (1)班
    QCOMPARE(v.doc->m_nCurGrade, 7);
    // Clicking a class of 初二年级 makes grade 7 current and rebuilds the submenu from its fields.
    QCOMPARE(items(), (QStringList{Q("数学"), Q("语文")}));
    QString caption;
    WhenModal<CCjSubInfoDefine>([&](CCjSubInfoDefine* dlg) {
      caption = dlg->windowTitle();
      Click(dlg->GetOkButton());
    });
    // The second action is 语文 in grade 7. The caption's full score of 120 shows it opened grade
    // 7's field, not grade 6's.
    v.frame->GetBandMenu()->actions().value(1)->trigger();
    QCOMPARE(caption, Q("分段统计人数表 [ 科目: 语文 满分: 120]"));

    QVERIFY(v.doc->ExecuteCommand("MoveLeft(3)"));  // 语文 before 数学
    // A field move in the current grade reorders the submenu at once.
    QCOMPARE(items(), (QStringList{Q("语文"), Q("数学")}));
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(1));  // 初一年级 (2)班
    // Going back to a class of 初一年级 restores that grade's own three items.
    QCOMPARE(items(), (QStringList{Q("语文"), Q("数学"), Q("总分")}));
    QVERIFY(messages.texts.empty());
  }

  void rankingTableOfTheClassSwitchesRankModeAndExports() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar r({0, 1});
    // m_nCurClass = 1 makes (2)班 the class shown; savePaths holds the path handed to the Excel
    // export.
    r.grade()->m_nCurClass = 1;
    const QString xls = QDir(r.dir.path()).filePath(QStringLiteral("排名表.XLS"));
    dialogs.savePaths.push_back(xls.toStdString());
    std::vector<std::string> header0, header1, modeOne;
    QString caption;
    bool listShown = false;
    bool previewOpened = false;
    bool escCloses = false;
    WhenModal<CSortTable>([&](CSortTable* dlg) {
      caption = dlg->windowTitle();
      listShown = dlg->GetRankList()->isVisible();
      header0 = GridRow(dlg->GetGrid(), 0);
      header1 = GridRow(dlg->GetGrid(), 1);
      // Worked: (2)班's best 语文 is 94, first in its class but behind (1)班's 95 across the grade.
      QCOMPARE(dlg->GetGrid()->GetItemText(2, 3), std::string("1"));  // (2)班 best 语文: class rank 1
      QCOMPARE(dlg->GetGrid()->GetItemText(2, 4), std::string("2"));  // grade rank 2
      // The second rank display through the list, as the user picks it.
      QComboBox* list = dlg->GetRankList();
      // Focus comes first so the Down key reaches the combo box and changes the rank display as a
      // user would.
      list->setFocus();
      QTest::keyClick(list, Qt::Key_Down);
      modeOne = GridRow(dlg->GetGrid(), 1);
      Click(dlg->GetExcelButton());
      Click(dlg->GetPreviewButton());
      // The preview counts as opened when a main window other than the frame is up; it is closed
      // again before the dialog goes on.
      QWidget* preview = GetAppMainWindow();
      previewOpened = preview && preview != r.frame();
      if (previewOpened) preview->close();
      QTest::keyClick(dlg, Qt::Key_Return);  // Enter does not close it
      QVERIFY(dlg->isVisible());
      // Esc in the grid, with no editor open, closes it.
      dlg->GetGrid()->setFocus();
      QTest::keyClick(dlg->GetGrid(), Qt::Key_Escape);
      escCloses = !dlg->isVisible();
      // reject ends the modal dialog if Esc did not, so the command still returns and escCloses
      // reports the failure.
      if (!escCloses) dlg->reject();
    });
    QVERIFY(r.frame()->ExecuteCommand(ID_RANKING_TABLE));
    QVERIFY(escCloses);
    QCOMPARE(caption, QStringLiteral("初一年级(2)班成绩排名情况表"));
    QVERIFY(listShown);
    // Row 0 names each subject once; the two blank cells after it sit over its 班排 and 校排 columns
    // in row 1.
    QCOMPARE(header0, (std::vector<std::string>{"学号", "姓名", "语文", "", "", "数学", "", "", "总分", "", ""}));
    QCOMPARE(header1[3], std::string("班排"));
    QCOMPARE(header1[4], std::string("校排"));
    QCOMPARE(modeOne, (std::vector<std::string>{"", "", "分数", "排名", "分数", "排名", "分数", "排名"}));
    QVERIFY(QFile::exists(xls));
    QVERIFY(previewOpened);
    // Once the preview has closed, the frame is the main window again.
    QCOMPARE(GetAppMainWindow(), static_cast<QWidget*>(r.frame()));
  }

  void oneClassWithoutKeptRanksShowsOneRank() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    // One class, in slot 4, with no class current: the whole grade is shown, with one rank column
    // and no rank-mode list.
    RankingVelmar r({4});
    r.grade()->m_nCurClass = -1;
    QString caption;
    bool listHidden = false;
    std::vector<std::string> header1;
    WhenModal<CSortTable>([&](CSortTable* dlg) {
      caption = dlg->windowTitle();
      listHidden = !dlg->GetRankList()->isVisible();
      header1 = GridRow(dlg->GetGrid(), 1);
      // reject closes the table without any action, since only what it showed at opening is
      // checked.
      dlg->reject();
    });
    QVERIFY(r.frame()->ExecuteCommand(ID_RANKING_TABLE));
    QCOMPARE(caption, QStringLiteral("初一年级全体学生成绩排名情况表"));
    QVERIFY(listHidden);
    QCOMPARE(header1[4], std::string("排名"));  // after 班级, 学号, 姓名, 语文
  }

  void selectedRankingAsksForStudentsFirst() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    // Slots 0 and 2, so the tree's second class is (3)班. The flag is cleared so that only the
    // selection can set it.
    RankingVelmar r({0, 2});
    r.v->doc->m_bModified = 0;
    int allRows = 0;
    int classRows = 0;
    int ticked = 0;
    std::string lastLabel;
    // Two handlers are queued in order: the student list first, then the ranking table the command
    // opens after Save.
    WhenModal<CSelectStudent>([&](CSelectStudent* dlg) {
      QTreeWidget* list = dlg->GetList();
      allRows = list->topLevelItemCount();
      // The last column of the first listed student is 班级. (1)班 leads because its best 总分, 175,
      // beats (3)班's 173.
      lastLabel = list->topLevelItem(0)->text(list->columnCount() - 1).toStdString();
      // Into (3)班, tick two students, back to the root: saved on the way.
      QTreeWidgetItem* root = dlg->GetTree()->topLevelItem(0);
      dlg->GetTree()->scrollToItem(root->child(1));
      QTest::mouseClick(dlg->GetTree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                        dlg->GetTree()->visualItemRect(root->child(1)).center());
      classRows = list->topLevelItemCount();
      ToggleCheck(list, list->topLevelItem(0));
      ToggleCheck(list, list->topLevelItem(2));
      QTest::mouseClick(dlg->GetTree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                        dlg->GetTree()->visualItemRect(root).center());
      // Back at the root the whole grade is listed again, and the two ticks made in (3)班 must
      // still show there.
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked) ++ticked;
      QTest::mouseClick(dlg->GetSaveButton(), Qt::LeftButton);
    });
    int shownRows = -1;
    QString caption;
    WhenModal<CSortTable>([&](CSortTable* dlg) {
      caption = dlg->windowTitle();
      // Two header rows sit above the students, so 2 here means only the two ticked students.
      shownRows = dlg->GetGrid()->GetRowCount() - 2;
      dlg->reject();
    });
    QVERIFY(r.frame()->ExecuteCommand(ID_SELECTED_RANKING));
    QCOMPARE(allRows, 6);
    QCOMPARE(classRows, 3);
    QCOMPARE(ticked, 2);
    QCOMPARE(lastLabel, std::string("(1)班"));  // best 总分 first
    QCOMPARE(caption, QStringLiteral("初一年级所选学生成绩排名情况表"));
    QCOMPARE(shownRows, 2);
    // GetClass(2) is slot 2, (3)班: rows 0 and 2, the two ticked, keep m_bSelected.
    QCOMPARE(r.grade()->GetClass(2)->GetRow(0)->m_bSelected, 1);
    QCOMPARE(r.grade()->GetClass(2)->GetRow(2)->m_bSelected, 1);
    QCOMPARE(r.v->doc->m_bModified, 1);
  }

  // 选择要查看的学生 opens large enough for every column of the whole
  // grade's list, 班级 the last, and for every column of each class's list,
  // without a horizontal scroll bar: for long lists, and for a grade whose
  // texts make the dialog wider while its rows just fill the list (with the
  // program's font 14 rows: they fit only while no horizontal bar shows).
  void studentSelectionShowsEveryColumnAtOpen() {
    // Failures are collected in hidden and reported together by one QVERIFY2, so every file, row
    // count and class that fails is listed, not just the first.
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    std::vector<QString> hidden;
    auto check = [&](QTreeWidget* list, const QString& where) {
      // As the list stands once it has laid its rows and bars out.
      for (int k = 0; k < 3; ++k) {
        // Posted events are sent and processed three times so the list's columns and scroll bars
        // are laid out before they are measured.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
      }
      const int inside = list->viewport()->width();
      for (int c = 0; c < list->columnCount(); ++c) {
        const int right = list->header()->sectionViewportPosition(c) + list->header()->sectionSize(c);
        const QString title = list->headerItem()->text(c);
        const int textWide = list->fontMetrics().horizontalAdvance(title);
        // A column counts as hidden when its right edge passes the viewport's width or when it is
        // narrower than its own title.
        if (right > inside || list->header()->sectionSize(c) < textWide)
          hidden.push_back(where + QStringLiteral(": ") + title);
      }
      // A horizontal bar counts even when it is not yet visible, as soon as its range exceeds 0.
      if (list->horizontalScrollBar()->isVisible() || list->horizontalScrollBar()->maximum() > 0)
        hidden.push_back(where + QStringLiteral(": horizontal scroll bar"));
    };
    // Opens the dialog on the file and checks the whole grade's list and
    // every class's; the number of columns of the whole grade's list (-1
    // when the command did not run).
    auto open = [&](const std::string& path, const QString& name) {
      // Each call starts its own frame, destroyed when the lambda returns, so the calls share no
      // state.
      StartedVelmar v(QStringList{QString::fromStdString(path)});
      InstallReportCommands(*v.frame, *v.doc);
      int columns = 0;
      WhenModal<CSelectStudent>([&](CSelectStudent* dlg) {
        QTreeWidget* list = dlg->GetList();
        const QSize opened = dlg->size();
        const QString at = QStringLiteral(" at %1x%2").arg(opened.width()).arg(opened.height());
        columns = list->columnCount();
        check(list, name + QStringLiteral(", all students") + at);
        QTreeWidgetItem* root = dlg->GetTree()->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i) {
          QTest::mouseClick(dlg->GetTree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                            dlg->GetTree()->visualItemRect(root->child(i)).center());
          check(list, name + QStringLiteral(", ") + root->child(i)->text(0) + at);
        }
        QTest::keyClick(dlg, Qt::Key_Escape);
      });
      return v.frame->ExecuteCommand(ID_SELECT_STUDENTS) ? columns : -1;
    };
    {
      QTemporaryDir dir;
      // Slots 0 and 9 give (1)班 and (10)班, sixty students each, for a long list.
      QCOMPARE(open(WriteRankingFile(dir, {0, 9}, 60), QStringLiteral("2 classes of 60")),
               4);  // 学号, 姓名, 总分, 班级
    }
    // Each row count from 8 to 20 gets a fresh file in its own temporary directory, opened and
    // checked like the long list.
    for (int rows = 8; rows <= 20; ++rows) {
      QTemporaryDir dir;
      QCOMPARE(open(WriteWideSelectionFile(dir, rows), QStringLiteral("%1 rows").arg(rows)),
               6);  // 学籍号, 姓名, 性别, 总分, 排名, 班级
    }
    QVERIFY2(hidden.empty(), qPrintable(QStringList(hidden.begin(), hidden.end()).join(QStringLiteral("; "))));
  }

  void untickingAndRetickingKeepsTheDocumentUnmodified() {
    // The same student is ticked and unticked, then the list is left with Escape. The net result,
    // not each toggle, decides the flag.
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar r({0});
    r.v->doc->m_bModified = 0;
    WhenModal<CSelectStudent>([&](CSelectStudent* dlg) {
      QTreeWidget* list = dlg->GetList();
      ToggleCheck(list, list->topLevelItem(1));
      ToggleCheck(list, list->topLevelItem(1));
      QTest::keyClick(dlg, Qt::Key_Escape);
    });
    QVERIFY(r.frame()->ExecuteCommand(ID_SELECT_STUDENTS));
    QCOMPARE(r.v->doc->m_bModified, 0);
  }

  void conditionalDisplayBuildsTheConditionAndShowsMatches() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar r({0, 1});
    // Class 0 is current, so the table starts with (1)班's three students.
    r.grade()->m_nCurClass = 0;
    int rowsAll = -1, rowsMatched = -1;
    QString condition;
    std::string title;
    WhenModal<CListByCondition>([&](CListByCondition* dlg) {
      rowsAll = dlg->GetGrid()->GetRowCount() - 1;
      // 且 with no condition yet must be refused with 条件中没有内容.
      Click(dlg->GetButton(1048));  // 且 on an empty condition
      // term picks a field and a comparison by index, types the value and adds the term with
      // button 1004. Field 2 is 语文 and comparison 0 gives >=, as the condition text checked below
      // shows.
      auto term = [&](int field, int compare, const char* value) {
        dlg->GetFieldBox()->setCurrentIndex(field);
        dlg->GetCompareList()->setCurrentIndex(compare);
        dlg->GetValueEdit()->clear();
        QTest::keyClicks(dlg->GetValueEdit(), QString::fromUtf8(value));
        Click(dlg->GetButton(1004));
      };
      term(2, 0, "80");  // 语文>=80
      Click(dlg->GetButton(1048));
      term(3, 0, "80");  // 数学>=80
      condition = dlg->GetConditionEdit()->text();
      Click(dlg->GetButton(1045));
      // 语文 is 95, 85 and 75, and 数学 is 80 in every row: 95 and 85 pass both terms, so two rows
      // match.
      rowsMatched = dlg->GetGrid()->GetRowCount() - 1;
      dlg->GetValueEdit()->clear();
      // An empty value added as a term must raise 没有输入比较的数值.
      Click(dlg->GetButton(1004));  // no value
      Click(dlg->GetButton(1031));
      // Any main window other than the frame that appeared is closed before the title is read.
      if (QWidget* preview = GetAppMainWindow(); preview && preview != r.frame()) preview->close();
      title = dlg->GetGrid()->m_strTitle;
      dlg->reject();
    });
    QVERIFY(r.frame()->ExecuteCommand(ID_LIST_BY_CONDITION));
    QCOMPARE(rowsAll, 3);
    QCOMPARE(condition, QStringLiteral("语文>=80 且 数学>=80"));
    QCOMPARE(rowsMatched, 2);
    QCOMPARE(messages.Count("条件中没有内容"), 1);
    QCOMPARE(messages.Count("没有输入比较的数值"), 1);
    QCOMPARE(title, std::string("初一年级(1)班成绩查询表"));
  }

  // 语文 95, 85, 75 in (1)班: a condition typed with full-width digits
  // reads as ASCII; one that cannot be read is refused with the reason and
  // the rows shown stay.
  void conditionalDisplayRefusesWhatItCannotRead() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar r({0, 1});
    r.grade()->m_nCurClass = 0;
    std::vector<int> shown;
    WhenModal<CListByCondition>([&](CListByCondition* dlg) {
      auto show = [&](const QString& condition) {
        QLineEdit* edit = dlg->GetConditionEdit();
        edit->clear();
        edit->setFocus();
        // A QInputMethodEvent commit puts the whole string into the edit at once, the way an input
        // method delivers full-width characters, which key clicks would not do.
        QInputMethodEvent commit;
        commit.setCommitString(condition);
        QCoreApplication::sendEvent(edit, &commit);
        Click(dlg->GetButton(1045));
        shown.push_back(dlg->GetGrid()->GetRowCount() - 1);
      };
      show(QStringLiteral("语文>=９０"));
      show(QStringLiteral("语文>=abc"));
      show(QStringLiteral("物理>=90"));
      show(QStringLiteral("语文>=80.5.3"));
      show(QStringLiteral("语文>=８０ 且 数学>=90"));
      show(QStringLiteral("语文＞＝８０"));
      dlg->reject();
    });
    QVERIFY(r.frame()->ExecuteCommand(ID_LIST_BY_CONDITION));
    // Traced: ９０ reads as 90, giving one row (95). The three refused conditions leave that one
    // row. 80 with 数学>=90 matches none, since 数学 is 80. Full-width ＞＝８０ gives 95 and 85.
    QCOMPARE(shown, (std::vector<int>{1, 1, 1, 1, 0, 2}));
    // Exactly three messages: the full-width forms are read, not refused.
    QCOMPARE(messages.texts, (std::vector<std::string>{
                                 "条件“语文>=abc”中的“abc”不是本年级的字段名，也不是数",
                                 "条件“物理>=90”中的“物理”不是本年级的字段名，也不是数",
                                 "条件“语文>=80.5.3”中的“80.5.3”不是数",
                             }));
  }

  void customQueryListShowsThePresets() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar r({0});
    QString first, second;
    // The first preset shows on opening; a click on item 1 replaces the text with the second.
    WhenModal<CSqlReportDefine>([&](CSqlReportDefine* dlg) {
      first = dlg->GetText()->toPlainText();
      QListWidget* list = dlg->GetList();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
      second = dlg->GetText()->toPlainText();
      dlg->reject();
    });
    QVERIFY(r.frame()->ExecuteCommand(ID_CUSTOM_QUERY));
    QVERIFY(first.startsWith(QStringLiteral("[条件]总分>=600")));
    QVERIFY(second.contains(QStringLiteral("[范围]前100名")));
  }

  void regroupByTheTickedDigits() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar r({0, 1});
    // Two students of (1)班 belong to (3)班 by their key.
    r.grade()->GetClass(0)->SetText(1, 0, "2009010301");
    r.grade()->GetClass(1)->SetText(2, 0, "2009010302");
    // The flag is cleared so that only the regrouping can set it.
    r.v->doc->m_bModified = 0;
    QString caption;
    int boxes = 0;
    WhenModal<CSubClassDefine>([&](CSubClassDefine* dlg) {
      caption = dlg->windowTitle();
      boxes = dlg->GetBoxCount();
      QPushButton* ok = dlg->findChild<QPushButton*>(QStringLiteral("ok"));
      Click(ok);  // nothing ticked: stays open
      QVERIFY(dlg->isVisible());
      QTest::mouseClick(dlg->GetBox(7), Qt::LeftButton);
      QTest::mouseClick(dlg->GetBox(5), Qt::LeftButton);
      QTest::mouseClick(dlg->GetBox(5), Qt::LeftButton);  // ticked and unticked again
      QTest::mouseClick(dlg->GetBox(6), Qt::LeftButton);
      // With two boxes left ticked, the keys split three ways: two students stay in each of the
      // first two classes, and (3)班 gets the two moved ones.
      Click(ok);
    });
    QVERIFY(r.frame()->ExecuteCommand(ID_REGROUP_CLASSES));
    QCOMPARE(caption, QStringLiteral("按学号重新分班"));
    // Ten boxes, as many as the keys have digits.
    QCOMPARE(boxes, 10);
    QCOMPARE(messages.Count("请选择分班关键数字"), 1);
    CGradeCj* grade = r.grade();
    QCOMPARE(grade->m_nClassCount, 3);
    QCOMPARE(grade->GetClass(0)->GetRowCount(), 2);
    QCOMPARE(grade->GetClass(1)->GetRowCount(), 2);
    QCOMPARE(grade->GetClass(2)->GetRowCount(), 2);
    QCOMPARE(grade->GetClass(2)->m_strLabel, std::string("(3)班"));
    // Regrouping sets the flag, the tree shows three classes, and the class grid shows the current
    // class's table.
    QCOMPARE(r.v->doc->m_bModified, 1);
    QCOMPARE(r.v->tree()->topLevelItem(0)->childCount(), 3);
    QVERIFY(r.v->view()->IsClassShown());
    QCOMPARE(r.v->classGrid()->m_pTable, grade->GetClass(grade->m_nCurClass));
  }

  void regroupRefusesKeysWithoutAClass() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar r({0});
    CCjTable* before = r.grade()->GetClass(0);
    // A key shortened to 200901 cannot be placed in any class, so the whole regrouping is refused
    // with one message.
    before->SetText(1, 0, "200901");
    WhenModal<CSubClassDefine>([&](CSubClassDefine* dlg) {
      QTest::mouseClick(dlg->GetBox(5), Qt::LeftButton);
      QTest::mouseClick(dlg->GetBox(6), Qt::LeftButton);
      Click(dlg->findChild<QPushButton*>(QStringLiteral("ok")));
    });
    QVERIFY(r.frame()->ExecuteCommand(ID_REGROUP_CLASSES));
    QCOMPARE(messages.texts.size(), std::size_t(1));
    // Same table pointer and still three rows: nothing was moved or rebuilt.
    QCOMPARE(r.grade()->GetClass(0), before);
    QCOMPARE(before->GetRowCount(), 3);
  }

  void clearAllGradesAsksFirst() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    RankingVelmar r({0});
    r.v->doc->m_bModified = 0;
    // Only one answer is queued: IDCANCEL for the first run, which must leave the scores and the
    // flag as they were.
    messages.answers.push_back(IDCANCEL);
    QVERIFY(r.frame()->ExecuteCommand(ID_CLEAR_ALL_GRADES));
    QCOMPARE(r.grade()->GetClass(0)->GetText(0, 2), std::string("95"));
    QCOMPARE(r.v->doc->m_bModified, 0);
    // The second run asks again with no answer queued and is expected to clear; that makes two
    // messages in all.
    QVERIFY(r.frame()->ExecuteCommand(ID_CLEAR_ALL_GRADES));
    QCOMPARE(messages.texts.size(), std::size_t(2));
    QCOMPARE(r.grade()->GetClass(0)->GetText(0, 2), std::string(""));
    // Only scores are cleared: the name column keeps 生00, and the class grid shows the emptied
    // score.
    QCOMPARE(r.grade()->GetClass(0)->GetText(0, 1), std::string("生00"));
    QCOMPARE(r.v->doc->m_bModified, 1);
    QCOMPARE(r.v->classGrid()->GetItemText(1, 2), std::string(""));
  }
};

QTEST_MAIN(RankingReportsTest)
#include "RankingReportsTest.moc"
