#pragma once
// Picks the school of a category that receives an imported grade file, or
// names a new one; the comparison-group editor uses it to pick a member.
//
//     CSchoolChoice dlg(parent);
//     dlg.m_pDoc = &doc;
//     dlg.m_strFileName = path;            // shown under "文件名:"; may be empty
//     if (dlg.exec() == QDialog::Accepted)
//       dlg.m_pSchool, dlg.m_nCategory, dlg.m_strSchool
//
// A typed name not yet in the category becomes a new school of it on OK.
#include <QDialog>
#include <string>

class CSchool;
class CSchoolGroup;
class QComboBox;
class QLabel;

namespace tovik {
class CMyDoc;
}

class CSchoolChoice : public QDialog {
  Q_OBJECT

 public:
  explicit CSchoolChoice(QWidget* parent = nullptr);

  int m_nCategory = -1;
  tovik::CMyDoc* m_pDoc = nullptr;
  CSchool* m_pSchool = nullptr;
  CSchoolGroup* m_pCategory = nullptr;
  QComboBox* m_cbSchool;    // 1084, editable
  QComboBox* m_cbCategory;  // 1083
  std::string m_strFileName;
  std::string m_strSchool;  // out: the chosen name without outer blanks

  void OnSelchangeCategory();

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnInitDialog();
  QLabel* m_fileName;  // 1040
  bool m_bInitialised = false;
};
