#pragma once
// Asks for the password of a protected file before it is read or imported.
// The dialog ends with OK only when the typed text equals the expected
// password; Cancel ends it at once and the caller decides what that means.
//
//     CInputPassword dlg(parent);
//     dlg.m_strExpected = stored;
//     bool given = dlg.exec() == QDialog::Accepted;
#include <QDialog>
#include <string>

class QLineEdit;

class CInputPassword : public QDialog {
  Q_OBJECT

 public:
  explicit CInputPassword(QWidget* parent = nullptr);

  std::string m_strExpected;  // UTF-8; compared byte for byte
  QLineEdit* m_editPassword;  // 1068, masked

 public slots:
  void accept() override;
};
