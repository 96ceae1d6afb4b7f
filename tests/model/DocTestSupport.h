/*
 * Gives the document tests a message interface that records every message and answers from a
 * queue, a host whose dialogs return scripted values and whose window calls are logged by name, a
 * uniquely named temporary folder, and helpers that fill a grade with fields and classes. A test
 * fills the queues (answers, openPaths, savePaths, folders) before the call that reads them and
 * afterwards checks messages, calls, title and recent. AddTestClass derives each cell from slot,
 * row and column, so the same arguments always give the same table.
 */
#pragma once
// A scripted host and message interface for the grade document's tests, a
// temporary folder, and a small document to save and read back.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/DocumentHost.h"
#include "model/UserInterface.h"
#include "model/VelmarDoc.h"
#include "platform/core/FileIo.h"

// Records every message; answers from a queue (IDOK when it is empty).
class ScriptedInterface : public IUserInterface {
 public:
  // Passes itself to SetUserInterface for its whole lifetime and nullptr when destroyed, so a test
  // declares it before the document shows any message.
  ScriptedInterface() { SetUserInterface(this); }
  ~ScriptedInterface() override { SetUserInterface(nullptr); }
  int MessageBox(const std::string& text, int set) override {
    messages.push_back(text);
    buttons = set;
    // Answers are taken front first, one per call, so queue them in the order the messages will
    // come; once the queue is empty every further call returns IDOK.
    if (answers.empty()) return IDOK;
    int a = answers.front();
    answers.pop_front();
    return a;
  }
  // The message as any other; its smaller line apart.
  void MessageWithDetail(const std::string& text, const std::string& detail) override {
    // Unlike MessageBox this takes no queued answer and leaves buttons alone; its text goes into
    // messages with the others, while details holds only these calls' second lines.
    messages.push_back(text);
    details.push_back(detail);
  }
  std::vector<std::string> messages;
  std::vector<std::string> details;
  std::deque<int> answers;
  int buttons = -1;  // of the last message
};

// Dialog answers are scripted; window calls are recorded by name.
class ScriptedHost : public IDocumentHost {
 public:
  // Accepts only when givePassword is set and password equals the stored text; with the default
  // false every prompt fails whatever password holds.
  bool AskPassword(const std::string& stored) override {
    calls.push_back("AskPassword");
    return givePassword && password == stored;
  }
  // Each chooser logs its name and hands out the next queued path, or an empty string once its
  // queue is empty.
  std::string ChooseOpenFile(const std::string&) override { return Take(openPaths, "ChooseOpenFile"); }
  std::string ChooseSaveFile(const std::string&, const std::string&) override {
    return Take(savePaths, "ChooseSaveFile");
  }
  std::string BrowseFolder(const std::string& prompt) override {
    // Only the last prompt is kept.
    folderPrompt = prompt;
    return Take(folders, "BrowseFolder");
  }
  bool RunNewFileWizard(CNewFileSettings& settings) override {
    calls.push_back("Wizard");
    // On a refusal settings stays untouched; otherwise the records are appended after whatever
    // settings already held: a text field of width 8, two numeric fields of width 5 with 1 decimal
    // and full score 150, then a copy of each wizardExtra record in order.
    if (!wizardOk) return false;
    settings.m_nGrade = wizardGrade;
    settings.m_nClass = wizardClass;
    settings.m_nCount = wizardCount;
    settings.m_fields.push_back(std::make_unique<CFieldRecord>("姓名", 8));
    settings.m_fields.push_back(std::make_unique<CFieldRecord>("语文", 5, 1, 150));
    settings.m_fields.push_back(std::make_unique<CFieldRecord>("数学", 5, 1, 150));
    for (const CFieldRecord& f : wizardExtra) settings.m_fields.push_back(std::make_unique<CFieldRecord>(f));
    return true;
  }
  bool RunStartDialog(CStartChoice& choice) override {
    calls.push_back("StartDialog");
    // On a refusal choice keeps its value.
    if (!startOk) return false;
    choice = start;
    return true;
  }
  std::string GetStartListEntry(int index) override {
    // Any index outside startList, negatives included, gives an empty string; nothing is logged.
    return index >= 0 && index < static_cast<int>(startList.size()) ? startList[static_cast<std::size_t>(index)]
                                                                    : std::string();
  }
  // These only log their names; SetWindowTitle keeps the last title, AddRecentFile every path in
  // order.
  void RefreshTree() override { calls.push_back("RefreshTree"); }
  void ShowCurrentTable() override { calls.push_back("ShowCurrentTable"); }
  void LayoutGrids() override { calls.push_back("LayoutGrids"); }
  void InvalidateTitle() override { calls.push_back("InvalidateTitle"); }
  void ClearView() override { calls.push_back("ClearView"); }
  void ReloadClassGrid() override { calls.push_back("ReloadClassGrid"); }
  void FieldsChanged() override { calls.push_back("FieldsChanged"); }
  void SetWindowTitle(const std::string& t) override { title = t; }
  void AddRecentFile(const std::string& path) override { recent.push_back(path); }
  void RebuildBandMenu() override { calls.push_back("RebuildBandMenu"); }

  bool Called(const std::string& name) const {
    // True if the name was logged at least once; order and count are not checked.
    for (const auto& c : calls)
      if (c == name) return true;
    return false;
  }

  bool givePassword = false;
  std::string password;
  std::deque<std::string> openPaths, savePaths, folders;
  std::string folderPrompt;
  bool wizardOk = true;
  int wizardGrade = 6, wizardClass = 2, wizardCount = 3;
  std::vector<CFieldRecord> wizardExtra;  // after 姓名, 语文, 数学
  bool startOk = true;
  CStartChoice start;
  std::vector<std::string> startList;
  // Dialogs and window calls share this log, in the order they happened.
  std::vector<std::string> calls;
  std::string title;
  std::vector<std::string> recent;

 private:
  std::string Take(std::deque<std::string>& q, const char* name) {
    // The name is logged even when the queue is empty, so Called also reports a chooser that
    // returned nothing.
    calls.push_back(name);
    if (q.empty()) return std::string();
    std::string s = q.front();
    q.pop_front();
    return s;
  }
};

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    // Two random_device draws make a fresh name per instance; create_directories throws if the
    // folder cannot be made.
    path = std::filesystem::temp_directory_path() / ("velmar-doc-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ec);
  }
  // u8path reads the name as UTF-8 and the result is UTF-8 again, so Chinese file names pass
  // through unchanged.
  std::string File(const std::string& name) const { return (path / std::filesystem::u8path(name)).u8string(); }
  std::filesystem::path path;
};

inline std::string ReadBytes(const std::string& path) {
  std::string bytes;
  core::ReadWholeFile(path, bytes);
  return bytes;
}

// A class of `rows` students over the grade's fields: column 0 a name, the
// others numbers derived from the slot and the row.
inline void AddTestClass(CGradeCj& grade, int slot, int rows) {
  auto table = std::make_unique<CCjTable>();
  table->SetColumnCount(grade.GetFieldCount());
  table->SetRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    table->SetText(r, 0, "学生" + std::to_string(slot) + "-" + std::to_string(r));
    for (int c = 1; c < grade.GetFieldCount(); ++c)
      table->SetText(r, c, std::to_string(60 + (slot * 7 + r * 13 + c * 5) % 40));
    // Odd rows get a comment, rows 0, 3, 6 and so on are selected.
    table->GetRow(r)->m_strComment = r % 2 ? "评语" + std::to_string(r) : "";
    table->GetRow(r)->m_bSelected = r % 3 == 0;
  }
  grade.AttachClass(std::move(table), slot);
  // table is null after the move, so the class is reached again through the grade.
  CCjTable* cls = grade.GetClass(slot);
  cls->m_strHeadTeacher = "班主任" + std::to_string(slot);
  // Entry 0 stays empty; the count follows m_teachers as the class sized it.
  for (std::size_t i = 0; i < cls->m_teachers.size(); ++i) cls->m_teachers[i] = i ? "老师" + std::to_string(i) : "";
}

// Grade 0 (一年级) with the fields 姓名, 语文, 数学 and classes in `slots`.
inline void FillTestGrade(CMyDoc& doc, int g, const std::vector<int>& slots, int rows = 3) {
  // GetGrade(g) is dereferenced directly, so g must name a grade the document has.
  CGradeCj& grade = *doc.GetGrade(g);
  // Fields come before classes because AddTestClass sizes each table by GetFieldCount; 数学 gets
  // full score 100 here, unlike the wizard's 150.
  grade.AddFieldCopy(CFieldRecord("姓名", 8));
  grade.AddFieldCopy(CFieldRecord("语文", 5, 1, 150));
  grade.AddFieldCopy(CFieldRecord("数学", 5, 1, 100));
  grade.SetDefaultBands();
  for (int s : slots) AddTestClass(grade, s, rows);
}
