// The document's side of the summary file: atomic writing with the teacher
// check, and reading into a fresh document with the password prompt and the
// progress window.
#include "model/GradeFileParser.h"
#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "summary/model/SummaryFile.h"
#include "summary/model/TovikDoc.h"

namespace tovik {

namespace {

class CReadObserver : public summaryfile::ISummaryReadObserver {
 public:
  explicit CReadObserver(ISummaryHost& host) : m_host(host) {}
  ~CReadObserver() override { Close(false); }

  bool CheckPassword(const std::string& stored) override { return m_host.AskPassword(stored); }
  void ReadingSchool(const std::string& name) override {
    Open();
    m_host.SetProgressText("正在读取的学校:  " + name);
  }
  void Progress(int percent) override {
    Open();
    m_host.SetProgress(percent);
  }
  void Close(bool done) {
    if (!m_bOpen) return;
    if (done) m_host.SetProgressText("打开完毕!");
    m_host.EndProgress();
    m_bOpen = false;
  }
  // The window opens once the header has been accepted.
  void Open() {
    if (m_bOpen) return;
    m_bOpen = true;
    m_host.BeginProgress("正在打开学生汇总文件");
  }

 private:
  ISummaryHost& m_host;
  bool m_bOpen = false;
};

}  // namespace

int CMyDoc::WriteSummaryFile(const std::string& path) {
  if (!summaryfile::SummaryTeachersMatch(*m_pFieldSet, m_categories)) {
    Message(summarytext::kTeachers);
    return 0;
  }
  const std::string bytes = summaryfile::EncodeSummaryFile(m_strPassword, m_nGrade, *m_pFieldSet, m_categories);
  std::string error;
  if (!core::SaveFileAtomically(path, bytes, &error)) {
    std::string text = core::FormatMessage(summarytext::kCannotSave, {path});
    if (!error.empty()) text += "\n" + error;
    Message(text);
    return 0;
  }
  m_bModified = 0;
  // Saved over the doubtful file as the user chose, or elsewhere: the
  // summary is no longer the one whose file holds what was not read.
  m_strDoubtfulFile.clear();
  m_pHost->AddRecentFile(path);
  return 1;
}

int CMyDoc::ReadSummaryFile(std::string_view bytes, bool* inDoubt) {
  summaryfile::SummaryContent content;
  CReadObserver observer(*m_pHost);
  core::ReadPlace stopped;
  const summaryfile::SummaryStatus status = summaryfile::ParseSummaryFile(bytes, content, &observer, &stopped);
  if (status == summaryfile::SummaryStatus::Ok) observer.Open();
  observer.Close(status == summaryfile::SummaryStatus::Ok);
  if (status != summaryfile::SummaryStatus::Ok) {
    const std::string text = summaryfile::SummaryStatusMessage(status);
    if (status == summaryfile::SummaryStatus::Corrupt)
      m_pHost->MessageWithDetail(text, gradefile::StoppedAtLine(stopped));
    else if (!text.empty()) Message(text);
    return 0;
  }
  if (content.m_pDoubt) m_pHost->MessageWithDetail(content.m_pDoubt, gradefile::DoubtAtLine(stopped));
  if (inDoubt) *inDoubt = content.m_bContentMayBeUnread;
  if (m_pAllStudents) m_pAllStudents->DetachRows();
  for (auto& group : m_groups) group->RemoveAll();
  m_categories = std::move(content.m_categories);
  m_pFieldSet = std::move(content.m_pFieldSet);
  content.m_pFieldSet = std::make_unique<FieldSet>();
  m_strPassword = content.m_strPassword;
  m_nGrade = content.m_nGrade;
  m_hSelItem = nullptr;
  RebuildBandMenu();
  return 1;
}

}  // namespace tovik
