#pragma once
// The current class's properties: grade, class slot, number of students and
// head teacher. The caller fills the members and reads them back after OK;
// nothing is written back on Cancel.
//
//     CCurTableAttrib dlg(parent);
//     dlg.m_gradeNames = {...12 names...};
//     dlg.m_nGrade = g; dlg.m_nClass = c; dlg.m_nCount = rows;
//     dlg.m_strHeadTeacher = table.m_strHeadTeacher;
//     dlg.m_nFilledRows = CCurTableAttrib::CountFilledRows(table);
//     if (dlg.exec() == QDialog::Accepted) ...
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "model/VelmarDoc.h"

class CCjTable;
class QComboBox;
class QLineEdit;

// What the current-class dialog edits: caller fills, dialog hands back on OK.
struct CClassDialogData {
  std::vector<std::string> m_gradeNames;  // offered in the grade combo
  int m_nGrade = -1;                      // 1025, by index
  int m_nClass = -1;                      // 1026, by index
  int m_nCount = 0;                       // 1027; a new count must be 1..200
  std::string m_strHeadTeacher;           // 1001
  int m_nFilledRows = 0;                  // in only: asks before going below it
  // In only: the caller's own check of the typed values (grade, slot,
  // count, head teacher), run before the dialog closes; false (after its
  // message) keeps the dialog open with what was typed. None: all pass.
  std::function<bool(int, int, int, const std::string&)> m_fnCheck;
};

class CCurTableAttrib : public QDialog, public CClassDialogData {
  Q_OBJECT

 public:
  // The largest count a class can be given here, the same as the wizard
  // gives a new class; a class that holds more keeps them as long as its
  // count is not changed.
  static constexpr int kMaxStudents = CMyDoc::kMaxClassStudents;
  static constexpr int kClassSlots = 50;

  explicit CCurTableAttrib(QWidget* parent = nullptr);

  // The rows up to the last one somebody filled (formula results do not
  // count): a smaller count would drop students with data.
  static int CountFilledRows(const CCjTable& table);

  QComboBox* m_comboGrade;
  QComboBox* m_comboClass;
  QLineEdit* m_editCount;
  QLineEdit* m_editTeacher;

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnCountChanged(const QString& text);
  bool m_bInitialised = false;
};
