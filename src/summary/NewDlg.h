#pragma once
// The new-summary dialog: the grade (高一年级, 高二年级 or 高三年级) and the
// starting list of school categories and schools, shown in a tree. The
// list cannot be changed here; OK needs a grade.
//
//     CNewDlg dlg(parent);
//     dlg.m_categoryNames = ...; dlg.m_schoolNames = ...;
//     if (dlg.exec() == QDialog::Accepted) grade = dlg.m_nGrade;  // 9, 10 or 11
#include <QDialog>
#include <string>
#include <vector>

class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class CNewDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kCategories = 10;
  static constexpr int kSchools = 100;

  explicit CNewDlg(QWidget* parent = nullptr);

  int m_nGrade = 0;  // 0 none, else 9, 10 or 11
  std::vector<std::string> m_categoryNames;
  std::vector<std::vector<std::string>> m_schoolNames;  // per category
  int m_nSelCategory = -1;
  int m_nSelSchool = -1;

  QTreeWidget* m_tree;            // 1065
  QRadioButton* m_radioGrade[3];  // 1079, 1080, 1081
  QPushButton* m_btnAdd;          // 1004
  QPushButton* m_btnDelete;       // 1005
  QPushButton* m_btnInsert;       // 1006
  QPushButton* m_btnOk;

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnInitDialog();
  void OnGrade(int grade);
  void OnSelchangedTree(QTreeWidgetItem* item);

  QTreeWidgetItem* m_hCategoryItems[kCategories] = {};
  std::vector<std::vector<QTreeWidgetItem*>> m_hSchoolItems;
  bool m_bInitialised = false;
};
