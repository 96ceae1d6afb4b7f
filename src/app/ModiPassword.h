#pragma once
// Sets, changes or removes the file password. The caller puts the file's
// password in (empty = none) and reads the new one after OK (empty removes
// it). Passwords are compared exactly and never transformed.
//
//     CModiPassword dlg(parent);
//     dlg.m_strPassword = doc.m_strPassword;
//     if (dlg.exec() == QDialog::Accepted) doc.m_strPassword = dlg.m_strPassword;
#include <QDialog>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;

class CModiPassword : public QDialog {
  Q_OBJECT

 public:
  // A password is stored as a length-prefixed GBK string.
  static constexpr std::size_t kMaxPasswordBytes = 255;

  explicit CModiPassword(QWidget* parent = nullptr);

  // Whether every character has a one- or two-byte GBK code, so that the
  // password reads back from the file exactly as it was typed.
  static bool FitsGbk(std::string_view utf8);

  std::string m_strPassword;  // UTF-8: the current password in, the new one out

  QLabel* m_labelOld;      // 1040
  QLineEdit* m_editOld;    // 1067
  QLineEdit* m_editNew;    // 1001
  QLineEdit* m_editAgain;  // 1002

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void RefuseNew(const char* message);
  bool m_bInitialised = false;
};
