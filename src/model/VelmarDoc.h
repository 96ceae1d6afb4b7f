#pragma once
// Velmar's document: the twelve grades of one school, the current grade, the
// file password, the document path and its own modified flag. It creates,
// opens, saves and closes grade files and carries out the field-edit command
// texts of the grade view. It reaches the windows only through its host.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "model/DocumentHost.h"
#include "model/FieldRecord.h"
#include "model/GradeCj.h"

namespace gradefile {
struct ParsedGradeFile;
}

class CMyDoc {
 public:
  static constexpr int kGrades = 12;
  // Texts of the document.
  static constexpr const char* kNewFilePath = "新文件";
  static constexpr const char* kTitle = "青石桥学生岚溪簿 V2009";
  static constexpr const char* kFileFilter = "学生成绩文件 (*.cj)|*.cj||";

  CMyDoc();
  ~CMyDoc();
  CMyDoc(const CMyDoc&) = delete;
  CMyDoc& operator=(const CMyDoc&) = delete;

  // The host is not owned and must outlive its use; null installs the host
  // without windows.
  void SetHost(IDocumentHost* host);
  IDocumentHost& Host() const { return *m_pHost; }

  // Name of grade index i (0..11), "" out of range.
  static std::string GradeName(int i);
  CGradeCj* GetGrade(int i) const;
  CGradeCj* GetCurGrade() const { return GetGrade(m_nCurGrade); }

  // Whether a text can be stored in a grade file (at most 255 GBK bytes);
  // the windows refuse longer texts where they are typed.
  static bool FitsGradeFile(std::string_view text);

  // ---- document lifecycle (1 done, 0 not done) --------------------------
  std::string GetTitleText() const;
  void UpdateTitle();
  void RefreshTree();
  void RefreshView();
  // Asks "是否存盘?" (Yes, No, Cancel) when a modified file is open. 1: the
  // caller goes on (saved, or No); 0: the caller stops and the document
  // stays as it is (Cancel, the Save As dialog given up, or a failed save).
  int PromptSave();
  int OnFileNew();
  // The wizard's fields pass the rules of every field edit (CheckNewFields):
  // a list they refuse makes no file, with the message.
  int NewGradeTable();
  int OnFileOpen();
  int OpenFileByPath(const std::string& path);
  int OpenFile(const std::string& path);
  // A recent file chosen from the File menu or a dropped file: closes the
  // open document first (with the save prompt), then opens by path.
  int OpenRecentFile(const std::string& path);
  int OnFileSave();
  int OnFileSaveAs();
  // 0 when the save prompt stopped it: the document stays open.
  int OnFileClose();
  int ShowStartDialog();

  // A path on the command line is taken before the view exists and opened
  // at the view's first draw.
  void SetCommandLinePath(const std::string& path);
  bool HasCommandLinePath() const { return m_bOpenAtFirstDraw; }
  // Opens the command-line path by path; on failure the path is empty again.
  int OpenCommandLinePath();

  int GetClassCount() const;
  int CountClasses() const;

  // ---- current class properties and file password -------------------------
  // The largest number of students a class can be given in its properties,
  // as many as the wizard gives a new class (a class read from a file may
  // hold more).
  static constexpr int kMaxClassStudents = 2000;
  enum {
    CLASS_REFUSED = -1,   // a check failed; nothing changed
    CLASS_UNCHANGED = 0,  // the same grade, slot, count and head teacher
    CLASS_CHANGED = 1,    // applied
  };
  // Whether ApplyClassProperties would take these values: a count is
  // checked against 1..kMaxClassStudents only when it differs from the
  // class's; a head teacher too long for the file, a slot that is taken, or
  // a grade with classes whose fields differ from the class's are refused
  // with a message. The dialog asks before it closes, so that a refusal
  // keeps what was typed.
  bool CheckClassProperties(int grade, int slot, int count, const std::string& headTeacher);
  // Gives the current class the grade index, class slot, number of
  // students and head teacher chosen for it (the name read by
  // core::ReadName); refused as the check above
  // says, and then nothing changes. A grade without classes takes copies of
  // the class's fields (default score bands). A change refills the tree,
  // shows the class and marks the document modified.
  int ApplyClassProperties(int grade, int slot, int count, const std::string& headTeacher);
  // The password written with the next save; empty removes it.
  int SetFilePassword(const std::string& password);

  // ---- field edits -------------------------------------------------------
  // 1 when the command was understood; an insert the grade refuses is 0.
  int ExecuteCommand(const std::string& text);
  int MoveFieldLeft(int n);
  int MoveFieldRight(int n);
  int DeleteField(int n);
  // A name CGradeCj::CheckFieldName refuses (a command's name longer than a
  // record holds too), or a new full score CheckFullScore refuses, is
  // refused with its message, and nothing changes.
  int InsertField(int pos, std::unique_ptr<CFieldRecord> record);
  int ModifyField(int pos, const CFieldRecord& record);
  static std::unique_ptr<CFieldRecord> ParseFieldSpec(std::string_view spec, int& position);

  // ---- grade file (GradeFile.cpp) ----------------------------------------
  // Checks the teacher lists and builds the bytes of the whole file, with
  // the ranks computed. 0 (with the message) when a class's teacher list
  // does not match its fields.
  int EncodeGradeFile(std::string& bytes);
  int WriteGradeFile(const std::string& path);
  // Reads a whole file's bytes. The open document is replaced only when
  // the whole file was read; a refused file changes nothing.
  // `inDoubt` (when given) tells whether the reading said a doubt that may
  // have left part of the file unread (ParsedGradeFile::m_bContentMayBeUnread).
  int ReadGradeFile(std::string_view bytes, bool* inDoubt = nullptr);
  // One line per field whose stored formula the engine cannot read
  // ("高一年级 总分：" and why), "" when every formula can be read.
  std::string UnreadableFormulas() const;
  // What the grades' field names leave to mend (CFieldNameWords): fields
  // without a name, two fields of one name, names the rule refuses now; ""
  // when nothing. Said once when a file is opened.
  std::string FieldNameWords() const;
  // Replaces the open document with a file already parsed whole, whose
  // classes and templates it takes; for a caller that parsed the bytes
  // itself, so they are read once.
  void TakeGradeFile(gradefile::ParsedGradeFile& file);
  int WriteClassFile(int grade, int slot, const std::string& folder);
  int StoreClassesSeparately();
  int OnStoreClassesSeparately();
  std::string BrowseFolder(const std::string& prompt);
  int OnImportClasses();
  // The score-band submenu lists the current grade's subjects; it follows
  // every change of the grade and of its fields.
  void RebuildBandMenu();
  // Makes grade index (0..11, -1 none) current and rebuilds the band
  // submenu when that changes the grade.
  void SetCurGrade(int index);

  // ---- regrouping and clearing grades (VelmarDocRegroup.cpp) ---------------
  // The regroup key of the current grade: its first field named 学号 or
  // 学籍号; -1 when none (or no grade is current).
  int FindRegroupKey() const;
  // The key text of the first row of the current class (of the first class
  // while the whole grade is shown) in its ASCII forms; "" when there is none.
  std::string GetRegroupSample(int key) const;
  // The slot a key selects: `length` bytes (code page of the files) from
  // byte `start` of the key's ASCII forms, read as a decimal class number
  // 1..50; -1 when the key is too short or gives no such number.
  static int RegroupSlot(const std::string& key, int start, int length);
  // Puts every student of the current grade into the class its key names.
  // -1 for invalid arguments; 0 when nothing changes: no classes or
  // students, or some student's key names no class (told with the number
  // of such students, so that nobody is lost). Else the number of classes
  // made; the document is modified.
  int RegroupClasses(int key, int start, int length);
  // Empties every numeric field and every field named 排名 in every class
  // of every grade (ranks stay); the document is modified.
  void ClearAllGrades();
  // Asks first; 1 when cleared.
  int OnClearAllGrades();

  // ---- class pages and grade-query web site (VelmarDocWeb.cpp) --------------
  // Both work below the start-up directory and publish every grade that
  // has classes. 1 when some grade was published, 0 when none has classes.
  // Pages: S/<grade>web/<label>.html, one message per grade.
  int OnHtmlPages(const std::string& startDir);
  // Sites: S/<grade>成绩查询; templates come from the start-up directory,
  // else from templateDir (the installed ones).
  int OnQueryWebsite(const std::string& startDir, const std::string& templateDir = std::string());

  int m_nGradeCount = kGrades;
  std::array<std::unique_ptr<CGradeCj>, kGrades> m_grades;
  int m_nCurGrade = -1;
  std::string m_strPassword;
  int m_bModified = 0;
  float m_fVersion = 1.1f;
  std::string m_strPath;

 private:
  enum class SaveOutcome {
    Saved,      // written; the modified flag is cleared
    Cancelled,  // nothing open, or no file name chosen
    Failed,     // the writer refused or failed, with its message
  };
  SaveOutcome SaveDocument();
  SaveOutcome SaveDocumentAs();
  void ShowDocument();
  int RejectCommand(const std::string& shown);
  static bool SameFields(const CGradeCj& a, const CGradeCj& b);
  void AfterFieldEdit(CGradeCj& grade);
  int ImportClassesFrom(std::string_view bytes);
  // Builds the bytes of one class's file (grade g, slot s) or of the whole
  // document (g = -1).
  void EncodeFile(std::string& bytes, int onlyGrade, int onlySlot);
  bool TeachersMatch(int onlyGrade, int onlySlot) const;
  int SaveBytes(const std::string& path, const std::string& bytes);
  // Before a save to `path`: where it is the file whose reading left
  // something in doubt, asks whether to save elsewhere. Saved when the
  // question was not needed or answered No.
  enum class DoubtAnswer { Save, SaveElsewhere, Cancel };
  DoubtAnswer AskBeforeSavingOver(const std::string& path) const;

  IDocumentHost* m_pHost;
  bool m_bOpenAtFirstDraw = false;
  // The file this document was read from when its reading left something
  // in doubt (what was not read is still in it); "" once a save went
  // through, or when nothing was in doubt.
  std::string m_strDoubtfulFile;
};
