// Velmar end to end through the real main frame: started with a file on the
// command line, a class chosen in the tree, scores typed with real key
// events, totals and ranks recalculated, saved with Ctrl+S, started again
// with identical cells, and the close prompt asked once.
#include "ShellTestSupport.h"
#include "platform/ui/CommandIds.h"
#include "support/GradeTestSupport.h"

namespace {

// Two classes of 姓名, 语文, 数学, 总分 (=语文+数学) and 名次 (=index(总分)).
std::string WriteRankedFile(const QTemporaryDir& dir) {
  CMyDoc doc;
  CGradeCj& grade = *doc.GetGrade(2);
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 150));
  grade.AddFieldCopy(CFieldRecord("数学", 5, 1, 100));
  CFieldRecord total("总分", 5, 1, 250);
  total.SetFormula("=语文+数学");
  grade.AddFieldCopy(total);
  CFieldRecord rank("名次", 5);
  rank.SetFormula("=index(总分)");
  grade.AddFieldCopy(rank);
  grade.SetDefaultBands();
  for (int slot : {0, 1}) {
    auto table = std::make_unique<CCjTable>();
    table->SetColumnCount(grade.GetFieldCount());
    table->SetRowCount(3);
    for (int r = 0; r < 3; ++r) {
      table->SetText(r, 0, "生" + std::to_string(slot) + std::to_string(r));
      table->SetText(r, 1, std::to_string(70 + 10 * r));
      table->SetText(r, 2, "80");
      table->SetText(r, 3, std::to_string(150 + 10 * r));
      table->SetText(r, 4, std::to_string(3 - r));
    }
    grade.AttachClass(std::move(table), slot);
  }
  doc.m_nCurGrade = 2;
  const std::string path = dir.filePath(QStringLiteral("全程.cj")).toStdString();
  return doc.WriteGradeFile(path) ? path : std::string();
}

// One class of 姓名, 语文, 数学 and 总分, whose stored formula the engine
// cannot read; the stored total is that of older scores.
std::string WriteUnreadableFile(const QTemporaryDir& dir) {
  CMyDoc doc;
  CGradeCj& grade = *doc.GetGrade(2);
  AddNameAndScores(grade);
  AddFormulaField(grade, "总分", "=" + std::string(300, '9'));
  grade.SetDefaultBands();
  AttachRows(grade, 0, {{"甲", "95", "90", "334.5"}, {"乙", "80", "70", "150.0"}});
  doc.m_nCurGrade = 2;
  const std::string path = dir.filePath(QStringLiteral("旧公式.cj")).toStdString();
  return doc.WriteGradeFile(path) ? path : std::string();
}

// One class of 姓名, 语文, 数学 and 总分 (=语文+数学) in 三年级, slot `slot`,
// with the given rows.
std::string WriteScoresFile(const QTemporaryDir& dir, const QString& name, int slot, const CellRows& rows) {
  CMyDoc doc;
  CGradeCj& grade = *doc.GetGrade(2);
  AddNameAndScores(grade);
  AddFormulaField(grade, "总分", "=语文+数学");
  grade.SetDefaultBands();
  AttachRows(grade, slot, rows);
  doc.m_nCurGrade = 2;
  const std::string path = dir.filePath(name).toStdString();
  return doc.WriteGradeFile(path) ? path : std::string();
}

std::vector<std::vector<std::string>> GridCells(const CGridCtrl* grid) {
  std::vector<std::vector<std::string>> cells;
  for (int r = 0; r < grid->GetRowCount(); ++r) {
    cells.emplace_back();
    for (int c = 0; c < grid->GetColumnCount(); ++c) cells.back().push_back(grid->GetItemText(r, c));
  }
  return cells;
}

}  // namespace

class EndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ClearSettings(); }

  void typeScoresSaveAndStartAgain() {
    QTemporaryDir dir;
    const std::string path = WriteRankedFile(dir);
    QVERIFY(!path.empty());
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    std::vector<std::vector<std::string>> saved;
    {
      StartedVelmar v({QString::fromStdString(path)});
      QCOMPARE(dialogs.startDialogs, 0);
      QTreeWidgetItem* grade = v.tree()->topLevelItem(0);
      QCOMPARE(grade->text(0), QStringLiteral("三年级"));
      ClickTreeItem(v.tree(), grade->child(1));
      QVERIFY(v.view()->IsClassShown());
      CCjTable* table = v.doc->GetGrade(2)->GetClass(1);

      ClickCell(v.classGrid(), 1, 1);
      TypeIntoFocus(QStringLiteral("99"));
      PressInFocus(Qt::Key_Return);
      QVERIFY(QString::fromStdString(v.classGrid()->GetItemText(1, 1)).startsWith(QStringLiteral("99")));
      QTRY_COMPARE_WITH_TIMEOUT(v.played, (std::vector<int>{183, 183}), 2000);

      // Student 0 now leads the class: 99 + 80.
      QVERIFY(QString::fromStdString(table->GetText(0, 1)).startsWith(QStringLiteral("99")));
      QCOMPARE(QString::fromStdString(table->GetText(0, 3)).toDouble(), 179.0);
      QCOMPARE(table->GetText(0, 4), std::string("1"));
      QCOMPARE(table->GetText(2, 4), std::string("2"));
      QCOMPARE(v.doc->m_bModified, 1);

      QTest::keyClick(v.frame, Qt::Key_S, Qt::ControlModifier);
      QCOMPARE(v.doc->m_bModified, 0);
      saved = GridCells(v.classGrid());
      QVERIFY(v.frame->close());
      QCOMPARE(messages.Count("是否存盘?"), 0);
    }
    StartedVelmar again({QString::fromStdString(path)});
    ClickTreeItem(again.tree(), again.tree()->topLevelItem(0)->child(1));
    QCOMPARE(GridCells(again.classGrid()), saved);

    // One more change: closing asks once, No closes without saving.
    ClickCell(again.classGrid(), 2, 2);
    TypeIntoFocus(QStringLiteral("1"));
    PressInFocus(Qt::Key_Return);
    messages.answers = {IDNO};
    QVERIFY(again.frame->close());
    QCOMPARE(messages.Count("是否存盘?"), 1);
  }

  // Opening says once which formula cannot be read; a score typed then
  // leaves that column empty in its row, and the save keeps no old total.
  void unreadableFormulaKeepsNoStaleResult() {
    QTemporaryDir dir;
    const std::string path = WriteUnreadableFile(dir);
    QVERIFY(!path.empty());
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    QTRY_COMPARE_WITH_TIMEOUT(messages.texts.size(), std::size_t{1}, 5000);
    const std::string& said = messages.texts[0];
    QVERIFY2(said.find("下列字段的计算公式无法计算") == 0, said.c_str());
    QVERIFY2(said.find("三年级 总分：") != std::string::npos, said.c_str());

    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(0));
    QVERIFY(v.view()->IsClassShown());
    QCOMPARE(v.classGrid()->GetItemText(1, 3), std::string("334.5"));
    ClickCell(v.classGrid(), 1, 1);
    TypeIntoFocus(QStringLiteral("55"));
    PressInFocus(Qt::Key_Return);
    CCjTable* table = v.doc->GetGrade(2)->GetClass(0);
    QTRY_VERIFY_WITH_TIMEOUT(QString::fromStdString(table->GetText(0, 1)).startsWith(QStringLiteral("55")), 2000);
    QCOMPARE(table->GetText(0, 3), std::string());
    QCOMPARE(v.classGrid()->GetItemText(1, 3), std::string());
    QCOMPARE(table->GetText(1, 3), std::string("150.0"));

    QTest::keyClick(v.frame, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(v.doc->m_bModified, 0);
    CMyDoc back;
    QCOMPARE(back.OpenFile(path), 1);
    QCOMPARE(back.GetGrade(2)->GetClass(0)->GetText(0, 3), std::string());
    QCOMPARE(messages.texts.size(), std::size_t{2});  // each open says it once
    QVERIFY(v.frame->close());
  }

  // An imported class keeps its scores as typed ones are kept: "1e2" is
  // the score 100 wherever it shows, and a number the file cannot give back
  // is left empty with the usual word.
  void importedScoresAreKeptAsTyped() {
    QTemporaryDir dir;
    const std::string path = WriteScoresFile(dir, QStringLiteral("本校.cj"), 0, {{"甲", "90", "80", "170.0"}});
    const std::string other = WriteScoresFile(dir, QStringLiteral("外校.cj"), 1,
                                              {{"乙", "1e2", "80", "180.0"}, {"丙", "99999999999999999999", "70", ""}});
    QVERIFY(!path.empty() && !other.empty());
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    dialogs.openPaths = {other};
    QAction* import = v.frame->GetAction(ID_IMPORT_CLASSES);
    QVERIFY(import);
    import->trigger();
    QCOMPARE(messages.texts,
             std::vector<std::string>{"有1项不是数字，已留空。第一项：三年级(2)班第2行 语文“99999999999999999999”"});
    ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(1));
    QVERIFY(v.view()->IsClassShown());
    QCOMPARE(v.classGrid()->GetItemText(1, 1), std::string("100"));
    QCOMPARE(v.classGrid()->GetItemText(1, 3), std::string("180.0"));
    QCOMPARE(v.classGrid()->GetItemText(2, 1), std::string());
    QCOMPARE(v.classGrid()->GetItemText(2, 3), std::string("70.0"));
    QCOMPARE(v.doc->GetGrade(2)->GetClass(1)->EvalFormula("max(语文)"), std::string("100"));
  }
};

QTEST_MAIN(EndToEndTest)
#include "EndToEndTest.moc"
