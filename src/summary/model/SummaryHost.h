#pragma once
// How Tovik's summary document reaches the windows: messages, the password
// prompts, the new-file, start and school-choice dialogs, the progress
// window, the refresh of tree, view, title, band menu and recent files, and
// the file choice. The windows implement it with Qt (message captions are
// theirs); tests implement it with a script.
#include <string>
#include <vector>

// What the new-file dialog hands over on OK.
struct CNewSummarySettings {
  int m_nGrade = 0;                                     // 0 = none chosen, else 9, 10 or 11
  std::vector<std::string> m_categoryNames;             // at most 10
  std::vector<std::vector<std::string>> m_schoolNames;  // per category, at most 100
};

// What the start dialog hands over on OK.
struct CSummaryStartChoice {
  int m_nMode = 0;     // 0 = new summary, 2 = open a file
  int m_nResult = -1;  // entry of the start list; negative = browse
};

class ISummaryHost {
 public:
  // Button sets and answers of the message boxes.
  enum Buttons { MB_OK = 0, MB_OKCANCEL = 1, MB_YESNOCANCEL = 3 };
  enum Answer { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

  virtual ~ISummaryHost() = default;

  virtual int MessageBox(const std::string& text, int buttons) = 0;
  // An OK message with a smaller line under it for whoever helps the user
  // (where a damaged file stopped being read); by default the detail is the
  // text's last line.
  virtual void MessageWithDetail(const std::string& text, const std::string& detail) {
    MessageBox(text + "\n" + detail, MB_OK);
  }

  // The password prompt for a stored password: true when the user gave it.
  virtual bool AskPassword(const std::string& stored) = 0;
  // The set-password dialog, given the current password; true on OK with
  // the new one (empty removes it).
  virtual bool RunSetPassword(std::string& password) = 0;

  // File choice; an empty path when cancelled. The save dialog asks before
  // an existing file is replaced.
  virtual std::string ChooseOpenFile(const std::string& filter) = 0;
  virtual std::string ChooseSaveFile(const std::string& defaultExtension, const std::string& filter) = 0;

  // Modal dialogs; true on OK with the result filled in. The new-file
  // dialog is given the built-in list of categories and schools.
  virtual bool RunNewDialog(CNewSummarySettings& settings) = 0;
  virtual bool RunStartDialog(CSummaryStartChoice& choice) = 0;
  virtual std::string GetStartListEntry(int index) = 0;
  // The school choice for an imported file: the index of a category of the
  // document and a school name (picked or typed; the dialog has checked it
  // with tovik::CMyDoc::CheckSchoolName). True on OK.
  virtual bool ChooseSchool(const std::string& filePath, int& category, std::string& name) = 0;

  // The progress window: opened with a text and the range 0..100, moved,
  // given new texts, closed.
  virtual void BeginProgress(const std::string& text) = 0;
  virtual void SetProgressText(const std::string& text) = 0;
  virtual void SetProgress(int percent) = 0;
  virtual void EndProgress() = 0;

  // The summary's contents changed: the tree is filled afresh and keeps the
  // chosen node, and the view shows that node's table built from the
  // contents as they are now (nothing while no node is chosen).
  virtual void UpdateAllViews() = 0;
  // After a file was opened or made: the grid shows again, empty.
  virtual void ShowView() = 0;
  virtual void ClearView() = 0;
  virtual void SetWindowTitle(const std::string& title) = 0;
  virtual void AddRecentFile(const std::string& path) = 0;
  virtual void RebuildBandMenu() = 0;
  virtual void ClearBandMenu() = 0;
};

// A host without windows: messages are answered OK, every dialog is
// cancelled, nothing is shown.
class CNullSummaryHost : public ISummaryHost {
 public:
  int MessageBox(const std::string&, int) override { return IDOK; }
  bool AskPassword(const std::string&) override { return false; }
  bool RunSetPassword(std::string&) override { return false; }
  std::string ChooseOpenFile(const std::string&) override { return std::string(); }
  std::string ChooseSaveFile(const std::string&, const std::string&) override { return std::string(); }
  bool RunNewDialog(CNewSummarySettings&) override { return false; }
  bool RunStartDialog(CSummaryStartChoice&) override { return false; }
  std::string GetStartListEntry(int) override { return std::string(); }
  bool ChooseSchool(const std::string&, int&, std::string&) override { return false; }
  void BeginProgress(const std::string&) override {}
  void SetProgressText(const std::string&) override {}
  void SetProgress(int) override {}
  void EndProgress() override {}
  void UpdateAllViews() override {}
  void ShowView() override {}
  void ClearView() override {}
  void SetWindowTitle(const std::string&) override {}
  void AddRecentFile(const std::string&) override {}
  void RebuildBandMenu() override {}
  void ClearBandMenu() override {}
};
