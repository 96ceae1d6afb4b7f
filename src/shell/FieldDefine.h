#pragma once
// Edits one field (subject) definition for the grade view's insert and
// modify commands. The caller fills every member and reads them back after
// OK; nothing is written back on Cancel.
//
//     CFieldDefine dlg(parent);
//     dlg.m_strCaption = "插入字段!";
//     dlg.m_chType = 'N'; dlg.m_nLength = 5; dlg.m_nDecimals = 1; dlg.m_dMaximum = 100;
//     if (dlg.exec() == QDialog::Accepted) ... dlg.m_strName ...
#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class CWholeSpinBox;

// What the field dialog edits: caller fills, dialog hands back on OK.
struct CFieldDialogData {
  std::string m_strCaption;  // window title ("插入字段!" or "修改字段!")
  char m_chType = 'N';       // 'C' character, 'N' numeric
  std::string m_strName;     // 1037, read by core::ReadName
  int m_nLength = 0;         // 1032
  int m_nDecimals = 0;       // 1033
  double m_dMaximum = 0;     // 1034, full score (CheckFullScore)
  std::string m_strFormula;  // 1044
  std::string m_strTeacher;  // 1049
  // The grade's other fields, which a formula may read and whose names the
  // field may not take; empty: the names a formula reads are not checked.
  std::vector<std::string> m_fieldNames;
  // The field's formula before the edit: kept as it is, it is checked for
  // its form only, so that a field can still be changed after a field its
  // formula reads is gone.
  std::string m_strStoredFormula;

  // A formula typed for a field of this name: `stored` receives it as it is
  // stored, read with the names of the grade's fields and its own
  // (formula::ReadFormulaText). Answers the message that refuses it, "" when
  // it may be stored.
  std::string TakeFormula(const std::string& name, const std::string& typed, std::string& stored) const;

 private:
  std::vector<std::string> FormulaNames(const std::string& name) const;
};

class CFieldDefine : public QDialog, public CFieldDialogData {
  Q_OBJECT

 public:
  explicit CFieldDefine(QWidget* parent = nullptr);

  QLineEdit* m_editName;
  QComboBox* m_comboType;         // 1038: "字符型", "数值型"
  CWholeSpinBox* m_spinLength;    // 1032 with its up-down 1035
  CWholeSpinBox* m_spinDecimals;  // 1033 with its up-down 1036
  QLineEdit* m_editMaximum;
  QLineEdit* m_editFormula;
  QLineEdit* m_editTeacher;

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnTypeSelected(int index);
  // Character fields: decimals and full score 0 and locked.
  void ApplyTypeRule();
  void MembersToControls();
  // False, with the message, when a box holds something the field cannot take.
  bool ControlsToMembers();
  // The length and decimals as typed, read and judged by the one rule for
  // a field's size; false, with its message, when they cannot be stored.
  bool ReadSize(int& length, int& decimals);
  bool m_bInitialised = false;
  // The name the caller gave: a field may keep it even when another field
  // of a file from elsewhere has it too.
  std::string m_strGivenName;
  // The field as the caller gave it: a full score left as it was shown in
  // an unchanged field is no typing to judge.
  char m_chGivenType = 'C';
  int m_nGivenLength = 0;
  int m_nGivenDecimals = 0;
  // Whether the full score typed fits the field; `value` receives it.
  bool ReadMaximum(int length, int decimals, double& value);
};
