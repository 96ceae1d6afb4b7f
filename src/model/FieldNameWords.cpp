#include "model/FieldNameWords.h"

#include "platform/core/Number.h"
#include "platform/core/Text.h"

const char* const kRenameInVelmar = "可以用“修改科目”改名";
const char* const kRenameInTovik = "可以在学生岚溪簿中用“修改科目”改名";
// Of two fields of one name the formulas and the report sums read the last,
// the conditions the first: the word names neither.
const char* const kSameNamedFields =
    "下列字段同名，计算公式、条件和报表分不清它们：可能是旧版本留下的，也可能是文件受损、一个字段的定义被它前面那"
    "个字段的"
    "盖住了。请核对这些字段的名称、满分和公式，%s：";
const char* const kRefusedFieldNames = "下列字段名现在不能再用，条件和公式可能读错它们，%s：";

namespace {

std::string Ordinal(std::size_t i) { return "第" + core::FormatInt(static_cast<long long>(i) + 1) + "个"; }

// "第2个和第5个", "第2个、第5个和第7个".
std::string Ordinals(const std::vector<std::size_t>& places) {
  std::string text;
  for (std::size_t k = 0; k < places.size(); ++k) {
    if (k > 0) text += k + 1 == places.size() ? "和" : "、";
    text += Ordinal(places[k]);
  }
  return text;
}

// Whether the name rule would refuse the stored name as a new one. Blanks
// around a name are the rule's to drop, so a stored name holding them is
// not what it would store either.
bool RuleRefuses(const std::string& name) {
  return core::ReadName(name) != name || !CheckFieldName(name, std::vector<std::string>()).empty();
}

}  // namespace

void CFieldNameWords::Check(const std::string& place, const std::vector<const CFieldRecord*>& fields) {
  m_strUnnamed += UnnamedFields(place, fields);
  std::vector<bool> told(fields.size(), false);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!fields[i] || fields[i]->m_szName.empty()) continue;
    const std::string& name = fields[i]->m_szName;
    if (RuleRefuses(name)) m_strRefused += "\n" + place + " " + Ordinal(i) + "字段（" + name + "）";
    if (told[i]) continue;
    std::vector<std::size_t> same{i};
    for (std::size_t j = i + 1; j < fields.size(); ++j)
      if (fields[j] && fields[j]->m_szName == name) {
        same.push_back(j);
        told[j] = true;
      }
    if (same.size() > 1) m_strSameNamed += "\n" + place + " " + Ordinals(same) + "字段（" + name + "）";
  }
}

void CFieldNameWords::Check(const std::string& place, const CFieldRecordArray& fields) {
  std::vector<const CFieldRecord*> records;
  records.reserve(fields.size());
  for (const auto& field : fields) records.push_back(field.get());
  Check(place, records);
}

std::string CFieldNameWords::Message(const char* rename) const {
  std::string text;
  auto add = [&text](const std::string& heading, const std::string& lines) {
    if (lines.empty()) return;
    if (!text.empty()) text += "\n\n";
    text += heading + lines;
  };
  add(kUnnamedFields, m_strUnnamed);
  add(core::FormatMessage(kSameNamedFields, {rename}), m_strSameNamed);
  add(core::FormatMessage(kRefusedFieldNames, {rename}), m_strRefused);
  return text;
}
