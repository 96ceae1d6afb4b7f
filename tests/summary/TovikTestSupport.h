#pragma once
// A started Tovik for the summary's Qt tests: scripted file choices, real
// dialogs answered with real events as they open, recorded message boxes,
// and grade files made through Velmar's model.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDialogs.h"
#include "grid/GridCtrl.h"
#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/core/Edition.h"
#include "platform/ui/MessageBox.h"
#include "summary/LeftView.h"
#include "summary/TovikApp.h"
#include "summary/TovikFrame.h"
#include "summary/TovikView.h"
#include "summary/model/TovikDoc.h"
#include "support/ModalSupport.h"
#include "support/ProgramTestSupport.h"

// The program's own dialogs, but the file choices come from queues.
class ScriptedFiles : public CDefaultAppDialogs {
 public:
  ScriptedFiles() { SetAppDialogs(this); }
  ~ScriptedFiles() override { SetAppDialogs(nullptr); }
  std::string ChooseOpenFile(QWidget*, const std::string& filter) override {
    filters.push_back(filter);
    return TakeFront(openPaths);
  }
  std::string ChooseSaveFile(QWidget*, const std::string&, const std::string& filter) override {
    filters.push_back(filter);
    return TakeFront(savePaths);
  }
  std::deque<std::string> openPaths, savePaths;
  std::vector<std::string> filters;
};

// Each queued answer takes the next modal dialog of its type once it is up,
// in queue order, and answers it with events.
using DialogAnswers = ModalScript;

inline void ClearTovikSettings() { ClearProgramSettings(CTovikApp::kRegistryKey, CTovikApp::kAppName); }

// One class of a grade file: its students' totals (names are made up), and
// whether its 名次 holds the class's ranks by total, as Velmar leaves them
// once it has ranked, or "0" in every row.
struct ClassSpec {
  std::vector<int> totals;
  bool ranked = false;
};

// A Velmar grade file of grade `grade` with 姓名, 语文, 数学, 总分 and 名次
// ("=index(总分)"); each class's students get the given totals.
inline std::string WriteGradeFile(const QString& path, int grade, const std::vector<ClassSpec>& classes,
                                  const std::string& password = std::string()) {
  ::CMyDoc doc;
  CGradeCj& g = *doc.GetGrade(grade);
  g.AddFieldCopy(CFieldRecord("姓名", 8));
  g.AddFieldCopy(CFieldRecord("语文", 5, 1, 150));
  g.AddFieldCopy(CFieldRecord("数学", 5, 1, 150));
  g.AddFieldCopy(CFieldRecord("总分", 5, 1, 300));
  CFieldRecord rank("名次", 4, 0, 0);
  rank.m_szFormula = "=index(总分)";
  g.AddFieldCopy(rank);
  g.SetDefaultBands();
  int slot = 0;
  for (const ClassSpec& spec : classes) {
    auto table = std::make_unique<CCjTable>();
    table->SetColumnCount(g.GetFieldCount());
    table->SetRowCount(static_cast<int>(spec.totals.size()));
    for (int r = 0; r < static_cast<int>(spec.totals.size()); ++r) {
      const int total = spec.totals[static_cast<std::size_t>(r)];
      table->SetText(r, 0, "学生" + std::to_string(slot + 1) + "-" + std::to_string(r + 1));
      table->SetText(r, 1, std::to_string(total / 2));
      table->SetText(r, 2, std::to_string(total - total / 2));
      table->SetText(r, 3, std::to_string(total));
      const auto above = std::count_if(spec.totals.begin(), spec.totals.end(), [total](int t) { return t > total; });
      table->SetText(r, 4, spec.ranked ? std::to_string(above + 1) : "0");
    }
    g.AttachClass(std::move(table), slot++);
  }
  doc.m_nCurGrade = grade;
  doc.m_strPassword = password;
  const std::string file = path.toStdString();
  return doc.WriteGradeFile(file) ? file : std::string();
}

// A started Tovik with its first paint's action done. Queue the answer to
// the start dialog (or let it be cancelled) before starting.
struct StartedTovik {
  StartedTovik(DialogAnswers& answers, const QStringList& arguments = {}, bool answerStart = true) {
    core::SetEdition(core::Edition::Tovik);
    if (answerStart && arguments.isEmpty()) answers.When<QDialog>([](QDialog* d) { d->reject(); });
    app = std::make_unique<CTovikApp>();
    ok = app->InitInstance(QStringList{QStringLiteral("tovik")} + arguments);
    frame = app->GetMainFrame();
    doc = app->GetDocument();
    if (frame) {
      (void)QTest::qWaitForWindowExposed(frame);
      QTRY_VERIFY_WITH_TIMEOUT(frame->m_pRightView->IsFirstDrawDone(), 5000);
      QTRY_VERIFY_WITH_TIMEOUT(answers.Done(), 5000);
      QTest::qWait(20);
    }
  }
  tovik::CMyView* view() const { return frame->m_pRightView; }
  tovik::CLeftView* tree() const { return frame->m_pLeftView; }
  CGridCtrl* grid() const { return view()->m_pGrid; }

  std::unique_ptr<CTovikApp> app;
  tovik::CMainFrame* frame = nullptr;
  tovik::CMyDoc* doc = nullptr;
  bool ok = false;
};

inline void ClickItem(QTreeWidget* tree, QTreeWidgetItem* item) {
  tree->scrollToItem(item);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
}

inline void ClickButton(QWidget* dialog, const char* name) {
  auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
  QVERIFY2(button, name);
  QVERIFY(ClickButton(button));
}

// Picks a combo entry by keyboard. A list goes to its first entry with
// Home; an editable combo that shows none yet reaches it with one Down.
inline void PickComboEntry(QComboBox* combo, int index) {
  combo->setFocus();
  if (combo->isEditable() && combo->currentIndex() < 0) QTest::keyClick(combo, Qt::Key_Down);
  else QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
}

// Types key by key; characters without a key of their own arrive as key
// events carrying their text, as an input method hands them over.
inline void TypeInto(QWidget* edit, const QString& text) {
  edit->setFocus();
  for (QChar ch : text) {
    if (ch.unicode() < 0x80) QTest::keyClick(edit, ch.toLatin1());
    else QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// The grid's texts of one row.
inline QStringList GridRow(const CGridCtrl* grid, int row) {
  QStringList out;
  for (int c = 0; c < grid->GetColumnCount(); ++c) out << QString::fromStdString(grid->GetItemText(row, c));
  return out;
}
