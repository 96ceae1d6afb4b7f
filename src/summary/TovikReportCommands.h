#pragma once
// The summary document's report commands: the comparison tables of the
// schools of each category, the score-band report of one subject, the
// top-N distribution, the band settings and the school-average charts.
// They join the command route after the document's own commands.
#include "platform/ui/CmdTarget.h"
#include "platform/ui/WinTypes.h"

class QWidget;

namespace tovik {

class CMyDoc;

class CReportCommands : public CCmdTarget {
 public:
  // `parent` owns the dialogs the commands open.
  CReportCommands(CMyDoc& doc, QWidget* parent);

  // The screen less the task bar's 30 pixels of height.
  static CRect WorkArea();
  // Where the average table opens, given the work area (which starts at the
  // screen's corner): all of it on a screen up to 800 pixels wide, else its
  // middle 8/10.
  static CRect AverageTableRect(const CRect& workArea);

  // 32841 "各科平均分比较表".
  void OnAverageTable();
  // 32842 "优秀率及格率最高分".
  void OnRateTable();
  // 32846 .. 32861: the band report of field 0 .. 15.
  void OnBandReport(unsigned id);
  void ShowBandReport(int field);
  // 32840 "前N名分布情况".
  void OnTopN();
  // 32844 "统计用分数段设定": on OK the dialog stores the bands and every
  // category's statistics are computed again.
  void OnBandSettings();
  // 32871 "同类学校平均分分析".
  void OnSchoolAverageChart();

 private:
  void RunBandDialog(const char* mode, int field);

  CMyDoc& m_doc;
  QWidget* m_pParent;
};

}  // namespace tovik
