#pragma once
// Scripted dialogs, recorded message boxes and key sounds, grade files made
// through the model, and a started Velmar for the shell's Qt tests.
#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "model/VelmarDoc.h"
#include "platform/ui/KeySoundPlayer.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellOpen.h"
#include "shell/LeftView.h"
#include "shell/MainFrm.h"
#include "shell/ShellDialogs.h"
#include "shell/VelmarApp.h"
#include "shell/VelmarView.h"
#include "support/ProgramTestSupport.h"

// Answers every dialog from a script and records what was asked.
class ScriptedDialogs : public IShellDialogs {
 public:
  ScriptedDialogs() { SetShellDialogs(this); }
  ~ScriptedDialogs() override { SetShellDialogs(nullptr); }

  bool RunStartDialog(QWidget*, const std::vector<std::string>& list, CStartChoice& choice) override {
    ++startDialogs;
    startListSeen = list;
    if (!startOk) return false;
    choice = start;
    return true;
  }
  bool RunNewFileWizard(QWidget*, CNewFileSettings& settings) override {
    ++wizards;
    return wizardAnswer && wizardAnswer(settings);
  }
  bool RunFieldDialog(QWidget*, CFieldDialogData& data) override {
    fieldCaptions.push_back(data.m_strCaption);
    fieldSeen.push_back(data);
    if (fieldAnswers.empty()) return false;
    const auto answer = fieldAnswers.front();
    fieldAnswers.pop_front();
    answer(data);
    return true;
  }
  bool RunClassDialog(QWidget*, CClassDialogData& data) override {
    ++classDialogs;
    return classAnswer && classAnswer(data);
  }
  bool AskPassword(QWidget*, const std::string& expected) override { return expected == password; }
  bool RunPasswordDialog(QWidget*, std::string& current) override {
    ++passwordDialogs;
    return passwordAnswer && passwordAnswer(current);
  }
  std::string ChooseOpenFile(QWidget*, const std::string&) override { return TakeFront(openPaths); }
  std::string ChooseSaveFile(QWidget*, const std::string&, const std::string&) override {
    ++saveDialogs;
    return TakeFront(savePaths);
  }
  std::string BrowseFolder(QWidget*, const std::string&) override { return std::string(); }
  std::unique_ptr<IInputWnd> CreateInputWnd(CMainFrame*) override { return nullptr; }

  int startDialogs = 0;
  int wizards = 0;
  int saveDialogs = 0;
  int classDialogs = 0;
  int passwordDialogs = 0;
  bool startOk = false;
  CStartChoice start;
  std::vector<std::string> startListSeen;
  std::deque<std::string> openPaths, savePaths;
  std::deque<std::function<void(CFieldDialogData&)>> fieldAnswers;
  // Answers of the wizard, class and password dialogs; none cancels them.
  std::function<bool(CNewFileSettings&)> wizardAnswer;
  std::function<bool(CClassDialogData&)> classAnswer;
  std::function<bool(std::string&)> passwordAnswer;
  std::vector<std::string> fieldCaptions;
  std::vector<CFieldDialogData> fieldSeen;
  std::string password;
};

class RecordingPlayer : public IKeySoundPlayer {
 public:
  explicit RecordingPlayer(std::vector<int>& played) : m_played(played) {}
  void Play(int resource) override { m_played.push_back(resource); }

 private:
  std::vector<int>& m_played;
};

inline void ClearSettings() { ClearProgramSettings(CVelmarApp::kRegistryKey, CVelmarApp::kAppName); }

// A grade file through the model: grade 0 (一年级) with 姓名, 语文, 数学 and
// the classes in `slots` (3 students each, scores from the slot and row).
inline std::string WriteGradeFile(const QTemporaryDir& dir, const char* name, const std::vector<int>& classSlots,
                                  int rows = 3) {
  CMyDoc doc;
  CGradeCj& grade = *doc.GetGrade(0);
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 150));
  grade.AddFieldCopy(CFieldRecord("数学", 5, 1, 100));
  grade.SetDefaultBands();
  for (int slot : classSlots) {
    auto table = std::make_unique<CCjTable>();
    table->SetColumnCount(grade.GetFieldCount());
    table->SetRowCount(rows);
    for (int r = 0; r < rows; ++r) {
      table->SetText(r, 0, "学生" + std::to_string(slot) + std::to_string(r));
      table->SetText(r, 1, std::to_string(70 + slot + r));
      table->SetText(r, 2, std::to_string(80 - slot - r));
    }
    grade.AttachClass(std::move(table), slot);
  }
  doc.m_nCurGrade = 0;
  const std::string path = dir.filePath(QString::fromUtf8(name)).toStdString();
  if (!doc.WriteGradeFile(path)) return std::string();
  return path;
}

// A started program: the application object, its frame and the first
// paint's queued action done.
struct StartedVelmar {
  explicit StartedVelmar(const QStringList& arguments) {
    app = std::make_unique<CVelmarApp>();
    ok = app->InitInstance(QStringList{QStringLiteral("velmar")} + arguments);
    frame = app->GetMainFrame();
    doc = app->GetDocument();
    if (frame) {
      frame->SetKeySoundPlayer(std::make_unique<RecordingPlayer>(played));
      (void)QTest::qWaitForWindowExposed(frame);
      QTRY_VERIFY_WITH_TIMEOUT(frame->m_pRightView->IsFirstDrawDone(), 5000);
      QTest::qWait(20);
    }
  }
  CMyView* view() const { return frame->m_pRightView; }
  CLeftView* tree() const { return frame->m_pLeftView; }
  CGridCtrl* classGrid() const { return view()->m_pInputGrid; }
  CGridCtrl* gradeGrid() const { return view()->m_pGradeGrid; }

  std::unique_ptr<CVelmarApp> app;
  CMainFrame* frame = nullptr;
  CMyDoc* doc = nullptr;
  std::vector<int> played;
  bool ok = false;
};

// Clicks a tree item with the mouse.
inline void ClickTreeItem(CLeftView* tree, QTreeWidgetItem* item) {
  tree->scrollToItem(item);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
}

// Clicks a grid cell with the mouse.
inline void ClickCell(CGridCtrl* grid, int row, int col) {
  CRect rect;
  grid->EnsureVisible(row, col);
  grid->GetCellRect(row, col, &rect);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
}

// Types ASCII text into a grid cell and ends the edit with Enter.
inline void TypeIntoCell(CGridCtrl* grid, int row, int col, const QString& text) {
  // A click on the focus cell would open its editor itself, after the
  // double-click time; typing starts the editor at once.
  grid->SetFocusCell(CGridCellAddress());
  ClickCell(grid, row, col);
  // The first key opens the editor; the rest go to the editor itself, not to
  // whatever the window system says has the focus (it may lag under load).
  QTest::keyClick(grid, text.at(0).toLatin1());
  QWidget* editor = grid->GetInPlaceEditor();
  QVERIFY(editor);
  for (QChar ch : text.mid(1)) QTest::keyClick(editor, ch.toLatin1());
  QTest::keyClick(editor, Qt::Key_Return);
}

// Types text key by key into whatever has the focus.
inline void TypeIntoFocus(const QString& text) {
  for (QChar ch : text) {
    QWidget* target = QApplication::focusWidget();
    if (!target) return;
    QTest::keyClick(target, ch.toLatin1());
  }
}

inline void PressInFocus(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  if (QWidget* target = QApplication::focusWidget()) QTest::keyClick(target, key, mods);
}
