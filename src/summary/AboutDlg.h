#pragma once
// Tovik's About box: program icon, name and version, a note line and three
// links (e-mail, web page, download page) handed to the desktop when clicked.
#include <QDialog>

class CStaticLink;

namespace tovik {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  // The project's own contact points, kept here together.
  static constexpr const char* kMailTarget = "mailto:tovik@example.com";
  static constexpr const char* kWebTarget = "https://tovik.example.org/";
  static constexpr const char* kDownloadTarget = "https://tovik.example.org/download/";

  explicit CAboutDlg(QWidget* parent = nullptr);

  CStaticLink* m_pMailLink = nullptr;      // control 1073
  CStaticLink* m_pWebLink = nullptr;       // control 1074
  CStaticLink* m_pDownloadLink = nullptr;  // control 1075

 private:
  void OnInitDialog();
};

}  // namespace tovik
