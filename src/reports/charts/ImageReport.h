#pragma once
// The average charts' frame: a full-screen modal window with the scroller of
// charts and the buttons "显示设置" and the two stepping buttons. The charts
// read their bars through a chart source: Velmar's current grade by default,
// or any source a caller gives (Tovik's school categories, which the two
// buttons then step through).
#include <QDialog>
#include <memory>

#include "reports/core/ChartData.h"

class QPushButton;
class CMyDoc;
class CScrollBmp;
class CImageReportDispSet;

class CImageReport : public QDialog {
  Q_OBJECT

 public:
  explicit CImageReport(QWidget* parent = nullptr);
  ~CImageReport() override;

  // Lays the window out, builds the charts and runs it modally.
  int DoModal();
  void OnInitDialog();
  void OnDisplaySettings();
  void OnPrevCategory();
  void OnNextCategory();
  // Title and stepping buttons for the category shown (sources with categories).
  void UpdateCategoryNav();

  CMyDoc* m_pDoc = nullptr;                      // set by the command
  cardchart::IChartSource* m_pSource = nullptr;  // null: the document's current grade
  CImageReportDispSet* m_pDispSet = nullptr;     // owned; made on first use
  CScrollBmp* m_pHost = nullptr;                 // owned; made by OnInitDialog
  QPushButton* m_pSettings = nullptr;            // 1087
  QPushButton* m_pPrev = nullptr;                // 1028
  QPushButton* m_pNext = nullptr;                // 1029

 public slots:
  // Enter does not close the charts.
  void accept() override {}
  void reject() override;

 private:
  void ReleaseChildren();
  cardchart::IChartSource* Source() const;
  bool HasCategories() const;

  std::unique_ptr<cardchart::IChartSource> m_pGradeSource;
};
