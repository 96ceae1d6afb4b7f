#pragma once
// "选择要查看的学生": the grade's classes in a tree, the students of the
// chosen class (or of the whole grade in total-score order) with check
// boxes that are their selected flags. Every way of closing saves the checks.
#include <QDialog>
#include <array>
#include <memory>
#include <vector>

class CCjTable;
class CGradeCj;
class CMyDoc;
class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

class CSelectStudent : public QDialog {
  Q_OBJECT

 public:
  explicit CSelectStudent(QWidget* parent = nullptr);
  ~CSelectStudent() override;

  void OnInitDialog();
  void FillTree();
  void BuildMergedTable();
  void ShowSelection();
  void SetupColumns(int slot);
  void ListClass(int slot);
  void ListAllStudents();
  void SaveChecks();
  void OnCancel();

  QTreeWidget* GetTree() const { return m_pTree; }
  QTreeWidget* GetList() const { return m_pList; }
  QPushButton* GetSaveButton() const { return m_btnSave; }

  int m_nClass = -1;
  CGradeCj* m_pGrade = nullptr;
  CMyDoc* m_pDoc = nullptr;
  QTreeWidgetItem* m_hRoot = nullptr;
  std::array<QTreeWidgetItem*, 100> m_hClassItems{};
  std::vector<unsigned> m_columns;
  std::unique_ptr<CCjTable> m_pMerged;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillList(int slot);
  void SpreadColumns();
  // Width the list's columns can share (its scroll bar counted).
  int ListRoom() const;
  // Makes the dialog and its list wider, within the screen's available area.
  void WidenBy(int dx);

  QTreeWidget* m_pTree = nullptr;
  QTreeWidget* m_pList = nullptr;
  QPushButton* m_btnSave = nullptr;
  bool m_bInitDone = false;
  bool m_bClosed = false;
};
