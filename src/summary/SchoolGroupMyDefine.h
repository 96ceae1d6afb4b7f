#pragma once
// The editor of the ten comparison groups: a tree of the groups and their
// member schools; "增加" adds a school picked in the school choice to the
// selected group, "删除" takes the selected member out. Every change goes
// to the document's groups at once; "取消" closes, Enter does not.
#include <QDialog>
#include <QIcon>

class CSchoolGroup;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tovik {
class CMyDoc;
}

class CSchoolGroupMyDefine : public QDialog {
  Q_OBJECT

 public:
  explicit CSchoolGroupMyDefine(QWidget* parent = nullptr);

  void FillTree();
  void OnAdd();
  void OnDelete();

  tovik::CMyDoc* m_pDoc = nullptr;
  CSchoolGroup* m_pCurGroup = nullptr;
  QPushButton* m_btnDelete;  // 1005
  QPushButton* m_btnAdd;     // 1004
  QTreeWidget* m_tree;       // 1065

 public slots:
  void accept() override {}

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnInitDialog();
  void OnSelchangedTree(QTreeWidgetItem* selected);

  QIcon m_images[2];  // normal image 0 or 1, selected image 1
  QIcon m_plain;      // image 0 both ways: items never selected
  bool m_bFilling = false;
  bool m_bInitialised = false;
};
