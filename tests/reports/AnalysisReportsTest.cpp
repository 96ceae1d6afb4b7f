// The class, subject and teacher analysis reports and their settings through
// the real main frame: each opens from its command, steps through classes or
// subjects, and the settings reach the next report; Cancel writes nothing.
#include <QComboBox>
#include <QInputMethodEvent>
#include <QPushButton>
#include <algorithm>

#include "grid/BtnST.h"
#include "grid/ComboGridCtrl.h"
#include "platform/core/FileIo.h"
#include "platform/core/Gbk.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PrintDriver.h"
#include "reports/CjfxReport.h"
#include "reports/KmFxReport.h"
#include "reports/KmFxTableSet.h"
#include "reports/ReportCommands.h"
#include "reports/ReportSet.h"
#include "reports/TeacherFxReport.h"
#include "reports/TeacherNameSet.h"
#include "shell/DialogTestSupport.h"
#include "shell/ShellTestSupport.h"
#include "support/GradeTestSupport.h"

namespace {

// Velmar started on a grade file of 一年级 with classes in the given slots,
// the report commands installed and the whole grade current.
struct ReportVelmar {
  // The grade file is written into dir before the program starts on it, and the report commands
  // are installed on the started frame and document; m_nCurClass is set to -1 last, so it
  // overrides whatever class the start-up left current.
  explicit ReportVelmar(const std::vector<int>& classSlots) {
    path = WriteGradeFile(dir, "报表.cj", classSlots);
    v = std::make_unique<StartedVelmar>(QStringList{QString::fromStdString(path)});
    InstallReportCommands(*v->frame, *v->doc);
    grade()->m_nCurClass = -1;
  }
  // Grade 0 of the started document; usable once the constructor has set v.
  CGradeCj* grade() const { return v->doc->GetGrade(0); }

  // Members are destroyed in reverse order, so v (the running program) goes before path and dir,
  // and the temporary directory with the grade file is removed only after the program that opened
  // it is gone.
  QTemporaryDir dir;
  std::string path;
  std::unique_ptr<StartedVelmar> v;
};

// Acts on the next modal dialog of type T; a failed check inside still
// closes it, so the command's loop ends. A hook whose dialog never comes
// goes with its test.
template <class T>
void WhenClosing(std::function<void(T*)> act) {
  WhenModal<T>([act](T* dialog) {
    // Keys go where the focus is: wait until the dialog has it.
    if (!QTest::qWaitForWindowActive(dialog)) qWarning("dialog not active");
    act(dialog);
    // A failing QVERIFY or QCOMPARE inside act returns from act early, so this check still runs
    // and rejects a dialog left open, letting ExecuteCommand return; a dialog that act already
    // closed is not touched.
    if (dialog->isVisible()) dialog->reject();
  });
}

// QVERIFY here returns from Click alone: a failed click is recorded, but the caller's hook goes on
// to its next line.
void Click(QAbstractButton* button) { QVERIFY(ClickButton(button)); }

QString Title(const QWidget* w) { return w->windowTitle(); }

// Types into a cell as a Chinese input method does: the cell is made the
// focus cell, its first (ASCII) key opens the editor, the rest arrives as
// one committed text. (Clicks in quick succession on a grid can be taken
// for a double click; the typing is what matters here.)
void TypeWithInputMethod(CGridCtrl* grid, int row, int col, const QString& text) {
  grid->SetFocusCell(row, col);
  grid->setFocus();
  // text must be non-empty and begin with an ASCII character, since QChar::toLatin1 gives 0 for
  // characters outside Latin-1; the callers start with "count(" or "per(".
  QTest::keyClick(grid, text.at(0).toLatin1());
  QWidget* editor = grid->GetInPlaceEditor();
  // If the key did not open an in-place editor, QVERIFY returns here and nothing is committed.
  QVERIFY(editor);
  QInputMethodEvent commit;
  // Everything after the first character arrives as one commit: for "count（语文>=１００）" the key is c
  // and the commit is "ount（语文>=１００）", full-width forms included.
  commit.setCommitString(text.mid(1));
  QCoreApplication::sendEvent(editor, &commit);
  // Return ends the edit, so the committed text is in the cell before the caller clicks OK.
  QTest::keyClick(editor, Qt::Key_Return);
}

std::string Cell(const CGridCtrl* grid, int r, int c) { return grid->GetItemText(r, c); }

// Row by row, left to right, into one flat list; only texts are kept, so merges are not compared,
// and two tables with the same texts in the same order but a different shape (3 × 4 and 4 × 3)
// compare equal, which is why row counts are checked beside it.
std::vector<std::string> TemplateTexts(const CDataTable& t) {
  std::vector<std::string> texts;
  for (int r = 0; r < t.GetRowCount(); ++r)
    for (int c = 0; c < t.GetColumnCount(); ++c) texts.push_back(t.GetText(r, c));
  return texts;
}

// Fields named with full-width parentheses, digit and letter; the test looks for this exact
// formula, GBK encoded, in the saved bytes and in the reopened field.
const char* const kNamedTotal = "=语文+数学（文）+物理２+英语Ａ";

// 一年级 of AddFullWidthNamedGrade with 总分 kNamedTotal, as the previous
// version wrote it.
std::string WriteNamedFile(const QTemporaryDir& dir) {
  // Built in a CMyDoc without any main frame, so the file exists before a program is started on
  // it.
  CMyDoc doc;
  AddFullWidthNamedGrade(*doc.GetGrade(0), kNamedTotal);
  doc.m_nCurGrade = 0;
  const std::string path = dir.filePath(QStringLiteral("全角名称.cj")).toStdString();
  // An empty path means the write failed; the caller checks for it before going on.
  return doc.WriteGradeFile(path) ? path : std::string();
}

// An unreadable file gives an empty string, the same as an empty file, so a comparison of two
// reads cannot tell these apart.
std::string FileBytes(const std::string& path) {
  std::string bytes;
  return core::ReadWholeFile(path, bytes) ? bytes : std::string();
}

}  // namespace

class AnalysisReportsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs init before each test slot, so ClearSettings is called ahead of every test here.
  void init() { ClearSettings(); }

  void commandsFollowTheirEnablingRules() {
    // Declared before the program is started, so by reverse destruction order they outlive the
    // ReportVelmar declared after them.
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    {
      // The inner scope closes this one-class program before the two-class one starts below.
      ReportVelmar one({2});
      CMainFrame* f = one.v->frame;
      QVERIFY(f->QueryCommand(ID_CLASS_ANALYSIS).IsEnabled());
      QVERIFY(f->QueryCommand(ID_CLASS_ANALYSIS_SETTINGS).IsEnabled());
      QVERIFY(!f->QueryCommand(ID_SUBJECT_ANALYSIS).IsEnabled());  // needs two classes
      QVERIFY(!f->QueryCommand(ID_SUBJECT_ANALYSIS_SETTINGS).IsEnabled());
      QVERIFY(f->QueryCommand(ID_TEACHER_ANALYSIS).IsEnabled());
      QVERIFY(f->QueryCommand(ID_TEACHERS).IsEnabled());
      // With no grade current the class analysis turns off.
      one.v->doc->m_nCurGrade = -1;
      QVERIFY(!f->QueryCommand(ID_CLASS_ANALYSIS).IsEnabled());
      QVERIFY(f->QueryCommand(ID_TEACHER_ANALYSIS).IsEnabled());  // only needs an open file
    }
    // Classes in slots 0 and 1 make two classes, enough for the subject analysis.
    ReportVelmar two({0, 1});
    QVERIFY(two.v->frame->QueryCommand(ID_SUBJECT_ANALYSIS).IsEnabled());
    QVERIFY(two.v->frame->QueryCommand(ID_SUBJECT_ANALYSIS_SETTINGS).IsEnabled());
  }

  void classReportStepsThroughTheClasses() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    // Slot s shows as (s+1)班, so slot 3 is (4)班; the expected 语文 sums fit 213 + 3 × s, e.g. slot 3
    // gives 222.0.
    ReportVelmar r({0, 3, 7});
    bool seen = false;
    WhenClosing<CCjfxReport>([&](CCjfxReport* dlg) {
      seen = true;
      CGridCtrl* grid = dlg->GetGrid();
      QCOMPARE(dlg->m_nClass, 0);
      QCOMPARE(Title(dlg), QStringLiteral("成绩分析表  [ 一年级(1)班 ]"));
      QCOMPARE(grid->m_strTitle, std::string("一年级(1)班各科成绩分析表"));
      QCOMPARE(grid->m_strRole, std::string("CCjfxReport"));
      QVERIFY(!grid->IsEditable());
      QCOMPARE(grid->GetFixedRowCount(), 1);
      QCOMPARE(Cell(grid, 0, 0), std::string("科目"));
      QCOMPARE(Cell(grid, 1, 0), std::string("语文"));
      QCOMPARE(Cell(grid, 1, 1), std::string("213.0"));  // 70 + 71 + 72
      QVERIFY(!dlg->GetButton(CCjfxReport::IDC_PREV)->isEnabled());

      Click(dlg->GetButton(CCjfxReport::IDC_NEXT));
      QCOMPARE(dlg->m_nClass, 3);
      QCOMPARE(Title(dlg), QStringLiteral("成绩分析表  [ 一年级(4)班 ]"));
      QCOMPARE(Cell(grid, 1, 1), std::string("222.0"));
      QVERIFY(dlg->GetButton(CCjfxReport::IDC_PREV)->isEnabled());
      Click(dlg->GetButton(CCjfxReport::IDC_NEXT));
      QCOMPARE(dlg->m_nClass, 7);
      QVERIFY(!dlg->GetButton(CCjfxReport::IDC_NEXT)->isEnabled());
      // Reaching the last class turns Next off and moves focus to Prev, so the keys sent below go
      // to Prev.
      QCOMPARE(dlg->focusWidget(), dlg->GetButton(CCjfxReport::IDC_PREV));
      Click(dlg->GetButton(CCjfxReport::IDC_PREV));
      QCOMPARE(dlg->m_nClass, 3);

      // Neither Enter nor Esc closes the report.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      // Escape goes both to the focus widget and to the grid, so neither path closes the report.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      QTest::keyClick(grid, Qt::Key_Escape);
      QVERIFY(dlg->isVisible());
      // Button 2 ends the report here; the WhenClosing hook then finds it hidden and leaves it.
      Click(dlg->GetButton(2));
    });
    // The command returns once the report is closed; seen proves the hook ran, since a report that
    // never opened would otherwise pass.
    QVERIFY(r.v->frame->ExecuteCommand(ID_CLASS_ANALYSIS));
    QVERIFY(seen);
  }

  void singleClassLeavesOnlyClose() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({5});
    WhenClosing<CCjfxReport>([&](CCjfxReport* dlg) {
      // m_nClass holds the slot, 5, not a position; with no class before or after it, both arrows
      // are off and focus sits on button 2.
      QCOMPARE(dlg->m_nClass, 5);
      QVERIFY(!dlg->GetButton(CCjfxReport::IDC_PREV)->isEnabled());
      QVERIFY(!dlg->GetButton(CCjfxReport::IDC_NEXT)->isEnabled());
      QCOMPARE(dlg->focusWidget(), dlg->GetButton(2));
      dlg->reject();
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_CLASS_ANALYSIS));
  }

  void printPreviewOpensAndCloses() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({0});
    bool previewed = false;
    WhenClosing<CCjfxReport>([&](CCjfxReport* dlg) {
      Click(dlg->GetButton(CCjfxReport::IDC_PREVIEW));
      // QTRY_VERIFY polls until the flag turns on or Qt Test's default timeout passes, so a
      // preview that opens after the click returns is still seen.
      QTRY_VERIFY(dlg->GetGrid()->m_bPreviewOpen);
      // The preview is taken as the application's main window at this point, and it must be a
      // window other than the frame.
      QWidget* frame = GetAppMainWindow();
      QVERIFY(frame && frame != r.v->frame);
      previewed = true;
      frame->close();
      // Closing the preview window clears the flag, again polled.
      QTRY_VERIFY(!dlg->GetGrid()->m_bPreviewOpen);
      dlg->reject();
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_CLASS_ANALYSIS));
    QVERIFY(previewed);
  }

  // Report → "自定义分析表" → editor: a heading edited and two cells merged →
  // the report icon → the report shows both; then 关闭 ends the round.
  void settingsRoundTripThroughTheReport() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({0, 1});
    int reports = 0;
    int editors = 0;
    // Hooks nest in the order dialogs open: the editor hook is set before IDC_CUSTOM is clicked,
    // and the second report's hook before IDC_OK_AND_SHOW, so each is in place when its dialog
    // comes.
    WhenClosing<CCjfxReport>([&](CCjfxReport* dlg) {
      ++reports;
      QCOMPARE(dlg->GetGrid()->GetMergeBlocks().size(), std::size_t(0));
      WhenClosing<CReportSet>([&](CReportSet* set) {
        ++editors;
        CGridCtrl* grid = set->GetGrid();
        QCOMPARE(grid->m_strRole, std::string("CReportSet"));
        QCOMPARE(grid->GetRowCount(), 4);  // heading strip + 3 template rows
        QCOMPARE(grid->GetColumnCount(), 12);
        QCOMPARE(grid->GetRowHeight(0), 10);
        QCOMPARE(grid->GetColumnWidth(0), 10);
        // 6 × 4 + 40 = 64 pixels for the widest text.
        QCOMPARE(grid->GetColumnWidth(1), 6 * 4 + 40);  // 科目, 语文, 数学: 4 bytes each
        // Row 0 and column 0 of the editor are the strip, so editor cell (1, 1) is template cell
        // (0, 0) and report cell (0, 0).
        TypeIntoCell(grid, 1, 1, QStringLiteral("Kemu"));
        QCOMPARE(Cell(grid, 1, 1), std::string("Kemu"));
        ClickCell(grid, 2, 2);
        CRect rect;
        grid->GetCellRect(2, 3, &rect);
        // Shift-click at the middle of (2, 3) extends the selection from (2, 2), so IDC_MERGE
        // joins those two cells.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        Click(set->GetImageButton(CReportSet::IDC_MERGE));
        QCOMPARE(grid->GetMergeBlocks().size(), std::size_t(1));
        WhenClosing<CCjfxReport>([&](CCjfxReport* again) {
          ++reports;
          CGridCtrl* g = again->GetGrid();
          QCOMPARE(Cell(g, 0, 0), std::string("Kemu"));
          const auto blocks = g->GetMergeBlocks();
          QCOMPARE(blocks.size(), std::size_t(1));
          // The merged editor cells (2, 2) and (2, 3) become (1, 1) in the report, and two cells
          // give colSpan 1: the span counts the columns after the first.
          QCOMPARE(blocks[0].row, 1);
          QCOMPARE(blocks[0].col, 1);
          QCOMPARE(blocks[0].colSpan, 1);
          Click(again->GetButton(2));
        });
        Click(set->GetImageButton(CReportSet::IDC_OK_AND_SHOW));
      });
      Click(dlg->GetButton(CCjfxReport::IDC_CUSTOM));
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_CLASS_ANALYSIS));
    // Two reports: the one the command opened and the one the report icon opened from the editor.
    QCOMPARE(reports, 2);
    QCOMPARE(editors, 1);
    const CDataTable& tmpl = *r.grade()->m_pClassTemplate;
    QCOMPARE(tmpl.GetText(0, 0), std::string("Kemu"));
    QCOMPARE(tmpl.GetCell(1, 1)->m_nColSpan, 1);
    // The new heading reaches class 1's result as well as the template.
    QCOMPARE(r.grade()->GetClass(1)->m_pResult->GetText(0, 0), std::string("Kemu"));
    // The template is part of the file.
    QCOMPARE(r.v->doc->m_bModified, 1);
  }

  void editorCancelWritesNothingBack() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({0});
    const std::vector<std::string> before = TemplateTexts(*r.grade()->m_pClassTemplate);
    bool reportOpened = false;
    WhenClosing<CCjfxReport>([&](CCjfxReport* dlg) {
      reportOpened = true;
      dlg->reject();
    });
    WhenClosing<CReportSet>([&](CReportSet* set) {
      CGridCtrl* grid = set->GetGrid();
      Click(set->GetImageButton(CReportSet::IDC_ADD_ROW));
      Click(set->GetImageButton(CReportSet::IDC_ADD_COLUMN));
      // One row and one column added: 4 + 1 = 5 rows and 12 + 1 = 13 columns.
      QCOMPARE(grid->GetRowCount(), 5);
      QCOMPARE(grid->GetColumnCount(), 13);
      TypeIntoCell(grid, 2, 2, QStringLiteral("x"));
      ClickCell(grid, 2, 2);
      // Focus is on row 2, where x was typed, so deleting it brings the editor back to 4 rows
      // while the added column stays.
      Click(set->GetImageButton(CReportSet::IDC_DELETE_ROW));
      QCOMPARE(grid->GetRowCount(), 4);
      Click(set->GetCancelButton());
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_CLASS_ANALYSIS_SETTINGS));
    QVERIFY(!reportOpened);
    QCOMPARE(TemplateTexts(*r.grade()->m_pClassTemplate), before);
    // Three template rows: the editor's four minus the heading strip.
    QCOMPARE(r.grade()->m_pClassTemplate->GetRowCount(), 3);
    // The report icon is the only way from the editor to the report.
    reportOpened = false;
    WhenClosing<CCjfxReport>([&](CCjfxReport* dlg) {
      reportOpened = true;
      dlg->reject();
    });
    // OK with no edits: the template stays as it was and the report does not open.
    WhenClosing<CReportSet>([&](CReportSet* set) { Click(set->GetOkButton()); });
    QVERIFY(r.v->frame->ExecuteCommand(ID_CLASS_ANALYSIS_SETTINGS));
    QVERIFY(!reportOpened);
    QCOMPARE(TemplateTexts(*r.grade()->m_pClassTemplate), before);
  }

  void editorRowAndColumnMenusAndWidthModes() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({0});
    std::vector<unsigned> picks;
    // The hook stands in for the popup menu: each menu takes the next queued id, and an id the
    // menu does not list gives 0, as a dismissed menu would; the previous hook is kept in old.
    PopupMenuHook old = SetPopupMenuHook([&](const CMenuSpec& menu, const QPoint&, QWidget*) -> unsigned {
      if (picks.empty()) return 0;
      const unsigned id = picks.front();
      picks.erase(picks.begin());
      const bool known =
          std::any_of(menu.items.begin(), menu.items.end(), [id](const CMenuItemSpec& item) { return item.id == id; });
      return known ? id : 0;
    });
    WhenClosing<CReportSet>([&](CReportSet* set) {
      CGridCtrl* grid = set->GetGrid();
      auto rightClick = [grid](int row, int col) {
        CRect rect;
        grid->GetCellRect(row, col, &rect);
        QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier,
                          QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
      };
      // The text of column 2 before the insert, to find it one column to the right afterwards.
      const std::string second = Cell(grid, 1, 2);
      picks = {CReportSet::ID_INSERT_COLUMN_BEFORE};
      rightClick(0, 2);
      // Inserting before column 2 makes 13 columns: the new column 2 is blank and the old text is
      // now in column 3.
      QCOMPARE(grid->GetColumnCount(), 13);
      QCOMPARE(Cell(grid, 1, 2), std::string());
      QCOMPARE(Cell(grid, 1, 3), second);
      picks = {CReportSet::ID_INSERT_ROW_AFTER};
      // A row after row 1 makes 5 rows with a blank row 2; the delete below removes it, back to 4.
      rightClick(1, 0);
      QCOMPARE(grid->GetRowCount(), 5);
      QCOMPARE(Cell(grid, 2, 1), std::string());
      picks = {CReportSet::ID_DELETE_ROW_MENU};
      rightClick(2, 0);
      QCOMPARE(grid->GetRowCount(), 4);

      // "压缩字段" spreads the client width over the data columns.
      QComboBox* mode = set->GetWidthModeBox();
      mode->setFocus();
      QTest::keyClick(mode, Qt::Key_Down);
      QCOMPARE(mode->currentIndex(), 1);
      // Column 0 keeps its 10 pixels and the rest is shared by the 12 data columns of 13: a client
      // width of 610 would give (610 - 10) / 12 = 50 each.
      const int spread = (grid->GetClientWidth() - 10) / 12;
      QCOMPARE(grid->GetColumnWidth(5), spread);
      Click(set->GetCancelButton());
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_CLASS_ANALYSIS_SETTINGS));
    // Puts back the hook that was in place before this slot.
    SetPopupMenuHook(old);
    // Cancel drops the inserted column, so the template keeps 11 columns, the editor's 12 minus
    // the strip.
    QCOMPARE(r.grade()->m_pClassTemplate->GetColumnCount(), 11);
  }

  void subjectReportStepsAndOpensItsSettings() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({0, 2, 4});
    int editors = 0;
    WhenClosing<CKmFxReport>([&](CKmFxReport* dlg) {
      CGridCtrl* grid = dlg->GetGrid();
      QCOMPARE(Title(dlg), QStringLiteral("一年级各班成绩分析表 [ 语文 ]"));
      QCOMPARE(grid->m_strTitle, std::string("一年级语文各班成绩分析表"));
      // 4 rows: the heading and one row for each of the three classes; row 2 is slot 2, (3)班.
      QCOMPARE(grid->GetRowCount(), 4);
      QCOMPARE(grid->GetColumnCount(), 11);
      QCOMPARE(Cell(grid, 0, 0), std::string("班级"));
      QCOMPARE(Cell(grid, 2, 0), std::string("(3)班"));
      QCOMPARE(Cell(grid, 2, 1), std::string("219.0"));  // 72 + 73 + 74
      QCOMPARE(dlg->GetButton(CKmFxReport::IDC_NEXT)->text(), QStringLiteral("下一科目"));
      QVERIFY(!dlg->GetButton(CKmFxReport::IDC_PREV)->isEnabled());
      Click(dlg->GetButton(CKmFxReport::IDC_NEXT));
      QCOMPARE(Title(dlg), QStringLiteral("一年级各班成绩分析表 [ 数学 ]"));
      QCOMPARE(Cell(grid, 2, 1), std::string("231.0"));  // 78 + 77 + 76
      QCOMPARE(Cell(grid, 0, 0), std::string("班级"));
      // With two subjects Next is off on the second, and Escape does not close the report.
      QVERIFY(!dlg->GetButton(CKmFxReport::IDC_NEXT)->isEnabled());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      QVERIFY(dlg->isVisible());
      WhenClosing<CKmFxTableSet>([&](CKmFxTableSet* set) {
        ++editors;
        QCOMPARE(Title(set), QStringLiteral("修改科目分析表的结构"));
        CGridCtrl* g = set->GetGrid();
        // 12 editor rows: the heading row and 11 template rows, numbered in column 0.
        QCOMPARE(g->GetRowCount(), 12);
        QCOMPARE(Cell(g, 0, 1), std::string("标题"));
        QCOMPARE(Cell(g, 2, 2), std::string("sum()"));
        QCOMPARE(Cell(g, 11, 0), std::string("11"));
        ClickCell(g, 2, 1);
        // Moving editor row 2 (总分, sum()) up swaps it with row 1, and focus follows it to row 1.
        Click(set->GetButton(CKmFxTableSet::IDC_MOVE_UP));
        QCOMPARE(Cell(g, 1, 1), std::string("总分"));
        QCOMPARE(g->GetFocusRow(), 1);
        Click(set->GetButton(CKmFxTableSet::IDC_MOVE_UP));  // first row: nothing
        QCOMPARE(Cell(g, 1, 1), std::string("总分"));
        ClickCell(g, 11, 1);
        // Deleting row 11 leaves 11 rows; the appended row is numbered 11 again, and max() goes
        // into its content column.
        Click(set->GetButton(CKmFxTableSet::IDC_DELETE));
        QCOMPARE(g->GetRowCount(), 11);
        Click(set->GetButton(CKmFxTableSet::IDC_APPEND));
        TypeIntoCell(g, 11, 2, QStringLiteral("max()"));
        QCOMPARE(Cell(g, 11, 2), std::string("max()"));
        QCOMPARE(Cell(g, 11, 0), std::string("11"));
        Click(set->GetOkButton());
      });
      Click(dlg->GetButton(CKmFxReport::IDC_CUSTOM));
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_SUBJECT_ANALYSIS));
    QCOMPARE(editors, 1);
    const CDataTable& tmpl = *r.grade()->m_pSubjectTemplate;
    // Editor row r and column c are template row r - 1 and column c - 1: 总分 is row 0, the swapped
    // ClassName() row is row 1, max() row 10.
    QCOMPARE(tmpl.GetRowCount(), 11);
    QCOMPARE(tmpl.GetText(0, 0), std::string("总分"));
    QCOMPARE(tmpl.GetText(1, 1), std::string("ClassName()"));
    QCOMPARE(tmpl.GetText(10, 1), std::string("max()"));

    // The edited template shows in the next report: 总分 is the first column.
    WhenClosing<CKmFxReport>([&](CKmFxReport* dlg) {
      // Template rows become report columns: column 0 is headed 总分 and column 1 now shows class
      // names from ClassName().
      QCOMPARE(Cell(dlg->GetGrid(), 0, 0), std::string("总分"));
      QCOMPARE(Cell(dlg->GetGrid(), 1, 1), std::string("(1)班"));
      dlg->reject();
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_SUBJECT_ANALYSIS));
  }

  void templateSettingsCancelLeavesTheTemplate() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({0, 1});
    // The teacher template is edited with the same editor type as the subject template.
    const std::vector<std::string> before = TemplateTexts(*r.grade()->m_pTeacherTemplate);
    WhenClosing<CKmFxTableSet>([&](CKmFxTableSet* set) {
      CGridCtrl* g = set->GetGrid();
      QCOMPARE(Cell(g, 1, 2), std::string("TeacherName()"));
      ClickCell(g, 1, 1);
      Click(set->GetButton(CKmFxTableSet::IDC_DELETE));
      Click(set->GetCancelButton());
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_TEACHER_ANALYSIS_SETTINGS));
    QCOMPARE(TemplateTexts(*r.grade()->m_pTeacherTemplate), before);
  }

  // Missing teachers: the question, OK → the teachers editor, then the report
  // with the names typed there.
  void teacherReportAfterFillingInTeachers() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({0, 1});
    bool reported = false;
    WhenClosing<CTeacherNameSet>([&](CTeacherNameSet* set) {
      CGridCtrl* g = set->GetGrid();
      QCOMPARE(Title(set), QStringLiteral("各班科任教师"));
      QCOMPARE(Cell(g, 0, 1), std::string("语文"));
      QCOMPARE(Cell(g, 2, 0), std::string("(2)班"));
      // Editor row r is class r - 1 and column c is m_teachers[c]: cells (1, 1) and (2, 1) set the
      // 语文 teacher of classes 0 and 1.
      TypeIntoCell(g, 1, 1, QStringLiteral("Wang"));
      TypeIntoCell(g, 2, 1, QStringLiteral("Li"));
      WhenClosing<CTeacherFxReport>([&](CTeacherFxReport* dlg) {
        reported = true;
        CGridCtrl* grid = dlg->GetGrid();
        QCOMPARE(Title(dlg), QStringLiteral("一年级各教师成绩分析表"));
        QCOMPARE(Cell(grid, 0, 0), std::string("科目"));
        QCOMPARE(Cell(grid, 0, 1), std::string("教师"));
        QCOMPARE(grid->GetRowCount(), 5);  // 语文: Wang, Li, 全年级; 数学: 全年级
        QCOMPARE(Cell(grid, 1, 1), std::string("Wang"));
        // 213.0 is the 语文 sum of class 0, the first teacher's class.
        QCOMPARE(Cell(grid, 1, 2), std::string("213.0"));
        QCOMPARE(Cell(grid, 2, 1), std::string("Li"));
        QCOMPARE(Cell(grid, 3, 1), std::string("全年级"));
        QCOMPARE(Cell(grid, 4, 0), std::string("数学"));
        // The 语文 cell is merged down rows 1 to 3, so row 3's master cell is row 1.
        QCOMPARE(grid->GetMasterCell(3, 0).row, 1);
        QVERIFY(dlg->GetButton(CTeacherFxReport::IDC_NEXT)->isHidden());
        QVERIFY(dlg->GetButton(CTeacherFxReport::IDC_PREV)->isHidden());
        Click(dlg->GetButton(2));
      });
      Click(set->GetOkButton());
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_TEACHER_ANALYSIS));
    QCOMPARE(messages.Count("部分班级教师未填写，是否现在填写?"), 1);
    QVERIFY(reported);
    QCOMPARE(r.grade()->GetClass(0)->m_teachers[1], std::string("Wang"));
    QCOMPARE(r.grade()->GetClass(1)->m_teachers[1], std::string("Li"));

    // Cancel on the question goes straight to the report.
    messages.answers = {IDCANCEL};
    bool editorOpened = false;
    WhenClosing<CTeacherNameSet>([&](CTeacherNameSet* set) {
      editorOpened = true;
      set->reject();
    });
    WhenClosing<CTeacherFxReport>([&](CTeacherFxReport* dlg) { dlg->reject(); });
    QVERIFY(r.v->frame->ExecuteCommand(ID_TEACHER_ANALYSIS));
    QCOMPARE(messages.Count("部分班级教师未填写，是否现在填写?"), 2);
    QVERIFY(!editorOpened);
    // The hook of the editor that never came must not act in a later test.
  }

  // A cell that cannot be read as it says is refused, naming its row and
  // column; the editor stays open on it and the template is untouched. A
  // formula typed with full-width forms is stored as ASCII.
  void classSettingsRefuseCellsThatCannotBeRead() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({0});
    const std::vector<std::string> before = TemplateTexts(*r.grade()->m_pClassTemplate);
    bool refused = false;
    WhenClosing<CReportSet>([&](CReportSet* set) {
      CGridCtrl* grid = set->GetGrid();
      // Editor cell (2, 6) is template cell (1, 5); the message names the editor's row and column,
      // 第2行第6列.
      TypeWithInputMethod(grid, 2, 6, QStringLiteral("count(语文>=abc)"));
      Click(set->GetOkButton());
      // Still visible after OK means the cell was refused.
      refused = set->isVisible();
      QCOMPARE(grid->GetFocusCell().row, 2);
      QCOMPARE(grid->GetFocusCell().col, 6);
      QCOMPARE(TemplateTexts(*r.grade()->m_pClassTemplate), before);
      // Full-width parentheses and digits are stored as count(语文>=100), so this OK is accepted and
      // no second message comes.
      TypeWithInputMethod(grid, 2, 6, QStringLiteral("count（语文>=１００）"));
      Click(set->GetOkButton());
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_CLASS_ANALYSIS_SETTINGS));
    QVERIFY(refused);
    QCOMPARE(messages.texts,
             std::vector<std::string>{
                 "第2行第6列“count(语文>=abc)”有误：条件“语文>=abc”中的“abc”不是本年级的字段名，也不是数"});
    QCOMPARE(r.grade()->m_pClassTemplate->GetText(1, 5), std::string("count(语文>=100)"));
  }

  // The check reaches the last column (the default 后进生率) and a column
  // just added after it, where a teacher types a new formula.
  void classSettingsCheckTheLastAndAnAddedColumn() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({0});
    const std::vector<std::string> before = TemplateTexts(*r.grade()->m_pClassTemplate);
    std::vector<bool> refused;
    WhenClosing<CReportSet>([&](CReportSet* set) {
      CGridCtrl* grid = set->GetGrid();
      // The editor has 12 columns, so last is 11 and the added column is 12, the numbers the
      // messages give.
      const int last = grid->GetColumnCount() - 1;
      QCOMPARE(Cell(grid, 1, last), std::string("后进生率"));
      TypeWithInputMethod(grid, 2, last, QStringLiteral("count(语文>=abc)"));
      Click(set->GetOkButton());
      refused.push_back(set->isVisible());
      QCOMPARE(grid->GetFocusCell().col, last);
      // The last column gets a valid formula first, so the second refusal names the added column.
      TypeWithInputMethod(grid, 2, last, QStringLiteral("per(语文<６０)"));
      Click(set->GetImageButton(CReportSet::IDC_ADD_COLUMN));
      QCOMPARE(grid->GetColumnCount(), last + 2);
      TypeWithInputMethod(grid, 2, last + 1, QStringLiteral("count(语文>=abc)"));
      Click(set->GetOkButton());
      refused.push_back(set->isVisible());
      QCOMPARE(grid->GetFocusCell().col, last + 1);
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_CLASS_ANALYSIS_SETTINGS));
    QCOMPARE(refused, (std::vector<bool>{true, true}));
    const std::string fault = "有误：条件“语文>=abc”中的“abc”不是本年级的字段名，也不是数";
    QCOMPARE(messages.texts, (std::vector<std::string>{"第2行第11列“count(语文>=abc)”" + fault,
                                                       "第2行第12列“count(语文>=abc)”" + fault}));
    // Both OKs were refused and the dialog was still open at the end of the hook, so WhenClosing
    // rejected it and nothing reached the template.
    QCOMPARE(TemplateTexts(*r.grade()->m_pClassTemplate), before);
  }

  // The subject settings: 满分*N% typed with full-width digits and percent
  // sign counts as it says in the report; a field that does not exist is
  // refused with the row named.
  void subjectSettingsReadFullWidthFormsAndRefuseUnknownFields() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({0, 1});
    bool refused = false;
    WhenClosing<CKmFxTableSet>([&](CKmFxTableSet* set) {
      CGridCtrl* g = set->GetGrid();
      // Editor row 7 is the per() row; the message names its content column by the heading 内容
      // rather than by a number.
      TypeWithInputMethod(g, 7, 2, QStringLiteral("per(物理>=60)"));
      Click(set->GetOkButton());
      refused = set->isVisible();
      QCOMPARE(g->GetFocusCell().row, 7);
      // Row 7 is made valid and row 6 set too; row 6 is template row 5, read back below as ASCII.
      TypeWithInputMethod(g, 7, 2, QStringLiteral("per(分数>=满分*４７％)"));
      TypeWithInputMethod(g, 6, 2, QStringLiteral("count(分数>=满分*４７％)"));
      Click(set->GetOkButton());
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_SUBJECT_ANALYSIS_SETTINGS));
    QVERIFY(refused);
    QCOMPARE(messages.texts, std::vector<std::string>{"第7行“内容”列“per(物理>=60)”有误："
                                                      "条件“物理>=60”中的“物理”不是本年级的字段名，也不是数"});
    QCOMPARE(r.grade()->m_pSubjectTemplate->GetText(5, 1), std::string("count(分数>=满分*47%)"));
    // 语文 of (1)班 is 70, 71, 72: two reach 47 % of 150 (70.5).
    WhenClosing<CKmFxReport>([&](CKmFxReport* dlg) {
      QCOMPARE(Cell(dlg->GetGrid(), 1, 5), std::string("2"));
      // 66.7 % is 2 of the 3 scores, from the per() row in report column 6.
      QCOMPARE(Cell(dlg->GetGrid(), 1, 6), std::string("66.7 %"));
      dlg->reject();
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_SUBJECT_ANALYSIS));
  }

  // 满分*N% with a decimal N is taken by the subject and teacher editors and
  // counts from N % of the full score.
  void settingsTakeADecimalShareOfTheFullScore() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({0, 1});
    // 优生数: row 6 of the subject editor, row 4 of the teacher editor.
    const std::pair<unsigned, int> editors[] = {{ID_SUBJECT_ANALYSIS_SETTINGS, 6}, {ID_TEACHER_ANALYSIS_SETTINGS, 4}};
    for (const auto& [id, row] : editors) {
      // Structured bindings cannot be captured by name before C++20, so row is copied into the
      // lambda by an init-capture.
      WhenClosing<CKmFxTableSet>([&, row = row](CKmFxTableSet* set) {
        // Full-width digits, decimal point and percent sign; the stored text is 47.5%.
        TypeWithInputMethod(set->GetGrid(), row, 2, QStringLiteral("count(分数>=满分*４７．５％)"));
        Click(set->GetOkButton());
        QVERIFY(!set->isVisible());
      });
      QVERIFY(r.v->frame->ExecuteCommand(id));
    }
    QCOMPARE(messages.texts, std::vector<std::string>{});
    // Editor row 6 is subject template row 5, editor row 4 teacher template row 3.
    QCOMPARE(r.grade()->m_pSubjectTemplate->GetText(5, 1), std::string("count(分数>=满分*47.5%)"));
    QCOMPARE(r.grade()->m_pTeacherTemplate->GetText(3, 1), std::string("count(分数>=满分*47.5%)"));
    // 语文 of (1)班 is 70, 71, 72: one reaches 47.5 % of 150 (71.25), where
    // 47 % (70.5) would give 2.
    WhenClosing<CKmFxReport>([&](CKmFxReport* dlg) {
      QCOMPARE(Cell(dlg->GetGrid(), 1, 5), std::string("1"));
      dlg->reject();
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_SUBJECT_ANALYSIS));
  }

  // A grade whose fields are named with full-width forms, end to end: it
  // opens without a word, resaves byte for byte, computes what is typed,
  // keeps its formula as written, and after reopening shows its class
  // analysis; the settings take the program's own defaults.
  void fieldsNamedWithFullWidthFormsEndToEnd() {
    QTemporaryDir dir;
    const std::string path = WriteNamedFile(dir);
    QVERIFY(!path.empty());
    // Bytes as first written, to compare with the resave.
    const std::string written = FileBytes(path);
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    {
      StartedVelmar v({QString::fromStdString(path)});
      // Waits up to 5000 ms for the document to take the path, that is, for the file to finish
      // opening.
      QTRY_COMPARE_WITH_TIMEOUT(v.doc->m_strPath, path, 5000);
      QCOMPARE(messages.texts, std::vector<std::string>{});
      // Ctrl+S with nothing changed must write the same bytes back.
      QTest::keyClick(v.frame, Qt::Key_S, Qt::ControlModifier);
      QCOMPARE(FileBytes(path), written);

      ClickTreeItem(v.tree(), v.tree()->topLevelItem(0)->child(0));
      QVERIFY(v.view()->IsClassShown());
      ClickCell(v.classGrid(), 1, 1);
      // 91 is typed into grid cell (1, 1) of the first class; the total and count below are read
      // from the class table right after Return.
      TypeIntoFocus(QStringLiteral("91"));
      PressInFocus(Qt::Key_Return);
      const CCjTable* table = v.doc->GetGrade(0)->GetClass(0);
      QCOMPARE(table->GetText(0, 5), std::string("301.0"));
      QCOMPARE(table->GetText(0, 6), std::string("2"));
      QTest::keyClick(v.frame, Qt::Key_S, Qt::ControlModifier);
      // The save clears the modified flag, so close below has no unsaved changes to ask about.
      QCOMPARE(v.doc->m_bModified, 0);
      const std::string saved = FileBytes(path);
      // The saved formula keeps its full-width forms, GBK encoded; the half-width 数学(文) is absent.
      QVERIFY(saved.find(core::Utf8ToGbk(kNamedTotal)) != std::string::npos);
      QVERIFY(saved.find(core::Utf8ToGbk("数学(文)")) == std::string::npos);
      QVERIFY(v.frame->close());
    }
    StartedVelmar again({QString::fromStdString(path)});
    // Commands are installed by hand, as ReportVelmar is not used for this program.
    InstallReportCommands(*again.frame, *again.doc);
    QTRY_COMPARE_WITH_TIMEOUT(again.doc->m_strPath, path, 5000);
    // Field 5 keeps the formula exactly as written.
    QCOMPARE(again.doc->GetGrade(0)->GetField(5)->m_szFormula, std::string(kNamedTotal));
    bool shown = false;
    WhenClosing<CCjfxReport>([&](CCjfxReport* dlg) {
      shown = true;
      const CGridCtrl* g = dlg->GetGrid();
      QCOMPARE(Cell(g, 2, 0), std::string("数学（文）"));
      QCOMPARE(Cell(g, 2, 1), std::string("265.0"));  // 总分
      QCOMPARE(Cell(g, 2, 3), std::string("95"));     // 最高分
      QCOMPARE(Cell(g, 3, 0), std::string("物理２"));
      QCOMPARE(Cell(g, 3, 3), std::string("70"));
      QCOMPARE(Cell(g, 3, 7), std::string("2"));  // 及格数: 60 of 100 and more
      dlg->reject();
    });
    QVERIFY(again.frame->ExecuteCommand(ID_CLASS_ANALYSIS));
    QVERIFY(shown);
    bool accepted = false;
    // OK on the unchanged defaults is accepted with no message, even with full-width field names.
    WhenClosing<CReportSet>([&](CReportSet* set) {
      Click(set->GetOkButton());
      accepted = !set->isVisible();
    });
    QVERIFY(again.frame->ExecuteCommand(ID_CLASS_ANALYSIS_SETTINGS));
    QVERIFY(accepted);
    QCOMPARE(messages.texts, std::vector<std::string>{});
  }

  // A subject deleted in the grade view leaves the class analysis.
  void deletedSubjectLeavesTheClassAnalysis() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({0, 1});
    // The first class's grid is shown and its cell (1, 1) focused, so ID_DELETE_FIELD removes 语文.
    ClickTreeItem(r.v->tree(), r.v->tree()->topLevelItem(0)->child(0));
    ClickCell(r.v->classGrid(), 1, 1);
    QVERIFY(r.v->frame->ExecuteCommand(ID_DELETE_FIELD));
    QCOMPARE(r.grade()->FindField("语文"), -1);
    bool seen = false;
    WhenClosing<CCjfxReport>([&](CCjfxReport* dlg) {
      seen = true;
      CGridCtrl* grid = dlg->GetGrid();
      // Two rows: the heading and 数学.
      QCOMPARE(grid->GetRowCount(), 2);
      QCOMPARE(Cell(grid, 1, 0), std::string("数学"));
      dlg->reject();
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_CLASS_ANALYSIS));
    QVERIFY(seen);
  }

  // One teacher typed once with a blank after the name is still one row.
  void teacherTypedWithBlanksIsOneTeacher() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({0, 1});
    WhenClosing<CTeacherNameSet>([&](CTeacherNameSet* set) {
      TypeIntoCell(set->GetGrid(), 1, 1, QStringLiteral("Wang"));
      // Trailing blanks are dropped: the second class's entry is stored as the same name, so 语文
      // gets one teacher row.
      TypeIntoCell(set->GetGrid(), 2, 1, QStringLiteral("Wang  "));
      Click(set->GetOkButton());
    });
    // ID_TEACHERS opens the editor directly, without the question.
    QVERIFY(r.v->frame->ExecuteCommand(ID_TEACHERS));
    QCOMPARE(r.grade()->GetClass(1)->m_teachers[1], std::string("Wang"));
    messages.answers = {IDCANCEL};  // 数学 has no teachers yet
    bool reported = false;
    WhenClosing<CTeacherFxReport>([&](CTeacherFxReport* dlg) {
      reported = true;
      CGridCtrl* grid = dlg->GetGrid();
      QCOMPARE(grid->GetRowCount(), 4);  // 语文: Wang, 全年级; 数学: 全年级
      QCOMPARE(Cell(grid, 1, 1), std::string("Wang"));
      QCOMPARE(Cell(grid, 1, 2), std::string("429.0"));  // 213 + 216
      QCOMPARE(Cell(grid, 2, 1), std::string("全年级"));
      dlg->reject();
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_TEACHER_ANALYSIS));
    QVERIFY(reported);
  }

  void teachersCancelKeepsTheNames() {
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    ReportVelmar r({0, 1});
    // Set before the editor opens: editor cell (2, 2) is class 1, m_teachers[2].
    r.grade()->GetClass(1)->m_teachers[2] = "Zhao";
    WhenClosing<CTeacherNameSet>([&](CTeacherNameSet* set) {
      CGridCtrl* g = set->GetGrid();
      QCOMPARE(Cell(g, 2, 2), std::string("Zhao"));
      TypeIntoCell(g, 2, 2, QStringLiteral("Qian"));
      Click(set->GetCancelButton());
    });
    QVERIFY(r.v->frame->ExecuteCommand(ID_TEACHERS));
    QCOMPARE(r.grade()->GetClass(1)->m_teachers[2], std::string("Zhao"));
    // Cancel neither changes the name nor marks the document modified.
    QCOMPARE(r.v->doc->m_bModified, 0);
  }
};

// QTEST_MAIN supplies main with a QApplication and runs the slots; the moc include follows because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(AnalysisReportsTest)
#include "AnalysisReportsTest.moc"
