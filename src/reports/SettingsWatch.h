#pragma once
// A grade's settings (its templates, teachers, full scores and band texts)
// are part of the file: a dialog that changes them leaves the document
// modified, so that the change is not lost at Close.
#include <string>

class CGradeCj;
class CMyDoc;

class CSettingsWatch {
 public:
  // Notes the grade's settings (its SettingsImage) before a dialog runs;
  // without a grade nothing is watched.
  explicit CSettingsWatch(const CGradeCj* grade);
  // Marks the document modified when the settings differ from those noted.
  void NoteChange(CMyDoc& doc) const;

 private:
  const CGradeCj* m_pGrade;
  std::string m_before;
};
