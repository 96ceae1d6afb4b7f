#pragma once
// Tovik's band dialog (template caption "总分及分数段设数"), per school and
// grouped by category. The caller sets the document, the mode and, for a
// band report, the field, then runs exec():
// - "Define": the subjects' full scores and band texts, edited in the grid;
//   确定 stores them and recomputes the statistics of every category; a
//   full score or band text that is no number keeps the dialog open.
// - "Report": the score-band table of field m_nField, one row per school.
// - "PrevN_NUM": how many students of each school are among the first 10,
//   20, 50, 100, 200 and 500 of all students (the ranking is rebuilt).
#include <QDialog>
#include <string>
#include <vector>

class CGridCtrl;
class QPushButton;

namespace tovik {

class CMyDoc;

class CCjSubInfoDefine : public QDialog {
  Q_OBJECT

 public:
  enum { IDD = 178, IDC_GRID = 1085 };

  explicit CCjSubInfoDefine(QWidget* parent = nullptr);
  ~CCjSubInfoDefine() override;

  CGridCtrl* GetGrid() const { return m_grid; }
  QPushButton* GetOkButton() const { return m_btnOk; }
  QPushButton* GetCancelButton() const { return m_btnCancel; }

  CMyDoc* m_pDoc = nullptr;
  std::string m_strMode;
  int m_nField = -1;
  std::vector<int> m_bounds;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void OnInitDialog();
  void FillBandDefinitions();
  // False, after the message naming the subject, when a row is refused.
  bool SaveBandDefinitions();
  void FillBandReport();
  void FillTopNReport();
  void OnOK();

  CGridCtrl* m_grid = nullptr;
  QPushButton* m_btnOk = nullptr;
  QPushButton* m_btnCancel = nullptr;
  bool m_bInitDone = false;
};

}  // namespace tovik
