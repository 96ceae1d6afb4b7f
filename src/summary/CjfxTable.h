#pragma once
// Tovik's comparison of the schools of one category at a time: the subject
// averages ("AVER_REPORT") or, per subject, the excellent rate, the pass rate
// and the highest score ("PER_GOOD2OVER_MAX"), one page per category, with
// buttons to step between the categories. The caller sets the document, the
// window rectangle and the mode, then runs exec(). Enter and Esc never close
// it; only "关闭" and the window's close box do.
#include <QDialog>
#include <string>

#include "platform/ui/WinTypes.h"

class CGridCtrl;
class QPushButton;

namespace tovik {

class CMyDoc;

class CCjfxTable : public QDialog {
  Q_OBJECT

 public:
  enum {
    IDD = 177,
    IDC_GRID = 1024,
    IDC_PREV = 1028,
    IDC_NEXT = 1029,
    IDC_CUSTOM = 1030,
    IDC_PREVIEW = 1031,
    IDC_PRINT = 1032,
    IDC_CLOSE = 2
  };

  explicit CCjfxTable(QWidget* parent = nullptr);
  ~CCjfxTable() override;

  CGridCtrl* GetGrid() const { return m_grid; }
  QPushButton* GetButton(int id) const;

  void OnPrevPage();
  void OnNextPage();

  CMyDoc* m_pDoc = nullptr;
  int m_nPage = -1;
  CRect m_rcWindow;
  std::string m_strMode;

 protected:
  void setVisible(bool visible) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void PlaceControls();
  void OnInitDialog();
  void Fill();
  void FillAverageTable();
  void FillRateTable();
  void UpdateTitle();
  void UpdateNavButtons();
  int CategoryCount() const;

  CGridCtrl* m_grid = nullptr;
  QPushButton* m_btnPreview = nullptr;
  QPushButton* m_btnPrint = nullptr;
  QPushButton* m_btnCustom = nullptr;
  QPushButton* m_btnPrev = nullptr;
  QPushButton* m_btnNext = nullptr;
  QPushButton* m_btnClose = nullptr;
  bool m_bInitDone = false;
};

}  // namespace tovik
