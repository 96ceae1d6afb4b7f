/*
 * Compares the settings image noted at construction with the current one, and marks the document
 * modified on any difference.
 */
#include "reports/SettingsWatch.h"

#include "model/GradeCj.h"
#include "model/VelmarDoc.h"

CSettingsWatch::CSettingsWatch(const CGradeCj* grade)
    : m_pGrade(grade), m_before(grade ? grade->SettingsImage() : std::string()) {}

void CSettingsWatch::NoteChange(CMyDoc& doc) const {
  if (m_pGrade && m_pGrade->SettingsImage() != m_before) doc.m_bModified = 1;
}
