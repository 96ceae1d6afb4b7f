#pragma once
// "总分及分数段设数": the subjects' full scores and band texts ("Define"),
// one subject's band counts per class ("Report") or the top-N distribution
// of the classes ("PrevN_NUM").
#include <QDialog>
#include <string>
#include <vector>

class CGridCtrl;
class CMyDoc;
class QPushButton;

class CCjSubInfoDefine : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDC_GRID = 1085;

  explicit CCjSubInfoDefine(QWidget* parent = nullptr);
  ~CCjSubInfoDefine() override;

  void OnInitDialog();
  void FillBandDefinitions();
  // False, after the message naming the subject, when a row holds what its
  // field cannot take (see bands::SaveBandDefinitions): nothing stored.
  bool SaveBandDefinitions();
  void FillBandReport();
  void FillTopNReport();
  // "确定": stores the definitions in mode "Define" (a refused row keeps
  // the dialog open), then closes.
  void OnOK();

  CGridCtrl* GetGrid() const { return m_pGrid; }
  QPushButton* GetOkButton() const { return m_btnOK; }
  QPushButton* GetCancelButton() const { return m_btnCancel; }

  CMyDoc* m_pDoc = nullptr;
  std::string m_strMode;
  int m_nField = -1;
  std::vector<unsigned> m_bounds;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CGridCtrl* m_pGrid = nullptr;
  QPushButton* m_btnOK = nullptr;
  QPushButton* m_btnCancel = nullptr;
  bool m_bInitDone = false;
};
