#pragma once
// The regroup key: the sample key one character (byte) at a time, each
// with a check box; answers the first ticked position and the length up to
// the last ticked one.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;

class CSubClassDefine : public QDialog {
  Q_OBJECT

 public:
  explicit CSubClassDefine(QWidget* parent = nullptr);
  ~CSubClassDefine() override;

  void OnInitDialog();
  void CreateDigitBoxes();
  void OnOK();
  QCheckBox* GetBox(int i) const;
  int GetBoxCount() const { return static_cast<int>(m_boxes.size()); }

  std::string m_strSample;
  std::string m_strCaption;
  std::vector<QCheckBox*> m_boxes;  // children of the dialog
  int m_nStart = -1;
  int m_nLength = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<std::string> m_shown;
  bool m_bInitDone = false;
};
