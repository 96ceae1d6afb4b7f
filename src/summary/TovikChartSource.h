#pragma once
// The school-average charts' data in Tovik: one school category at a time,
// one chart per numeric field of the summary, one bar per school of the
// category (member order) with the school's average of that field. The
// chart window steps through the categories. No windows here.
#include <string>

#include "reports/core/ChartData.h"

namespace tovik {

class CMyDoc;

class CTovikChartSource : public cardchart::IChartSource {
 public:
  explicit CTovikChartSource(const CMyDoc& doc) : m_doc(doc) {}

  // Empty when the category shown has no students (or does not exist).
  State GetChartInput(cardchart::CChartInput& input) const override;

  int GetCategoryCount() const override;
  std::string GetCategoryName(int index) const override;
  int GetCategory() const override { return m_nCategory; }
  // An index outside the categories is ignored.
  void SetCategory(int index) override;

 private:
  const CMyDoc& m_doc;
  int m_nCategory = 0;
};

}  // namespace tovik
