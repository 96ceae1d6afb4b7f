#pragma once
// The grade tree: one item per grade that has classes, one child per class.
// Selecting an item makes that grade (and class, or the whole grade)
// current and shows it in the grade view.
#include <QIcon>
#include <QTreeWidget>

class CMainFrame;
class CMyDoc;

class CLeftView : public QTreeWidget {
  Q_OBJECT

 public:
  static constexpr int kGradeItems = 15;
  static constexpr int kClassItems = 50;
  static constexpr const char* kNoClasses = "目前没有班级";

  CLeftView(CMainFrame& frame, CMyDoc& doc, QWidget* parent = nullptr);

  void OnInitialUpdate();
  void ClearItemHandles();
  void FillTree();
  // The grade index and class slot (-1 for a grade item) of the selected
  // item; false when it is neither.
  bool FindSelection(int& grade, int& cls) const;
  // Selects the item of what the document has current (the class, or the
  // grade when its whole table is shown), without acting on the selection:
  // the tree shows what the view shows.
  void SelectCurrent();

  QTreeWidgetItem* GetGradeItem(int grade) const;
  QTreeWidgetItem* GetClassItem(int grade, int slot) const;

  bool m_bFilled = false;

 protected:
  // Taking the focus selects nothing: only the user's choice changes the
  // current grade.
  void focusInEvent(QFocusEvent* event) override;

 private:
  void OnSelchanging(QTreeWidgetItem* leaving);
  void OnSelchanged(QTreeWidgetItem* selected);

  CMainFrame& m_frame;
  CMyDoc& m_doc;
  QIcon m_images[2];
  QTreeWidgetItem* m_gradeItems[kGradeItems] = {};
  QTreeWidgetItem* m_classItems[kGradeItems][kClassItems] = {};
  bool m_bFilling = false;
};
