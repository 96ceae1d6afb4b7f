#pragma once
// The new-file wizard "新建数据库结构". Step 1: subjects ticked from 21
// field templates, grade, class and number of students. Step 2: the chosen
// fields in an editable grid, with the formulas of total, average, rank and
// level generated. The steps alternate as often as the user likes.
//
//     CVelmarNew dlg(parent);
//     if (dlg.exec() == QDialog::Accepted) {
//       dlg.m_nGrade, dlg.m_nClass, dlg.m_nCount, dlg.m_fields (copy each record)
//       -- or dlg.FillSettings(settings) for the document host --
//       dlg.DeleteTemplates();
//     }
#include <QDialog>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/FieldRecord.h"
#include "model/VelmarDoc.h"

class CComboGridCtrl;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct CNewFileSettings;

class CVelmarNew : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kTemplates = 21;
  // Students of the first class: 1 to this many.
  static constexpr int kMaxStudents = CMyDoc::kMaxClassStudents;

  explicit CVelmarNew(QWidget* parent = nullptr);
  ~CVelmarNew() override;

  // "name,type,width,decimals,maximum"; null with fewer than five parts.
  static std::unique_ptr<CFieldRecord> ParseTemplate(const std::string& text);
  // Formulas and full scores of 总分, 平均, 排名 and 等级 from the chosen subjects.
  void GenerateFormulas();
  // Releases the template records (and with them m_fields).
  void DeleteTemplates();
  // Copies the result into what the document host hands over.
  void FillSettings(CNewFileSettings& settings) const;

  int GetStep() const { return m_nStep; }
  QCheckBox* GetCheckBox(int i) const { return m_checkBoxes[static_cast<std::size_t>(i)]; }

  CComboGridCtrl* m_pGrid = nullptr;  // step 2's field grid, made when first shown
  std::vector<std::string> m_templates;
  std::array<int, kTemplates> m_checkStates{};
  std::vector<QCheckBox*> m_checkBoxes;  // children of the subject box
  std::vector<std::unique_ptr<CFieldRecord>> m_templateRecords;
  std::vector<CFieldRecord*> m_fields;  // chosen template records, in template order

  int m_nGrade = -1;  // 1011, by index
  int m_nClass = -1;  // 1012, by index
  int m_nCount = 0;   // 1000, 1..kMaxStudents

  QGroupBox* m_groupSubjects;  // 1040
  QComboBox* m_comboGrade;     // 1011
  QComboBox* m_comboClass;     // 1012
  QLineEdit* m_editCount;      // 1000
  QLabel* m_labelGrade;        // 1041
  QLabel* m_labelClass;        // 1042
  QLabel* m_labelCount;        // 1043
  QPushButton* m_btnOK;        // 1
  QPushButton* m_btnCancel;
  QPushButton* m_btnUp;    // 1017
  QPushButton* m_btnDown;  // 1018
  QPushButton* m_btnBack;  // 1019
  QLabel* m_labelPrompt;   // step 2: why a cell refused what was typed

 public slots:
  void accept() override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateCheckBoxes();
  void ShowStepOne();
  bool LeaveStepOne();
  void ShowFieldGrid();
  void FillFieldGrid();
  // A row of the field grid as its field takes it.
  struct RowRead;
  // Whether every row can become a field, each read into `read`; the rows
  // at fault shown red and told.
  bool CheckFieldRows(std::vector<RowRead>& read);
  void TakeFieldRows(const std::vector<RowRead>& read);
  // The fields of the grade to be: what a formula may read.
  std::vector<std::string> RowFieldNames() const;
  void OnMoveUp();
  void OnMoveDown();
  void SwapRows(int a, int b);
  void ApplyTypeLock(int row);

  int m_nStep = 1;
  QWidget* m_subjectArea;
};
