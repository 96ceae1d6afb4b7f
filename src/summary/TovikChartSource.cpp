/*
 * Serves chart data from the document for one category of schools at a time. Each call to
 * GetChartInput rebuilds the subjects: one per numeric field of the field set, with one group per
 * school of the category carrying that school's average text. CategoryAt bounds-checks every
 * category index, so a bad index reads as no category.
 */
#include "summary/TovikChartSource.h"

#include "summary/model/TovikDoc.h"

namespace tovik {

namespace {

const CSchoolGroup* CategoryAt(const CMyDoc& doc, int index) {
  if (index < 0 || index >= static_cast<int>(doc.m_categories.size())) return nullptr;
  return doc.m_categories[static_cast<std::size_t>(index)].get();
}

}  // namespace

// Empty when the category is missing, has fewer than 1 student, or the document has no field set;
// otherwise the input is cleared and Ready comes back even with no numeric field.
cardchart::IChartSource::State CTovikChartSource::GetChartInput(cardchart::CChartInput& input) const {
  const CSchoolGroup* category = CategoryAt(m_doc, m_nCategory);
  if (!category || category->m_nStudents < 1 || !m_doc.m_pFieldSet) return State::Empty;
  input.subjects.clear();
  const FieldSet& fields = *m_doc.m_pFieldSet;
  for (int f = 0; f < fields.GetCount(); ++f) {
    const CFieldRecord* field = fields.GetField(f);
    if (!field || !field->IsNumeric()) continue;
    cardchart::CChartSubject subject;
    subject.name = field->m_szName;
    // The average is looked up by the field's own position, so skipping a non-numeric field does
    // not shift the later ones.
    const std::size_t at = static_cast<std::size_t>(f);
    for (const CSchool* school : category->m_schools) {
      // A school whose statistics were never computed has no average: no bar.
      const std::string average = at < school->m_avg.size() ? school->m_avg[at] : std::string();
      subject.groups.push_back(cardchart::CChartGroup{school->m_strName, average});
    }
    input.subjects.push_back(std::move(subject));
  }
  return State::Ready;
}

int CTovikChartSource::GetCategoryCount() const { return static_cast<int>(m_doc.m_categories.size()); }

std::string CTovikChartSource::GetCategoryName(int index) const {
  const CSchoolGroup* category = CategoryAt(m_doc, index);
  return category ? category->m_strName : std::string();
}

// An index outside the categories leaves the current one as it is.
void CTovikChartSource::SetCategory(int index) {
  if (CategoryAt(m_doc, index)) m_nCategory = index;
}

}  // namespace tovik
