#pragma once
// The field list of a grade, and the small interface through which a class
// table reaches its grade without knowing the grade's class.
#include <memory>
#include <string>
#include <vector>

#include "model/FieldRecord.h"

class CDataTable;

// Owning list of field records, in column order.
using CFieldRecordArray = std::vector<std::unique_ptr<CFieldRecord>>;

// The records' names in column order, as the name and formula checks take them.
inline std::vector<std::string> FieldNames(const CFieldRecordArray& fields) {
  std::vector<std::string> names;
  names.reserve(fields.size());
  for (const auto& field : fields) names.push_back(field->m_szName);
  return names;
}

// What a class table needs of the grade it belongs to. CGradeCj implements
// it, and so does Tovik's shared field set (which has no template).
class IClassOwner {
 public:
  virtual ~IClassOwner() = default;
  // The records describing the class's columns, column c by record c.
  virtual const CFieldRecordArray& Fields() const = 0;
  // The class-analysis template, or null while the grade has none.
  virtual const CDataTable* ClassTemplate() const = 0;
};
