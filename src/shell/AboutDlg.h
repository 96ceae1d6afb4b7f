#pragma once
// The About box: program icon, name and version, a credit line and two
// links (e-mail and web) that are handed to the desktop when clicked.
#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kMailTarget = "mailto:velmar@example.com";
  static constexpr const char* kWebTarget = "https://example.com/velmar";

  explicit CAboutDlg(QWidget* parent = nullptr);

  QLabel* m_pMailLink = nullptr;  // control 1073
  QLabel* m_pWebLink = nullptr;   // control 1074

 private:
  void OnInitDialog();
};
