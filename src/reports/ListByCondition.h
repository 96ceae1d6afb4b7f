#pragma once
// "根据条件显示": a condition built from field, comparison and value terms
// joined by 且 / 或, and the rows of the current class (or of the whole
// grade) that meet it, on a copy that leaves the grade unchanged.
#include <QDialog>
#include <memory>

class CCjTable;
class CGradeCj;
class CGridCtrl;
class QComboBox;
class QLineEdit;
class QPushButton;

class CListByCondition : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDC_GRID = 100;
  static constexpr const char* kRole = "ListByCondition";

  explicit CListByCondition(QWidget* parent = nullptr);
  ~CListByCondition() override;

  void OnInitDialog();
  void CopySourceTable();
  void CreateGrid();
  void ShowMatches();
  void OnAddTerm();
  void OnAnd();
  void OnOr();
  void OnPrintPreview();
  void OnPrint();

  CGridCtrl* GetGrid() const { return m_pGrid; }
  QComboBox* GetFieldBox() const { return m_pField; }
  QComboBox* GetCompareList() const { return m_pCompare; }
  QLineEdit* GetValueEdit() const { return m_pValue; }
  QLineEdit* GetConditionEdit() const { return m_pCondition; }
  QPushButton* GetButton(int id) const;

  int m_nWantedWidth = 0;
  CGradeCj* m_pGrade = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void AppendJoin(const char* word);
  void PlacePrintTitle();

  CGridCtrl* m_pGrid = nullptr;
  std::unique_ptr<CCjTable> m_pWork;
  QLineEdit* m_pValue = nullptr;      // 1046
  QComboBox* m_pCompare = nullptr;    // 1051
  QLineEdit* m_pCondition = nullptr;  // 1052
  QComboBox* m_pField = nullptr;      // 1050
  QPushButton* m_btnAdd = nullptr;
  QPushButton* m_btnAnd = nullptr;
  QPushButton* m_btnOr = nullptr;
  QPushButton* m_btnShow = nullptr;
  QPushButton* m_btnPreview = nullptr;
  QPushButton* m_btnPrint = nullptr;
  bool m_bInitDone = false;
};
