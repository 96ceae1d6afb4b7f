#pragma once
// The grade document's commands for the class, subject and teacher analysis
// tables and their settings.
#include "platform/ui/CmdTarget.h"

class CGradeCj;
class CMainFrame;
class CMyDoc;

class CAnalysisCommands : public CCmdTarget {
 public:
  CAnalysisCommands(CMyDoc& doc, CMainFrame& frame);

  // The class analysis and its settings lead to each other for as long as
  // the user asks (report → "自定义分析表" → settings → report icon → ...).
  void OnClassAnalysis();
  void OnClassAnalysisSettings();
  void OnSubjectAnalysis();
  void OnSubjectAnalysisSettings();
  void OnTeacherAnalysis();
  void OnTeacherAnalysisSettings();
  void OnTeachers();

  // Evaluates the class-analysis template for every class of the current grade.
  void EvaluateClassTemplates();

 private:
  // One turn each: true when the user asked for the other dialog.
  bool RunClassReport(CGradeCj& grade);
  bool RunClassSettings(CGradeCj& grade);
  void RunTemplateSettings(const char* mode);
  void OnUpdateNeedsGrade(CCmdUI& ui) const;
  void OnUpdateNeedsClasses(CCmdUI& ui, int count) const;
  void OnUpdateNeedsPath(CCmdUI& ui) const;

  CMyDoc& m_doc;
  CMainFrame& m_frame;
};
