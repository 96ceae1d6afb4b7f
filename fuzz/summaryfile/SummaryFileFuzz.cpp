// Feeds arbitrary bytes to the summary-file reader. A file it accepts must
// write back, read again and write the same bytes a second time, and the
// rankings must run over it. The same bytes also go to the import's reader
// of grade files.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Edition.h"
#include "summary/model/GradeImport.h"
#include "summary/model/SummaryFile.h"
#include "summary/model/TovikDoc.h"

namespace {

// Every password is given, so the reader goes past the header.
class OpenHost : public CNullSummaryHost {
 public:
  bool AskPassword(const std::string&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  core::SetEdition(core::Edition::Tovik);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  ImportedGradeFile imported;
  ParseGradeFileForImport(bytes, 11, imported);

  summaryfile::SummaryContent content;
  if (summaryfile::ParseSummaryFile(bytes, content) != summaryfile::SummaryStatus::Ok) return 0;
  if (!summaryfile::SummaryTeachersMatch(*content.m_pFieldSet, content.m_categories))
    std::abort();  // the reader gives every class one teacher per field
  const std::string first = summaryfile::EncodeSummaryFile(content.m_strPassword, content.m_nGrade,
                                                           *content.m_pFieldSet, content.m_categories);
  summaryfile::SummaryContent again;
  if (summaryfile::ParseSummaryFile(first, again) != summaryfile::SummaryStatus::Ok) std::abort();
  const std::string second =
      summaryfile::EncodeSummaryFile(again.m_strPassword, again.m_nGrade, *again.m_pFieldSet, again.m_categories);
  if (second != first) std::abort();

  static OpenHost host;
  tovik::CMyDoc doc;
  doc.SetHost(&host);
  if (!doc.ReadSummaryFile(bytes)) std::abort();
  const int all = doc.BuildAllStudentsTable();
  int rows = 0;
  for (const auto& category : doc.m_categories) {
    rows += category->m_nStudents;
    if (auto table = category->BuildMergedTable())
      if (table->GetRowCount() != category->m_nStudents) std::abort();
  }
  if (doc.m_pFieldSet->TotalColumn() >= 0 && all != rows) std::abort();
  return 0;
}
