// The dialogs that change what the grade file keeps mark the document
// modified, so that closing asks "是否存盘?"; opened and left with OK but
// nothing changed, they leave the flag alone. Through the real main frame.
#include <QPushButton>
#include <functional>

#include "grid/BtnST.h"
#include "grid/ComboGridCtrl.h"
#include "platform/ui/CommandIds.h"
#include "reports/CjSubInfoDefine.h"
#include "reports/KmFxTableSet.h"
#include "reports/ReportCommands.h"
#include "reports/ReportSet.h"
#include "reports/SelectStudent.h"
#include "reports/TeacherNameSet.h"
#include "shell/DialogTestSupport.h"
#include "shell/ShellTestSupport.h"

namespace {

// QVERIFY returns from this helper only, so a button that cannot be clicked records a failure
// while the calling handler goes on to its next step.
void Click(QAbstractButton* button) { QVERIFY(ClickButton(button)); }

// One dialog and what is done in it: `open` prepares the answer (scripted,
// or real events once the dialog is up), then the command runs.
struct DialogCase {
  // Row name of the data-driven test, so a failing case is reported by the dialog and the action
  // it names.
  const char* name;
  unsigned command;
  // Runs before the command and must not block: it either installs a WhenModal handler for a real
  // dialog or stores an answer in ScriptedDialogs for the command to use.
  std::function<void(ScriptedDialogs&, StartedVelmar&)> open;
  // Expected m_bModified after the command, compared as an int: 1 for a case that changes
  // something, 0 for the OK-only and cancelled ones.
  int modified;
};

// Builds an open step for a real modal dialog of type T: once the dialog is up, act runs, and OK
// is clicked only if the dialog is still visible. An act that already closed it, as in the "typed,
// then Cancel" case, is therefore not followed by a click on a hidden button.
template <class T>
std::function<void(ScriptedDialogs&, StartedVelmar&)> InDialog(std::function<void(T*)> act) {
  return [act](ScriptedDialogs&, StartedVelmar&) {
    WhenModal<T>([act](T* dialog) {
      act(dialog);
      if (dialog->isVisible()) Click(dialog->GetOkButton());
    });
  };
}

// Cell (1,1) is clicked so that a row below row 0 is current before Delete. Both analysis-settings
// commands use this same step, and each expects the flag set.
void DeleteFirstFormula(CKmFxTableSet* set) {
  ClickCell(set->GetGrid(), 1, 1);
  Click(set->GetButton(CKmFxTableSet::IDC_DELETE));
}

// A function-local static built once, so the _data function and every test row index the same
// vector. Each changing case has a partner that opens the same dialog and changes nothing,
// expecting 0.
const std::vector<DialogCase>& Cases() {
  static const std::vector<DialogCase> cases = {
      {"统计用分数段设定: band text", ID_BAND_SETTINGS, InDialog<CCjSubInfoDefine>([](CCjSubInfoDefine* d) {
         TypeIntoCell(d->GetGrid(), 1, 2, QStringLiteral("-100-60-"));
       }),
       1},
      {"统计用分数段设定: full score", ID_BAND_SETTINGS,
       InDialog<CCjSubInfoDefine>([](CCjSubInfoDefine* d) { TypeIntoCell(d->GetGrid(), 1, 1, QStringLiteral("120")); }),
       1},
      {"统计用分数段设定: OK only", ID_BAND_SETTINGS, InDialog<CCjSubInfoDefine>([](CCjSubInfoDefine*) {}), 0},
      {"统计用分数段设定: typed, then Cancel", ID_BAND_SETTINGS, InDialog<CCjSubInfoDefine>([](CCjSubInfoDefine* d) {
         // Cancel closes the dialog after a real edit; the expected 0 shows that the typed 120 is
         // dropped rather than stored.
         TypeIntoCell(d->GetGrid(), 1, 1, QStringLiteral("120"));
         Click(d->GetCancelButton());
       }),
       0},
      {"各班科任教师: a teacher", ID_TEACHERS,
       InDialog<CTeacherNameSet>([](CTeacherNameSet* d) { TypeIntoCell(d->GetGrid(), 1, 1, QStringLiteral("Wang")); }),
       1},
      {"各班科任教师: OK only", ID_TEACHERS, InDialog<CTeacherNameSet>([](CTeacherNameSet*) {}), 0},
      {"班级分析表设置: a cell", ID_CLASS_ANALYSIS_SETTINGS,
       InDialog<CReportSet>([](CReportSet* d) { TypeIntoCell(d->GetGrid(), 1, 1, QStringLiteral("Kemu")); }), 1},
      {"班级分析表设置: OK only", ID_CLASS_ANALYSIS_SETTINGS, InDialog<CReportSet>([](CReportSet*) {}), 0},
      {"科目分析表设置: a row deleted", ID_SUBJECT_ANALYSIS_SETTINGS, InDialog<CKmFxTableSet>(DeleteFirstFormula), 1},
      {"科目分析表设置: OK only", ID_SUBJECT_ANALYSIS_SETTINGS, InDialog<CKmFxTableSet>([](CKmFxTableSet*) {}), 0},
      {"教师分析表设置: a row deleted", ID_TEACHER_ANALYSIS_SETTINGS, InDialog<CKmFxTableSet>(DeleteFirstFormula), 1},
      {"教师分析表设置: OK only", ID_TEACHER_ANALYSIS_SETTINGS, InDialog<CKmFxTableSet>([](CKmFxTableSet*) {}), 0},
      {"选择特定学生: a student ticked", ID_SELECT_STUDENTS,
       [](ScriptedDialogs&, StartedVelmar&) {
         // The list is closed with Escape, not OK, yet the case expects 1: the tick alone marks
         // the document.
         WhenModal<CSelectStudent>([](CSelectStudent* d) {
           ToggleCheck(d->GetList(), d->GetList()->topLevelItem(0));
           QTest::keyClick(d, Qt::Key_Escape);
         });
       },
       1},
      {"选择特定学生: nothing ticked", ID_SELECT_STUDENTS,
       [](ScriptedDialogs&, StartedVelmar&) {
         WhenModal<CSelectStudent>([](CSelectStudent* d) { QTest::keyClick(d, Qt::Key_Escape); });
       },
       0},
      {"当前班级属性: head teacher", ID_CLASS_PROPERTIES,
       [](ScriptedDialogs& dialogs, StartedVelmar&) {
         // Returning true stands for the dialog being accepted. The head teacher is the only
         // change, and the OK-only partner returns true with the data untouched.
         dialogs.classAnswer = [](CClassDialogData& data) {
           data.m_strHeadTeacher = "李老师";
           return true;
         };
       },
       1},
      {"当前班级属性: OK only", ID_CLASS_PROPERTIES,
       [](ScriptedDialogs& dialogs, StartedVelmar&) { dialogs.classAnswer = [](CClassDialogData&) { return true; }; },
       0},
      {"设置文件密码: a password", ID_SET_PASSWORD,
       [](ScriptedDialogs& dialogs, StartedVelmar&) {
         // Same pattern for the password dialog: a new value expects the flag, while an accept
         // that leaves the string as given expects none.
         dialogs.passwordAnswer = [](std::string& password) {
           password = "pw";
           return true;
         };
       },
       1},
      {"设置文件密码: OK only", ID_SET_PASSWORD,
       [](ScriptedDialogs& dialogs, StartedVelmar&) { dialogs.passwordAnswer = [](std::string&) { return true; }; }, 0},
      {"修改字段: the teacher only", ID_MODIFY_FIELD,
       [](ScriptedDialogs& dialogs, StartedVelmar& v) {
         // A cell of the class grid is clicked before the command. fieldAnswers is filled with
         // push_back, unlike the single classAnswer and passwordAnswer.
         ClickCell(v.classGrid(), 1, 1);
         dialogs.fieldAnswers.push_back([](CFieldDialogData& data) { data.m_strTeacher = "Wang"; });
       },
       1},
      {"修改字段: OK only", ID_MODIFY_FIELD,
       [](ScriptedDialogs& dialogs, StartedVelmar& v) {
         ClickCell(v.classGrid(), 1, 1);
         dialogs.fieldAnswers.push_back([](CFieldDialogData&) {});
       },
       0},
  };
  return cases;
}

}  // namespace

class ModifiedFlagTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls init before each test function and each data row, so settings stored by one case
  // cannot change the next.
  void init() { ClearSettings(); }

  // One row per case, named by its name and carrying only its index into Cases().
  void dialogsMarkTheDocumentWhenTheyChangeIt_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < static_cast<int>(Cases().size()); ++i)
      QTest::newRow(Cases()[static_cast<std::size_t>(i)].name) << i;
  }

  void dialogsMarkTheDocumentWhenTheyChangeIt() {
    QFETCH(int, index);
    const DialogCase& c = Cases()[static_cast<std::size_t>(index)];
    // The grade file lives in a temporary directory that is removed when the row ends.
    QTemporaryDir dir;
    const std::string path = WriteGradeFile(dir, "改.cj", {0, 1});
    // messages and dialogs are declared before the frame, so they exist for its whole life and are
    // destroyed after it.
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    StartedVelmar v({QString::fromStdString(path)});
    InstallReportCommands(*v.frame, *v.doc);
    // A freshly opened file must start unmodified, so a 1 afterwards can only come from the
    // command.
    QCOMPARE(v.doc->m_bModified, 0);
    // open must run before ExecuteCommand so that the handler or scripted answer is in place when
    // the command asks.
    c.open(dialogs, v);
    QVERIFY(v.frame->ExecuteCommand(c.command));
    QCOMPARE(v.doc->m_bModified, c.modified);
    // Unchanged cases end here; only marked documents go on to be closed against the save prompt.
    if (!c.modified) return;
    // Closing now asks; No leaves the file as it was.
    messages.answers = {IDNO};
    // With No answered, close must still succeed, and the save question must have been shown
    // exactly once.
    QVERIFY(v.frame->close());
    QCOMPARE(messages.Count("是否存盘?"), 1);
  }
};

QTEST_MAIN(ModifiedFlagTest)
#include "ModifiedFlagTest.moc"
