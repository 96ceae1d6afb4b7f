#pragma once
// The summary file ".cjl": its parsed form, the reader and the writer of its
// bytes. The document (TovikDoc) and the developer tools share them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/LengthString.h"
#include "platform/core/ReadPlace.h"
#include "summary/model/FieldSet.h"
#include "summary/model/School.h"

namespace summaryfile {

// Everything a summary file holds. The categories share the field set.
struct SummaryContent {
  SummaryContent();
  ~SummaryContent();
  SummaryContent(SummaryContent&&) noexcept;
  SummaryContent& operator=(SummaryContent&&) noexcept;

  float m_fVersion = 0.0f;  // as stored
  std::string m_strPassword;
  int m_nGrade = -1;
  std::unique_ptr<FieldSet> m_pFieldSet;
  std::vector<std::unique_ptr<CSchoolGroup>> m_categories;
  int m_nTotalStudents = 0;  // as stored
  // Read whole, with this in doubt (summarytext::kDoubtfulEnd,
  // kUnusualField, kTextHeldNul); null when nothing is.
  const char* m_pDoubt = nullptr;
  // Whether that doubt may mean that schools or classes were not read (bytes
  // after the document); a text whose NULs were left out or an odd field
  // value is shown as saved.
  bool m_bContentMayBeUnread = false;
};

// What the reader asks and tells while it reads.
class ISummaryReadObserver {
 public:
  virtual ~ISummaryReadObserver() = default;
  // Asked when the file holds a password; false when the prompt was
  // cancelled.
  virtual bool CheckPassword(const std::string& stored) = 0;
  virtual void ReadingSchool(const std::string& name) {}
  // The whole percentage of rows read, each time it grows (0..100).
  virtual void Progress(int percent) {}
};

enum class SummaryStatus {
  Ok,              // read whole
  NotSummaryFile,  // no summary-file magic number
  TooNew,          // written by a newer version
  Corrupt,         // ends early, or a count or length is out of range
  Cancelled,       // the password prompt was cancelled
};

constexpr std::int32_t kSummaryMagic = 78;
constexpr float kSummaryVersion = 1.1f;
// A larger file is no summary file (see kMaxStoredFileBytes).
constexpr std::uint64_t kMaxSummaryFileBytes = kMaxStoredFileBytes;

// Parses a whole file into `content` (which should be fresh). Every count
// and length is checked against the bytes that remain before anything is
// allocated. On success the schools' sorted students and the categories'
// statistics are computed. Without an observer a stored password is
// accepted. On a refusal `stopped` (when given) tells where the reading
// stopped; after success it is empty, but for a file whose reading leaves
// something in doubt (content.m_pDoubt), which the doors say with the
// place: a document followed by bytes, a field record with values no door
// sets, or texts that held a NUL.
SummaryStatus ParseSummaryFile(std::string_view bytes, SummaryContent& content,
                               ISummaryReadObserver* observer = nullptr, core::ReadPlace* stopped = nullptr);
// The message for a refused file; "" for Ok and Cancelled.
std::string SummaryStatusMessage(SummaryStatus status);

// Whether every class has one teacher per field.
bool SummaryTeachersMatch(const FieldSet& fieldSet, const std::vector<std::unique_ptr<CSchoolGroup>>& categories);
// The bytes of a summary file (version 1.1). The total of students is the
// sum of the categories' counts as last computed.
std::string EncodeSummaryFile(const std::string& password, int grade, const FieldSet& fieldSet,
                              const std::vector<std::unique_ptr<CSchoolGroup>>& categories);

}  // namespace summaryfile

namespace summarytext {
constexpr const char* kNotSummaryFile = "不是各校成绩汇总文件!";
constexpr const char* kTooNew = "你的软件版本过低，请下载最新软件打开";
constexpr const char* kCorrupt = "文件已损坏，无法读取!";
constexpr const char* kTeachers = "字段数与教师数不一致";
constexpr const char* kCannotSave = "无法保存文件 %s";
constexpr const char* kDoubtfulEnd =
    "文件末尾有多余的字节：可能是一次没有完成的保存留下的，也可能是文件受损、读到的内容比原来少（有的学校、班级或学生已"
    "丢失）。"
    "请核对各学校的班级和学生，确认无误后再保存。";
}  // namespace summarytext
