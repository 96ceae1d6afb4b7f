#pragma once
// The summary the Tovik benchmarks import their schools into: a new file of
// 高三年级 in four categories, each imported file a school of its own, the
// categories (or the first few of them) in turn.
#include <memory>
#include <string>

#include "platform/core/Number.h"
#include "summary/model/TovikDoc.h"

namespace bench {

constexpr int kCategories = 4;

class BenchHost : public CNullSummaryHost {
 public:
  // The schools go to the first `categories` categories in turn.
  explicit BenchHost(int categories = kCategories) : m_nCategories(categories) {}
  bool ChooseSchool(const std::string&, int& category, std::string& name) override {
    category = m_next % m_nCategories;
    name = "汀州学校" + core::FormatInt(m_next++);
    return true;
  }

 private:
  int m_nCategories;
  int m_next = 0;
};

inline void NewSummary(tovik::CMyDoc& doc) {
  doc.m_nGrade = 11;
  doc.m_strPath = tovik::CMyDoc::kNewFilePath;
  for (int c = 0; c < kCategories; ++c) {
    auto category = std::make_unique<CSchoolGroup>("类别" + core::FormatInt(c));
    category->m_pFieldSet = doc.m_pFieldSet.get();
    doc.m_categories.push_back(std::move(category));
  }
}

}  // namespace bench
