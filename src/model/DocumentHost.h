#pragma once
// How the grade document reaches the windows: its dialogs (password, file and
// folder choice, start dialog, new-file wizard) and the refresh of the tree,
// the grade view, the title, the recent files and the score-band menu. The
// shell implements it with Qt; tests implement it with a script. Messages go
// through IUserInterface (UserInterface.h).
#include <memory>
#include <string>
#include <vector>

#include "model/FieldRecord.h"

// What the new-file wizard hands over on OK.
struct CNewFileSettings {
  int m_nGrade = -1;                                    // grade index 0..11
  int m_nClass = -1;                                    // class slot 0..49
  int m_nCount = 0;                                     // number of students
  std::vector<std::unique_ptr<CFieldRecord>> m_fields;  // chosen records, in order; the document copies them
};

// What the start dialog hands over on OK.
struct CStartChoice {
  int m_nMode = 0;     // 0 = new grade table, 2 = open a file
  int m_nResult = -1;  // entry of the start list; negative = browse
};

class IDocumentHost {
 public:
  virtual ~IDocumentHost() = default;

  // The password prompt: asks for the password matching `stored`; true when
  // the user gave it, false when the prompt was cancelled.
  virtual bool AskPassword(const std::string& stored) = 0;
  // File and folder choice; an empty path when cancelled. `filter` is the
  // dialog filter ("学生成绩文件 (*.cj)|*.cj||"). The save dialog asks
  // before an existing file is replaced.
  virtual std::string ChooseOpenFile(const std::string& filter) = 0;
  virtual std::string ChooseSaveFile(const std::string& defaultExtension, const std::string& filter) = 0;
  virtual std::string BrowseFolder(const std::string& prompt) = 0;
  // Modal dialogs; true on OK with the result filled in.
  virtual bool RunNewFileWizard(CNewFileSettings& settings) = 0;
  virtual bool RunStartDialog(CStartChoice& choice) = 0;
  // Entry `index` of the start list (the recent files at start-up); empty
  // when there is none.
  virtual std::string GetStartListEntry(int index) = 0;

  // Tree: clear the item handles and refill.
  virtual void RefreshTree() = 0;
  // Grade view: show the current grade (or class), lay out the grids,
  // repaint the title, clear everything, reload the class grid's table.
  virtual void ShowCurrentTable() = 0;
  virtual void LayoutGrids() = 0;
  virtual void InvalidateTitle() = 0;
  virtual void ClearView() = 0;
  virtual void ReloadClassGrid() = 0;
  // The current grade's fields changed (added, removed, renamed, moved or
  // given another formula): windows that list them list them again.
  virtual void FieldsChanged() = 0;

  virtual void SetWindowTitle(const std::string& title) = 0;
  virtual void AddRecentFile(const std::string& path) = 0;
  virtual void RebuildBandMenu() = 0;
};

// A host without windows: every dialog is cancelled, nothing is shown.
class CNullDocumentHost : public IDocumentHost {
 public:
  bool AskPassword(const std::string&) override { return false; }
  std::string ChooseOpenFile(const std::string&) override { return std::string(); }
  std::string ChooseSaveFile(const std::string&, const std::string&) override { return std::string(); }
  std::string BrowseFolder(const std::string&) override { return std::string(); }
  bool RunNewFileWizard(CNewFileSettings&) override { return false; }
  bool RunStartDialog(CStartChoice&) override { return false; }
  std::string GetStartListEntry(int) override { return std::string(); }
  void RefreshTree() override {}
  void ShowCurrentTable() override {}
  void LayoutGrids() override {}
  void InvalidateTitle() override {}
  void ClearView() override {}
  void ReloadClassGrid() override {}
  void FieldsChanged() override {}
  void SetWindowTitle(const std::string&) override {}
  void AddRecentFile(const std::string&) override {}
  void RebuildBandMenu() override {}
};
