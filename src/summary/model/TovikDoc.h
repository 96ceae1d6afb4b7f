#pragma once
// Tovik's document: one grade of many schools, in school categories, with
// the shared field set, ten comparison groups, the file password, the path
// and its own modified flag. It creates, opens, saves and closes summary
// files, imports grade files into schools and builds the rankings. It
// reaches the windows only through its host.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "summary/model/FieldSet.h"
#include "summary/model/School.h"
#include "summary/model/SummaryHost.h"

namespace tovik {

class CMyDoc {
 public:
  static constexpr int kGroups = 10;
  static constexpr int kMaxCategories = 10;
  static constexpr int kMaxSchools = 100;
  static constexpr const char* kNewFilePath = "新文件";
  static constexpr const char* kFileFilter = "各校学生成绩汇总文件 (*.cjl)|*.cjl||";
  static constexpr const char* kGradeFileFilter = "学生成绩文件 (*.cj)|*.cj||";
  static constexpr const char* kExcelFilter = "Excel 数据文件 (*.xls)|*.xls||";

  CMyDoc();
  ~CMyDoc();
  CMyDoc(const CMyDoc&) = delete;
  CMyDoc& operator=(const CMyDoc&) = delete;

  // Not owned; null installs the host without windows.
  void SetHost(ISummaryHost* host);
  ISummaryHost& Host() const { return *m_pHost; }

  // Name of grade index i (0..11); "" out of range.
  static std::string GradeName(int i);
  // What fields of grade `grade` leave to mend (CFieldNameWords): fields
  // without a name, two fields of one name, names the rule refuses now,
  // to be renamed in Velmar; "" when nothing. Said when a summary is opened,
  // and before an import takes anything of a grade file.
  static std::string FieldNameWords(int grade, const CFieldRecordArray& records);
  // The built-in list of categories and schools the new-file dialog starts
  // from (no grade chosen).
  static CNewSummarySettings DefaultStartingList();

  // ---- file commands (1 done, 0 not) -------------------------------------
  std::string GetTitleText() const;
  void UpdateTitle();
  // The windows show the contents afresh (tree, chosen node's table).
  void UpdateAllViews();
  // Every change of the contents ends here: the summary is marked modified
  // and the windows show it as it is now.
  void Changed();
  // Asks "是否存盘?" (Yes, No, Cancel) when a modified file is open; Yes
  // saves. 1: the caller goes on (saved, or No); 0: the caller stops and
  // nothing unsaved is thrown away (Cancel, the file choice given up, or a
  // failed save, whose message was shown).
  int PromptSave();
  int OnFileNew();
  int NewSummaryFile();
  int OnFileOpen();
  int OpenFileByPath(const std::string& path);
  int OpenFile(const std::string& path);
  // A recent file, a dropped file or one the shell hands over: closes the
  // open document first (with the save prompt), then opens by path.
  int OpenRecentFile(const std::string& path);
  int OnFileClose();
  int OnFileSave();
  int OnFileSaveAs();
  int ShowStartDialog();
  int OnSetPassword();
  // The path the shown table is exported to: the chosen one, ending in
  // ".xls" (in any case of letters); "" when cancelled. The view writes it.
  std::string OnExportExcel();
  int ExecuteCommand(const std::string& text);
  void RebuildBandMenu();
  void ClearBandMenu();

  // Whether some school of some category holds a class table: the update
  // rule of the report commands.
  bool HasClassTables() const;

  // ---- summary file (SummaryFileDoc.cpp) ------------------------------------
  // Checks the teacher lists, writes atomically; 1 when written (modified
  // flag cleared, recent files updated), 0 with a message otherwise.
  int WriteSummaryFile(const std::string& path);
  // Reads a whole file's bytes into a fresh document and replaces this
  // document's contents only on success (1); 0 with the reader's message.
  // `inDoubt` (when given) tells whether the reading said bytes after the
  // document, which may mean schools or classes left unread.
  int ReadSummaryFile(std::string_view bytes, bool* inDoubt = nullptr);

  // ---- import (Import.cpp) ------------------------------------------------------
  int OnImportClasses();
  // Imports one grade file's bytes; `path` is shown in the school choice.
  // A class whose label the chosen school holds already is left out and
  // named in a message. 1 when class tables were added.
  int ImportGradeFile(std::string_view bytes, const std::string& path);
  // The school choice: null when cancelled.
  CSchool* ChooseSchoolForFile(const std::string& path);
  // "" when the typed name is acceptable, else the message to show.
  // `trimmed` receives the name without leading and trailing blanks.
  static std::string CheckSchoolName(const std::string& name, std::string* trimmed = nullptr);
  // The last school of the category with that name, or a new one (a
  // change of the contents). Null for a category out of range.
  CSchool* FindOrAddSchool(int category, const std::string& name);

  // ---- band settings ---------------------------------------------------------------
  // Takes full scores and band strings (one each per field), recomputes
  // every category and marks the document modified; values equal to the
  // stored ones change nothing. 0 when the sizes do not match the field set.
  int ApplyBandSettings(const std::vector<double>& fullScores, const std::vector<std::string>& bands);

  // ---- rankings (Ranking.cpp) ---------------------------------------------------------
  // Refills m_pAllStudents with every student of every category, ranked.
  // The row count (0 without categories or fields).
  int BuildAllStudentsTable();

  int m_nCurCategory = -1;
  std::vector<std::unique_ptr<CSchoolGroup>> m_categories;  // kind "body"
  std::vector<std::unique_ptr<CSchoolGroup>> m_groups;      // ten of kind "index"
  int m_nGrade = -1;
  std::unique_ptr<FieldSet> m_pFieldSet;
  void* m_hSelItem = nullptr;
  std::string m_strTableTitle;
  std::unique_ptr<CCjTableView> m_pAllStudents;
  std::string m_strPassword;
  int m_bModified = 0;
  float m_fVersion = 1.1f;
  std::string m_strPath;

 private:
  int Message(const std::string& text, int buttons = ISummaryHost::MB_OK);
  // Empties the contents (categories, fields, groups' members, password,
  // grade, path, the all-students table's rows).
  void ClearContents();
  void ShowOpenedFile(const std::string& path);
  // Says what these fields of the summary's grade leave to mend
  // (FieldNameWords), once; nothing when nothing.
  void SayFieldNames(const CFieldRecordArray& records);
  void RecomputeAllCategories();
  // Saves to the document's file; where it is the file whose reading left
  // something in doubt, asks first whether to save elsewhere.
  int SaveToOwnFile();
  // The save-file dialog; a name that is the doubtful file is taken only
  // when the user says so. "" when cancelled.
  std::string ChooseFileToSave();
  // Yes: save elsewhere; No: save over it; Cancel. Save (IDNO) when `path`
  // is not the doubtful file.
  int AskBeforeSavingOver(const std::string& path);

  ISummaryHost* m_pHost;
  // The file this summary was read from when its reading left something in
  // doubt (what was not read is still in it); "" once a save went through,
  // or when nothing was in doubt.
  std::string m_strDoubtfulFile;
};

}  // namespace tovik
