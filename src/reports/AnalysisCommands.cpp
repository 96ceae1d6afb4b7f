#include "reports/AnalysisCommands.h"

CAnalysisCommands::CAnalysisCommands(CMyDoc& doc, CMainFrame& frame) : m_doc(doc), m_frame(frame) {}
