#pragma once
// The grade document's commands for score bands and top-N tables, the ranking table, student selection, display by
// condition, the query list and regrouping.
#include "platform/ui/CmdTarget.h"

class CMainFrame;
class CMyDoc;

class CRankingCommands : public CCmdTarget {
 public:
  CRankingCommands(CMyDoc& doc, CMainFrame& frame);

  void OnBandSettings();
  void OnTopN();
  // The band report of field i (command 32846 + i).
  void ShowBandReport(int field);
  void OnRankingTable();
  void OnSelectedRanking();
  void OnSelectStudents();
  void OnListByCondition();
  void OnCustomQuery();
  void OnRegroupClasses();
  void OnClearAllGrades();

 private:
  void RunBandDialog(const char* mode, int field);
  void NeedsGrade(CCmdUI& ui) const;
  void NeedsClasses(CCmdUI& ui, int count) const;

  CMyDoc& m_doc;
  CMainFrame& m_frame;
};
