/*
 * Hands the frame the analysis, ranking, and card and chart command sets for the document, in that
 * order.
 */
#include "reports/ReportCommands.h"

#include <memory>

#include "reports/AnalysisCommands.h"
#include "reports/CardChartCommands.h"
#include "reports/RankingCommands.h"
#include "shell/MainFrm.h"

void InstallReportCommands(CMainFrame& frame, CMyDoc& doc) {
  frame.AddDocumentCommands(std::make_unique<CAnalysisCommands>(doc, frame));
  frame.AddDocumentCommands(std::make_unique<CRankingCommands>(doc, frame));
  frame.AddDocumentCommands(std::make_unique<CCardChartCommands>(doc, frame));
}
