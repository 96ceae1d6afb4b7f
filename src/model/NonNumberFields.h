#pragma once
// Numeric cells hold numbers or nothing. Text that is no number ("缺考",
// "九十", a dropped path) would read as 0 in every total and statistic, so a
// paste or an import stores such a field empty and tells the user how many
// were left empty and where the first was.
#include <string>

class CCjTable;

class CNonNumberFields {
 public:
  // One more field left empty; the first one's place ("第3行 物理") and
  // text are kept for the message.
  void Add(const std::string& place, const std::string& text);
  int Count() const { return m_nCount; }
  // "" when nothing was left empty.
  std::string Message() const;

  // Every cell of a numeric field of the table: a number is kept in its
  // ASCII form, anything else is emptied and counted here. `where` leads
  // each place ("初一年级(1)班"). Empty cells stay empty.
  void KeepNumbersOnly(CCjTable& table, const std::string& where);

 private:
  int m_nCount = 0;
  std::string m_strFirstPlace;
  std::string m_strFirstText;
};
