// Tovik's comparison, band and top-N dialogs over a small
// summary of two categories: what their grids show, stepping between the
// categories, and the band settings edited in the grid; and the ranking of
// all students, which may run past 65,536 rows.
#include <QApplication>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ProgressWatcher.h"
#include "grid/GridCtrl.h"
#include "model/CjTable.h"
#include "platform/core/Edition.h"
#include "summary/AllStudentList.h"
#include "summary/CjSubInfoDefine.h"
#include "summary/CjfxTable.h"
#include "summary/ProgressPacer.h"
#include "summary/StudentTableGrid.h"
#include "summary/model/TovikDoc.h"
#include "support/ProgramTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

// 高三年级: 省重点中学 with 一中 (two students) and 二中 (one), 市重点中学
// with 四中 (one); fields 姓名, 语文 (100), 数学 (100), 总分 (200).
struct Summary {
  tovik::CMyDoc doc;

  Summary() {
    doc.m_nGrade = 11;
    FieldSet& fields = *doc.m_pFieldSet;
    fields.AddCopy(CFieldRecord("姓名", 8));
    fields.AddCopy(CFieldRecord("语文", 5, 1, 100));
    fields.AddCopy(CFieldRecord("数学", 5, 1, 100));
    fields.AddCopy(CFieldRecord("总分", 6, 1, 200));
    fields.SetDefaultBands();
    AddCategory("省重点中学", {{"一中", {{"甲", "95", "85", "180"}, {"乙", "55", "65", "120"}}},
                               {"二中", {{"丙", "80", "90", "170"}}}});
    AddCategory("市重点中学", {{"四中", {{"丁", "70", "60", "130"}}}});
  }

  void AddCategory(const std::string& name, const std::vector<std::pair<std::string, std::vector<Texts>>>& schools) {
    auto category = std::make_unique<CSchoolGroup>(name);
    category->m_pFieldSet = doc.m_pFieldSet.get();
    for (const auto& [schoolName, rows] : schools) {
      auto school = std::make_unique<CSchool>(schoolName);
      school->m_pFieldSet = doc.m_pFieldSet.get();
      auto table = std::make_unique<CCjTable>();
      table->SetFieldSet(doc.m_pFieldSet.get());
      table->m_strLabel = "(1)班";
      table->SetColumnCount(doc.m_pFieldSet->GetCount());
      for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
          table->SetText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
      school->AddClass(std::move(table));
      school->BuildSortedRows();
      category->AppendSchool(std::move(school));
    }
    category->ComputeStatistics();
    doc.m_categories.push_back(std::move(category));
  }
};

Texts GridRow(const CGridCtrl& grid, int r) {
  Texts out;
  for (int c = 0; c < grid.GetColumnCount(); ++c) out.push_back(grid.GetItemText(r, c));
  return out;
}

// Types into a grid cell as an input method does (full-width characters
// as key events carrying only their text) and ends the edit with Enter.
void TypeIntoCell(CGridCtrl* grid, int row, int col, const QString& text) {
  CRect r;
  grid->SetFocusCell(CGridCellAddress());
  grid->GetCellRect(row, col, &r);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  for (int i = 0; i < text.size(); ++i) {
    QWidget* target = grid->GetInPlaceEditor() ? grid->GetInPlaceEditor() : static_cast<QWidget*>(grid);
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(text[i]), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(text[i]), Qt::NoModifier);
  }
  QVERIFY(grid->GetInPlaceEditor());
  QTest::keyClick(grid->GetInPlaceEditor(), Qt::Key_Return);
}

std::string Title(const QWidget& w) { return w.windowTitle().toStdString(); }

// n students 学生1, 学生2, ... with totals 200, 199, ... (from 200 again
// after 200 students).
void StudentTable(CCjTable& table, int n) {
  table.AddFieldCopy(CFieldRecord("姓名", 8));
  table.AddFieldCopy(CFieldRecord("总分", 6, 1, 200));
  table.SetColumnCount(2);
  table.SetRowCount(n);
  for (int r = 0; r < n; ++r) {
    table.SetText(r, 0, "学生" + std::to_string(r + 1));
    table.SetText(r, 1, std::to_string(200 - r % 200));
  }
}

// Shows the all-students list of the table in the window rectangle.
bool ShowList(CAllStudentList& dlg, const CCjTable& table, const CRect& window) {
  dlg.m_rcWindow = window;
  dlg.m_pTable = &table;
  dlg.show();
  return QTest::qWaitForWindowExposed(&dlg);
}

void Show(QDialog& dlg) {
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  (void)QTest::qWaitForWindowExposed(&dlg);
}

}  // namespace

class ReportTablesDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { core::SetEdition(core::Edition::Tovik); }
  void cleanupTestCase() { core::SetEdition(core::Edition::Velmar); }

  void averageTableStepsThroughTheCategories() {
    Summary s;
    tovik::CCjfxTable dlg;
    dlg.m_pDoc = &s.doc;
    dlg.m_rcWindow = CRect(20, 20, 820, 620);
    dlg.m_strMode = "AVER_REPORT";
    Show(dlg);
    CGridCtrl& grid = *dlg.GetGrid();
    QCOMPARE(dlg.m_nPage, 0);
    QCOMPARE(dlg.geometry(), QRect(20, 20, 800, 600));
    QCOMPARE(grid.geometry(), QRect(12, 12, 770, 480));
    QVERIFY(!grid.IsEditable());
    QCOMPARE(Title(dlg), std::string("高三年级平均分比较表  [ 省重点中学 ]"));
    QCOMPARE(grid.m_strTitle, Title(dlg));
    QCOMPARE(grid.GetRowCount(), 4);
    QCOMPARE(grid.GetFixedRowCount(), 1);
    QCOMPARE(GridRow(grid, 0), (Texts{"学校", "语文", "数学", "总分"}));
    QCOMPARE(GridRow(grid, 1), (Texts{"一中", "75.0", "75.0", "150.0"}));
    QCOMPARE(GridRow(grid, 3), (Texts{"省重点中学综合", "76.7", "80.0", "156.7"}));
    QCOMPARE(grid.GetCell(3, 1)->m_crBack, GridColour(0x0080FFFF));
    QCOMPARE(grid.GetColumnWidth(2), (grid.GetClientWidth() - 1) / 4);
    QVERIFY(!dlg.GetButton(tovik::CCjfxTable::IDC_PREV)->isEnabled());
    QVERIFY(dlg.GetButton(tovik::CCjfxTable::IDC_NEXT)->isEnabled());

    // Enter and Esc leave the report open.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QTest::keyClick(&dlg, Qt::Key_Return);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Escape);
    QVERIFY(dlg.isVisible());

    QTest::mouseClick(dlg.GetButton(tovik::CCjfxTable::IDC_NEXT), Qt::LeftButton);
    QCOMPARE(dlg.m_nPage, 1);
    QCOMPARE(Title(dlg), std::string("高三年级平均分比较表  [ 市重点中学 ]"));
    QCOMPARE(grid.GetRowCount(), 2);  // one school: no 综合 row
    QCOMPARE(GridRow(grid, 1), (Texts{"四中", "70.0", "60.0", "130.0"}));
    QVERIFY(dlg.GetButton(tovik::CCjfxTable::IDC_PREV)->isEnabled());
    QVERIFY(!dlg.GetButton(tovik::CCjfxTable::IDC_NEXT)->isEnabled());
    QVERIFY(dlg.GetButton(tovik::CCjfxTable::IDC_PREV)->hasFocus());

    QTest::mouseClick(dlg.GetButton(tovik::CCjfxTable::IDC_PREV), Qt::LeftButton);
    QCOMPARE(dlg.m_nPage, 0);
    QCOMPARE(grid.GetRowCount(), 4);

    QTest::mouseClick(dlg.GetButton(tovik::CCjfxTable::IDC_CLOSE), Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
  }

  void rateTableMergesItsHeadings() {
    Summary s;
    tovik::CCjfxTable dlg;
    dlg.m_pDoc = &s.doc;
    dlg.m_rcWindow = CRect(0, 0, 1000, 700);
    dlg.m_strMode = "PER_GOOD2OVER_MAX";
    Show(dlg);
    CGridCtrl& grid = *dlg.GetGrid();
    QCOMPARE(Title(dlg), std::string("高三年级优秀率、及格率、最高分 比较表  [ 省重点中学 ]"));
    QCOMPARE(grid.GetRowCount(), 5);
    QCOMPARE(grid.GetColumnCount(), 10);
    QCOMPARE(grid.GetFixedRowCount(), 2);
    QCOMPARE(grid.GetFixedColumnCount(), 1);
    QCOMPARE(grid.GetItemText(0, 1), std::string("语文 ( 总分 100 )"));
    QCOMPARE(grid.GetItemText(1, 2), std::string("及格率"));
    QCOMPARE(GridRow(grid, 2),
             (Texts{"一中", "50.00%", "50.00%", "95", "50.00%", "100.00%", "85", "50.00%", "100.00%", "180"}));
    QCOMPARE(grid.GetItemText(4, 0), std::string("综合"));
    QCOMPARE(grid.GetItemText(4, 1), std::string("66.67%"));
    const CGridCellRange head = grid.GetMergedRange(0, 2);
    QCOMPARE(head.GetMinCol(), 1);
    QCOMPARE(head.GetMaxCol(), 3);
    QCOMPARE(grid.GetMergedRange(1, 0).GetMinRow(), 0);
    QCOMPARE(grid.GetColumnWidth(0), 90);
    // 54 px is the least; "100.00%" shows whole.
    QVERIFY(grid.GetColumnWidth(5) >= 54);
    QVERIFY(grid.GetColumnWidth(5) >= grid.GetCellExtent(2, 5).cx);
  }

  void bandReportGroupsSchoolsByCategory() {
    Summary s;
    s.doc.m_pFieldSet->m_bands[1] = "--90--60--";
    tovik::CCjSubInfoDefine dlg;
    dlg.m_pDoc = &s.doc;
    dlg.m_strMode = "Report";
    dlg.m_nField = 1;
    Show(dlg);
    CGridCtrl& grid = *dlg.GetGrid();
    QCOMPARE(Title(dlg), std::string("分段统计人数表 [ 科目: 语文 满分: 100]"));
    QCOMPARE(dlg.m_bounds, (std::vector<int>{90, 60}));
    QCOMPARE(grid.GetRowCount(), 5);
    QCOMPARE(GridRow(grid, 0), (Texts{"类别", "学校", "总人数", "90以上", "60-89", "60以下"}));
    QCOMPARE(GridRow(grid, 1), (Texts{"省重点中学", "一中", "2", "1", "0", "1"}));
    QCOMPARE(GridRow(grid, 2), (Texts{"", "二中", "1", "0", "1", "0"}));
    QCOMPARE(GridRow(grid, 3), (Texts{"", "合计", "3", "1", "1", "1"}));
    QCOMPARE(GridRow(grid, 4), (Texts{"市重点中学", "四中", "1", "0", "1", "0"}));
    QCOMPARE(grid.GetCell(3, 2)->m_crBack, GridColour(0x0080FFFF));
    QCOMPARE(grid.GetMergedRange(3, 0).GetMinRow(), 1);
    QCOMPARE(grid.GetMergedRange(3, 0).GetMaxRow(), 3);
    QCOMPARE(grid.GetMergedRange(4, 0).GetMinRow(), 4);
  }

  void topNCountsSchoolsAmongAllStudents() {
    Summary s;
    tovik::CCjSubInfoDefine dlg;
    dlg.m_pDoc = &s.doc;
    dlg.m_strMode = "PrevN_NUM";
    Show(dlg);
    CGridCtrl& grid = *dlg.GetGrid();
    QCOMPARE(Title(dlg), std::string("总分及分数段设数"));
    QCOMPARE(dlg.m_bounds, (std::vector<int>{10, 20, 50, 100, 200, 500}));
    QCOMPARE(GridRow(grid, 0), (Texts{"类别", "学校", "前10名", "前20名", "前50名", "前100名", "前200名", "前500名"}));
    QCOMPARE(GridRow(grid, 1), (Texts{"省重点中学", "一中", "2", "2", "2", "2", "2", "2"}));
    QCOMPARE(GridRow(grid, 3), (Texts{"", "合计", "3", "3", "3", "3", "3", "3"}));
    QCOMPARE(GridRow(grid, 4), (Texts{"市重点中学", "四中", "1", "1", "1", "1", "1", "1"}));
    QVERIFY(s.doc.m_pAllStudents);
    QCOMPARE(s.doc.m_pAllStudents->GetRowCount(), 4);
  }

  void bandSettingsTypedInTheGridAreStored() {
    Summary s;
    tovik::CCjSubInfoDefine dlg;
    dlg.m_pDoc = &s.doc;
    dlg.m_strMode = "Define";
    Show(dlg);
    CGridCtrl& grid = *dlg.GetGrid();
    QCOMPARE(grid.GetRowCount(), 4);
    QCOMPARE(GridRow(grid, 0), (Texts{"科目", "最高分", "分段信息"}));
    QCOMPARE(GridRow(grid, 1), (Texts{"语文", "100", "--90--80--70--60--50--"}));
    QCOMPARE(grid.GetItemFormat(1, 2), 0x8024u);
    QVERIFY(grid.IsEditable());

    // 数学 out of 150: 85 and 90 are no longer excellent, 90 still passes.
    CGridCtrl* g = &grid;
    auto center = [g](int row, int col) {
      CRect r;
      g->GetCellRect(row, col, &r);
      return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, center(2, 1));
    QTest::keyClicks(&grid, "1");
    QVERIFY(grid.GetInPlaceEditor());
    QTest::keyClicks(grid.GetInPlaceEditor(), "50");
    QCOMPARE(s.doc.m_categories[0]->m_schools[0]->m_excellent[2], 1u);
    QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(s.doc.m_pFieldSet->GetField(2)->m_dFullScore, 150.0);
    QCOMPARE(s.doc.m_categories[0]->m_schools[0]->m_excellent[2], 0u);
    QCOMPARE(s.doc.m_categories[0]->m_pass[2], 1u);
  }

  // Full-width numbers are the numbers they show; what is no number keeps
  // the dialog open with the subject named and changes nothing; a full
  // score set to 0 leaves the subject listed, to be set back.
  void bandSettingsReadTypedNumbersAndRefuseTheRest() {
    RecordedMessages messages;
    Summary s;
    tovik::CCjSubInfoDefine dlg;
    dlg.m_pDoc = &s.doc;
    dlg.m_strMode = "Define";
    Show(dlg);
    CGridCtrl* grid = dlg.GetGrid();
    TypeIntoCell(grid, 1, 1, QString::fromUtf8("１２０"));
    TypeIntoCell(grid, 2, 1, QStringLiteral("abc"));
    QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
    QCOMPARE(messages.texts, std::vector<std::string>{"数学的满分只能填0到9999.9之间的数，最多1位小数!"});
    QVERIFY(dlg.isVisible());
    QCOMPARE(s.doc.m_pFieldSet->GetField(1)->m_dFullScore, 100.0);
    QCOMPARE(s.doc.m_pFieldSet->GetField(2)->m_dFullScore, 100.0);

    TypeIntoCell(grid, 2, 1, QString::fromUtf8("０"));
    TypeIntoCell(grid, 1, 2, QString::fromUtf8("９０－６０"));
    QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(s.doc.m_pFieldSet->GetField(1)->m_dFullScore, 120.0);
    QCOMPARE(s.doc.m_pFieldSet->m_bands[1], std::string("90-60"));
    QCOMPARE(s.doc.m_pFieldSet->GetField(2)->m_dFullScore, 0.0);

    tovik::CCjSubInfoDefine again;
    again.m_pDoc = &s.doc;
    again.m_strMode = "Define";
    Show(again);
    QCOMPARE(GridRow(*again.GetGrid(), 2)[0], std::string("数学"));
    TypeIntoCell(again.GetGrid(), 2, 1, QStringLiteral("100"));
    QTest::mouseClick(again.GetOkButton(), Qt::LeftButton);
    QCOMPARE(s.doc.m_pFieldSet->GetField(2)->m_dFullScore, 100.0);
    QCOMPARE(messages.texts.size(), std::size_t(1));
  }

  // A full score beyond what the field holds is refused with the subject
  // named and nothing changed; one it holds is kept as typed, shown so
  // again, and an untouched OK keeps it.
  void bandSettingsKeepWhatTheFieldHolds() {
    RecordedMessages messages;
    Summary s;
    const std::string refused = "总分的满分只能填0到99999.9之间的数，最多1位小数!";
    for (const char* typed : {"99999999999999999999", "2147483647"}) {
      tovik::CCjSubInfoDefine dlg;
      dlg.m_pDoc = &s.doc;
      dlg.m_strMode = "Define";
      Show(dlg);
      TypeIntoCell(dlg.GetGrid(), 3, 1, QString::fromUtf8(typed));
      QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
      QVERIFY(!messages.texts.empty());
      QCOMPARE(messages.texts.back(), refused);
      QVERIFY(dlg.isVisible());
      QCOMPARE(s.doc.m_pFieldSet->GetField(3)->m_dFullScore, 200.0);
    }
    for (const char* typed : {"120.5", ""}) {
      tovik::CCjSubInfoDefine dlg;
      dlg.m_pDoc = &s.doc;
      dlg.m_strMode = "Define";
      Show(dlg);
      if (*typed) TypeIntoCell(dlg.GetGrid(), 1, 1, QString::fromUtf8(typed));
      else QCOMPARE(dlg.GetGrid()->GetItemText(1, 1), std::string("120.5"));
      QTest::mouseClick(dlg.GetOkButton(), Qt::LeftButton);
      QCOMPARE(dlg.result(), int(QDialog::Accepted));
      QCOMPARE(s.doc.m_pFieldSet->GetField(1)->m_dFullScore, 120.5);
    }
    QCOMPARE(messages.texts.size(), std::size_t(2));
  }

  // A city's 高一 easily has more students than 16 bits count: the ranking
  // window holds every one, makes the cells of the rows it shows only, sizes
  // its columns to texts it has not made yet, scrolls to the last and
  // selects it alone.
  void allStudentListHoldsEveryStudent() {
    const int n = 70000;
    const int longRow = 60000;
    CCjTable table;
    StudentTable(table, n);
    table.SetText(longRow - 1, 0, "欧阳学生的名字长得出奇比一个班的所有名字都长");
    CAllStudentList dlg;
    QVERIFY(ShowList(dlg, table, CRect(40, 40, 640, 480)));
    CGridCtrl* grid = dlg.m_grid;
    QCOMPARE(grid->GetRowCount(), n + 1);
    QVERIFY(grid->GetDeferredRowCount() > n - 100);
    QVERIFY(grid->GetColumnWidth(1) >= grid->GetCellExtent(longRow, 1).cx);
    QCOMPARE(GridRow(*grid, longRow), (Texts{"", "欧阳学生的名字长得出奇比一个班的所有名字都长", "1"}));
    QCOMPARE(grid->GetItemFormat(longRow, 2), 0x8025u);
    QCOMPARE(grid->GetItemText(n, 1), std::string("学生70000"));
    CRect first;
    QVERIFY(grid->GetCellRect(1, 1, &first));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      QPoint((first.left + first.right) / 2, (first.top + first.bottom) / 2));
    QTest::keyClick(grid, Qt::Key_End);
    QCOMPARE(grid->GetFocusCell(), CGridCellAddress(n, 1));
    QVERIFY(grid->GetVisibleNonFixedCellRange().InRange(n, 1));
    QTest::keyClick(grid, Qt::Key_Up);
    CRect last;
    QVERIFY(grid->GetCellRect(n, 1, &last));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      QPoint((last.left + last.right) / 2, (last.top + last.bottom) / 2));
    QCOMPARE(grid->GetFocusCell(), CGridCellAddress(n, 1));
    QCOMPARE(grid->SelectedCells().size(), std::size_t(1));
    QVERIFY(grid->GetSelectedCellRange() == CGridCellRange(n, 1, n, 1));
    QVERIFY(!(grid->GetItemState(n & 0xFFFF, 1) & GVIS_SELECTED));

    // A click on a heading selects the whole column, still without making
    // the rows.
    const int waiting = grid->GetDeferredRowCount();
    CRect heading;
    QVERIFY(grid->GetCellRect(0, 2, &heading));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      QPoint((heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2));
    QCOMPARE(grid->SelectedCells().size(), std::size_t(n));
    QVERIFY(grid->GetSelectedCellRange() == CGridCellRange(1, 2, n, 2));
    QCOMPARE(grid->GetDeferredRowCount(), waiting);
  }

  // The rank column is the one whose formula reads as a rank, with the
  // blanks Velmar's field dialog keeps in it as without.
  void rankColumnIsReadAsTheEngineReadsIt_data() {
    QTest::addColumn<QString>("formula");
    QTest::newRow("as the wizard writes it") << QStringLiteral("=index(总分)");
    QTest::newRow("with blanks") << QStringLiteral("= index( 总分 )");
  }
  void rankColumnIsReadAsTheEngineReadsIt() {
    QFETCH(QString, formula);
    CCjTable table;
    StudentTable(table, 2);
    CFieldRecord rank("名次", 4);
    rank.SetFormula(formula.toStdString());
    table.AddFieldCopy(rank);
    table.SetColumnCount(3);
    table.GetRow(0)->GetCell(1)->m_nGradeRank = 7;
    table.m_bShowsRankColumns = true;
    const CStudentTexts texts(table, false, false);
    QCOMPARE(texts.CellText(0, 2), std::string("7"));
  }

  // Every name shows whole. Latin letters advance by fractions of a pixel:
  // rounded one by one, their widths add up to less than the name laid out
  // whole (or to more), so the widest name need not be the one whose
  // characters measure widest, and a name is only as wide as all of it.
  void allStudentListShowsEveryNameWhole_data() {
    QTest::addColumn<QStringList>("names");
    // Laid out whole 213 px at the grid's 12 px, its characters rounded
    // one by one 206 px.
    const QString under = QStringLiteral("Dobbunhopp Oudonbuhq Pubhodnoh");
    // 197 px whole, 208 px by its characters.
    const QString over = QStringLiteral("Eekage Gaekeage Kaekee Keegakee");
    QTest::newRow("wider than its characters") << QStringList{QStringLiteral("学生"), under};
    QTest::newRow("widest whole, not by its characters") << QStringList{over, under, over};
    QTest::newRow("widest only by its end") << QStringList{under, under + QStringLiteral("b"), under};
  }
  void allStudentListShowsEveryNameWhole() {
    QFETCH(QStringList, names);
    CCjTable table;
    StudentTable(table, 40);
    for (int i = 0; i < names.size(); ++i) table.SetText(10 + i, 0, names.at(i).toStdString());
    CAllStudentList dlg;
    QVERIFY(ShowList(dlg, table, CRect(40, 40, 340, 400)));
    CGridCtrl* grid = dlg.m_grid;
    // The case holds in the grid's font: the widest name laid out whole is
    // not the widest by its characters' whole-pixel advances.
    const QFontMetrics metrics(grid->CellFont(grid->m_lfGrid, false));
    auto byCharacters = [&metrics](const QString& text) {
      int sum = 0;
      for (QChar ch : text) sum += metrics.horizontalAdvance(ch);
      return sum;
    };
    const QString widest =
        *std::max_element(names.begin(), names.end(), [&metrics](const QString& a, const QString& b) {
          return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
        });
    QVERIFY2(metrics.horizontalAdvance(widest) > byCharacters(widest), "the font's advances are whole pixels");
    QStringList cut;
    for (int r = 1; r < grid->GetRowCount(); ++r)
      for (int c = 0; c < grid->GetColumnCount(); ++c)
        if (grid->GetCellExtent(r, c).cx > grid->GetColumnWidth(c))
          cut << QStringLiteral("%1 (%2 px in %3)")
                     .arg(QString::fromStdString(grid->GetItemText(r, c)))
                     .arg(grid->GetCellExtent(r, c).cx)
                     .arg(grid->GetColumnWidth(c));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
  }

  // Preparing the list goes through every student; when that takes long
  // (here: any time at all), the progress window comes up and its bar
  // follows the work to the end; short work shows none.
  void allStudentListShowsProgressWhenPreparingIsLong() {
    struct Case {
      std::chrono::milliseconds delay;
      int shown;
    };
    for (const Case& c : {Case{std::chrono::milliseconds(0), 1}, Case{std::chrono::hours(1), 0}}) {
      CProgressPacer::SetDelay(c.delay);
      CCjTable table;
      StudentTable(table, 3000);
      ProgressWatcher progress;
      {
        CAllStudentList dlg;
        QVERIFY(ShowList(dlg, table, CRect(40, 40, 640, 480)));
        QCOMPARE(dlg.findChildren<CMessageShow*>().size(), qsizetype(0));
      }
      CProgressPacer::SetDelay(std::chrono::milliseconds(500));
      QCOMPARE(progress.shown, c.shown);
      if (c.shown == 0) continue;
      QVERIFY(progress.texts.contains(QStringLiteral("正在对所有学生汇总处理，并排名显示，请稍候")));
      QVERIFY(std::is_sorted(progress.values.begin(), progress.values.end()));
      QVERIFY(QSet<int>(progress.values.begin(), progress.values.end()).size() > 10);
      QCOMPARE(progress.values.back(), 100);
    }
  }

  void cancelStoresNothing() {
    Summary s;
    tovik::CCjSubInfoDefine dlg;
    dlg.m_pDoc = &s.doc;
    dlg.m_strMode = "Define";
    Show(dlg);
    dlg.GetGrid()->SetItemText(1, 2, "--50--");
    QTest::mouseClick(dlg.GetCancelButton(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(s.doc.m_pFieldSet->m_bands[1], std::string("--90--80--70--60--50--"));
  }
};

QTEST_MAIN(ReportTablesDialogTest)
#include "ReportTablesDialogTest.moc"
