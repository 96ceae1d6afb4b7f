#pragma once
// The report card: one student of a class on a printable page (title,
// student line, a table of scores and ranks with the class's highest and
// average scores, the head teacher's comment), a comment library beside the
// page, stepping through the students, and the page's print preview.
#include <QDialog>
#include <memory>
#include <string>

#include "platform/ui/WinTypes.h"
#include "reports/core/ReportCard.h"

class QLineEdit;
class QPaintDevice;
class QPushButton;
class QTabBar;
class QTextEdit;
class CCjTable;
class CDC;
class CGridCtrl;
class CMyDoc;
class CPrintInfo;

class CStudentCjReport : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kGridId = 100;
  static constexpr const char* kGridRole = "StudentCjReport";

  explicit CStudentCjReport(QWidget* parent = nullptr);
  ~CStudentCjReport() override;

  // Runs the card until it is closed. The card may be hidden for its print
  // preview meanwhile without ending.
  int DoModal();
  void OnInitDialog();

  void OnPrevStudent();
  void OnNextStudent();
  void OnPrint();
  void OnSwitchTabSet();
  void OnTabChange();
  void ShowStudent();
  void SaveComment();
  void LoadCommentLibrary();
  // The library's folder: the one given here when not empty (packaging and
  // tests), else the first "pyk" of the program's shipped-data folders.
  static void SetCommentLibraryFolder(const std::string& folder);
  static std::string CommentLibraryFolder();

  // One printed page, and where its parts lie on a device.
  void DrawReportCard(CDC* pDC, CPrintInfo* pInfo);
  cardchart::CReportCardPage PrintedPage(const QPaintDevice* device) const;
  static void DrawReportCardCallback(CDC* pDC, CPrintInfo* pInfo, void* context);

  int m_bTabSet = 0;
  std::string m_strTitle;
  int m_nScreenWidth = 0;
  int m_nScreenHeight = 0;
  int m_nPageWidth = 0;
  int m_nRightEdge = 0;
  int m_nNumericFields = 0;
  CRect m_rcComment;
  int m_nNumberColumn = -1;
  int m_nNameColumn = -1;
  CMyDoc* m_pDoc = nullptr;
  CGridCtrl* m_pGrid = nullptr;  // owned as a child window
  CCjTable* m_pClass = nullptr;
  int m_nStudent = -1;
  int m_nClassCount = 0;
  int m_bKeepGradeRanks = 0;
  int m_nRankMode = cardchart::kRankModeClassAndGrade;

  QTextEdit* m_pLibrary = nullptr;   // 1078
  QTextEdit* m_pComment = nullptr;   // 1077
  QTabBar* m_pTabs = nullptr;        // 1063
  QLineEdit* m_pStudent = nullptr;   // 1057
  QLineEdit* m_pTitle = nullptr;     // 1056
  QLineEdit* m_pLabel = nullptr;     // 1059
  QPushButton* m_pClose = nullptr;   // 2
  QPushButton* m_pPrev = nullptr;    // 1028
  QPushButton* m_pNext = nullptr;    // 1029
  QPushButton* m_pPrint = nullptr;   // 1047
  QPushButton* m_pSwitch = nullptr;  // 1064

 public slots:
  // Enter does nothing; Esc and "关闭" store the comment and close.
  void accept() override {}
  void reject() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void CreateGrid(const cardchart::CReportCardLayout& layout);
  void LayoutCommentArea(const cardchart::CReportCardLayout& layout);
  void FillTabs();
  void OnCommentChanged();
  bool HasStudent() const;
  cardchart::CCardTable GridTable() const;

  std::unique_ptr<cardchart::CReportCardColumns> m_pColumns;
  QString m_strLastComment;  // the comment box's last text within the limit
};
