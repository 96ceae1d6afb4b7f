#pragma once
// The grade input window: scores of one subject typed student by student,
// each found by its number. Enter after a number finds the student (sound
// "t", or "w" and "无此学号" when there is none); Enter after a score writes
// it into the class grid, which stores it in the class table and
// recalculates the row's formulas.
//
// The main frame owns it (modeless, created hidden):
//     auto* wnd = new CCjInputWnd(frame);
//     wnd->SetKeySoundSink(frame);                        // the frame's queue
//     connect(wnd, &CCjInputWnd::closedByUser, ...);      // m_bInputShown := 0
//     wnd->SetInputTable(table, grid);                    // whenever a class is shown
#include <QDialog>
#include <string>

class CCjTable;
class CGradeCj;
class CGridCtrl;
class IKeySoundSink;
class QComboBox;
class QLineEdit;
class QPushButton;

class CCjInputWnd : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kFocusNumber = 3;
  static constexpr int kFocusScore = 4;

  explicit CCjInputWnd(QWidget* parent = nullptr);

  // Sets the class table and its grid (neither owned), then refills the subjects.
  void SetInputTable(CCjTable* table, CGridCtrl* grid);
  // Where the found and not-found sounds go; null: the program's sink.
  void SetKeySoundSink(IKeySoundSink* sink) { m_pSoundSink = sink; }

  // The numeric fields with a full score and no formula; 0 without a class
  // or without its grade.
  int RefillSubjects();
  // RefillSubjects for the same class after its fields changed or when the
  // window opens: the chosen subject stays chosen while it is offered.
  int RefreshSubjects();
  // First field named "学号" or "学籍号"; -1 when none.
  int NumberColumn() const;
  // Field named as the chosen subject; -1 when none.
  int SubjectColumn() const;
  // m_strNumber := prefix + number, full-width digits read as ASCII and
  // blanks around each dropped; the first row whose number reads the same,
  // -1 when none.
  int FindStudent();

  std::string m_strNumber;
  CCjTable* m_pTable = nullptr;
  CGridCtrl* m_pGrid = nullptr;
  int m_nFocus = 0;  // the box that had the focus last: 3 number, 4 score, 0 neither

  QLineEdit* m_editPrefix;    // 1080
  QLineEdit* m_editNumber;    // 1001
  QLineEdit* m_editScore;     // 1002
  QComboBox* m_comboSubject;  // 1050
  QPushButton* m_btnPrefix;   // 1081 "."

 signals:
  // The window hid itself (Esc or the close box).
  void closedByUser();

 public slots:
  void accept() override;  // Enter
  void reject() override;  // Esc, close box

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const CGradeCj* Grade() const;
  void OnSubjectChanged();
  void OnPrefixButton();
  void OnNumberLeft();
  void StoreScore(int row, int col);
  void Sound(char ch);

  IKeySoundSink* m_pSoundSink = nullptr;
};
