#pragma once
// One grade of the school: up to 50 classes sharing one list of field records,
// the three analysis templates, the teachers-per-class table and the
// whole-grade table.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/CjTable.h"
#include "model/DataTable.h"
#include "model/FieldList.h"

class CMyDoc;
struct sqlite3;

// Closes the web-site database connection a grade holds.
struct CSqliteCloser {
  void operator()(sqlite3* db) const;
};

class CGradeCj : public IClassOwner {
 public:
  static constexpr int kSlots = 50;

  explicit CGradeCj(const std::string& name);
  ~CGradeCj() override;
  CGradeCj(const CGradeCj&) = delete;
  CGradeCj& operator=(const CGradeCj&) = delete;

  // IClassOwner
  const CFieldRecordArray& Fields() const override { return m_fields; }
  const CDataTable* ClassTemplate() const override { return m_pClassTemplate.get(); }

  // The class in a slot; null for a free slot or a slot out of range.
  CCjTable* GetClass(int slot) const;
  int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
  CFieldRecord* GetField(int i) const;

  // Takes the table into the free slot; the table becomes the current class.
  // 0, and the table is dropped, for a null table, a slot out of range or a
  // slot that is taken (the count of classes must stay true).
  int AttachClass(std::unique_ptr<CCjTable> table, int slot);
  // Takes a class out of its slot (null when the slot is free). The class
  // lets go of the grade; when it was the current class, or no class is
  // left, the whole grade becomes current (-1).
  std::unique_ptr<CCjTable> DetachClass(int slot);
  // Empties the grade completely: classes, fields, templates, the grade and
  // teachers tables, current class and the keep-ranks flag.
  void Clear();

  // Field edits reach every class. Indexes out of range (negative ones too)
  // change nothing: 0, or "0000000" from ModifyField. An inserted or
  // modified field's formula is kept as formula::ReadFormulaText reads it
  // with the grade's field names after the edit.
  int AddFieldCopy(const CFieldRecord& record);
  int InsertField(int position, std::unique_ptr<CFieldRecord> record);
  // The analysis settings lose what read the field (see
  // RemoveFromTemplates), unless another field keeps its name.
  int DeleteField(int index);
  // A new name is carried into every formula of the other fields and into
  // the cells of the three analysis templates that name the field (see
  // RenameFieldReferences), so that their results stay as they were. Of two
  // fields of one name (a file may hold them) formulas read the last: they
  // follow that one, and the templates follow neither.
  std::string ModifyField(int index, const CFieldRecord& record);
  // What is wrong with a name typed for field `index` (-1: a new field),
  // by ::CheckFieldName against the grade's other fields; "" when none.
  std::string CheckFieldName(int index, std::string_view typed) const;
  // What renaming field `index` to newName would break, "" when nothing: a
  // formula that names the field and would then be too long to store or to
  // compute. The message names that field.
  std::string CheckRename(int index, const std::string& newName) const;
  // The names of the other fields whose formulas read field `index` (whole
  // names; see formula::NamesField). None when another field has the same
  // name, since the formulas then still find one.
  std::vector<std::string> FieldsNaming(int index) const;
  int MoveFieldLeft(int index);
  int MoveFieldRight(int index);

  int BuildGradeTable();
  int ApplyIndexColumns();
  void ComputeGradeRanks();
  // Averages and percentages over no students are "".
  std::string EvalGradeFormula(const std::string& subject, const std::string& teacher,
                               const std::string& formula) const;
  std::string EvalGradeAggregate(int field, const std::string& teacher, const std::string& text) const;
  int BuildTeacherTable();
  int StoreTeacherTable();  // 0 when no teachers table was built
  // The teacher of field `index` in the class of `slot`, as typed: read by
  // core::ReadName, so that one person is one teacher in every report.
  // True when the stored name changed.
  bool SetTeacher(int slot, int index, const std::string& typed);
  // What the grade file keeps of the grade's settings: the field records
  // (full scores and band texts included), the three templates and each
  // class's head teacher and teachers. The settings dialogs compare it
  // before and after, so that only a real change marks the document.
  std::string SettingsImage() const;
  void SetDefaultBands();
  // Builds the three templates that are missing.
  void BuildMissingTemplates();

  int FindField(const std::string& name) const;
  int FirstClass() const;
  int NextClass(int slot) const;
  int PrevClass(int slot) const;
  int FirstSubject() const;
  int NextSubject(int index) const;
  int PrevSubject(int index) const;

  // ---- grade-query web site (GradeCjWebsite.cpp) ---------------------------
  // Site folder of this grade below the start-up directory: S/<name>成绩查询.
  std::string SiteFolder(const std::string& startDir) const;
  // Builds the site's database from the template with tables cj and cj2
  // filled (BuildDatabase), then copies the two pages beside it. A template
  // is taken from the start-up directory, else from templateDir (the
  // installed templates; empty = none). 1 when the site was built; 0 when it
  // was not (told to the user; a database that was there stays as it was
  // until a complete one replaces it, and the message says so).
  int MakeQueryWebsite(const std::string& startDir, const std::string& templateDir = std::string());
  // Steps, 1 done / 0 failed (with the message). The fills answer -1 when
  // their insert cannot be prepared ("打开成绩表出错"): that table stays
  // empty and the site goes on. BuildDatabase fills a copy of the template
  // in memory and writes it over databasePath whole.
  int BuildDatabase(const std::string& templatePath, const std::string& databasePath);
  int CreateTableCj();
  int FillTableCj();
  int CreateTableCj2();
  int FillTableCj2();

  // The open web-site database; null outside MakeQueryWebsite.
  std::unique_ptr<sqlite3, CSqliteCloser> m_pConnection;
  // Said after the cause of a failure while a site that was there is built
  // anew (that it is left as it was); empty otherwise.
  std::string m_strFailureEnding;

  int m_nGradeNo = 0;
  std::array<std::unique_ptr<CCjTable>, kSlots> m_classes;
  std::string m_strName;
  int m_nCurClass = -1;
  int m_nClassCount = 0;
  int m_nSpare = 0;
  CMyDoc* m_pDoc = nullptr;
  // An edit in one of the grade's tables leaves its document to be saved.
  void MarkDocumentModified();
  int m_bKeepGradeRanks = 0;
  std::unique_ptr<CCjTable> m_pGradeTable;
  std::unique_ptr<CDataTable> m_pClassTemplate;
  std::unique_ptr<CDataTable> m_pSubjectTemplate;
  std::unique_ptr<CDataTable> m_pTeacherTemplate;
  std::unique_ptr<CDataTable> m_pTeacherTable;
  CFieldRecordArray m_fields;

 private:
  bool ValidField(int index) const { return index >= 0 && index < GetFieldCount(); }
  // The formula of `record`, about to become field `index` (-1: a new
  // field), as the grade then reads it.
  std::string ReadEditedFormula(int index, const CFieldRecord& record) const;
  void SwapFields(int a, int b);
  // Whether a field other than `index` is named `name`.
  bool OtherFieldNamed(int index, const std::string& name) const;
  // Whether a field after `index` is named `name`: formulas then read that one.
  bool LaterFieldNamed(int index, const std::string& name) const;
  // Every formula but that of field `except`, and (inTemplate) the three
  // analysis templates (the class template below its header row), read
  // newName where they read oldName (formula::RenameField: a number stays a
  // number, and a name holding a sign of the language is found whole). The
  // class template's rows kept for the field (a cell holds its name alone)
  // follow it whole.
  void RenameFieldReferences(const std::string& oldName, const std::string& newName, int except, bool inTemplate);
  // A deleted field leaves the analysis templates: a row of the class
  // template that reads only that field goes, in other rows the cells that
  // read it are emptied; a row of the subject or teacher template whose
  // formula reads it goes.
  void RemoveFromTemplates(const std::string& name);
  // Whether the cell reads a field other than `name`; `names` are the
  // grade's names as the cell was written.
  bool ReadsOtherField(const std::string& cell, const std::string& name, const std::vector<std::string>& names) const;
  // Field indexes of the teachers table's columns 1, 2, ...
  std::vector<int> TeacherFields() const;
  void BuildClassTemplate();
  void BuildSubjectTemplate();
  void BuildTeacherTemplate();
};
