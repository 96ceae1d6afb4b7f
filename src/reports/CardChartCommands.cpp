#include "reports/CardChartCommands.h"

CCardChartCommands::CCardChartCommands(CMyDoc& doc, CMainFrame& frame) : m_doc(doc), m_frame(frame) {}
