#pragma once
// The summary's one set of field records, shared by every class table,
// school and category of the document, with a score-band string per field.
#include <string>
#include <vector>

#include "model/FieldList.h"

class FieldSet : public IClassOwner {
 public:
  FieldSet() = default;
  ~FieldSet() override;
  FieldSet(const FieldSet&) = delete;
  FieldSet& operator=(const FieldSet&) = delete;

  // IClassOwner: the class tables read their records here; there is no
  // class template in the summary.
  const CFieldRecordArray& Fields() const override { return m_records; }
  const CDataTable* ClassTemplate() const override { return nullptr; }

  int GetCount() const { return static_cast<int>(m_records.size()); }
  // Null out of range.
  const CFieldRecord* GetField(int i) const;

  // Deletes every record and every band string.
  void DeleteAll();
  // Appends a copy of the record (without its own band text); the new count.
  int AddCopy(const CFieldRecord& record);
  // Every record's formula as the summary reads it: the set's names as
  // written, full-width forms elsewhere in ASCII (formula::ReadFieldFormulas).
  // A file's reader calls it once every record is known.
  void ReadFormulas();
  // Fills the band strings only while there are none: one per record.
  void SetDefaultBands();
  // The default band string of one record; "" when it has none.
  static std::string DefaultBands(const CFieldRecord& record);

  // Index of the last record named exactly `name`; -1 when none. The
  // rankings use the last "总分".
  int FindLastField(const std::string& name) const;
  int TotalColumn() const { return FindLastField(kTotalName); }

  // Whether `records` describe the same columns: count, and per position
  // name and type.
  bool SameColumns(const CFieldRecordArray& records) const;

  static constexpr const char* kTotalName = "总分";

  CFieldRecordArray m_records;       // column order of every class table
  std::vector<std::string> m_bands;  // band string of record i, "" = none
};
