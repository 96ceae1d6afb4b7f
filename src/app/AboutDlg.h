#pragma once
// The About box: program icon, name and version, a credit line and two
// links (e-mail and web) that are handed to the desktop when clicked.
#include <QDialog>
#include <QStringList>
#include <vector>

class CStaticLink;

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  // The project's own contact points, kept here together.
  static constexpr const char* kMailTarget = "mailto:velmar@example.com";
  static constexpr const char* kWebTarget = "https://velmar.example.org/";

  explicit CAboutDlg(QWidget* parent = nullptr);

  // The layout of both programs' About boxes: the icon, the text lines
  // under each other, the links (made with the given texts, returned in
  // order) and the OK button beside them.
  static std::vector<CStaticLink*> LayOut(QDialog* dialog, const QString& icon, const QStringList& lines,
                                          const QStringList& links);

  CStaticLink* m_pMailLink = nullptr;  // control 1073
  CStaticLink* m_pWebLink = nullptr;   // control 1074

 private:
  void OnInitDialog();
};
