#pragma once
// The progress window shown while a summary file is read and while every
// student is ranked: a small frameless box with a bar (0..100) and a line of
// text. It is modeless; Enter and Esc do not close it. Its user creates,
// moves, updates and deletes it.
#include <QDialog>
#include <string>

class QLabel;
class QProgressBar;

class CMessageShow : public QDialog {
  Q_OBJECT

 public:
  explicit CMessageShow(QWidget* parent = nullptr);

  void SetText(const std::string& text);
  void SetPos(int percent);
  // Centres the window on the screen less 30 pixels of height.
  void CenterOnScreen();

  QProgressBar* m_progress;  // 1091
  QLabel* m_text;            // 1040

 public slots:
  void accept() override {}
  void reject() override {}

 private:
  void OnInitDialog();
};
