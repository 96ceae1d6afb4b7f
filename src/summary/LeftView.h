#pragma once
// Tovik's tree: the school categories, their schools and the class tables
// imported into each school. Every category, school and class keeps the
// handle of its own item; selecting an item stores it in the document and
// makes the main view show that item's table.
#include <QTreeWidget>

namespace tovik {

class CMainFrame;
class CMyDoc;

class CLeftView : public QTreeWidget {
  Q_OBJECT

 public:
  CLeftView(CMainFrame& frame, CMyDoc& doc, QWidget* parent = nullptr);

  void OnInitialUpdate();
  void FillTree();
  void ResetFilled() { m_bFilled = 0; }

  int m_bFilled = 0;

 protected:
  // Taking the focus selects nothing: only the user's choice shows a table.
  void focusInEvent(QFocusEvent* event) override;

 private:
  void OnSelchanged(QTreeWidgetItem* selected);

  CMainFrame& m_frame;
  CMyDoc& m_doc;
  bool m_bFilling = false;
};

}  // namespace tovik
