#pragma once
// A stand-in grade for class-table tests: it owns the field list and the
// class-analysis template a class table reaches through IClassOwner.
#include <memory>
#include <string>
#include <vector>

#include "model/CjTable.h"
#include "model/UserInterface.h"

class FakeOwner : public IClassOwner {
 public:
  const CFieldRecordArray& Fields() const override { return fields; }
  const CDataTable* ClassTemplate() const override { return classTemplate.get(); }

  void AddNumeric(const std::string& name, int decimals = 1, int fullScore = 100, int width = 5) {
    fields.push_back(std::make_unique<CFieldRecord>(name, width, decimals, fullScore));
  }
  void AddText(const std::string& name, int width = 8) {
    fields.push_back(std::make_unique<CFieldRecord>(name, width));
  }

  CFieldRecordArray fields;
  std::unique_ptr<CDataTable> classTemplate;
};

// A class attached to `owner` with one column per field and the given rows.
inline void FillClass(CCjTable& table, FakeOwner& owner, const std::vector<std::vector<std::string>>& rows) {
  table.AttachGrade(nullptr, &owner);
  table.SetColumnCount(static_cast<int>(owner.fields.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      table.SetText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
}

class RecordingInterface : public IUserInterface {
 public:
  int MessageBox(const std::string& text, int buttons) override {
    messages.push_back(text);
    lastButtons = buttons;
    return IDOK;
  }
  std::vector<std::string> messages;
  int lastButtons = -1;
};
