#pragma once
// The ranking table of a class, of the whole grade or of the selected
// students: every field but 排名, each score followed by its rank column(s),
// read-only, with preview, print and Excel export.
#include <QDialog>
#include <memory>
#include <string>

class CCjTable;
class CGridCtrl;
class QComboBox;
class QPushButton;

class CSortTable : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDC_GRID = 100;
  static constexpr const char* kRole = "DispSortTable";

  explicit CSortTable(QWidget* parent = nullptr);
  ~CSortTable() override;

  void OnInitDialog();
  void BuildTable();
  void BuildSelectedTable();
  void CreateGrid();
  void FillGrid();
  void OnRankModeChange(int index);
  void OnPrintPreview();
  void OnPrint();
  void OnExportExcel();

  CGridCtrl* GetGrid() const { return m_pGrid; }
  QComboBox* GetRankList() const { return m_pRankList; }
  QPushButton* GetPreviewButton() const { return m_btnPreview; }
  QPushButton* GetExcelButton() const { return m_btnExcel; }

  std::string m_strTitle;
  int m_bSelectedOnly = 0;
  int m_nRankMode = 0;
  int m_nClassCount = 0;
  int m_bKeepGradeRanks = 0;
  CCjTable* m_pSource = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Enter does not close the table.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Build();

  std::unique_ptr<CCjTable> m_pDisplay;
  CGridCtrl* m_pGrid = nullptr;
  QComboBox* m_pRankList = nullptr;
  QPushButton* m_btnPreview = nullptr;
  QPushButton* m_btnPrint = nullptr;
  QPushButton* m_btnExcel = nullptr;
  bool m_bInitDone = false;
};
