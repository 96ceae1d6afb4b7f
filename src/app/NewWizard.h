#pragma once
// The start dialog: a new grade table, or a file to open, browsed for or
// picked from the recently used ones.
//
//     CNewWizard dlg(parent);
//     dlg.m_startList = app.m_startList;      // Tovik: also m_strStartDir
//     if (dlg.exec() == QDialog::Accepted) {
//       dlg.m_nMode: 0 new, 2 open; for 2, dlg.m_nResult: < 0 browse,
//       else the index into m_startList of the file to open
//     }
#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QRadioButton;

class CNewWizard : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxListed = 10;
  static constexpr int kShortLength = 45;

  explicit CNewWizard(QWidget* parent = nullptr);

  // A path longer than 45 characters keeps its leading folders and its last
  // part with "..." between them, if some cut makes it shorter than 45.
  static QString ShortenPath(const QString& path);

  int m_nResult = -1;                    // start-list index chosen; negative = browse
  int m_nMode = 0;                       // 0 new grade table, 2 open a file
  std::vector<std::string> m_startList;  // in: the application's start list
  std::string m_strStartDir;             // in, Tovik: where the sample file lies

  QRadioButton* m_radioNew;   // 1020
  QRadioButton* m_radioOpen;  // 1018
  QListWidget* m_list;        // 1016

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillList();
  // The list is made wide enough for its entries, within the screen.
  void FitListToEntries();
  void OnOpenChosen();
  void OnNewChosen();
  bool m_bInitialised = false;
};
